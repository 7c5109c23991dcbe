"""A desktop with no tray at all (openbox alone): minimising, hide-on-close and a start with
"/startup" each leave a minimised window in the taskbar that a second plain start and the
window manager bring back, and the program can always be ended."""

import os
import unittest

import harness
from harness import wait_until


class NoTrayTest(harness.NoTrayTestCase):
    def second_start_brings_back(self):
        second = self.start_program()
        self.assertEqual(self.wait_exit(second, timeout=15), 0)
        window = self.wait_main_window(timeout=10)
        self.assertEqual(self.listed_main_windows(), [window])
        return window

    def test_minimise_keeps_the_taskbar_entry_and_the_window_manager_restores_it(self):
        program = self.start_program()
        window = self.wait_main_window()
        self.desktop.xdotool("windowminimize", "--sync", window)
        self.assertEqual(self.wait_minimised(), window)
        # The window manager's own way back (a taskbar click, Alt+Tab).
        self.desktop.xdotool("windowactivate", window)
        self.assertEqual(self.wait_main_window(timeout=10), window)

        self.desktop.xdotool("windowminimize", "--sync", window)
        self.wait_minimised()
        window = self.second_start_brings_back()
        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)

    def test_hide_on_close_minimises_and_can_be_unticked_to_end(self):
        self.write_settings("[Nastroyki]\nSvora4ivat_zakritie=1\n")
        program = self.start_program()
        window = self.wait_main_window()
        self.close_window(window)
        self.wait_minimised()
        self.assertIsNone(program.poll(), "closing ended the program")

        window = self.second_start_brings_back()
        panel = wait_until(lambda: harness.drawn_panel(self.desktop, window), 10, "the window to be drawn again")
        self.desktop.click(*panel.on_page(125, -12))  # the "Настройки" tab
        self.desktop.click(*panel.on_page(264 + 8, 52 + 8))  # "Сворачивать при закрытии"
        wait_until(lambda: b"Svora4ivat_zakritie=0" in self.read_settings(), 10, "the box to be unticked")
        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)

    def test_hide_on_close_the_windows_own_menu_ends_the_program(self):
        self.write_settings("[Nastroyki]\nSvora4ivat_zakritie=1\nMaska=[b]*[/b]\n")
        program = self.start_program()
        window = self.wait_main_window()
        panel = wait_until(lambda: harness.drawn_panel(self.desktop, window), 10, "the window to be drawn")
        self.close_window(window)
        self.wait_minimised()
        window = self.second_start_brings_back()
        panel = wait_until(lambda: harness.drawn_panel(self.desktop, window), 10, "the window to be drawn again")

        # A right click on the window's free area (beside the category selector) offers "Закрыть".
        self.desktop.click(*panel.on_page(20, 15), button=3)
        x, y, w, h = wait_until(lambda: self.tray_menu_free(program.pid, window), 10, "the window's menu")
        self.desktop.wait_drawn((x, y, w, h), what="the window's menu")
        self.keep_screenshot("-window-menu")
        self.desktop.click(x + w // 2, y + h // 2)
        self.assertEqual(self.wait_exit(program), 0)
        # Ended as "Закрыть" in the tray menu ends it: the mask and the opacity are kept.
        self.assertIn(b"Maska=[b]*[/b]\r\n", self.read_settings())
        self.assertIn(b"prozra4=255\r\n", self.read_settings())

    def tray_menu_free(self, pid, *known):
        """The program's open popup menu where there is no tray: a visible window of its own that
        is none of `known`, as (x, y, w, h); None while there is none."""
        for found, geometry in self.desktop.visible_windows("--pid", str(pid)).items():
            if found not in known and geometry[2] > 20 and geometry[3] > 10:
                return geometry
        return None

    def test_quit_ends_the_running_copy_and_nothing_when_none_runs(self):
        self.write_settings("[Nastroyki]\nSvora4ivat_zakritie=1\n")
        alone = self.start_program("--quit")
        self.assertEqual(self.wait_exit(alone, timeout=15), 1)
        self.assertEqual(self.main_windows(), [])

        program = self.start_program()
        self.wait_main_window()
        quit = self.start_program("--quit")
        self.assertEqual(self.wait_exit(quit, timeout=15), 0)
        self.assertEqual(self.wait_exit(program), 0)
        self.assertIn(b"prozra4=255\r\n", self.read_settings())

    def test_start_with_an_argument_is_minimised_not_hidden(self):
        program = self.start_program("/startup")
        self.wait_minimised()
        window = self.second_start_brings_back()
        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)


class LateTrayTest(harness.NoTrayTestCase):
    def test_tray_that_comes_after_a_startup_start_gets_the_icon_and_the_window(self):
        program = self.start_program("/startup")
        self.wait_minimised()
        self.desktop.start_late_trayer()
        self.tray_icon(timeout=10)
        self.wait_hidden()
        self.click_tray()
        self.wait_main_window(timeout=10)
        self.end_from_tray_menu(program, *self.main_windows())
        self.assertEqual(self.wait_exit(program), 0)


class SessionEndTest(harness.DesktopTestCase):
    """The copy that keeps the clipboard after the end goes with the desktop session."""

    def test_clipboard_keeper_ends_with_the_x_server(self):
        home = os.path.join(self.root, "session")
        os.makedirs(home)
        session = harness.Desktop(home, tray=None)
        self.addCleanup(session.stop)
        session.start()
        self.env["DISPLAY"] = session.display
        line, names = self.add_category(0, "Основные", "osnova", 1)
        self.write_category_list([line])
        program = self.start_program()
        window = wait_until(lambda: [w for w in session.search("--onlyvisible", "--name", "^Zelvor$")
                                     if session.geometry(w)[2:] == harness.WINDOW_SIZE], 20, "the main window")[0]
        panel = wait_until(lambda: harness.drawn_panel(session, window), 10, "the window to be drawn")
        x, y = panel.cell(0)
        session.click(x + 25, y + 25)
        code = f"[img]http://127.0.0.1:9/im/osnova/{names[0]}[/img]"
        wait_until(lambda: session.clipboard() == code, 10, "the code on the clipboard")
        session.activate(window)
        session.key("alt+F4")
        self.assertEqual(self.wait_exit(program), 0)
        self.assertEqual(session.clipboard(), code)
        wait_until(self.program_processes, 5, "the clipboard keeper")

        session.stop()
        wait_until(lambda: not self.program_processes(), 10, "the keeper to end with the X server")


if __name__ == "__main__":
    unittest.main()
