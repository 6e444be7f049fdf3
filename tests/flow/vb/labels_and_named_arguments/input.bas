Retry:
  Dim a: a = 1
  MsgBox Prompt:="x", Title:="y"
  Close #1: Exit Sub
