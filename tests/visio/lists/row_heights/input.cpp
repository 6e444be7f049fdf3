{
  // A call split over three lines, then a return.
  call(a,
       b,
       c);
  return;
}
