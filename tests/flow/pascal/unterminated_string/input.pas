begin s := 'abc
  t := 1;
end;
