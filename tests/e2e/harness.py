"""What the end-to-end tests share: a private X desktop (Xvfb, openbox, and trayer, a
StatusNotifier watcher of the tests' own on a private session bus, or no tray), a portable
program folder with fixture data, the program's process, screenshots and X helpers.

Environment (set by CTest):
  ZELVOR_PROGRAM         the built executable, copied into each test's own folder
  ZELVOR_E2E_ARTIFACTS   where screenshots are kept (a temporary folder when unset)
"""

import ctypes
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

TOOLS = {
    "Xvfb": "/usr/bin/Xvfb",
    "openbox": "/usr/bin/openbox",
    "trayer": "/usr/bin/trayer",
    "xdotool": "/usr/bin/xdotool",
    "xclip": "/usr/bin/xclip",
    "xwininfo": "/usr/bin/xwininfo",
    "xdpyinfo": "/usr/bin/xdpyinfo",
    "import": "/usr/bin/import",
    "xprop": "/usr/bin/xprop",
}

BOX_COLOUR = (0xE2, 0xE2, 0xE2)  # the default "cvet"


def _cell_geometry():
    """The cell constants as the program defines them (src/core/SmileGrid.h)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "core", "SmileGrid.h")
    with open(path, encoding="utf-8") as f:
        values = dict(re.findall(r"^inline constexpr int (k\w+) = (\d+);", f.read(), re.M))
    names = ("kCellSize", "kCellPitch", "kCellsPerRow", "kFirstCellLeft", "kFirstCellTop")
    missing = [name for name in names if name not in values]
    if missing:
        raise RuntimeError(f"{path} no longer defines {', '.join(missing)}")
    return [int(values[name]) for name in names]


CELL_SIZE, CELL_PITCH, CELLS_PER_ROW, *FIRST_CELL = _cell_geometry()
FIRST_CELL = tuple(FIRST_CELL)
# The main window's tabs, on the page (as Panel.on_page places them).
TABS = {"smileys": (40, -12), "settings": (125, -12), "about": (205, -12)}


def cell_offset(index):
    """Where cell `index` sits inside the smiley box's content."""
    return (FIRST_CELL[0] + CELL_PITCH * (index % CELLS_PER_ROW),
            FIRST_CELL[1] + CELL_PITCH * (index // CELLS_PER_ROW))


def smiley_colour(category, index):
    """A fill colour that is unique to one smiley of one fixture category."""
    return (30 + 90 * category + (index * 7) % 60, 60 + (index * 53) % 140, 230 - 3 * index)


# --- processes ---------------------------------------------------------------------------

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A helper process must not outlive the test, even when CTest kills it on a timeout.
    _libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def spawn(argv, env, **kwargs):
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.Popen(argv, env=env, preexec_fn=_die_with_parent, **kwargs)


def stop_process(process, grace=3.0):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(grace)


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns a true value, which is returned; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def hold_for(predicate, period, what, interval=0.1):
    """Checks that predicate stays true through the whole period (looking every interval and
    once more at its end); fails at the first look where it does not hold."""
    start = time.monotonic()
    end = start + period
    while True:
        if not predicate():
            raise AssertionError(f"{what} stopped holding after {time.monotonic() - start:.1f} s "
                                 f"of the {period} s watched")
        now = time.monotonic()
        if now >= end:
            return
        time.sleep(min(interval, end - now))


def read_line(stream, timeout, what):
    """The next line a helper writes, without its line end; fails after timeout."""
    deadline = time.monotonic() + timeout
    line = b""
    while not line.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([stream], [], [], remaining)[0]:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        chunk = os.read(stream.fileno(), 1)
        if not chunk:
            raise AssertionError(f"the helper ended while waiting for {what}")
        line += chunk
    return line.decode().strip()


# --- the desktop ---------------------------------------------------------------------------

class Desktop:
    """Xvfb on a free display number, with openbox and a tray host, stopped by stop().

    tray: "trayer" (an XEmbed tray), "sni" (the tests' own StatusNotifier watcher, on a private
    session bus) or None (no tray at all). session_bus: a private session bus even without the
    watcher, for one that starts later (start_status_notifier_watcher). weston: instead of
    openbox, the Wayland compositor weston in a window of the X server, with Xwayland; the
    screenshots and the mouse are the X server's, which weston passes on to its windows."""

    def __init__(self, home, tray="trayer", session_bus=False, weston=False):
        missing = [name for name, path in TOOLS.items() if not os.access(path, os.X_OK)]
        if missing:
            raise RuntimeError("missing tools for the end-to-end tests: " + ", ".join(missing) +
                               " (scripts/setup.sh installs them)")
        self.home = home
        self.processes = []
        self.display = None
        self.tray = None
        self.tray_host = tray
        self.session_bus = session_bus or tray == "sni"
        self.bus_address = None
        self.watcher = None
        self.weston = weston
        self.wayland_display = None  # the socket's path
        self.xwayland_display = None

    def env(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "WAYLAND_", "XDG_", "QT_"))}
        env.update(DISPLAY=self.display, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XAUTHORITY=os.path.join(self.home, ".Xauthority"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        return env

    def start(self):
        needed = {"/usr/bin/dbus-daemon": "dbus-daemon"} if self.session_bus else {}
        if self.weston:
            needed.update({"/usr/bin/weston": "weston", "/usr/bin/Xwayland": "xwayland",
                           "/usr/bin/wl-paste": "wl-clipboard"})
        missing = sorted({package for path, package in needed.items() if not os.access(path, os.X_OK)})
        if missing:
            raise RuntimeError("missing packages for this desktop: " + ", ".join(missing) +
                               " (scripts/setup.sh installs them)")
        read_end, write_end = os.pipe()
        try:
            # Xvfb picks a free display number itself and writes it to the pipe.
            self.processes.append(spawn(
                [TOOLS["Xvfb"], "-displayfd", str(write_end), "-screen", "0",
                 "1280x1024x24" if self.weston else "1024x768x24",
                 "-nolisten", "tcp", "-noreset"],
                env=dict(os.environ), pass_fds=(write_end,),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 20
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise RuntimeError("Xvfb did not report a display number")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb ended without reporting a display number")
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        env = self.env()
        wait_until(lambda: subprocess.run([TOOLS["xdpyinfo"]], env=env, capture_output=True).returncode == 0,
                   20, "the X server to answer")
        if self.weston:
            self.start_weston()
            if self.session_bus:
                self.start_session_bus()
            return
        # openbox runs its start-up command once it manages the screen; a window mapped before
        # that may be left unmanaged and unmapped.
        ready = os.path.join(self.home, "openbox-ready")
        self.processes.append(spawn([TOOLS["openbox"], "--sm-disable", "--startup", f"/usr/bin/touch {ready}"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: os.path.exists(ready), 20, "openbox to manage the screen")
        if self.session_bus:
            self.start_session_bus()
        if self.tray_host == "sni":
            self.start_status_notifier_watcher()
        if self.tray_host != "trayer":
            return
        self.processes.append(spawn(
            [TOOLS["trayer"], "--edge", "top", "--align", "right", "--widthtype", "request",
             "--height", "24"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.tray = wait_until(lambda: self.search("--onlyvisible", "--class", "^trayer$"), 20,
                               "the tray host's window")[0]

    # Weston's output is a 1024×768 window at the X server's top left; the pointer enters it
    # from outside (here), so that weston takes its position from the X server.
    OUTSIDE_WESTON = (1270, 1015)

    def start_weston(self):
        runtime = os.path.join(self.home, "weston-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        log = os.path.join(self.home, "weston.log")
        socket = f"wayland-zelvor-{os.getpid()}"
        env = dict(self.env(), XDG_RUNTIME_DIR=runtime)
        self.processes.append(spawn(
            ["/usr/bin/weston", "--backend=x11-backend.so", "--use-pixman", "--width=1024", "--height=768",
             "--xwayland", f"--socket={socket}", "--idle-time=0", f"--log={log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        def xwayland():
            with open(log, errors="replace") as f:
                found = re.search(r"xserver listening on display (:\d+)", f.read())
            return found and found.group(1)

        self.xwayland_display = wait_until(lambda: os.path.exists(log) and xwayland(), 20, "weston's Xwayland display")
        self.wayland_display = os.path.join(runtime, socket)
        wait_until(lambda: os.path.exists(self.wayland_display), 20, "weston's Wayland socket")

    def weston_click(self, x, y, button=1, repeat=1):
        self.move_mouse(*self.OUTSIDE_WESTON)
        # Moved within the target before the press too: a title bar that Qt draws takes a
        # press only over a button the pointer has already moved on.
        self.move_mouse(x - 2, y)
        self.move_mouse(x, y)
        self.xdotool("click", "--repeat", repeat, "--delay", 120, button)

    def wayland_clipboard(self):
        """What a Wayland program pastes (wl-paste), or None when there is nothing."""
        result = self.run("/usr/bin/wl-paste", "--no-newline", check=False, timeout=10,
                          env=dict(self.env(), WAYLAND_DISPLAY=self.wayland_display))
        return result.stdout.decode() if result.returncode == 0 else None

    def start_late_trayer(self):
        """The XEmbed tray host on a desktop that started without one."""
        self.processes.append(spawn(
            [TOOLS["trayer"], "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"],
            env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.tray = wait_until(lambda: self.search("--onlyvisible", "--class", "^trayer$"), 20,
                               "the tray host's window")[0]

    def start_session_bus(self):
        bus = spawn(["/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"],
                    env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.processes.append(bus)
        self.bus_address = read_line(bus.stdout, 20, "the session bus's address")
        bus.stdout.close()

    def start_status_notifier_watcher(self):
        """The tests' own watcher; it reports each item that registers on its output."""
        self.watcher = spawn([sys.executable, os.path.join(os.path.dirname(__file__), "sni_watcher.py")],
                             env=self.env(), stdout=subprocess.PIPE)
        self.processes.append(self.watcher)
        read_line(self.watcher.stdout, 20, "the StatusNotifier watcher to start")

    def registered_item(self, pid, timeout=20):
        """The bus name under which process `pid` registers its StatusNotifier item; items of
        others that register meanwhile are passed over."""
        deadline = time.monotonic() + timeout
        while True:
            _, registered, name = read_line(self.watcher.stdout, max(deadline - time.monotonic(), 0.01),
                                            f"process {pid} to register a StatusNotifier item").split()
            if int(registered) == pid:
                return name

    def stop(self):
        for process in reversed(self.processes):
            stop_process(process)
        self.processes.clear()

    # X helpers

    def run(self, *argv, timeout=20, check=True, env=None):
        result = subprocess.run(list(argv), env=env or self.env(), capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed ({result.returncode}): "
                                 f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def xdotool(self, *args, timeout=20):
        return self.run(TOOLS["xdotool"], *map(str, args), timeout=timeout).stdout.decode()

    def search(self, *args):
        result = self.run(TOOLS["xdotool"], "search", *args, check=False)
        return [int(line) for line in result.stdout.decode().split()]

    def geometry(self, window):
        """The window's absolute (x, y, width, height), without the frame the WM adds."""
        out = self.run(TOOLS["xwininfo"], "-id", str(window)).stdout.decode()
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def visible_windows(self, *terms):
        """The visible windows xdotool's search `terms` find, with their geometry, less the ones
        gone meanwhile: {window: (x, y, w, h)}, in the search's order."""
        found = {}
        for window in self.search("--onlyvisible", *terms):
            try:
                found[window] = self.geometry(window)
            except AssertionError:
                pass  # gone meanwhile
        return found

    def children(self, window):
        """The direct child windows of `window`."""
        out = self.run(TOOLS["xwininfo"], "-children", "-id", str(window)).stdout.decode()
        result = []
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("0x"):
                result.append(int(line.split()[0], 16))
        return result

    def title(self, window):
        """The caption the window manager shows: _NET_WM_NAME, else WM_NAME."""
        for name in ("_NET_WM_NAME", "WM_NAME"):
            out = self.run(TOOLS["xprop"], "-notype", "-id", str(window), name, check=False).stdout.decode()
            _, sep, value = out.partition(" = ")
            if sep and value.strip().startswith('"'):
                return value.strip()[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        return None

    def client_list(self):
        """The windows the window manager manages (those with a taskbar entry)."""
        out = self.run(TOOLS["xprop"], "-root", "_NET_CLIENT_LIST", check=False).stdout.decode()
        _, _, ids = out.partition("#")
        return [int(part.strip(), 16) for part in ids.split(",") if part.strip().startswith("0x")]

    def move_mouse(self, x, y):
        # "mousemove --sync" waits for the pointer to move, which it never does when it is
        # already there.
        here = dict(part.split(":") for part in self.xdotool("getmouselocation").split()[:2])
        if (int(here["x"]), int(here["y"])) != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y, button=1):
        self.move_mouse(x, y)
        self.xdotool("click", button)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)
        wait_until(lambda: self.xdotool("getactivewindow").strip() == str(window), 10,
                   f"window {window} to take the focus")

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)

    def screenshot(self):
        out = self.run(TOOLS["import"], "-window", "root", "-depth", "8", "ppm:-").stdout
        return Screenshot.from_ppm(out)

    def clipboard(self):
        """The clipboard's text, or None when it holds none."""
        result = self.run(TOOLS["xclip"], "-o", "-selection", "clipboard", check=False, timeout=10)
        return result.stdout.decode() if result.returncode == 0 else None

    def settled_area(self, area, timeout=10, what="the area"):
        """The pixels of area (x0, y0, x1, y1; end-exclusive) once two looks in a row agree:
        whatever was still being drawn there is done."""
        previous = [None]

        def settled():
            now = self.screenshot().area(*area)
            same, previous[0] = now == previous[0], now
            return now if same else None

        return wait_until(settled, timeout, f"{what} to settle")

    def wait_drawn(self, geometry, timeout=10, what="the window"):
        """Waits until a window just shown, at geometry (x, y, w, h), shows more than one colour
        and has settled: its contents are drawn. Returns the screenshot of that moment."""
        x, y, w, h = geometry
        area = (max(0, x), max(0, y), x + w, y + h)
        previous = [None]

        def drawn():
            shot = self.screenshot()
            now = shot.area(*area)
            same, previous[0] = now == previous[0], now
            return shot if same and len(shot.colours(*area)) > 1 else None

        return wait_until(drawn, timeout, f"{what} to be drawn")


class Screenshot:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit PPM picture")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, data[pos + 1:pos + 1 + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def area(self, x0, y0, x1, y1):
        """The raw pixels of the rectangle [x0, x1) × [y0, y1), clipped to the screen."""
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1)
        return b"".join(self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3] for y in range(y0, y1))

    def colours(self, x0, y0, x1, y1):
        """The set of colours in the rectangle [x0, x1) × [y0, y1)."""
        found = set()
        for y in range(y0, y1):
            start = (y * self.width + x0) * 3
            line = self.rgb[start:start + (x1 - x0) * 3]
            found.update(line[i:i + 3] for i in range(0, len(line), 3))
        return {tuple(c) for c in found}

    def find(self, colour, x0=0, y0=0, x1=None, y1=None):
        """The bounding box (left, top, right, bottom; inclusive) of a colour, or None."""
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        needle = bytes(colour)
        box = None
        for y in range(y0, y1):
            start = (y * self.width + x0) * 3
            line = self.rgb[start:start + (x1 - x0) * 3]
            i = line.find(needle)
            while i != -1 and i % 3:
                i = line.find(needle, i + 1)
            if i == -1:
                continue
            j = line.rfind(needle)
            while j != -1 and j % 3:
                j = line.rfind(needle, 0, j)
            left, right = x0 + i // 3, x0 + j // 3
            if box is None:
                box = [left, y, right, y]
            else:
                box = [min(box[0], left), box[1], max(box[2], right), y]
        return tuple(box) if box else None

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


class Panel:
    """Where the smiley page's parts are on screen, found from the smiley box's colour.

    The box's visible area (its viewport) is the only large area of the box colour in the
    window; its top rows are plain box colour across the whole width, as the first row of
    cells starts 11 pixels down. The rest of the page is placed from it.
    """

    BOX = (3, 36, 430, 180)        # the smiley box within the page
    STATUS = (0, 227, 438, 19)     # the status bar within the page
    SELECTOR = (145, 6, 149, 21)   # the category selector within the page

    def __init__(self, shot, window):
        wx, wy, ww, wh = window
        for y in range(wy, wy + wh):
            row = shot.rgb[(y * shot.width + wx) * 3:(y * shot.width + wx + ww) * 3]
            start = row.find(bytes(BOX_COLOUR) * 350)
            while start != -1 and start % 3:
                start = row.find(bytes(BOX_COLOUR) * 350, start + 1)
            if start != -1:
                self.x, self.y = wx + start // 3, y
                break
        else:
            raise AssertionError("the smiley box is not on screen")
        height = 0
        while shot.pixel(self.x + 2, self.y + height) == BOX_COLOUR:
            height += 1
        self.height = height
        # The box has no horizontal scroll bar, so its frame takes what the viewport lacks.
        frame = (self.BOX[3] - height) // 2
        self.page = (self.x - self.BOX[0] - frame, self.y - self.BOX[1] - frame)

    def cell(self, index, scrolled=0):
        """The screen position of a cell's top-left corner."""
        dx, dy = cell_offset(index)
        return self.x + dx, self.y + dy - scrolled

    def on_page(self, x, y):
        return self.page[0] + x, self.page[1] + y

    def status_text_area(self):
        """The status bar less a margin of 3 pixels: (x0, y0, x1, y1), end-exclusive."""
        x, y, w, h = self.STATUS
        return (self.page[0] + x + 3, self.page[1] + y + 3, self.page[0] + x + w - 3, self.page[1] + y + h - 3)

    def selector_centre(self):
        x, y, w, h = self.SELECTOR
        return self.on_page(x + w // 2, y + h // 2)


def drawn_panel(desktop, window):
    """The window's Panel; None while its smiley box is not drawn or the window is gone."""
    try:
        return Panel(desktop.screenshot(), desktop.geometry(window))
    except AssertionError:
        return None


def first_smiley_drawn(desktop, window):
    """The window's Panel once its first cell shows more than the box's colour (any smiley set,
    animated or not), else None."""
    shot = desktop.screenshot()
    try:
        panel = Panel(shot, desktop.geometry(window))
    except AssertionError:
        return None  # the box is not drawn yet
    x, y = panel.cell(0)
    return panel if len(shot.colours(x, y, x + CELL_SIZE, y + CELL_SIZE)) > 1 else None


# --- the program's folder -------------------------------------------------------------------

def category_line(name, folder, address):
    return f'"{name}"|"{folder}"|"{address}"'


def write_category_list(path, lines):
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1251"))


def write_smileys(folder, category, count, prefix="s"):
    """`count` smileys named <prefix>01.gif, <prefix>02.gif, …; returns their names in order."""
    import gif  # the fixture writer needs PIL, which only the tests' machines have

    os.makedirs(folder, exist_ok=True)
    names = []
    for i in range(count):
        name = f"{prefix}{i + 1:02d}.gif"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(gif.smiley(smiley_colour(category, i)))
        names.append(name)
    return names


# --- the test case base ---------------------------------------------------------------------

PROGRAM = os.environ.get("ZELVOR_PROGRAM", "")
ARTIFACTS = os.environ.get("ZELVOR_E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "zelvor-e2e-artifacts")
WINDOW_SIZE = (446, 274)


class DesktopTestCase(unittest.TestCase):
    """One desktop per test class; one program folder, home and program process per test."""

    desktop = None

    @classmethod
    def make_desktop(cls, home):
        """The desktop the class's tests run on (subclasses choose another)."""
        return Desktop(home)

    @classmethod
    def setUpClass(cls):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            raise RuntimeError(f"ZELVOR_PROGRAM does not name the built program: {PROGRAM!r}")
        home = tempfile.mkdtemp(prefix="zelvor-e2e-desktop-")
        cls.addClassCleanup(shutil.rmtree, home, ignore_errors=True)
        cls.desktop = cls.make_desktop(home)
        cls.addClassCleanup(cls.desktop.stop)
        cls.desktop.start()

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="zelvor-e2e-")
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.program_dir = os.path.join(self.root, "Zelvor")
        os.makedirs(os.path.join(self.program_dir, "im"))
        self.executable = os.path.join(self.program_dir, "zelvor")
        shutil.copy2(PROGRAM, self.executable)
        home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "runtime")
        temp = os.path.join(self.root, "temp")
        for folder in (home, os.path.join(home, "config"), temp):
            os.makedirs(folder)
        os.makedirs(runtime, mode=0o700)
        os.chmod(runtime, 0o700)
        self.env = self.desktop.env()
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=runtime,
                        TEMP=temp, TMPDIR=temp, QT_QPA_PLATFORM="xcb",
                        # nothing listens there: the program must not reach out anywhere else
                        ZELVOR_SITE="http://127.0.0.1:9")
        self.processes = []
        if os.path.exists(self.artifact(".log")):
            os.remove(self.artifact(".log"))
        self.addCleanup(self._stop_processes)
        # Registered last, so it runs first: the screenshot shows the screen as the test left it.
        self.addCleanup(self.keep_screenshot)

    def _stop_processes(self):
        for process in self.processes:
            stop_process(process)

    # fixtures

    @property
    def settings_path(self):
        return os.path.join(self.program_dir, "Zelvor.ini")

    def write_settings(self, text):
        with open(self.settings_path, "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("cp1251"))

    def add_category(self, category, name, folder, count):
        """Adds a fixture category of `count` smileys; returns (list line, file names)."""
        names = write_smileys(os.path.join(self.program_dir, "im", folder), category, count)
        return category_line(name, folder, f"http://127.0.0.1:9/im/{folder}/"), names

    def write_category_list(self, lines):
        write_category_list(os.path.join(self.program_dir, "spisok.txt"), lines)

    # the program

    def start_program(self, *args):
        """Starts the program; its output goes to <artifacts>/<test>.log."""
        os.makedirs(ARTIFACTS, exist_ok=True)
        with open(self.artifact(".log"), "ab") as log:
            log.write(f"--- zelvor {' '.join(args)}\n".encode())
            log.flush()
            process = spawn([self.executable, *args], env=self.env, cwd=self.root,
                            stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def main_windows(self):
        """The program's visible main windows (there is a tray icon window of the same name)."""
        return [window for window, geometry in self.desktop.visible_windows("--name", "^Zelvor$").items()
                if geometry[2:] == WINDOW_SIZE]

    def listed_main_windows(self):
        """The program's main windows that the window manager lists (a taskbar entry)."""
        found = []
        for window in self.desktop.client_list():
            try:
                if self.desktop.title(window) == "Zelvor" and self.desktop.geometry(window)[2:] == WINDOW_SIZE:
                    found.append(window)
            except AssertionError:
                pass  # gone meanwhile
        return found

    def wait_main_window(self, timeout=20):
        return wait_until(self.main_windows, timeout, "the main window")[0]

    def wait_hidden(self, timeout=10):
        """Waits until the main window is hidden to the tray: not shown and no taskbar entry."""
        wait_until(lambda: not self.main_windows() and not self.listed_main_windows(),
                   timeout, "the main window to hide to the tray")

    def tray_icon(self, timeout=20):
        """The program's icon in the tray host's panel: (x, y, w, h) on screen.

        The panel holds one socket window for each embedded icon, and ours is the only one.
        """
        def find():
            for socket in self.desktop.children(self.desktop.tray):
                try:
                    x, y, w, h = self.desktop.geometry(socket)
                    if w > 1 and h > 1 and self.desktop.children(socket):
                        return x, y, w, h
                except AssertionError:
                    continue  # gone meanwhile
            return None

        try:
            return wait_until(find, timeout, "the tray icon")
        except AssertionError as error:
            tree = self.desktop.run(TOOLS["xwininfo"], "-tree", "-id", str(self.desktop.tray), check=False)
            raise AssertionError(f"{error}; the tray host's panel holds:\n{tree.stdout.decode()}") from None

    _last_tray_click = 0.0

    def click_tray(self, button=1):
        # Two presses within the double-click interval (400 ms) make a double click, which is
        # not a click; keep clicks on the icon further apart than that, as a person would.
        pause = self._last_tray_click + 0.7 - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        x, y, w, h = self.tray_icon()
        self.desktop.click(x + w // 2, y + h // 2, button)
        self._last_tray_click = time.monotonic()

    def tray_menu(self, pid, *known):
        """The program's open popup menu: a visible window of its own that is none of `known`
        and not the tray icon, as (x, y, w, h); None while there is none."""
        tray = self.tray_icon()
        for window, geometry in self.desktop.visible_windows("--pid", str(pid)).items():
            if window not in known and geometry != tray and geometry[2] > 20 and geometry[3] > 10:
                return geometry
        return None

    def end_from_tray_menu(self, program, *known):
        """Opens the tray icon's menu and chooses its last item, "Закрыть"."""
        self.click_tray(button=3)
        x, y, w, h = wait_until(lambda: self.tray_menu(program.pid, *known), 10, "the tray menu")
        self.desktop.wait_drawn((x, y, w, h), what="the tray menu")
        self.keep_screenshot("-tray-menu")
        self.desktop.click(x + w // 2, y + h - 10)

    def panel(self, window):
        return Panel(self.desktop.screenshot(), self.desktop.geometry(window))

    def show_page(self, panel, tab, timeout=10):
        """Clicks one of the main window's TABS and waits until its page shows: the smiley box's
        colour appears in the box for "smileys" and leaves it for any other page."""
        self.desktop.click(*panel.on_page(*TABS[tab]))
        x, y = panel.x + 2, panel.y + 2  # the box's margin, left of and above the first cell
        wait_until(lambda: (self.desktop.screenshot().pixel(x, y) == BOX_COLOUR) == (tab == "smileys"),
                   timeout, f"the {tab} page")

    def read_settings(self):
        with open(self.settings_path, "rb") as f:
            return f.read()

    def close_window(self, window):
        # Alt+F4 makes the window manager ask the window to close, as its close button does.
        self.desktop.activate(window)
        self.desktop.key("alt+F4")

    def take_clipboard(self, text):
        """Another program (xclip) takes the clipboard with `text` and keeps offering it."""
        owner = spawn([TOOLS["xclip"], "-quiet", "-i", "-selection", "clipboard"], env=self.desktop.env(),
                      stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(owner)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(lambda: self.desktop.clipboard() == text, 10, "xclip to own the clipboard")

    def wait_panel_drawn(self, window, count, category=0, timeout=10):
        """The panel once fixture category `category` of `count` smileys shows its last one."""
        def drawn():
            shot = self.desktop.screenshot()
            panel = Panel(shot, self.desktop.geometry(window))
            x, y = panel.cell(count - 1)
            return panel if shot.pixel(x + 2, y + 2) == smiley_colour(category, count - 1) else None

        return wait_until(drawn, timeout, "the category's smileys")

    def program_processes(self):
        """Every process that runs this test's copy of the program (a clipboard keeper too)."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/exe") == self.executable:
                    found.append(int(pid))
            except OSError:
                pass  # gone meanwhile, or not ours to read
        return found

    def wait_exit(self, process, timeout=20):
        try:
            return process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout} s") from None

    # screenshots

    def artifact(self, suffix):
        return os.path.join(ARTIFACTS, self.id().split(".", 1)[-1] + suffix)

    def keep_screenshot(self, suffix=""):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = self.artifact(suffix + ".png")
        try:
            self.desktop.screenshot().save_png(path)
        except Exception as error:  # the screenshot is a by-product; it never fails a test
            print(f"\nno screenshot: {error}", file=sys.stderr)
            return None
        print(f"\nscreenshot: {path}", file=sys.stderr)
        return path


class NoTrayTestCase(DesktopTestCase):
    """A desktop that starts with no tray (a subclass may give it a session bus for a
    StatusNotifier watcher to come on), and a program folder of one category of 3 smileys."""

    session_bus = False

    @classmethod
    def make_desktop(cls, home):
        return Desktop(home, tray=None, session_bus=cls.session_bus)

    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    def wait_minimised(self):
        """The main window minimised: in the window manager's list, not on screen."""
        return wait_until(lambda: not self.main_windows() and self.listed_main_windows(), 15,
                          "the main window to be minimised with its taskbar entry")[0]


# --- other local users ----------------------------------------------------------------------

class LocalUser:
    """An ordinary local user made for one test with useradd (no home, no login shell);
    remove() ends whatever still runs under it and removes it with userdel."""

    def __init__(self, role):
        import pwd
        import secrets
        self.name = f"zv-{role}-{secrets.token_hex(3)}"
        subprocess.run(["/usr/sbin/useradd", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        "--user-group", self.name], check=True, capture_output=True, timeout=30)
        entry = pwd.getpwnam(self.name)
        self.uid, self.gid = entry.pw_uid, entry.pw_gid

    def processes(self):
        """The pids of the processes that run under this user (zombies aside)."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/status") as f:
                    fields = dict(line.split(":", 1) for line in f if ":" in line)
                if int(fields["Uid"].split()[1]) == self.uid and not fields["State"].strip().startswith("Z"):
                    found.append(int(pid))
            except OSError:
                continue
        return found

    def remove(self):
        # Only this test made the user, so everything it runs was started by this test.
        for pid in self.processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        wait_until(lambda: not self.processes(), 10, f"the processes of {self.name} to end")
        subprocess.run(["/usr/sbin/userdel", self.name], check=True, capture_output=True, timeout=30)

    def chown_tree(self, top):
        """Gives `top` and everything in it to this user."""
        for folder, folders, files in os.walk(top):
            os.lchown(folder, self.uid, self.gid)
            for name in folders + files:
                os.lchown(os.path.join(folder, name), self.uid, self.gid)


def spawn_as(user, argv, env, nofile=None, **kwargs):
    """Like spawn(), but the process runs as `user` (a LocalUser; None: as the test itself),
    with at most `nofile` open files when given."""
    def become():
        if nofile is not None:
            import resource
            resource.setrlimit(resource.RLIMIT_NOFILE, (nofile, nofile))
        if user is not None:
            os.setgroups([])
            os.setgid(user.gid)
            os.setuid(user.uid)
        # After the change of user, which clears it.
        _die_with_parent()

    kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.Popen(argv, env=env, preexec_fn=become, **kwargs)


def resident_kb(pid):
    """The process's resident memory (VmRSS) in KiB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None
