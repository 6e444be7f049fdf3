// Sets y only when x holds; z and w() run either way.
if (x) y = 1;
z = 2;
w();
