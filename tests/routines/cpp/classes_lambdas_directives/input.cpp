#include <vector>
#define MAX(a,b) { (a) > (b) }
namespace ns {
class Foo : public Bar {
public:
    Foo() : a_(1), b_{2} {
        x();
    }
    ~Foo() { }
    int get() const override {
        return a_;
    }
    template <typename T>
    T conv(T x) noexcept(true) -> T
    {
        auto lam = [&](int y) mutable {
            return y + 1;
        };
        std::sort(v.begin(), v.end(), [](int a, int b) { return a < b; });
        if (x) { } else if (y) { }
        return x;
    }
    bool operator==(const Foo& o) const {
        return true;
    }
};
}
static int
gnu_style (void)
{
  const char* s = "}{";
  char c = '{';
  /* } */
  // {
  return R"x(})x"[0];
}
void Foo::out_of_class(int a,
                       int b)
{
#ifdef X
  if (a) {
#else
  if (b) {
#endif
    z();
  }
}
TEST(Suite, Name) {
  EXPECT_EQ(1, 1);
}
int one() { return 1; }
