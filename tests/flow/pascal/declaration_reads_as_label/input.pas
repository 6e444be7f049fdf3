x: Integer;
