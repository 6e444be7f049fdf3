Sub Work()
  For i = 1 To 10
    If i = 5 Then Exit For
  Next i
  If done Then Exit Sub
  Stop
End Sub
