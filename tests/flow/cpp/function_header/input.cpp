// Returns 1 for a nonzero a, else 0, by two separate return statements.
int f(int a)
{
  if (a) return 1;
  return 0;
}
