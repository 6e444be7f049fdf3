// A prototype of g followed by its definition in the same file.
int g(int);

int g(int a) {
  return a;
}
