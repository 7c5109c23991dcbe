"""The panel at the pointer on a real desktop: "zelvor --popup" opens it beside the pointer
over the window one was typing in; a keyword and Enter, or a click, puts the smiley's code
into that window (a terminal running `cat`, a browser's text box), the focus is back there,
and the clipboard holds again what it held before (text, or a picture)."""

import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import unittest
import zlib

import harness
from harness import TOOLS, spawn, smiley_colour, wait_until

ADDRESS = "http://127.0.0.1:9/im/osnova/"
KEYWORD = "радуга"
XTERM = "/usr/bin/xterm"
CHROMIUM = "/usr/bin/chromium"
# The global shortcut (Ctrl+Alt+Z unless changed) is a part of its own; the flow through it
# runs wherever the sources hold it.
GLOBAL_SHORTCUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "platform",
                               "GlobalShortcut.h")
PAGE = """<!doctype html><meta charset="utf-8"><title>Форум</title>
<body style="margin:16px;font-family:sans-serif"><p>Ответ в тему</p>
<textarea id="post" style="width:560px;height:260px"></textarea>
<script>
const post = document.getElementById("post");
// Every change of the text box, and where the focus is, reach the test's own server.
post.addEventListener("input", () => fetch("/value", {method: "POST", body: post.value}));
post.addEventListener("focus", () => fetch("/focus", {method: "POST", body: "in"}));
post.addEventListener("blur", () => fetch("/focus", {method: "POST", body: "out"}));
</script>"""


class PageServer:
    """The forum page on 127.0.0.1, and what its text box reports back."""

    def __init__(self):
        self.value = None
        self.focus = None
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = PAGE.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                data = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
                if self.path == "/value":
                    server.value = data
                elif self.path == "/focus":
                    server.focus = data
                self.send_response(204)
                self.end_headers()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.address = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def png(width, height, rgb):
    """A small PNG of one colour, as the clipboard's picture."""
    row = b"\0" + bytes(rgb) * width
    raw = row * height

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class PopupTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, self.names = self.add_category(0, "Основные", "osnova", 9)
        # The keyword names one smiley only: the sixth.
        with open(os.path.join(self.program_dir, "im", "osnova", "keywords.txt"), "w", encoding="utf-8") as f:
            f.write(f"{self.names[5]} = {KEYWORD} цвет\n")
        self.write_category_list([line])
        self.start_program("/startup")
        self.tray_icon()

    # the targets

    def start_terminal(self):
        """xterm running `cat` into a file, uncooked, so each pasted character reaches it."""
        if not os.access(XTERM, os.X_OK):
            raise unittest.SkipTest("xterm is missing (scripts/setup.sh installs it)")
        self.typed = os.path.join(self.root, "typed.txt")
        before = set(self.desktop.search("--class", "^XTerm$"))
        self.processes.append(spawn(
            [XTERM, "-geometry", "80x20+40+60", "-e", "sh", "-c", f"stty -icanon -echo; exec cat > {self.typed}"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        window = wait_until(lambda: [w for w in self.desktop.search("--onlyvisible", "--class", "^XTerm$")
                                     if w not in before], 20, "the terminal's window")[0]
        wait_until(lambda: os.path.exists(self.typed), 10, "cat to open its file")
        self.desktop.activate(window)
        return window

    def start_browser(self):
        """Debian's chromium showing the forum page, the focus in its text box."""
        if not os.access(CHROMIUM, os.X_OK):
            raise unittest.SkipTest("chromium is missing (scripts/setup.sh installs it)")
        self.page = PageServer()
        self.addCleanup(self.page.stop)
        profile = tempfile.mkdtemp(prefix="chromium-", dir=self.root)
        before = set(self.desktop.search("--class", "^Chromium$"))
        self.processes.append(spawn(
            [CHROMIUM, "--no-sandbox", f"--user-data-dir={profile}", "--no-first-run",
             "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--window-position=20,40", "--window-size=640,420", f"--app={self.page.address}"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        window = wait_until(lambda: [w for w in self.desktop.search("--onlyvisible", "--class", "^Chromium$")
                                     if w not in before and self.desktop.geometry(w)[2] > 200], 60,
                            "the browser's window")[0]
        self.desktop.activate(window)
        x, y, _, _ = self.desktop.geometry(window)
        # A click into the text box gives it the caret.
        wait_until(lambda: (self.desktop.click(x + 100, y + 120), self.page.focus == "in")[1], 30,
                   "the text box to take the focus")
        return window

    def terminal_text(self):
        with open(self.typed, encoding="utf-8", errors="replace") as f:
            return f.read()

    # the panel

    def popups(self):
        return [window for window, geometry in self.desktop.visible_windows("--name", "^Zelvor$").items()
                if geometry[2:] != harness.WINDOW_SIZE]

    def open_popup(self, pointer=(300, 250), keys=None):
        """Opens the panel with "--popup", or by pressing `keys` (the global shortcut)."""
        self.desktop.move_mouse(*pointer)
        if keys:
            self.desktop.key(keys)
        else:
            result = subprocess.run([self.executable, "--popup"], env=self.env, timeout=20, capture_output=True)
            self.assertEqual(result.returncode, 0, result.stderr)
        popup = wait_until(self.popups, 10, "the panel at the pointer")[0]
        geometry = self.desktop.geometry(popup)
        # Beside the pointer, below and to its right where there is room.
        self.assertTrue(0 < geometry[0] - pointer[0] <= 8 and 0 < geometry[1] - pointer[1] <= 8, geometry)
        return popup, geometry

    def wait_shows(self, geometry, index):
        """The panel shows smiley `index` of the fixture category somewhere; returns its centre."""
        x, y, w, h = geometry

        def found():
            box = self.desktop.screenshot().find(smiley_colour(0, index), x, y, x + w, y + h)
            return ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2) if box else None

        return wait_until(found, 10, f"smiley {index} in the panel")

    def set_clipboard(self, data, target=None):
        args = [TOOLS["xclip"], "-quiet", "-i", "-selection", "clipboard"] + (["-t", target] if target else [])
        owner = spawn(args, env=self.desktop.env(), stdin=subprocess.PIPE,
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(owner)
        owner.stdin.write(data)
        owner.stdin.close()
        wait_until(lambda: self.clipboard_bytes(target or "UTF8_STRING") == data, 10, "xclip to own the clipboard")

    def clipboard_bytes(self, target):
        result = self.desktop.run(TOOLS["xclip"], "-o", "-selection", "clipboard", "-t", target,
                                  check=False, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def code(self, index):
        return f"[img]{ADDRESS}{self.names[index]}[/img]"

    # the tests

    def test_keyword_and_enter_paste_into_the_terminal_and_the_clipboard_comes_back(self):
        terminal = self.start_terminal()
        before = "прежний текст".encode()
        self.set_clipboard(before)
        popup, geometry = self.open_popup()
        self.desktop.type_text(KEYWORD)
        self.wait_shows(geometry, 5)
        self.keep_screenshot("-typed")
        self.desktop.key("Return")
        wait_until(lambda: self.terminal_text() == self.code(5), 10, "the code in the terminal")
        wait_until(lambda: not self.popups(), 10, "the panel to close")
        self.assertEqual(self.desktop.xdotool("getactivewindow").strip(), str(terminal))
        wait_until(lambda: self.clipboard_bytes("UTF8_STRING") == before, 10,
                   "the clipboard to hold its text again")

    def test_the_global_shortcut_a_keyword_and_enter_paste_into_the_terminal(self):
        if not os.path.exists(GLOBAL_SHORTCUT):
            raise unittest.SkipTest("this build has no global shortcut")
        terminal = self.start_terminal()
        before = "прежний текст".encode()
        self.set_clipboard(before)
        popup, geometry = self.open_popup(keys="ctrl+alt+z")
        self.desktop.type_text(KEYWORD)
        self.wait_shows(geometry, 5)
        self.desktop.key("Return")
        wait_until(lambda: self.terminal_text() == self.code(5), 10, "the code in the terminal")
        self.assertEqual(self.desktop.xdotool("getactivewindow").strip(), str(terminal))
        wait_until(lambda: self.clipboard_bytes("UTF8_STRING") == before, 10,
                   "the clipboard to hold its text again")

    def test_click_pastes_and_a_picture_on_the_clipboard_comes_back_whole(self):
        terminal = self.start_terminal()
        picture = png(7, 5, (200, 30, 90))
        self.set_clipboard(picture, "image/png")
        popup, geometry = self.open_popup()
        x, y = self.wait_shows(geometry, 2)
        self.desktop.click(x, y)
        wait_until(lambda: self.terminal_text() == self.code(2), 10, "the code in the terminal")
        self.assertEqual(self.desktop.xdotool("getactivewindow").strip(), str(terminal))
        wait_until(lambda: self.clipboard_bytes("image/png") == picture, 10,
                   "the clipboard to hold the picture again")

    def test_keyword_and_enter_paste_into_the_browsers_text_box(self):
        browser = self.start_browser()
        before = "черновик ответа".encode()
        self.set_clipboard(before)
        popup, geometry = self.open_popup((330, 200))
        self.desktop.type_text(KEYWORD)
        self.wait_shows(geometry, 5)
        self.keep_screenshot("-over-browser")
        self.desktop.key("Return")
        wait_until(lambda: self.page.value == self.code(5), 15, "the code in the text box")
        self.assertEqual(self.desktop.xdotool("getactivewindow").strip(), str(browser))
        self.assertEqual(self.page.focus, "in")
        wait_until(lambda: self.clipboard_bytes("UTF8_STRING") == before, 10,
                   "the clipboard to hold its text again")

        # A click pick goes to the same place, after what is there.
        popup, geometry = self.open_popup((330, 200))
        x, y = self.wait_shows(geometry, 3)
        self.desktop.click(x, y)
        wait_until(lambda: self.page.value == self.code(5) + self.code(3), 15, "the second code in the text box")
        wait_until(lambda: self.clipboard_bytes("UTF8_STRING") == before, 10,
                   "the clipboard to hold its text again")

    def test_escape_closes_and_gives_the_focus_back_with_nothing_typed(self):
        terminal = self.start_terminal()
        self.set_clipboard(b"kept")
        self.open_popup()
        self.desktop.type_text(KEYWORD)
        self.desktop.key("Escape")
        wait_until(lambda: not self.popups(), 10, "the panel to close")
        wait_until(lambda: self.desktop.xdotool("getwindowfocus").strip() == str(terminal), 10,
                   "the focus back on the terminal")
        self.assertEqual(self.terminal_text(), "")
        self.assertEqual(self.clipboard_bytes("UTF8_STRING"), b"kept")



PORTAL = "/usr/libexec/xdg-desktop-portal"
BACKEND = "org.freedesktop.impl.portal.desktop.zelvortest"
SHORTCUTS_BACKEND = "org.freedesktop.impl.portal.desktop.zelvorshortcuts"


class PortalPopupTest(harness.DesktopTestCase):
    """A Wayland session, where the paste goes through the desktop portal's RemoteDesktop
    keyboard: the real frontend on the desktop's private session bus, with a backend of the
    tests' own that records what it is asked. The program takes the session for a Wayland one
    by WAYLAND_DISPLAY; its panel runs on the X server as it does on Xwayland."""

    @classmethod
    def make_desktop(cls, home):
        return harness.Desktop(home, session_bus=True)

    def setUp(self):
        super().setUp()
        if not os.access(PORTAL, os.X_OK):
            raise unittest.SkipTest("xdg-desktop-portal is missing (scripts/setup.sh installs it)")
        line, self.names = self.add_category(0, "Основные", "osnova", 9)
        with open(os.path.join(self.program_dir, "im", "osnova", "keywords.txt"), "w", encoding="utf-8") as f:
            f.write(f"{self.names[5]} = {KEYWORD}\n")
        self.write_category_list([line])
        self.env["WAYLAND_DISPLAY"] = "wayland-zelvor-test"
        self.calls_path = os.path.join(self.root, "portal-calls.jsonl")

    def start_portal(self, mode, shortcuts=None):
        """With `shortcuts`, the portal has the tests' GlobalShortcuts backend too, given these
        commands first; returns it."""
        portals = os.path.join(self.root, "portals")
        os.makedirs(portals)
        with open(os.path.join(portals, "zelvortest.portal"), "w") as f:
            f.write(f"[portal]\nDBusName={BACKEND}\nInterfaces=org.freedesktop.impl.portal.RemoteDesktop;\n"
                    "UseIn=zelvortest\n")
        env = dict(self.env, XDG_DESKTOP_PORTAL_DIR=portals, XDG_CURRENT_DESKTOP="zelvortest")
        shortcuts_backend = None
        if shortcuts is not None:
            with open(os.path.join(portals, "zelvorshortcuts.portal"), "w") as f:
                f.write(f"[portal]\nDBusName={SHORTCUTS_BACKEND}\n"
                        "Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;\nUseIn=zelvortest\n")
            shortcuts_backend = spawn(
                ["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "shortcuts_portal_backend.py"), SHORTCUTS_BACKEND],
                env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            self.processes.append(shortcuts_backend)
            self.addCleanup(shortcuts_backend.stdout.close)
            self.assertEqual(harness.read_line(shortcuts_backend.stdout, 20, "the shortcuts backend"), "ready")
            shortcuts_backend.stdin.write("".join(f"{command}\n" for command in shortcuts).encode())
            shortcuts_backend.stdin.flush()
        backend = spawn(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         "portal_remote_desktop.py"), BACKEND, mode, self.calls_path],
                        env=env, stdout=subprocess.PIPE)
        self.processes.append(backend)
        harness.read_line(backend.stdout, 20, "the portal backend to start")
        backend.stdout.close()
        # The frontend reads the backend's properties when it starts: the backend comes first.
        os.makedirs(harness.ARTIFACTS, exist_ok=True)
        with open(self.artifact("-portal.log"), "wb") as log:
            self.processes.append(spawn([PORTAL, "--replace", "--verbose"], env=env,
                                        stdout=log, stderr=subprocess.STDOUT))
        wait_until(lambda: b"true" in self.desktop.run(
            "/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
            "string:org.freedesktop.portal.Desktop", env=self.env).stdout, 20, "the portal frontend")
        return shortcuts_backend

    def calls(self, name=None):
        if not os.path.exists(self.calls_path):
            return []
        with open(self.calls_path, encoding="utf-8") as f:
            entries = [json.loads(line) for line in f if line.strip()]
        return [e for e in entries if name is None or e["call"] == name]

    def pick(self):
        """Opens the panel, types the keyword and picks its one match with Enter."""
        _, geometry = self.open_popup()
        self.desktop.type_text(KEYWORD)
        self.wait_shows(geometry, 5)
        self.desktop.key("Return")
        wait_until(lambda: not self.popups(), 10, "the panel to close")

    popups = PopupTest.popups
    open_popup = PopupTest.open_popup
    wait_shows = PopupTest.wait_shows
    set_clipboard = PopupTest.set_clipboard
    clipboard_bytes = PopupTest.clipboard_bytes
    code = PopupTest.code

    def notices(self):
        return self.desktop.search("--onlyvisible", "--name", "^Zelvor: вставка$")

    def test_the_keyboard_is_asked_for_once_and_types_each_paste(self):
        self.start_portal("allow")
        program = self.start_program("/startup")
        self.tray_icon()
        before = "прежний текст".encode()
        self.set_clipboard(before)
        self.pick()
        paste = [[0xffe3, 1], [0x76, 1], [0x76, 0], [0xffe3, 0]]
        keys = lambda: [[c["keysym"], c["state"]] for c in self.calls("NotifyKeyboardKeysym")]
        try:
            wait_until(lambda: keys() == paste, 15, "the paste's key events at the backend")
        except AssertionError as error:
            raise AssertionError(f"{error}; the backend was asked: {self.calls()}") from None
        self.assertEqual([c["types"] for c in self.calls("SelectDevices")], [1])
        wait_until(lambda: self.clipboard_bytes("UTF8_STRING") == before, 10, "the clipboard's text back")
        # The session stays: the next paste asks nothing more.
        self.pick()
        wait_until(lambda: keys() == paste * 2, 15, "the second paste's key events")
        self.assertEqual(len(self.calls("Start")), 1)
        self.assertEqual(self.notices(), [])
        # The portal's token for the next start is kept where only the user may read it.
        token = os.path.join(self.program_dir, "RemoteDesktop.token")
        with open(token) as f:
            self.assertEqual(f.read(), "granted-keyboard-1")
        self.assertEqual(os.stat(token).st_mode & 0o777, 0o600)

        # The next start hands the token to the portal with its request for a keyboard. (Debian
        # 12's frontend speaks the interface's first version and does not pass it on to its
        # backend, which therefore asks again; a frontend of the second version does.)
        subprocess.run([self.executable, "--quit"], env=self.env, timeout=20, check=True)
        self.wait_exit(program)
        monitor_log = os.path.join(self.root, "monitor.txt")
        with open(monitor_log, "wb") as out:
            monitor = spawn(["/usr/bin/dbus-monitor", "--session",
                             "type='method_call',interface='org.freedesktop.portal.RemoteDesktop',"
                             "member='SelectDevices'"], env=self.env, stdout=out, stderr=subprocess.DEVNULL)
        self.processes.append(monitor)
        self.start_program("/startup")
        self.tray_icon()
        self.pick()
        wait_until(lambda: keys() == paste * 3, 15, "the paste's key events after the restart")

        def token_sent():
            with open(monitor_log, encoding="utf-8", errors="replace") as f:
                text = f.read()
            return "member=SelectDevices" in text and 'string "granted-keyboard-1"' in text

        wait_until(token_sent, 10, "the kept token in the request for the keyboard")

    def test_a_paste_while_the_shortcut_waits_for_the_user_takes_only_its_own_answers(self):
        """The shortcut's binding and the paste's keyboard asked of the portal at the same time:
        each client listens to its own requests only, however many each has made."""
        shortcuts = self.start_portal("allow", shortcuts=["hold"])
        self.start_program("/startup")
        self.tray_icon()
        self.assertEqual(harness.read_line(shortcuts.stdout, 20, "the program's session").split()[0], "session")
        self.assertEqual(harness.read_line(shortcuts.stdout, 20, "the program's shortcut").split()[0], "bound")
        # The binding waits for the user; meanwhile a paste asks for, and gets, the keyboard.
        self.pick()
        paste = [[0xffe3, 1], [0x76, 1], [0x76, 0], [0xffe3, 0]]
        keys = lambda: [[c["keysym"], c["state"]] for c in self.calls("NotifyKeyboardKeysym")]
        wait_until(lambda: keys() == paste, 15, "the paste's key events at the backend")
        # Then the user agrees to the shortcut: it is bound, and its press opens the panel.
        shortcuts.stdin.write(b"release\n")
        shortcuts.stdin.flush()
        self.desktop.move_mouse(320, 240)

        def opened():
            shortcuts.stdin.write(b"activate popup\n")
            shortcuts.stdin.flush()
            return self.popups()

        wait_until(opened, 10, "the panel at the pointer from the shortcut")
        with open(self.artifact(".log"), encoding="utf-8", errors="replace") as f:
            self.assertNotIn("Zelvor:", f.read())

    def test_a_refusal_leaves_the_code_on_the_clipboard_and_is_said_once(self):
        self.start_portal("refuse")
        self.start_program("/startup")
        self.tray_icon()
        self.set_clipboard(b"before")
        self.pick()
        wait_until(lambda: self.calls("Start"), 15, "the backend to be asked")
        wait_until(self.notices, 10, "the notice that the code stays on the clipboard")
        self.assertEqual(self.clipboard_bytes("UTF8_STRING"), self.code(5).encode())
        self.assertEqual(self.calls("NotifyKeyboardKeysym"), [])
        # Closed, the notice does not come again, nor is the user asked again.
        wait_until(lambda: not self.notices(), 15, "the notice to go")
        self.set_clipboard(b"between")
        self.pick()
        wait_until(lambda: self.clipboard_bytes("UTF8_STRING") == self.code(5).encode(), 10,
                   "the second code on the clipboard")
        harness.hold_for(lambda: not self.notices(), 1.0, "no second notice")
        self.assertEqual(len(self.calls("Start")), 1)


if __name__ == "__main__":
    unittest.main()
