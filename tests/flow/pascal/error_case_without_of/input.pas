case x; end;
