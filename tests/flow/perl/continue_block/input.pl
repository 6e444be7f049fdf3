while (my $line = <$fh>) {
    next if $line =~ /^#/;
    handle($line);
} continue {
    $count++;
    close $fh if eof;
}
report($count);
