#!/usr/bin/env python3
"""The table of scripts/bench-compare: reads the runs of both sides from RESULTS/old and
RESULTS/new (Google Benchmark's JSON output, PROGRAM.RUN.json, and the peak-memory
benchmark's output, peak_memory.RUN.log) and prints, for every figure both sides gave, the
median of each side, the median of the paired ratios new / old (runs of the same number were
made one after the other) with their lowest and highest, and "SLOWER" where the program's own
work got slower as its user would see it.

    bench_table.py RESULTS OLD_NAME NEW_NAME LOAD

A figure is a benchmark's wall time ("real_time"; a benchmark timed by hand reports its own
side's wall time there) and CPU time ("cpu_time"; in a benchmark timed by hand, the bench
program's own, shown as "harness cpu_time" and never flagged), and each counter that is a time (its name
ends in _ns, _us, _ms or _s, or has _per_ after one) or a ratio to a peer or floor (its name
holds _vs_), and each count of page faults (its name ends in _page_faults); goals, other counts
and sizes are left out. Every figure is one where less is better.

A figure is flagged SLOWER when every one of its paired ratios is above 1.10 (its whole spread:
one pair slower and another not is noise), with two pairs at the least: a figure above 1.10 in
the one pair of a single run is marked "one pair", to be run again. It is flagged only when it
is one of these:
- the program's own: those of a peer or floor (their names begin with the peer's or floor's,
  as sdcv_cpu_us or floor_us do, or a ratio between two of them, as x_client_vs_sdcv_cpu) are
  shown as "peer" and never flagged, as the harness's own CPU time. A peer is known by name
  (PEERS) and by the ratios of the run itself: whatever a figure is compared with (the B of an
  A_vs_B figure) is a peer or floor;
- a time the user waits for, not the difference of two (a name holding _added_, as
  pdf_added_cpu_ms, the PDF's cost beyond printing to nothing): a small difference of two
  large figures swings by more than either, so it is shown as "difference" and never flagged,
  while the two figures it comes from are judged on their own;
- a CPU time, or a wall time whose CPU time agrees: on a busy machine a process waits for a
  processor, and its wall time grows with the load. A wall figure is judged by its CPU twin
  (real_time by cpu_time, X_us by X_cpu_us, A_vs_B by A_vs_B_cpu) or, without one, by the
  benchmark's own CPU figures: it is flagged only when they are too; otherwise it is shown
  as "wall only". A benchmark without any CPU figure is judged by its wall times.
A count of page faults is shown as "count" and never flagged: it tells why a time moved (memory
given back to the system and faulted in again), and the time itself is judged.
"""

import json
import re
import statistics
import sys
from collections import defaultdict
from pathlib import Path

SLOWER = 1.10
TIME_COUNTER = re.compile(r"_(ns|us|ms|s)(_per_\w+)?$")
COUNT_COUNTER = re.compile(r"_page_faults$")
# The names that the benchmarks give their peers' and floors' figures begin with.
PEERS = ("sdcv", "floor", "gnuplot", "djpeg", "cairo", "empty_program", "plain_", "x_client", "nothing",
         "one_line", "one_short_line")
RATIO_SUFFIX = re.compile(r"_cpu$")
UNIT_SUFFIX = re.compile(r"_(ns|us|ms|s)((_per_\w+)?)$")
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
            if TIME_COUNTER.search(key) or "_vs_" in key or COUNT_COUNTER.search(key):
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


def is_cpu(figure):
    """True for a CPU time, or a ratio of CPU times."""
    return figure.startswith("cpu_time") or "_cpu" in figure


def is_wall(figure):
    """True for a wall-clock time, or a ratio of wall times (not a memory size)."""
    return not is_cpu(figure) and not figure.startswith("harness") and "(kB)" not in figure


def cpu_twin(figure):
    """The CPU figure of the same work as a wall figure: cpu_time (UNIT) of real_time (UNIT),
    X_cpu_us of X_us, A_vs_B_cpu of A_vs_B."""
    if figure.startswith("real_time"):
        return figure.replace("real_time", "cpu_time", 1)
    if "_vs_" in figure:
        return figure + "_cpu"
    return UNIT_SUFFIX.sub(r"_cpu_\1\2", figure)


def paired_ratios(old, new, bench, figure):
    pairs = [(old[r][(bench, figure)], new[r][(bench, figure)]) for r in sorted(set(old) & set(new))
             if old[r].get((bench, figure)) is not None and new[r].get((bench, figure)) is not None]
    return [n / o for o, n in pairs if o > 0]


def slower(ratios):
    """Slower as a user sees it: every pair, two at the least, slower by more than SLOWER."""
    return len(ratios) >= 2 and min(ratios) > SLOWER


def one_pair_slower(ratios):
    """Slower in the one pair there is: no spread to tell it from noise."""
    return len(ratios) == 1 and ratios[0] > SLOWER


def marks(keys, old, new, peers):
    """{(benchmark, figure): mark}: "SLOWER", "wall only", "one pair", "peer", "difference", "count"
    or ""."""
    ratios = {k: paired_ratios(old, new, *k) for k in keys if k[1] != "error"}
    out = {}
    for bench, figure in ratios:
        if figure.startswith("harness"):
            out[(bench, figure)] = ""
        elif COUNT_COUNTER.search(figure):
            out[(bench, figure)] = "count"
        elif of_peer(figure, peers):
            out[(bench, figure)] = "peer"
        elif "_added_" in figure:
            out[(bench, figure)] = "difference"
        elif not is_wall(figure):
            r = ratios[(bench, figure)]
            out[(bench, figure)] = "SLOWER" if slower(r) else "one pair" if one_pair_slower(r) else ""
    # Wall figures, once every CPU figure has its mark.
    for (bench, figure), r in ratios.items():
        if (bench, figure) in out:
            continue
        if not slower(r) and not one_pair_slower(r):
            out[(bench, figure)] = ""
            continue
        twin = (bench, cpu_twin(figure))
        if ratios.get(twin):
            judges = [twin]
        else:
            judges = [k for k in ratios if k[0] == bench and is_cpu(k[1])
                      and out.get(k) in ("", "SLOWER", "one pair") and ratios[k]]
        if judges and not any(out.get(k) in ("SLOWER", "one pair") for k in judges):
            out[(bench, figure)] = "wall only"
        elif slower(r) and (not judges or any(out.get(k) == "SLOWER" for k in judges)):
            out[(bench, figure)] = "SLOWER"
        else:
            out[(bench, figure)] = "one pair"
    return out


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
    mark_of = marks(keys, old, new, peers)
    print(f"Benchmarks: {new_name} against {old_name}; {max(len(old), len(new))} run(s) of each side in "
          f"turns; load average at the end {load}.")
    print("new / old: median of the paired ratios (lowest - highest); SLOWER: the program's own CPU time "
          f"(or a wall time whose CPU time agrees) above {SLOWER:.2f} in every pair, two at the least; "
          f"one pair: above {SLOWER:.2f} in the one pair there is, no spread to tell it from noise (run more); "
          "wall only: the wall time grew but not the CPU time of the same work (the machine's load); "
          "difference: the difference of two figures, which are judged on their own; "
          "count: page faults, never flagged. "
          "Every figure is one where less is better.")
    print()
    print("| benchmark | figure | old | new | new / old | spread | |")
    print("|---|---|---|---|---|---|---|")
    flagged = []
    for bench, figure in keys:
        if figure == "error":
            print(f"| {bench} | failed on the "
                  f"{'old' if any((bench, 'error') in f for f in old.values()) else 'new'} side | | | | | ERROR |")
            continue
        ratios = paired_ratios(old, new, bench, figure)
        olds = [o for r in old.values() if (o := r.get((bench, figure))) is not None]
        news = [n for r in new.values() if (n := r.get((bench, figure))) is not None]
        old_median = statistics.median(olds) if olds else None
        new_median = statistics.median(news) if news else None
        if not ratios:
            print(f"| {bench} | {figure} | {number(old_median)} | {number(new_median)} | - | | |")
            continue
        ratio = statistics.median(ratios)
        mark = mark_of.get((bench, figure), "")
        spread = f"{min(ratios):.2f} - {max(ratios):.2f}"
        if mark == "SLOWER":
            flagged.append(f"{bench}: {figure} {ratio:.2f}x ({spread})")
        print(f"| {bench} | {figure} | {number(old_median)} | {number(new_median)} | {ratio:.2f} | "
              f"{spread} | {mark} |")
    print()
    print(f"{len(flagged)} figure(s) slower (above {SLOWER:.2f} in every pair)"
          f"{':' if flagged else '.'}")
    for f in flagged:
        print(f"- {f}")
    unsure = sum(mark == "one pair" for mark in mark_of.values())
    if unsure:
        print(f"{unsure} figure(s) above {SLOWER:.2f} in their one pair: run them again with --runs 3 or more "
              "(--only PROGRAM) to tell.")


if __name__ == "__main__":
    main()
