print <<EOF;
if ($x) { body; }
EOF
done();
