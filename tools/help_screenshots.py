"""Shoots the program's pages and windows for the help file on a virtual X desktop of its own
(the end-to-end tests' desktop); run by make_help_screenshots.sh, which provides the scratch
folders in the environment.

usage: help_screenshots.py <program folder> <output folder>
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402  (the end-to-end tests' X helpers and screenshot reader)
from harness import wait_until  # noqa: E402

TABS = {"smiles": 40, "settings": 125, "about": 205}  # x of each tab on the page; y is -12


class Shooter:
    def __init__(self, program_dir, output):
        self.output = output
        self.desktop = harness.Desktop(os.environ["HOME"])
        self.desktop.start()
        env = dict(os.environ, DISPLAY=self.desktop.display, XAUTHORITY=self.desktop.env()["XAUTHORITY"])
        env.pop("ZELVOR_SITE", None)
        self.program = subprocess.Popen([os.path.join(program_dir, "zelvor")], cwd=program_dir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # finding things

    def windows_of_program(self):
        return self.desktop.search("--onlyvisible", "--pid", str(self.program.pid))

    def main_window(self):
        for window in self.desktop.search("--onlyvisible", "--name", "^Zelvor$"):
            try:
                if self.desktop.geometry(window)[2:] == harness.WINDOW_SIZE:
                    return window
            except AssertionError:
                pass
        return None

    def window_named(self, title, timeout):
        try:
            return wait_until(lambda: next((w for w in self.windows_of_program()
                                            if self.desktop.title(w) == title), None), timeout, title)
        except AssertionError:
            return None

    def frame(self, window):
        """The window with the frame the window manager draws around it: (x, y, w, h)."""
        out = self.desktop.run("/usr/bin/xprop", "-id", str(window), "_NET_FRAME_EXTENTS",
                               check=False).stdout.decode()
        x, y, w, h = self.desktop.geometry(window)
        left = right = top = bottom = 0
        if " = " in out:
            left, right, top, bottom = (int(v) for v in out.split(" = ")[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    # pictures

    def save(self, name, area):
        x, y, w, h = area
        shot = self.desktop.screenshot()
        x, y = max(0, x), max(0, y)
        w, h = min(w, shot.width - x), min(h, shot.height - y)
        rows = b"".join(shot.rgb[((y + row) * shot.width + x) * 3:((y + row) * shot.width + x + w) * 3]
                        for row in range(h))
        path = os.path.join(self.output, name)
        harness.Screenshot(w, h, rows).save_png(path)
        print(f"wrote {path}")

    # the run

    def run(self):
        window = wait_until(self.main_window, 20, "the main window")
        time.sleep(2)  # the smileys' first frames
        panel = wait_until(lambda: harness.Panel(self.desktop.screenshot(), self.desktop.geometry(window)),
                           10, "the smiley panel")
        page = panel.on_page

        def tab(name):
            self.desktop.click(*page(TABS[name], -12))
            time.sleep(0.5)

        # A click on the first smiley puts its code on the clipboard and in the status bar.
        x, y = panel.cell(0)
        self.desktop.click(x + 25, y + 25)
        self.desktop.move_mouse(*page(380, 6))
        time.sleep(1.5)
        self.save("smiles.png", self.frame(window))

        tab("settings")
        self.save("settings.png", self.frame(window))

        self.desktop.click(*page(16 + 68, 126 + 11))  # "Выбрать"
        colour = self.window_named("Select Color", 10)
        if colour:
            time.sleep(0.5)
            self.save("colour.png", self.frame(colour))
            self.desktop.activate(colour)
            self.desktop.key("Escape")
        else:
            print("skipped colour.png: the colour dialog did not open")
        time.sleep(0.5)

        self.shoot_category_windows(window, page)

        tab("about")
        self.save("about.png", self.frame(window))

        tab("smiles")
        self.shoot_tray_menu(window)
        self.program.terminate()
        self.program.wait(10)

    def shoot_category_windows(self, window, page):
        self.desktop.activate(window)
        self.desktop.click(*page(16 + 68, 30 + 11))  # "Настроить"
        editor = self.window_named("Путь до сервера", 5)
        if not editor:
            print("skipped editor.png and addcategory.png: the category editor did not open")
            return
        time.sleep(0.5)
        self.save("editor.png", self.frame(editor))
        ex, ey, _, _ = self.desktop.geometry(editor)
        self.desktop.click(ex + 420 + 11 + 41, ey + 4 + 31 + 13)  # "Добавить"
        dialog = self.window_named("Добавление категории смайлов", 5)
        if dialog:
            time.sleep(0.5)
            self.save("addcategory.png", self.frame(dialog))
            self.close(dialog)
        else:
            print("skipped addcategory.png: the add-category dialog did not open")
        self.close(editor)

    def close(self, window):
        self.desktop.activate(window)
        self.desktop.key("alt+F4")
        wait_until(lambda: window not in self.windows_of_program(), 10, "the window to close")

    def shoot_tray_menu(self, window):
        tx, ty, tw, th = wait_until(self.tray_icon, 10, "the tray icon")
        self.desktop.click(tx + tw // 2, ty + th // 2, 3)
        menu = wait_until(lambda: next((w for w in self.windows_of_program()
                                        if w != window and self.desktop.geometry(w)[2] > 20
                                        and self.desktop.geometry(w)[:2] != (tx, ty)), None),
                          10, "the tray menu")
        time.sleep(0.5)
        mx, my, mw, mh = self.desktop.geometry(menu)
        left, top = min(tx, mx) - 120, min(ty, my)
        right, bottom = max(tx + tw, mx + mw), max(ty + th, my + mh) + 12
        self.save("tray.png", (left, top, right - left, bottom - top))
        self.desktop.key("Escape")

    def tray_icon(self):
        for socket in self.desktop.children(self.desktop.tray):
            x, y, w, h = self.desktop.geometry(socket)
            if w > 1 and h > 1 and self.desktop.children(socket):
                return x, y, w, h
        return None


def main():
    program_dir, output = sys.argv[1:3]
    shooter = Shooter(program_dir, output)
    try:
        shooter.run()
    finally:
        if shooter.program.poll() is None:
            shooter.program.kill()
        shooter.desktop.stop()


if __name__ == "__main__":
    main()
