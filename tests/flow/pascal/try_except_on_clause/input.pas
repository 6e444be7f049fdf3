try a; except on E: Exception do b; end;
