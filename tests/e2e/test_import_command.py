"""`zelvor --import PACK --address URL` with no copy running: it imports into its own folder,
prints what it did and ends; a refused pack or address ends it with 1 and the reason, and
changes nothing. A killed import leaves the program folder consistent: the command is killed
at random moments, 50 times;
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


class ImportCommandCase(unittest.TestCase):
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

    def start_import(self, pack=None, address=ADDRESS):
        return subprocess.Popen([self.executable, "--import", pack or self.pack, "--address", address],
                                env=self.env, cwd=self.root, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def run_import(self, *args):
        process = subprocess.run([self.executable, *args], env=self.env, cwd=self.root,
                                 capture_output=True, timeout=60)
        return process.returncode, process.stdout.decode(), process.stderr.decode()

    def folder_state(self):
        state = {}
        for folder, _, files in os.walk(self.program_dir):
            for name in files:
                path = os.path.join(folder, name)
                if name != ".import-lock":
                    with open(path, "rb") as f:
                        state[os.path.relpath(path, self.program_dir)] = f.read()
        return state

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


class ImportCommandTest(ImportCommandCase):
    def test_a_phpbb_package_gets_its_forums_address_and_lists_what_it_lacks(self):
        forum = os.path.join(self.root, "forum")
        os.makedirs(forum)
        shutil.copyfile(os.path.join(self.pack, "k01.gif"), os.path.join(forum, "icon_smile.gif"))
        with open(os.path.join(forum, "forum.pak"), "w", encoding="utf-8") as f:
            f.write("'icon_smile.gif', '15', '17', '1', 'Smile', ':)',\n"
                    "'icon_gone.gif', '15', '17', '1', 'Gone', ':gone:',\n")
        code, out, err = self.run_import("--import", os.path.join(forum, "forum.pak"),
                                         "--address", "https://forum.example.org:8443/board")
        self.assertEqual(code, 0, err)
        self.assertEqual(out.splitlines(), [
            'Набор "forum" (phpBB) добавлен как категория "forum"',
            "Папка: im/forum/",
            "Адрес: https://forum.example.org:8443/board/images/smilies/",
            "Картинок: 1 (скрытых в наборе: 0)",
            "Нет в наборе: 1 (icon_gone.gif)",
        ])
        self.assertEqual(self.listed()[-1],
                         ("forum", "forum", "https://forum.example.org:8443/board/images/smilies/"))
        self.assertTrue(os.path.isfile(os.path.join(self.program_dir, "im", "forum", "icon_smile.gif")))

    def test_what_is_refused_ends_with_its_reason_and_changes_nothing(self):
        with open(os.path.join(self.root, "empty.zip"), "wb") as f:
            f.write(b"PK\x05\x06" + bytes(18))
        before = self.folder_state()
        cases = [
            (("--import", self.pack, "--address", "ftp://127.0.0.1/"), 1,
             'Неверный адрес сервера: "ftp://127.0.0.1/"'),
            (("--import", os.path.join(self.root, "empty.zip"), "--address", ADDRESS), 1,
             'В наборе "empty" нет картинок, которые можно добавить.'),
            (("--import", os.path.join(self.root, "absent"), "--address", ADDRESS), 1,
             f'Файл или папка "{os.path.join(self.root, "absent")}" не найдены.'),
            (("--import", "--address", ADDRESS), 2, "Не указан путь к набору после --import"),
        ]
        for args, expected_code, message in cases:
            with self.subTest(args=args):
                code, out, err = self.run_import(*args)
                self.assertEqual((code, out, err.strip()), (expected_code, "", message))
                self.assertEqual(self.folder_state(), before)


class ImportKillTest(ImportCommandCase):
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
