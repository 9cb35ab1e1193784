#!/usr/bin/env python3
"""The benchmark comparison's reading of a benchmark's output: each case is one output
and the ratios it must give, keyed by label (under its section), nothing more."""
import sys
from importlib.machinery import SourceFileLoader
from pathlib import Path

HERE = Path(__file__).resolve().parent
compare = SourceFileLoader("bench_compare", str(HERE.parent / "bench-compare")).load_module()

CASES = [
    ("zone recompute / twelve VDResultZoneExt (goal 2) = 1.35\n",
     {"zone recompute / twelve VDResultZoneExt": 1.35}),
    # A note after the figure, and the goal before it, are not part of the label.
    ("readings shown / readings made at 20 ms = 0.98 (5000 readings)\n"
     "display pass on 400 points / reading period of 20 ms = 0.27 (goal 0.5)\n",
     {"readings shown / readings made at 20 ms": 0.98,
      "display pass on 400 points / reading period of 20 ms": 0.27}),
    ("median seek to frame 3.10 ms over 40 steps at 25 Hz\n"
     "ratio 0.078 (seek until the frame is shown / 40 ms, goal <= 0.5)\n",
     {"seek until the frame is shown / 40 ms": 0.078}),
    # The same label under two sections stays two ratios.
    ("-- SQLite, 10000 patients and measurements\nsearch / queries = 1.10\n"
     "-- PostgreSQL, 100000 patients and measurements\nsearch / queries = 1.40\n",
     {"SQLite, 10000 patients and measurements: search / queries": 1.10,
      "PostgreSQL, 100000 patients and measurements: search / queries": 1.40}),
    # The benchmark library's table and colours, and indented lines, are no ratios.
    ("\x1b[0;32mzone_recompute/min_time:2.000_cv \x1b[0;33m 1.36 %\n"
     "-------------------------------------\n  indented = 3\n"
     "SELECT x FROM t WHERE a = ?\nstart to the main window = 850 ms (goal at most 1500)\n",
     {}),
]


def main():
    failures = 0
    for out, expected in CASES:
        got = compare.parse_ratios(out)
        if got != expected:
            failures += 1
            print(f"FAIL {out!r}\n  expected {expected}\n  got      {got}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
