// A do whose braced body is followed by a call, not while.
do { a(); } b();
