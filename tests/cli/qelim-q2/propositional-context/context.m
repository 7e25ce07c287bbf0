And[B, x > 0]
