"""The built Help.chm: a CHM file that Debian's CHM library reads, whose table of contents lists
every page and window of the program and leads to pages that exist inside it; and the same pages
for a browser in the program folder's "help/".

Environment (set by CTest):
  ZELVOR_HELP_CHM       the compiled help file in the program folder
  ZELVOR_HELP_SOURCES   the folder of its sources (data/help)
"""

import html.parser
import os
import re
import shutil
import subprocess
import tempfile
import unittest

EXTRACT = "/usr/bin/extract_chmLib"  # Debian package libchm-bin
CHM = os.environ.get("ZELVOR_HELP_CHM", "")
SOURCES = os.environ.get("ZELVOR_HELP_SOURCES", "")

# Every page and window of the program, as the table of contents must name it.
PAGES_AND_WINDOWS = [
    "Смайлики",
    "Настройки",
    "О программе",
    "Путь до сервера",
    "Добавление категории смайлов",
    "трее",
    "Маска",
    "Категории",
    "обновлений",
]

# What the pages must explain, each found by a text it cannot be explained without.
TOPICS = {
    "what a click copies": "буфер обмена",
    "the mask in BBCode": "[img]*[/img]",
    "the mask in HTML": '&lt;img src="*"',
    "the mask as a plain address": "<td><code>*</code></td>",
    "category folders": "im/osnova/",
    "category addresses": "адрес на сервере",
    "transparency": "Прозрачность",
    "colour": "Выбрать",
    "animation": "Анимация смайлов",
    "autostart": "Автозагрузка программы",
    "hide on close": "Сворачивать при закрытии",
    "update check": "Проверять обновления",
    "opening help on Linux": "xchm",
    "help without a viewer": "help/index.html",
    "what cannot be opened": "Не удалось открыть",
    "the tooltip": "полсекунды",
    "the middle-button preview": "средней кнопкой",
    "the keyboard": "Page Up",
    "the smiley's menu from the keyboard": "Shift+F10",
    "search": "Ctrl+F",
    "search words": "keywords.txt",
    "the smiley's menu": "Копировать картинку",
    "dragging": "перетащить",
    "the user's own pictures": "Добавить картинки…",
    "importing a smiley pack": "Импорт набора…",
    "the tray menu": "Открыть папку смайлов",
    "recent codes": "Недавние",
    "showing and hiding from the command line": "--toggle",
    "screen readers": "экранного доступа",
}


class Sitemap(html.parser.HTMLParser):
    """The entries of a .hhc file: (name, local or None)."""

    def __init__(self):
        super().__init__()
        self.entries = []
        self._current = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "object" and attrs.get("type") == "text/sitemap":
            self._current = {}
        elif tag == "param" and self._current is not None:
            self._current[attrs.get("name", "").lower()] = attrs.get("value")

    def handle_endtag(self, tag):
        if tag == "object" and self._current is not None:
            self.entries.append((self._current.get("name"), self._current.get("local")))
            self._current = None


class References(html.parser.HTMLParser):
    """The files a page refers to: pictures, style sheets and links to other pages."""

    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        target = attrs.get("src") if tag == "img" else attrs.get("href")
        if target and not re.match(r"[a-z]+:", target):
            self.targets.append(target.split("#")[0])


class HelpFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(CHM):
            raise RuntimeError(f"no help file at {CHM!r} (the build compiles it with chmcmd)")
        if not os.access(EXTRACT, os.X_OK):
            raise RuntimeError(f"{EXTRACT} is missing (scripts/setup.sh installs libchm-bin)")
        cls.folder = tempfile.mkdtemp(prefix="zelvor-help-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        result = subprocess.run([EXTRACT, CHM, cls.folder], capture_output=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"{EXTRACT} failed: {result.stderr.decode(errors='replace')}")
        parser = Sitemap()
        parser.feed(cls.read("toc.hhc"))
        cls.toc = parser.entries

    @classmethod
    def read(cls, name):
        with open(os.path.join(cls.folder, name), "rb") as f:
            return f.read().decode("cp1251")

    def test_it_is_a_chm_file(self):
        with open(CHM, "rb") as f:
            self.assertEqual(f.read(4), b"ITSF")

    def test_the_contents_name_every_page_and_window(self):
        names = " | ".join(name or "" for name, _ in self.toc)
        for wanted in PAGES_AND_WINDOWS:
            self.assertIn(wanted, names, f"the table of contents has no entry for {wanted!r}")

    def test_every_page_is_in_the_contents_and_every_entry_leads_to_a_page(self):
        locals_ = {local for _, local in self.toc if local}
        sources = {name for name in os.listdir(SOURCES) if name.endswith(".html")}
        self.assertEqual(locals_, sources)
        for local in locals_:
            self.assertTrue(os.path.isfile(os.path.join(self.folder, local)), local)

    def test_pages_are_russian_text_and_their_pictures_are_inside(self):
        text = ""
        for _, local in self.toc:
            if not local:
                continue
            page = self.read(local)
            self.assertIn("charset=windows-1251", page, local)
            self.assertRegex(page, "[А-Яа-я]{4}", local)
            references = References()
            references.feed(page)
            for target in references.targets:
                self.assertTrue(os.path.isfile(os.path.join(self.folder, target)),
                                f"{local} refers to {target}, which is not in the help file")
            text += page
        for topic, needle in TOPICS.items():
            self.assertIn(needle, text, f"no page explains {topic}")


class WebPagesTest(unittest.TestCase):
    """help/ beside Help.chm: every page for a browser, in UTF-8, with what it refers to."""

    def test_every_page_is_there_with_its_pictures(self):
        folder = os.path.join(os.path.dirname(CHM), "help")
        sources = sorted(name for name in os.listdir(SOURCES) if name.endswith(".html"))
        self.assertEqual(sorted(n for n in os.listdir(folder) if n.endswith(".html")), sources)
        self.assertFalse([n for n in os.listdir(folder) if n.endswith((".hhc", ".hhk", ".hhp"))])
        for name in sources:
            with open(os.path.join(folder, name), "rb") as f:
                page = f.read().decode("utf-8")
            self.assertIn("charset=utf-8", page, name)
            self.assertNotIn("<!-- screenshot:", page, name)
            references = References()
            references.feed(page)
            for target in references.targets:
                self.assertTrue(os.path.isfile(os.path.join(folder, target)),
                                f"{name} refers to {target}, which is not in help/")


if __name__ == "__main__":
    unittest.main()
