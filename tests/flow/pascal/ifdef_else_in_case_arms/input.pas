case Kind of
{$IFDEF UNICODE}
  1: A;
  2: B;
{$ELSE}
  1: C;
  2: D;
{$ENDIF}
  3: E;
end;
