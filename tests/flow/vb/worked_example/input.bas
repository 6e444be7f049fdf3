If a Then
  x = 1
Else
  y = 2
End If
