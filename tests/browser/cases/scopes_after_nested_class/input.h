/* Class Outer nests a private class and a protected struct, with members after each; a global
   variable follows. */
class Outer {
private:
  class Inner {
  public:
    int a;
  };
  int b;
protected:
  struct S { int c; };
  int d;
};
int e;
