"""The build's signing hook: cpack hands Zelvor.exe (before the zip and the installer are made)
and then the installer to ZELVOR_SIGN_COMMAND. Here the command is osslsigncode with a throw-away
self-signed certificate made for the test (no time stamp: no network), and osslsigncode checks
the signatures of the executable in the zip and of the installer; a command that fails stops
cpack."""

import os
import subprocess
import tempfile
import unittest
import zipfile

CPACK_CONFIG = os.environ.get("ZELVOR_CPACK_CONFIG", "")
CPACK = os.environ.get("ZELVOR_CPACK", "cpack")


class SigningHookTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="zelvor-signing-")
        self.addCleanup(scratch.cleanup)
        self.work = scratch.name
        self.cert = os.path.join(self.work, "cert.pem")
        key = os.path.join(self.work, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=Zelvor test signer", "-keyout", key, "-out", self.cert],
                       check=True, capture_output=True)
        self.signed = os.path.join(self.work, "signed.txt")
        self.script = os.path.join(self.work, "sign.sh")
        with open(self.script, "w") as f:
            f.write("#!/bin/sh\nset -e\n"
                    f'osslsigncode sign -certs "{self.cert}" -key "{key}" -n Zelvor -h sha256 '
                    '-in "$1" -out "$1.signed"\n'
                    'mv "$1.signed" "$1"\n'
                    f'echo "$1" >> "{self.signed}"\n')
        os.chmod(self.script, 0o755)

    def cpack(self, command):
        return subprocess.run([CPACK, "-G", "ZIP", "--config", CPACK_CONFIG,
                               "-B", os.path.join(self.work, "packages"),
                               "-D", f"CPACK_ZELVOR_SIGN_COMMAND={command}"],
                              capture_output=True, text=True)

    def verify(self, path):
        result = subprocess.run(["osslsigncode", "verify", "-CAfile", self.cert, "-in", path],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("Zelvor test signer", result.stdout)

    def test_the_executable_and_the_installer_are_signed(self):
        made = self.cpack(self.script)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        packages = os.path.join(self.work, "packages")
        (zip_name,) = [n for n in os.listdir(packages) if n.endswith(".zip")]
        (msi_name,) = [n for n in os.listdir(packages) if n.endswith(".msi")]
        with open(self.signed) as f:
            signed = [os.path.basename(line.strip()) for line in f]
        self.assertEqual(signed, ["Zelvor.exe", msi_name])
        with zipfile.ZipFile(os.path.join(packages, zip_name)) as archive:
            (exe,) = [n for n in archive.namelist() if n.endswith("/Zelvor.exe")]
            archive.extract(exe, self.work)
        self.verify(os.path.join(self.work, exe))
        self.verify(os.path.join(packages, msi_name))

    def test_a_failing_signing_command_stops_the_packaging(self):
        made = self.cpack("false")
        self.assertNotEqual(made.returncode, 0)
        self.assertIn("The signing command failed", made.stdout + made.stderr)


if __name__ == "__main__":
    unittest.main()
