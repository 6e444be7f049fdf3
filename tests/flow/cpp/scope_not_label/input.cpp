// Scope-qualified names, one in an output expression, one followed by a colon.
std::cout << x;
A::B: y;
