* a comment line
x = a * b
  *   an indented comment
y = a + ;
  * b && a product on a continued line
z = 1 && a comment after code
