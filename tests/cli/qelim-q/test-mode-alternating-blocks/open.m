Exists[x, And[x > y, x < 1]]
