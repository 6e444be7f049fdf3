Select Case k
Case Else
  x = 1
End Select
