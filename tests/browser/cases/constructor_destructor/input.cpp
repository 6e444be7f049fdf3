/*
 * After including input.h, defines A's constructor, setting x to 0, and an empty destructor out of
 * line.
 */
#include "input.h"

A::A() : x(0) {
}

A::~A() {}
