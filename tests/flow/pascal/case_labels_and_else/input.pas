case k of 1: a; 2, 3: b; else c; d; end;
