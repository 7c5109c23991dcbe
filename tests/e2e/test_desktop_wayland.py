"""A Wayland compositor (weston, in a window of the X server) with Xwayland: left to choose,
the program runs on Xwayland, its window shows, a click puts the code where Wayland programs
paste it and the code is still there after the end. Run on Wayland itself (Qt's Wayland
plug-in): the buttons of the title bar Qt draws never end the program, minimising leaves a
window that a second start brings back, and nothing of the program is left after the end."""

import os
import re
import subprocess
import unittest

import harness
from harness import wait_until

# The title bars' buttons, from the top left of the smiley page.
WESTON_CLOSE = (429, -38)   # weston's frame around an Xwayland window
QT_MINIMISE = (384, -39)    # the title bar Qt draws on Wayland
QT_MAXIMISE = (407, -39)
QT_CLOSE = (430, -39)
QT_TITLE = (200, -39)
QT_WAYLAND_PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


class WestonTest(harness.DesktopTestCase):
    @classmethod
    def make_desktop(cls, home):
        return harness.Desktop(home, tray=None, weston=True)

    def setUp(self):
        super().setUp()
        line, self.names = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])
        self.env["WAYLAND_DISPLAY"] = self.desktop.wayland_display
        self.addCleanup(self.end_leftovers)

    def end_leftovers(self):
        for pid in self.program_processes():
            os.kill(pid, 9)

    def wait_panel(self, timeout=20):
        """The smiley page as weston shows it, found anywhere on the screen: drawn, and where it
        was in the screenshot before (weston animates a window that appears)."""
        last = []

        def find():
            shot = self.desktop.screenshot()
            try:
                panel = harness.Panel(shot, (0, 0, shot.width, shot.height))
            except AssertionError:
                return None
            x, y = panel.cell(len(self.names) - 1)
            if shot.pixel(x + 2, y + 2) != harness.smiley_colour(0, len(self.names) - 1):
                return None
            settled = last and last[-1] == panel.page
            last.append(panel.page)
            return panel if settled else None

        return wait_until(find, timeout, "the main window on weston's screen")

    def panel_shown(self):
        shot = self.desktop.screenshot()
        try:
            harness.Panel(shot, (0, 0, shot.width, shot.height))
            return True
        except AssertionError:
            return False

    def log(self):
        with open(self.artifact(".log"), errors="replace") as f:
            return f.read()

    def test_xwayland_is_chosen_and_the_code_outlives_the_program(self):
        # Nothing chooses for the program, and the session says Wayland, which Qt would take by
        # itself: the program takes Xwayland, where both displays exist.
        del self.env["QT_QPA_PLATFORM"]
        self.env["XDG_SESSION_TYPE"] = "wayland"
        self.env["DISPLAY"] = self.desktop.xwayland_display
        program = self.start_program()
        panel = self.wait_panel()
        on_xwayland = self.desktop.run(harness.TOOLS["xdotool"], "search", "--name", "^Zelvor$", check=False,
                                       env=self.env).stdout.split()
        self.assertTrue(on_xwayland, "the window is not on Xwayland")

        x, y = panel.cell(0)
        self.desktop.weston_click(x + 25, y + 25)
        code = f"[img]http://127.0.0.1:9/im/osnova/{self.names[0]}[/img]"
        wait_until(lambda: self.desktop.wayland_clipboard() == code, 10, "the code on the Wayland clipboard")

        self.desktop.weston_click(*panel.on_page(*WESTON_CLOSE))
        self.assertEqual(self.wait_exit(program), 0)
        self.assertEqual(self.desktop.wayland_clipboard(), code)
        self.assertEqual(len(self.program_processes()), 1, "one keeper holds the code")

    def test_xwayland_startup_and_hide_on_close_leave_a_window_a_second_start_shows(self):
        del self.env["QT_QPA_PLATFORM"]
        self.env["DISPLAY"] = self.desktop.xwayland_display
        self.write_settings("[Nastroyki]\nSvora4ivat_zakritie=1\n")
        program = self.start_program("/startup")
        # Weston shows a window that asks to start minimised.
        self.wait_panel()
        # A second start ends at once only when the first copy answers it.
        for after in ("a start with an argument", "the close button"):
            second = self.start_program()
            self.assertEqual(self.wait_exit(second, timeout=15), 0)
            panel = self.wait_panel(timeout=10)
            self.assertIsNone(program.poll(), f"{after} ended the program")
            if after == "a start with an argument":
                self.desktop.weston_click(*panel.on_page(*WESTON_CLOSE))

    def test_wayland_itself_title_bar_buttons_second_start_and_nothing_left(self):
        self.assertTrue(os.path.exists(QT_WAYLAND_PLUGIN), "Qt's Wayland plug-in is missing (package qt6-wayland)")
        self.env["QT_QPA_PLATFORM"] = "wayland"
        self.env.pop("DISPLAY", None)
        # A translucent window is asked for, which Wayland cannot give; the smileys move, so the
        # window draws anew while the compositor resizes it.
        self.write_settings("[Nastroyki]\nprozra4=128\nanimaciya=1\n")
        # The client's side of the Wayland protocol in the log, where the requests show.
        self.env["WAYLAND_DEBUG"] = "client"
        program = self.start_program()
        panel = self.wait_panel()
        page = panel.page
        x, y = panel.cell(0)
        self.desktop.weston_click(x + 25, y + 25)
        code = f"[img]http://127.0.0.1:9/im/osnova/{self.names[0]}[/img]"
        wait_until(lambda: self.desktop.wayland_clipboard() == code, 10, "the code on the clipboard")

        def requests(*names):
            """How many of these requests the program has sent its window's role so far."""
            return sum(request in names for request in re.findall(r"-> xdg_toplevel@\d+\.(\w+)\(", self.log()))

        def click_and_back(what, button, landed, repeat=1):
            # Until the compositor acts on the click the window is where it was, so first wait
            # for the requests that show the click landed; then the window must be back at its
            # place and size, and the program still running.
            before = requests(*landed)
            self.desktop.weston_click(*self.wait_panel().on_page(*button), repeat=repeat)
            wait_until(lambda: requests(*landed) >= before + repeat, 10, f"{what} to reach the compositor")
            wait_until(lambda: self.wait_panel(timeout=5).page == page, 10, f"the window's normal size after {what}")
            self.assertIsNone(program.poll(), f"{what} ended the program")

        # Maximised by the compositor, the program asks to be normal again.
        click_and_back("the maximise button", QT_MAXIMISE, ["unset_maximized"])
        # Qt's title bar takes each press as the start of a move (some versions maximise on the
        # second): either way the window must stay as it was.
        click_and_back("a double click on the title bar", QT_TITLE, ["move", "set_maximized"], repeat=2)

        self.desktop.weston_click(*self.wait_panel().on_page(*QT_MINIMISE))
        wait_until(lambda: not self.panel_shown(), 10,
                   "the window to be minimised")
        self.assertIsNone(program.poll(), "minimising ended the program")
        second = self.start_program()
        self.assertEqual(self.wait_exit(second, timeout=15), 0)
        panel = self.wait_panel(timeout=10)

        self.desktop.weston_click(*panel.on_page(*QT_CLOSE))
        self.assertEqual(self.wait_exit(program), 0)
        wait_until(lambda: not self.program_processes(), 10, "no process of the program to be left")
        log = self.log()
        self.assertNotIn("Protocol error", log)
        self.assertEqual(log.count("transparency is not available"), 1, log)
        # Weston keeps what a Wayland program offered.
        self.assertEqual(self.desktop.wayland_clipboard(), code)

    def test_clipboard_keeper_without_an_x_display_ends_at_once(self):
        self.env["QT_QPA_PLATFORM"] = "wayland"
        self.env.pop("DISPLAY", None)
        keeper = harness.spawn([self.executable, "--keep-clipboard"], env=self.env, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(keeper)
        keeper.stdin.write(b"[img]x[/img]")
        keeper.stdin.close()
        self.assertNotEqual(self.wait_exit(keeper, timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
