// The if body is the labelled y(); z() follows whatever x is.
if (x) L: y(); z();
