switch ($c) {
  case 'a':
  case 'b':
    letter();
    break;
  default:
    other();
  case 'z':
    last();
}
do {
  $n--;
} while ($n > 0);
