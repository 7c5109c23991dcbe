#!/usr/bin/python3
"""Draws Zelvor's shipped smiley set, the program icon and the contact sheets.

    /usr/bin/python3 tools/make_smileys.py [OUTPUT_ROOT]

OUTPUT_ROOT defaults to the repository; the generator writes
    OUTPUT_ROOT/data/im/<folder>/<name>.gif     the animated smileys
    OUTPUT_ROOT/data/im/<folder>/keywords.txt   the Russian words the search finds them by
    OUTPUT_ROOT/resources/icons/zelvor_<N>.png  the program icon, N = 16 ... 256
    OUTPUT_ROOT/resources/icons/zelvor.ico      the same sizes in one Windows icon
    OUTPUT_ROOT/docs/smileys/<folder>.png       one contact sheet per category

Everything is drawn here with Pillow (Debian's python3-pil) and nothing else:
no fonts, no images from elsewhere.  The output is deterministic: two runs
give byte-identical files.
"""

import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from smileygen import registry  # noqa: E402
from smileygen.gifenc import encode_gif  # noqa: E402
from smileygen.keywords import keywords_file  # noqa: E402
from smileygen.icon import ICON_SIZES, icon_png, ico_file  # noqa: E402
from smileygen.sheet import contact_sheet  # noqa: E402

for _folder in registry.CATEGORIES:
    importlib.import_module("smileygen.cat_" + _folder)


def _write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def _clean(folder, suffix, keep):
    """Remove files of ours that this run no longer produces."""
    if not os.path.isdir(folder):
        return
    for name in os.listdir(folder):
        if name.endswith(suffix) and name not in keep:
            os.remove(os.path.join(folder, name))


def main(argv):
    root = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.dirname(HERE)
    im_dir = os.path.join(root, "data", "im")
    icon_dir = os.path.join(root, "resources", "icons")
    sheet_dir = os.path.join(root, "docs", "smileys")
    total = 0
    _clean(sheet_dir, ".png", {f + ".png" for f in registry.CATEGORIES})
    for folder in registry.CATEGORIES:
        items = [s for s in registry.SMILEYS if s.folder == folder]
        out = os.path.join(im_dir, folder)
        _clean(out, ".gif", {s.file_name for s in items})
        firsts = []
        size = 0
        for s in items:
            frames = s.render()
            data = encode_gif(frames, s.durations)
            _write(os.path.join(out, s.file_name), data)
            size += len(data)
            firsts.append((s, frames[s.rep]))
        total += size
        _write(os.path.join(out, "keywords.txt"), keywords_file(folder, [s.name for s in items]))
        _write(os.path.join(sheet_dir, folder + ".png"), contact_sheet(folder, firsts))
        print(f"{folder:18} {len(items):3} smileys {size / 1024:8.1f} KiB")
    names = {f"zelvor_{n}.png" for n in ICON_SIZES}
    _clean(icon_dir, ".png", names)
    for n in ICON_SIZES:
        _write(os.path.join(icon_dir, f"zelvor_{n}.png"), icon_png(n))
    _write(os.path.join(icon_dir, "zelvor.ico"), ico_file())
    print(f"{'total':18} {len(registry.SMILEYS):3} smileys {total / 1024:8.1f} KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
