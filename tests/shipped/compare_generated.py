#!/usr/bin/python3
"""Runs tools/make_smileys.py into a temporary folder and compares what it
makes with the committed files, byte for byte.  Fails on any file that
differs, is missing from the repository, or is in the repository but no
longer produced.

    /usr/bin/python3 tests/shipped/compare_generated.py REPO_ROOT
"""

import os
import subprocess
import sys
import tempfile

TREES = ("data/im", "resources/icons", "docs/smileys")


def files_under(root):
    out = {}
    for sub in TREES:
        base = os.path.join(root, sub)
        for folder, _, names in os.walk(base):
            for name in names:
                path = os.path.join(folder, name)
                out[os.path.relpath(path, root)] = path
    return out


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    repo = os.path.abspath(argv[1])
    generator = os.path.join(repo, "tools", "make_smileys.py")
    with tempfile.TemporaryDirectory(prefix="zelvor-smileys-") as tmp:
        run = subprocess.run([sys.executable, "-B", generator, tmp], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            print(f"FAIL: the generator exited with {run.returncode}")
            return 1
        made = files_under(tmp)
        committed = files_under(repo)
        problems = []
        for rel in sorted(set(made) - set(committed)):
            problems.append(f"missing from the repository: {rel}")
        for rel in sorted(set(committed) - set(made)):
            problems.append(f"not produced by the generator: {rel}")
        same = 0
        for rel in sorted(set(made) & set(committed)):
            with open(made[rel], "rb") as a, open(committed[rel], "rb") as b:
                if a.read() != b.read():
                    problems.append(f"differs: {rel}")
                else:
                    same += 1
    for p in problems:
        print(p)
    print(f"{same} files identical, {len(problems)} problems")
    if not made:
        print("FAIL: the generator produced nothing")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
