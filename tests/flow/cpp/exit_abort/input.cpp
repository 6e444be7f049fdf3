// Ends through exit(1) when bad, otherwise through abort(); EXIT stands last.
if (bad) exit(1);
abort();
EXIT;
