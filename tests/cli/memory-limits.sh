#!/usr/bin/env bash
# The program under address-space limits (ulimit -v, in KiB), as benchmark
# harnesses run it:
#   - small inputs run under every limit of the table;
#   - an input nested 50,000 levels deep ends with a result or the nesting report;
#   - a run that exhausts memory ends with the one-line out-of-memory report and
#     status 2, with the results printed before it still on standard output.
# No run may end with a signal.
# Usage: memory-limits.sh PROGRAM SANITIZED (ON in the AddressSanitizer build,
# which reserves more address space than these limits: the test is then skipped).
set -u
program=$1
if [ "${2:-OFF}" = ON ]; then
  echo "skipped: AddressSanitizer cannot run under ulimit -v"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# run LIMIT ARG...: runs the program under LIMIT KiB with input.m as standard
# input; leaves out, err and status.
run() {
  local limit=$1
  shift
  (ulimit -v "$limit" && exec timeout 60 "$program" "$@") <input.m >out 2>err
  status=$?
}

fail() {
  echo "FAILED: $*"
  echo "  status $status; stdout: $(head -c 200 out); stderr: $(head -c 200 err)"
  failures=$((failures + 1))
}

# deep N: N nested conjunctions of one comparison.
deep() {
  yes 'And[x < 1, ' | head -n "$1" | tr -d '\n'
  echo -n 'x < 2'
  head -c "$1" /dev/zero | tr '\0' ']'
}

nesting_report='Fatal error: exception Failure("formula nested too deeply")'

echo 'Exists[x, x > y]' >input.m
for limit in 250000 500000 1000000; do
  run "$limit"
  [ "$status" = 0 ] && [ "$(cat out)" = True ] && [ ! -s err ] || fail "Exists[x, x > y] under $limit KiB"
done

deep 50000 >input.m
for limit in 250000 500000 1000000; do
  for action in none qelim-fr; do  # qelim-fr: the deepest stack of the substitution methods
    run "$limit" --action "$action"
    if [ "$status" = 0 ]; then
      [ -s out ] && [ ! -s err ] || fail "50,000 levels, $action under $limit KiB: no result"
    else
      [ "$status" = 2 ] && [ "$(cat err)" = "$nesting_report" ] ||
        fail "50,000 levels, $action under $limit KiB: neither a result nor the nesting report"
    fi
  done
done

# Runs that exhaust memory: a substitution method whose formula grows past the
# limit (allocations by GMP and new), and the solver's context that cannot be
# made. The small input is answered first (by the action "none" where the
# exhausted action would need memory for it too); its result must survive the
# report.
cat >small.m <<'EOF'
Exists[x, x > y]
EOF
cat >grows.m <<'EOF'
Exists[{x0, x1, x2, x3, x4, x5}, -5*x0 + 9*x1 - 7*x2 - 1*x3 - 6*x4 + 6*x5 + 5*y0 + 6*y1 >= -7 && -6*x0 + 6*x1 - 9*x2 + 3*x3 + 4*x4 - 9*x5 + 5*y0 - 1*y1 <= 17 && -6*x0 + 1*x1 - 9*x2 - 9*x3 - 9*x4 + 8*x5 - 9*y0 + 3*y1 <= 7 && -9*x0 + 7*x1 - 2*x2 + 5*x3 + 6*x4 + 8*x5 - 2*y0 + 2*y1 <= -6 && 5*x0 - 9*x2 + 4*x3 + 8*x4 - 6*x5 - 4*y0 < 1 && 7*x0 + 4*x1 + 7*x2 - 3*x3 + 9*y0 + 6*y1 >= 17 && -8*x0 + 6*x1 - 2*x2 + 3*x3 + 4*x4 - 4*x5 + 2*y0 + 8*y1 > -15 && 5*x0 + 7*x1 - 6*x2 - 4*x3 + 7*x4 + 3*x5 + 2*y0 + 6*y1 < 10 && -8*x0 + 9*x2 + 9*x3 + 3*x4 - 4*x5 - 4*y0 + 7*y1 <= -20 && (-3*x0 + 8*x1 + 8*x2 - 2*x3 + 3*x4 + 7*x5 + 2*y0 + 9*y1 > 9 || -1*x0 + 8*x1 - 9*x2 + 3*x3 + 7*x4 - 5*x5 + 7*y0 + 8*y1 <= 7)]
EOF
: >input.m
# limit (KiB), then the arguments
while read -r limit args; do
  run "$limit" $args
  [ "$status" = 2 ] && [ "$(cat err)" = 'Fatal error: exception Out_of_memory' ] && [ -n "$(cat out)" ] &&
    [ "$(cat out)" = "$(sed -n 1p out)" ] || fail "out of memory under $limit KiB with $args"
done <<'EOF'
60000 --action qelim-fr small.m grows.m
100000 --action qelim-fr small.m grows.m
50000 --action none small.m --action qelim-q small.m
60000 --action none small.m --action qelim-q2 grows.m
EOF

exit $((failures > 0))
