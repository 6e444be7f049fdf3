begin
  if Found then Exit(Index);
  Exit( Compute(a, (b)) );
  Exit;
end;
