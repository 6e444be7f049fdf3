// Cases 1 and 2 share f(); default falls into case 3, which runs h() then k().
switch (v) {
  case 1: case 2: f(); break;
  default: g();
  case 3: { h(); }
    k();
}
