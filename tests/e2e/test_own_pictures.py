"""The user's own pictures on a real desktop: files dragged from another program onto the panel
join the category at once and copy their codes, and a Pidgin theme handed to the running copy
with "--import" becomes a category without a restart, its codes carrying the address given."""

import os
import re
import subprocess
import unittest

import gif
import harness
from harness import read_line, smiley_colour, wait_until

DRAG_SOURCE = os.environ.get("ZELVOR_DRAG_SOURCE", "")
ADDRESS = "http://127.0.0.1:9/im/osnova/"
KITTIES = "/usr/share/pixmaps/pidgin/emotes/kitties"


def natural_key(name):
    """The panel's order: digits compared as numbers, letters without regard to case."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part.casefold())
            for part in re.split(r"(\d+)", name) if part]


def pictures(folder):
    return sorted((name for name in os.listdir(folder)
                   if re.search(r"\.(gif|png|jpe?g|webp)$", name, re.IGNORECASE)), key=natural_key)


class OwnPicturesTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, self.names = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])
        self.program = self.start_program()
        self.window = self.wait_main_window()
        self.layout = self.wait_panel_drawn(self.window, len(self.names))
        self.folder = os.path.join(self.program_dir, "im", "osnova")

    def copies(self, index, code):
        """Clicks cell `index` and waits for `code` on the clipboard."""
        x, y = self.layout.cell(index)
        self.desktop.click(x + 4, y + 4)
        wait_until(lambda: self.desktop.clipboard() == code, 10, f"the clipboard to hold {code!r}")

    def test_files_dragged_from_another_program_join_the_panel_and_copy_their_codes(self):
        if not DRAG_SOURCE or not os.access(DRAG_SOURCE, os.X_OK):
            self.fail(f"ZELVOR_DRAG_SOURCE does not name the drag source: {DRAG_SOURCE!r}")
        outside = os.path.join(self.root, "outside")
        os.makedirs(outside)
        dragged = []
        for i, name in enumerate(["моя улыбка.gif", "b 2.gif", "c.gif", "readme.txt"]):
            path = os.path.join(outside, name)
            with open(path, "wb") as f:
                f.write(gif.smiley(smiley_colour(2, i)) if name.endswith(".gif") else b"text")
            dragged.append(path)
        source = harness.spawn([DRAG_SOURCE, *dragged], env=self.env, stdout=subprocess.PIPE)
        self.processes.append(source)
        self.assertEqual(read_line(source.stdout, 20, "the drag source"), "ready")
        window = wait_until(lambda: list(self.desktop.visible_windows(
            "--name", "^Источник перетаскивания$")), 20, "the drag source's window")[0]
        sx, sy, sw, sh = self.desktop.geometry(window)
        self.desktop.wait_drawn((sx, sy, sw, sh), what="the drag source")

        # Pressed on the source, moved step by step over the smiley box, released there.
        target = (self.layout.x + 300, self.layout.y + 130)
        self.desktop.move_mouse(sx + sw // 2, sy + sh // 2)
        self.desktop.xdotool("mousedown", 1)
        steps = 12
        for step in range(1, steps + 1):
            x = sx + sw // 2 + (target[0] - sx - sw // 2) * step // steps
            y = sy + sh // 2 + (target[1] - sy - sh // 2) * step // steps
            self.desktop.xdotool("mousemove", "--sync", x, y)
        self.desktop.xdotool("mousemove", "--sync", target[0] + 1, target[1])
        self.desktop.xdotool("mouseup", 1)
        self.assertEqual(read_line(source.stdout, 20, "the drop's end"), "dropped 1",
                         "the panel did not take the files as a copy")

        wait_until(lambda: len(pictures(self.folder)) == 6, 20, "the dropped pictures in the folder")
        names = pictures(self.folder)
        added = [name for name in names if name not in self.names]
        self.assertEqual(len(added), 3, names)
        self.assertTrue(all(re.fullmatch(r"[A-Za-z0-9_.-]+", name) for name in added), added)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "readme.txt")))
        # The refusal is said in one box; it is answered, and the panel shows all six.
        box = wait_until(lambda: self.windows_titled("^Error$"), 20, "the refusals box")[0]
        self.keep_screenshot("-refusals")
        self.desktop.activate(box)
        self.desktop.key("Return")
        wait_until(lambda: not self.windows_titled("^Error$"), 10, "the box to close")
        last = len(names) - 1
        wait_until(lambda: len(self.desktop.screenshot().colours(
            *self.cell_area(last))) > 1, 10, "the sixth smiley")
        self.keep_screenshot("-dropped")
        for name in added:
            with self.subTest(name=name):
                self.copies(names.index(name), f"[img]{ADDRESS}{name}[/img]")

    def cell_area(self, index):
        x, y = self.layout.cell(index)
        return x, y, x + harness.CELL_SIZE, y + harness.CELL_SIZE

    def windows_titled(self, title):
        """The program's visible windows of that caption, less the main window and the tray
        icon's (which share the program's name)."""
        return [window for window, geometry in self.desktop.visible_windows(
                    "--pid", str(self.program.pid), "--name", title).items()
                if geometry[2:] != harness.WINDOW_SIZE and geometry[2] > 64]

    def test_a_pidgin_theme_handed_to_the_running_copy_shows_at_once(self):
        if not os.path.isfile(os.path.join(KITTIES, "theme")):
            self.fail("Debian's pidgin-themes is not installed (scripts/setup.sh test)")
        before = self.desktop.screenshot().area(*self.cell_area(0))
        address = "https://127.0.0.1:8443/kitties"
        done = subprocess.run([self.executable, "--import", os.path.join(KITTIES, "theme"),
                               "--address", address], env=self.env, cwd=self.root,
                              capture_output=True, timeout=60)
        report = done.stdout.decode()
        self.assertEqual(done.returncode, 0, report + done.stderr.decode())
        self.assertIn("Kitties", report)
        # The second start only asked: one copy runs.
        self.assertIsNone(self.program.poll())

        with open(os.path.join(self.program_dir, "spisok.txt"), "rb") as f:
            lines = f.read().decode("cp1251").split("\r\n")
        line = next(line for line in lines if line.startswith('"Kitties"'))
        folder = line.split("|")[1].strip('"')
        imported = pictures(os.path.join(self.program_dir, "im", folder))
        self.assertGreaterEqual(len(imported), 10)
        # The window shows the new category without a restart.
        wait_until(lambda: self.desktop.screenshot().area(*self.cell_area(0)) != before, 20,
                   "the imported category in the panel")
        self.desktop.settled_area(self.cell_area(len(imported) - 1), what="the imported smileys")
        self.keep_screenshot("-imported")
        self.copies(0, f"[img]{address}/{imported[0]}[/img]")

    def test_import_without_an_address_opens_the_running_copys_import_window(self):
        done = subprocess.run([self.executable, "--import", KITTIES], env=self.env, cwd=self.root,
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        window = wait_until(lambda: self.windows_titled("^Импорт набора смайлов$"), 20,
                            "the import window")[0]
        self.desktop.wait_drawn(self.desktop.geometry(window), what="the import window")
        self.keep_screenshot("-import-window")
        with open(os.path.join(self.program_dir, "spisok.txt"), "rb") as f:
            self.assertEqual(f.read().count(b"\r\n"), 1, "nothing is imported before the user says so")


if __name__ == "__main__":
    unittest.main()
