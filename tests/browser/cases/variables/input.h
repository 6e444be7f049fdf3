/* Variables in a list with an array and a bit-field, a static const, and a string initializer
   holding a semicolon. */
int a, b[10], c : 3;
static const int MaxItems = 10;
char *p = "a;b";
