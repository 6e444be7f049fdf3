#!/usr/bin/perl
use strict;
package Foo;
sub new {
    my ($class, %args) = @_;
    my $s = "}";
    my $re = qr{\{};
    $s =~ s/\{/x/g;
    $s =~ tr/{}/()/;
    my @w = qw( { } );
    my $h = { a => 1 };
    print $h->{a}, $#w;
    print <<"EOT";
  { unclosed
EOT
    return bless {}, $class;
}
my $anon = sub {
    return 1 if /}/;
};
sub Foo::bar($$) : lvalue {
    my $x = $_[0] / 2; # /
    split /,/, $x;
}

=head1 NAME

sub fake { }

=cut

sub last_one { 1 }
__END__
sub after_end { }
