if Ready then try
  Run;
  Check;
except
  Fail;
end else
  Wait;
Done;
