if a; b;
