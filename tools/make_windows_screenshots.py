"""Screenshots of Zelvor.exe under wine for docs/windows/: the main window with the shipped
smileys, the settings page and a message box ("Справка" with the help file gone), taken on
the end-to-end tests' private X desktop in a Russian locale.

    python3 tools/make_windows_screenshots.py build-win64/packages/Zelvor-<version>-win64.zip docs/windows
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "windows", "program"))

import harness  # noqa: E402
import wine_harness  # noqa: E402
from harness import wait_until  # noqa: E402

FRAME = (4, 22, 4, 4)  # openbox's frame around a window: left, top, right, bottom


def crop(shot, geometry, path):
    x, y, w, h = geometry
    left, top = max(0, x - FRAME[0]), max(0, y - FRAME[1])
    right, bottom = min(shot.width, x + w + FRAME[2]), min(shot.height, y + h + FRAME[3])
    rows = [shot.rgb[(row * shot.width + left) * 3:(row * shot.width + right) * 3] for row in range(top, bottom)]
    harness.Screenshot(right - left, bottom - top, b"".join(rows)).save_png(path)
    print(path)


def main(zip_path, out):
    os.makedirs(out, exist_ok=True)
    home = tempfile.mkdtemp(prefix="zelvor-shots-")
    desktop = harness.Desktop(home)
    try:
        desktop.start()
        env = desktop.env()
        env.update(wine_harness.russian_locale())
        env.update(WINEPREFIX=os.path.join(home, "wine"), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                   ZELVOR_SITE="http://127.0.0.1:9")
        subprocess.run([wine_harness.WINE, "wineboot", "-i"], env=env, capture_output=True, check=True)
        subprocess.run([wine_harness.WINESERVER, "-w"], env=env)
        # Unpacked on wine's drive C:, as a user would (the message names the path).
        folder = os.path.join(home, "wine", "drive_c")
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(folder)
            (top,) = {name.split("/", 1)[0] for name in archive.namelist()}
        program_dir = os.path.join(folder, top)
        program = harness.spawn([wine_harness.WINE, os.path.join(program_dir, "Zelvor.exe")], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = wait_until(lambda: [w for w in desktop.search("--onlyvisible", "--name", "^Zelvor$")
                                     if desktop.geometry(w)[2:] == harness.WINDOW_SIZE], 40, "the window")[0]
        geometry = desktop.geometry(window)
        panel = wait_until(lambda: harness.drawn_panel(desktop, window), 20, "the smileys")
        time.sleep(1)  # a frame of every animation shown
        crop(desktop.screenshot(), geometry, os.path.join(out, "main-window.png"))

        desktop.click(*panel.on_page(125, -12))  # "Настройки"
        time.sleep(0.5)
        crop(desktop.screenshot(), geometry, os.path.join(out, "settings-page.png"))

        os.remove(os.path.join(program_dir, "Help.chm"))
        desktop.click(*panel.on_page(195, -12))  # "О программе"
        desktop.click(*panel.on_page(16 + 36, 208 + 10))  # "Справка"
        box = wait_until(lambda: [w for w in desktop.search("--onlyvisible", "--pid", str(program.pid))
                                  if w != window and desktop.geometry(w)[2] > 100], 10, "the message")[0]
        time.sleep(0.5)
        crop(desktop.screenshot(), desktop.geometry(box), os.path.join(out, "message-box.png"))
        harness.stop_process(program)
        subprocess.run([wine_harness.WINESERVER, "-k"], env=env, capture_output=True)
    finally:
        desktop.stop()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
