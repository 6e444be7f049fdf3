$s =~ s/a;b/c/;
next_one();
