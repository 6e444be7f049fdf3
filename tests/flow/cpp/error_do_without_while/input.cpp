// A do body followed directly by a call, with no while clause.
do { a(); } b();
