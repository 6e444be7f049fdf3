While a
  b
Loop
