#!/usr/bin/env python3
"""The documents' check on a small tree made here: each line of its document is one case,
and each fault must be named on its line, and nothing on the lines that hold. A script
that does not know --help is never run."""
import os
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CHECK = HERE.parent / "check-docs"

# (line of the document, the words its fault holds; None: the line holds)
CASES = [
    ("```sh", None),
    ("scripts/good --flag        # a script that answers --help", None),
    ("cd build && X=1 scripts/good program/view.cpp", None),
    ("scripts/gone               # removed", "no such program in the tree"),
    ("scripts/mute               # would do its work if run", "takes no --help"),
    ("scripts/broken             # its --help fails", "did not answer (exit 3)"),
    ("scripts/good program/lost.cpp", "no such path in the tree"),
    ("build/bin/tool --x", None),
    ("build/bin/ghost", "not made by the build"),
    ("no-such-program-anywhere --x", "not installed"),
    ('eval "$(scripts/gone start /tmp/x)"', "no such program in the tree"),
    ("```", None),
    ("The view is `program/view.cpp`, the pictures in `build/shots/`.", None),
    ("Gone: `program/old_view.cpp`.", "no such path in the tree"),
    ("Never made: `build/nowhere/`.", "no documented step makes build/nowhere/"),
    ("Home folder paths are not the tree's: `DATA/vard.sqlite`, `/dev/ttyUSB0`.", None),
    ("See [the other](other.md) and [nothing](missing.md).", "the link leads nowhere"),
    ("A pattern: `program/view*` and `fuzz/<target>/`.", None),
]

SCRIPTS = {
    "good": '#!/bin/sh\n# Does good.\ncase "$1" in --help) echo "good: usage"; exit 0 ;; esac\n',
    "broken": '#!/bin/sh\n# Fails even at --help.\nexit 3\n',
    # Would leave a mark if it were run: the check must not run it.
    "mute": '#!/bin/sh\n# Takes no options.\ntouch "$(dirname "$0")/../mute-was-run"\n',
}


def make_tree(top):
    (top / "scripts").mkdir()
    for name, text in SCRIPTS.items():
        path = top / "scripts" / name
        path.write_text(text)
        path.chmod(path.stat().st_mode | stat.S_IXUSR)
    (top / "scripts" / "shots").write_text("#!/bin/sh\n# Pictures go into build/shots.\n")
    (top / "program").mkdir()
    (top / "program" / "view.cpp").write_text("")
    (top / "fuzz" / "paradox").mkdir(parents=True)
    (top / "docs").mkdir()
    (top / "docs" / "other.md").write_text("")
    build = top / "build"
    build.mkdir()
    (build / "build.ninja").write_text("rule touch\n  command = touch $out\nbuild bin/tool: touch\n")
    (top / "docs" / "guide.md").write_text("\n".join(line for line, _ in CASES) + "\n")
    return top / "docs" / "guide.md"


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        top = Path(folder)
        guide = make_tree(top)
        run = subprocess.run([sys.executable, str(CHECK), "--top", str(top), "--build",
                              str(top / "build"), str(guide)], capture_output=True, text=True)
        if run.returncode != 1:
            failures.append(f"exit code {run.returncode}, expected 1")
        reported = {}
        for line in run.stderr.splitlines():
            where, _, message = line.partition(": ")
            reported.setdefault(where, []).append(message)
        for number, (line, words) in enumerate(CASES, 1):
            where = f"docs/guide.md:{number}"
            said = " | ".join(reported.pop(where, []))
            if words is None and said:
                failures.append(f"line {number} ({line}) holds, yet: {said}")
            elif words is not None and words not in said:
                failures.append(f"line {number} ({line}): expected '{words}', got '{said}'")
        for where, messages in reported.items():
            if where.startswith("docs/"):
                failures.append(f"reported elsewhere: {where}: {messages}")
        if (top / "mute-was-run").exists():
            failures.append("a script without --help was run")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"check_docs_test: all {len(CASES)} lines judged as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
