var
  u: record case Byte of
    0: (ptr: Pointer);
    1: (i: PtrUInt);
  end absolute AKey;
  k: Integer;
begin
  u.i := 0;
end;
