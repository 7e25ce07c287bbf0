ForAll[x, Or[B, x > 0]]
