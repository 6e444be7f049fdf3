If a
  b
End If
