// Keywords in mixed letter case: If, Return, ELSE, and BREAK inside a while.
If (a) Return 1; ELSE x;
while(1) BREAK;
