while not Eof(F) do
begin
  ReadLn(F, S);
  case S[1] of
    '#': Continue;
    'a'..'z', 'A'..'Z':
      begin
        Inc(Words);
        if Words > Limit then Break;
      end;
    red: ;
  else
    Inc(Other);
  end;
end;
