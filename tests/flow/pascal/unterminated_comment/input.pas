begin a; { never closed
