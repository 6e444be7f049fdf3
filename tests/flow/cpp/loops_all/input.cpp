// Nested for, while and do loops; the while walks a list by next.
for (i = 0; i < n; i++) {
  while (p) { p = p->next; continue; }
  do x--; while (x);
}
