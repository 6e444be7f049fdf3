// Declarations, expressions, a bare number and a backslash-continued macro, ending with a plain
// variable declaration.
static const int MaxItems = 10;
std::vector<int> items[4][2];
bool operator==(const A& a) const;
A operator+(A b);
cout << x;
void f(int a /* first */, int b);
a.b p->q
x = f(1, 2);
3.14
#define LONG_MACRO(a, b) \
    do_this(a);          \
    and_that(b)
int after;
