LINE: while (<STDIN>) {
    next LINE if /^#/;
    last LINE if /^__END__$/;
    redo LINE unless length;
}
until ($done) { $done = poll(); }
do {
    $tries++;
} while ($tries < 3 && !connect_now());
goto LINE;
