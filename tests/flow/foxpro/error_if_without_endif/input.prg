x = 1
IF a
  y = 2
