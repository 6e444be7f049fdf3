begin
  Run;
end.
This text follows the program and is not code.
