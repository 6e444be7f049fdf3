Select Case k
  Case 1: x = 1
  Case 2: x = 2: y = 3
End Select
