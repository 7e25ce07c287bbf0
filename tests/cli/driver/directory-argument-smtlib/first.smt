(benchmark first :logic QF_LRA :extrafuns ((x Real)) :formula (> x 0))
