if ($x) { print "x" if $y }
while ($n) { $n-- unless $keep }
