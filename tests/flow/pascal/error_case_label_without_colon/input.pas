case x of 1 a; end;
