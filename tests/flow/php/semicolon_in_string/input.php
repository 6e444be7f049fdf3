echo "a;b";
if ($x) echo 'c;d';
