// Calls exactly one of x, y or z, chosen by a, then b.
if (a) x(); else if (b) y(); else z();
