"""The settings page's mask: kept when the program is ended from the tray menu, and one line
even when several lines are pasted into it."""

import unittest

import harness
from harness import smiley_colour, wait_until

ADDRESS = "http://127.0.0.1:9/im/osnova/"


class SettingsTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, self.names = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    def start(self):
        program = self.start_program()
        window = self.wait_main_window()
        panel = wait_until(lambda: self.drawn_panel(window), 10, "the smileys")
        return program, window, panel

    def drawn_panel(self, window):
        shot = self.desktop.screenshot()
        panel = harness.Panel(shot, self.desktop.geometry(window))
        x, y = panel.cell(0)
        return panel if shot.pixel(x + 2, y + 2) == smiley_colour(0, 0) else None

    def select_mask(self, panel):
        """Opens the settings page and selects the whole mask in its edit box."""
        self.show_page(panel, "settings")
        self.desktop.click(*panel.on_page(16 + 60, 64 + 9))  # the mask's edit box
        self.desktop.key("ctrl+a")

    def settled_window(self, window):
        x, y, w, h = self.desktop.geometry(window)
        self.desktop.settled_area((x, y, x + w, y + h), what="the window")

    def copied_code(self, panel):
        x, y = panel.cell(0)
        self.desktop.click(x + 4, y + 4)
        return wait_until(self.desktop.clipboard, 10, "the smiley's code on the clipboard")

    def test_a_mask_changed_before_ending_from_the_tray_menu_is_kept(self):
        program, window, panel = self.start()
        self.select_mask(panel)
        self.desktop.type_text("[b]*[/b]")
        self.settled_window(window)
        self.keep_screenshot("-mask-typed")

        self.end_from_tray_menu(program, window)
        self.assertEqual(self.wait_exit(program), 0)
        self.assertIn(b"Maska=[b]*[/b]\r\n", self.read_settings())

        # The next start uses it.
        program, window, panel = self.start()
        self.assertEqual(self.copied_code(panel), f"[b]{ADDRESS}{self.names[0]}[/b]")

    def test_a_pasted_two_line_mask_keeps_its_first_line_and_the_settings_file_well_formed(self):
        self.write_settings("[Nastroyki]\nprozra4=200\n")
        program, window, panel = self.start()
        self.take_clipboard("[url]*[/url]\n[Nastroyki]\nprozra4=50\n")

        self.select_mask(panel)
        self.desktop.key("ctrl+v")
        self.settled_window(window)
        self.keep_screenshot("-mask-pasted")
        # The edit box holds the first line only: that is what a click now copies.
        self.show_page(panel, "smileys")
        self.assertEqual(self.copied_code(panel), f"[url]{ADDRESS}{self.names[0]}[/url]")

        self.desktop.activate(window)
        self.desktop.key("alt+F4")
        self.assertEqual(self.wait_exit(program), 0)
        # The codes copied last keep a section of their own after the settings.
        settings, _, recent = self.read_settings().partition(b"[Nedavnie]\r\n")
        self.assertEqual(settings, b"[Nastroyki]\r\nprozra4=200\r\nMaska=[url]*[/url]\r\n")
        self.assertTrue(recent.startswith(f'1="[url]{ADDRESS}{self.names[0]}[/url]"'.encode()), recent)


if __name__ == "__main__":
    unittest.main()
