begin
  case Mode of
  end;
  case Mode of
  else
    Fallback;
  end;
end;
