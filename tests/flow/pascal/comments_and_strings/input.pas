begin
  s := 'a; end'; { end; } (* until; *) // else
  t := 'it''s';
  x := #13#10 + $FF;
end;
