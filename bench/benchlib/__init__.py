"""Shared code of the benchmark scripts bench/generate and bench/run."""
