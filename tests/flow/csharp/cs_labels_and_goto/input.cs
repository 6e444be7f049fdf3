start: x++;
if (x < 3) goto start;
switch (x) { case 1: a(); break; default: b(); break; }
