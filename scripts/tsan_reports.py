#!/usr/bin/env python3
"""Judges the ThreadSanitizer reports of a run (the files of TSAN_OPTIONS log_path) and fails
when one concerns our own code.

Qt is not built with the sanitizer, and its stripped libraries leave many frames without a
name, so not every report from inside Qt can be named in tests/sanitizers/tsan.supp. A report
is Qt's own, and only printed, when a thread of Qt's (one started by QThread::start: its thread
pool, the network thread, the proxy resolver; none of ours is a QThread) takes part and neither
access was made by our code (the first frame below the sanitizer's own is in a shared library,
not in the instrumented executable). Every other report fails the run.

    python3 scripts/tsan_reports.py LOG...
"""

import re
import sys

FRAME = re.compile(r"^\s+#\d+ .* \((?P<module>[^()+]+)\+0x[0-9a-f]+\)$")
ACCESS = re.compile(r"^  (Previous )?(atomic )?(read|write|Read|Write|Atomic read|Atomic write)\b",
                    re.IGNORECASE)


def is_library(module):
    return ".so" in module


def judge(report):
    """True when the report concerns our code."""
    lines = report.splitlines()
    qt_thread = any("QThread::start" in line for line in lines)
    access_tops = []
    in_access = False
    top = None
    for line in lines:
        if ACCESS.match(line):
            in_access, top = True, None
            continue
        if in_access:
            match = FRAME.match(line)
            if match:
                module = match.group("module")
                if top is None and not module.startswith("libtsan"):
                    top = module
                continue
            in_access = False
            access_tops.append(top)
    if in_access:
        access_tops.append(top)
    ours = any(top is not None and not is_library(top) for top in access_tops)
    return ours or not qt_thread


def main(paths):
    ours = 0
    qt = 0
    for path in paths:
        with open(path, errors="replace") as f:
            text = f.read()
        for report in text.split("WARNING: ThreadSanitizer:")[1:]:
            report = report.split("SUMMARY: ThreadSanitizer")[0]
            if judge(report):
                ours += 1
                print(f"== {path}: a report on our code\nWARNING: ThreadSanitizer:{report}")
            else:
                qt += 1
    print(f"ThreadSanitizer: {ours} report(s) on our code, {qt} inside Qt's own threads "
          "(not counted)")
    return 1 if ours else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
