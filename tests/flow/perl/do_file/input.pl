do $config_file;
do 'setup.pl' or die "no setup: $!";
