// Loops forever: a for with no clauses and an empty body.
for (;;) ;
