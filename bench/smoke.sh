#!/usr/bin/env bash
# A smoke run of one benchmark program, as the test command makes of each (ctest's
# bench_smoke.* tests): the program runs once with TOLVAR_BENCH_SMOKE set (bench/smoke.h: one
# iteration of every benchmark, small inputs) and the least time of the others
# (--benchmark_min_time=0). Fails when the program fails, when a benchmark it lists did not run,
# or when one stopped with an error (its message is printed). Its figures measure nothing.
#
#   bench/smoke.sh PROGRAM
set -euo pipefail
program="${1:?usage: bench/smoke.sh PROGRAM}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export TOLVAR_BENCH_SMOKE=1
# A home of its own: what a bench's program keeps for its reader (settings, caches) goes into
# the smoke run's folder, not into the home of whoever runs the suite.
mkdir -p "$out/home"
export HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share" XDG_CACHE_HOME="$out/home/.cache" \
  XDG_CONFIG_HOME="$out/home/.config"
listed=$("$program" --benchmark_list_tests | grep -c .)
"$program" --benchmark_min_time=0 --benchmark_out="$out/run.json" --benchmark_out_format=json
ran=$(grep -c '"run_type": "iteration"' "$out/run.json" || true)
if grep -q '"error_occurred": true' "$out/run.json"; then
  echo "smoke: $(basename "$program"): a benchmark stopped with an error:" >&2
  awk -F'"' '$2 == "name" { name = $4 } $2 == "error_message" { print "  " name ": " $4 }' "$out/run.json" >&2
  exit 1
fi
[ "$ran" -eq "$listed" ] ||
  { echo "smoke: $(basename "$program"): $ran of its $listed benchmarks ran" >&2; exit 1; }
echo "smoke: $(basename "$program"): all $listed benchmarks ran"
