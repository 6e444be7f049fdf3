if a then
  for i := 1 to 3 do
    while b do
      repeat c until d
else
  e;
