#!/usr/bin/env python3
"""The table of scripts/bench-compare: reads the runs of both sides from RESULTS/old and
RESULTS/new (Google Benchmark's JSON output, PROGRAM.RUN.json, and the peak-memory
benchmark's output, peak_memory.RUN.log) and prints, for every figure both sides gave, the
median of each side, the median of the paired ratios new / old (runs of the same number were
made one after the other) with their lowest and highest, and "SLOWER" where that median is
above 1.10.

    bench_table.py RESULTS OLD_NAME NEW_NAME LOAD

A figure is a benchmark's wall time ("real_time"; a benchmark timed by hand reports its own
side's wall time there) and CPU time ("cpu_time"; in a benchmark timed by hand, the bench
program's own, shown as "harness cpu_time" and never flagged), and each counter that is a time (its name
ends in _ns, _us, _ms or _s, or has _per_ after one) or a ratio to a peer or floor (its name
holds _vs_); goals, counts and sizes are left out. Every figure is one where less is better.
Only the program's own figures are flagged: those of a peer or floor (their names begin with
the peer's or floor's, as sdcv_cpu_us or floor_us do, or a ratio between two of them, as
x_client_vs_sdcv_cpu) are shown as "peer" and never flagged, as the harness's own CPU time.
A peer is known by name (PEERS) and by the ratios of the run itself: whatever a figure is
compared with (the B of an A_vs_B figure) is a peer or floor.
"""

import json
import re
import statistics
import sys
from collections import defaultdict
from pathlib import Path

SLOWER = 1.10
TIME_COUNTER = re.compile(r"_(ns|us|ms|s)(_per_\w+)?$")
# The names that the benchmarks give their peers' and floors' figures begin with.
PEERS = ("sdcv", "floor", "gnuplot", "djpeg", "cairo", "empty_program", "plain_", "x_client", "nothing",
         "one_line", "one_short_line")
RATIO_SUFFIX = re.compile(r"_cpu$")
PEAK = re.compile(r"headless (\d+) kB, real window (\d+) kB")


def figures_of(path):
    """{(benchmark, figure): value} of one JSON output; errors as None."""
    out = {}
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError):
        return out
    program = path.name.split(".")[0]
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        name = f"{program}: {b['name']}"
        if b.get("error_occurred"):
            out[(name, "error")] = None
            continue
        unit = b.get("time_unit", "ns")
        for key in ("real_time", "cpu_time"):
            if key in b:
                # A benchmark timed by hand that runs other programs reports in cpu_time the
                # bench program's own work (starting and reading them), not theirs.
                label = "harness cpu_time" if key == "cpu_time" and "/manual_time" in b["name"] else key
                out[(name, f"{label} ({unit})")] = b[key]
        for key, value in b.items():
            if not isinstance(value, (int, float)) or key.startswith("goal"):
                continue
            if key in ("real_time", "cpu_time", "iterations", "repetitions", "repetition_index",
                       "threads", "family_index", "per_family_instance_index"):
                continue
            if TIME_COUNTER.search(key) or "_vs_" in key:
                out[(name, key)] = value
    return out


def memory_of(path):
    out = {}
    try:
        m = PEAK.search(path.read_text())
    except OSError:
        return out
    if m:
        out[("peak_memory.sh", "headless peak (kB)")] = float(m.group(1))
        out[("peak_memory.sh", "real window peak (kB)")] = float(m.group(2))
    return out


def peers_of(figures):
    """PEERS and the names the figures compare with: B of every A_vs_B (or A_vs_B_cpu)."""
    found = set(PEERS)
    for figure in figures:
        if "_vs_" in figure:
            found.add(RATIO_SUFFIX.sub("", figure.split("_vs_", 1)[1]))
    return tuple(sorted(found))


def of_peer(figure, peers=PEERS):
    """True for a figure of a peer or floor: its name, or a ratio's first side, is theirs."""
    return figure.split("_vs_")[0].startswith(peers)


def side(folder):
    """{run: {(benchmark, figure): value}}"""
    runs = defaultdict(dict)
    for path in sorted(folder.glob("*.json")):
        runs[int(path.name.split(".")[1])].update(figures_of(path))
    for path in sorted(folder.glob("peak_memory.*.log")):
        runs[int(path.name.split(".")[1])].update(memory_of(path))
    return runs


def number(v):
    if v is None:
        return "-"
    if v == 0:
        return "0"
    if abs(v) >= 100:
        return f"{v:,.0f}"
    if abs(v) >= 1:
        return f"{v:.3g}" if abs(v) < 10 else f"{v:.1f}"
    return f"{v:.3g}"


def main():
    results, old_name, new_name, load = Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    old, new = side(results / "old"), side(results / "new")
    keys = []
    for runs in (old, new):
        for figures in runs.values():
            for k in figures:
                if k not in keys:
                    keys.append(k)
    peers = peers_of(figure for _, figure in keys)
    print(f"Benchmarks: {new_name} against {old_name}; {max(len(old), len(new))} run(s) of each side in "
          f"turns; load average at the end {load}.")
    print("new / old: median of the paired ratios (lowest - highest); SLOWER: median above "
          f"{SLOWER:.2f}. Every figure is one where less is better.")
    print()
    print("| benchmark | figure | old | new | new / old | spread | |")
    print("|---|---|---|---|---|---|---|")
    flagged = 0
    for bench, figure in keys:
        if figure == "error":
            print(f"| {bench} | failed on the "
                  f"{'old' if any((bench, 'error') in f for f in old.values()) else 'new'} side | | | | | ERROR |")
            continue
        pairs = [(old[r][(bench, figure)], new[r][(bench, figure)]) for r in sorted(set(old) & set(new))
                 if old[r].get((bench, figure)) is not None and new[r].get((bench, figure)) is not None]
        olds = [o for r in old.values() if (o := r.get((bench, figure))) is not None]
        news = [n for r in new.values() if (n := r.get((bench, figure))) is not None]
        ratios = [n / o for o, n in pairs if o > 0]
        old_median = statistics.median(olds) if olds else None
        new_median = statistics.median(news) if news else None
        if not ratios:
            print(f"| {bench} | {figure} | {number(old_median)} | {number(new_median)} | - | | |")
            continue
        ratio = statistics.median(ratios)
        if figure.startswith("harness") or of_peer(figure, peers):
            mark = "" if figure.startswith("harness") else "peer"
        else:
            mark = "SLOWER" if ratio > SLOWER else ""
        flagged += mark == "SLOWER"
        print(f"| {bench} | {figure} | {number(old_median)} | {number(new_median)} | {ratio:.2f} | "
              f"{min(ratios):.2f} - {max(ratios):.2f} | {mark} |")
    print()
    print(f"{flagged} figure(s) more than {round((SLOWER - 1) * 100)}% slower.")


if __name__ == "__main__":
    main()
