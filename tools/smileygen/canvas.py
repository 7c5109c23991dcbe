"""Supersampled vector canvas over Pillow.

All coordinates are in output pixels (floats).  Drawing happens on an image
SS times larger and is box-filtered down at the end, which gives clean
anti-aliased edges without any third-party rasteriser.  An affine transform
stack lets a whole group of shapes be moved, rotated or scaled, so every shape
is turned into a polygon before it is drawn.
"""

import math
from contextlib import contextmanager

from PIL import Image, ImageDraw

SS = 4


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two RGB(A) colours, t = 0 gives c1."""
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c1, c2))


def ellipse_points(cx, cy, rx, ry, rot=0.0, a0=0.0, a1=360.0, n=None):
    """Points along an ellipse (angles in degrees, y axis pointing down)."""
    if n is None:
        span = abs(a1 - a0) / 360.0
        n = max(int(40 * span) + 4, int(span * (rx + ry) * 3.2) + 4)
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n + 1):
        a = math.radians(lerp(a0, a1, i / n))
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    if abs(abs(a1 - a0) - 360.0) < 1e-9:
        pts.pop()
    return pts


def clip_half_plane(pts, p, q):
    """Keep the part of a polygon on the left of the directed line p -> q
    (left as seen on screen, with y pointing down: the side where the
    cross product is negative)."""

    def side(pt):
        return (q[0] - p[0]) * (pt[1] - p[1]) - (q[1] - p[1]) * (pt[0] - p[0])

    out = []
    n = len(pts)
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        sa, sb = side(a), side(b)
        if sa <= 0:
            out.append(a)
        if (sa < 0 < sb) or (sb < 0 < sa):
            t = sa / (sa - sb)
            out.append((lerp(a[0], b[0], t), lerp(a[1], b[1], t)))
    return out


def rrect_points(x0, y0, x1, y1, r):
    r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
    if r <= 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90),
                      (x0 + r, y0 + r, 180)):
        pts += ellipse_points(cx, cy, r, r, 0, a, a + 90, n=max(3, int(r * 1.5) + 2))
    return pts


class Canvas:
    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img, "RGBA")
        self.m = (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)
        self._stack = []

    # ---- transforms -------------------------------------------------------
    def _mul(self, n):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = n
        self.m = (a * A + b * D, a * B + b * E, a * C + b * F + c,
                  d * A + e * D, d * B + e * E, d * C + e * F + f)

    @contextmanager
    def tf(self, dx=0.0, dy=0.0, rot=0.0, scale=1.0, ox=0.0, oy=0.0, sx=None, sy=None):
        """Within the block: translate by (dx, dy), and rotate (degrees,
        clockwise on screen) and scale around (ox, oy)."""
        self._stack.append(self.m)
        sx = scale if sx is None else sx
        sy = scale if sy is None else sy
        self._mul((1, 0, dx, 0, 1, dy))
        self._mul((1, 0, ox, 0, 1, oy))
        if rot:
            cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
            self._mul((cr, -sr, 0, sr, cr, 0))
        if sx != 1 or sy != 1:
            self._mul((sx, 0, 0, 0, sy, 0))
        self._mul((1, 0, -ox, 0, 1, -oy))
        try:
            yield self
        finally:
            self.m = self._stack.pop()

    def T(self, x, y):
        a, b, c, d, e, f = self.m
        s = self.ss
        return ((a * x + b * y + c) * s, (d * x + e * y + f) * s)

    def L(self, length):
        a, b, _, d, e, _ = self.m
        return length * math.sqrt(abs(a * e - b * d)) * self.ss

    # ---- primitives ---------------------------------------------------------
    def poly(self, pts, fill=None, stroke=None, w=1.0):
        if len(pts) < 2:
            return
        tp = [self.T(x, y) for x, y in pts]
        if fill is not None and len(tp) >= 3:
            if len(fill) == 4 and fill[3] < 255:
                self._translucent(lambda d: d.polygon(tp, fill=fill))
            else:
                self.d.polygon(tp, fill=fill)
        if stroke is not None and w > 0:
            self._stroke(tp + [tp[0]], stroke, self.L(w), closed=True)

    def _translucent(self, paint):
        """Paint on a clear layer, then lay it over the picture."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        paint(ImageDraw.Draw(layer, "RGBA"))
        self.img.alpha_composite(layer)

    def line(self, pts, color, w=1.0, caps=True):
        tp = [self.T(x, y) for x, y in pts]
        self._stroke(tp, color, self.L(w), closed=False, caps=caps)

    def _stroke(self, tp, color, W, closed=False, caps=True):
        if W <= 0:
            return
        if len(color) == 4 and color[3] < 255:
            col = color[:3] + (255,)
            self._translucent_stroke(tp, col, color[3], W, closed, caps)
            return
        iw = max(1, int(round(W)))
        if len(tp) >= 2:
            self.d.line(tp, fill=color, width=iw, joint="curve")
        if caps or closed:
            r = W / 2.0
            ends = [tp[0], tp[-1]] if not closed else [tp[0]]
            for x, y in ends:
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=color)

    def _translucent_stroke(self, tp, col, alpha, W, closed, caps):
        layer = Canvas.__new__(Canvas)
        layer.img = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.d = ImageDraw.Draw(layer.img, "RGBA")
        layer._stroke(tp, col, W, closed, caps)
        a = layer.img.getchannel("A").point(lambda v: v * alpha // 255)
        layer.img.putalpha(a)
        self.img.alpha_composite(layer.img)

    def ellipse(self, cx, cy, rx, ry=None, fill=None, stroke=None, w=1.0, rot=0.0):
        ry = rx if ry is None else ry
        self.poly(ellipse_points(cx, cy, rx, ry, rot, n=self._nseg(rx, ry)), fill, stroke, w)

    def circle(self, cx, cy, r, fill=None, stroke=None, w=1.0):
        self.ellipse(cx, cy, r, r, fill, stroke, w)

    def _nseg(self, rx, ry):
        return max(12, int(self.L(rx + ry) * 0.9))

    def arc(self, cx, cy, rx, ry, a0, a1, color, w=1.0, rot=0.0, caps=True):
        n = max(4, int(self.L(rx + ry) * abs(a1 - a0) / 360.0 * 0.9))
        self.line(ellipse_points(cx, cy, rx, ry, rot, a0, a1, n=n), color, w, caps)

    def rrect(self, x0, y0, x1, y1, r, fill=None, stroke=None, w=1.0):
        self.poly(rrect_points(x0, y0, x1, y1, r), fill, stroke, w)

    def sphere(self, cx, cy, rx, ry=None, cols=None, stroke=None, w=1.0, light=(-0.38, -0.42),
               rot=0.0):
        """A shaded ball: highlight towards `light`, darker rim, dark outline."""
        ry = rx if ry is None else ry
        hi, base, shade = cols
        if stroke is not None:
            # the outline as a solid rim under the shading: clean at any size
            self.poly(ellipse_points(cx, cy, rx + w / 2, ry + w / 2, rot, n=self._nseg(rx, ry)),
                      fill=stroke)
            rx, ry = max(0.1, rx - w / 2), max(0.1, ry - w / 2)
        steps = max(6, int(self.L(max(rx, ry)) / 1.5))
        cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        lx, ly = light[0] * rx, light[1] * ry
        lx, ly = lx * cr - ly * sr, lx * sr + ly * cr
        for i in range(steps, 0, -1):
            t = i / steps
            if t > 0.55:
                col = mix(base, shade, ((t - 0.55) / 0.45) ** 1.6)
            else:
                col = mix(hi, base, (t / 0.55) ** 0.9)
            k = 1.0 - t
            self.poly(ellipse_points(cx + lx * k, cy + ly * k, rx * t, ry * t, rot,
                                     n=self._nseg(rx * t, ry * t)), fill=col)

    def shaded_poly(self, pts, cols, stroke=None, w=1.0, light=(-0.35, -0.4)):
        """A polygon filled with the same ball-like shading (shrunk copies)."""
        hi, base, shade = cols
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        rx, ry = (max(xs) - min(xs)) / 2, (max(ys) - min(ys)) / 2
        steps = max(6, int(self.L(max(rx, ry)) / 1.5))
        for i in range(steps, 0, -1):
            t = i / steps
            if t > 0.55:
                col = mix(base, shade, ((t - 0.55) / 0.45) ** 1.6)
            else:
                col = mix(hi, base, (t / 0.55) ** 0.9)
            k = 1.0 - t
            ox, oy = cx + light[0] * rx * k, cy + light[1] * ry * k
            self.poly([(ox + (x - cx) * t, oy + (y - cy) * t) for x, y in pts], fill=col)
        if stroke is not None:
            self.poly(pts, None, stroke, w)

    def image(self):
        """The finished RGBA picture at output size."""
        return self.img.resize((self.w, self.h), Image.BOX)
