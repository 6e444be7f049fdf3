begin
  TThread.Synchronize(nil,
    procedure
    var
      s: string;
    begin
      s := Caption;
      if s <> '' then
        Log(s);
    end);
  Sort(List, function(const L, R: Integer): Integer
    begin
      Result := L - R;
    end);
  Done;
end;
