x > 0 && Not[Exists[y, y > x]]
