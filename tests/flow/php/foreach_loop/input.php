foreach ($list as $key => $x) {
  f($x);
}
