#!/usr/bin/env python3
"""The layering check on its own small tree: one include of each forbidden kind, each
named by file and line, and nothing reported of the includes that are allowed."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "check-layering")
TREE = os.path.join(HERE, "layering_tree")

EXPECTED = {
    "library/numeric/bad_climb.cpp:2": "a room listed after it",
    "library/plates/posture/port.cpp:3": "a room listed after it",
    "library/drawing/view.cpp:3": "Qt Widgets header <QWidget>",
    "program/shell/main.cpp:3": "only vardbox.h may be",
    "program/footprint/view.cpp:3": "a room listed after it",
    "program/shell/start.cpp:2": "a room listed after it",
    "maintenance/harvel.cpp:3": "of library/",
    "platform/canvas.cpp:2": "of program/",
    "simulators/plate.cpp:3": "of library/",
}


def main():
    run = subprocess.run([sys.executable, CHECK, TREE], capture_output=True, text=True)
    failures = []
    if run.returncode != 1:
        failures.append(f"exit code {run.returncode}, expected 1")
    reported = {}
    for line in run.stdout.splitlines():
        where, _, message = line.partition(": ")
        reported[where] = message
    for where, words in EXPECTED.items():
        if where not in reported:
            failures.append(f"not reported: {where}")
        elif words not in reported[where]:
            failures.append(f"{where} reported as '{reported[where]}', expected '{words}'")
    for where in reported.keys() - EXPECTED.keys():
        failures.append(f"reported an allowed include: {where}: {reported[where]}")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"check_layering_test: all {len(EXPECTED)} violations named, nothing else")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
