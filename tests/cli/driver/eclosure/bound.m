Exists[x, x > y]
