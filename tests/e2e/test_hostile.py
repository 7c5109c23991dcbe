"""What a hostile neighbour can do to the program: another local user who plants files at the
names it uses in the shared temporary folder (the update answer's copy, the single-instance
lock), a flood of connections on the "--toggle" channel, a "--toggle" early in a long start, a
folder of very large pictures, and the signals that end a program (a logout, a closed
terminal, Ctrl+C).

The two users are real ones, made with useradd for the test and removed after it."""

import os
import resource
import shutil
import signal
import socket
import subprocess
import time
import unittest

import gif
import harness
import test_update
from harness import wait_until

LOCK = "q7t2-smp-instance.lock"
SOCKET = "q7t2-smp-instance.sock"
ANSWER = b'"1.3.4.0"|"http://127.0.0.1:1/z.zip"\r\n'


class HostileTestCase(test_update.UpdateTestCase):
    """The update test's program and site; the program runs as `self.user` when one is set."""

    user = None

    def start_program(self, *args, nofile=None):
        os.makedirs(harness.ARTIFACTS, exist_ok=True)
        with open(self.artifact(".log"), "ab") as log:
            log.write(f"--- zelvor {' '.join(args)}\n".encode())
            log.flush()
            process = harness.spawn_as(self.user, [self.executable, *args], env=self.env, cwd=self.root,
                                       nofile=nofile, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def back_to_smileys(self, window):
        """Opens the smiley page again and waits for its box: the window still answers."""
        self.desktop.click(*self.layout.on_page(30, -12))  # the "Смайлики" tab
        wait_until(lambda: harness.drawn_panel(self.desktop, window), 10, "the smiley page to show again")

    def write_big_pictures(self):
        """The only category: 100 pictures of one 2800 x 2800 frame each (31 MB decoded, a few
        kilobytes on disk)."""
        folder = os.path.join(self.program_dir, "im", "big")
        os.makedirs(folder)
        picture = gif.encode(2800, 2800, [(200, 40, 40), (0, 0, 0)], [bytes(2800 * 2800)])
        for i in range(100):
            with open(os.path.join(folder, f"b{i:03d}.gif"), "wb") as f:
                f.write(picture)
        self.write_category_list([harness.category_line("Большие", "big", "http://127.0.0.1:9/im/big/")])


class PlantedByAnotherUserTest(HostileTestCase):
    def setUp(self):
        super().setUp()
        self.victim = harness.LocalUser("victim")
        self.neighbour = harness.LocalUser("neighbour")
        self.addCleanup(self.remove_users)
        # A temporary folder every user shares, as /tmp is.
        self.shared = os.path.join(self.root, "shared")
        os.makedirs(self.shared)
        os.chmod(self.shared, 0o1777)
        self.env.update(TEMP=self.shared, TMPDIR=self.shared)
        self.victim.chown_tree(self.root)
        os.chown(self.shared, 0, 0)
        os.chmod(self.root, 0o755)  # the shared folder is reachable by everyone
        self.user = self.victim

    def remove_users(self):
        # The test's own processes first, which are waited for.
        self._stop_processes()
        self.victim.remove()
        self.neighbour.remove()

    def plant(self, path, kind):
        """Puts `kind` at `path` as the neighbour's own."""
        if kind == "line":
            with open(path, "wb") as f:
                f.write(b'"9.9.9.9"|"http://127.0.0.1:1/other.zip"\r\n')
        elif kind == "two lines":
            with open(path, "wb") as f:
                f.write(b"1.3.4.0|x\r\nmore\r\n")
        elif kind == "pipe":
            os.mkfifo(path, 0o666)
        elif kind == "sparse 40 GB":
            with open(path, "wb") as f:
                f.truncate(40 * 1024 ** 3)
        elif kind == "link to /dev/zero":
            os.symlink("/dev/zero", path)
        os.lchown(path, self.neighbour.uid, self.neighbour.gid)

    def test_a_copy_planted_at_the_fixed_name_decides_nothing(self):
        self.serve(ANSWER)
        # Also a folder of the neighbour's own under the name the victim's private folder has.
        squatted = os.path.join(self.shared, f"zelvor-{self.victim.uid}")
        for kind in ("line", "two lines", "pipe", "sparse 40 GB", "link to /dev/zero"):
            with self.subTest(kind):
                os.mkdir(squatted)
                os.chmod(squatted, 0o777)
                os.chown(squatted, self.neighbour.uid, self.neighbour.gid)
                planted = [os.path.join(self.shared, test_update.COPY_NAME),
                           os.path.join(squatted, test_update.COPY_NAME)]
                try:
                    self.check_planted(kind, planted, squatted)
                finally:
                    self._stop_processes()
                    shutil.rmtree(squatted)
                    os.remove(planted[0])

    def check_planted(self, kind, planted, squatted):
        for path in planted:
            self.plant(path, kind)
        before = [os.lstat(path) for path in planted]

        program, window = self.start_with_window()
        resident = harness.resident_kb(program.pid)
        self.press_update(window)
        # The victim's own answer decides, and the window shows it at once.
        box = self.dialog("Confirm", timeout=15)
        self.assertEqual(self.dialog_text(box), test_update.UP_TO_DATE)
        self.assertLess(harness.resident_kb(program.pid) - resident, 50 * 1024,
                        "memory grew by more than 50 MiB")
        self.answer(box, "Return")
        self.back_to_smileys(window)
        self.assertIsNone(program.poll())

        # What the neighbour planted was neither read through, written through nor taken over;
        # the victim's files are all in its own folder.
        after = [os.lstat(path) for path in planted]
        self.assertEqual([(s.st_ino, s.st_uid, s.st_size) for s in after],
                         [(s.st_ino, s.st_uid, s.st_size) for s in before])
        self.assertEqual(os.stat(squatted).st_uid, self.neighbour.uid)
        for folder, _, files in os.walk(self.shared):
            for name in files:
                self.assertNotEqual(os.lstat(os.path.join(folder, name)).st_uid, self.victim.uid)
        harness.stop_process(program)
        self.wait_exit(program)

    def test_a_planted_lock_without_a_runtime_folder_blocks_nothing(self):
        del self.env["XDG_RUNTIME_DIR"]
        # A live process of the neighbour's that is called "zelvor".
        sleeper = os.path.join(self.shared, "neighbour-bin", "zelvor")
        os.makedirs(os.path.dirname(sleeper))
        shutil.copy2("/bin/sleep", sleeper)
        self.neighbour.chown_tree(os.path.dirname(sleeper))
        live = harness.spawn_as(self.neighbour, [sleeper, "300"], env={})
        self.processes.append(live)
        with open("/etc/machine-id", "rb") as f:
            machine = f.read().strip()
        with open("/proc/sys/kernel/random/boot_id", "rb") as f:
            boot = f.read().strip()
        contents = b"\n".join([str(live.pid).encode(), b"zelvor", socket.gethostname().encode(), machine,
                               boot]) + b"\n"
        # Where a lock would go without a run-time folder: the shared folder itself, and the
        # per-user folder there that the toolkit would otherwise make.
        runtime = os.path.join(self.shared, f"runtime-{self.victim.name}")
        os.mkdir(runtime, 0o700)
        for path in (os.path.join(self.shared, LOCK), os.path.join(runtime, LOCK)):
            with open(path, "wb") as f:
                f.write(contents)
        self.neighbour.chown_tree(runtime)
        os.lchown(os.path.join(self.shared, LOCK), self.neighbour.uid, self.neighbour.gid)

        program = self.start_program()
        self.wait_main_window()
        self.assertIsNone(program.poll())
        # The victim's lock is in a folder of its own.
        own = [os.path.join(folder, name) for folder, _, files in os.walk(self.root) for name in files
               if name == LOCK and os.lstat(os.path.join(folder, name)).st_uid == self.victim.uid]
        self.assertEqual(len(own), 1, own)
        self.assertEqual(os.stat(os.path.dirname(own[0])).st_mode & 0o777, 0o700)


class FloodTest(HostileTestCase):
    def connect_silently(self, path, count, timeout=60):
        """`count` connections to the channel; every third sends a request it never ends."""
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if soft < count + 256:
            resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, count + 1024), hard))
        connections = []
        self.addCleanup(lambda: [c.close() for c in connections])
        deadline = time.monotonic() + timeout
        while len(connections) < count:
            peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            peer.setblocking(False)
            while True:
                try:
                    peer.connect(path)
                    break
                except FileNotFoundError:
                    raise AssertionError(f"the channel's socket file is gone after {len(connections)} "
                                         "connections") from None
                except (BlockingIOError, InterruptedError):
                    # The queue of connections waiting to be taken is full for a moment.
                    if time.monotonic() > deadline:
                        raise AssertionError(f"only {len(connections)} connections within {timeout} s")
                    time.sleep(0.005)
            if len(connections) % 3 == 0:
                try:
                    peer.send(b"tog")
                except OSError:
                    pass  # already closed by the program
            connections.append(peer)
        return connections

    def open_files(self, pid):
        return len(os.listdir(f"/proc/{pid}/fd"))

    def test_two_thousand_silent_connections_leave_toggle_working(self):
        # Under the common limit of open files, which the flood would otherwise use up.
        program = self.start_program(nofile=1024)
        self.wait_main_window()
        channel = os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET)
        wait_until(lambda: os.path.exists(channel), 10, "the channel")
        self.connect_silently(channel, 2000)
        self.assertLess(self.open_files(program.pid), 100)
        self.assertTrue(os.path.exists(channel), "the channel's socket file is gone")

        toggle = self.start_program("--toggle")
        self.assertEqual(self.wait_exit(toggle, timeout=15), 0)
        self.wait_hidden()
        self.assertIsNone(program.poll())

    def test_a_toggle_early_in_a_long_start_is_served(self):
        folder = os.path.join(self.program_dir, "im", "many")
        os.makedirs(folder)
        picture = gif.smiley((200, 120, 40))
        for i in range(20000):
            with open(os.path.join(folder, f"m{i:05d}.gif"), "wb") as f:
                f.write(picture)
        self.write_category_list([harness.category_line("Много", "many", "http://127.0.0.1:9/im/many/")])
        program = self.start_program("/startup")
        # The request comes as soon as the copy holds the single-instance lock, while it still
        # starts.
        lock = os.path.join(self.env["XDG_RUNTIME_DIR"], LOCK)
        wait_until(lambda: os.path.exists(lock), 20, "the single-instance lock", interval=0.005)
        toggle = self.start_program("--toggle")
        self.assertEqual(self.wait_exit(toggle, timeout=15), 0)
        # Started hidden, so the request shows the window.
        self.wait_main_window(timeout=60)
        self.assertIsNone(program.poll())


class LargePicturesTest(HostileTestCase):
    def test_a_hundred_very_large_pictures_stay_within_the_budget(self):
        self.write_big_pictures()
        program = self.start_program()
        window = self.wait_main_window(timeout=30)
        panel = wait_until(lambda: harness.drawn_panel(self.desktop, window), 10, "the panel")
        x, y = panel.cell(6)
        wait_until(lambda: self.desktop.screenshot().pixel(x + 2, y + 2) == (200, 40, 40), 10,
                   "the pictures in sight")
        # What is left once the pictures in sight are shown: the cells' parts of their frames,
        # well under the budget of 64 MB above a program of small pictures (about 35 MiB).
        self.assertLess(harness.resident_kb(program.pid), 100 * 1024)


class SignalTest(HostileTestCase):
    CODE = "[b]http://127.0.0.1:9/im/osnova/s02.gif[/b]"

    def copy_then_signal(self, number):
        """Starts the program, copies the first smiley's code (mask "[b]*[/b]"), sends `number`;
        returns the program's exit status."""
        self.write_settings("[Nastroyki]\nMaska=[b]*[/b]\n")
        program = self.start_program()
        window = self.wait_main_window()
        panel = self.wait_panel_drawn(window, 3)
        x, y = panel.cell(1)
        self.desktop.click(x + 4, y + 4)
        wait_until(lambda: self.desktop.clipboard() == self.CODE, 10, "the clipboard to hold the code")
        program.send_signal(number)
        return self.wait_exit(program, timeout=15)

    def test_a_signal_ends_the_program_as_the_tray_menu_does(self):
        code = self.CODE
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal.Signals(number).name):
                self.assertEqual(self.copy_then_signal(number), 0)
                # The settings the close writes are written, and the code stays on the clipboard.
                self.assertTrue(self.read_settings().startswith(
                    b"[Nastroyki]\r\nMaska=[b]*[/b]\r\nprozra4=255\r\n"), self.read_settings())
                self.assertEqual(self.desktop.clipboard(), code)
                # Another program takes the clipboard, so the copy that kept it ends.
                self.take_clipboard(f"другой текст {number}")


if __name__ == "__main__":
    unittest.main()
