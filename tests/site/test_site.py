"""The program's web site: built by scripts/site.sh for an address on 127.0.0.1, served by nginx
with the repository's configuration, fetched as a forum's visitors and the program fetch it,
and checked with `scripts/site.sh --check`."""

import glob
import gzip
import hashlib
import html.parser
import os
import shutil
import subprocess
import tempfile
import unittest

from served_site import REPO, Nginx, build_site, free_port, manifest_for, site_script

SHIPPED = os.path.join(REPO, "data", "im")
FAKE_PACKAGE = "zelvor_{version}_amd64.deb"


def shipped_pictures():
    """Every picture the program folder ships, found on disk: {"folder/file": bytes}."""
    found = {}
    for path in glob.glob(os.path.join(SHIPPED, "*", "*")):
        if path.lower().endswith(".gif"):
            with open(path, "rb") as f:
                found[os.path.relpath(path, SHIPPED).replace(os.sep, "/")] = f.read()
    return found


class Links(html.parser.HTMLParser):
    """Every address a page refers to (src, href), and whether it has inline script."""

    def __init__(self):
        super().__init__()
        self.addresses = []
        self.inline_script = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("src", "href"):
            if attrs.get(name):
                self.addresses.append(attrs[name])
        if tag == "script" and not attrs.get("src"):
            self.inline_script = True


class ServedSiteTest(unittest.TestCase):
    """One site, built for http://127.0.0.1:<port>/ (with the trailing "/" a deployer may
    write) with a package in its build, served by nginx for the whole class."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zelvor-site-test-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.port = free_port()
        cls.base = f"http://127.0.0.1:{cls.port}"
        cls.manifest = manifest_for(cls.base + "/", cls.folder)
        # A build folder whose packages/ holds a package of this version (and one of another,
        # which the download page must leave out).
        build = os.path.join(cls.folder, "build")
        os.makedirs(os.path.join(build, "packages"))
        cls.package = FAKE_PACKAGE.format(version=cls.manifest["version"])
        cls.package_bytes = os.urandom(3000)
        with open(os.path.join(build, "packages", cls.package), "wb") as f:
            f.write(cls.package_bytes)
        with open(os.path.join(build, "packages", FAKE_PACKAGE.format(version="0.0.0.1")), "wb") as f:
            f.write(b"old")
        cls.root = os.path.join(cls.folder, "site")
        env = dict(os.environ, ZELVOR_BUILD_DIR=build)
        result = site_script(cls.root, site=cls.base + "/", env=env)
        if result.returncode != 0:
            raise AssertionError(f"scripts/site.sh failed ({result.returncode}):\n{result.stderr}")
        cls.build_output = result.stdout
        cls.nginx = Nginx(cls.root, cls.port)
        cls.addClassCleanup(cls.nginx.stop)
        cls.nginx.start()

    def get(self, path, **headers):
        return self.nginx.request("GET", path, headers)

    def path_of(self, address):
        self.assertTrue(address.startswith(self.base + "/"), address)
        return address[len(self.base):]

    def test_every_code_fetches_exactly_its_shipped_picture_and_revalidates(self):
        pictures = shipped_pictures()
        prefix, suffix = self.manifest["mask"].split("*", 1)
        seen = set()
        for category in self.manifest["categories"]:
            for smiley in category["smileys"]:
                code = smiley["code"]
                key = f"{category['folder']}/{smiley['file']}"
                with self.subTest(code):
                    self.assertTrue(code.startswith(prefix) and code.endswith(suffix), code)
                    address = code[len(prefix):len(code) - len(suffix)]
                    self.assertEqual(address, f"{self.base}/im/{key}")
                    response, body = self.get(self.path_of(address))
                    self.assertEqual(response.status, 200)
                    self.assertEqual(response.getheader("Content-Type"), "image/gif")
                    self.assertEqual(body, pictures[key])
                    self.assertIn("max-age=2592000", response.getheader("Cache-Control"))
                    etag, modified = response.getheader("ETag"), response.getheader("Last-Modified")
                    for validator in ({"If-None-Match": etag}, {"If-Modified-Since": modified}):
                        again, body = self.get(self.path_of(address), **validator)
                        self.assertEqual((again.status, body), (304, b""), validator)
                    seen.add(key)
        self.assertEqual(seen, set(pictures), "a code for every shipped picture, and only for them")

    def test_descriptor_is_this_builds_version_and_download_page_byte_for_byte(self):
        with open(os.path.join(self.root, "update", "update.txt"), "rb") as f:
            built = f.read()
        self.assertEqual(built, f'"{self.manifest["version"]}"|"{self.base}/download/"\r\n'.encode())
        # A client that takes compressed answers still gets the plain bytes.
        response, body = self.get("/update/update.txt", **{"Accept-Encoding": "gzip"})
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Content-Type"), "text/plain")
        self.assertIsNone(response.getheader("Content-Encoding"))
        self.assertEqual(body, built)
        self.assertEqual(response.getheader("Cache-Control"), "public, max-age=300")

    def test_how_the_server_answers(self):
        picture = "/im/osnova/cool.gif"
        with open(os.path.join(SHIPPED, "osnova", "cool.gif"), "rb") as f:
            cool = f.read()
        with open(os.path.join(self.root, "index.html"), "rb") as f:
            index = f.read()
        not_found_page = "Страница не найдена"

        response, body = self.nginx.request("HEAD", picture)
        self.assertEqual((response.status, body), (200, b""))
        self.assertEqual(int(response.getheader("Content-Length")), len(cool))

        response, body = self.get(picture, Range="bytes=10-19")
        self.assertEqual(response.status, 206)
        self.assertEqual(response.getheader("Content-Range"), f"bytes 10-19/{len(cool)}")
        self.assertEqual(body, cool[10:20])

        response, body = self.get("/", **{"Accept-Encoding": "gzip"})
        self.assertEqual(response.getheader("Content-Type"), "text/html; charset=utf-8")
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(gzip.decompress(body), index)
        self.assertIn("default-src 'self'", response.getheader("Content-Security-Policy"))

        for path in ("/im/osnova/", "/update/", "/no-such-page", "/im/osnova/nope.gif", "/404.html"):
            with self.subTest(path):
                response, body = self.get(path)
                self.assertEqual(response.status, 404)
                self.assertEqual(response.getheader("Content-Type"), "text/html; charset=utf-8")
                self.assertIn(not_found_page, body.decode())
                self.assertNotIn("cool.gif", body.decode(), "no folder is listed")

        # A folder without its "/" is sent there by a relative redirect.
        response, _ = self.get("/download")
        self.assertEqual((response.status, response.getheader("Location")), (301, "/download/"))

        for path, kind in (("/robots.txt", "text/plain"), ("/help/", "text/html; charset=utf-8"),
                           ("/help/style.css", "text/css; charset=utf-8"), ("/im/", "text/html; charset=utf-8"),
                           ("/gallery.js", "text/javascript; charset=utf-8"), ("/favicon.png", "image/png")):
            with self.subTest(path):
                response, _ = self.get(path)
                self.assertEqual((response.status, response.getheader("Content-Type")), (200, kind))

    def test_pages_name_only_the_site_itself(self):
        pages = glob.glob(os.path.join(self.root, "**", "*.html"), recursive=True)
        self.assertGreater(len(pages), 5)
        for page in pages:
            links = Links()
            with open(page, encoding="utf-8") as f:
                links.feed(f.read())
            with self.subTest(os.path.relpath(page, self.root)):
                self.assertFalse(links.inline_script, "no inline script (the site's policy refuses it)")
                for address in links.addresses:
                    if "://" in address or address.startswith("//"):
                        self.assertTrue(address.startswith(self.base + "/"), address)
                    elif not address.startswith("#"):
                        # a relative address: a file of the site
                        # (the 404 page's from the server's root, as it is served at any path)
                        path = address.split("#")[0]
                        start = self.root if path.startswith("/") else os.path.dirname(page)
                        target = os.path.normpath(os.path.join(start, path.lstrip("/")))
                        if path.endswith("/"):
                            target = os.path.join(target, "index.html")
                        self.assertTrue(os.path.isfile(target), f"{address} -> {target}")

    def test_download_page_offers_this_versions_package_with_its_size_and_hash(self):
        response, body = self.get("/download/")
        page = body.decode()
        self.assertEqual(response.status, 200)
        self.assertIn(self.package, page)
        self.assertIn(hashlib.sha256(self.package_bytes).hexdigest(), page)
        self.assertIn(f"({len(self.package_bytes)} байт)", page)
        self.assertIn(f"sudo apt install ./{self.package}", page)
        self.assertNotIn("0.0.0.1", page)
        response, body = self.get("/download/" + self.package)
        self.assertEqual((response.status, body), (200, self.package_bytes))
        self.assertEqual(response.getheader("Content-Type"), "application/vnd.debian.binary-package")
        self.assertIn(self.package, self.build_output)

    def test_check_of_the_served_site_passes(self):
        result = site_script("--check", self.base)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        total = sum(len(c["smileys"]) for c in self.manifest["categories"]) + 4
        self.assertIn(f"all {total} addresses answer with the shipped files", result.stdout)
        self.assertIn(f"checked {total} of {total}", result.stderr)


class BrokenSiteCheckTest(unittest.TestCase):
    def test_check_names_each_wrong_address_and_fails(self):
        folder = tempfile.mkdtemp(prefix="zelvor-site-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        port = free_port()
        base = f"http://127.0.0.1:{port}"
        root = os.path.join(folder, "site")
        build_site(root, base)
        # The first picture of five categories.
        categories = manifest_for(base, folder)["categories"]
        removed, changed, failing, moved, slow = (f"{c['folder']}/{c['smileys'][0]['file']}" for c in categories[:5])
        # Sent at a rate that makes it take about 8 s, well beyond the 3 s the check allows.
        slow_rate = max(1, os.path.getsize(os.path.join(root, "im", slow)) // 8)
        os.remove(os.path.join(root, "im", removed))
        with open(os.path.join(root, "im", changed), "ab") as f:
            f.write(b"\0")
        extra = (f"location = /im/{failing} {{ return 500; }}\n"
                 f"location = /im/{moved} {{ return 302 /im/{removed}x; }}\n"
                 f"location = /im/{slow} {{ limit_rate {slow_rate}; }}\n")
        nginx = Nginx(root, port, extra)
        self.addCleanup(nginx.stop)
        nginx.start()

        result = site_script("--check", base, "--connections", "4", "--slow", "3", "--timeout", "30")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        wrong = [line for line in result.stdout.splitlines() if line.startswith("WRONG ")]
        expected = {removed: "missing (404)", changed: "differs from the shipped bytes",
                    failing: "answers 500", moved: "redirects (302) to ", slow: "slow: "}
        self.assertEqual(len(wrong), len(expected), result.stdout)
        for name, reason in expected.items():
            self.assertTrue(any(line.startswith(f"WRONG {base}/im/{name} ") and reason in line for line in wrong),
                            f"{name}: {reason}\n{result.stdout}")
        self.assertIn(f"{len(expected)} of ", result.stdout)

    def test_unreachable_site_fails_every_address(self):
        result = site_script("--check", f"http://127.0.0.1:{free_port()}", "--timeout", "5")
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot be fetched", result.stdout)
        self.assertNotIn("all ", result.stdout.splitlines()[-1])


class SiteAddressTest(unittest.TestCase):
    def test_an_address_that_cannot_serve_is_refused_with_the_reason(self):
        folder = tempfile.mkdtemp(prefix="zelvor-site-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for site, reason in (("ftp://zelvor.example.org", "does not start with http:// or https://"),
                             ("http://zelvor.example.org/?v=2", "holds a query"),
                             ("http://zelvor.example.org/#top", "holds a fragment"),
                             ("http://zelvor example.org", "holds a blank"),
                             ("http://", "names no host")):
            with self.subTest(site):
                out = os.path.join(folder, "out")
                result = site_script(out, site=site)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f'ZELVOR_SITE: The site address "{site}" {reason}', result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")
                check = site_script("--check", site)
                self.assertNotEqual(check.returncode, 0)
                self.assertIn(reason, check.stderr)
                # The program's build stops at the same address, where it writes the default list.
                written = os.path.join(folder, "spisok.txt")
                build = subprocess.run([os.environ["ZELVOR_WRITE_DEFAULT_LIST"], written, site],
                                       capture_output=True, text=True, timeout=30)
                self.assertEqual(build.returncode, 2)
                self.assertIn(f'ZELVOR_SITE: The site address "{site}" {reason}', build.stderr)
                self.assertFalse(os.path.exists(written))

    def test_without_an_address_the_site_is_the_builds(self):
        folder = tempfile.mkdtemp(prefix="zelvor-site-test-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        build_site(os.path.join(folder, "site"), None)
        with open(os.path.join(folder, "site", "update", "update.txt"), "rb") as f:
            descriptor = f.read().decode()
        built = manifest_for("", folder)["site"]
        self.assertTrue(built.startswith("http"), built)
        self.assertIn(f'|"{built}/download/"', descriptor)


if __name__ == "__main__":
    unittest.main()
