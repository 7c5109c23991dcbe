"""Zelvor.exe under wine, checking what only the Windows code does: the window and its smileys,
the Windows clipboard (also after the program ended), the named mutex and the pipe of
--toggle and --show, the global shortcut's hot key, the registry's Run value, the durable settings writer with the file's attributes,
and the help handed to the system's opener; in a Western and a Russian code page."""

import os
import unittest

import wine_harness
from wine_harness import ADDRESS, wait_until, windows_path

MASK = "[img]*[/img] смайл"
HELP_TITLE = "Zelvor — справка"


class WindowTest(wine_harness.WineTestCase):
    def test_a_click_copies_the_code_and_the_clipboard_keeps_it_after_the_end(self):
        names = self.fixture_panel()
        program, window, panel = self.start_with_panel()
        self.keep_screenshot("-window")
        x, y = panel.cell(1)
        self.desktop.click(x + 4, y + 4)
        code = f"[img]{ADDRESS}{names[1]}[/img] смайл"
        wait_until(lambda: self.desktop.clipboard() == code, 10, f"the clipboard to hold {code!r}")

        # Closing the window ends the program (wine's tray icon in trayer is not always ready
        # for clicks on a busy machine, so the tests leave the tray menu alone).
        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)
        # The text itself was left on the clipboard, not a promise of a program that is gone.
        self.assertEqual(self.desktop.clipboard(), code)


class InstanceTest(wine_harness.WineTestCase):
    def test_a_second_copy_ends_at_the_mutex_and_toggle_goes_through_the_pipe(self):
        self.fixture_panel()
        program, window, panel = self.start_with_panel()

        second = self.start_program()
        self.assertEqual(self.wait_exit(second, timeout=30), 0)
        self.assertEqual(self.main_windows(), [window])
        self.assertIsNone(program.poll())

        toggle = self.start_program("--toggle")
        self.assertEqual(self.wait_exit(toggle, timeout=30), 0)
        wait_until(lambda: not self.main_windows(), 10, "the window to hide")
        toggle = self.start_program("--toggle")
        self.assertEqual(self.wait_exit(toggle, timeout=30), 0)
        wait_until(self.main_windows, 10, "the window to show again")
        self.assertIsNone(program.poll())


class ShortcutTest(wine_harness.WineTestCase):
    def test_the_hot_key_opens_the_panel_and_show_brings_the_window_back(self):
        self.fixture_panel()
        program, window, panel = self.start_with_panel()
        # Wine hands a registered hot key over only while one of its own windows has the focus
        # (it grabs nothing on the X server), so the press is made over the main window.
        self.desktop.activate(window)
        known = set(self.desktop.search("--pid", str(program.pid)))
        x, y, w, h = self.desktop.geometry(window)
        self.desktop.move_mouse(x + 40, y + 60)
        self.desktop.key("ctrl+alt+z")
        wait_until(lambda: self.windows_of(program, *known), 20, "the panel at the pointer")
        self.keep_screenshot("-panel")
        self.desktop.key("Escape")
        wait_until(lambda: not self.windows_of(program, *known), 20, "the panel to close")

        # "--show" brings back the window hidden with "--toggle", through the pipe.
        toggle = self.start_program("--toggle")
        self.assertEqual(self.wait_exit(toggle, timeout=30), 0)
        wait_until(lambda: not self.main_windows(), 10, "the window to hide")
        show = self.start_program("--show")
        self.assertEqual(self.wait_exit(show, timeout=30), 0)
        wait_until(self.main_windows, 10, "the window to show again")
        self.assertIsNone(program.poll())


class SettingsFileTest(wine_harness.WineTestCase):
    def change_mask(self, panel, text):
        self.show_page(panel, "settings")
        self.desktop.click(*panel.on_page(16 + 60, 64 + 9))  # the mask's edit box
        self.desktop.key("ctrl+a")
        # The keys reach wine's X connection before the window manager's close request does,
        # and wine handles them in that order.
        self.desktop.type_text(text)

    def folder_files(self):
        return sorted(name for name in os.listdir(self.program_dir) if os.path.isfile(os.path.join(self.program_dir, name)))

    def test_the_settings_file_is_hidden_and_written_whole_at_the_close(self):
        self.fixture_panel()
        before = self.folder_files()
        program, window, panel = self.start_with_panel()
        # The start hides the settings file.
        wait_until(lambda: "H" in self.attributes(self.settings_path), 10, "Zelvor.ini to be hidden")
        self.change_mask(panel, "[b]*[/b]")
        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)

        self.assertEqual(self.read_settings(),
                         b"[Nastroyki]\r\nanimaciya=1\r\nMaska=[b]*[/b]\r\nprozra4=255\r\n")
        # Replaced, not rewritten in place: the new file kept the hidden attribute, and no
        # temporary file is left beside it.
        self.assertIn("H", self.attributes(self.settings_path))
        self.assertEqual(self.folder_files(), before)

    def test_a_read_only_settings_file_is_left_as_it_was(self):
        self.fixture_panel()
        program, window, panel = self.start_with_panel()
        wait_until(lambda: "H" in self.attributes(self.settings_path), 10, "Zelvor.ini to be hidden")
        self.set_attributes(self.settings_path, "+r")
        kept = self.read_settings()
        self.change_mask(panel, "[b]*[/b]")
        self.close_window(window)

        # The close says it could not write, then ends.
        box = wait_until(lambda: self.windows_of(program, window), 10, "the error message")
        self.keep_screenshot("-error")
        (box_window,) = box
        self.desktop.activate(box_window)
        self.desktop.key("Return")
        self.assertEqual(self.wait_exit(program), 0)
        self.assertEqual(self.read_settings(), kept)
        self.assertEqual(set(self.attributes(self.settings_path)) & set("RH"), {"R", "H"})


class AutostartTest(wine_harness.WineTestCase):
    def test_ticking_autostart_writes_the_run_value_and_unticking_removes_it(self):
        self.fixture_panel()
        self.assertIsNone(self.run_value())
        program, window, panel = self.start_with_panel()
        self.desktop.click(*panel.on_page(125, -12))  # the "Настройки" tab
        box = panel.on_page(264 + 8, 29 + 8)  # "Автозагрузка программы"
        self.desktop.click(*box)
        value = wait_until(self.run_value, 10, "the Run value")
        self.assertIn(windows_path(self.executable).lower(), value.lower())
        self.keep_screenshot("-settings")

        self.desktop.click(*box)
        wait_until(lambda: self.run_value() is None, 10, "the Run value to go")


class HelpTest(wine_harness.WineTestCase):
    def test_help_is_handed_to_the_systems_opener(self):
        self.fixture_panel()
        program, window, panel = self.start_with_panel()
        self.desktop.click(*panel.on_page(195, -12))  # the "О программе" tab
        self.desktop.click(*panel.on_page(16 + 36, 208 + 10))  # "Справка"
        # Wine's HTML Help viewer opens the file; it draws no page without wine's HTML engine,
        # but its caption is the help's own title.
        # The viewer may show a window of its own first (wine's "Select Topic:"), so the step
        # waits for the one whose caption is the help's; a caption that is never right fails.
        def titles():
            return [self.desktop.title(w) for w in self.desktop.search("--onlyvisible", "--class", "hh.exe")]

        wait_until(titles, 20, "the help viewer")
        wait_until(lambda: self.shown_title() in titles(), 10, f"the caption {self.shown_title()!r}")
        self.assertIsNone(program.poll())

    def shown_title(self):
        # Under a Western code page the Windows-1251 title reads as Windows-1252.
        return HELP_TITLE.encode("cp1251").decode("cp1252")


class RussianWindowTest(WindowTest):
    LOCALE = staticmethod(wine_harness.russian_locale)


class RussianHelpTest(HelpTest):
    LOCALE = staticmethod(wine_harness.russian_locale)

    def shown_title(self):
        return HELP_TITLE


if __name__ == "__main__":
    unittest.main()
