ForAll[y, Exists[x, And[x > y, x < y + 1]]]
