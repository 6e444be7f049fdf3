procedure P;
type
  TRec = record
    case Integer of
      0: (a: Integer);
      1: (b: Single);
  end;
var
  r: TRec;
begin
  r.a := 1;
end;
