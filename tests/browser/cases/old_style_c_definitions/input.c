/* A K&R-style definition declares its parameter types before the body; a macro call and another
   function follow. */
int sum(a, b)
    int a;
    long *b;
{
    enum { LIMIT = 10 } state;
    return a + *b;
}

FOO(x) int y;
int after(void) { return 0; }
