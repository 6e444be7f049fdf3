IF x > 1
  y = 2
ELSE
  y = 3
ENDIF
