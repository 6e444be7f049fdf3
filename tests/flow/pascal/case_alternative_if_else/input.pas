case x of
  1: if a then b else c;
  2: begin d; e end
end;
