If a Then:
If b Then
  x = 1
Else: y = 2
End If
Do: z = z + 1: Loop Until z
Select Case k
Case Else: w = 1
End Select
