procedure TForm1.Button1Click(Sender: TObject);
var
  i: Integer;
  procedure Inner;
  begin
    Beep;
  end;
begin
  for i := 0 to 9 do
  begin
    if i mod 2 = 0 then
      Continue;
    Inner;
    Memo1.Lines.Add(IntToStr(i));
  end;
  while Running do
    Step;
end;
