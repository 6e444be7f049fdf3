/* Class Base declares members with trailing const, override, final, noexcept, pure, defaulted and
   deleted forms. */
class Base {
public:
  virtual void f() const override;
  virtual void g() final;
  void h() noexcept(true);
  virtual int i() = 0;
  Base() = default;
  Base(const Base&) = delete;
};
