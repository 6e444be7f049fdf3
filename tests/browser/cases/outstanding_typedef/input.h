/* A typedef names struct tag before the struct itself is defined. */
typedef struct tag T;
struct tag {
  int a;
};
