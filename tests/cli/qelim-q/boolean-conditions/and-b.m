Exists[x, And[B, x > 0]]
