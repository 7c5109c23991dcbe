"""Writes the program's web site into a folder from the manifest the program's own code made
(tools/site_data.cpp: the categories, their pictures, codes and words, the addresses) and the
shipped files. Python 3, standard library only; run by scripts/site.sh.

    build_site.py MANIFEST IM_FOLDER STATIC_FOLDER ICON OUT [PACKAGE_FOLDER...]

The pages are static: no script or font from another host, every link relative to the page
except on the 404 page, which is served at any address and so links from the server's root.
"""

import hashlib
import html
import json
import os
import shutil
import struct
import sys
import urllib.parse

# The files a download page offers, by how their names start and end: what cpack makes.
PACKAGE_KINDS = (
    ("deb", "zelvor_{version}_", ".deb", "Пакет для Debian 12 и родственных систем"),
    ("tar", "Zelvor-{version}-", ".tar.gz", "Переносимый архив для Linux"),
    ("zip", "Zelvor-{version}-", ".zip", "Переносимый архив для Windows"),
)

INSTALL = {
    "deb": ("<p>Установите пакет через apt, который сам скачает нужные библиотеки:</p>"
            "<pre><code>sudo apt install ./{name}</code></pre>"
            "<p>Затем запустите <strong>Zelvor</strong> из меню (раздел «Стандартные») или командой "
            "<code>zelvor</code>. Свою папку программа заводит в <code>~/.local/share/zelvor/</code>.</p>"),
    "tar": ("<p>Распакуйте архив туда, где у вас есть право записи, и запустите программу из него "
            "(нужны библиотеки Qt 6 системы):</p>"
            "<pre><code>tar -xzf {name}\n./{folder}/zelvor</code></pre>"),
    "zip": ("<p>Распакуйте архив в любую папку, где у вас есть право записи, и запустите "
            "<code>Zelvor.exe</code>. Ничего устанавливать не нужно: всё программа хранит в своей папке.</p>"),
}


def esc(text):
    return html.escape(text, quote=True)


def gif_size(path):
    """The logical screen's width and height from a GIF's header, or None."""
    with open(path, "rb") as f:
        head = f.read(10)
    if len(head) < 10 or head[:6] not in (b"GIF87a", b"GIF89a"):
        return None
    return struct.unpack("<HH", head[6:10])


def human_size(size):
    if size >= 1024 * 1024:
        return f"{size / (1024 * 1024):.1f} МБ".replace(".", ",")
    if size >= 1024:
        return f"{size / 1024:.1f} КБ".replace(".", ",")
    return f"{size} байт"


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def page(title, body, root, *, head_extra="", description=""):
    """A whole page; `root` is the relative way up to the site's root ("" or "../")."""
    meta = f'<meta name="description" content="{esc(description)}">\n' if description else ""
    return f"""<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
{meta}<title>{esc(title)}</title>
<link rel="stylesheet" href="{root}site.css">
<link rel="icon" type="image/png" href="{root}favicon.png">
{head_extra}</head>
<body>
<a class="skip" href="#main">Перейти к содержимому</a>
<header class="top">
<a class="brand" href="{root or './'}"><img src="{root}favicon.png" alt="" width="32" height="32"> Zelvor</a>
<nav aria-label="Разделы сайта">
<ul>
<li><a href="{root or './'}">Смайлики</a></li>
<li><a href="{root}download/">Скачать</a></li>
<li><a href="{root}help/">Справка</a></li>
</ul>
</nav>
</header>
<main id="main">
{body}
</main>
</body>
</html>
"""


def gallery(manifest, im, out):
    """index.html: every category with its pictures, each with its code and a copy button."""
    contents = []
    sections = []
    for category in manifest["categories"]:
        anchor = "cat-" + category["folder"]
        contents.append(f'<li><a href="#{esc(anchor)}">{esc(category["name"])}</a></li>')
        items = []
        for smiley in category["smileys"]:
            file = smiley["file"]
            source = os.path.join(im, category["folder"], file)
            size = gif_size(source)
            dimensions = f' width="{size[0]}" height="{size[1]}"' if size else ""
            words = smiley["words"]
            label = f"{file}: {words}" if words else file
            search = " ".join(part for part in (file, category["name"], words) if part)
            code_id = f"code-{category['folder']}-{file}"
            items.append(
                f'<li class="smiley" data-search="{esc(search)}">\n'
                f'<img src="im/{esc(category["folder"])}/{esc(file)}"{dimensions} alt="{esc(label)}">\n'
                f'<span class="name" aria-hidden="true">{esc(file)}</span>\n'
                f'<input class="code" id="{esc(code_id)}" readonly value="{esc(smiley["code"])}" '
                f'aria-label="Код смайла {esc(file)}">\n'
                f'<button type="button" class="copy" hidden aria-describedby="{esc(code_id)}">'
                f'Копировать<span class="visually-hidden"> код смайла {esc(file)}</span></button>\n'
                f'</li>')
        sections.append(
            f'<section class="category" id="{esc(anchor)}" aria-labelledby="{esc(anchor)}-title">\n'
            f'<h2 id="{esc(anchor)}-title">{esc(category["name"])}</h2>\n'
            f'<ul class="smileys">\n' + "\n".join(items) + "\n</ul>\n</section>")
    count = sum(len(c["smileys"]) for c in manifest["categories"])
    body = f"""<h1>Смайлики Zelvor</h1>
<p class="lead">Все {count} смайликов, которые приходят с программой. У каждого — код, который
программа кладёт в буфер обмена по щелчку (маска по умолчанию <code>{esc(manifest["mask"])}</code>).
Кнопка «Копировать» копирует код, а сам код можно выделить и скопировать как обычный текст.</p>
<div class="search" role="search">
<label for="search">Поиск смайла</label>
<input id="search" type="search" placeholder="имя файла, категория или слово" autocomplete="off"
aria-describedby="found">
<p id="found" class="found" role="status" aria-live="polite"></p>
</div>
<p id="copied" class="copied" role="status" aria-live="polite"></p>
<nav class="contents" aria-label="Категории">
<ul>
{chr(10).join(contents)}
</ul>
</nav>
{chr(10).join(sections)}
<p id="nothing" class="nothing" hidden>Ничего не найдено</p>
<footer class="bottom"><p>Zelvor {esc(manifest["version"])} · <a href="download/">Скачать программу</a></p></footer>"""
    write(out, "index.html", page("Zelvor — смайлики для форумов и чатов", body, "",
                                  head_extra='<script src="gallery.js" defer></script>\n',
                                  description="Анимированные смайлики программы Zelvor с готовыми кодами"))


def smiley_source(manifest, out):
    """im/index.html, the smileys' own address as the About page names it."""
    links = "\n".join(f'<li><a href="../#cat-{esc(c["folder"])}">{esc(c["name"])}</a> '
                      f'({len(c["smileys"])})</li>' for c in manifest["categories"])
    body = f"""<h1>Смайлики Zelvor</h1>
<p>Картинки лежат здесь по папкам категорий; коды для них — в <a href="../">галерее</a>.</p>
<ul>
{links}
</ul>"""
    write(out, "im/index.html", page("Смайлики Zelvor по категориям", body, "../"))


def downloads(manifest, packages, out):
    """download/: the packages this build made, each with its size and SHA-256, and how to
    install it. Returns the files offered."""
    version = manifest["version"]
    offered = []
    for kind, start, end, title in PACKAGE_KINDS:
        start = start.format(version=version)
        for folder in packages:
            if not os.path.isdir(folder):
                continue
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                if name.startswith(start) and name.endswith(end) and os.path.isfile(path):
                    if all(o[1] != name for o in offered):
                        offered.append((kind, name, path, title))
    os.makedirs(os.path.join(out, "download"), exist_ok=True)
    blocks = []
    for kind, name, path, title in offered:
        shutil.copyfile(path, os.path.join(out, "download", name))
        size = os.path.getsize(path)
        folder = name[:-len(".tar.gz")] if name.endswith(".tar.gz") else name
        blocks.append(f"""<section class="package" aria-labelledby="{kind}-title">
<h2 id="{kind}-title">{esc(title)}</h2>
<p><a class="file" href="{esc(name)}" download>{esc(name)}</a></p>
<dl>
<dt>Размер</dt><dd>{human_size(size)} ({size} байт)</dd>
<dt>SHA-256</dt><dd><code class="hash">{sha256(path)}</code></dd>
</dl>
{INSTALL[kind].format(name=esc(name), folder=esc(folder))}
</section>""")
    if not blocks:
        blocks.append("<p>В этой сборке сайта файлов программы нет.</p>")
    body = f"""<h1>Скачать Zelvor {esc(version)}</h1>
<p>Проверьте скачанный файл: команда <code>sha256sum ИМЯ_ФАЙЛА</code> должна вывести ту же
сумму, что указана под ним.</p>
{chr(10).join(blocks)}"""
    write(out, "download/index.html", page(f"Скачать Zelvor {version}", body, "../"))
    return [name for _, name, _, _ in offered]


def not_found(manifest, out):
    # From the server's root, so that the page finds its files at any address it is served
    # at, over HTTP and HTTPS alike.
    root = urllib.parse.urlsplit(manifest["site"]).path + "/"
    body = f"""<h1>Страница не найдена</h1>
<p>По этому адресу ничего нет. Начните с <a href="{esc(root)}">галереи смайликов</a>.</p>"""
    text = page("Страница не найдена — Zelvor", body, "")
    text = text.replace('href="site.css"', f'href="{esc(root)}site.css"')
    text = text.replace('href="favicon.png"', f'href="{esc(root)}favicon.png"')
    text = text.replace('src="favicon.png"', f'src="{esc(root)}favicon.png"')
    text = text.replace('href="./"', f'href="{esc(root)}"')
    for part in ("download/", "help/"):
        text = text.replace(f'href="{part}"', f'href="{esc(root)}{part}"')
    write(out, "404.html", text)


def write(out, relative, text):
    path = os.path.join(out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) < 6:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    manifest_path, im, static, icon, out, *packages = argv[1:]
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    pictures = 0
    for category in manifest["categories"]:
        folder = os.path.join(out, "im", category["folder"])
        os.makedirs(folder, exist_ok=True)
        for smiley in category["smileys"]:
            shutil.copyfile(os.path.join(im, category["folder"], smiley["file"]),
                            os.path.join(folder, smiley["file"]))
            pictures += 1
    for name in sorted(os.listdir(static)):
        shutil.copyfile(os.path.join(static, name), os.path.join(out, name))
    shutil.copyfile(icon, os.path.join(out, "favicon.png"))
    gallery(manifest, im, out)
    smiley_source(manifest, out)
    offered = downloads(manifest, packages, out)
    not_found(manifest, out)
    print(f"site: {pictures} pictures in {len(manifest['categories'])} categories; "
          f"downloads: {', '.join(offered) or 'none in this build'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
