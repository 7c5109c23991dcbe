"""What a new user meets first, on a real X desktop: a big sign read whole in its tooltip, the
delete question and the colour dialog in Russian, help opened as web pages where no CHM viewer
is installed, a search by a Russian word, and what a screen reader is told (over a private
accessibility bus).

Environment (besides the harness's): ZELVOR_PAGE_VIEWER, a stand-in browser; ZELVOR_FIRST_USE_SHOTS,
when set, a folder that receives the named screenshots of these steps.
"""

import os
import re
import select
import shutil
import subprocess
import sys
import time
import unittest

import gif
import harness
from harness import smiley_colour, wait_until

SIGN_LEFT = (200, 40, 40)     # what the 51-pixel cell shows of the sign
SIGN_RIGHT = (40, 170, 60)    # columns 60 and on: only the whole picture shows them
SIGN_SIZE = (120, 40)
SMILEYS_TAB = (30, -12)
SETTINGS_TAB = (125, -12)
ABOUT_TAB = (215, -12)
SETTINGS_BUTTON = (16 + 68, 30 + 11)   # "Настроить"
COLOUR_BUTTON = (16 + 68, 126 + 11)    # "Выбрать"
HELP_BUTTON = (16 + 36, 208 + 10)      # "Справка"
DELETE_BUTTON = (420 + 11 + 41, 4 + 63 + 13)
PAGE_VIEWER = os.environ.get("ZELVOR_PAGE_VIEWER", "")
SHOTS = os.environ.get("ZELVOR_FIRST_USE_SHOTS", "")
BUILT_FOLDER = os.path.dirname(harness.PROGRAM)


def read_line(stream, timeout, what):
    """One line from a child's output, waited for with a bound."""
    line = b""
    deadline = time.monotonic() + timeout
    while not line.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([stream], [], [], remaining)[0]:
            raise AssertionError(f"no line from {what} within {timeout} s")
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            raise AssertionError(f"{what} ended without a line")
        line += chunk
    return line.decode().strip()


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def sign_gif():
    """A 120 × 40 sign in two frames: red up to column 59, green from column 60 on."""
    width, height = SIGN_SIZE
    pixels = [0 if x < 60 else 1 for _ in range(height) for x in range(width)]
    return gif.encode(width, height, [SIGN_LEFT, SIGN_RIGHT], [pixels, list(pixels)])


class FirstUseTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        signs = os.path.join(self.program_dir, "im", "signs")
        os.makedirs(signs)
        with open(os.path.join(signs, "ban.gif"), "wb") as f:
            f.write(sign_gif())
        faces, self.faces = self.add_category(1, "Основные", "osnova", 3)
        with open(os.path.join(self.program_dir, "im", "osnova", "keywords.txt"), "w", encoding="utf-8") as f:
            f.write(f"{self.faces[1]} = улыбка радость\n")
        self.write_category_list([
            harness.category_line("Таблички", "signs", "http://127.0.0.1:9/im/signs/"), faces])
        # What the program folder carries beside the executable.
        for part in ("translations", "help"):
            if os.path.isdir(os.path.join(BUILT_FOLDER, part)):
                shutil.copytree(os.path.join(BUILT_FOLDER, part), os.path.join(self.program_dir, part))
        with open(os.path.join(self.program_dir, "Help.chm"), "wb") as f:
            f.write(b"ITSF")

    def start(self):
        self.start_program()
        window = self.wait_main_window()
        shot = wait_until(lambda: self.sign_drawn(window), 10, "the sign in its cell")
        return window, harness.Panel(shot, self.desktop.geometry(window))

    def sign_drawn(self, window):
        shot = self.desktop.screenshot()
        try:
            panel = harness.Panel(shot, self.desktop.geometry(window))
        except AssertionError:
            return None
        x, y = panel.cell(0)
        return shot if shot.pixel(x + 2, y + 2) == SIGN_LEFT else None

    def shot(self, name):
        path = self.keep_screenshot("-" + name)
        if SHOTS and path:
            os.makedirs(SHOTS, exist_ok=True)
            shutil.copy(path, os.path.join(SHOTS, name + ".png"))

    def show_page(self, layout, tab, window):
        """Clicks a tab of the main window and waits until the smiley box has left or come back."""
        self.desktop.click(*layout.on_page(*tab))

        def shown():
            try:
                harness.Panel(self.desktop.screenshot(), self.desktop.geometry(window))
                return tab == SMILEYS_TAB
            except AssertionError:
                return tab != SMILEYS_TAB
        wait_until(shown, 10, "the page to show")

    def windows_of_program(self, title_pattern):
        return [window for window, geometry in self.desktop.visible_windows("--name", title_pattern).items()
                if geometry[2] > 64]

    def test_resting_on_a_sign_shows_it_whole(self):
        _, layout = self.start()
        shot = self.desktop.screenshot()
        self.assertIsNone(shot.find(SIGN_RIGHT), "the cell shows more than 51 pixels of the sign")
        x, y = layout.cell(0)
        self.desktop.move_mouse(x + 20, y + 20)
        # The tooltip holds the whole picture: its right part, which the cell cuts off, shows.
        box = wait_until(lambda: self.desktop.screenshot().find(SIGN_RIGHT), 10,
                         "the tooltip with the whole sign")
        left, top, right, bottom = box
        self.assertEqual((right - left + 1, bottom - top + 1), (60, 40))
        shot = self.desktop.screenshot()
        self.assertEqual(shot.find(SIGN_LEFT, left - 60, top, left, bottom + 1),
                         (left - 60, top, left - 1, bottom))
        # Below the cell, not over it.
        self.assertGreater(top, y + 50)
        self.shot("tooltip-over-sign")
        self.desktop.move_mouse(5, 700)
        wait_until(lambda: self.desktop.screenshot().find(SIGN_RIGHT) is None, 10, "the tooltip to go")

    def test_the_delete_question_and_the_colour_dialog_speak_russian(self):
        window, layout = self.start()
        self.show_page(layout, SETTINGS_TAB, window)
        self.desktop.click(*layout.on_page(*SETTINGS_BUTTON))
        editor = wait_until(lambda: self.windows_of_program("^Путь до сервера$"), 20, "the editor")[0]
        self.desktop.activate(editor)
        self.desktop.key("Tab")
        self.desktop.key("Down")
        ex, ey, _, _ = self.desktop.geometry(editor)
        self.desktop.click(ex + DELETE_BUTTON[0], ey + DELETE_BUTTON[1])
        question = wait_until(lambda: self.windows_of_program("^Удаление категории$"), 20,
                              "the delete question")[0]
        self.shot("delete-question-russian")
        before = read_bytes(os.path.join(self.program_dir, "spisok.txt"))
        self.desktop.activate(question)
        self.desktop.key("Escape")  # "Нет"
        wait_until(lambda: not self.windows_of_program("^Удаление категории$"), 10, "the question to close")
        self.assertEqual(read_bytes(os.path.join(self.program_dir, "spisok.txt")), before)
        self.desktop.activate(editor)
        self.desktop.key("alt+F4")
        wait_until(lambda: not self.windows_of_program("^Путь до сервера$"), 10, "the editor to close")

        self.desktop.activate(window)
        self.desktop.click(*layout.on_page(*COLOUR_BUTTON))
        russian = "^[^A-Za-z]*[А-Яа-яЁё][^A-Za-z]*$"
        dialog = wait_until(lambda: [w for w in self.windows_of_program(".") if w != window and
                                     re.match(russian, self.desktop.title(w) or "")], 20,
                            "a colour dialog with a Russian title")[0]
        self.shot("colour-dialog-russian")
        self.desktop.activate(dialog)
        self.desktop.key("Escape")
        wait_until(lambda: dialog not in self.windows_of_program("."), 10, "the colour dialog to close")

    def test_without_a_chm_viewer_help_opens_its_web_pages(self):
        if not os.access(PAGE_VIEWER, os.X_OK):
            self.skipTest("no stand-in browser (ZELVOR_PAGE_VIEWER)")
        bin_dir = os.path.join(self.root, "bin")
        os.makedirs(bin_dir)
        opened = os.path.join(self.root, "opened.txt")
        # A desktop that knows no program for CHM files, and whose opener is a browser.
        with open(os.path.join(bin_dir, "xdg-mime"), "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{opened}'\n"
                    f"exec '{PAGE_VIEWER}' \"$1\"\n")
        for name in ("xdg-mime", "xdg-open"):
            os.chmod(os.path.join(bin_dir, name), 0o755)
        self.env["PATH"] = bin_dir + os.pathsep + self.env.get("PATH", "/usr/bin:/bin")
        window, layout = self.start()
        self.show_page(layout, ABOUT_TAB, window)
        self.desktop.click(*layout.on_page(*HELP_BUTTON))
        index = os.path.join(self.program_dir, "help", "index.html")
        wait_until(lambda: os.path.exists(opened) and read_bytes(opened) == (index + "\n").encode(), 20,
                   "the help's index page to be handed to the opener")
        viewer = wait_until(lambda: self.windows_of_program("^Браузер \\(тестовый\\)$"), 20,
                            "the stand-in browser")[0]
        self.desktop.activate(viewer)
        self.shot("help-without-chm-viewer")
        self.desktop.key("alt+F4")

    def test_a_search_for_a_russian_word_finds_the_smile(self):
        window, layout = self.start()
        self.desktop.activate(window)
        self.desktop.key("ctrl+f")
        # Typing letters outside Latin with xdotool is not reliable: paste the word.
        self.take_clipboard("улыб")
        self.desktop.key("ctrl+v")
        # Only the smile the word belongs to is left, in the first cell.
        x, y = layout.cell(0)
        wait_until(lambda: self.desktop.screenshot().pixel(x + 2, y + 2) == smiley_colour(1, 1), 10,
                   "the smile the word finds")
        self.assertIsNone(self.desktop.screenshot().find(SIGN_LEFT, layout.x, layout.y,
                                                         layout.x + 420, layout.y + layout.height))
        self.desktop.move_mouse(5, 700)
        self.shot("search-ulyb")
        self.desktop.key("Escape")
        wait_until(lambda: self.sign_drawn(window), 10, "the chosen category back")


class AccessibilityTest(harness.DesktopTestCase):
    """Roles and names as a screen reader reads them, over an accessibility bus of the test's
    own (a private session bus, on which AT-SPI's bus launcher starts the accessibility bus and
    its registry)."""

    def setUp(self):
        super().setUp()
        # A machine set up without the accessibility packages fails here rather than passing
        # without a look at the roles and names.
        try:
            import pyatspi  # noqa: F401  (Debian's python3-pyatspi)
        except ImportError:
            self.fail("python3-pyatspi is missing (scripts/setup.sh test installs it)")
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.access(launcher, os.X_OK):
            self.fail("at-spi2-core is missing (scripts/setup.sh test installs it)")
        # A session bus of the test's own, on which the accessibility bus is found and started
        # as on a desktop; the program and the reader meet there.
        bus = harness.spawn(["/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.processes.append(bus)
        self.addCleanup(bus.stdout.close)
        self.env.update(DBUS_SESSION_BUS_ADDRESS=read_line(bus.stdout, 10, "the session bus"),
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.processes.insert(0, harness.spawn([launcher, "--launch-immediately"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        first, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([first])

    def press(self, role, name):
        """Runs the press action of the program's object with that role and name, as a screen
        reader's user would."""
        script = r"""
import sys, pyatspi
def find(node, depth=0):
    if node is None or depth > 40:
        return None
    if node.getRoleName() == sys.argv[1] and node.name == sys.argv[2]:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), depth + 1)
        if found is not None:
            return found
    return None
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name.lower().startswith("zelvor"):
        node = find(app)
        if node is not None:
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            sys.exit(0 if action.doAction(names.index("Press")) else 3)
sys.exit(2)
"""
        result = subprocess.run([sys.executable, "-c", script, role, name], env=self.env,
                                capture_output=True, timeout=30, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def read_tree(self):
        """(role, name) of every accessible object of the program, read by a separate process
        on the test's bus."""
        script = r"""
import sys, pyatspi
desktop = pyatspi.Registry.getDesktop(0)
def walk(node, depth=0):
    if node is None or depth > 40:
        return
    try:
        print(f"{node.getRoleName()}\t{node.name}")
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1)
    except Exception:
        pass
for app in desktop:
    if app is not None and app.name.lower().startswith("zelvor"):
        walk(app)
"""
        env = dict(self.env)
        result = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True,
                                timeout=30, text=True)
        self.last_reader_errors = result.stderr
        return {tuple(line.split("\t", 1)) for line in result.stdout.splitlines() if "\t" in line}

    def wait_tree_with(self, wanted):
        def found():
            tree = self.read_tree()
            return tree if wanted <= tree else None
        try:
            return wait_until(found, 30, f"the accessible objects {sorted(wanted)}")
        except AssertionError:
            raise AssertionError(f"{sorted(wanted)} not among {sorted(self.read_tree())}; "
                                 f"the reader said: {self.last_reader_errors[-2000:]}") from None

    def test_roles_and_names(self):
        self.start_program()
        window = self.wait_main_window()
        self.desktop.activate(window)
        # Each page's controls, read while the page shows.
        self.desktop.key("ctrl+f")
        self.wait_tree_with({("push button", "s01.gif"), ("text", "Поиск смайла")})
        self.desktop.key("Escape")
        # A smiley pressed through its action copies as a click does.
        self.press("push button", "s02.gif")
        code = "[img]http://127.0.0.1:9/im/osnova/s02.gif[/img]"
        wait_until(lambda: self.desktop.clipboard() == code, 10, f"the clipboard to hold {code!r}")
        self.desktop.key("ctrl+Tab")
        tree = self.wait_tree_with({("text", "Маска"), ("slider", "Прозрачность")})
        # The mask field and the slider are no longer both called after their group box.
        self.assertNotIn(("text", "Настройки программы"), tree)
        self.assertNotIn(("slider", "Настройки программы"), tree)
        self.desktop.key("ctrl+Tab")
        self.wait_tree_with({("link", "http://127.0.0.1:9")})


if __name__ == "__main__":
    unittest.main()
