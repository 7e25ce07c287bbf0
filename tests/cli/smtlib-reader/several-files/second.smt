(benchmark second
:formula true)
