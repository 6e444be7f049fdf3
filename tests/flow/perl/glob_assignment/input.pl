no strict 'refs';
*{"${pkg}::$name"} = sub { $_[0]{$name} };
*$alias = \&original;
