"""Shoots two of docs/first-use/ from the real program with the shipped smileys under a virtual
X desktop (the end-to-end harness's): a sign of "Таблички" read whole in its tooltip, and a
search for "улыб". The other pictures there come from tests/e2e/test_first_use.py
(ZELVOR_FIRST_USE_SHOTS=docs/first-use).

usage: /usr/bin/python3 tools/first_use_screenshots.py <built program folder> <output folder>
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import wait_until  # noqa: E402

SIGNS = 12  # "Таблички" in the default list


def main(program_folder, output):
    scratch = tempfile.mkdtemp(prefix="zelvor-shots-")
    try:
        folder = os.path.join(scratch, "Zelvor")
        shutil.copytree(program_folder, folder)
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(os.path.join(home, "config"))
        os.makedirs(runtime, mode=0o700)
        desktop = harness.Desktop(home)
        desktop.start()
        try:
            env = desktop.env()
            env.update(XDG_RUNTIME_DIR=runtime, TEMP=scratch, QT_QPA_PLATFORM="xcb")
            program = harness.spawn([os.path.join(folder, "zelvor")], env=env, cwd=folder,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                shoot(desktop, program, output)
            finally:
                harness.stop_process(program)
        finally:
            desktop.stop()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def shoot(desktop, program, output):
    window = wait_until(lambda: next(iter(desktop.search("--onlyvisible", "--pid", str(program.pid),
                                                         "--name", "^Zelvor$")), None),
                        20, "the main window")
    desktop.activate(window)
    panel = wait_until(lambda: harness.drawn_panel(desktop, window), 20, "the smiley box")
    # The selector: its last entry is "Таблички".
    desktop.click(*panel.selector_centre())
    for _ in range(SIGNS):
        desktop.key("Down")
    desktop.key("Return")
    x, y = panel.cell(0)
    desktop.move_mouse(x + 20, y + 20)
    wait_until(lambda: desktop.search("--onlyvisible", "--name", "^Zelvor: смайл$"), 10, "the tooltip")
    desktop.screenshot().save_png(os.path.join(output, "tooltip-over-sign.png"))
    desktop.move_mouse(5, 700)

    desktop.activate(window)
    desktop.key("ctrl+f")
    # Letters outside Latin are pasted: typing them with xdotool is not reliable.
    owner = harness.spawn(["/usr/bin/xclip", "-quiet", "-i", "-selection", "clipboard"],
                          env=desktop.env(), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    try:
        owner.stdin.write("улыб".encode())
        owner.stdin.close()
        wait_until(lambda: desktop.clipboard() == "улыб", 10, "xclip to own the clipboard")
        box = (panel.x, panel.y, panel.x + 420, panel.y + panel.height)
        shown = desktop.screenshot().colours(*box)
        desktop.key("ctrl+v")
        wait_until(lambda: desktop.screenshot().colours(*box) != shown, 10, "the search's matches")
        desktop.screenshot().save_png(os.path.join(output, "search-ulyb.png"))
    finally:
        harness.stop_process(owner)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
