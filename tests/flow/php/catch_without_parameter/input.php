try { a(); } catch { b(); }
