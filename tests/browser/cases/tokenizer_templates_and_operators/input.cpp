// Template heads, nested template arguments, operator names, a qualified destructor, a raw string
// and a digit-separated number.
template <typename T, int N = 3> class Box;
std::map<int, std::vector<int>> m;
std::function<void(int)> cb;
void *operator new[](unsigned long);
R operator()(int) const;
A::B::~B();
auto s = R"x(a ) " ; { )x";
long big = 1'000'000;
int tail;
