If a Then
  x = 1
ElseIf b Then
  x = 2
ElseIf c Then
  x = 3
Else
  x = 4
End If
