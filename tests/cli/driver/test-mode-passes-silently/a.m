Exists[x, x > y && A]
