#!/bin/sh
# tests/support/run_temp.sh as ctest runs it, this shell in ctest's place: the set-up makes the
# run's folder in TMPDIR, as open to others as TMPDIR is; a test runs with TMPDIR naming it; a
# test killed as ctest kills one at its time limit leaves a process running and files behind,
# as does one that ends with a process still running, a read-only folder and (as root) a file
# system mounted below the folder; the clean-up ends those processes, unmounts and removes it
# all, and TMPDIR is as it was. A set-up also clears what a run whose ctest is gone left.
# Usage: run_temp_test.sh <source folder>
set -eu
script=$1/tests/support/run_temp.sh
test_name="run_temp test"
. "$1/tests/support/script_test.sh"
build=$work/build
tmp=$work/tmp
mkdir "$build" "$tmp"
chmod 1777 "$tmp"
export TMPDIR="$tmp"

# Whether the process `$1` still runs (an ended one not yet waited for does not).
runs() { [ -e "/proc/$1" ] && ! grep -q '^[^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
# Waits until the process `$1` has ended, at most 10 s times TOLVAR_TEST_PATIENCE.
ended() {
  tries=$((500 * ${TOLVAR_TEST_PATIENCE:-4}))
  while runs "$1" && [ "$tries" -gt 0 ]; do
    sleep 0.02
    tries=$((tries - 1))
  done
  ! runs "$1"
}

# What a run whose ctest is gone left: its record names a folder with a file in it.
mkdir -p "$build/test-runs" "$tmp/tolvar-tests-stale"
echo left >"$tmp/tolvar-tests-stale/file"
printf '%s\n' "$tmp/tolvar-tests-stale" >"$build/test-runs/999999999"

sh "$script" setup "$build" >/dev/null || fail "the set-up failed"
[ ! -e "$tmp/tolvar-tests-stale" ] || fail "the set-up left the folder of a run whose ctest is gone"
[ ! -e "$build/test-runs/999999999" ] || fail "the set-up left the record of a run whose ctest is gone"
folder=$(cat "$build/test-runs/$$" 2>/dev/null) || fail "no record of the run"
[ -d "$folder" ] || fail "no folder $folder"
[ "$(stat -c %a "$folder")" = "$(stat -c %a "$tmp")" ] ||
  fail "the folder's mode is $(stat -c %a "$folder"), TMPDIR's $(stat -c %a "$tmp")"

# A test that ends, leaving a process, a read-only folder with a file and, as root, a mount and
# a user whose home is in the folder.
user=tolvar-rt-$$
sh "$script" test "$build" sh -c '
  printf "%s\n" "$TMPDIR" >"$0"
  mkdir -p "$TMPDIR/left/read-only" "$TMPDIR/left/mounted"
  echo x >"$TMPDIR/left/read-only/file"
  chmod 555 "$TMPDIR/left/read-only"
  [ "$(id -u)" != 0 ] || mount -t tmpfs -o size=64k tmpfs "$TMPDIR/left/mounted" 2>/dev/null || true
  [ "$(id -u)" != 0 ] || [ ! -x /usr/sbin/useradd ] ||
    /usr/sbin/useradd -M -N -s /usr/sbin/nologin -d "$TMPDIR/homes/reader" "$2" || true
  sleep 600 &
  echo $! >"$1"' "$work/seen" "$work/left-running" "$user"
[ "$(cat "$work/seen")" = "$folder" ] || fail "the test's TMPDIR was $(cat "$work/seen"), not $folder"
# A test that ctest kills at its limit while a process it started runs.
sh "$script" test "$build" sh -c 'sleep 600 & echo $! >"$0"; exec sleep 600' "$work/orphan" &
killed=$!
tries=$((500 * ${TOLVAR_TEST_PATIENCE:-4}))
while [ ! -s "$work/orphan" ] && [ "$tries" -gt 0 ]; do
  sleep 0.02
  tries=$((tries - 1))
done
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
for pid in "$(cat "$work/left-running")" "$(cat "$work/orphan")"; do
  runs "$pid" || fail "process $pid did not outlive its test: nothing left to end"
done

if [ "$(id -u)" = 0 ] && [ -x /usr/sbin/useradd ]; then
  getent passwd "$user" >/dev/null || fail "the test could not make the user $user"
fi
sh "$script" cleanup "$build" 2>/dev/null || fail "the clean-up failed"
for pid in "$(cat "$work/left-running")" "$(cat "$work/orphan")"; do
  ended "$pid" || {
    fail "process $pid still runs after the clean-up"
    kill -KILL "$pid" 2>/dev/null || true
  }
done
[ ! -e "$folder" ] || fail "the clean-up left $folder"
[ -z "$(ls -A "$tmp")" ] || fail "TMPDIR holds $(ls -A "$tmp")"
[ -z "$(ls -A "$build/test-runs")" ] || fail "records left: $(ls -A "$build/test-runs")"
! grep -qF "$folder/" /proc/self/mountinfo || fail "still mounted below $folder"
if [ "$(id -u)" = 0 ] && [ -x /usr/sbin/useradd ]; then
  if getent passwd "$user" >/dev/null; then
    fail "the clean-up left the user $user, whose home was in the folder"
    /usr/sbin/userdel -f "$user" 2>/dev/null
  fi
fi

passed
