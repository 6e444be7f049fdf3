int first() { return 1; }

void broken() {
  if (x) {
    "unterminated
