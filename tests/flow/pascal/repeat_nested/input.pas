repeat
  repeat
    Dec(j);
  until j = 0;
  Inc(i)
until i >= 10;
