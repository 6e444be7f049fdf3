// A try with a catch handler, then a __try with __except and __finally parts.
try {
  risky();
} catch (const E& e) {
  handle(e);
}
__try { a(); } __except (filter()) { b(); } __finally { c(); }
