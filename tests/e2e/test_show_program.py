"""The run command's view of the program where there is no display (scripts/show_program.py):
it runs with nothing that only the test machines install, and reports the code that a click on
the first smiley of the assembled program folder put on the clipboard."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import harness

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "show_program.py")
PROGRAM_DIR = os.environ.get("ZELVOR_PROGRAM_DIR", "")


def natural_key(name):
    return [int(part) if part.isdigit() else part.lower() for part in re.split(r"(\d+)", name)]


class ShowProgramTest(unittest.TestCase):
    def test_shows_the_program_and_reports_the_first_smileys_code(self):
        self.assertTrue(os.access(os.path.join(PROGRAM_DIR, "zelvor"), os.X_OK), PROGRAM_DIR)
        scratch = tempfile.mkdtemp(prefix="zelvor-show-test-")
        self.addCleanup(shutil.rmtree, scratch, True)
        shot = os.path.join(scratch, "window.png")
        # The program writes its settings and recent codes in its own folder: it runs from a copy,
        # so the build's folder (which the package is made from) stays as the build made it.
        program_dir = os.path.join(scratch, "Zelvor")
        shutil.copytree(PROGRAM_DIR, program_dir, symlinks=True)
        # PIL (python3-pil) is only on the test machines: the run command must not need it.
        code = ("import runpy, sys; sys.modules['PIL'] = None; "
                f"sys.argv = ['show_program.py', {program_dir!r}, {shot!r}]; "
                f"runpy.run_path({SCRIPT!r}, run_name='__main__')")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                                timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        # The first smiley of the folder's first category, with the default mask.
        with open(os.path.join(program_dir, "spisok.txt"), "rb") as f:
            _, folder, address = [field.strip('"') for field in f.read().decode("cp1251").splitlines()[0].split("|")]
        pictures = [n for n in os.listdir(os.path.join(program_dir, "im", folder))
                    if n.lower().endswith(".gif") and not n.startswith(".")]
        first = min(pictures, key=natural_key)
        self.assertIn(f"Clipboard after a click on the first smiley: [img]{address}{first}[/img]\n", result.stdout)
        self.assertIn(f"Screenshot of the window: {shot}\n", result.stdout)
        with open(shot, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")),
                         harness.WINDOW_SIZE)


if __name__ == "__main__":
    unittest.main()
