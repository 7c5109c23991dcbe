"""A killed import leaves the program folder consistent: "zelvor --import PACK --address URL"
(no copy running, so it imports into its own folder) is killed at random moments, 50 times;
after every kill each line of spisok.txt names a folder that holds the whole pack, and a
folder the list does not name is one the next import removes (a hidden staging folder or one
still marked as pending). A last, whole import then leaves no trace of the killed ones. No
display is needed: an import with an address opens no window."""

import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import harness

ROUNDS = 50
PICTURES = 100
ADDRESS = "http://127.0.0.1:9/imported/"
LINE = re.compile(r'^"((?:[^"]|"")*)"\|"((?:[^"]|"")*)"\|"((?:[^"]|"")*)"$')


class ImportKillTest(unittest.TestCase):
    def setUp(self):
        if not harness.PROGRAM or not os.access(harness.PROGRAM, os.X_OK):
            raise RuntimeError(f"ZELVOR_PROGRAM does not name the built program: {harness.PROGRAM!r}")
        self.root = tempfile.mkdtemp(prefix="zelvor-import-kill-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.program_dir = os.path.join(self.root, "Zelvor")
        self.executable = os.path.join(self.program_dir, "zelvor")
        os.makedirs(os.path.join(self.program_dir, "im"))
        shutil.copy2(harness.PROGRAM, self.executable)
        names = harness.write_smileys(os.path.join(self.program_dir, "im", "osnova"), 0, 2)
        self.assertEqual(len(names), 2)
        harness.write_category_list(os.path.join(self.program_dir, "spisok.txt"),
                                    [harness.category_line("Основные", "osnova", ADDRESS)])
        # The pack: a Pidgin theme of 100 pictures, with codes.
        self.pack = os.path.join(self.root, "Kill Test Theme")
        # (twenty drawings, each under five names: the fixture has colours for so many)
        drawn = harness.write_smileys(os.path.join(self.root, "drawn"), 1, 20)
        os.makedirs(self.pack)
        self.pictures = [f"k{i + 1:02d}.gif" for i in range(PICTURES)]
        for i, name in enumerate(self.pictures):
            shutil.copyfile(os.path.join(self.root, "drawn", drawn[i % len(drawn)]),
                            os.path.join(self.pack, name))
        with open(os.path.join(self.pack, "theme"), "w", encoding="utf-8") as f:
            f.write("Name=Kill Test\nAuthor=The tests\n\n[default]\n")
            for i, name in enumerate(self.pictures):
                f.write(f"{name} :k{i}: (k{i})\n")
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        home = os.path.join(self.root, "home")
        os.makedirs(home)
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=home,
                        TEMP=self.root, TMPDIR=self.root, QT_QPA_PLATFORM="offscreen")
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def start_import(self):
        return subprocess.Popen([self.executable, "--import", self.pack, "--address", ADDRESS],
                                env=self.env, cwd=self.root, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def listed(self):
        with open(os.path.join(self.program_dir, "spisok.txt"), "rb") as f:
            text = f.read().decode("cp1251")
        self.assertTrue(text.endswith("\r\n"), repr(text[-40:]))
        lines = text[:-2].split("\r\n")
        records = []
        for line in lines:
            match = LINE.match(line)
            self.assertIsNotNone(match, f"a malformed line: {line!r}")
            records.append(tuple(field.replace('""', '"') for field in match.groups()))
        return records

    def check_consistent(self, what):
        im = os.path.join(self.program_dir, "im")
        records = self.listed()
        self.assertEqual(records[0], ("Основные", "osnova", ADDRESS), what)
        folders = {record[1] for record in records}
        for name, folder, address in records[1:]:
            path = os.path.join(im, folder)
            self.assertTrue(os.path.isdir(path), f"{what}: the line of {name!r} names no folder")
            present = set(os.listdir(path)) - {".import-pending"}
            self.assertEqual(present, set(self.pictures) | {"keywords.txt"},
                             f"{what}: {folder} is not whole")
            with open(os.path.join(path, "keywords.txt"), encoding="utf-8") as f:
                self.assertIn("k07.gif = :k6: (k6)\n", f.read(), what)
            self.assertEqual(address, ADDRESS, what)
        self.leftovers = set()
        for entry in os.listdir(im):
            path = os.path.join(im, entry)
            if entry in folders or not os.path.isdir(path):
                continue
            # Not listed: only what the next import removes.
            self.assertTrue(entry.startswith(".import.tmp-") or
                            os.path.exists(os.path.join(path, ".import-pending")),
                            f"{what}: {entry} is neither listed nor a leftover")
            self.leftovers.add(entry)
        return len(records) - 1

    def test_killed_imports_leave_the_list_and_the_folders_consistent(self):
        # Two whole imports first: the quicker sets the range of the kill moments.
        durations = []
        for whole in range(2):
            began = time.monotonic()
            first = self.start_import()
            out, err = first.communicate(timeout=60)
            durations.append(time.monotonic() - began)
            self.assertEqual(first.returncode, 0, err.decode())
            self.assertIn("Картинок: 100", out.decode())
            self.assertEqual(self.check_consistent("after a whole import"), whole + 1)
        duration = min(durations)

        seed = random.randrange(1 << 30)
        rng = random.Random(seed)
        killed = 0
        midway = 0  # kills that left a half-done import behind
        for round_ in range(ROUNDS):
            before = self.leftovers
            process = self.start_import()
            time.sleep(rng.uniform(0, duration))
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
                killed += 1
            process.communicate(timeout=60)
            self.check_consistent(f"round {round_ + 1} (seed {seed})")
            midway += bool(self.leftovers - before)
        print(f"{killed} of {ROUNDS} imports killed, {midway} while writing (seed {seed}, a "
              f"whole import took {duration:.2f} s)")
        self.assertGreater(killed, ROUNDS // 4, "the kills came too late to test anything")
        self.assertGreater(midway, 0, "no kill came while an import was writing")

        # A copy killed while it made its single-instance lock leaves the lock empty, taken
        # for held until it is two seconds old: the last import may wait that long.
        deadline = time.monotonic() + 10
        while True:
            last = self.start_import()
            _, err = last.communicate(timeout=60)
            if last.returncode == 0 or "уже запущена" not in err.decode() or \
                    time.monotonic() > deadline:
                break
            time.sleep(0.2)
        self.assertEqual(last.returncode, 0, err.decode())
        categories = self.check_consistent("after the last import")
        im = os.path.join(self.program_dir, "im")
        leftovers = [entry for entry in os.listdir(im)
                     if entry.startswith(".import.tmp-") or
                     os.path.exists(os.path.join(im, entry, ".import-pending"))]
        self.assertEqual(leftovers, [], "the last import left what the killed ones made")
        self.assertEqual(len([e for e in os.listdir(im) if not e.startswith(".")]), categories + 1)


if __name__ == "__main__":
    unittest.main()
