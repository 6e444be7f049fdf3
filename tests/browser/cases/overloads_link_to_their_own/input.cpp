/*
 * Three out-of-line functions named f: A's overloads for int and double, and one qualified by B.
 */
#include "input.h"

void A::f(int value) {
}

void A::f(double value) {
}

void B::f(int value) {
}
