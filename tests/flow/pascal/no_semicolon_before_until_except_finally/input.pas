repeat
  for i := 1 to n do
    if a[i] > 0 then Inc(c)
until c > 10;
try
  for i := 1 to n do
  begin
    Work(i);
  end
finally
  Done;
end;
try
  if x then y
except
  z;
end;
