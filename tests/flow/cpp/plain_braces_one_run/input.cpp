// Statements a, b and c, with b inside a plain brace block.
a; { b; } c;
