sub name { return $_[0]->{name} }
sub size { my $s = shift; $s->{size} }
