Do While a
  b
Wend
