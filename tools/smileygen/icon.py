"""The program icon: a grinning smiley, drawn separately for every size."""

import io
import struct

from PIL import Image

from .canvas import Canvas
from .kit import Face

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon_image(n):
    c = Canvas(n, n, ss=8 if n <= 32 else 4)
    r = n / 2 - max(0.7, n * 0.035)
    f = Face(c, n / 2, n / 2, r)
    if n < 24:
        f.lw = max(1.0, n / 16)
        f.fw = max(1.0, n / 15)
    f.head()
    if n >= 32:
        f.eyes("oval", v=-0.26, dx=0.33, size=1.05)
        f.mouth("grin", v=0.18, w=0.58, open=1.0)
    else:
        f.eyes("oval", v=-0.25, dx=0.34, size=1.15, glint=False)
        f.mouth("grin", v=0.16, w=0.6, open=1.0)
    return c.image()


def _png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def icon_png(n):
    return _png_bytes(icon_image(n))


def _dib(img):
    """A 32-bit icon bitmap: header, bottom-up BGRA rows, then the AND mask."""
    w, h = img.size
    px = img.load()
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            rows += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    return header + bytes(rows) + bytes(mask)


def ico_file():
    blobs = []
    for n in ICO_SIZES:
        img = icon_image(n)
        blobs.append((n, _png_bytes(img) if n >= 128 else _dib(img)))
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for n, data in blobs:
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in blobs:
        out += data
    return bytes(out)
