Select Case k
Case 1
  a = 1
Case 2, 3
  a = 2
Case Else
  a = 0
End Select
