if Ready then try
  try
    Open;
  except
    Retry;
  end;
  Work;
finally
  Close;
end else
  Skip;
