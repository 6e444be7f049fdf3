print <<EOF . $tail
if (1) { not code; }
EOF
  ;
done();
