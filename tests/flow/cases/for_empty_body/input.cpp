// A for loop with all three header clauses and its body empty.
for (;;) ;
