    work();
}
more();
