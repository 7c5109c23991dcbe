#!/usr/bin/env python3
"""Checks how the sources under src/ include each other: no unit (a header and its sources)
reaches itself through others (no circle in the include graph), core includes nothing of Qt,
and every include points down the layers:

    app -> forms, update -> widgets -> ui -> platform -> core

(a layer may include its own files and any layer below it, never one above). Only the main
window, main() and the bundle's own files hold the whole `platform::Services` bundle; every
other class is handed the services it uses. platform/ includes no widget of Qt Widgets but the
few the desktop's services act on (PLATFORM_WIDGETS). With --figures it also prints what the layout looks
like: files per folder, the largest files of src/app and who holds the bundle.
"""
import glob
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
# --src DIR checks another tree laid out the same way (the check's own test uses it).
SRC = sys.argv[sys.argv.index("--src") + 1] if "--src" in sys.argv else os.path.join(ROOT, "src")
# What each layer may include besides itself.
BELOW = {
    "core": set(),
    "platform": {"core"},
    "ui": {"platform", "core"},
    "widgets": {"ui", "platform", "core"},
    "forms": {"widgets", "ui", "platform", "core"},
    "update": {"widgets", "ui", "platform", "core"},
    "app": {"forms", "update", "widgets", "ui", "platform", "core"},
}
# What of Qt Widgets the desktop's services may use: the window and the application they act
# on, the notification area's icon and its menu (drawn by the desktop), and the system's own
# dialogs. Any other widget (a box, a button, an edit field) is the program's user interface,
# whose helpers live in ui/.
PLATFORM_WIDGETS = {"QWidget", "QApplication", "QSystemTrayIcon", "QMenu", "QColorDialog", "QFileDialog"}
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<(?:QtWidgets/)?(Q\w+)>", re.M)


def qt_widgets_headers():
    """The class headers of the installed Qt Widgets (Debian's folder, else any Qt 6 prefix)."""
    for pattern in ("/usr/include/*/qt6/QtWidgets", "/usr/include/qt6/QtWidgets", "/usr/local/*/include/QtWidgets"):
        for folder in glob.glob(pattern):
            names = {n for n in os.listdir(folder) if n.startswith("Q") and "." not in n}
            if names:
                return names
    raise SystemExit("layers: Qt Widgets' headers were not found (is qt6-base-dev installed?)")


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The files that may take or keep the whole services bundle: the window that hands each feature
# its services, main() that makes the bundle, and the bundle itself.
BUNDLE_HOLDERS = re.compile(r"^(app/Unit1(_\w+)?\.(h|cpp)|app/Project2\.cpp|platform/Services\.(h|cpp))$")
# The bundle's type, bare or qualified; names that merely end in "Services" are other types.
BUNDLE = re.compile(r"(?<![\w:])(?:(?:zelvor::)?platform::)?Services\b")
# Comments, then string and character literals, which may name the bundle without using it.
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')


def code_only(text):
    """The text without its comments and literals (an include's path is a literal too)."""
    return LITERAL.sub('""', COMMENT.sub(" ", text))


def holds_bundle(text):
    return BUNDLE.search(code_only(text)) is not None


def unit_of(relative):
    """A header and the files that implement it are one unit: "platform/posix/FooPosix.cpp" and
    "platform/Foo.cpp" both belong to "platform/Foo"."""
    folder, name = os.path.split(os.path.splitext(relative)[0])
    for system, suffix in (("posix", "Posix"), ("win", "Win")):
        if os.path.basename(folder) == system:
            folder = os.path.dirname(folder)
            if name.endswith(suffix):
                name = name[: -len(suffix)]
    return folder + "/" + name


def layer_of(relative):
    return relative.split("/", 1)[0]


def sources():
    for folder, _, files in os.walk(SRC):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, SRC).replace(os.sep, "/")


def resolve(including, included, known):
    """The file an include names: relative to src/, else to the including file's folder, else
    (a folder on the target's include path) the one file of that name under src/. None for a
    generated header (a window's layout from its .ui file, moc's output), which belongs to the
    including file's layer; an include found nowhere is a problem of its own."""
    if included in known:
        return included
    beside = os.path.normpath(os.path.join(os.path.dirname(including), included)).replace(os.sep, "/")
    if beside in known:
        return beside
    if os.path.basename(included).startswith("ui_") or included.endswith(".moc"):
        return None
    same_name = [k for k in known if k.endswith("/" + included)]
    if len(same_name) == 1:
        return same_name[0]
    raise LookupError(f"{including} includes {included}, which is no one file under src/")


def window_public_functions():
    """How many member functions TForm1 offers others (its constructor and destructor aside):
    the window is to keep only the handlers something outside it calls."""
    path = os.path.join(SRC, "app", "Unit1.h")
    if not os.path.exists(path):
        return 0
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    count, public = 0, False
    for line in text[text.index("class TForm1"):].split("\n"):
        line = line.strip()
        if re.match(r"^(public|public slots):", line):
            public = True
        elif re.match(r"^(private|protected|signals)( slots)?:", line):
            public = False
        elif (public and not line.startswith(("//", "using")) and re.match(r"^[\w:<>,&*\s]+\w+\s*\(", line)
              and not re.match(r"^(explicit\s+)?TForm1\s*\(", line)):
            count += 1
    return count


def main():
    known = set(sources())
    widgets = qt_widgets_headers()
    graph = {}
    problems = []
    for relative in sorted(known):
        with open(os.path.join(SRC, relative), encoding="utf-8") as handle:
            text = handle.read()
        if layer_of(relative) == "core" and re.search(r"^\s*#\s*include\s+<Q", text, re.M):
            problems.append(f"{relative} includes Qt: core knows nothing of it")
        if holds_bundle(text) and not BUNDLE_HOLDERS.match(relative):
            problems.append(
                f"{relative} takes the whole services bundle: hand it the services it uses"
            )
        if layer_of(relative) == "platform":
            for header in QT_INCLUDE.findall(text):
                if header in widgets and header not in PLATFORM_WIDGETS:
                    problems.append(f"{relative} includes <{header}>: platform may not include the widget {header}")
        edges = graph.setdefault(unit_of(relative), set())
        for included in INCLUDE.findall(text):
            try:
                target = resolve(relative, included, known)
            except LookupError as unknown:
                problems.append(str(unknown))
                continue
            if target is None:
                continue
            if unit_of(target) != unit_of(relative):
                edges.add(unit_of(target))
            own, theirs = layer_of(relative), layer_of(target)
            if own != theirs and theirs not in BELOW.get(own, set()):
                problems.append(f"{relative} includes {target}: {own} may not include {theirs}")

    # Depth-first search for a circle.
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, [])):
            if state.get(nxt) == "open":
                circle = stack[stack.index(nxt):] + [nxt]
                problems.append("include circle: " + " -> ".join(circle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)

    if "--figures" in sys.argv:
        folders = {}
        for relative in known:
            folders.setdefault(os.path.dirname(relative), 0)
            folders[os.path.dirname(relative)] += 1
        for folder in sorted(folders):
            print(f"{folder or '.'}: {folders[folder]} files")
        app = sorted(
            (sum(1 for _ in open(os.path.join(SRC, r), encoding="utf-8")), r)
            for r in known
            if r.startswith("app/")
        )
        print("largest app files:", ", ".join(f"{r} {n}" for n, r in reversed(app[-5:])))
        holders = sorted(
            r for r in known if holds_bundle(open(os.path.join(SRC, r), encoding="utf-8").read())
        )
        print("files holding the whole services bundle:", ", ".join(holders))
        print("the main window's public functions:", window_public_functions())

    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
