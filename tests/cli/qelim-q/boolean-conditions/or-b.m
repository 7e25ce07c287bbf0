Exists[x, Or[B, x > 0]]
