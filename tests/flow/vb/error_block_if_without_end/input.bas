If a Then
  b
