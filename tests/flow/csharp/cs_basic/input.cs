{
  foreach (var s in list) {
    if (s == null) continue;
    Console.WriteLine(s);
  }
  try { a(); } catch (Exception e) { b(); } finally { c(); }
}
