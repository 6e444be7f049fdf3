// Struct P's constructor is defined out of line, initializing one pointer with braces and one with
// parentheses.
struct P {
  P(int* q);
  int* a;
  int* b;
};

P::P(int* q)
    : a{},
      b(nullptr) {
  a = q;
}
