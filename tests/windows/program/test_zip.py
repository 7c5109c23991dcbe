"""The Windows zip: the program folder with exactly what Zelvor.exe needs to start on a Windows
with nothing installed, stripped, and of a size worth downloading; the licences of what it
ships; the executable's version information and manifest, read back with wrestool."""

import os
import re
import struct
import subprocess
import tempfile
import unittest
import zipfile
from xml.etree import ElementTree

ZIP = os.environ.get("ZELVOR_WINDOWS_ZIP", "")
OBJDUMP = os.environ.get("ZELVOR_OBJDUMP") or "x86_64-w64-mingw32-objdump"
WRESTOOL = "wrestool"  # icoutils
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

    def test_the_executable_carries_its_version_and_its_manifest(self):
        exe = os.path.join(self.folder, "Zelvor.exe")
        version = re.search(r"Zelvor-([\d.]+)-win64", ZIP).group(1)

        def resource(kind):
            return subprocess.run([WRESTOOL, "-x", "--raw", f"--type={kind}", exe],
                                  capture_output=True, check=True).stdout

        info = resource(16)  # RT_VERSION
        fixed = info.index(struct.pack("<I", 0xFEEF04BD))
        ms, ls = struct.unpack_from("<II", info, fixed + 8)
        self.assertEqual(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}", version)
        texts = info.decode("utf-16-le", errors="replace")
        strings = dict(re.findall(r"(CompanyName|FileDescription|FileVersion|LegalCopyright|"
                                  r"OriginalFilename|ProductName|ProductVersion)\0+([^\0]+)", texts))
        self.assertEqual((strings["OriginalFilename"], strings["ProductName"]), ("Zelvor.exe", "Zelvor"))
        self.assertEqual((strings["FileVersion"], strings["ProductVersion"]), (version, version))
        self.assertTrue(strings["CompanyName"] and strings["FileDescription"])
        self.assertRegex(strings["LegalCopyright"], r"^Copyright \(c\) \d{4}")

        manifest = ElementTree.fromstring(resource(24))  # RT_MANIFEST
        found = {element.tag.rsplit("}", 1)[-1]: element for element in manifest.iter()}
        self.assertEqual(found["requestedExecutionLevel"].get("level"), "asInvoker")
        self.assertEqual(found["dpiAwareness"].text, "PerMonitorV2")
        self.assertEqual(found["longPathAware"].text, "true")
        self.assertEqual(found["supportedOS"].get("Id"), "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")  # 10, 11
        controls = [e for e in manifest.iter() if e.get("name") == "Microsoft.Windows.Common-Controls"]
        self.assertEqual([e.get("version") for e in controls], ["6.0.0.0"])

    def test_the_licences_are_in_the_folder(self):
        for name in ("LICENSE.txt", "licenses/LGPL-3.0.txt", "licenses/GPL-3.0.txt",
                     "licenses/GCC-runtime-library-exception.txt", "licenses/mingw-w64.txt",
                     "licenses/THIRD-PARTY.txt"):
            self.assertIn(name, self.files)
        with open(os.path.join(self.folder, "LICENSE.txt"), "rb") as text:
            self.assertTrue(text.read().startswith(b"MIT License\r\n"))

    def test_binaries_are_stripped_and_the_zip_is_small(self):
        for binary in self.binaries:
            headers = subprocess.run([OBJDUMP, "-h", os.path.join(self.folder, binary)],
                                     capture_output=True, text=True, check=True).stdout
            self.assertNotIn(".debug_info", headers, binary)
        self.assertLess(os.path.getsize(ZIP), 40 * 1024 * 1024)


if __name__ == "__main__":
    unittest.main()
