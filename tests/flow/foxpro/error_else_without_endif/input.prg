IF a
ELSE
  y = 2
ENDDO
