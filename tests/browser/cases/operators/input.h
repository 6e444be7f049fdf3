/* Class A declares or defines operators of many forms: comparison, arithmetic, shift, subscript,
   call, allocation, conversion and a friend. */
class A {
public:
  bool operator==(const A& a) const;
  A operator+(A b);
  A& operator<<(int v);
  int operator[](int i) const { return i; }
  void operator()(int x) {}
  void *operator new(unsigned long size);
  operator bool() const { return true; }
  friend bool operator!=(const A& a, const A& b) { return false; }
};
