"""The two artifacts cpack makes: the Debian package and the portable archive.

Environment (set by CTest):
  ZELVOR_PACKAGES     the folder cpack writes into
  ZELVOR_PROGRAM_DIR  the assembled program folder both artifacts are made from
  ZELVOR_ICONS        the folder with the shipped icon sizes (zelvor_<size>.png)
  ZELVOR_VERSION      the project version
  ZELVOR_E2E_ARTIFACTS  where the desktop test keeps its screenshots

Nothing here touches the real home folder: every start of the program gets a temporary HOME,
XDG_* folders and TEMP.
"""

import gzip
import os
import re
import shutil
import stat
import subprocess
import tempfile
import time
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402  (the end-to-end tests' X desktop and helpers)

PACKAGES = os.environ["ZELVOR_PACKAGES"]
PROGRAM_DIR = os.environ["ZELVOR_PROGRAM_DIR"]
ICONS = os.environ["ZELVOR_ICONS"]
VERSION = os.environ["ZELVOR_VERSION"]
ARTIFACTS = os.environ.get("ZELVOR_E2E_ARTIFACTS") or tempfile.gettempdir()
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                      check=True).stdout.strip()
DEB = os.path.join(PACKAGES, f"zelvor_{VERSION}_{ARCH}.deb")
ARCHIVE = os.path.join(PACKAGES, f"Zelvor-{VERSION}-Linux.tar.gz")
LOCK_NAME = "q7t2-smp-instance.lock"
# Paths with what a shell would otherwise split, expand or read as an option.
ODD_NAMES = ["plain", "with space", "-dash 'single' \"double\"", "$HOME `x` \\ * ? [a]",
             "тест\tтаб\nстрока"]


def run(argv, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    return subprocess.run(argv, **kwargs)


def files_under(root):
    """Relative paths of the regular files below root."""
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def tree_state(root):
    """Every folder and file below root with its size and modification time."""
    state = {}
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            info = os.lstat(os.path.join(folder, name))
            state[os.path.relpath(os.path.join(folder, name), root)] = (info.st_size, info.st_mtime_ns)
    return state


def read(path):
    with open(path, "rb") as f:
        return f.read()


def control_field(deb, field):
    return run(["dpkg-deb", "-f", deb, field], check=True).stdout.strip()


def depends_names(depends):
    """Package names in a Depends field (every alternative), without versions or arches."""
    names = set()
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            name = alternative.strip().split(" ")[0].split("(")[0].split(":")[0]
            if name:
                names.add(name)
    return names


def owning_package(path):
    """The installed package that ships `path` (trying the /usr-merged spellings too), or None."""
    candidates = []
    for p in (path, os.path.realpath(path)):
        candidates.append(p)
        candidates.append(p[len("/usr"):] if p.startswith("/usr/") else "/usr" + p)
    for candidate in candidates:
        result = run(["dpkg", "-S", candidate])
        if result.returncode == 0:
            return result.stdout.split(":")[0].strip()
    return None


def deb822_paragraphs(text):
    """The paragraphs of a Debian control-style file, each a dict of its fields; a field's
    continuation lines are kept as they stand, after its first line."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields = {}
        name = None
        for line in block.split("\n"):
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def gzip_header_problems(path):
    """What Debian's gzip -9n rule finds wrong in a compressed file: a stored name or time."""
    head = read(path)[:10]
    problems = []
    if head[:2] != b"\x1f\x8b":
        return ["not gzip"]
    if head[3] & 0x08:
        problems.append("stores the file name")
    if head[4:8] != b"\0\0\0\0":
        problems.append("stores a time")
    if head[8] != 2:
        problems.append("not compressed with the best level")
    return problems


def help_options(help_text):
    """The options a --help text lists: the words that start its indented lines."""
    return re.findall(r"^ +(/\S+|--\S+)", help_text, re.M)


def png_size(path):
    data = read(path)[:24]
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", path
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


class Session:
    """A temporary login session: HOME, XDG folders, TEMP and an offscreen display."""

    def __init__(self, home_name="plain"):
        self.root = tempfile.mkdtemp(prefix="zelvor-package-")
        self.home = os.path.join(self.root, home_name)
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.home)
        os.mkdir(self.runtime, 0o700)
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_CACHE_HOME": os.path.join(self.root, "cache"),
            "TEMP": os.path.join(self.root, "temp"),
            "TMPDIR": os.path.join(self.root, "temp"),
            "QT_QPA_PLATFORM": "offscreen",
            "LANG": "C.UTF-8",
        }
        os.mkdir(self.env["TEMP"])
        self.processes = []

    def close(self):
        for process in self.processes:
            self.stop(process)
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, argv, extra_env=None, drop_env=()):
        env = dict(self.env, **(extra_env or {}))
        for name in drop_env:
            env.pop(name, None)
        process = subprocess.Popen(argv, env=env, cwd=self.root, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.processes.append(process)
        return process

    def wait_up(self, process, timeout=30):
        """Waits until the program holds the single-instance lock; returns its executable."""
        lock = os.path.join(self.runtime, LOCK_NAME)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if process.poll() is not None:
                out, err = process.communicate()
                raise AssertionError(f"the program ended with {process.returncode}: {out}{err}")
            try:
                with open(lock) as f:
                    owner = f.readline().strip()
            except FileNotFoundError:
                owner = ""
            if owner == str(process.pid):
                return os.readlink(f"/proc/{process.pid}/exe")
            time.sleep(0.1)
        raise AssertionError("the program did not start within the time allowed")

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(5)
        if process.stdout:
            process.stdout.close()
            process.stderr.close()


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zelvor-deb-")
        cls.root = os.path.join(cls.scratch, "root")
        run(["dpkg-deb", "-x", DEB, cls.root], check=True)
        cls.template = os.path.join(cls.root, "usr/lib/zelvor")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_control_fields(self):
        self.assertEqual(control_field(DEB, "Package"), "zelvor")
        self.assertEqual(control_field(DEB, "Version"), VERSION)

    def test_template_is_the_assembled_folder(self):
        # The help's web pages and the toolkit's Russian texts travel with the program.
        self.assertTrue({"help/index.html", "translations/qtbase_ru.qm"} <= files_under(PROGRAM_DIR))
        self.assertEqual(files_under(self.template), files_under(PROGRAM_DIR))
        for name in files_under(PROGRAM_DIR) - {"zelvor"}:
            self.assertEqual(read(os.path.join(self.template, name)),
                             read(os.path.join(PROGRAM_DIR, name)), name)
        executable = os.path.join(self.template, "zelvor")
        self.assertEqual(read(executable)[:4], b"\x7fELF")
        self.assertTrue(os.stat(executable).st_mode & stat.S_IXOTH)

    def test_every_needed_library_comes_from_a_declared_dependency(self):
        declared = depends_names(control_field(DEB, "Depends"))
        elves = [os.path.join(self.root, p) for p in files_under(self.root)
                 if read(os.path.join(self.root, p))[:4] == b"\x7fELF"]
        self.assertTrue(elves)
        for elf in elves:
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]",
                                run(["readelf", "-d", "-W", elf], check=True).stdout)
            resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", elf]).stdout, re.M))
            self.assertTrue(needed, elf)
            for soname in needed:
                self.assertIn(soname, resolved, f"{soname} of {elf} is not found on this system")
                package = owning_package(resolved[soname])
                self.assertIn(package, declared, f"{soname} ({package}) is not a dependency")
        # Qt loads the X11 platform and the picture readers as plug-ins, which no linker records.
        plugins = run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], check=True).stdout.strip()
        for plugin in ("platforms/libqxcb.so", "imageformats/libqgif.so", "imageformats/libqjpeg.so",
                       "imageformats/libqwebp.so"):
            package = owning_package(os.path.join(plugins, plugin))
            self.assertIn(package, declared, f"{plugin} ({package}) is not a dependency")

    def test_menu_entry(self):
        entry = os.path.join(self.root, "usr/share/applications/zelvor.desktop")
        result = run(["desktop-file-validate", entry])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout + result.stderr, "")
        with open(entry, encoding="utf-8") as f:
            fields = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        self.assertEqual(fields["Name"], "Zelvor")
        self.assertRegex(fields["Comment"], "[а-яё]")
        self.assertIn("Utility", fields["Categories"].split(";"))
        # The command is the launcher the package puts on PATH, asked to show the running copy's
        # window (a plain second start stays silent while a tray holds the program); the icon
        # is one in the theme.
        self.assertEqual(fields["Exec"], "zelvor --show")
        self.assertTrue(os.access(os.path.join(self.root, "usr/bin/zelvor"), os.X_OK))
        self.assertTrue(os.path.isfile(os.path.join(
            self.root, "usr/share/icons/hicolor/48x48/apps", fields["Icon"] + ".png")))

    def test_licence_changelog_and_manual_page(self):
        doc = os.path.join(self.root, "usr/share/doc/zelvor")
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            licence = f.read()
        header, files = deb822_paragraphs(read(os.path.join(doc, "copyright")).decode("utf-8"))
        self.assertEqual(header["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(header["Upstream-Name"], "Zelvor")
        self.assertEqual(files["Files"], "*")
        self.assertEqual("Copyright (c) " + files["Copyright"], re.search(r"^Copyright \(c\) .+$", licence, re.M)[0])
        name, _, body = files["License"].partition("\n")
        self.assertEqual(name, "Expat")
        text = "\n".join("" if line == " ." else line[1:] for line in body.split("\n"))
        self.assertEqual(text, licence[licence.index("Permission is hereby granted"):].strip())

        for path in (os.path.join(doc, "changelog.gz"), os.path.join(self.root, "usr/share/man/man1/zelvor.1.gz")):
            with self.subTest(path=os.path.relpath(path, self.root)):
                self.assertEqual(gzip_header_problems(path), [])
        with tempfile.NamedTemporaryFile(suffix="changelog") as changelog:
            changelog.write(gzip.decompress(read(os.path.join(doc, "changelog.gz"))))
            changelog.flush()
            parsed = run(["dpkg-parsechangelog", "-l", changelog.name, "-S", "Version"], check=True)
        self.assertEqual(parsed.stdout.strip(), VERSION)

        # The manual page names every option the program's own --help lists, and what of the
        # environment and the files the program and its launcher use.
        page = gzip.decompress(read(os.path.join(self.root, "usr/share/man/man1/zelvor.1.gz"))).decode("utf-8")
        page = page.replace("\\-", "-")
        self.assertIn(f'"Zelvor {VERSION}"', page.splitlines()[0])
        usage = run([os.path.join(self.template, "zelvor"), "--help"], check=True).stdout
        self.assertGreaterEqual(len(help_options(usage)), 4, usage)
        for option in help_options(usage):
            self.assertRegex(page, rf"(?m)^\.B {re.escape(option)}$", option)
        for name in ("ZELVOR_SITE", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TEMP",
                     "~/.local/share/zelvor/", "spisok.txt", "Zelvor.ini"):
            self.assertIn(name, page)

    def test_lintian_reports_only_the_tags_the_build_guide_explains(self):
        # The build guide explains each tag that stays, as "- `tag` (X): why"; no error or warning may.
        with open(os.path.join(SOURCE, "docs", "building.md"), encoding="utf-8") as f:
            explained = set(re.findall(r"^- `([a-z0-9-]+)` \(([IP])\):", f.read(), re.M))
        self.assertTrue(explained, "docs/building.md explains no lintian tag")
        if not shutil.which("lintian"):
            self.fail("lintian is missing (scripts/setup.sh test installs it)")
        result = run(["lintian", "--display-info", "--pedantic", DEB])
        reported = set((tag, level) for level, tag in
                       re.findall(r"^([A-Z]): zelvor(?: \w+)?: (\S+)", result.stdout, re.M))
        self.assertTrue(reported <= explained, f"not explained in docs/building.md: {sorted(reported - explained)}"
                                               f"\n{result.stdout}{result.stderr}")

    def test_icon_at_every_shipped_size(self):
        shipped = {int(m.group(1)): os.path.join(ICONS, name) for name in os.listdir(ICONS)
                   if (m := re.fullmatch(r"zelvor_(\d+)\.png", name))}
        self.assertTrue(shipped)
        hicolor = os.path.join(self.root, "usr/share/icons/hicolor")
        self.assertEqual(sorted(os.listdir(hicolor)), sorted(f"{s}x{s}" for s in shipped))
        for size, source in shipped.items():
            icon = os.path.join(hicolor, f"{size}x{size}/apps/zelvor.png")
            self.assertEqual(read(icon), read(source))
            self.assertEqual(png_size(icon), (size, size))


class CleanRootTest(unittest.TestCase):
    def test_dpkg_installs_into_an_empty_root_and_removes_cleanly(self):
        if os.geteuid() != 0:
            self.skipTest("dpkg --root needs root")
        root = tempfile.mkdtemp(prefix="zelvor-root-")
        self.addCleanup(shutil.rmtree, root, True)
        admin = os.path.join(root, "var/lib/dpkg")
        for sub in ("info", "updates", "triggers"):
            os.makedirs(os.path.join(admin, sub))
        for name in ("status", "available"):
            open(os.path.join(admin, name), "w").close()
        # The empty root has none of the libraries, so their absence is allowed here; that
        # Debian provides them is the next test's business.
        result = run(["dpkg", f"--root={root}", "--force-depends", "-i", DEB])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        status = run(["dpkg-query", f"--admindir={admin}", "-W", "-f=${Status} ${Version}",
                      "zelvor"], check=True).stdout
        self.assertEqual(status, f"install ok installed {VERSION}")
        listed = run(["dpkg-query", f"--admindir={admin}", "-L", "zelvor"], check=True).stdout
        self.assertIn("/usr/lib/zelvor/spisok.txt", listed.splitlines())
        self.assertTrue(os.access(os.path.join(root, "usr/bin/zelvor"), os.X_OK))

        result = run(["dpkg", f"--root={root}", "--purge", "zelvor"])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        left = {p for p in files_under(root) if not p.startswith("var/lib/dpkg/")}
        self.assertEqual(left, set())
        self.assertFalse(os.path.exists(os.path.join(root, "usr/lib/zelvor")))

    def test_debian_provides_every_dependency(self):
        lists = "/var/lib/apt/lists"
        self.assertTrue(any(n.endswith(("_Packages", "_Packages.lz4", "_Packages.gz",
                                        "_Packages.xz")) for n in os.listdir(lists)),
                        "no package lists: run apt-get update (scripts/setup.sh does)")
        # apt resolves the package's dependencies for a system with nothing installed.
        with tempfile.NamedTemporaryFile() as empty_status:
            result = run(["apt-get", "-s", "-o", f"Dir::State::status={empty_status.name}",
                          "--no-install-recommends", "install", DEB])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        installs = set(re.findall(r"^Inst (\S+)", result.stdout, re.M))
        self.assertIn("zelvor", installs)
        self.assertTrue(depends_names(control_field(DEB, "Depends")) <= installs)


class LauncherTest(unittest.TestCase):
    """The launcher under a temporary HOME: it makes the user's folder and runs the program
    from there."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zelvor-launcher-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        # A root of its own for each test, so a test may play an upgrade on its template.
        self.root = tempfile.mkdtemp(prefix="root ", dir=self.scratch)
        run(["dpkg-deb", "-x", DEB, self.root], check=True)
        self.launcher = os.path.join(self.root, "usr/bin/zelvor")
        self.template = os.path.join(self.root, "usr/lib/zelvor")

    def session(self, home_name="plain"):
        session = Session(home_name)
        self.addCleanup(session.close)
        return session

    def start_and_stop(self, session, **kwargs):
        process = session.start([self.launcher], **kwargs)
        executable = session.wait_up(process)
        with open(f"/proc/{process.pid}/environ", "rb") as f:
            environment = dict(v.split(b"=", 1) for v in f.read().split(b"\0") if b"=" in v)
        # The program names the launcher in its autostart entry (ZELVOR_LAUNCHER).
        self.assertEqual(environment.get(b"ZELVOR_LAUNCHER"), os.fsencode(self.launcher))
        session.stop(process)
        return executable

    def test_first_start_makes_the_folder_and_a_second_reuses_it(self):
        for name in ODD_NAMES:
            with self.subTest(home=name):
                session = self.session(name)
                folder = os.path.join(session.home, ".local/share/zelvor")
                self.assertEqual(self.start_and_stop(session), os.path.join(folder, "zelvor"))
                self.assertEqual(files_under(folder), files_under(self.template))
                for f in files_under(self.template):
                    expected = read(os.path.join(self.template, f))
                    if f == "Zelvor.ini":
                        # Ended by SIGTERM, the program wrote what its close writes.
                        expected += b"Maska=[img]*[/img]\r\nprozra4=255\r\n"
                    self.assertEqual(read(os.path.join(folder, f)), expected, f)
                self.assertEqual(os.listdir(os.path.dirname(folder)), ["zelvor"])

                # What the user changed is theirs; the second start runs the same copy.
                with open(os.path.join(folder, "spisok.txt"), "ab") as f:
                    f.write(b"user's own line\r\n")
                list_before = read(os.path.join(folder, "spisok.txt"))
                executable_inode = os.stat(os.path.join(folder, "zelvor")).st_ino
                self.assertEqual(self.start_and_stop(session), os.path.join(folder, "zelvor"))
                self.assertEqual(read(os.path.join(folder, "spisok.txt")), list_before)
                self.assertEqual(os.stat(os.path.join(folder, "zelvor")).st_ino, executable_inode)
                self.assertEqual(os.listdir(os.path.dirname(folder)), ["zelvor"])
                self.assertEqual(sorted(n for n in os.listdir(folder) if n.startswith(".")), [])

    def test_an_upgrade_replaces_the_executable_and_keeps_the_users_files(self):
        session = self.session()
        folder = os.path.join(session.home, ".local/share/zelvor")
        # The old version keeps running in the tray through the upgrade.
        running = session.start([self.launcher])
        session.wait_up(running)
        user_files = {
            "spisok.txt": b"\"Mine\"|\"mine\"|\"http://127.0.0.1/mine/\"\r\n",
            "Zelvor.ini": b"[Nastroyki]\r\nMaska=[img]*[/img]\r\n",
            "im/mine/added.gif": b"GIF89a user's smiley",
        }
        for name, data in user_files.items():
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)

        # The new version: another executable (trailing bytes do not matter to the loader),
        # a help file and shipped settings, list and smileys of its own.
        template_exe = os.path.join(self.template, "zelvor")
        with open(template_exe, "ab") as f:
            f.write(b"\0new version\0")
        for name, data in (("Help.chm", b"ITSF help"), ("help/index.html", b"<html>new"),
                           ("translations/qtbase_ru.qm", b"new translation"),
                           ("Zelvor.ini", b"[Nastroyki]\r\n"),
                           ("spisok.txt", b"shipped list\r\n"),
                           ("im/mine/added.gif", b"GIF89a shipped")):
            os.makedirs(os.path.dirname(os.path.join(self.template, name)), exist_ok=True)
            with open(os.path.join(self.template, name), "wb") as f:
                f.write(data)

        # A start while the old copy runs replaces its executable, then ends silently.
        second = session.start([self.launcher])
        _, err = second.communicate(timeout=30)
        self.assertEqual((second.returncode, err), (0, b""))
        self.assertIsNone(running.poll(), "the running copy ended")
        self.assertEqual(read(os.path.join(folder, "zelvor")), read(template_exe))
        self.assertTrue(os.access(os.path.join(folder, "zelvor"), os.X_OK))
        self.assertEqual(read(os.path.join(folder, "Help.chm")), b"ITSF help")
        self.assertEqual(read(os.path.join(folder, "help/index.html")), b"<html>new")
        self.assertEqual(read(os.path.join(folder, "translations/qtbase_ru.qm")), b"new translation")
        for name, data in user_files.items():
            self.assertEqual(read(os.path.join(folder, name)), data, name)
        self.assertEqual(sorted(n for n in os.listdir(folder) if n.startswith(".")), [])

        session.stop(running)
        self.assertEqual(self.start_and_stop(session), os.path.join(folder, "zelvor"))
        self.assertEqual(read(os.path.join(folder, "zelvor")), read(template_exe))

    def test_program_folder_location(self):
        # (XDG_DATA_HOME or None, where the folder is expected relative to the session root)
        cases = [
            ("data home", "data home/zelvor"),
            ("", "plain/.local/share/zelvor"),
            ("relative/data", "plain/.local/share/zelvor"),
            (None, "plain/.local/share/zelvor"),
        ]
        for data_home, expected in cases:
            with self.subTest(XDG_DATA_HOME=data_home):
                session = self.session()
                extra = {}
                if data_home is not None:
                    extra["XDG_DATA_HOME"] = (os.path.join(session.root, data_home)
                                              if data_home.startswith("data") else data_home)
                executable = self.start_and_stop(session, extra_env=extra)
                self.assertEqual(executable, os.path.join(session.root, expected, "zelvor"))

    def test_without_a_usable_home_it_fails_and_writes_nothing(self):
        for home in (None, "", "relative/home"):
            with self.subTest(HOME=home):
                session = self.session()
                extra = {} if home is None else {"HOME": home}
                process = session.start([self.launcher], extra_env=extra,
                                        drop_env=("HOME",) if home is None else ())
                out, err = process.communicate(timeout=30)
                self.assertNotEqual(process.returncode, 0)
                self.assertIn("HOME", err.decode())
                self.assertEqual(files_under(session.root), set())
                self.assertFalse(os.path.exists(os.path.join(session.runtime, LOCK_NAME)))

    def test_help_and_version_print_and_create_nothing(self):
        # (what is started, its argument, what it prints first)
        cases = [(self.launcher, "--help", f"Zelvor {VERSION} "), (self.launcher, "--version", f"Zelvor {VERSION}\n"),
                 (os.path.join(self.template, "zelvor"), "--help", f"Zelvor {VERSION} ")]
        for program, argument, first in cases:
            with self.subTest(program=os.path.relpath(program, self.root), argument=argument):
                session = self.session("a home")
                before = [tree_state(session.root), tree_state(self.root)]
                process = session.start([program, argument])
                out, err = process.communicate(timeout=30)
                self.assertEqual((process.returncode, err), (0, b""))
                self.assertTrue(out.decode().startswith(first), out.decode())
                if argument == "--help":
                    self.assertIn("--toggle", out.decode())
                after = [tree_state(session.root), tree_state(self.root)]
                changed = [path for old, new in zip(before, after)
                           for path in sorted(old.keys() | new.keys()) if old.get(path) != new.get(path)]
                self.assertEqual(changed, [], "created or changed")

    def test_runs_when_started_through_a_link_on_path(self):
        session = self.session()
        bin_dir = os.path.join(session.root, "bin")
        os.mkdir(bin_dir)
        os.symlink(self.launcher, os.path.join(bin_dir, "zelvor"))
        process = session.start(["zelvor"], extra_env={"PATH": bin_dir + ":/usr/bin:/bin"})
        self.assertEqual(session.wait_up(process),
                         os.path.join(session.home, ".local/share/zelvor/zelvor"))


class PortableArchiveTest(unittest.TestCase):
    def test_unpacks_into_one_folder_that_starts(self):
        for name in ODD_NAMES[:2] + ODD_NAMES[-2:]:
            with self.subTest(folder=name):
                session = Session()
                self.addCleanup(session.close)
                target = os.path.join(session.root, "unpacked", name)
                os.makedirs(target)
                run(["tar", "-xzf", ARCHIVE, "-C", target], check=True)
                self.assertEqual(os.listdir(target), [f"Zelvor-{VERSION}-Linux"])
                folder = os.path.join(target, f"Zelvor-{VERSION}-Linux")
                self.assertEqual(files_under(folder), files_under(PROGRAM_DIR))
                for f in files_under(PROGRAM_DIR) - {"zelvor"}:
                    self.assertEqual(read(os.path.join(folder, f)),
                                     read(os.path.join(PROGRAM_DIR, f)), f)

                process = session.start([os.path.join(folder, "zelvor")])
                self.assertEqual(session.wait_up(process), os.path.join(folder, "zelvor"))
                session.stop(process)
                # The program writes nothing outside its folder but the lock and the temp files.
                self.assertEqual(files_under(session.home), set())


class OnADesktopTest(unittest.TestCase):
    """The installed copy and the unpacked archive on a real X desktop: the main window shows
    the shipped smileys and a click puts the first one's code on the clipboard."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="zelvor-desktop-")
        cls.desktop = harness.Desktop(os.path.join(cls.scratch, "desktop"))
        os.makedirs(cls.desktop.home)
        cls.addClassCleanup(shutil.rmtree, cls.scratch, True)
        cls.addClassCleanup(cls.desktop.stop)
        cls.desktop.start()

    def check_starts(self, argv, folder, session, shot_name):
        env = dict(self.desktop.env(), **{k: v for k, v in session.env.items()
                                        if k not in ("QT_QPA_PLATFORM", "PATH")})
        env["QT_QPA_PLATFORM"] = "xcb"
        process = harness.spawn(argv, env=env, cwd=session.root,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(harness.stop_process, process)

        def main_window():
            for window in self.desktop.search("--onlyvisible", "--name", "^Zelvor$"):
                try:
                    if self.desktop.geometry(window)[2:] == harness.WINDOW_SIZE:
                        return window
                except AssertionError:
                    pass  # gone meanwhile
            return None

        window = harness.wait_until(main_window, 30, "the main window")
        self.assertEqual(os.readlink(f"/proc/{process.pid}/exe"), os.path.join(folder, "zelvor"))
        panel = harness.wait_until(lambda: harness.first_smiley_drawn(self.desktop, window), 20,
                                   "the first smiley")
        os.makedirs(ARTIFACTS, exist_ok=True)
        self.desktop.screenshot().save_png(os.path.join(ARTIFACTS, shot_name))

        # The first category of the shipped list, as the program in that folder reads it.
        with open(os.path.join(folder, "spisok.txt"), "rb") as f:
            first = f.read().decode("cp1251").splitlines()[0]
        _, category, address = [field.strip('"') for field in first.split("|")]
        x, y = panel.cell(0)
        self.desktop.click(x + 4, y + 4)
        code = harness.wait_until(
            lambda: (c := self.desktop.clipboard()) and c.startswith("[img]") and c, 10,
            "a smiley code on the clipboard")
        self.assertRegex(code, r"^\[img\].+\.gif\[/img\]$")
        picture = code[len("[img]"):-len("[/img]")]
        self.assertTrue(picture.startswith(address), code)
        self.assertTrue(os.path.isfile(os.path.join(folder, "im", category,
                                                    picture[len(address):])), code)
        harness.stop_process(process)

    def test_the_installed_copy_and_the_archive_start(self):
        with self.subTest("package"):
            root = os.path.join(self.scratch, "root")
            run(["dpkg-deb", "-x", DEB, root], check=True)
            session = Session("a home")
            self.addCleanup(session.close)
            self.check_starts([os.path.join(root, "usr/bin/zelvor")],
                              os.path.join(session.home, ".local/share/zelvor"), session,
                              "package-installed.png")
        with self.subTest("archive"):
            session = Session("a home")
            self.addCleanup(session.close)
            run(["tar", "-xzf", ARCHIVE, "-C", session.root], check=True)
            folder = os.path.join(session.root, f"Zelvor-{VERSION}-Linux")
            self.check_starts([os.path.join(folder, "zelvor")], folder, session,
                              "package-archive.png")


if __name__ == "__main__":
    unittest.main()
