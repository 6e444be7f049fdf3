BEGIN
  If A Then B Else C;
  WHILE x DO Break;
  For I := 1 To N Do Continue;
End;
