begin
  (Sender as TButton).Caption := 'x';
  if Assigned(F) then (F as TForm).Show;
end;
