"""Shows the program where there is no display: starts it on a virtual X desktop of its own (the
end-to-end tests' desktop: Xvfb, openbox, trayer), waits until the first smiley is drawn, clicks
it, prints the code the click put on the clipboard and saves a screenshot of the window.

usage: python3 scripts/show_program.py <program folder> <screenshot.png>

The program's per-user files (the lock, an autostart entry, temporary files) go to a scratch
home that is removed afterwards; the user's own home is not touched. Standard library only.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402  (the virtual desktop and its X helpers)
from harness import wait_until  # noqa: E402


def main_window(desktop):
    for window in desktop.search("--onlyvisible", "--name", "^Zelvor$"):
        try:
            if desktop.geometry(window)[2:] == harness.WINDOW_SIZE:
                return window
        except AssertionError:
            pass  # gone meanwhile
    return None


def show(program_dir, screenshot, scratch):
    home = os.path.join(scratch, "home")
    runtime = os.path.join(scratch, "runtime")
    temp = os.path.join(scratch, "temp")
    for folder in (home, os.path.join(home, "config"), temp):
        os.makedirs(folder)
    os.makedirs(runtime, mode=0o700)
    desktop = harness.Desktop(home)
    try:
        desktop.start()
        env = desktop.env()
        env.update(XDG_RUNTIME_DIR=runtime, TEMP=temp, TMPDIR=temp, QT_QPA_PLATFORM="xcb")
        program = harness.spawn([os.path.join(program_dir, "zelvor")], env=env, cwd=program_dir,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = wait_until(lambda: main_window(desktop), 30, "the main window")
            panel = wait_until(lambda: harness.first_smiley_drawn(desktop, window), 20, "the first smiley")
            x, y = panel.cell(0)
            desktop.click(x + harness.CELL_SIZE // 2, y + harness.CELL_SIZE // 2)
            code = wait_until(desktop.clipboard, 10, "the smiley's code on the clipboard")
            # The screenshot shows the code in the status bar (the smileys move on meanwhile).
            wait_until(lambda: len(desktop.screenshot().colours(*panel.status_text_area())) > 1, 10,
                       "the status bar to show the code")
            wx, wy, ww, wh = desktop.geometry(window)
            pixels = desktop.screenshot().area(wx, wy, wx + ww, wy + wh)
            harness.Screenshot(ww, wh, pixels).save_png(screenshot)
        finally:
            harness.stop_process(program)
    finally:
        desktop.stop()
    print(f"Clipboard after a click on the first smiley: {code}")
    print(f"Screenshot of the window: {screenshot}")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program_dir, screenshot = (os.path.abspath(a) for a in sys.argv[1:3])
    scratch = tempfile.mkdtemp(prefix="zelvor-show-")
    try:
        show(program_dir, screenshot, scratch)
    except (AssertionError, RuntimeError) as error:
        print(f"show_program: {error}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
