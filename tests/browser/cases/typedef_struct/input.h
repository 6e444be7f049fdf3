/* Two typedefs each name a struct and a pointer to it, one struct tagged, one not. */
typedef struct tag { int a; } T, *PT;
typedef struct { int b; } U, *PU;
