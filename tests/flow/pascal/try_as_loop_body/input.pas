for i := 0 to 9 do try
  Work(i);
finally
  Cleanup;
end;
Next;
