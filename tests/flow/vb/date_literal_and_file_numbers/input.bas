If d > #1/31/2000# Then Print #1, d
Line Input #2, s: n = n + 1
