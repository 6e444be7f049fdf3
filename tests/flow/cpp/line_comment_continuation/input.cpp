// note \
if (x) y();
z();
