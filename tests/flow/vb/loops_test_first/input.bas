Do While a < 3
  a = a + 1
Loop
Do Until b
  b = f()
Loop
While c
  c = g()
Wend
Do
  d = d - 1
Loop While d
