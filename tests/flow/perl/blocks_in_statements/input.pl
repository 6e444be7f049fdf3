my $ok = eval { risky(); 1 };
my @even = grep { $_ % 2 == 0; } @all;
my $cb = sub { my $v = shift; return $v * 2; };
my %h = map { ($_ => 1) } @keys;
warn "failed: $@" unless $ok;
