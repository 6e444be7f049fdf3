// A plain braced block between two statements, opened by no keyword.
a; { b; } c;
