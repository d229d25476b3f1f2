#!/usr/bin/env python3
"""scripts/bench_table.py on made-up runs: a peer's or floor's figure that got slower is shown
as "peer", never flagged, whether the table knows the peer by name or only from a ratio of the
run; the program's own figure that got slower is flagged.

    bench_table_test.py SOURCE_DIR
"""

import json
import subprocess
import sys
import tempfile
from pathlib import Path


def write_run(folder, scale):
    """One run of a made-up benchmark: our figures stay, every peer's grows by `scale`."""
    folder.mkdir(parents=True, exist_ok=True)
    counters = {
        # Named peers (cairo, sdcv) and one the table knows only from the ratio below.
        "ours_cpu_us": 10.0, "ours_vs_cairo_cpu": 0.5 / scale, "cairo_cpu_us": 20.0 * scale,
        "sdcv_cpu_us": 30.0 * scale, "ours_vs_sdcv_cpu": 0.3 / scale,
        "own_vs_tortoise_cpu": 0.1 / scale, "tortoise_cpu_ms": 2.0 * scale,
        # Our own figure that got slower in the new side.
        "slow_own_cpu_ms": 1.0 * scale,
    }
    bench = {"name": "BM_Made/manual_time", "run_type": "iteration", "real_time": 1.0, "cpu_time": 1.0,
             "time_unit": "ms", **counters}
    (folder / "bench_made_bench.1.json").write_text(json.dumps({"benchmarks": [bench]}))


def main():
    source = Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        results = Path(tmp)
        write_run(results / "old", 1.0)
        write_run(results / "new", 2.0)
        table = subprocess.run([sys.executable, str(source / "scripts" / "bench_table.py"), str(results), "old",
                                "new", "0"], check=True, capture_output=True, text=True).stdout
    rows = {line.split("|")[2].strip(): line for line in table.splitlines() if line.startswith("| bench_made")}
    failures = []
    for figure in ("cairo_cpu_us", "sdcv_cpu_us", "tortoise_cpu_ms"):
        if "SLOWER" in rows.get(figure, "SLOWER") or "peer" not in rows[figure]:
            failures.append(f"{figure} should be a peer's, never flagged: {rows.get(figure)}")
    if "SLOWER" not in rows.get("slow_own_cpu_ms", ""):
        failures.append(f"slow_own_cpu_ms should be flagged: {rows.get('slow_own_cpu_ms')}")
    for f in failures:
        print(f)
    print(f"{4 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
