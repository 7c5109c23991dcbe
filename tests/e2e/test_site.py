"""The program against its own web site: the site built by scripts/site.sh for an address on
127.0.0.1 and served by nginx with the repository's configuration; the program folder as
shipped (the default list for that address, the shipped smileys). A click's code fetches the
picture in the folder; the update check reads the site's own descriptor."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import harness
from harness import wait_until
from test_update import QUESTION_CAPTION, UP_TO_DATE, UpdateTestCase

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "site"))
from served_site import REPO, Nginx, build_site, free_port  # noqa: E402

MASK = "[img]*[/img]"  # the mask a new program folder starts with


class ProgramOnItsSiteTest(UpdateTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site_folder = tempfile.mkdtemp(prefix="zelvor-e2e-site-")
        cls.addClassCleanup(shutil.rmtree, cls.site_folder, ignore_errors=True)
        port = free_port()
        cls.site_root = os.path.join(cls.site_folder, "site")
        build_site(cls.site_root, f"http://127.0.0.1:{port}")
        cls.nginx = Nginx(cls.site_root, port)
        cls.addClassCleanup(cls.nginx.stop)
        cls.nginx.start()

    def setUp(self):
        super().setUp()
        # The program folder as the build ships it, for the site's address.
        im = os.path.join(self.program_dir, "im")
        shutil.rmtree(im)
        shutil.copytree(os.path.join(REPO, "data", "im"), im)
        subprocess.run([os.environ["ZELVOR_WRITE_DEFAULT_LIST"], os.path.join(self.program_dir, "spisok.txt"),
                        self.nginx.base], check=True, timeout=30)
        self.env["ZELVOR_SITE"] = self.nginx.base
        self.descriptor_path = os.path.join(self.site_root, "update", "update.txt")
        with open(self.descriptor_path, "rb") as f:
            self.published = f.read()
        self.addCleanup(self.restore_descriptor)
        self.logged_before = len(self.nginx.requests_logged())

    def restore_descriptor(self):
        with open(self.descriptor_path, "wb") as f:
            f.write(self.published)

    def descriptor_requests(self):
        """This test's requests for the descriptor that the site answered with 200."""
        return [line for line in self.nginx.requests_logged()[self.logged_before:]
                if '"GET /update/update.txt HTTP/1.1" 200 ' in line]

    def test_a_clicks_code_fetches_the_picture_in_its_folder(self):
        _, window = self.start_with_window()
        panel = wait_until(lambda: harness.first_smiley_drawn(self.desktop, window), 20, "the first smiley")
        x, y = panel.cell(0)
        self.desktop.click(x + 4, y + 4)
        prefix, suffix = MASK.split("*")
        code = wait_until(lambda: (text := self.desktop.clipboard()) and text.startswith(prefix) and text,
                          10, "a code on the clipboard")
        self.assertTrue(code.endswith(suffix), code)
        address = code[len(prefix):-len(suffix)]
        folder_address = self.nginx.base + "/im/osnova/"
        self.assertTrue(address.startswith(folder_address), address)
        name = address[len(folder_address):]
        response, body = self.nginx.request("GET", address[len(self.nginx.base):])
        self.assertEqual((response.status, response.getheader("Content-Type")), (200, "image/gif"))
        with open(os.path.join(self.program_dir, "im", "osnova", name), "rb") as f:
            self.assertEqual(body, f.read(), name)

    def test_update_check_on_the_sites_descriptor_finds_this_version_up_to_date(self):
        _, window = self.start_with_window()
        self.press_update(window)
        box = self.dialog("Confirm")
        self.assertEqual(self.dialog_text(box), UP_TO_DATE)
        self.answer(box, "Return")
        self.assertEqual(len(self.descriptor_requests()), 1, self.nginx.requests_logged())
        self.assertIn('"zelvor"', self.descriptor_requests()[0], "the program's own request")
        self.assertEqual(self.site.requests, [], "nothing asked of any other server")

    def test_a_higher_published_version_asks_and_yes_opens_the_sites_download_page(self):
        # The site published for a later version: the same descriptor with the version raised.
        version = self.published.decode().split('"')[1]
        parts = version.split(".")
        higher = ".".join(parts[:-1] + [str(int(parts[-1]) + 1)])
        with open(self.descriptor_path, "wb") as f:
            f.write(self.published.replace(f'"{version}"'.encode(), f'"{higher}"'.encode()))

        _, window = self.start_with_window()
        self.press_update(window)
        box = self.dialog(QUESTION_CAPTION)
        self.assertEqual(self.dialog_text(box), f"Вышла новая версия: {higher}\nСкачать?")
        self.answer(box, "Return")  # Yes
        download = self.nginx.base + "/download/"
        self.assertEqual(wait_until(self.opened, 10, "the opener to be called"), [download])
        response, body = self.nginx.request("GET", "/download/")
        self.assertEqual(response.status, 200)
        self.assertIn(f"Скачать Zelvor {version}", body.decode())


if __name__ == "__main__":
    unittest.main()
