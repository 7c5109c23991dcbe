"""The site's gallery in a real browser: Debian's chromium, headless, driven through its
DevTools protocol over a pipe, on the site built for and served by nginx on 127.0.0.1. Host
names resolve to nothing and every address beyond 127.0.0.1 goes to a proxy of the test's own,
which only notes who knocks: nothing leaves the machine, and the page asks for nothing but
the site."""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from served_site import Nginx, build_site, free_port, manifest_for, _die_with_parent

CHROMIUM = "/usr/lib/chromium/chromium"
ARTIFACTS = os.environ.get("ZELVOR_E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "zelvor-e2e-artifacts")


class CountingProxy:
    """A listening socket on 127.0.0.1 that the browser is told is its proxy: every request
    for an address beyond 127.0.0.1 arrives here, is counted with its first line, and fails."""

    def __init__(self):
        self.socket = socket.socket()
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(16)
        self.socket.settimeout(0.2)
        self.knocks = []
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    @property
    def address(self):
        return f"127.0.0.1:{self.socket.getsockname()[1]}"

    def serve(self):
        while self.running:
            try:
                connection, _ = self.socket.accept()
            except (TimeoutError, OSError):
                continue
            with connection:
                connection.settimeout(2)
                try:
                    self.knocks.append(connection.recv(1024).split(b"\r\n")[0].decode(errors="replace"))
                except OSError:
                    self.knocks.append("(nothing read)")

    def stop(self):
        self.running = False
        self.thread.join(5)
        self.socket.close()


class DevTools:
    """Chromium's DevTools protocol over --remote-debugging-pipe: NUL-ended JSON messages,
    commands on the browser's fd 3, answers and events from its fd 4."""

    def __init__(self, argv):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The browser expects the pipe at fds 3 and 4 exactly.
        self.process = subprocess.Popen(
            ["/bin/bash", "-c", 'exec 3<&"$1" 4>&"$2"; shift 2; exec "$@"', "bash",
             str(to_browser_r), str(from_browser_w), *argv],
            pass_fds=(to_browser_r, from_browser_w), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=_die_with_parent)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.answers = {}
        self.events = []
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        self.stderr = []
        threading.Thread(target=lambda: self.stderr.extend(self.process.stderr), daemon=True).start()

    def read(self):
        pending = b""
        while True:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            with self.lock:
                for message in messages:
                    data = json.loads(message)
                    if "id" in data:
                        self.answers[data["id"]] = data
                    else:
                        self.events.append(data)
                self.lock.notify_all()
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def send(self, method, session=None, timeout=30, **params):
        with self.lock:
            self.next_id += 1
            number = self.next_id
        message = {"id": number, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.lock:
            while number not in self.answers:
                left = deadline - time.monotonic()
                if left <= 0 or getattr(self, "closed", False):
                    raise AssertionError(f"no answer to {method} within {timeout} s")
                self.lock.wait(left)
            answer = self.answers.pop(number)
        if "error" in answer:
            raise AssertionError(f"{method}: {answer['error']}")
        return answer["result"]

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for event in self.events:
                    if event["method"] == method:
                        return event
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError(f"no {method} within {timeout} s")
                self.lock.wait(left)

    def events_of(self, method):
        with self.lock:
            return [event["params"] for event in self.events if event["method"] == method]

    def stop(self):
        try:
            self.send("Browser.close", timeout=10)
        except (AssertionError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(5)
        os.close(self.to_browser)


class Page:
    def __init__(self, browser, session):
        self.browser, self.session = browser, session

    def send(self, method, **params):
        return self.browser.send(method, session=self.session, **params)

    def value(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise, userGesture=True)
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_value(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = self.value(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}")
            time.sleep(0.1)

    def press(self, key, code, key_code, text=""):
        for kind in ("keyDown", "keyUp"):
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code}
            if text and kind == "keyDown":
                params["text"] = text
            self.send("Input.dispatchKeyEvent", **params)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def unique_keyword(manifest):
    """A Russian word of the shipped keywords that finds exactly one picture, as (word,
    "folder/file"): the search matches a text inside the name, the category or the words."""
    texts = {}
    for category in manifest["categories"]:
        for smiley in category["smileys"]:
            texts[f"{category['folder']}/{smiley['file']}"] = \
                f"{smiley['file']} {category['name']} {smiley['words']}".lower()
    for key, text in sorted(texts.items()):
        for word in sorted(text.split()[1:]):
            if any("а" <= c <= "я" for c in word) and len(word) > 3:
                found = [other for other, t in texts.items() if word in t]
                if found == [key]:
                    return word, key
    raise AssertionError("no keyword finds exactly one picture")


class GalleryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(CHROMIUM, os.X_OK):
            raise RuntimeError(f"{CHROMIUM} is missing (Debian package chromium; scripts/setup.sh installs it)")
        cls.folder = tempfile.mkdtemp(prefix="zelvor-gallery-test-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        port = free_port()
        cls.base = f"http://127.0.0.1:{port}"
        cls.manifest = manifest_for(cls.base, cls.folder)
        root = os.path.join(cls.folder, "site")
        build_site(root, cls.base)
        cls.nginx = Nginx(root, port)
        cls.addClassCleanup(cls.nginx.stop)
        cls.nginx.start()
        # The same site under a host name, as a host on plain HTTP serves it: no secure page,
        # so the copy falls back to the selection. The name leads to 127.0.0.1 in this browser
        # alone.
        plain_port = free_port()
        cls.plain_base = f"http://zelvor.test:{plain_port}"
        os.makedirs(os.path.join(cls.folder, "plain"))
        cls.plain_manifest = manifest_for(cls.plain_base, os.path.join(cls.folder, "plain"))
        plain_root = os.path.join(cls.folder, "plain-site")
        build_site(plain_root, cls.plain_base)
        cls.plain_nginx = Nginx(plain_root, plain_port)
        cls.addClassCleanup(cls.plain_nginx.stop)
        cls.plain_nginx.start()
        cls.proxy = CountingProxy()
        cls.addClassCleanup(cls.proxy.stop)
        profile = os.path.join(cls.folder, "profile")
        cls.browser = DevTools([
            CHROMIUM, "--headless=new", "--remote-debugging-pipe", f"--user-data-dir={profile}",
            "--no-sandbox",  # the tests run as root, where chromium's sandbox refuses to start
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            "--disable-default-apps", "--disable-quic", "--disable-gpu", "--mute-audio",
            # the browser's own services, which would otherwise ask the network on their own
            "--disable-client-side-phishing-detection", "--disable-domain-reliability", "--no-pings",
            "--disable-breakpad", "--metrics-recording-only", "--disable-field-trial-config",
            "--enable-automation", "--disable-component-extensions-with-background-pages",
            "--password-store=basic", "--component-updater=disable-background-downloads",
            "--disable-features=NetworkTimeServiceQuerying,OptimizationHints,Translate,MediaRouter,"
            "AutofillServerCommunication,CertificateTransparencyComponentUpdater,DialMediaRouteProvider,"
            "AccountConsistency,SigninInterception",
            f"--proxy-server=http://{cls.proxy.address}",
            "--host-resolver-rules=MAP zelvor.test 127.0.0.1, MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--proxy-bypass-list=zelvor.test",
            "--window-size=1200,900", "about:blank"])
        cls.addClassCleanup(cls.browser.stop)

    def open_gallery(self, width=1200, height=900, mobile=False, base=None):
        base = base or self.base
        target = self.browser.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.browser.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self.browser, session)
        for domain in ("Runtime", "Log", "Network", "Page"):
            page.send(f"{domain}.enable")
        page.send("Emulation.setFocusEmulationEnabled", enabled=True)
        page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=mobile)
        if base.startswith("http://127.0.0.1:"):  # the clipboard's reading is for secure pages only
            self.browser.send("Browser.grantPermissions", origin=base,
                              permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.send("Page.navigate", url=base + "/")
        page.wait_value("document.readyState === 'complete'", 30, "the gallery to load")
        return page

    def assert_nothing_went_wrong(self):
        errors = [e for e in self.browser.events_of("Runtime.consoleAPICalled") if e["type"] in ("error", "assert")]
        errors += self.browser.events_of("Runtime.exceptionThrown")
        errors += [e for e in self.browser.events_of("Log.entryAdded") if e["entry"]["level"] == "error"]
        self.assertEqual(errors, [], "no console error")
        requests = [e["request"]["url"] for e in self.browser.events_of("Network.requestWillBeSent")]
        self.assertTrue(requests)
        sites = (self.base + "/", self.plain_base + "/")
        self.assertEqual([url for url in requests if not url.startswith(sites)], [],
                         "every request goes to the site on 127.0.0.1")
        # The browser's own services (sign-in, component updates) still ask on their own
        # whatever the switches say; they reached only the proxy here, which answered nothing.
        # None of them is the page's.
        for knock in self.proxy.knocks:
            self.assertFalse(any(url in knock for url in requests), knock)
        if self.proxy.knocks:
            print(f"the browser's own requests, caught by the proxy: {self.proxy.knocks}")

    def test_gallery_loads_every_picture_copies_a_code_and_finds_by_a_russian_word(self):
        page = self.open_gallery()
        total = sum(len(c["smileys"]) for c in self.manifest["categories"])
        loaded = page.wait_value(
            "(() => { const all = [...document.querySelectorAll('.smiley img')];"
            " return all.every(i => i.complete) && all.length; })()", 30, "every picture to load")
        self.assertEqual(loaded, total)
        self.assertEqual(page.value("[...document.querySelectorAll('.smiley img')]"
                                    ".filter(i => i.naturalWidth > 0).length"), total)
        codes = page.value("[...document.querySelectorAll('.smiley input.code')].map(i => i.value)")
        self.assertEqual(codes, [s["code"] for c in self.manifest["categories"] for s in c["smileys"]])
        page.screenshot(os.path.join(ARTIFACTS, "site-gallery.png"))

        # The copy button of one picture, pressed from the keyboard as a screen reader's user
        # would: its code, exactly, is what the browser's clipboard then holds.
        smiley = self.press_copy(page, self.manifest, 1, 2)
        self.assertEqual(page.value("navigator.clipboard.readText()", await_promise=True), smiley["code"])

        # The search, typed into its field: a word of the shipped keywords finds its picture.
        word, key = unique_keyword(self.manifest)
        page.value("document.getElementById('search').focus()")
        page.send("Input.insertText", text=word)
        shown = page.wait_value(
            "(() => { const shown = [...document.querySelectorAll('.smiley')].filter(e => !e.hidden);"
            " return shown.length < 10 && shown.map(e => e.querySelector('img').getAttribute('src')); })()",
            10, f"the search for {word!r}")
        self.assertEqual(shown, [f"im/{key}"], word)
        self.assertEqual(page.value("document.getElementById('found').textContent"), "Найдено: 1")
        self.assertEqual(page.value("[...document.querySelectorAll('section.category')]"
                                    ".filter(s => !s.hidden).length"), 1)
        page.send("Input.insertText", text="жжжжж")
        page.wait_value("!document.getElementById('nothing').hidden", 10, "nothing found")
        page.press("Escape", "Escape", 27)
        page.wait_value(f"[...document.querySelectorAll('.smiley')].filter(e => !e.hidden).length === {total}",
                        10, "every picture back after Esc")
        self.assert_nothing_went_wrong()

    def press_copy(self, page, manifest, category_index, smiley_index):
        """Presses a picture's copy button with Enter; returns the picture's entry once the page
        says its code was copied."""
        category = manifest["categories"][category_index]
        smiley = category["smileys"][smiley_index]
        selector = f"img[src='im/{category['folder']}/{smiley['file']}']"
        page.value(f"document.querySelector(\"{selector}\").closest('.smiley').querySelector('button.copy').focus()")
        self.assertEqual(page.value("document.activeElement.textContent"),
                         f"Копировать код смайла {smiley['file']}")
        page.press("Enter", "Enter", 13, "\r")
        page.wait_value(f"document.getElementById('copied').textContent === {json.dumps('Скопировано: ' + smiley['code'])}",
                        10, "the copy to be reported")
        return smiley

    def test_copy_on_a_plain_http_site_goes_through_the_selection(self):
        page = self.open_gallery(base=self.plain_base)
        self.assertIs(page.value("window.isSecureContext"), False)
        smiley = self.press_copy(page, self.plain_manifest, 3, 0)
        self.assertTrue(smiley["code"].startswith(f"[img]{self.plain_base}/im/"), smiley["code"])
        # The browser's clipboard, read from a secure page of the other site.
        reader = self.open_gallery()
        self.assertEqual(reader.value("navigator.clipboard.readText()", await_promise=True), smiley["code"])
        self.assert_nothing_went_wrong()

    def test_gallery_fits_a_phone(self):
        page = self.open_gallery(width=360, height=740, mobile=True)
        self.assertLessEqual(page.value("document.documentElement.scrollWidth"), 360, "no sideways scrolling")
        # Two columns of pictures, each code field inside its cell.
        self.assertTrue(page.value(
            "[...document.querySelectorAll('.smiley')].every(e => e.getBoundingClientRect().right <= 360)"))
        page.screenshot(os.path.join(ARTIFACTS, "site-gallery-phone.png"))
        self.assert_nothing_went_wrong()


if __name__ == "__main__":
    unittest.main()
