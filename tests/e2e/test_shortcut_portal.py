"""The global shortcut on a Wayland session, where only the desktop portal can give one: the
real xdg-desktop-portal frontend on a private session bus, in front of a GlobalShortcuts
backend of the test's own. The program runs on the X server as an X client of a Wayland
session does (XDG_SESSION_TYPE=wayland), so that it must not grab the key itself."""

import os
import subprocess
import sys
import unittest

import dbus

import harness
from harness import wait_until

FRONTEND = "/usr/libexec/xdg-desktop-portal"
BACKEND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shortcuts_portal_backend.py")
GRABBER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "key_grabber.py")
BACKEND_NAME = "org.freedesktop.impl.portal.desktop.zelvortest"
DESKTOP_NAME = "zelvortest"
HINT = "«zelvor --popup»"


class PortalTestCase(harness.DesktopTestCase):
    # Whether the desktop's portal folder holds the test's backend.
    with_backend = True

    @classmethod
    def make_desktop(cls, home):
        return harness.Desktop(home, session_bus=True)

    def setUp(self):
        super().setUp()
        if not os.access(FRONTEND, os.X_OK):
            raise RuntimeError("xdg-desktop-portal is missing (scripts/setup.sh installs it)")
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])
        portals = os.path.join(self.root, "portals")
        os.makedirs(portals)
        if self.with_backend:
            # The frontend of Debian 12 (1.16) picks a backend by its UseIn, matched against
            # XDG_CURRENT_DESKTOP.
            with open(os.path.join(portals, "zelvortest.portal"), "w") as f:
                f.write(f"[portal]\nDBusName={BACKEND_NAME}\n"
                        f"Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;\nUseIn={DESKTOP_NAME}\n")
            self.backend = harness.spawn([sys.executable, BACKEND, BACKEND_NAME], env=self.env,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            self.addCleanup(self.backend.stdout.close)
            self.addCleanup(harness.stop_process, self.backend)
            self.assertEqual(self.next_from_backend("the backend"), "ready")
        portal_env = dict(self.env, XDG_DESKTOP_PORTAL_DIR=portals, XDG_CURRENT_DESKTOP=DESKTOP_NAME)
        with open(self.artifact("-portal.log"), "wb") as log:
            frontend = harness.spawn([FRONTEND, "--replace", "--verbose"], env=portal_env,
                                     stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(harness.stop_process, frontend)
        bus = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        self.addCleanup(bus.close)
        wait_until(lambda: bus.name_has_owner("org.freedesktop.portal.Desktop"), 20, "the portal's frontend")
        # The program is an X client of a Wayland session.
        self.env["XDG_SESSION_TYPE"] = "wayland"

    def next_from_backend(self, what):
        return harness.read_line(self.backend.stdout, 20, what)

    def popups(self):
        return [window for window, geometry in self.desktop.visible_windows("--name", "^Zelvor$").items()
                if geometry[2:] != harness.WINDOW_SIZE and geometry[2] > 40]

    def log(self):
        with open(self.artifact(".log"), encoding="utf-8", errors="replace") as f:
            return f.read()

    def probe(self, keys):
        return subprocess.run([sys.executable, GRABBER, "probe", keys], env=self.env,
                              capture_output=True, text=True, timeout=20, check=True).stdout.strip()


class ShortcutPortalTest(PortalTestCase):
    def test_the_program_binds_its_shortcut_through_the_portal(self):
        self.start_program()
        self.wait_main_window()
        words = self.next_from_backend("the program's session").split()
        self.assertEqual(words[0], "session")
        session = words[1]
        self.assertEqual(self.next_from_backend("the program's shortcut"), f"bound {session} popup=CTRL+ALT+z")
        # Nothing grabbed on the X server: the portal is the one way on this session.
        self.assertEqual(self.probe("ctrl+alt+z"), "free")
        self.assertNotIn("Zelvor:", self.log())

        # The desktop's press, through the frontend, opens the panel at the pointer.
        self.desktop.move_mouse(320, 240)
        self.backend.stdin.write(b"activate popup\n")
        self.backend.stdin.flush()
        popup = wait_until(self.popups, 10, "the panel at the pointer")[0]
        x, y, _, _ = self.desktop.geometry(popup)
        self.assertTrue(0 < x - 320 <= 8 and 0 < y - 240 <= 8, (x, y))
        self.keep_screenshot("-activated")

        # A session the desktop ends is said, not kept as if it still worked.
        self.backend.stdin.write(b"close\n")
        self.backend.stdin.flush()
        wait_until(lambda: "сеанс закрыт рабочим столом" in self.log(), 10, "the message on the standard error stream")
        self.assertIn(HINT, self.log())

    def test_a_refusal_is_said_once_and_the_program_runs_on(self):
        self.backend.stdin.write(b"refuse\n")
        self.backend.stdin.flush()
        program = self.start_program()
        self.wait_main_window()
        self.assertEqual(self.next_from_backend("the program's session").split()[0], "session")
        self.assertEqual(self.next_from_backend("the program's shortcut").split()[0], "bound")
        wait_until(lambda: "назначить не удалось" in self.log(), 10, "the message on the standard error stream")
        harness.hold_for(lambda: program.poll() is None, 1.0, "the program running")
        log = self.log()
        self.assertEqual(log.count("Zelvor:"), 1, log)
        self.assertIn(HINT, log)
        self.assertEqual(self.probe("ctrl+alt+z"), "free")


class WaylandShortcutPortalTest(PortalTestCase):
    """On Wayland itself (weston, Qt's Wayland plug-in) the program finds the session by its
    connection alone."""

    @classmethod
    def make_desktop(cls, home):
        return harness.Desktop(home, tray=None, session_bus=True, weston=True)

    def setUp(self):
        super().setUp()
        del self.env["XDG_SESSION_TYPE"]
        self.env.update(WAYLAND_DISPLAY=self.desktop.wayland_display, QT_QPA_PLATFORM="wayland")

    def test_the_program_on_wayland_binds_its_shortcut_through_the_portal(self):
        program = self.start_program()
        words = self.next_from_backend("the program's session").split()
        self.assertEqual(words[0], "session")
        self.assertEqual(self.next_from_backend("the program's shortcut"), f"bound {words[1]} popup=CTRL+ALT+z")
        harness.hold_for(lambda: program.poll() is None, 1.0, "the program running")
        self.assertNotIn("Zelvor:", self.log())


class NoShortcutPortalTest(PortalTestCase):
    """A desktop whose portal has no GlobalShortcuts (GNOME's on Debian 12, for one)."""

    with_backend = False

    def test_a_desktop_without_the_interface_is_said_once(self):
        program = self.start_program()
        self.wait_main_window()
        wait_until(lambda: "не даёт программам" in self.log(), 20, "the message on the standard error stream")
        harness.hold_for(lambda: program.poll() is None, 1.0, "the program running")
        log = self.log()
        self.assertEqual(log.count("Zelvor:"), 1, log)
        self.assertIn(HINT, log)


if __name__ == "__main__":
    unittest.main()
