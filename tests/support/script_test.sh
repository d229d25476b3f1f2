# What the tests of the shell scripts share, read with `.` after setting `test_name` (the
# name their messages begin with): a work folder of their own in TMPDIR (`$work`), removed
# when the test ends, and `fail`, which names a failed case and counts it; `passed` ends the
# test, with exit code 1 when a case failed.
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-script-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "$test_name: $*" >&2
  failures=$((failures + 1))
}
passed() {
  [ "$failures" -eq 0 ] || { echo "$test_name: $failures failed" >&2; exit 1; }
  echo "$test_name: ${1:-all passed}"
}
