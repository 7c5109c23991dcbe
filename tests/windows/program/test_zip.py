"""The Windows zip: the program folder with exactly what Zelvor.exe needs to start on a Windows
with nothing installed, stripped, and of a size worth downloading."""

import os
import re
import subprocess
import tempfile
import unittest
import zipfile

ZIP = os.environ.get("ZELVOR_WINDOWS_ZIP", "")
OBJDUMP = os.environ.get("ZELVOR_OBJDUMP") or "x86_64-w64-mingw32-objdump"
# What Windows itself provides, as wine provides it: its own builds of the system DLLs.
SYSTEM_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
# Loaded at run time, so no import names them.
PLUGINS = {"platforms/qwindows.dll", "imageformats/qgif.dll", "imageformats/qico.dll",
           "styles/qwindowsvistastyle.dll"}


def imports(path):
    dump = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True, check=True).stdout
    return {name.strip().lower() for name in re.findall(r"DLL Name: (\S+)", dump)}


class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(ZIP):
            raise RuntimeError(f"ZELVOR_WINDOWS_ZIP does not name the Windows zip: {ZIP!r}")
        cls.scratch = tempfile.TemporaryDirectory(prefix="zelvor-zip-")
        with zipfile.ZipFile(ZIP) as archive:
            cls.names = archive.namelist()
            archive.extractall(cls.scratch.name)
        tops = {name.split("/", 1)[0] for name in cls.names}
        cls.tops = tops
        cls.folder = os.path.join(cls.scratch.name, sorted(tops)[0])
        cls.files = {os.path.relpath(os.path.join(root, name), cls.folder).replace(os.sep, "/")
                     for root, _, names in os.walk(cls.folder) for name in names}
        cls.binaries = sorted(name for name in cls.files if name.lower().endswith((".exe", ".dll")))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_one_folder_named_after_the_version_holds_the_program_and_its_data(self):
        self.assertRegex(os.path.basename(ZIP), r"^Zelvor-\d+\.\d+\.\d+\.\d+-win64\.zip$")
        self.assertEqual(self.tops, {os.path.basename(ZIP)[:-len(".zip")]})
        for name in ("Zelvor.exe", "Help.chm", "spisok.txt", "Zelvor.ini", "Qt6Core.dll", "Qt6Gui.dll",
                     "Qt6Widgets.dll", "Qt6Network.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
                     "libwinpthread-1.dll", "translations/qtbase_ru.qm", *PLUGINS):
            self.assertIn(name, self.files)
        self.assertTrue(any(name.startswith("im/") and name.endswith(".gif") for name in self.files))
        # What only building or testing uses stays out.
        for name in self.files:
            self.assertNotRegex(name, r"(?i)(Qt6Test|qoffscreen|qminimal|\.a$|\.pdb$|\.debug$)")

    def test_every_dll_a_binary_imports_is_in_the_folder_or_one_of_the_systems_own(self):
        system = {name.lower() for name in os.listdir(SYSTEM_DLLS)}
        shipped = {os.path.basename(name).lower() for name in self.binaries if "/" not in name}
        needed = set()
        for binary in self.binaries:
            for dll in imports(os.path.join(self.folder, binary)):
                needed.add(dll)
                # api-ms-win-* are API sets the Windows loader itself resolves.
                self.assertTrue(dll in shipped or dll in system or dll.startswith(("api-ms-win-", "ext-ms-win-")),
                                f"{binary} imports {dll}, which is nowhere")
        # And nothing ships beside the executable that no binary imports.
        self.assertEqual(shipped - needed - {"zelvor.exe"}, set())

    def test_the_executable_is_a_windows_program_with_its_icon(self):
        dump = subprocess.run([OBJDUMP, "-p", os.path.join(self.folder, "Zelvor.exe")],
                              capture_output=True, text=True, check=True).stdout
        self.assertRegex(dump, r"Subsystem\s+00000002\s+\(Windows GUI\)")  # no console window
        resources = dump.partition("The .rsrc Resource Directory section:")[2]
        top = {int(value, 16) for value in re.findall(r"^\S+\s{3}Entry: ID: (0x[0-9a-f]+)", resources, re.M)}
        self.assertLessEqual({0x3, 0xE}, top)  # RT_ICON and RT_GROUP_ICON

    def test_binaries_are_stripped_and_the_zip_is_small(self):
        for binary in self.binaries:
            headers = subprocess.run([OBJDUMP, "-h", os.path.join(self.folder, binary)],
                                     capture_output=True, text=True, check=True).stdout
            self.assertNotIn(".debug_info", headers, binary)
        self.assertLess(os.path.getsize(ZIP), 40 * 1024 * 1024)


if __name__ == "__main__":
    unittest.main()
