And[y > 0, Not[y == 3]]
