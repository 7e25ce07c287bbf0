x > 0 || ForAll[y, y < x]
