#!/bin/sh
# bench/smoke.sh on made-up benchmark programs (shell scripts that answer as a benchmark program
# does): one whose listing fails without a word, one that lists nothing, one whose run fails
# without a word, one that writes no results, one whose benchmark stops with an error, one whose
# run leaves a listed benchmark out, and one that runs them all. Each failure ends the smoke run
# with a non-zero status and a line on standard error that names the program and what failed;
# the good program's run ends with 0 and says all ran.
# Usage: bench_smoke_test.sh <source folder>
set -eu
smoke=$1/bench/smoke.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-smoke-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# A made-up benchmark program named fake_NAME: it lists the benchmarks of LIST (one a line),
# ends a listing with LIST_STATUS and a run with RUN_STATUS, and its run writes RESULTS as its
# JSON results (nothing when empty).
fake() {
  prog="$work/fake_$1"
  cat >"$prog" <<SCRIPT
#!/bin/sh
for arg; do
  case "\$arg" in
    --benchmark_list_tests) printf '$2'; exit $3 ;;
    --benchmark_out=*) out="\${arg#--benchmark_out=}" ;;
  esac
done
[ -z '$5' ] || printf '%s\n' '$5' >"\$out"
exit $4
SCRIPT
  chmod +x "$prog"
}
# A benchmark's entry in the results as the library writes them, a key a line.
ran() { printf '    {\n      "name": "%s",\n      "run_type": "iteration"\n    }' "$1"; }
stopped() {
  printf '    {\n      "name": "%s",\n      "error_occurred": true,\n      "error_message": "%s"\n    }' "$1" "$2"
}
results() { printf '{\n  "benchmarks": [\n%s\n  ]\n}' "$1"; }

# NAME, LIST, LIST_STATUS, RUN_STATUS, RESULTS; the exit status and words the smoke run should end with.
check() {
  fake "$1" "$2" "$3" "$4" "$5"
  status=0
  said=$(bash "$smoke" "$work/fake_$1" 2>&1 >/dev/null) || status=$?
  case "$said" in
    *"$7"*) ;;
    *) echo "bench smoke test: fake_$1: said \"$said\", not \"$7\"" >&2; failures=$((failures + 1)) ;;
  esac
  if [ "$status" -ne "$6" ]; then
    echo "bench smoke test: fake_$1: exit status $status, not $6" >&2
    failures=$((failures + 1))
  fi
}

both=$(results "$(ran BM_a),
$(ran BM_b)")
check silent_list 'BM_a\nBM_b\n' 3 0 "$both" 1 "smoke: fake_silent_list: listing its benchmarks ended with exit status 3"
check no_list '' 0 0 "$both" 1 "smoke: fake_no_list: it lists no benchmark"
check silent_run 'BM_a\nBM_b\n' 0 4 "$both" 1 "smoke: fake_silent_run: its run ended with exit status 4"
check no_results 'BM_a\nBM_b\n' 0 0 '' 1 "smoke: fake_no_results: its run wrote no results"
check stopped 'BM_a\nBM_b\n' 0 0 "$(results "$(ran BM_a),
$(stopped BM_b 'no book')")" 1 "  BM_b: no book"
check one_left_out 'BM_a\nBM_b\n' 0 0 "$(results "$(ran BM_a)")" 1 "smoke: fake_one_left_out: 1 of its 2 benchmarks ran"
fake good 'BM_a\nBM_b\n' 0 0 "$both"
said=$(bash "$smoke" "$work/fake_good" 2>&1) || { echo "bench smoke test: fake_good failed: $said" >&2; failures=$((failures + 1)); }
case "$said" in
  *"smoke: fake_good: all 2 benchmarks ran"*) ;;
  *) echo "bench smoke test: fake_good: said \"$said\"" >&2; failures=$((failures + 1)) ;;
esac

[ "$failures" -eq 0 ] || { echo "bench smoke test: $failures failed" >&2; exit 1; }
echo "bench smoke test: all cases passed"
