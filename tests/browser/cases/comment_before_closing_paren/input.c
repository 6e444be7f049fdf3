static int r(int file, int ok /*checksum*/)
{
  return f(file, 1 /*unused*/);
}

static void after(void)
{
}
