a();
/* never closed
b();
