foreach my $x (@list) {
    handle($x);
}
for (my $i = 0; $i < 3; $i++) { step($i) }
