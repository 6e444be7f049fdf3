Dim total = a +
    b
Call Report(x,
    y)
If ready AndAlso
   ok Then
  Run()
End If
If (a = 1
   ) Then Stop
If a + ' note
    b Then Stop
If a _
  Then Stop
