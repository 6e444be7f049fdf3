print "x" if $y;
