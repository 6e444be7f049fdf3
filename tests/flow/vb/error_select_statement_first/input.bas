Select Case k
  x = 1
Case 1
End Select
