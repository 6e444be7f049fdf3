// Increments i at least once, repeating while i stays below 10.
do {
  i++;
} while (i < 10);
