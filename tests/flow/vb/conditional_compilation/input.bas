#If Win64 Then
  Do
#Else
  While x
#End If
  n = n + 1
Loop
