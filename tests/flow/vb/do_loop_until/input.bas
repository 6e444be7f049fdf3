Do
  i = i + 1
Loop Until i > 5
