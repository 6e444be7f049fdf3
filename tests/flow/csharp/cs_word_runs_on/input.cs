x = 1 if (y) z();
_a = 2;
