{
  for (String s : list) {
    if (s.isEmpty()) continue;
    out.println(s);
  }
  throw new IllegalStateException();
}
