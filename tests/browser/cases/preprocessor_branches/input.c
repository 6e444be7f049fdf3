#include <stdio.h>
#ifdef _WIN32
int open_file(const char *name) {
#else
int open_file(const char *name, int mode) {
#endif
  return 0;
}
#if 0
int never( {
#else
int shown(void) { return 1; }
#endif
int last(void) { return 2; }
