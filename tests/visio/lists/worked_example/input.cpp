{
  // An assignment, then an if with both arms on one line.
  a = 1;
  if (a) b(); else c();
}
