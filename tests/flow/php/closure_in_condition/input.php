if (array_filter($items, function ($x) { return $x > 0; })) {
  keep();
} else {
  drop();
}
