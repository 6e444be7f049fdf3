if ($a) { first(); } elsif ($b) { second(); } else { third(); }
unless ($c) { fourth(); } elsif($d) { fifth(); }
