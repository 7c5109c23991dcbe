"""The parts every smiley is built from: colours, the round face with its
eyes, mouths and brows, hands, and small effects (tears, hearts, stars...)."""

import math

from .canvas import ellipse_points, clip_half_plane, mix, lerp, rrect_points

# ---- colours ------------------------------------------------------------------
OUT = (64, 38, 6)           # outline of faces and props
DARK = (40, 24, 6)          # eyes, strokes
WHITE = (255, 255, 255)
MOUTH = (150, 32, 24)
TONGUE = (246, 112, 118)
BLUSH = (255, 96, 96, 96)
TEAR = ((225, 245, 255), (120, 190, 250), (40, 120, 220))
TEAR_OUT = (30, 80, 170)

YELLOW = ((255, 250, 196), (255, 212, 40), (236, 146, 0))
RED = ((255, 196, 170), (244, 88, 52), (176, 24, 8))
PINKSKIN = ((255, 236, 200), (255, 200, 150), (230, 150, 100))
GREEN = ((236, 255, 196), (168, 214, 80), (94, 150, 30))
BLUE = ((226, 244, 255), (140, 200, 250), (60, 130, 210))
GREY = ((250, 250, 250), (210, 210, 214), (150, 150, 160))
PURPLE = ((246, 220, 255), (186, 120, 230), (118, 56, 170))
ORANGE = ((255, 230, 170), (255, 150, 30), (210, 90, 0))
GOLD = ((255, 250, 200), (250, 200, 40), (200, 130, 0))
SILVER = ((255, 255, 255), (205, 210, 220), (140, 146, 160))
WOOD = ((236, 196, 140), (196, 140, 80), (140, 90, 40))
SNOW = ((255, 255, 255), (236, 244, 255), (186, 206, 236))

C_RED = (226, 40, 40)
C_DKRED = (170, 20, 20)
C_GREEN = (60, 170, 60)
C_DKGREEN = (30, 110, 40)
C_BLUE = (50, 110, 220)
C_LBLUE = (140, 200, 255)
C_PINK = (255, 120, 170)
C_PURPLE = (150, 80, 210)
C_ORANGE = (255, 150, 20)
C_YELLOW = (255, 225, 40)
C_BROWN = (140, 84, 36)
C_DKBROWN = (90, 50, 16)
C_GREY = (150, 150, 156)
C_BLACK = (30, 30, 34)
C_GOLD = (240, 190, 30)
C_SKYBLUE = (120, 190, 255)


def tau(t):
    return 2 * math.pi * t


def wave(t, k=1.0, phase=0.0):
    """Smooth loop value in [-1, 1]."""
    return math.sin(tau(t * k + phase))


def bump(t, k=1.0, phase=0.0):
    """Smooth loop value in [0, 1]."""
    return 0.5 - 0.5 * math.cos(tau(t * k + phase))


def pulse(t, at, width):
    """1 around loop position `at`, falling to 0 at distance `width`."""
    d = abs(((t - at + 0.5) % 1.0) - 0.5)
    if d >= width:
        return 0.0
    return 0.5 + 0.5 * math.cos(math.pi * d / width)


class Face:
    def __init__(self, c, cx, cy, r, skin=YELLOW, rot=0.0, out=OUT):
        self.c, self.cx, self.cy, self.r = c, cx, cy, r
        self.skin, self.rot, self.out = skin, rot, out
        self.lw = max(1.0, r * 0.085)  # outline
        self.fw = max(1.05, r * 0.09)  # feature strokes

    def P(self, u, v):
        x, y = u * self.r, v * self.r
        if self.rot:
            cr, sr = math.cos(math.radians(self.rot)), math.sin(math.radians(self.rot))
            x, y = x * cr - y * sr, x * sr + y * cr
        return (self.cx + x, self.cy + y)

    def PP(self, pts):
        return [self.P(u, v) for u, v in pts]

    def ell(self, u, v, ru, rv, a0=0, a1=360, rot=0.0):
        return self.PP([(x, y) for x, y in ellipse_points(
            u, v, ru, rv, rot, a0, a1, n=max(10, int((ru + rv) * self.r * 2.6)))])

    def head(self, rx=1.0, ry=1.0):
        self.c.sphere(self.cx, self.cy, self.r * rx, self.r * ry, cols=self.skin,
                      stroke=self.out, w=self.lw, rot=self.rot)

    # ---- eyes --------------------------------------------------------------
    def eyes(self, kind="oval", dx=0.34, v=-0.2, **kw):
        kinds = kind if isinstance(kind, tuple) else (kind, kind)
        self.eye(-dx, v, kinds[0], side=-1, **kw)
        self.eye(dx, v, kinds[1], side=1, **kw)

    def eye(self, u, v, kind="oval", side=1, open=1.0, look=(0.0, 0.0), size=1.0,
            glint=True, color=DARK):
        c, fw = self.c, self.fw
        rx, ry = 0.12 * size, 0.19 * size
        if kind in ("oval", "angry", "sad", "half", "lashes"):
            if open < 0.22 and kind != "half":
                c.line(self.PP([(u - rx * 1.2, v + 0.02), (u + rx * 1.2, v + 0.02)]), color, fw)
                if kind == "lashes":
                    self._lashes(u, v + 0.02, side, rx * 1.2, 0.0)
                return
            pts = ellipse_points(u + look[0], v + look[1], rx, ry * open)
            if kind in ("angry", "sad"):
                # a lid cut slanting down to the inner (angry) or outer (sad) corner
                deep, shallow = v - ry * 0.15, v - ry * 1.1
                yi, yo = (deep, shallow) if kind == "angry" else (shallow, deep)
                inner, outer = (u - side * rx, yi), (u + side * rx, yo)
                pl, pr = (inner, outer) if inner[0] < outer[0] else (outer, inner)
                pts = clip_half_plane(pts, pr, pl)
            elif kind == "half":
                cut = v - ry + 2 * ry * (1.0 - open)
                pts = clip_half_plane(ellipse_points(u + look[0], v + look[1], rx, ry),
                                      (u + 1, cut), (u - 1, cut))
            c.poly(self.PP(pts), fill=color)
            if kind == "half":
                c.line(self.PP([(u - rx * 1.35, cut), (u + rx * 1.35, cut)]), color, fw * 0.9)
            if glint and open > 0.45 and kind not in ("half",):
                g = self.P(u + look[0] - rx * 0.35, v + look[1] - ry * open * 0.42)
                c.circle(g[0], g[1], max(0.6, self.r * 0.05 * size), fill=WHITE)
            if kind == "lashes":
                self._lashes(u + look[0], v + look[1], side, rx, open)
        elif kind == "happy":  # ^ closed smiling eye
            c.line(self.PP(ellipse_points(u, v + 0.08, 0.15 * size, 0.13 * size, 0, 200, 340)),
                   color, fw)
        elif kind == "closed":  # relaxed, lids down
            c.line(self.PP(ellipse_points(u, v - 0.03, 0.14 * size, 0.1 * size, 0, 20, 160)),
                   color, fw)
        elif kind == "line":
            c.line(self.PP([(u - 0.14 * size, v), (u + 0.14 * size, v)]), color, fw)
        elif kind == "wide":
            wx, wy = 0.17 * size, 0.23 * size * max(open, 0.08)
            c.poly(self.ell(u, v, wx, wy), fill=WHITE, stroke=color, w=fw * 0.8)
            if open > 0.3:
                pr = 0.09 * size
                c.poly(self.ell(u + look[0] * wx * 0.6, v + look[1] * wy * 0.6, pr, pr * 1.15),
                       fill=color)
        elif kind == "dot":
            c.poly(self.ell(u + look[0], v + look[1], 0.06 * size, 0.07 * size), fill=color)
        elif kind == "x":
            s = 0.11 * size
            c.line(self.PP([(u - s, v - s), (u + s, v + s)]), color, fw)
            c.line(self.PP([(u - s, v + s), (u + s, v - s)]), color, fw)
        elif kind == "heart":
            hx, hy = self.P(u, v)
            heart(c, hx, hy, self.r * 0.2 * size, fill=C_RED, stroke=C_DKRED, w=fw * 0.6)
        elif kind == "star":
            sx, sy = self.P(u, v)
            star(c, sx, sy, self.r * 0.2 * size, fill=C_YELLOW, stroke=OUT, w=fw * 0.6,
                 rot=open * 36)
        elif kind == "spiral":
            pts = []
            for i in range(40):
                a = i / 40 * 4 * math.pi + open * 2 * math.pi
                rr = 0.02 + 0.13 * size * i / 40
                pts.append((u + rr * math.cos(a), v + rr * math.sin(a)))
            c.line(self.PP(pts), color, fw * 0.8)
        elif kind == "cry":  # squeezed >< eyes
            s = 0.12 * size
            c.line(self.PP([(u - side * s, v - s), (u + side * s, v), (u - side * s, v + s)]),
                   color, fw)

    def _lashes(self, u, v, side, rx, open):
        """Two flicks at the outer top corner of an eye centred at (u, v)."""
        ry = 0.19 * max(open, 0.15)
        for deg in (-15, -45):
            a = math.radians(deg if side > 0 else 180 - deg)
            x0, y0 = u + rx * math.cos(a), v + ry * math.sin(a)
            x1, y1 = x0 + 0.1 * math.cos(a) + side * 0.02, y0 + 0.1 * math.sin(a) - 0.03
            self.c.line(self.PP([(x0, y0), (x1, y1)]), DARK, self.fw * 0.75)

    def brows(self, kind="angry", v=-0.52, dx=0.34, lift=0.0, length=0.22, tilt=None):
        """kind: angry (inner ends down), sad/worry (inner ends up), flat, up (arcs);
        or an explicit tilt in degrees (positive: inner end down)."""
        tilts = {"angry": 24, "sad": -22, "flat": 0, "worry": -14, "cross": 30}
        for side in (-1, 1):
            vv = v - lift
            if kind == "up":
                self.c.line(self.PP(ellipse_points(side * dx, vv + 0.05, length * 0.7, 0.12, 0,
                                                   205, 335)), DARK, self.fw)
                continue
            a = math.radians(tilt if tilt is not None else tilts[kind])
            hx, hy = length / 2 * math.cos(a), length / 2 * math.sin(a)
            self.c.line(self.PP([(side * (dx - hx), vv + hy), (side * (dx + hx), vv - hy)]),
                        DARK, self.fw * 1.1)

    def brow(self, u, v, tilt, length=0.22):
        a = math.radians(tilt)
        hx, hy = length / 2 * math.cos(a), length / 2 * math.sin(a)
        self.c.line(self.PP([(u - hx, v - hy), (u + hx, v + hy)]), DARK, self.fw * 1.1)

    # ---- mouths --------------------------------------------------------------
    def mouth(self, kind="smile", v=0.3, w=0.5, open=1.0, u=0.0, curve=1.0):
        c, fw = self.c, self.fw
        if kind == "smile":
            c.line(self.PP(ellipse_points(u, v - 0.3 * w * curve, w, 0.45 * w * curve + 0.01,
                                          0, 18, 162)), OUT, fw)
        elif kind == "frown":
            c.line(self.PP(ellipse_points(u, v + 0.32 * w * curve, w * 0.85,
                                          0.35 * w * curve + 0.01, 0, 200, 340)), OUT, fw)
        elif kind == "flat":
            c.line(self.PP([(u - w * 0.6, v), (u + w * 0.6, v)]), OUT, fw)
        elif kind == "wavy":
            pts = [(u - w * 0.7 + i * w * 1.4 / 16,
                    v + 0.07 * math.sin(i / 16 * 3 * math.pi + open * 2 * math.pi))
                   for i in range(17)]
            c.line(self.PP(pts), OUT, fw)
        elif kind == "smirk":
            pts = [(u - w * 0.55 + i * w * 1.1 / 12,
                    v + 0.03 - 0.2 * (i / 12) ** 2.5) for i in range(13)]
            c.line(self.PP(pts), OUT, fw)
        elif kind in ("grin", "laugh", "open"):
            depth = {"grin": 0.35, "laugh": 0.5, "open": 0.42}[kind] * open
            top = v - 0.05
            pts = [(u - w, top)] + ellipse_points(u, top, w, max(depth, 0.04), 0, 180, 0)[1:-1] \
                + [(u + w, top)]
            self._open_mouth(pts, teeth=(kind == "grin"), tongue=(kind != "grin"), top=top,
                             w=w, depth=depth, u=u)
        elif kind == "o":
            rx, ry = 0.16 * w / 0.5, 0.2 * open * w / 0.5
            c.poly(self.ell(u, v, rx, max(ry, 0.03)), fill=MOUTH, stroke=OUT, w=fw * 0.9)
        elif kind == "shout":  # open and downturned, as in yelling or sobbing
            depth = 0.45 * open
            top = v - 0.12
            pts = ellipse_points(u, top + depth, w, depth + 0.02, 0, 180, 360) + \
                ellipse_points(u, top + depth, w, 0.12 * open + 0.02, 0, 0, 180)[1:-1]
            self._open_mouth(pts, teeth=False, tongue=True, top=top, w=w, depth=depth * 2,
                             u=u, tongue_v=top + depth * 1.7)
        elif kind == "teeth":  # grimace / gritted teeth
            h = 0.22 * open
            pts = rrect_points(u - w, v - h / 2, u + w, v + h / 2, 0.06)
            c.poly(self.PP(pts), fill=WHITE, stroke=OUT, w=fw * 0.9)
            c.line(self.PP([(u - w + 0.02, v), (u + w - 0.02, v)]), OUT, fw * 0.6)
            for k in range(1, 4):
                x = u - w + 2 * w * k / 4
                c.line(self.PP([(x, v - h / 2), (x, v + h / 2)]), OUT, fw * 0.6)
        elif kind == "tongue":
            c.line(self.PP(ellipse_points(u, v - 0.15, w, 0.2, 0, 18, 162)), OUT, fw)
            tl = 0.2 + 0.14 * open
            rr = 0.14
            tp = [(u + 0.03 - rr, v + 0.03)] + ellipse_points(
                u + 0.03, v + 0.03 + tl - rr, rr, rr, 0, 180, 0) + [(u + 0.03 + rr, v + 0.03)]
            c.poly(self.PP(tp), fill=TONGUE, stroke=OUT, w=fw * 0.8)
            c.line(self.PP([(u + 0.03, v + 0.08), (u + 0.03, v + 0.03 + tl * 0.6)]),
                   (200, 60, 70), fw * 0.5)
        elif kind == "cat":  # :3
            c.line(self.PP(ellipse_points(u - 0.1, v - 0.05, 0.1, 0.09, 0, 0, 180)), OUT, fw)
            c.line(self.PP(ellipse_points(u + 0.1, v - 0.05, 0.1, 0.09, 0, 0, 180)), OUT, fw)
        elif kind == "kiss":
            c.line(self.PP(ellipse_points(u, v - 0.06, 0.08, 0.07, 0, -90, 90)), OUT, fw)
            c.line(self.PP(ellipse_points(u, v + 0.08, 0.08, 0.07, 0, -90, 90)), OUT, fw)
        elif kind == "tri":  # small open smile, triangle-ish (cute)
            pts = [(u - w * 0.6, v - 0.05)] + ellipse_points(u, v - 0.05, w * 0.6, 0.22 * open,
                                                              0, 0, 180)[1:-1][::-1] + [(u + w * 0.6, v - 0.05)]
            self._open_mouth(pts, teeth=False, tongue=True, top=v - 0.05, w=w * 0.6,
                             depth=0.22 * open, u=u)

    def _open_mouth(self, pts, teeth, tongue, top, w, depth, u=0.0, tongue_v=None):
        c, fw = self.c, self.fw
        pp = self.PP(pts)
        c.poly(pp, fill=MOUTH)
        if tongue and depth > 0.12:
            tv = tongue_v if tongue_v is not None else top + depth * 0.95
            tpts = ellipse_points(u + w * 0.12, tv, w * 0.5, depth * 0.45)
            # keep the tongue inside the mouth
            inside = _clip_to_convex(tpts, pts)
            if len(inside) >= 3:
                c.poly(self.PP(inside), fill=TONGUE)
        if teeth and depth > 0.08:
            band = max(0.13, depth * 0.38)
            tp = [(x, y) for x, y in pts]
            clipped = clip_half_plane(tp, (u - 2, top + band), (u + 2, top + band))
            if len(clipped) >= 3:
                c.poly(self.PP(clipped), fill=WHITE)
        c.poly(pp, stroke=OUT, w=fw * 0.95)

    def blush(self, alpha=96, dx=0.55, v=0.18, size=1.0):
        for s in (-1, 1):
            c = self.c
            c.poly(self.ell(s * dx, v, 0.17 * size, 0.09 * size), fill=(255, 90, 90, alpha))

    def glasses(self, kind="sun", v=-0.2, dx=0.34, shine=None):
        c, fw = self.c, self.fw
        if kind == "sun":
            for s in (-1, 1):
                pts = [(s * dx - 0.26, v - 0.15), (s * dx + 0.26, v - 0.15)] + \
                    ellipse_points(s * dx, v - 0.08, 0.26, 0.24, 0, 0, 180)
                c.poly(self.PP(pts), fill=(24, 24, 30), stroke=DARK, w=fw * 0.6)
                if shine is not None:
                    sx = s * dx - 0.2 + shine * 0.4
                    sp = clip_half_plane(pts, (sx, v - 1), (sx, v + 1))
                    sp = clip_half_plane(sp, (sx + 0.1, v + 1), (sx + 0.1, v - 1))
                    if len(sp) >= 3:
                        c.poly(self.PP(sp), fill=(170, 180, 200))
            c.line(self.PP([(-dx + 0.2, v - 0.13), (dx - 0.2, v - 0.13)]), DARK, fw)
            c.line(self.PP([(-dx - 0.26, v - 0.14), (-0.98, v - 0.22)]), DARK, fw * 0.8)
            c.line(self.PP([(dx + 0.26, v - 0.14), (0.98, v - 0.22)]), DARK, fw * 0.8)
        else:  # round nerd glasses
            for s in (-1, 1):
                c.poly(self.ell(s * dx, v, 0.22, 0.2), fill=(255, 255, 255, 110), stroke=DARK, w=fw)
            c.arc(*self.P(0, v + 0.02), 0.08 * self.r, 0.06 * self.r, 200, 340, DARK, fw)
            c.line(self.PP([(-dx - 0.22, v), (-0.97, v - 0.12)]), DARK, fw * 0.8)
            c.line(self.PP([(dx + 0.22, v), (0.97, v - 0.12)]), DARK, fw * 0.8)


def _clip_to_convex(pts, poly):
    """Clip pts to a polygon, assumed convex and listed clockwise on screen."""
    out = pts
    n = len(poly)
    # orientation: make sure the kept side is the inside
    area = sum(poly[i][0] * poly[(i + 1) % n][1] - poly[(i + 1) % n][0] * poly[i][1]
               for i in range(n))
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        if area > 0:
            out = clip_half_plane(out, b, a)
        else:
            out = clip_half_plane(out, a, b)
        if not out:
            break
    return out


# ---- hands and limbs ----------------------------------------------------------

def hand(c, x, y, r, skin=YELLOW, out=OUT, w=None):
    c.sphere(x, y, r, cols=skin, stroke=out, w=w or max(0.9, r * 0.22))


def thumb(c, x, y, s, skin=YELLOW, up=True, rot=0.0, out=OUT):
    """Fist with the thumb up (or down); (x, y) is the fist's centre, s its size."""
    with c.tf(ox=x, oy=y, rot=rot + (0 if up else 180)):
        w = max(0.9, s * 0.16)
        c.shaded_poly(rrect_points(x - s * 0.5, y - s * 0.35, x + s * 0.5, y + s * 0.55, s * 0.25),
                      skin, stroke=out, w=w)
        # fingers' creases
        for k in range(1, 3):
            yy = y - s * 0.35 + k * s * 0.3
            c.line([(x - s * 0.05, yy), (x + s * 0.45, yy)], out, w * 0.7)
        c.shaded_poly(rrect_points(x - s * 0.46, y - s * 1.0, x - s * 0.06, y - s * 0.2, s * 0.2),
                      skin, stroke=out, w=w)


def open_hand(c, x, y, s, rot=0.0, skin=YELLOW):
    """An open palm with four fingers and a thumb, fingers up."""
    with c.tf(ox=x, oy=y, rot=rot):
        w = max(0.8, s * 0.12)
        for k in range(4):
            fx = x - s * 0.45 + k * s * 0.3
            c.shaded_poly(rrect_points(fx - s * 0.13, y - s * (1.05 - 0.08 * abs(k - 1.5)), fx + s * 0.13,
                                       y, s * 0.13), skin, stroke=OUT, w=w)
        c.shaded_poly(rrect_points(x - s * 0.62, y - s * 0.1, x + s * 0.5, y + s * 0.55, s * 0.25),
                      skin, stroke=OUT, w=w)
        with c.tf(ox=x - s * 0.55, oy=y, rot=-40):
            c.shaded_poly(rrect_points(x - s * 0.7, y - s * 0.55, x - s * 0.42, y + s * 0.1, s * 0.13),
                          skin, stroke=OUT, w=w)


def heart(c, x, y, s, fill=C_RED, stroke=None, w=1.0, rot=0.0):
    pts = []
    for i in range(48):
        a = i / 48 * 2 * math.pi
        hx = 16 * math.sin(a) ** 3
        hy = -(13 * math.cos(a) - 5 * math.cos(2 * a) - 2 * math.cos(3 * a) - math.cos(4 * a))
        pts.append((x + hx / 16 * s, y + hy / 16 * s))
    if rot:
        cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        pts = [(x + (px - x) * cr - (py - y) * sr, y + (px - x) * sr + (py - y) * cr) for px, py in pts]
    if isinstance(fill, tuple) and len(fill) == 3 and stroke is not None:
        c.shaded_poly(pts, (mix(fill, WHITE, 0.55), fill, mix(fill, (0, 0, 0), 0.25)), stroke, w)
    else:
        c.poly(pts, fill=fill, stroke=stroke, w=w)


def star_points(x, y, r, rot=0.0, n=5, inner=0.45):
    pts = []
    for i in range(2 * n):
        a = math.radians(-90 + rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return pts


def star(c, x, y, r, fill=C_YELLOW, stroke=OUT, w=1.0, rot=0.0, n=5, inner=0.45):
    c.poly(star_points(x, y, r, rot, n, inner), fill=fill, stroke=stroke, w=w)


def sparkle(c, x, y, r, col=(255, 255, 255), alpha=255):
    pts = star_points(x, y, r, 0, 4, 0.25)
    c.poly(pts, fill=col + (alpha,))


def drop(c, x, y, s, cols=TEAR, out=TEAR_OUT, w=None, rot=0.0):
    """A tear or sweat drop, tip up, body centre at (x, y)."""
    pts = [(x, y - s * 1.7)] + ellipse_points(x, y, s, s, 0, -30, 210)
    if rot:
        cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        pts = [(x + (px - x) * cr - (py - y) * sr, y + (px - x) * sr + (py - y) * cr) for px, py in pts]
    c.shaded_poly(pts, cols, stroke=out, w=w or max(0.7, s * 0.25))


def note(c, x, y, s, col=DARK, double=False):
    """A musical note, head at (x, y)."""
    c.ellipse(x, y, s * 0.55, s * 0.42, fill=col, rot=-20)
    c.line([(x + s * 0.48, y - 0.1 * s), (x + s * 0.48, y - s * 2.0)], col, max(0.8, s * 0.2))
    if double:
        c.ellipse(x + s * 1.5, y - s * 0.3, s * 0.55, s * 0.42, fill=col, rot=-20)
        c.line([(x + s * 1.98, y - s * 0.4), (x + s * 1.98, y - s * 2.3)], col, max(0.8, s * 0.2))
        c.line([(x + s * 0.48, y - s * 2.0), (x + s * 1.98, y - s * 2.3)], col, max(1.0, s * 0.4))
    else:
        c.line([(x + s * 0.48, y - s * 2.0), (x + s * 1.2, y - s * 1.4)], col, max(0.8, s * 0.22))


def puff(c, x, y, r, col=(255, 255, 255), alpha=220, out=(170, 170, 180)):
    """A little cloud of steam or dust."""
    for dx, dy, k in ((-0.55, 0.15, 0.62), (0.5, 0.12, 0.66), (0.0, -0.2, 0.78)):
        c.circle(x + dx * r, y + dy * r, r * k, fill=out + (alpha,))
    for dx, dy, k in ((-0.55, 0.15, 0.62), (0.5, 0.12, 0.66), (0.0, -0.2, 0.78)):
        c.circle(x + dx * r, y + dy * r, r * k - 0.7, fill=col + (alpha,))


def flame(c, x, y, s, t=0.0, cols=((255, 250, 170), (255, 180, 30), (230, 60, 10)), out=None):
    """A flickering flame standing on (x, y), s tall."""
    f = 1.0 + 0.1 * math.sin(tau(t) * 2)
    lean = 0.18 * math.sin(tau(t) + 1.0)
    side = []
    for i in range(17):
        k = i / 16  # 0 at the tip, 1 at the base
        side.append((k, 0.42 * s * math.sqrt(k) * math.sqrt(max(0.0, 1 - k ** 4))))
    right = [(x + lean * s * (1 - k) ** 2 + wd, y - s * f * (1 - k)) for k, wd in side]
    left = [(x + lean * s * (1 - k) ** 2 - wd, y - s * f * (1 - k)) for k, wd in side][::-1]
    c.shaded_poly(right + left, cols, stroke=out, w=0.8, light=(0.0, 0.55))


def zzz(c, x, y, s, col=(60, 90, 170)):
    w = max(0.8, s * 0.22)
    c.line([(x - s / 2, y - s / 2), (x + s / 2, y - s / 2), (x - s / 2, y + s / 2),
            (x + s / 2, y + s / 2)], col, w)


def confetti(c, x, y, s, col, rot):
    with c.tf(ox=x, oy=y, rot=rot):
        c.poly([(x - s, y - s * 0.45), (x + s, y - s * 0.45), (x + s, y + s * 0.45),
                (x - s, y + s * 0.45)], fill=col)


def exclaim(c, x, y, h, col=C_RED, out=OUT):
    w = h * 0.28
    c.poly([(x - w / 2, y - h / 2), (x + w / 2, y - h / 2), (x + w * 0.2, y + h * 0.2),
            (x - w * 0.2, y + h * 0.2)], fill=col, stroke=out, w=max(0.7, h * 0.07))
    c.circle(x, y + h * 0.4, w * 0.42, fill=col, stroke=out, w=max(0.7, h * 0.07))


def question(c, x, y, h, col=C_BLUE, out=OUT, w=None):
    w = w or max(1.3, h * 0.2)
    pts = ellipse_points(x, y - h * 0.22, h * 0.25, h * 0.24, 0, 180, 400) + [(x, y + h * 0.12)]
    c.line(pts, out, w + 1.0)
    c.circle(x, y + h * 0.42, w * 0.5 + 0.5, fill=out)
    c.line(pts, col, w)
    c.circle(x, y + h * 0.42, w * 0.5, fill=col)


def shadow(c, x, y, rx, ry, alpha=60):
    c.ellipse(x, y, rx, ry, fill=(0, 0, 0, alpha))
