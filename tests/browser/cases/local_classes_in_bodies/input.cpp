// A function body declares and uses a local struct with an inline member; a top-level function
// follows.
void test()
{
  struct Local {
    int run() { return 1; }
  };
  Local l;
  l.run();
}

int after() { return 0; }
