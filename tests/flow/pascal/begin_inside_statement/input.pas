begin
  x := 1 begin y; end;
  z;
end;
