// Stores a lambda returning 1 in g, then calls h().
auto g = [](){ return 1; };
h();
