#!/usr/bin/env bash
# Peak memory of the viewer on the sample book: the real-window run (the SDL backend under a
# virtual X server) against the headless run, each started with "noini" and ended after
# a few seconds. Reports both peaks in kB and their ratio; fails when the real-window run
# takes more than 1.5 times the headless one.
#
#   bench/peak_memory.sh [BUILD_DIR] [SECONDS]     (default: build, 8)
#
# Needs Xvfb and GNU time (scripts/install-deps installs both) and a built viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
seconds="${2:-8}"
viewer="$build/app/tolvar99"
[ -x "$viewer" ] || { echo "peak_memory: no viewer at $viewer (build it first)" >&2; exit 2; }
[ -d "$build/samplebook/program" ] || { echo "peak_memory: no sample book in $build" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/drive" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
ln -s "$PWD/$build/samplebook/program" "$work/drive/program"
ln -s "$PWD/$build/samplebook/cd/tolvar99" "$work/drive/tolvar99"

# A virtual X server of our own on the first free display number.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "peak_memory: no free X display number" >&2; exit 2; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

# Peak resident memory (kB) of one run with the given backend.
peak() {
  DISPLAY="$display" TOLVAR_DISPLAY="$1" TOLVAR_SCREEN=1024x768x32 HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" TOLVAR_DRIVES="D=$work/drive" TOLVAR_PROGRAM_DIR='D:\program' \
    /usr/bin/time -f "%M" -o "$work/$1.peak" timeout -s TERM "$seconds" "$viewer" noini >/dev/null 2>&1 || true
  tail -1 "$work/$1.peak"
}

headless=$(peak headless)
window=$(peak sdl)
ratio=$(awk -v a="$window" -v b="$headless" 'BEGIN { printf "%.2f", a / b }')
echo "peak memory: headless ${headless} kB, real window ${window} kB, ratio ${ratio}"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "peak_memory: the real-window run takes more than 1.5 x headless" >&2; exit 1; }
