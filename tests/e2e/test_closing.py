"""Closing the window: settings written back in Windows-1251, or hiding to the tray instead."""

import unittest

import harness
from harness import hold_for

MASK = "[img]*[/img] смайл"
# A stored opacity below the slider's range is shown as 50, and written back so.
SETTINGS = f"""[Nastroyki]
prozra4=20
Maska={MASK}
cvet=e2e2e2
[Другое]
ключ=значение
"""


class ClosingTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])


    def test_close_writes_mask_and_opacity_in_windows_1251(self):
        self.write_settings(SETTINGS)
        before = self.read_settings()
        program = self.start_program()
        window = self.wait_main_window()

        # Add to the mask on the settings page: the mask written is the edit box's text.
        panel = self.panel(window)
        self.show_page(panel, "settings")
        self.desktop.click(*panel.on_page(16 + 130, 64 + 9))  # the mask's edit box, near its end
        self.desktop.key("End")
        self.desktop.type_text(" ok")
        x, y, w, h = self.desktop.geometry(window)
        self.desktop.settled_area((x, y, x + w, y + h), what="the settings page")
        self.keep_screenshot("-settings-page")

        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)

        expected = (before.replace(b"prozra4=20", b"prozra4=50")
                    .replace(MASK.encode("cp1251"), (MASK + " ok").encode("cp1251")))
        self.assertEqual(self.read_settings(), expected)

    def test_close_with_minimise_on_close_hides_and_the_tray_menu_ends_keeping_mask_and_opacity(self):
        self.write_settings(SETTINGS.replace("cvet=e2e2e2\n", "cvet=e2e2e2\nSvora4ivat_zakritie=1\n"))
        before = self.read_settings()
        program = self.start_program()
        window = self.wait_main_window()

        self.close_window(window)
        self.wait_hidden()
        hold_for(lambda: program.poll() is None and self.read_settings() == before, 1.0,
                 "the program running, hidden, its settings untouched")

        self.click_tray()
        window = self.wait_main_window(timeout=10)

        self.end_from_tray_menu(program, window)
        self.assertEqual(self.wait_exit(program), 0)
        # The mask and the opacity (shown as 50) are written as a normal close writes them.
        self.assertEqual(self.read_settings(), before.replace(b"prozra4=20", b"prozra4=50"))


if __name__ == "__main__":
    unittest.main()
