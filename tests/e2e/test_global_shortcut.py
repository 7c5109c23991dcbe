"""The global shortcut on an X server: held on the root window from the start, changed in its
settings window at once and for the next start, switched off, and a combination that another
client grabbed first said plainly, with the program running on."""

import os
import subprocess
import sys

import harness
from harness import wait_until

GRABBER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "key_grabber.py")
TAKEN_TEXT = "уже занято другой программой"
HINT = "«zelvor --popup»"


class GlobalShortcutTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    # another X client

    def probe(self, keys):
        result = subprocess.run([sys.executable, GRABBER, "probe", keys], env=self.env,
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.strip()

    def wait_held(self, keys, held=True):
        """Waits until `keys` is held by the program (another client cannot grab it) or free."""
        wanted = "taken" if held else "free"
        wait_until(lambda: self.probe(keys) == wanted, 10, f"{keys} to be {wanted}")

    def hold(self, keys):
        grabber = harness.spawn([sys.executable, GRABBER, "hold", keys], env=self.env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(harness.stop_process, grabber)
        self.assertEqual(harness.read_line(grabber.stdout, 20, "the grabber"), "held")
        return grabber

    def popups(self):
        """The panel at the pointer: a visible window of the program's name that is not the
        main window (nor the tray icon)."""
        return [window for window, geometry in self.desktop.visible_windows("--name", "^Zelvor$").items()
                if geometry[2:] != harness.WINDOW_SIZE and geometry[2] > 40]

    def press_opens_the_panel(self, keys, pointer=(320, 240), by_key_code=False):
        """Presses `keys` with the pointer at `pointer`: the panel opens beside it; Esc closes it
        and gives the focus back to the window that had it."""
        self.desktop.move_mouse(*pointer)
        focused = self.desktop.xdotool("getactivewindow").strip()
        if by_key_code:
            subprocess.run([sys.executable, GRABBER, "press", keys], env=self.env, timeout=20, check=True)
        else:
            self.desktop.key(keys)
        popup = wait_until(self.popups, 10, f"the panel at the pointer after {keys}")[0]
        x, y, _, _ = self.desktop.geometry(popup)
        self.assertTrue(0 < x - pointer[0] <= 8 and 0 < y - pointer[1] <= 8, (x, y))
        self.desktop.key("Escape")
        wait_until(lambda: not self.popups(), 10, "the panel to close")
        wait_until(lambda: self.desktop.xdotool("getactivewindow").strip() == focused, 10,
                   "the focus to come back")

    def log(self):
        with open(self.artifact(".log"), encoding="utf-8", errors="replace") as f:
            return f.read()

    # the settings window

    def open_shortcut_window(self, program):
        """Chooses "Сочетание клавиш…" in the tray menu (above "Импорт набора…" and "Закрыть")."""
        known = set(self.desktop.search("--pid", str(program.pid)))
        self.click_tray(button=3)
        geometry = wait_until(lambda: self.tray_menu(program.pid, *known), 10, "the tray menu")
        self.desktop.wait_drawn(geometry, what="the tray menu")
        self.desktop.key("Up", "Up", "Up", "Return")
        return wait_until(lambda: self.shortcut_window(program), 10, "the shortcut window")

    def shortcut_window(self, program):
        # (xdotool's --name does not match Cyrillic captions reliably: the caption is compared here.)
        for window in self.desktop.visible_windows("--pid", str(program.pid)):
            try:
                if self.desktop.title(window) == "Сочетание клавиш":
                    return window
            except AssertionError:
                pass  # gone meanwhile
        return None

    def end(self, program):
        self.end_from_tray_menu(program, *self.desktop.search("--pid", str(program.pid)))
        self.assertEqual(self.wait_exit(program), 0)

    def test_default_is_held_changed_in_the_window_at_once_and_after_a_restart(self):
        self.write_settings("[Nastroyki]\nMaska=[img]*[/img]\n")
        program = self.start_program()
        self.wait_main_window()
        self.wait_held("ctrl+alt+z")
        self.press_opens_the_panel("ctrl+alt+z")
        # Num Lock and Caps Lock on do not stop it.
        self.desktop.key("Num_Lock", "Caps_Lock")
        try:
            self.press_opens_the_panel("ctrl+alt+z", by_key_code=True)
        finally:
            self.desktop.key("Num_Lock", "Caps_Lock")

        # The window opens with its switch focused; Tab goes to the combination, which is
        # recorded as it is pressed and taken a moment after the last key.
        window = self.open_shortcut_window(program)
        self.desktop.activate(window)
        self.desktop.key("Tab")
        self.desktop.key("ctrl+shift+F7")
        self.wait_held("ctrl+shift+F7")
        self.wait_held("ctrl+alt+z", held=False)
        self.keep_screenshot("-changed")
        # Pressed again while the window has the focus, it is the shortcut, not a new choice.
        self.press_opens_the_panel("ctrl+shift+F7")
        settings = self.read_settings().decode("cp1251")
        self.assertIn("[Klavisha]\r\nVklyuchena=1\r\nSochetanie=Ctrl+Shift+F7\r\n", settings)
        # The settings' own section is as it was.
        self.assertTrue(settings.startswith("[Nastroyki]\r\nMaska=[img]*[/img]\r\n"), settings)

        self.end(program)
        self.wait_held("ctrl+shift+F7", held=False)
        program = self.start_program()
        self.wait_main_window()
        self.wait_held("ctrl+shift+F7")
        self.assertEqual(self.probe("ctrl+alt+z"), "free")
        self.press_opens_the_panel("ctrl+shift+F7")
        self.assertNotIn("Zelvor:", self.log())

    def test_switched_off_in_the_window_registers_nothing_and_stays_off(self):
        # Started hidden in the tray: the window comes from the tray menu all the same.
        program = self.start_program("/startup")
        self.tray_icon()
        self.wait_held("ctrl+alt+z")
        window = self.open_shortcut_window(program)
        self.desktop.activate(window)
        self.desktop.key("space")  # the switch, which has the focus
        self.wait_held("ctrl+alt+z", held=False)
        self.assertIn("[Klavisha]\r\nVklyuchena=0\r\n", self.read_settings().decode("cp1251"))

        self.end(program)
        program = self.start_program()
        self.wait_main_window()
        harness.hold_for(lambda: self.probe("ctrl+alt+z") == "free", 1.5, "the combination free")
        self.assertNotIn("Zelvor:", self.log())

    def test_a_combination_another_client_holds_is_said_once_and_the_program_runs_on(self):
        grabber = self.hold("ctrl+alt+z")
        program = self.start_program()
        self.wait_main_window()
        wait_until(lambda: TAKEN_TEXT in self.log(), 10, "the message on the standard error stream")
        log = self.log()
        self.assertEqual(log.count(TAKEN_TEXT), 1, log)
        self.assertIn(HINT, log)
        self.assertIsNone(program.poll())
        # The way around works: "zelvor --popup", as the desktop's own shortcut would run it.
        self.desktop.move_mouse(320, 240)
        result = subprocess.run([self.executable, "--popup"], env=self.env, timeout=20, capture_output=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        wait_until(self.popups, 10, "the panel at the pointer")
        self.desktop.key("Escape")
        wait_until(lambda: not self.popups(), 10, "the panel to close")

        # Another combination chosen in the window is taken at once.
        window = self.open_shortcut_window(program)
        self.desktop.activate(window)
        self.desktop.key("Tab")
        self.desktop.key("ctrl+alt+x")
        self.wait_held("ctrl+alt+x")
        self.assertEqual(self.probe("ctrl+alt+z"), "taken")  # still the other client's
        harness.stop_process(grabber)
        self.assertEqual(self.log().count(TAKEN_TEXT), 1)

if __name__ == "__main__":
    import unittest
    unittest.main()
