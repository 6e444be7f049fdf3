begin
  if a = 1 then
    x := 1
  else if a = 2 then
    x := 2
  else if a = 3 then
  begin
    x := 3;
    Exit;
  end
  else
    x := 0;
end;
