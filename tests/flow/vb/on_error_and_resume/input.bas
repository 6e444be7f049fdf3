On Error GoTo Handler
  Kill path
  Exit Sub
Handler:
  Resume Next
