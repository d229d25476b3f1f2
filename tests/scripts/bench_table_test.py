#!/usr/bin/env python3
"""scripts/bench_table.py on made-up runs of two sides, three runs each: which figures it flags
as SLOWER and which it marks otherwise. A peer's or floor's figure that got slower is shown as
"peer", never flagged, whether the table knows the peer by name or only from a ratio of the
run; the program's own CPU time that got more than 10% slower in every pair is flagged; one
whose pairs straddle that is not; the difference of two figures is shown as "difference", never
flagged; a wall time that grew while the CPU time of the same work did not (a busy machine) is
"wall only", and flagged when that CPU time grew too or when the benchmark has no CPU figure.
A count of page faults is shown as "count", never flagged.
With one run of each side nothing is flagged: a figure slower in its one pair is "one pair".

    bench_table_test.py SOURCE_DIR
"""

import json
import subprocess
import sys
import tempfile
from pathlib import Path

# Each counter of the made-up benchmark timed by hand: its value in the old side's three runs,
# its values in the new side's three runs, and the mark the table should give it.
COUNTERS = {
    # Named peers (cairo, sdcv) and one the table knows only from the ratio beside it.
    "ours_vs_cairo_cpu": ([0.5] * 3, [0.25] * 3, ""),
    "cairo_cpu_us": ([20.0] * 3, [40.0] * 3, "peer"),
    "sdcv_cpu_us": ([30.0] * 3, [60.0] * 3, "peer"),
    "ours_vs_sdcv_cpu": ([0.3] * 3, [0.15] * 3, ""),
    "own_vs_tortoise_cpu": ([0.1] * 3, [0.05] * 3, ""),
    "tortoise_cpu_ms": ([2.0] * 3, [4.0] * 3, "peer"),
    # Our own CPU time, slower in every pair.
    "slow_own_cpu_ms": ([1.0] * 3, [2.0] * 3, "SLOWER"),
    # Slower at the median, but one pair shows no slowdown: noise.
    "noisy_cpu_us": ([10.0] * 3, [14.0, 9.5, 13.0], ""),
    # 30% slower at the median, 5% in one pair: not slower as a user would see it.
    "mostly_cpu_ms": ([1.0] * 3, [1.3, 1.05, 1.3], ""),
    # Printing to a file against printing to nothing: neither moved, their small difference
    # doubled.
    "pdf_cpu_ms": ([100.0] * 3, [104.0, 103.0, 105.0], ""),
    "nothing_cpu_ms": ([90.0] * 3, [84.0, 83.0, 85.0], "peer"),
    "pdf_added_cpu_ms": ([10.0] * 3, [20.0] * 3, "difference"),
    # At load: the wall time of the same work grew, its CPU time did not.
    "loaded_ms": ([5.0] * 3, [8.0, 7.0, 9.0], "wall only"),
    "loaded_cpu_ms": ([4.0] * 3, [4.1, 3.9, 4.0], ""),
    "loaded_vs_floor": ([1.5] * 3, [2.0] * 3, "wall only"),
    "loaded_vs_floor_cpu": ([1.5] * 3, [1.5] * 3, ""),
    # Both grew: slower.
    "busy_ms": ([5.0] * 3, [8.0] * 3, "SLOWER"),
    "busy_cpu_ms": ([4.0] * 3, [6.4] * 3, "SLOWER"),
    # Page faults are shown beside the times, never flagged, however many more.
    "busy_page_faults": ([100.0] * 3, [2800.0] * 3, "count"),
}
# Benchmarks timed by Google Benchmark itself: (real_time old, new), (cpu_time old, new) and the
# marks of the two.
PLAIN = {
    # The wall time grew, the CPU time did not.
    "BM_AtLoad": (([1.0] * 3, [1.5] * 3), ([1.0] * 3, [1.0] * 3), ("wall only", "")),
    # Both grew.
    "BM_Slower": (([1.0] * 3, [1.5] * 3), ([1.0] * 3, [1.5] * 3), ("SLOWER", "SLOWER")),
}
# A benchmark timed by hand with no CPU figure of its own: its wall time alone tells.
WALL_ALONE = ([1.0] * 3, [1.5] * 3, "SLOWER")


def write_runs(folder, side, runs=3):
    """The first `runs` runs of one side (0 old, 1 new) of the made-up benchmarks."""
    folder.mkdir(parents=True, exist_ok=True)
    for run in range(runs):
        counters = {name: values[side][run] for name, values in COUNTERS.items()}
        benches = [{"name": "BM_Made/manual_time", "run_type": "iteration", "real_time": 1.0, "cpu_time": 1.0,
                    "time_unit": "ms", **counters},
                   {"name": "BM_WallAlone/manual_time", "run_type": "iteration",
                    "real_time": WALL_ALONE[side][run], "cpu_time": 1.0, "time_unit": "ms"}]
        for name, (real, cpu, _) in PLAIN.items():
            benches.append({"name": name, "run_type": "iteration", "real_time": real[side][run],
                            "cpu_time": cpu[side][run], "time_unit": "us"})
        (folder / f"bench_made_bench.{run + 1}.json").write_text(json.dumps({"benchmarks": benches}))


def table_of(source, runs):
    """The table of `runs` made-up runs of each side, and its marks: {(benchmark, figure): mark}."""
    with tempfile.TemporaryDirectory() as tmp:
        results = Path(tmp)
        write_runs(results / "old", 0, runs)
        write_runs(results / "new", 1, runs)
        table = subprocess.run([sys.executable, str(source / "scripts" / "bench_table.py"), str(results), "old",
                                "new", "0"], check=True, capture_output=True, text=True).stdout
    marks = {}
    for line in table.splitlines():
        cells = [c.strip() for c in line.split("|")]
        if line.startswith("| bench_made"):
            marks[(cells[1].split(": ", 1)[1], cells[2])] = cells[7]
    return table, marks


def main():
    source = Path(sys.argv[1])
    table, marks = table_of(source, 3)
    expected = {("BM_Made/manual_time", name): values[2] for name, values in COUNTERS.items()}
    expected[("BM_WallAlone/manual_time", "real_time (ms)")] = WALL_ALONE[2]
    for name, (_, _, (real_mark, cpu_mark)) in PLAIN.items():
        expected[(name, "real_time (us)")] = real_mark
        expected[(name, "cpu_time (us)")] = cpu_mark
    failures = [f"{bench} {figure}: marked {marks.get((bench, figure), 'nothing (no row)')!r}, not {mark!r}"
                for (bench, figure), mark in expected.items() if marks.get((bench, figure)) != mark]
    flagged = sum(mark == "SLOWER" for mark in expected.values())
    if f"{flagged} figure(s) slower" not in table:
        failures.append(f"the summary should count {flagged} slower figures:\n{table}")
    # One run of each side: no spread, so nothing is flagged; what got slower in its one pair
    # says so.
    one_table, one_marks = table_of(source, 1)
    for figure in ("slow_own_cpu_ms", "busy_cpu_ms"):
        if one_marks.get(("BM_Made/manual_time", figure)) != "one pair":
            failures.append(f"one run: {figure} should be marked 'one pair': {one_marks.get(('BM_Made/manual_time', figure))!r}")
    if "0 figure(s) slower" not in one_table:
        failures.append(f"one run should flag nothing:\n{one_table}")
    for f in failures:
        print(f)
    total = len(expected) + 4
    print(f"{total - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
