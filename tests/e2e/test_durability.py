"""Nothing lost: the copied code stays on the clipboard after the program ends (or goes to the
clipboard manager); a close that cannot write its settings says so once and still ends; a
program killed at any moment around its close leaves the settings file old or new, whole, and
the next start removes what the interrupted write left."""

import os
import random
import select
import signal
import subprocess
import sys
import time
import unittest

import harness
from harness import hold_for, smiley_colour, wait_until

ADDRESS = "http://127.0.0.1:9/im/osnova/"
# Both keys change on a close: the quoted mask is read without its quotes and written back so,
# and an opacity below the slider's range is written back as 50.
OLD_SETTINGS = '[Nastroyki]\nMaska="[img]*[/img] old"\nprozra4=20\n'
NEW_SETTINGS = "[Nastroyki]\nMaska=[img]*[/img] old\nprozra4=50\n"


def read_line(stream, timeout):
    """A line from a pipe, or whatever came before the time ran out."""
    line = b""
    deadline = time.monotonic() + timeout
    while not line.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([stream], [], [], remaining)[0]:
            break
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            break
        line += chunk
    return line.decode(errors="replace")


def crlf(text):
    return text.replace("\n", "\r\n").encode("cp1251")


class DurabilityTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, self.names = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])


    def temp_files(self):
        return sorted(name for name in os.listdir(self.program_dir) if ".tmp-" in name)

    def servers(self):
        """The pids of the copies of this test's program that keep the clipboard."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if argv[0] == self.executable.encode() and b"--keep-clipboard" in argv:
                found.append(int(pid))
        return found

    def copy_a_smiley_and_close(self):
        """Clicks the third smiley, closes the window; returns the code once the program ended."""
        program = self.start_program()
        window = self.wait_main_window()

        def drawn():
            shot = self.desktop.screenshot()
            panel = harness.Panel(shot, self.desktop.geometry(window))
            x, y = panel.cell(2)
            return panel if shot.pixel(x + 2, y + 2) == smiley_colour(0, 2) else None

        panel = wait_until(drawn, 10, "the smileys")
        x, y = panel.cell(2)
        self.desktop.click(x + 4, y + 4)
        code = f"[img]{ADDRESS}{self.names[2]}[/img]"
        wait_until(lambda: self.desktop.clipboard() == code, 10, "the clipboard to hold the code")

        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)
        return code

    def test_the_copied_code_stays_on_the_clipboard_after_the_program_ends(self):
        code = self.copy_a_smiley_and_close()
        # The program is gone: a copy of it keeps the code on offer, and nothing else runs.
        self.assertEqual(self.desktop.clipboard(), code)
        servers = self.servers()
        self.assertEqual(len(servers), 1, "one copy keeps the clipboard")
        hold_for(lambda: self.desktop.clipboard() == code, 1.0, "the code on the clipboard")

        # Another program takes the clipboard: the copy has nothing left to do and ends.
        self.take_clipboard("другой текст")
        wait_until(lambda: not self.servers(), 10, "the copy that kept the clipboard to end")

    def test_with_a_clipboard_manager_running_the_code_is_handed_over_to_it(self):
        manager = harness.spawn([os.environ["ZELVOR_FAKE_CLIPBOARD_MANAGER"]], env=self.desktop.env(),
                                stdout=subprocess.PIPE)
        self.processes.append(manager)
        self.addCleanup(manager.stdout.close)
        self.assertEqual(read_line(manager.stdout, 10), "ready\n")

        code = self.copy_a_smiley_and_close()
        self.assertEqual(read_line(manager.stdout, 10), f"saved {code}\n", "the manager got no text")
        # The manager holds the text now; no copy of the program stays behind for it.
        wait_until(lambda: not self.servers(), 10, "the copy that handed the clipboard over to end")
        self.assertEqual(self.desktop.clipboard(), code)

    def make_read_only(self, folder):
        """Makes the folder read-only even for root (a read-only bind mount); False if not possible."""
        if os.geteuid() != 0:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
            return True
        if subprocess.run(["mount", "--bind", folder, folder], capture_output=True).returncode != 0:
            return False
        self.addCleanup(subprocess.run, ["umount", "-l", folder], capture_output=True)
        return subprocess.run(["mount", "-o", "remount,ro,bind", folder], capture_output=True).returncode == 0

    def message_boxes(self, pid, main):
        boxes = []
        tray = self.tray_icon()
        for window in self.desktop.search("--onlyvisible", "--pid", str(pid)):
            try:
                geometry = self.desktop.geometry(window)
                if window != main and geometry != tray and geometry[2] > 60 and self.desktop.title(window) == "Zelvor":
                    boxes.append(window)
            except AssertionError:
                pass  # gone meanwhile
        return boxes

    def test_a_read_only_program_folder_gives_one_message_and_the_window_closes(self):
        self.write_settings(OLD_SETTINGS)
        before = self.read_settings()
        if not self.make_read_only(self.program_dir):
            self.skipTest("cannot make the program folder read-only for root here (no mount rights)")
        program = self.start_program()
        window = self.wait_main_window()

        self.close_window(window)
        box = wait_until(lambda: self.message_boxes(program.pid, window), 10, "the error message")
        self.assertEqual(len(box), 1)
        self.desktop.wait_drawn(self.desktop.geometry(box[0]), what="the message")
        self.keep_screenshot("-message")
        self.desktop.activate(box[0])
        self.desktop.key("Return")
        self.assertEqual(self.wait_exit(program), 0)
        self.assertEqual(self.read_settings(), before)
        self.assertEqual(self.temp_files(), [])

    def test_killed_at_random_moments_around_a_close_the_settings_file_stays_whole(self):
        # A large file makes the write take long enough for kills to land inside it.
        filler = "".join(f"ключ{i}=значение номер {i} " + "x" * 60 + "\n" for i in range(30000))
        old = crlf(OLD_SETTINGS + "[Большой]\n" + filler)
        new = crlf(NEW_SETTINGS + "[Большой]\n" + filler)
        # Bounded to fit the test's time limit; a longer run can be asked for through the environment.
        rounds = int(os.environ.get("ZELVOR_KILL_ROUNDS", 40))
        deadline = time.monotonic() + float(os.environ.get("ZELVOR_KILL_SECONDS", 110))
        seed = int(os.environ.get("ZELVOR_KILL_SEED", random.randrange(1 << 30)))
        chance = random.Random(seed)
        counts = {"old": 0, "new": 0, "temp files left": 0, "removed at the next start": 0}
        done = 0
        while done < rounds and time.monotonic() < deadline:
            with open(self.settings_path, "wb") as f:
                f.write(old)
            left_before = self.temp_files()
            program = self.start_program()
            window = self.wait_main_window()
            if left_before:
                self.assertEqual(self.temp_files(), [], "the start did not remove the leftover temp files")
                counts["removed at the next start"] += 1
            self.close_window(window)
            # The kill lands at a random moment of the close: the moment is what is tested.
            time.sleep(chance.uniform(0, 0.2))
            program.send_signal(signal.SIGKILL)
            program.wait(10)
            now = self.read_settings()
            if now not in (old, new):  # (the file itself is too large for the message)
                self.fail(f"round {done + 1} (seed {seed}): the settings file is neither the old one nor the "
                          f"new one: {len(now)} bytes, beginning {now[:60]!r}")
            counts["old" if now == old else "new"] += 1
            if self.temp_files():
                counts["temp files left"] += 1
            done += 1
        # What the last round left goes at the next start too.
        left = self.temp_files()
        program = self.start_program()
        self.wait_main_window()
        self.assertEqual(self.temp_files(), [])
        if left:
            counts["removed at the next start"] += 1
        harness.stop_process(program)
        report = f"kill test (seed {seed}): {done} rounds: " + ", ".join(f"{k} {v}" for k, v in counts.items())
        print("\n" + report, file=sys.stderr)
        with open(self.artifact("-counts.txt"), "w") as f:
            f.write(report + "\n")
        self.assertGreaterEqual(done, 10, "too few rounds in the time allowed")


if __name__ == "__main__":
    unittest.main()
