#!/usr/bin/env bash
# A smoke run of one benchmark program, as the test command makes of each (ctest's
# bench_smoke.* tests): the program runs once with TOLVAR_BENCH_SMOKE set (bench/smoke.h: one
# iteration of every benchmark, small inputs) and the least time of the others
# (--benchmark_min_time=0). Fails when the program fails, lists no benchmark, when a benchmark it
# lists did not run, or when one stopped with an error; each failure says what failed on
# standard error. Its figures measure nothing.
#
#   bench/smoke.sh PROGRAM
set -euo pipefail
program="${1:?usage: bench/smoke.sh PROGRAM}"
name=$(basename "$program")
fail() {
  echo "smoke: $name: $*" >&2
  exit 1
}
# A step that fails otherwise says so too: under set -e it would end the run without a word.
trap 'echo "smoke: $name: \"$BASH_COMMAND\" ended with exit status $?" >&2' ERR
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export TOLVAR_BENCH_SMOKE=1
# A home of its own: what a bench's program keeps for its reader (settings, caches) goes into
# the smoke run's folder, not into the home of whoever runs the suite; so do the sockets and
# locks of a program started in a bench, not into that user's runtime folder.
mkdir -p "$out/home" "$out/runtime"
chmod 700 "$out/runtime"
export HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share" XDG_CACHE_HOME="$out/home/.cache" \
  XDG_CONFIG_HOME="$out/home/.config" XDG_RUNTIME_DIR="$out/runtime"
list=$("$program" --benchmark_list_tests) || fail "listing its benchmarks ended with exit status $?"
listed=$(printf '%s\n' "$list" | grep -c . || true)
[ "$listed" -gt 0 ] || fail "it lists no benchmark"
"$program" --benchmark_min_time=0 --benchmark_out="$out/run.json" --benchmark_out_format=json ||
  fail "its run ended with exit status $?"
[ -s "$out/run.json" ] || fail "its run wrote no results"
ran=$(grep -c '"run_type": "iteration"' "$out/run.json" || true)
if grep -q '"error_occurred": true' "$out/run.json"; then
  echo "smoke: $name: a benchmark stopped with an error:" >&2
  awk -F'"' '$2 == "name" { name = $4 } $2 == "error_message" { print "  " name ": " $4 }' "$out/run.json" >&2
  exit 1
fi
[ "$ran" -eq "$listed" ] || fail "$ran of its $listed benchmarks ran"
echo "smoke: $name: all $listed benchmarks ran"
