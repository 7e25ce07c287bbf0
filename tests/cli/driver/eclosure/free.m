zeta > alpha && x > 0
