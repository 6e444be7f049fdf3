begin repeat a; end;
