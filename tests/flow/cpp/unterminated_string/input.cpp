a = "abc;
b();
