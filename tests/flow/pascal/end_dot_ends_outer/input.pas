a; end.
