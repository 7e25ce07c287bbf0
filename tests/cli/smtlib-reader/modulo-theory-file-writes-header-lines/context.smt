(benchmark context :logic QF_LRA :formula (> x 0))
