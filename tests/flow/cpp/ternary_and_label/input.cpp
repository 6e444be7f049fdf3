// A conditional expression, a statement labelled L1, and a goto back to it.
x = c ? p : q;
L1: x = 1;
goto L1;
