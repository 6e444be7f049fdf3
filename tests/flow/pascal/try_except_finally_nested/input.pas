try
  try
    Open;
    Work;
  except
    on E: EIOError do
      Log(E.Message);
    on E: Exception do
      raise;
  end;
finally
  Close;
end;
