/* A function template with a trailing return type, and a struct whose members use trailing
   returns, decltype(auto), a GCC attribute and a macro after the parameters. */
template <typename T>
auto first(T& x) const -> decltype(x.first) {
  return x.first;
}
struct S {
  auto size() const -> int { return 0; }
  decltype(auto) get() noexcept { return 1; }
  void f(int) __attribute__((deprecated));
  int g(void) _Attr_access_((__read_only__, 1));
};
