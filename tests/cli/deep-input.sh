#!/usr/bin/env bash
# An input nested deeper than the nesting limit is refused while it is read, in
# each input syntax, with the nesting report and status 2, and quickly: reading
# stops at the limit instead of reading the whole input first.
# Usage: deep-input.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
depth=300000  # above the nesting limit of 100,000 that applies without a memory limit

# repeat TEXT N: TEXT written N times.
repeat() { yes "$1" | head -n "$2" | tr -d '\n'; }

repeat 'And[x < 1, ' $depth >math
echo -n 'x < 2' >>math
repeat ']' $depth >>math
repeat '(x < 1 and ' $depth >lira
echo -n 'x < 2' >>lira
repeat ')' $depth >>lira
echo -n '(benchmark deep :extrafuns ((x Real)) :formula ' >smtlib
repeat '(and (< x 1) ' $depth >>smtlib
echo -n '(< x 2)' >>smtlib
repeat ')' $((depth + 1)) >>smtlib
repeat '!' $depth >negations  # no bracket: a run of negations nests as deeply
echo 'A' >>negations

for input in math lira smtlib negations; do
  syntax=${input/negations/math}
  timeout 60 "$program" --input-syntax "$syntax" --action none "$input" >out 2>err
  status=$?
  if [ "$status" != 2 ] || [ -s out ] ||
     [ "$(cat err)" != 'Fatal error: exception Failure("formula nested too deeply")' ]; then
    echo "FAILED: $input: status $status; stdout: $(head -c 200 out); stderr: $(head -c 200 err)"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
