/*
 * After including input.h, defines A's member function f out of line; its body assigns 1 to x.
 */
#include "input.h"

void A::f() {
  x = 1;
}
