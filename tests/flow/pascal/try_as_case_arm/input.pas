case x of
  1: try
       a;
     except
       b;
     end;
  2: c;
end;
