/* A class template with an inline getter and private member, and a struct template with a
   defaulted parameter. */
template <class T> class V {
public:
  T get() const { return t; }
private:
  T t;
};
template<typename K, typename M = int> struct Map { K key; };
