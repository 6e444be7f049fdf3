try
  a;
except
  on E: EAbort do ;
  else
    raise;
end;
