sub parse_line {
    my ($self, $line) = @_;
    return unless defined $line;
    chomp $line;
    $self->{count}++;
}
