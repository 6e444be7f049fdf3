10: x := 0;
goto 10;
