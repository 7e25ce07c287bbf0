Exists[x, And[x > 0, x < 0]]
