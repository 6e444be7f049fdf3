if x then goto 99 else goto 100;
99: a;
100: b;
