While busy
  If skip Then Continue While
  Select Case k
    Case 1
      Exit Select
  End Select
  If done Then Exit While
End While
For Each x In xs
  If x Is Nothing Then Continue For
  Return x
Next
