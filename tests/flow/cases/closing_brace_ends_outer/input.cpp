  a();
}
ignored(;
