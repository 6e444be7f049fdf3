if ($verbose) {
    print <<~TEXT;
        it's { not } code;
        TEXT
    done();
}
