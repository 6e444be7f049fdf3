begin
  {$IFDEF MSWINDOWS}
  Handle := CreateFile(Name);
  {$ELSE}
  Handle := fpOpen(Name);
  {$IFDEF DEBUG} Trace; {$ENDIF}
  {$ENDIF}
  if Handle = 0 then Exit;
end;
