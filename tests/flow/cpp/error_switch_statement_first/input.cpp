// A switch whose body opens with a declaration before any case label.
switch (v) { int k; case 1: f(); }
