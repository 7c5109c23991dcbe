"""The smiley panel: the grid, a click that copies a smiley's code, the status bar that follows the
clipboard, and scrolling a long category with the mouse wheel."""

import unittest

import gif
import harness
from harness import hold_for, smiley_colour, wait_until

MASK = "[img]*[/img] смайл"
ADDRESS = "http://127.0.0.1:9/im/osnova/"


class PanelTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        first, self.names = self.add_category(0, "Основные", "osnova", 15)
        second, _ = self.add_category(1, "Длинная", "long", 40)
        self.write_category_list([first, second])
        # The mask comes from the settings file, in Windows-1251.
        self.write_settings(f"[Nastroyki]\nMaska={MASK}\n")
        self.start_program()
        self.window = self.wait_main_window()
        self.layout = self.wait_panel_drawn(self.window, len(self.names))

    def picture_box(self, shot, category, index):
        """Where a smiley's picture shows inside the box: (left, top, right, bottom) or None."""
        p = self.layout
        return shot.find(smiley_colour(category, index), p.x, p.y, p.x + 420, p.y + p.height)

    def status_colours(self):
        return self.desktop.screenshot().colours(*self.layout.status_text_area())

    def test_cells_stand_in_rows_of_seven_each_picture_at_its_own_size(self):
        shot = self.desktop.screenshot()
        self.keep_screenshot("-panel")
        for i in range(len(self.names)):
            x, y = self.layout.cell(i)
            with self.subTest(smiley=self.names[i]):
                self.assertEqual(self.picture_box(shot, 0, i), picture_at(x, y))
        self.assertEqual(len(shot.colours(*self.layout.status_text_area())), 1, "the status bar is not empty")

    def click_fifteenth(self):
        x, y = self.layout.cell(14)
        self.desktop.click(x + 4, y + 4)
        code = f"[img]{ADDRESS}{self.names[14]}[/img] смайл"
        wait_until(lambda: self.desktop.clipboard() == code, 10, f"the clipboard to hold {code!r}")
        wait_until(lambda: len(self.status_colours()) > 1, 10, "the status bar to show the code")
        return code

    def test_click_copies_the_smileys_code_and_the_status_bar_shows_it(self):
        code = self.click_fifteenth()
        self.keep_screenshot("-status")
        # The watch looks at the clipboard every second; while it holds the code, the text stays
        # through several of its looks.
        shown = self.status_colours()
        hold_for(lambda: self.status_colours() == shown and self.desktop.clipboard() == code, 2.5,
                 "the status text and the code on the clipboard")

    def test_text_copied_by_another_program_clears_the_status(self):
        self.click_fifteenth()
        self.take_clipboard("другой текст")
        wait_until(lambda: len(self.status_colours()) == 1, 4, "the status bar to clear")

    def test_wheel_changes_the_category_over_the_selector_and_scrolls_over_the_box(self):
        # Button 5 turns the wheel towards the user (down), button 4 away from the user (up).
        self.desktop.move_mouse(*self.layout.selector_centre())
        self.desktop.xdotool("click", 5)
        wait_until(lambda: self.picture_box(self.desktop.screenshot(), 1, 0) == picture_at(*self.layout.cell(0)),
                   10, "the second category's smileys")
        # Seven columns fit the box beside its vertical scroll bar: no horizontal one takes room.
        self.assertEqual(self.panel(self.window).height, self.layout.height,
                         "the box's visible height changed with a long category")

        self.desktop.move_mouse(self.layout.x + 3, self.layout.y + 100)  # the margin left of the cells
        bottom = harness.cell_offset(39)[1] + harness.CELL_SIZE - self.layout.height  # the furthest it scrolls
        steps = [(5, 50), (5, 100), (4, 50), (5, 100), (5, 150), (5, bottom), (5, bottom),
                 (4, bottom - 50), (4, bottom - 100), (4, bottom - 150), (4, 0), (4, 0)]
        for button, scrolled in steps:
            self.desktop.xdotool("click", button)
            # Follow a smiley that is wholly in view at the expected position.
            index = next(i for i in range(40)
                         if 0 <= harness.cell_offset(i)[1] - scrolled <= self.layout.height - gif.SIZE)
            expected = picture_at(*self.layout.cell(index, scrolled))
            seen = []

            def in_place():
                seen[:] = [self.picture_box(self.desktop.screenshot(), 1, index)]
                return seen[0] == expected

            try:
                wait_until(in_place, 5, "the box to scroll")
            except AssertionError:
                self.fail(f"after wheel button {button}, smiley {index} is at {seen[0]}, "
                          f"expected at {expected} (the box scrolled by {scrolled})")
            if scrolled == 100:
                self.keep_screenshot("-scrolled")


def picture_at(x, y):
    """The bounding box of a smiley's picture drawn with its top-left corner at (x, y)."""
    return x, y, x + gif.SIZE - 1, y + gif.SIZE - 1

if __name__ == "__main__":
    unittest.main()
