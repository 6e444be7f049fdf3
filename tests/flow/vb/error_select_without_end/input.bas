Select Case k
Case 1
  x
Next
