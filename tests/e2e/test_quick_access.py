"""The ways in beyond a click, on a real desktop: search with Ctrl+F and Enter, and a smiley's
own menu that copies the picture itself."""

import os
import unittest

import harness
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


if __name__ == "__main__":
    unittest.main()
