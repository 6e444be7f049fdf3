1 while s/^ //;
_trim($s);
