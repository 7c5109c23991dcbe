"""The command line: "--toggle" from a second process shows and hides the running copy, "--show"
(the desktop's menu entry) shows it wherever it is, while a plain second start still ends
silently; "--help" and "--version" print and end."""

import hashlib
import os
import subprocess
import unittest

import harness
from harness import wait_until


class CommandLineTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])
        self.write_settings("[Nastroyki]\nMaska=[b]*[/b]\n")

    def folder_state(self):
        """Every file of the program folder with a digest of its bytes."""
        state = {}
        for folder, _, files in os.walk(self.program_dir):
            for name in files:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    state[os.path.relpath(path, self.program_dir)] = hashlib.sha256(f.read()).hexdigest()
        return state

    def test_toggle_hides_and_shows_the_running_copy(self):
        first = self.start_program()
        window = self.wait_main_window()

        self.assertEqual(self.wait_exit(self.start_program("--toggle"), timeout=15), 0)
        self.wait_hidden()
        self.assertIsNone(first.poll(), "the running copy ended")

        self.assertEqual(self.wait_exit(self.start_program("--toggle"), timeout=15), 0)
        self.assertEqual(self.wait_main_window(), window)
        self.assertEqual(self.listed_main_windows(), [window])

    def test_toggle_shows_a_copy_started_hidden_at_once(self):
        self.start_program("/startup")
        self.tray_icon()
        self.assertEqual(self.main_windows(), [])

        self.assertEqual(self.wait_exit(self.start_program("--toggle"), timeout=15), 0)
        self.wait_main_window()

    def test_toggle_with_no_copy_running_starts_it_shown(self):
        program = self.start_program("--toggle")
        self.wait_main_window()
        self.assertIsNone(program.poll())

    def test_show_brings_the_running_copys_window_from_wherever_it_is(self):
        first = self.start_program("/startup")
        self.tray_icon()
        # Started hidden in the tray, hidden from shown, minimised, behind another window: each
        # time "--show" gives the one window back, in front, and ends at once itself.
        window = None
        for where in ("started hidden", "hidden", "minimised", "behind"):
            with self.subTest(where=where):
                if where == "hidden":
                    self.click_tray()
                    self.wait_hidden()
                elif where == "minimised":
                    self.desktop.xdotool("windowminimize", "--sync", window)
                    self.wait_hidden()
                elif where == "behind":
                    cover = harness.spawn([os.environ["ZELVOR_PAGE_VIEWER"], self.settings_path], env=self.env)
                    self.addCleanup(harness.stop_process, cover)
                    viewer = wait_until(lambda: [w for w in self.desktop.search("--onlyvisible", "--pid", str(cover.pid))
                                                 if self.desktop.geometry(w)[2] > 200], 20, "the other window")[0]
                    self.desktop.activate(viewer)
                self.assertEqual(self.wait_exit(self.start_program("--show"), timeout=15), 0)
                window = self.wait_main_window()
                wait_until(lambda: self.desktop.xdotool("getactivewindow").strip() == str(window), 10,
                           "the window to come to the front")
                self.assertEqual(self.listed_main_windows(), [window])
                self.assertIsNone(first.poll(), "the running copy ended")

    def test_show_with_no_copy_running_starts_it_shown(self):
        program = self.start_program("--show")
        self.wait_main_window()
        self.assertIsNone(program.poll())

    def test_plain_second_start_ends_silently_and_changes_nothing(self):
        first = self.start_program()
        window = self.wait_main_window()
        before = self.folder_state()

        for args in ((), ("/startup",)):
            with self.subTest(args=args):
                self.assertEqual(self.wait_exit(self.start_program(*args), timeout=15), 0)
                self.assertEqual(self.main_windows(), [window], "the running copy's window changed")
                self.assertIsNone(first.poll(), "the running copy ended")
        self.assertEqual(self.folder_state(), before)

    def test_help_and_version_print_without_a_display(self):
        env = {key: value for key, value in self.env.items() if key != "DISPLAY"}
        for option, expected in (("--version", "Zelvor 1.3.4.0\n"), ("--help", "--toggle")):
            with self.subTest(option):
                result = subprocess.run([self.executable, option], env=env, capture_output=True, timeout=15)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(expected, result.stdout.decode())
        self.assertEqual(self.main_windows(), [])


if __name__ == "__main__":
    unittest.main()
