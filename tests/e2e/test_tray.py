"""The tray icon: hiding and showing the window with left clicks, and minimising to the tray."""

import unittest

import harness
from harness import hold_for


class TrayTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    def test_hidden_start_shows_the_window_on_the_first_click(self):
        program = self.start_program("/startup")
        self.tray_icon()
        # Watched for a while: a wrongly shown window would appear soon after the icon.
        hold_for(lambda: not self.main_windows() and not self.listed_main_windows(), 1.0,
                 "started with an argument, no window shown and no taskbar entry")

        # A copy that was never shown is hidden: one click shows it, the next hides it again.
        self.click_tray()
        window = self.wait_main_window(timeout=10)
        self.assertEqual(self.listed_main_windows(), [window])
        self.click_tray()
        self.wait_hidden()
        self.assertIsNone(program.poll())

    def test_each_click_toggles_after_a_normal_start(self):
        program = self.start_program()
        self.wait_main_window()
        self.tray_icon()
        for _ in range(2):
            self.click_tray()
            self.wait_hidden()
            self.click_tray()
            self.assertEqual(self.listed_main_windows(), [self.wait_main_window(timeout=10)])
        self.assertIsNone(program.poll())

    def test_minimising_hides_to_the_tray_and_one_click_brings_the_window_back(self):
        self.start_program()
        window = self.wait_main_window()
        self.tray_icon()
        self.desktop.xdotool("windowminimize", "--sync", window)
        self.wait_hidden()

        self.click_tray()
        window = self.wait_main_window(timeout=10)
        self.assertEqual(self.listed_main_windows(), [window])


if __name__ == "__main__":
    unittest.main()
