FOR i = 1 TO 3
  x = i
ENDDO
