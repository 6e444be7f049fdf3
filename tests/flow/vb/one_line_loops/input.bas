While c: Wend
For i = 1 To 3: s = s + i: Next
