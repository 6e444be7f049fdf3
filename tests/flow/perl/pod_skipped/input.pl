first();

=head1 NAME

if ($x) { don't; }

=cut

second();
