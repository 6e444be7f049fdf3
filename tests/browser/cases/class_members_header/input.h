/* Class A derives publicly from B and declares a member function and an int. */
class A : public B { public: void f(); int x; };
