For i = 1 To 3
  For j = 1 To 3
    m(i, j) = 0
Next j, i
