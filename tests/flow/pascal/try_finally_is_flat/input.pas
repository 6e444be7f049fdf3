try a; finally b; end;
