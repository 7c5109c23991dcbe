"""Probes of what a hostile neighbour can do to a built program, with the figures each gives.

    /usr/bin/python3 bench/hostile_probe.py PROGRAM [probe ...]

PROGRAM is a built "zelvor" (build/Zelvor/zelvor); probes are any of: copy lock channel
half-sent early-toggle big-pictures signals long-mask long-code (all when none is named). Each runs the program as the
end-to-end tests do (a private Xvfb desktop, a portable folder, a web site on 127.0.0.1; for
"copy" and "lock" two local users made with useradd and removed after) and prints one line a
case. It fails on nothing: a probe reports what happened. Run as root (for useradd).
"""

import os
import signal
import socket
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
if len(sys.argv) < 2:
    sys.exit(__doc__)
os.environ["ZELVOR_PROGRAM"] = os.path.abspath(sys.argv[1])
os.environ.setdefault("ZELVOR_E2E_ARTIFACTS", "/tmp/zelvor-hostile-probe")

import gif  # noqa: E402
import harness  # noqa: E402
import test_hostile  # noqa: E402
import test_update  # noqa: E402
from harness import wait_until  # noqa: E402

FIGURES = []


def report(probe, case, **figures):
    line = f"{probe:13} {case:22} " + "  ".join(f"{k}={v}" for k, v in figures.items())
    FIGURES.append(line)
    print(line, flush=True)


def peak_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        return None


def mib(kb):
    return "-" if kb is None else f"{kb / 1024:.0f}MiB"


class Probes:
    def answers(self, window, timeout=5):
        """Whether the window still answers: the smiley page shows again after its tab is clicked."""
        try:
            self.desktop.click(*self.layout.on_page(30, -12))
            wait_until(lambda: harness.drawn_panel(self.desktop, window), timeout, "the smiley page")
            return "yes"
        except AssertionError:
            return "NO"

    def seen_box(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for caption in ("Confirm", "Ошибка", test_update.QUESTION_CAPTION):
                if self.desktop.search("--onlyvisible", "--name", f"^{caption}$"):
                    return caption
            time.sleep(0.1)
        return "none"


class CopyProbe(Probes, test_hostile.PlantedByAnotherUserTest):
    def check_planted(self, kind, planted, squatted):
        for path in planted:
            self.plant(path, kind)
        program, window = self.start_with_window()
        before = harness.resident_kb(program.pid)
        pressed = time.monotonic()
        self.press_update(window)
        box = self.seen_box(12)
        seconds = time.monotonic() - pressed
        if box != "none":
            self.answer(self.dialog(box), "Return")
        responsive = self.answers(window)
        report("copy", kind, box=box, after_s=f"{seconds:.1f}", responsive=responsive,
               rss_before=mib(before), rss_after=mib(harness.resident_kb(program.pid)),
               peak=mib(peak_kb(program.pid)))
        harness.stop_process(program, grace=1)

    def test_copy(self):
        self.serve(test_hostile.ANSWER)
        self.test_a_copy_planted_at_the_fixed_name_decides_nothing()

    def test_lock(self):
        try:
            self.test_a_planted_lock_without_a_runtime_folder_blocks_nothing()
            report("lock", "planted, no runtime", window="yes")
        except AssertionError as error:
            report("lock", "planted, no runtime", window=f"NO ({error})")


class ChannelProbe(Probes, test_hostile.FloodTest):
    def test_channel(self):
        program = self.start_program(nofile=1024)
        self.wait_main_window()
        channel = os.path.join(self.env["XDG_RUNTIME_DIR"], test_hostile.SOCKET)
        try:
            self.connect_silently(channel, 2000, timeout=30)
            taken = "2000"
        except AssertionError as error:
            taken = f"stopped: {error}"
        files = self.open_files(program.pid)
        toggle = self.start_program("--toggle")
        code = self.wait_exit(toggle, timeout=20)
        report("channel", "2000 silent", connections=taken, open_files=files,
               socket_file="present" if os.path.exists(channel) else "GONE", toggle_exit=code)

    def test_half_sent(self):
        self.start_program()
        self.wait_main_window()
        channel = os.path.join(self.env["XDG_RUNTIME_DIR"], test_hostile.SOCKET)
        wait_until(lambda: os.path.exists(channel), 10, "the channel")
        peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        peer.connect(channel)
        peer.send(b"tog")
        peer.settimeout(15)
        sent = time.monotonic()
        try:
            closed = peer.recv(16) == b""
        except socket.timeout:
            closed = False
        held = time.monotonic() - sent
        peer.close()
        report("half-sent", "one line never ended",
               closed_after=f"{held:.1f}s" if closed else f"still open after {held:.0f}s")

    def test_early_toggle(self):
        served = 0
        tries = 5
        folder = os.path.join(self.program_dir, "im", "many")
        os.makedirs(folder)
        picture = gif.smiley((200, 120, 40))
        for i in range(20000):
            with open(os.path.join(folder, f"m{i:05d}.gif"), "wb") as f:
                f.write(picture)
        self.write_category_list([harness.category_line("Много", "many", "http://127.0.0.1:9/im/many/")])
        lock = os.path.join(self.env["XDG_RUNTIME_DIR"], test_hostile.LOCK)
        for _ in range(tries):
            program = self.start_program("/startup")
            wait_until(lambda: os.path.exists(lock), 20, "the lock", interval=0.005)
            toggle = self.start_program("--toggle")
            if self.wait_exit(toggle, timeout=20) == 0:
                try:
                    self.wait_main_window(timeout=30)
                    served += 1
                except AssertionError:
                    pass
            harness.stop_process(program, grace=5)
            # A copy that was killed leaves its lock behind; the next start must not see it.
            if os.path.exists(lock):
                os.remove(lock)
        report("early-toggle", "20,000 pictures", served=f"{served}/{tries}")


    def test_big_pictures(self):
        self.write_big_pictures()
        started = time.monotonic()
        program = self.start_program()
        self.wait_main_window(timeout=60)
        up = time.monotonic() - started
        wait_until(lambda: harness.drawn_panel(self.desktop, self.main_windows()[0]), 30, "the panel")
        time.sleep(3)  # settled
        report("big-pictures", "100 of 2800x2800", window_up_s=f"{up:.2f}",
               rss=mib(harness.resident_kb(program.pid)), peak=mib(peak_kb(program.pid)))


class SignalProbe(Probes, test_hostile.SignalTest):
    def test_long_code(self):
        # A category address of 10 MB in the list makes a code of 10 MB.
        address = "http://127.0.0.1:9/" + "a" * (10 * 1024 * 1024) + "/"
        self.write_category_list([harness.category_line("Основные", "osnova", address)])
        self.write_settings("[Nastroyki]\n")
        program = self.start_program()
        window = self.wait_main_window()
        panel = self.wait_panel_drawn(window, 3)
        x, y = panel.cell(1)
        self.desktop.click(x + 4, y + 4)
        wait_until(lambda: len(self.desktop.clipboard() or "") > 10 * 1024 * 1024, 30, "the code")
        self.close_window(window)
        self.wait_exit(program, timeout=30)
        report("long-code", "10 MB code copied", settings_bytes=os.path.getsize(self.settings_path))
        self.take_clipboard("другой текст")

    def test_signals(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            status = self.copy_then_signal(number)
            written = b"prozra4=255" in self.read_settings()
            kept = self.desktop.clipboard() == self.CODE
            report("signals", signal.Signals(number).name, exit=status, settings_written=written,
                   clipboard_kept=kept)
            self.take_clipboard(f"другой текст {number}")

    def test_long_mask(self):
        self.write_settings("[Nastroyki]\nMaska=[b]*[/b]\n")
        program = self.start_program()
        window = self.wait_main_window()
        self.layout = self.panel(window)
        self.desktop.click(*self.layout.on_page(125, -12))  # "Настройки"
        time.sleep(0.3)
        self.take_clipboard("x" * (10 * 1024 * 1024))
        self.desktop.click(*self.layout.on_page(16 + 68, 64 + 9))  # the mask field
        self.desktop.key("ctrl+a")
        self.desktop.key("ctrl+v")
        time.sleep(1)
        self.close_window(window)
        self.wait_exit(program, timeout=20)
        report("long-mask", "10 MB paste", settings_bytes=os.path.getsize(self.settings_path))


PROBES = {
    "copy": (CopyProbe, "test_copy"), "lock": (CopyProbe, "test_lock"),
    "channel": (ChannelProbe, "test_channel"), "early-toggle": (ChannelProbe, "test_early_toggle"),
    "big-pictures": (ChannelProbe, "test_big_pictures"),
    "half-sent": (ChannelProbe, "test_half_sent"),
    "long-code": (SignalProbe, "test_long_code"),
    "signals": (SignalProbe, "test_signals"), "long-mask": (SignalProbe, "test_long_mask"),
}


def main():
    names = sys.argv[2:] or list(PROBES)
    suite = unittest.TestSuite(PROBES[name][0](PROBES[name][1]) for name in names)
    print(f"program: {os.environ['ZELVOR_PROGRAM']}", flush=True)
    result = unittest.TextTestRunner(verbosity=0, stream=open(os.devnull, "w")).run(suite)
    for failure in result.errors + result.failures:
        print(f"probe could not run: {failure[0]}\n{failure[1]}", file=sys.stderr)
    print("\n".join(FIGURES))


if __name__ == "__main__":
    main()
