While n > 0
  x = 1: y = 2
  n = n - 1
Wend
