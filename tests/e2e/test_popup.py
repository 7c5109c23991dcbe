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

    def open_popup(self, pointer=(300, 250)):
        self.desktop.move_mouse(*pointer)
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


if __name__ == "__main__":
    unittest.main()
