#!/usr/bin/env bash
# Peak memory of the viewer on the sample book: the real-window run (the SDL backend under a
# virtual X server) against the headless run, each walking the book's titles after start-up
# until its memory has settled (bench/page_walk: 250 pages at least, until the peak has not
# grown over the last 100; the viewer with "noini" and a returning reader's settings, so no
# start video plays) and then ending by itself. Both make the same walk from the same state: a
# first headless run, not counted, fills the font-name cache that every later run then finds
# and finds how many pages the memory takes to settle; each counted run walks exactly that
# many pages (TOLVAR_WALK_PAGES). The two runs alternate, RUNS pairs of them;
# reports the median peak of each in kB and the median of the paired ratios; fails when that
# median is more than 1.5 (the real-window run taking more than 1.5 times the headless one).
#
#   bench/peak_memory.sh [BUILD_DIR] [SECONDS] [RUNS]
#   (default: build-rel, 600: the most a run may take, 5 pairs; BUILD_DIR relative or absolute)
#
# The virtual X server picks a free display number itself.
#
# With TOLVAR_BENCH_SMOKE set (the test command's smoke run, on its sanitized build), every run
# walks 5 pages, one pair, and the sizes, which then measure nothing, decide nothing.
#
# Needs Xvfb and GNU time (scripts/install-deps installs both) and a build with -DTOLVAR_BENCH=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build-rel}" 2>/dev/null && pwd)" || { echo "peak_memory: no build folder ${1:-build-rel}" >&2; exit 2; }
seconds="${2:-600}"
runs="${3:-5}"
smoke="${TOLVAR_BENCH_SMOKE:-}"
[ -n "$smoke" ] && runs=1
viewer="$build/bench/bench_page_walk"
[ -x "$viewer" ] || { echo "peak_memory: no $viewer (build bench_page_walk first)" >&2; exit 2; }
[ -d "$build/samplebook/program" ] || { echo "peak_memory: no sample book in $build" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/drive" "$work/home" "$work/cache" "$work/runtime" "$work/windows"
chmod 700 "$work/runtime"
# A returning reader: the movie folder is known, so the start video does not play.
printf '[Tolvar Encyclopedia 99]\r\nMOVIE_DIR=D:\\tolvar99\\movies\\\r\n' >"$work/windows/tolvar99.ini"
# A copy of the book: the viewer makes folders in the book's data folder as it opens pages, and
# the build's own book is what the install and the tests take as it was compiled.
cp -R "$build/samplebook/program" "$work/drive/program"
cp -R "$build/samplebook/cd/tolvar99" "$work/drive/tolvar99"

# A virtual X server of our own: it picks a free display number and writes it down the pipe
# once it takes clients. It does not reset when a run's viewer, its last client, ends: the
# next run's connection would be refused while it did.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
number=""
read -r -t 60 number <"$work/display" || true
[ -n "$number" ] || { echo "peak_memory: Xvfb did not start" >&2; exit 2; }
display=":$number"

# One run of the walk with the given backend (its output in $work/BACKEND.out, its peak
# resident memory in kB in $work/BACKEND.peak), walking TOLVAR_WALK_PAGES pages when set.
walk() {
  DISPLAY="$display" TOLVAR_DISPLAY="$1" TOLVAR_SCREEN=1024x768x32 HOME="$work/home" \
    XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/home/data" \
    XDG_RUNTIME_DIR="$work/runtime" TOLVAR_DRIVES="D=$work/drive" TOLVAR_PROGRAM_DIR='D:\program' \
    TOLVAR_WINDOWS_DIR="$work/windows" \
    /usr/bin/time -f "%M" -o "$work/$1.peak" timeout -s KILL "$seconds" "$viewer" >"$work/$1.out" 2>&1 || true
}

# The uncounted first run: the font-name cache, and the walk's length.
if [ -n "$smoke" ]; then
  TOLVAR_WALK_PAGES=5 walk headless
else
  walk headless
  grep -q "memory settled: yes" "$work/headless.out" ||
    { echo "peak_memory: the first run's memory did not settle:" >&2; tail -5 "$work/headless.out" >&2; exit 1; }
fi
pages=$(sed -n 's/^pages opened: //p' "$work/headless.out")
[ -n "$pages" ] || { echo "peak_memory: the first run did not end:" >&2; tail -5 "$work/headless.out" >&2; exit 1; }
echo "first run (not counted, fills the font-name cache): $pages pages; every run walks them" >&2

# Peak resident memory (kB) of one counted run with the given backend; fails unless it
# walked the whole walk and ended by itself.
peak() {
  TOLVAR_WALK_PAGES="$pages" walk "$1"
  grep -q "^pages opened: $pages\$" "$work/$1.out" ||
    { echo "peak_memory: the $1 run did not walk its $pages pages:" >&2; tail -5 "$work/$1.out" >&2; exit 1; }
  grep "memory settled" "$work/$1.out" | sed "s/^/$1 run, $pages pages: /" >&2
  tail -1 "$work/$1.peak"
}

# The median of a list of numbers, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/headless.all"
: >"$work/sdl.all"
: >"$work/ratios"
for i in $(seq "$runs"); do
  # The order turns from pair to pair, so that neither backend always runs on a warmer cache.
  if ((i % 2)); then h=$(peak headless); w=$(peak sdl); else w=$(peak sdl); h=$(peak headless); fi
  echo "$h" >>"$work/headless.all"
  echo "$w" >>"$work/sdl.all"
  awk -v a="$w" -v b="$h" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratios"
done
headless=$(median <"$work/headless.all")
window=$(median <"$work/sdl.all")
ratio=$(median <"$work/ratios")
ratio=$(awk -v r="$ratio" 'BEGIN { printf "%.2f", r }')
echo "peak memory (median of $runs pairs): headless ${headless} kB, real window ${window} kB, ratio ${ratio}"
[ -n "$smoke" ] && exit 0
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "peak_memory: the real-window run takes more than 1.5 x headless" >&2; exit 1; }
