setup();
if ($x) { run(); }
do { work(); } or die "failed";
