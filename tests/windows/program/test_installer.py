"""The per-user installer (Zelvor-<version>-win64.msi): what the package holds, read with
msitools, and its whole life under wine: a silent install into a fresh wine folder, the program
started from its Start-menu shortcut, autostart in the user's Run key, an upgrade by a newer
package that keeps what the user changed and added, and the uninstall, which keeps the user's
files unless REMOVEUSERDATA=1 asks otherwise."""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

import wine_harness
from wine_harness import wait_until, windows_path

MSI = os.environ.get("ZELVOR_WINDOWS_MSI", "")
MAKE_MSI = os.environ.get("ZELVOR_MAKE_MSI", "")
ICON = os.environ.get("ZELVOR_ICON", "")
UNINSTALL_KEYS = (r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall")
LICENCES = ("LICENSE.txt", "licenses/LGPL-3.0.txt", "licenses/GPL-3.0.txt",
            "licenses/GCC-runtime-library-exception.txt", "licenses/mingw-w64.txt",
            "licenses/THIRD-PARTY.txt")


def msi_table(path, table):
    """The table's rows as dictionaries, as msiinfo exports them."""
    lines = subprocess.run(["msiinfo", "export", path, table], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def msi_property(path, name):
    return next(row["Value"] for row in msi_table(path, "Property") if row["Property"] == name)


def shortcut_strings(path):
    """The working folder and the arguments a shell link (.lnk) holds."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    offset = 76
    if flags & 0x1:  # an item ID list
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    if flags & 0x2:  # link information
        offset += struct.unpack_from("<I", data, offset)[0]
    unicode = flags & 0x80
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, offset)[0]
            size = count * (2 if unicode else 1)
            raw = data[offset + 2:offset + 2 + size]
            # (wine counts the final zero as well)
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
            offset += 2 + size
    return strings


class InstallerPackageTest(unittest.TestCase):
    """The package itself: the zip's program folder, the licences, the per-user scope and how
    each file is kept."""

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(MSI):
            raise RuntimeError(f"ZELVOR_WINDOWS_MSI does not name the installer: {MSI!r}")
        cls.scratch = tempfile.TemporaryDirectory(prefix="zelvor-msi-")
        cls.addClassCleanup(cls.scratch.cleanup)
        subprocess.run(["msiextract", "-C", cls.scratch.name, MSI], check=True, capture_output=True)
        folders = glob.glob(os.path.join(cls.scratch.name, "**", "Zelvor.exe"), recursive=True)
        cls.folder = os.path.dirname(folders[0])
        cls.files = {os.path.relpath(os.path.join(root, name), cls.folder).replace(os.sep, "/")
                     for root, _, names in os.walk(cls.folder) for name in names}

    def test_it_holds_the_zips_program_folder_and_the_licences(self):
        with zipfile.ZipFile(wine_harness.ZIP) as archive:
            zipped = {name.split("/", 1)[1] for name in archive.namelist() if not name.endswith("/")}
            with archive.open(next(n for n in archive.namelist() if n.endswith("/Zelvor.exe"))) as exe:
                zipped_exe = exe.read()
        self.assertEqual(self.files, zipped)
        with open(os.path.join(self.folder, "Zelvor.exe"), "rb") as exe:
            self.assertEqual(exe.read(), zipped_exe)
        for name in LICENCES:
            self.assertIn(name, self.files)
        with open(os.path.join(self.folder, "licenses", "LGPL-3.0.txt"), "rb") as text:
            self.assertIn(b"GNU LESSER GENERAL PUBLIC LICENSE\r\n", text.read())
        with open(os.path.join(self.folder, "licenses", "GCC-runtime-library-exception.txt"), "rb") as text:
            body = text.read()
        self.assertTrue(body.startswith(b"GCC RUNTIME LIBRARY EXCEPTION\r\n"), body[:60])
        self.assertTrue(body.rstrip().endswith(b"requirements of the license of GCC."), body[-60:])

    def test_it_installs_for_the_user_alone_under_a_fixed_upgrade_code(self):
        summary = subprocess.run(["msiinfo", "suminfo", MSI], capture_output=True, text=True,
                                 check=True).stdout
        # Word count: compressed (2), no elevation (8).
        self.assertRegex(summary, r"Source: 10 ")
        properties = {row["Property"]: row["Value"] for row in msi_table(MSI, "Property")}
        self.assertNotIn("ALLUSERS", properties)
        self.assertEqual(properties["ProductVersion"], re.search(r"Zelvor-([\d.]+)-win64", MSI).group(1))
        self.assertIn("REMOVEUSERDATA", properties["SecureCustomProperties"].split(";"))
        directories = {row["Directory"]: row for row in msi_table(MSI, "Directory")}
        self.assertEqual(directories["ZelvorFolder"]["Directory_Parent"], "UserProgramsFolder")
        self.assertEqual(directories["UserProgramsFolder"]["Directory_Parent"], "LocalAppDataFolder")
        # Older versions and this one built again are replaced; a newer one refuses this.
        upgrades = {row["ActionProperty"]: row for row in msi_table(MSI, "Upgrade")}
        self.assertEqual({row["UpgradeCode"] for row in upgrades.values()}, {properties["UpgradeCode"]})
        older = upgrades["WIX_UPGRADE_DETECTED"]
        self.assertEqual((older["VersionMin"], older["VersionMax"]), ("", properties["ProductVersion"]))
        self.assertEqual(int(older["Attributes"]) & 0x202, 0x200)  # maximum included, not only detected
        newer = upgrades["WIX_DOWNGRADE_DETECTED"]
        self.assertEqual(int(newer["Attributes"]) & 0x102, 0x2)  # only detected, this one excluded
        self.assertIn("NOT WIX_DOWNGRADE_DETECTED", {row["Condition"] for row in msi_table(MSI, "LaunchCondition")})
        (shortcut,) = msi_table(MSI, "Shortcut")
        self.assertEqual((shortcut["Name"], shortcut["Arguments"]), ("Zelvor", "--show"))
        self.assertEqual(shortcut["Directory_"], "ProgramMenuFolder")

    def test_the_users_files_are_seeded_once_and_kept_the_programs_replaced(self):
        components = {row["Component"]: int(row["Attributes"]) for row in msi_table(MSI, "Component")}
        user, program = set(), set()
        for row in msi_table(MSI, "File"):
            flags = components[row["Component_"]] & 0x90  # Permanent, NeverOverwrite
            self.assertIn(flags, (0, 0x90), row)
            (user if flags else program).add(row["FileName"].split("|")[-1])
        self.assertLessEqual({"spisok.txt", "Zelvor.ini", "keywords.txt"}, user)
        self.assertTrue(any(name.endswith(".gif") for name in user))
        self.assertLessEqual({"Zelvor.exe", "Qt6Core.dll", "Help.chm", "LICENSE.txt"}, program)
        self.assertFalse(any(name.endswith(".gif") or name in ("spisok.txt", "Zelvor.ini") for name in program))
        # What REMOVEUSERDATA=1 removes is named by properties only that request sets.
        removals = msi_table(MSI, "RemoveFile")
        self.assertIn("Zelvor.ini", {row["FileName"] for row in removals})
        actions = {row["Action"]: row for row in msi_table(MSI, "CustomAction")}
        sequence = {row["Action"]: row["Condition"] for row in msi_table(MSI, "InstallExecuteSequence")}
        for row in removals:
            setter = next(name for name, action in actions.items() if action["Source"] == row["DirProperty"])
            self.assertIn("REMOVEUSERDATA=1", sequence[setter])


class InstallerTest(wine_harness.WineTestCase):
    """Install, run from the shortcut, upgrade, uninstall, in one wine folder, as a user would."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not os.path.isfile(MSI) or not os.path.isfile(MAKE_MSI):
            raise RuntimeError(f"ZELVOR_WINDOWS_MSI / ZELVOR_MAKE_MSI are not set: {MSI!r} {MAKE_MSI!r}")
        cls.work = tempfile.mkdtemp(prefix="zelvor-msi-work-")
        cls.addClassCleanup(shutil.rmtree, cls.work, ignore_errors=True)
        cls.old_version = msi_property(MSI, "ProductVersion")
        parts = cls.old_version.split(".")
        parts[2] = str(int(parts[2]) + 1)
        cls.new_version = ".".join(parts)
        # The newer package: the same folder with one program file changed and one gone.
        newer = os.path.join(cls.work, "newer")
        shutil.copytree(cls.template, newer)
        with open(os.path.join(newer, "help", "index.html"), "a", encoding="utf-8") as page:
            page.write(f"<!-- {cls.new_version} -->\n")
        os.remove(os.path.join(newer, "help", "tray.png"))
        cls.new_msi = os.path.join(cls.work, f"Zelvor-{cls.new_version}-win64.msi")
        subprocess.run([sys.executable, MAKE_MSI, "--folder", newer, "--output", cls.new_msi,
                        "--version", cls.new_version, "--publisher", msi_property(MSI, "Manufacturer"),
                        "--site", msi_property(MSI, "ARPURLINFOABOUT"), "--icon", ICON,
                        "--upgrade-code", msi_property(MSI, "UpgradeCode")], check=True)

    def setUp(self):
        super().setUp()
        # Nothing of the zip's copy: the installed folder is the program folder here.
        shutil.rmtree(self.program_dir)
        (user_folder,) = [folder for folder in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                          if os.path.basename(folder) != "Public"]
        self.program_dir = os.path.join(user_folder, "AppData", "Local", "Programs", "Zelvor")
        self.executable = os.path.join(self.program_dir, "Zelvor.exe")
        self.shortcut = os.path.join(user_folder, "AppData", "Roaming", "Microsoft", "Windows",
                                     "Start Menu", "Programs", "Zelvor.lnk")
        # The desktop's menu entries that wine would make for the shortcut stay out of the home.
        self.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"

    def msiexec(self, *args):
        result = self.wine("msiexec", *args, "/qn", timeout=180)
        self.assertEqual(result.returncode, 0, (args, result.stdout, result.stderr))

    def installed_program(self):
        """Windows' path of the installed Zelvor.exe, as C: names it."""
        user = os.path.basename(os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(self.program_dir)))))
        return rf"C:\users\{user}\AppData\Local\Programs\Zelvor\Zelvor.exe"

    def uninstall_entry(self, product):
        """The values of the product's Apps & features entry, or None when there is none."""
        for key in UNINSTALL_KEYS:
            result = self.wine("reg", "query", rf"{key}\{product}")
            if result.returncode == 0:
                text = result.stdout.decode(errors="replace")
                return {name: value.strip() for name, value in
                        re.findall(r"^\s+(\S+)\s+REG_\w+[ \t]*(.*)$", text, re.M)}
        return None

    def product_icon(self, product):
        """The icon file the installer registered for the product (what Apps & features shows)."""
        result = self.wine("reg", "query", r"HKCU\Software\Microsoft\Installer\Products", "/s")
        text = result.stdout.decode(errors="replace")
        match = re.search(r"ProductIcon\s+REG_SZ\s+(.+\\\{" + product[1:-1] + r"\}\\[^\r\n]+)", text)
        return match.group(1).strip() if match else None

    def start_from_shortcut(self, code):
        """Starts the program as the Start menu does, waits for its smileys, clicks the second
        one and waits for `code` on the clipboard; returns the window."""
        strings = shortcut_strings(self.shortcut)
        self.assertEqual(strings["arguments"], "--show")
        self.assertEqual(strings["folder"].rstrip("\\"), self.installed_program().rsplit("\\", 1)[0])
        # (start takes the link's path as C: names it: a Z: path with blanks is not found)
        drive_c = os.path.join(self.prefix, "drive_c")
        link = "C:\\" + os.path.relpath(self.shortcut, drive_c).replace("/", "\\")
        # The program inherits start's output: a file, not a pipe that would stay open.
        os.makedirs(wine_harness.harness.ARTIFACTS, exist_ok=True)
        with open(self.artifact(".log"), "ab") as log:
            started = subprocess.run([wine_harness.WINE, "start", link], env=self.env, stdout=log,
                                     stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(started.returncode, 0)
        # A build whose command line knows no --show starts hidden in the tray, as with any other
        # argument; --toggle then shows the running copy.
        usage = subprocess.run([wine_harness.WINE, self.executable, "--help"], env=self.env,
                               capture_output=True, timeout=60).stdout
        self.assertIn(b"--toggle", usage)  # the usage was read, so what it leaves out is not known
        if b"--show" not in usage:
            wait_until(lambda: self.program_pids(), 40, "the program to start")
            self.wine(self.executable, "--toggle", timeout=60)
        window = self.wait_main_window(timeout=40)
        panel = self.wait_panel_drawn(window, 3, timeout=20)
        self.desktop.click(*[v + 4 for v in panel.cell(1)])
        wait_until(lambda: self.desktop.clipboard() == code, 10, f"the clipboard to hold {code!r}")
        return window, panel

    def program_pids(self):
        """The Linux processes of the installed Zelvor.exe."""
        pids = []
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")
                with open(f"/proc/{entry}/environ", "rb") as f:
                    mine = f"WINEPREFIX={self.prefix}".encode() in f.read().split(b"\0")
            except OSError:
                continue
            if mine and argv and argv[0].lower().endswith(b"zelvor.exe"):
                pids.append(int(entry))
        return pids

    def end_program(self, window):
        self.close_window(window)
        wait_until(lambda: not self.program_pids(), 30, "the program to end")

    def test_install_start_upgrade_and_uninstall(self):
        product = msi_property(MSI, "ProductCode")
        self.msiexec("/i", windows_path(MSI))
        # Installed for this user, with its shortcut and its entry under Apps & features.
        for name in ("Zelvor.exe", "Qt6Core.dll", "Help.chm", "spisok.txt", "Zelvor.ini", *LICENCES):
            self.assertTrue(os.path.isfile(os.path.join(self.program_dir, *name.split("/"))), name)
        self.assertTrue(os.path.isfile(self.shortcut))
        entry = self.uninstall_entry(product)
        self.assertIsNotNone(entry)
        self.assertEqual((entry["DisplayName"], entry["DisplayVersion"], entry["Publisher"]),
                         ("Zelvor", self.old_version, msi_property(MSI, "Manufacturer")))
        self.assertEqual(entry["InstallLocation"].rstrip("\\"), self.installed_program().rsplit("\\", 1)[0])
        icon = self.product_icon(product)
        self.assertIsNotNone(icon)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "drive_c", *icon[3:].split("\\"))), icon)

        # The user's own: a category added in front of the shipped ones, a mask, a shipped
        # picture changed and a picture of their own beside the shipped ones.
        with open(os.path.join(self.program_dir, "spisok.txt"), "rb") as f:
            shipped_list = f.read()
        line, names = self.add_category(0, "Мои", "moi", 3)
        with open(os.path.join(self.program_dir, "spisok.txt"), "wb") as f:
            f.write((line + "\r\n").encode("cp1251") + shipped_list)
        self.write_settings("[Nastroyki]\nanimaciya=1\nMaska=[b]*[/b]\n")
        osnova = os.path.join(self.program_dir, "im", "osnova")
        changed = os.path.join(osnova, sorted(n for n in os.listdir(osnova) if n.endswith(".gif"))[0])
        with open(os.path.join(self.program_dir, "im", "moi", names[0]), "rb") as f:
            own_picture = f.read()
        with open(changed, "wb") as f:
            f.write(own_picture)
        with open(os.path.join(osnova, "my own.gif"), "wb") as f:
            f.write(own_picture)
        user_files = {}
        for path in (os.path.join(self.program_dir, "spisok.txt"), changed, os.path.join(osnova, "my own.gif"),
                     *(os.path.join(self.program_dir, "im", "moi", n) for n in names)):
            with open(path, "rb") as f:
                user_files[path] = f.read()

        # Started from the Start menu: the window, a click, the code; autostart in the user's key.
        window, panel = self.start_from_shortcut(f"[b]{wine_harness.ADDRESS.replace('osnova', 'moi')}{names[1]}[/b]")
        self.keep_screenshot("-from-shortcut")
        self.show_page(panel, "settings")
        box = panel.on_page(264 + 8, 29 + 8)  # "Автозагрузка программы"
        self.desktop.click(*box)
        value = wait_until(self.run_value, 10, "the user's Run value")
        self.assertEqual(value, f'"{self.installed_program()}" /startup')
        print(f"\nautostart: {wine_harness.RUN_KEY} Zelvor = {value}", file=sys.stderr)
        self.keep_screenshot("-autostart")
        self.desktop.click(*box)
        wait_until(lambda: self.run_value() is None, 10, "the Run value to go")
        self.end_program(window)
        settings = self.read_settings()

        # The newer package replaces the program's files and keeps every file of the user's.
        self.msiexec("/i", windows_path(self.new_msi))
        self.assertIsNone(self.uninstall_entry(product))
        new_product = msi_property(self.new_msi, "ProductCode")
        self.assertEqual(self.uninstall_entry(new_product)["DisplayVersion"], self.new_version)
        with open(os.path.join(self.program_dir, "help", "index.html"), encoding="utf-8") as page:
            self.assertIn(f"<!-- {self.new_version} -->", page.read())
        self.assertFalse(os.path.exists(os.path.join(self.program_dir, "help", "tray.png")))
        self.assertEqual(self.read_settings(), settings)
        for path, content in user_files.items():
            with open(path, "rb") as f:
                self.assertEqual(f.read(), content, path)
        window, panel = self.start_from_shortcut(f"[b]{wine_harness.ADDRESS.replace('osnova', 'moi')}{names[1]}[/b]")
        self.end_program(window)
        # The program itself writes Zelvor.ini as it runs (the click above counts a use): what
        # the uninstaller and the next install must keep is the file as that run left it.
        settings = self.read_settings()

        # Uninstalled: the program's files, its shortcut and its entry go; the user's stay.
        self.msiexec("/x", windows_path(self.new_msi))
        self.assertIsNone(self.uninstall_entry(new_product))
        self.assertFalse(os.path.exists(self.shortcut))
        left = {os.path.relpath(os.path.join(root, name), self.program_dir).replace(os.sep, "/")
                for root, _, names_ in os.walk(self.program_dir) for name in names_}
        self.assertEqual({name for name in left if not (name.startswith("im/") or name in ("spisok.txt", "Zelvor.ini"))},
                         set())
        self.assertIn("Zelvor.ini", left)
        for path, content in user_files.items():
            with open(path, "rb") as f:
                self.assertEqual(f.read(), content, path)

        # Installed again, it finds them and keeps them; REMOVEUSERDATA=1 then removes what the
        # installer knows (a category folder of the user's own is not among it).
        self.msiexec("/i", windows_path(MSI))
        self.assertEqual(self.read_settings(), settings)
        self.msiexec("/x", windows_path(MSI), "REMOVEUSERDATA=1")
        for name in ("spisok.txt", "Zelvor.ini", "im/osnova/keywords.txt", "Zelvor.exe"):
            self.assertFalse(os.path.exists(os.path.join(self.program_dir, *name.split("/"))), name)
        self.assertFalse(os.path.exists(changed))
        self.assertFalse(os.path.exists(os.path.join(self.program_dir, "im", "zlost")))
        for name in names:
            self.assertTrue(os.path.isfile(os.path.join(self.program_dir, "im", "moi", name)))


if __name__ == "__main__":
    unittest.main()
