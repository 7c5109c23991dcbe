#!/usr/bin/env python3
"""Judges the ThreadSanitizer reports of a run (the files of TSAN_OPTIONS log_path) and fails
when one concerns our own code.

Qt is not built with the sanitizer, and its stripped libraries leave many frames without a
name, so not every report from inside Qt can be named in tests/sanitizers/tsan.supp. A report
is Qt's own, and only counted apart, when
- a thread of Qt's (one started by QThread::start: its thread pool, the network thread, the
  proxy resolver; none of ours is a QThread, and what our code does on Qt's pool counts as
  ours) takes part and neither access was made by our code
  (the first frame below the sanitizer's own is in a shared library, not in the instrumented
  executable), or
- one access is the atomic reference count of Qt's implicitly shared data (QString, QByteArray,
  ...: an atomic access inside Qt's headers) and the other is made inside Qt's libraries (the
  release of the same data): the count's other half runs in Qt's uninstrumented code, so the
  sanitizer cannot see that the two are ordered.
Every other report fails the run.

    python3 scripts/tsan_reports.py LOG...
"""

import re
import sys

FRAME = re.compile(r"^\s+#\d+ .* \((?P<module>[^()+]+)\+0x[0-9a-f]+\)$")
ACCESS = re.compile(r"^  (Previous )?(atomic )?(read|write|Read|Write|Atomic read|Atomic write)\b",
                    re.IGNORECASE)
QT_HEADER = re.compile(r" /usr/include/[^ ]*/qt6/Qt\w+/q\w+\.h:\d+ ")


def is_library(module):
    return ".so" in module


def accesses(lines):
    """(atomic, top module, in Qt's headers) for each access of the report."""
    found = []
    current = None
    for line in lines:
        if ACCESS.match(line):
            if current:
                found.append(current)
            current = {"atomic": "atomic" in line.lower(), "top": None, "qt_header": False}
            continue
        if current is None:
            continue
        match = FRAME.match(line)
        if not match:
            found.append(current)
            current = None
            continue
        module = match.group("module")
        if current["top"] is None and not module.startswith("libtsan"):
            current["top"] = module
        if QT_HEADER.search(line):
            current["qt_header"] = True
    if current:
        found.append(current)
    return found


def judge(report):
    """True when the report concerns our code."""
    lines = report.splitlines()
    qt_thread = any("QThread::start" in line for line in lines)
    found = accesses(lines)
    ours = [a["top"] is not None and not is_library(a["top"]) for a in found]
    if qt_thread and not any(ours):
        return False
    if len(found) == 2:
        for count, other in ((found[0], found[1]), (found[1], found[0])):
            if (count["atomic"] and count["qt_header"] and other["top"] is not None
                    and other["top"].startswith("libQt6")):
                return False
    return True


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
    print(f"ThreadSanitizer: {ours} report(s) on our code, {qt} of Qt's own (not counted)")
    return 1 if ours else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
