a = 1
If a Then b = 2
Do
  c = 3
