"""Zelvor.exe under wine on the end-to-end tests' private X desktop (tests/e2e/harness.py).

Each test class gets a desktop and a wine folder of its own, made in the class's locale (wine
takes its ANSI code page from it: 1252 under C, 1251 under Russian); each test gets a program
folder of its own, unpacked from the Windows zip, with nothing of Qt or the compiler's run-time
on any search path: what the zip lacks, the program lacks.

Environment (set by CTest):
  ZELVOR_WINDOWS_ZIP     Zelvor-<version>-win64.zip, made by cpack
  ZELVOR_E2E_DIR         tests/e2e, for harness.py
  ZELVOR_E2E_ARTIFACTS   where screenshots and the program's output are kept
  ZELVOR_LOCALES         where a Russian locale is compiled when the system has none
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.environ.get("ZELVOR_E2E_DIR") or
                os.path.join(os.path.dirname(__file__), "..", "..", "e2e"))

import harness  # noqa: E402
from harness import wait_until  # noqa: E402,F401

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
ZIP = os.environ.get("ZELVOR_WINDOWS_ZIP", "")
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
ADDRESS = "http://127.0.0.1:9/im/osnova/"


def windows_path(path):
    """A Linux path as wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def russian_locale():
    """LANG and, where the system has no Russian locale, the LOCPATH of one compiled for it."""
    names = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(name.lower().replace("-", "") in ("ru_ru.utf8",) for name in names):
        return {"LANG": "ru_RU.UTF-8", "LC_ALL": "ru_RU.UTF-8"}
    folder = os.environ.get("ZELVOR_LOCALES") or os.path.join(tempfile.gettempdir(), "zelvor-locales")
    if not os.path.isdir(os.path.join(folder, "ru_RU.UTF-8")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(folder, "ru_RU.UTF-8")],
                       check=True, capture_output=True)
    return {"LANG": "ru_RU.UTF-8", "LC_ALL": "ru_RU.UTF-8", "LOCPATH": folder}


def _link_or_copy(source, destination):
    # The DLLs and the executable are only read: a hard link saves copying 30 MB a test. The
    # data files are copied, as the tests change them and their attributes.
    if source.lower().endswith((".dll", ".exe")):
        try:
            os.link(source, destination)
            return destination
        except OSError:
            pass
    return shutil.copy2(source, destination)


class WineTestCase(harness.DesktopTestCase):
    """One desktop and wine folder per class; one program folder and process per test."""

    LOCALE = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}

    @classmethod
    def setUpClass(cls):
        if not ZIP or not os.path.isfile(ZIP):
            raise RuntimeError(f"ZELVOR_WINDOWS_ZIP does not name the Windows zip: {ZIP!r}")
        if not os.access(WINE, os.X_OK):
            raise RuntimeError("wine64 is not installed")
        home = tempfile.mkdtemp(prefix="zelvor-wine-desktop-")
        cls.addClassCleanup(shutil.rmtree, home, ignore_errors=True)
        cls.desktop = harness.Desktop(home)
        cls.addClassCleanup(cls.desktop.stop)
        cls.desktop.start()
        cls.locale = dict(cls.LOCALE) if isinstance(cls.LOCALE, dict) else cls.LOCALE()
        cls.prefix = os.path.join(home, "wine")
        cls.addClassCleanup(cls._end_wine)
        # The wine folder is made once, in the class's locale (about 10 s).
        env = cls._wine_env(cls.desktop.env())
        subprocess.run([WINE, "wineboot", "-i"], env=env, capture_output=True, timeout=120, check=True)
        subprocess.run([WINESERVER, "-w"], env=env, timeout=120)
        cls.template = os.path.join(home, "unpacked")
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(cls.template)
        (top,) = os.listdir(cls.template)
        cls.template = os.path.join(cls.template, top)

    @classmethod
    def _wine_env(cls, env):
        env = dict(env)
        env.pop("WINEPATH", None)
        env.update(cls.locale)
        env.update(WINEPREFIX=cls.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                   # nothing listens there: the program must not reach out anywhere else
                   ZELVOR_SITE="http://127.0.0.1:9")
        return env

    @classmethod
    def _end_wine(cls):
        subprocess.run([WINESERVER, "-k"], env=cls._wine_env(cls.desktop.env()), capture_output=True,
                       timeout=30)

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="zelvor-wine-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.program_dir = os.path.join(self.root, "Zelvor")
        shutil.copytree(self.template, self.program_dir, copy_function=_link_or_copy,
                        ignore=lambda folder, names: ["im"] if folder == self.template else [])
        os.makedirs(os.path.join(self.program_dir, "im"))  # the tests' own smileys only
        self.executable = os.path.join(self.program_dir, "Zelvor.exe")
        self.env = self._wine_env(self.desktop.env())
        self.processes = []
        if os.path.exists(self.artifact(".log")):
            os.remove(self.artifact(".log"))
        self.addCleanup(self._stop_processes)
        # Registered last, so it runs first: the screenshot shows the screen as the test left it.
        self.addCleanup(self.keep_screenshot)

    def start_program(self, *args):
        """Starts Zelvor.exe; its output goes to <artifacts>/<test>.log."""
        os.makedirs(harness.ARTIFACTS, exist_ok=True)
        with open(self.artifact(".log"), "ab") as log:
            log.write(f"--- Zelvor.exe {' '.join(args)}\n".encode())
            log.flush()
            process = harness.spawn([WINE, self.executable, *args], env=self.env, cwd=self.root,
                                    stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def wine(self, *argv, timeout=60):
        """Runs one of wine's own programs (reg, cmd, ...) in the class's wine folder."""
        return subprocess.run([WINE, *argv], env=self.env, capture_output=True, timeout=timeout)

    def run_value(self):
        """The "Zelvor" value under the user's Run key as `reg query` prints it, or None."""
        result = self.wine("reg", "query", RUN_KEY, "/v", "Zelvor")
        if result.returncode != 0:
            return None
        for line in result.stdout.decode(errors="replace").splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == "Zelvor":
                return parts[2].strip()
        return None

    def attributes(self, path):
        """The file's attribute letters as Windows' attrib shows them (e.g. "AH", "ARH")."""
        result = self.wine("cmd", "/c", "attrib", windows_path(path))
        line = result.stdout.decode(errors="replace").strip()
        flags, _, name = line.partition(windows_path(path)[:2])
        if not name:
            raise AssertionError(f"attrib printed {line!r}")
        return "".join(flags.split())

    def set_attributes(self, path, *flags):
        result = self.wine("cmd", "/c", "attrib", *flags, windows_path(path))
        self.assertEqual(result.returncode, 0, result.stderr)

    def windows_of(self, process, *known):
        """The visible windows of the process that are none of `known`: {window: (x, y, w, h)}."""
        return {window: geometry for window, geometry in self.desktop.visible_windows("--pid", str(process.pid)).items()
                if window not in known and geometry[2] > 20 and geometry[3] > 20}

    def fixture_panel(self, count=3, mask="[img]*[/img] смайл"):
        """A category of `count` fixture smileys and a mask; returns their file names."""
        line, names = self.add_category(0, "Основные", "osnova", count)
        self.write_category_list([line])
        self.write_settings(f"[Nastroyki]\nanimaciya=1\nMaska={mask}\n")
        return names

    def start_with_panel(self, count=3):
        program = self.start_program()
        window = self.wait_main_window(timeout=40)
        panel = self.wait_panel_drawn(window, count, timeout=20)
        return program, window, panel
