"""The update check against a web site of the test's own on 127.0.0.1: the start-up check, the
"Обновить" button with its watchdog, the question and what reaches the desktop's opener."""

import http.server
import os
import socket
import stat
import threading
import time
import unittest

import harness
from harness import hold_for, wait_until

QUESTION_CAPTION = 'Новая версия "Zelvor"'
UP_TO_DATE = "На данный момент установленная версия (1.3.4.0) является самой новой."
ERROR_TEXT = "При обновлении произошла ошибка! Возможно, вы отключены от интернета."
REFUSED = ('Адрес для скачивания не открыт: открываются только веб-адреса, начинающиеся с "http://" '
           'или "https://".')
COPY_NAME = "fghDg6nbx9gSA.tmp"
BUTTON = (304, 118, 73, 18)  # "Обновить" within the settings page
# The download's bounds: whole answers only up to 64 KiB, the whole exchange within 10 s.
MAX_BYTES = 64 * 1024
TIMEOUT = 10
OVERSIZED = 64 * 1024 * 1024


class Site:
    """An HTTP server on 127.0.0.1 in a thread of the test, answering "/update/update.txt" as
    told. It stops with the test; no answer lasts longer than `limit` seconds."""

    def __init__(self, limit=40):
        self.answer = ("ok", 200, b"")
        self.requests = []          # (path, user agent)
        self.sent = []              # bytes of the body each answer got out before it ended
        self.limit = limit
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                site.requests.append((self.path, self.headers.get("User-Agent")))
                if self.path != "/update/update.txt":
                    self.reply(404, b"not here\n")
                    return
                kind, status, body = site.answer
                if kind == "ok":
                    self.reply(status, body)
                elif kind == "endless":
                    self.stream(b"1.9.9.9|http://127.0.0.1/never\r\n", lambda: b"x", pause=0.5)
                elif kind == "oversized":
                    self.stream(b"1.9.9.9|http://127.0.0.1/large\r\n", lambda: b"y" * 65536,
                                pause=0.0, total=OVERSIZED)

            def reply(self, status, body):
                self.send_response(status)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)
                site.sent.append(len(body))

            def stream(self, head, more, pause, total=None):
                # No length announced: the answer ends when the server closes, which an
                # endless one never does on its own (until the site's limit).
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Connection", "close")
                self.end_headers()
                sent = 0
                deadline = time.monotonic() + site.limit
                try:
                    self.wfile.write(head)
                    sent += len(head)
                    while time.monotonic() < deadline and (total is None or sent < total):
                        chunk = more()
                        self.wfile.write(chunk)
                        self.wfile.flush()
                        sent += len(chunk)
                        if pause:
                            time.sleep(pause)
                except OSError:
                    pass  # the program hung up
                site.sent.append(sent)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, kwargs={"poll_interval": 0.1},
                                       daemon=True)
        self.thread.start()

    @property
    def base(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def free_port():
    """A port on 127.0.0.1 where nothing listens."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class UpdateTestCase(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])
        self.site = Site()
        self.addCleanup(self.site.stop)
        self.env["ZELVOR_SITE"] = self.site.base
        for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                     "no_proxy", "NO_PROXY"):
            self.env.pop(name, None)
        # The desktop's opener is xdg-open: a stand-in first on PATH writes down what it is given.
        bin_folder = os.path.join(self.root, "bin")
        os.makedirs(bin_folder)
        self.opened_log = os.path.join(self.root, "opened.txt")
        opener = os.path.join(bin_folder, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{self.opened_log}"\n')
        os.chmod(opener, stat.S_IRWXU)
        self.env["PATH"] = bin_folder + os.pathsep + self.env.get("PATH", "/usr/bin:/bin")
        # The copy lives in a folder of the user's own inside the shared temporary folder.
        self.private_folder = os.path.join(self.env["TEMP"], f"zelvor-{os.geteuid()}")
        self.copy_path = os.path.join(self.private_folder, COPY_NAME)

    # the site and the opener

    def serve(self, body, status=200):
        self.site.answer = ("ok", status, body)

    def descriptor(self, version, address):
        self.serve(f'"{version}"|"{address}"\r\n'.encode("cp1251"))

    def opened(self):
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as f:
            return f.read().splitlines()

    # the program's windows

    def dialog(self, caption, timeout=20):
        return wait_until(lambda: self.desktop.search("--onlyvisible", "--name", f"^{caption}$"), timeout,
                          f"the box {caption!r}")[0]

    def dialogs(self):
        """Every visible window of the program other than its main window and the tray icon."""
        found = []
        for caption in ("Confirm", "Ошибка", QUESTION_CAPTION, "Error", "Information"):
            found += self.desktop.search("--onlyvisible", "--name", f"^{caption}$")
        return found

    def dialog_text(self, window):
        """The box's text, as the box itself copies it with Ctrl+C (its caption, its text and
        its buttons between lines of dashes); a line break in it comes back as "\\n"."""
        before = self.desktop.clipboard()
        self.desktop.activate(window)
        self.desktop.key("ctrl+c")
        copied = wait_until(lambda: (text := self.desktop.clipboard()) != before and text, 10,
                            "the box's text on the clipboard")
        parts = copied.split("---------------------------\n")
        self.assertEqual(len(parts), 5, copied)
        self.assertEqual(parts[1], self.desktop.title(window) + "\n")
        return parts[2].removesuffix("\n").replace("\r", "\n")

    def answer(self, window, key):
        self.desktop.activate(window)
        self.desktop.key(key)
        wait_until(lambda: window not in self.desktop.search("--onlyvisible", "--name", "."), 10,
                   "the box to close")

    def start_with_window(self, settings=""):
        self.write_settings("[Nastroyki]\n" + settings)
        program = self.start_program()
        window = self.wait_main_window()
        return program, window

    def button_area(self, window):
        """The "Обновить" button on screen as (x0, y0, x1, y1), end-exclusive."""
        x, y = self.layout.on_page(BUTTON[0], BUTTON[1])
        return x, y, x + BUTTON[2], y + BUTTON[3]

    def press_update(self, window):
        """Opens the settings page and presses "Обновить"; returns the time of the press."""
        self.layout = self.panel(window)
        self.show_page(self.layout, "settings")
        area = self.button_area(window)
        self.desktop.move_mouse(area[0] - 40, area[3] + 40)  # away from the button: no hover look
        self.enabled_look = self.desktop.settled_area(area, what="the button")
        x0, y0, x1, y1 = area
        pressed = time.monotonic()
        self.desktop.click((x0 + x1) // 2, (y0 + y1) // 2)
        return pressed


class NewVersionTest(UpdateTestCase):
    def test_startup_check_asks_and_yes_opens_the_download_address(self):
        address = "http://127.0.0.1:1/files/zelvor-1.4.zip?from=update"
        self.descriptor("1.4.0.0", address)
        self.start_with_window("obnovlenie=1\n")

        box = self.dialog(QUESTION_CAPTION, timeout=25)
        self.assertEqual(self.site.requests, [("/update/update.txt", "zelvor")])
        self.assertEqual(self.dialog_text(box), "Вышла новая версия: 1.4.0.0\nСкачать?")
        self.keep_screenshot("-question")
        self.assertEqual(self.opened(), [])

        self.answer(box, "Return")  # Yes is the default button
        self.assertEqual(wait_until(self.opened, 10, "the opener to be called"), [address])
        self.assertEqual(self.dialogs(), [])

    def test_no_opens_nothing(self):
        self.descriptor("1.3.4.1", "http://127.0.0.1:1/z.zip")
        program, window = self.start_with_window()
        self.press_update(window)
        box = self.dialog(QUESTION_CAPTION)
        self.answer(box, "Escape")  # No
        hold_for(lambda: not self.opened() and program.poll() is None, 1.0,
                 "nothing opened and the program running")

    def test_address_that_is_not_a_web_address_opens_nothing_and_says_why(self):
        # (other schemes and malformed addresses are covered by the window tests)
        for address in ("file:///etc/passwd", "/usr/bin/xterm"):
            with self.subTest(address):
                self.descriptor("1.4.0.0", address)
                program, window = self.start_with_window()
                self.press_update(window)
                self.answer(self.dialog(QUESTION_CAPTION), "Return")

                box = self.dialog(QUESTION_CAPTION)
                self.assertEqual(self.dialog_text(box), REFUSED)
                self.keep_screenshot("-refused")
                self.answer(box, "Return")
                hold_for(lambda: not self.opened(), 1.0, "nothing opened")
                harness.stop_process(program)
                self.wait_exit(program)


class ManualCheckTest(UpdateTestCase):
    def test_up_to_date_shows_the_confirmation(self):
        self.descriptor("1.3.4.0", "http://127.0.0.1:1/z.zip")
        _, window = self.start_with_window()
        self.press_update(window)
        box = self.dialog("Confirm")
        self.assertEqual(self.dialog_text(box), UP_TO_DATE)
        self.keep_screenshot("-up-to-date")
        self.answer(box, "Return")
        self.assertEqual(self.site.requests, [("/update/update.txt", "zelvor")])

    def test_server_down_shows_the_error_after_the_watchdog_and_the_button_stays_disabled(self):
        self.env["ZELVOR_SITE"] = f"http://127.0.0.1:{free_port()}"
        _, window = self.start_with_window()
        pressed = self.press_update(window)
        box = self.dialog("Ошибка")
        # Nothing is shown before the watchdog's first look, 3 s after the press.
        self.assertGreaterEqual(time.monotonic() - pressed, 2.9)
        self.assertEqual(self.dialog_text(box), ERROR_TEXT)
        self.keep_screenshot("-offline")
        self.answer(box, "Return")
        # Judged, so removed: a later check starts from no copy.
        self.assertFalse(os.path.lexists(self.copy_path))

        # The button is drawn disabled, and pressing it again starts nothing: no box in longer
        # than the watchdog takes to give one.
        area = self.button_area(window)
        self.desktop.move_mouse(area[0] - 40, area[3] + 40)
        self.assertNotEqual(self.desktop.settled_area(area, what="the button"), self.enabled_look)
        self.desktop.click((area[0] + area[2]) // 2, (area[1] + area[3]) // 2)
        hold_for(lambda: not self.dialogs(), 4.5, "no box after a second press")

    def test_error_page_of_several_lines_shows_the_error(self):
        page = b"<html>\r\n<head><title>404 Not Found</title></head>\r\n<body>Not Found</body>\r\n</html>\r\n"
        self.serve(page, status=404)
        _, window = self.start_with_window()
        self.press_update(window)
        box = self.dialog("Ошибка")
        self.assertEqual(self.dialog_text(box), ERROR_TEXT)
        self.answer(box, "Return")
        # The page was judged by its lines and compared no further; nothing of it is left.
        self.assertEqual(os.listdir(self.private_folder), [])
        self.assertEqual(self.dialogs(), [])

    def test_endless_or_oversized_answer_ends_within_the_bounds(self):
        for kind in ("endless", "oversized"):
            with self.subTest(kind):
                self.site.answer = (kind, 200, b"")
                self.site.sent.clear()
                program, window = self.start_with_window()
                pressed = self.press_update(window)
                box = self.dialog("Ошибка", timeout=TIMEOUT + 15)
                # The cut answer is not kept: the copy was empty and, judged, is gone; no part
                # file was left behind.
                self.assertEqual(os.listdir(self.private_folder), [])
                # The program hung up well before the site's own limit and the full size.
                wait_until(lambda: self.site.sent, 10, "the answer to end")
                self.assertLess(time.monotonic() - pressed, self.site.limit - 10)
                if kind == "oversized":
                    self.assertLess(self.site.sent[0], OVERSIZED)
                self.answer(box, "Return")
                self.assertEqual(self.dialogs(), [])
                self.assertIsNone(program.poll())
                harness.stop_process(program)
                self.wait_exit(program)


class StartupCheckTest(UpdateTestCase):
    def test_startup_check_is_silent_when_nothing_is_new(self):
        body = '"1.3.4.0"|"http://127.0.0.1:1/z.zip"\r\n'.encode()
        self.serve(body)
        program, _ = self.start_with_window("obnovlenie=1\n")
        wait_until(lambda: self.site.sent, 20, "the start-up check's answer")
        # Judged by the worker alone and removed, so it cannot stand for a later check's answer.
        wait_until(lambda: os.path.isdir(self.private_folder) and not os.listdir(self.private_folder),
                   10, "the judged copy to be removed")
        hold_for(lambda: not self.dialogs() and not self.opened() and program.poll() is None, 2.0,
                 "no box, nothing opened and the program running")


if __name__ == "__main__":
    unittest.main()
