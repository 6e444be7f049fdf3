with A, B do with C do
  if X then with D do Y;
