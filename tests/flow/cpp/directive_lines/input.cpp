/*
 * Calls a() when X is defined at preprocessing, otherwise b().
 */
#ifdef X
  a();
#else
  b();
#endif
