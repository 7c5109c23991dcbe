"""The ways in beyond a click, on a real desktop: search with Ctrl+F and Enter, a smiley's own
menu that copies the picture itself, and dragging a smiley into other programs' drop targets."""

import os
import subprocess
import unittest

import harness
import test_popup  # the forum page and the browser that shows it
from harness import smiley_colour, wait_until

FIRST = "http://127.0.0.1:9/im/osnova/"
SECOND = "http://127.0.0.1:9/im/zveri/"


class QuickAccessTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        first, self.names = self.add_category(0, "Основные", "osnova", 9)
        # A second category whose smileys have names of their own.
        folder = os.path.join(self.program_dir, "im", "zveri")
        self.animals = harness.write_smileys(folder, 1, 3, prefix="kot")
        second = harness.category_line("Звери", "zveri", SECOND)
        self.write_category_list([first, second])
        self.start_program()
        self.window = self.wait_main_window()
        self.layout = self.wait_panel_drawn(self.window, len(self.names))

    def shows_in_first_cell(self, category, index):
        x, y = self.layout.cell(0)
        return self.desktop.screenshot().pixel(x + 2, y + 2) == smiley_colour(category, index)

    def test_ctrl_f_type_enter_copies_a_match_from_another_category(self):
        self.desktop.activate(self.window)
        status = self.desktop.screenshot().area(*self.layout.status_text_area())
        self.desktop.key("ctrl+f")
        # The search field opens over the status bar with the focus.
        wait_until(lambda: self.desktop.screenshot().area(*self.layout.status_text_area()) != status, 10,
                   "the search field")
        self.desktop.type_text("KOT02")
        # The box shows the match from the other category in its first cell.
        wait_until(lambda: self.shows_in_first_cell(1, 1), 10, "the match to show in the box")
        self.keep_screenshot("-search")
        self.desktop.key("Return")
        code = f"[img]{SECOND}{self.animals[1]}[/img]"
        wait_until(lambda: self.desktop.clipboard() == code, 10, f"the clipboard to hold {code!r}")

        # Esc brings the chosen category back as it was.
        self.desktop.key("Escape")
        wait_until(lambda: self.shows_in_first_cell(0, 0), 10, "the chosen category to come back")

    def test_copy_picture_offers_the_gif_and_the_file(self):
        x, y = self.layout.cell(2)
        before = set(self.desktop.search("--onlyvisible", "--class", "zelvor"))
        self.desktop.click(x + 4, y + 4, button=3)
        menu = wait_until(lambda: set(self.desktop.search("--onlyvisible", "--class", "zelvor")) - before, 10,
                          "the smiley's menu")
        self.desktop.wait_drawn(self.desktop.geometry(menu.pop()), what="the smiley's menu")
        self.keep_screenshot("-menu")
        # The second item: "Копировать картинку".
        self.desktop.key("Down", "Down", "Return")

        def targets():
            result = self.desktop.run(harness.TOOLS["xclip"], "-o", "-selection", "clipboard", "-t",
                                      "TARGETS", check=False, timeout=10)
            return result.stdout.decode().split() if result.returncode == 0 else []

        offered = wait_until(lambda: "image/gif" in targets() and targets(), 10, "the picture on the clipboard")
        self.assertIn("text/uri-list", offered)
        gif_bytes = self.desktop.run(harness.TOOLS["xclip"], "-o", "-selection", "clipboard", "-t", "image/gif",
                                     timeout=10).stdout
        with open(os.path.join(self.program_dir, "im", "osnova", self.names[2]), "rb") as f:
            self.assertEqual(gif_bytes, f.read())
        uris = self.desktop.run(harness.TOOLS["xclip"], "-o", "-selection", "clipboard", "-t", "text/uri-list",
                                timeout=10).stdout.decode()
        self.assertIn("/im/osnova/" + self.names[2], uris)

    def drag(self, start, end, ctrl=False):
        """Drags from `start` to `end` with the left button, as a hand would: in steps, so that
        the drop targets on the way see the pointer come."""
        self.desktop.move_mouse(*start)
        if ctrl:
            self.desktop.xdotool("keydown", "ctrl")
        self.desktop.xdotool("mousedown", 1)
        try:
            (x0, y0), (x1, y1) = start, end
            for step in range(1, 11):
                self.desktop.move_mouse(x0 + (x1 - x0) * step // 10, y0 + (y1 - y0) * step // 10)
            self.desktop.move_mouse(x1 + 3, y1 + 3)
        finally:
            self.desktop.xdotool("mouseup", 1)
            if ctrl:
                self.desktop.xdotool("keyup", "ctrl")

    def test_drag_gives_text_fields_the_code_and_only_a_ctrl_drag_the_file(self):
        target = harness.spawn([os.environ["ZELVOR_DROP_TARGET"]], env=self.env, stdout=subprocess.PIPE)
        self.addCleanup(target.stdout.close)
        self.addCleanup(harness.stop_process, target)
        x, y, w, h = map(int, harness.read_line(target.stdout, 20, "the drop targets").split()[1:])
        centres = {name: (x + w * part // 6, y + h // 2) for part, name in ((1, "plain"), (3, "rich"), (5, "file"))}
        cx, cy = self.layout.cell(1)
        cell = (cx + harness.CELL_SIZE // 2, cy + harness.CELL_SIZE // 2)
        picture = f"{FIRST}{self.names[1]}"
        cases = [
            # (target, Ctrl held, the line it writes; None: it takes nothing)
            ("file", False, None),
            ("plain", False, f"plain [img]{picture}[/img]"),
            ("rich", False, f"rich {picture}"),
            ("file", True, "file " + os.path.join(self.program_dir, "im", "osnova", self.names[1])),
        ]
        for name, ctrl, line in cases:
            with self.subTest(target=name, ctrl=ctrl):
                self.drag(cell, centres[name], ctrl)
                if line is not None:
                    # A drop the target refused writes nothing, so the next line is this one's.
                    self.assertEqual(harness.read_line(target.stdout, 10, f"the drop on {name}"), line)
        self.keep_screenshot("-dropped")

    def test_drag_into_the_browsers_text_box_inserts_the_code(self):
        # The browser's window takes the place it is given; the click into its text box there
        # gives the box the caret, as a user who was writing a post has it.
        browser = test_popup.PopupTest.start_browser(self)
        bx, by, _, _ = self.desktop.geometry(browser)
        self.desktop.activate(self.window)
        cx, cy = self.layout.cell(1)
        self.drag((cx + harness.CELL_SIZE // 2, cy + harness.CELL_SIZE // 2), (bx + 100, by + 120))
        code = f"[img]{FIRST}{self.names[1]}[/img]"
        wait_until(lambda: self.page.value == code, 15, f"{code!r} in the browser's text box")
        self.keep_screenshot("-browser")


if __name__ == "__main__":
    unittest.main()
