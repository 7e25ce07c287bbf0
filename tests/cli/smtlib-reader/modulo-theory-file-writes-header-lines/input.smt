(benchmark input :logic QF_LRA :formula (< x y))
