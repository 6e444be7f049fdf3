/* Enumerations named, unnamed with a variable, scoped with an underlying type, returned by a
   function and typedef'd. */
enum E { A, B };
enum { C = 1 << 2, D } e;
enum class Color : unsigned char { Red, Green };
static enum E pick(int i) { return A; }
typedef enum { X, Y } XY;
