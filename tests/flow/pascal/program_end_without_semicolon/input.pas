begin
  if Done then
    Halt
end.
