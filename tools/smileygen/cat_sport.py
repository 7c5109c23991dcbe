"""sport: balls, cups and the rest."""

from .kit import *  # noqa: F401,F403
from .letters import draw_text
from .registry import smiley

F = "sport"


def football(c, x, y, r, rot=0.0):
    c.sphere(x, y, r, cols=SNOW, stroke=DARK, w=max(0.7, r * 0.14))
    with c.tf(ox=x, oy=y, rot=rot):
        c.poly(star_points(x, y, r * 0.42, 0, 5, 0.81), fill=DARK)
        for k in range(5):
            a = math.radians(-90 + k * 72)
            px, py = x + math.cos(a) * r * 0.95, y + math.sin(a) * r * 0.95
            c.circle(px, py, r * 0.26, fill=DARK)
            c.line([(x + math.cos(a) * r * 0.4, y + math.sin(a) * r * 0.4), (px, py)], DARK,
                   max(0.5, r * 0.1))


def basketball(c, x, y, r, rot=0.0):
    c.sphere(x, y, r, cols=ORANGE, stroke=DARK, w=max(0.7, r * 0.14))
    with c.tf(ox=x, oy=y, rot=rot):
        c.line([(x - r, y), (x + r, y)], DARK, r * 0.1)
        c.line([(x, y - r), (x, y + r)], DARK, r * 0.1)
        c.arc(x - r * 1.1, y, r * 0.7, r * 0.9, -60, 60, DARK, r * 0.1)
        c.arc(x + r * 1.1, y, r * 0.7, r * 0.9, 120, 240, DARK, r * 0.1)


def trophy(c, x, y, s):
    """A gold cup standing on (x, y), s tall."""
    w = s * 0.42
    for side in (-1, 1):
        c.arc(x + side * w * 0.95, y - s * 0.72, w * 0.45, s * 0.16, -90, 90, OUT, 2.6, rot=0 if side > 0 else 180)
        c.arc(x + side * w * 0.95, y - s * 0.72, w * 0.45, s * 0.16, -90, 90, GOLD[1], 1.2, rot=0 if side > 0 else 180)
    bowl = [(x - w, y - s)] + ellipse_points(x, y - s, w, s * 0.55, 0, 180, 0)[::-1][::-1] + [(x + w, y - s)]
    bowl = [(x - w, y - s), (x + w, y - s)] + ellipse_points(x, y - s, w, s * 0.58, 0, 0, 180)
    c.shaded_poly(bowl, GOLD, stroke=OUT, w=0.9)
    c.ellipse(x, y - s, w, s * 0.08, fill=(250, 220, 100), stroke=OUT, w=0.7)
    c.poly([(x - s * 0.06, y - s * 0.42), (x + s * 0.06, y - s * 0.42), (x + s * 0.1, y - s * 0.2),
            (x - s * 0.1, y - s * 0.2)], fill=GOLD[1], stroke=OUT, w=0.7)
    c.shaded_poly(rrect_points(x - s * 0.28, y - s * 0.22, x + s * 0.28, y, s * 0.04),
                  WOOD, stroke=OUT, w=0.8)


@smiley(F, "football", (42, 44), frames=10, dur=80)
def _(c, t):
    f = Face(c, 21, 15, 13)
    f.head()
    f.eyes("oval", v=-0.1, look=(0, 0.12 + 0.06 * math.cos(tau(t))))
    f.mouth("smile", v=0.35, w=0.4)
    h = abs(math.sin(math.pi * t))
    x = 27 + 3 * wave(t)
    football(c, x, 40 - 12 * h, 4.2, rot=200 * t)
    c.line([(25, 43.5), (29, 43.5)], (0, 0, 0, 60), 1.0)


@smiley(F, "basketball", (42, 46), frames=8, dur=80)
def _(c, t):
    f = Face(c, 17, 16, 13)
    f.head()
    f.eyes("oval", v=-0.2, look=(0.06, 0.1))
    f.mouth("grin", v=0.25, w=0.45)
    h = abs(math.cos(math.pi * t))
    hand(c, 31, 25 + 3 * (1 - h), 3.2)
    y = 32 + 9 * (1 - h)
    basketball(c, 32, y, 4.8, rot=40 * t)
    shadow(c, 32, 45, 4 + 2 * (1 - h), 1)


@smiley(F, "tennis", (46, 40), frames=10, dur=80, rep=5)
def _(c, t):
    k = bump(t)
    f = Face(c, 15, 22, 13)
    f.head()
    f.eyes("oval", v=-0.2, look=(0.07, -0.05 + 0.1 * k))
    f.mouth("open", v=0.3, w=0.35, open=0.6)
    ang = -60 + 110 * k
    with c.tf(ox=28, oy=26, rot=ang):
        c.line([(28, 26), (28, 17)], (90, 60, 40), 2.0)
        c.ellipse(28, 10, 5, 7, fill=(255, 255, 255, 120), stroke=C_RED, w=1.3)
        for j in range(-2, 3):
            c.line([(28 + j * 1.8, 4), (28 + j * 1.8, 16)], (140, 140, 150), 0.4, caps=False)
    hand(c, 28, 26, 3.1)
    bx = 44 - 10 * bump(t, 1, 0.5)
    by = 8 + 16 * (1 - k)
    c.sphere(bx, by, 2.6, cols=((250, 255, 200), (210, 240, 60), (140, 180, 20)), stroke=OUT, w=0.6)


@smiley(F, "hockey", (48, 42), frames=10, dur=80)
def _(c, t):
    k = bump(t)
    f = Face(c, 16, 16, 13)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("oval", v=-0.2, look=(0.06, 0.1))
    f.mouth("teeth", v=0.4, w=0.35)
    with c.tf(ox=25, oy=25, rot=-35 + 40 * k):
        c.line([(25, 25), (25, 38)], (200, 150, 90), 2.4)
        c.line([(25, 38), (33, 39)], (60, 60, 70), 2.6)
    hand(c, 25, 25, 3.2)
    px = 30 + 14 * max(0.0, (t - 0.5) * 2)
    c.ellipse(px, 40, 3.2, 1.3, fill=C_BLACK, stroke=OUT, w=0.5)
    c.line([(2, 41.5), (46, 41.5)], (170, 210, 240), 1.0)


@smiley(F, "cup", (40, 46), frames=10, dur=100)
def _(c, t):
    lift = bump(t)
    f = Face(c, 20, 32, 13)
    f.head()
    f.eyes("happy", v=-0.2)
    f.mouth("laugh", v=0.18, w=0.55)
    trophy(c, 20, 20 - 3 * lift, 18)
    hand(c, 9, 11 - 3 * lift, 3.2)
    hand(c, 31, 11 - 3 * lift, 3.2)
    for k in range(2):
        sparkle(c, 6 + k * 28, 3 + k * 2, 1 + 2.5 * bump(t, 2, k / 2), col=(255, 230, 80))


@smiley(F, "medal", (34, 44), frames=10, dur=110)
def _(c, t):
    f = Face(c, 17, 15, 14)
    f.head()
    f.eyes("oval", v=-0.22)
    f.mouth("smile", v=0.32, w=0.45)
    sw = 4 * wave(t)
    c.poly([(11, 24), (15, 24), (17 + sw * 0.5, 34), (14 + sw * 0.5, 34)], fill=C_BLUE, stroke=OUT, w=0.6)
    c.poly([(23, 24), (19, 24), (17 + sw * 0.5, 34), (20 + sw * 0.5, 34)], fill=C_RED, stroke=OUT, w=0.6)
    mx, my = 17 + sw * 0.6, 37
    c.sphere(mx, my, 5.5, cols=GOLD, stroke=OUT, w=0.9)
    star(c, mx, my, 3, fill=(255, 240, 150), stroke=(190, 120, 0), w=0.5)
    sparkle(c, mx + 4, my - 4, 2.5 * bump(t, 1) + 0.01, col=WHITE)


@smiley(F, "boxing", (46, 36), frames=8, dur=[70, 70, 70, 140, 70, 70, 70, 140])
def _(c, t):
    f = Face(c, 17, 19, 13)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("angry", v=-0.2)
    f.mouth("teeth", v=0.42, w=0.35)
    for i, ph in enumerate((0.0, 0.5)):
        k = bump(t, 1, ph)
        gx = 28 + 12 * k
        gy = 20 + i * 7
        c.shaded_poly(rrect_points(gx - 5, gy - 4.5, gx + 5, gy + 4.5, 4), ((255, 160, 150), (220, 30, 30),
                                                                             (140, 10, 10)), stroke=OUT, w=0.9)
        c.rrect(gx - 7, gy - 3, gx - 4, gy + 3, 0.8, fill=WHITE, stroke=OUT, w=0.6)


@smiley(F, "weights", (48, 40), frames=10, dur=100)
def _(c, t):
    k = bump(t)
    f = Face(c, 24, 26, 13, skin=YELLOW if k < 0.7 else RED)
    f.head()
    f.eyes("cry" if k > 0.5 else "angry", v=-0.15)
    f.mouth("teeth", v=0.4, w=0.4)
    y = 14 - 8 * k
    c.line([(5, y), (43, y)], (120, 120, 130), 2.0)
    for x in (4, 44):
        c.rrect(x - 3, y - 7, x + 3, y + 7, 1.2, fill=(50, 50, 60), stroke=OUT, w=0.8)
    hand(c, 13, y + 1, 3.2)
    hand(c, 35, y + 1, 3.2)
    if k > 0.5:
        drop(c, 39, 24 + 5 * k, 1.5)


@smiley(F, "swimming", (44, 34), frames=10, dur=100)
def _(c, t):
    f = Face(c, 22, 18 + 1.5 * wave(t), 12)
    f.head()
    # goggles and cap
    c.arc(22, 18 + 1.5 * wave(t), 12, 12, 200, 340, C_RED, 4)
    f.glasses("round", v=-0.15)
    f.mouth("o", v=0.45, w=0.3, open=0.5)
    for s in (-1, 1):
        a = tau(t) if s > 0 else tau(t + 0.5)
        hand(c, 22 + s * (14 + 3 * math.cos(a)), 24 - 8 * max(0.0, math.sin(a)), 3)
    pts = [(0, 34)] + [(k * 2, 25 + 1.3 * math.sin(k * 0.9 + tau(t))) for k in range(23)] + [(44, 34)]
    c.poly(pts, fill=(80, 160, 240, 230))
    c.line(pts[1:-1], (30, 100, 200), 1.0)


@smiley(F, "fan_flag", (44, 44), frames=10, dur=90)
def _(c, t):
    f = Face(c, 15, 29, 13)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("laugh", v=0.18, w=0.55)
    c.line([(29, 33), (29, 4)], (120, 80, 40), 1.4)
    hand(c, 29, 30, 3.1)
    pts_top = [(29 + k * 2, 4 + 1.8 * math.sin(k * 0.8 - tau(t))) for k in range(8)]
    pts_bot = [(29 + k * 2, 18 + 1.8 * math.sin(k * 0.8 - tau(t))) for k in range(8)][::-1]
    for i, col in enumerate((C_GREEN, C_YELLOW, C_GREEN)):
        a = [(x, y + i * 14 / 3) for x, y in pts_top]
        b = [(x, y + (i + 1) * 14 / 3 - 14) for x, y in pts_bot]
        c.poly(a + b, fill=col)
    c.poly(pts_top + pts_bot, stroke=OUT, w=0.8)


@smiley(F, "referee", (40, 40), frames=10, dur=[100] * 10, rep=5)
def _(c, t):
    show = t >= 0.3
    f = Face(c, 16, 22, 13)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("oval", v=-0.2, look=(0.05, 0))
    # whistle
    wx, wy = f.P(0.05, 0.42)
    c.rrect(wx - 3, wy - 1.7, wx + 4, wy + 1.7, 1.5, fill=(190, 190, 200), stroke=OUT, w=0.7)
    if not show:
        c.arc(wx + 6, wy, 2, 3, -60, 60, (120, 120, 140), 0.8)
    if show:
        k = min(1.0, (t - 0.3) * 5)
        y = 28 - 16 * k
        c.rrect(27, y - 6, 35, y + 5, 1, fill=C_RED if t < 0.65 else C_YELLOW, stroke=OUT, w=0.9)
        hand(c, 31, y + 5, 3.1)


@smiley(F, "ski", (96, 64), frames=12, dur=90, rep=5)
def _(c, t):
    # a slope and a skier going down it, round and round
    c.poly([(0, 14), (96, 56), (96, 64), (0, 64)], fill=(250, 252, 255))
    c.line([(0, 14), (96, 56)], (150, 180, 220), 1.2)
    for k in range(3):
        x = 12 + k * 30
        y = 14 + x * 42 / 96 + 2
        c.poly([(x, y - 13), (x - 5, y - 1), (x + 5, y - 1)], fill=(50, 140, 70), stroke=(20, 80, 30), w=0.8)
        c.poly([(x, y - 19), (x - 4, y - 9), (x + 4, y - 9)], fill=(60, 160, 80), stroke=(20, 80, 30), w=0.8)
    k = t
    x = 8 + 76 * k
    y = 14 + x * 42 / 96
    with c.tf(ox=x, oy=y, rot=math.degrees(math.atan2(42, 96))):
        c.line([(x - 10, y - 0.5), (x + 10, y - 0.5)], C_RED, 1.6)
        c.arc(x + 10, y - 2.5, 2, 2, 0, 90, C_RED, 1.6)
        f = Face(c, x, y - 12, 9)
        f.head()
        f.eyes("oval", v=-0.2, look=(0.05, 0))
        f.mouth("grin", v=0.25, w=0.5)
        c.arc(x, y - 12, 9, 9, 195, 345, C_BLUE, 3)
        c.circle(x - 3, y - 22, 2.2, fill=WHITE, stroke=OUT, w=0.5)
        c.line([(x - 6, y - 8), (x - 12, y - 1)], (90, 90, 100), 0.8)
        hand(c, x - 6, y - 8, 2.2)
    for j in range(4):
        p = (t - j * 0.04)
        px = 8 + 76 * p - 8
        py = 14 + px * 42 / 96 - 2
        c.circle(px - j * 2, py - j, 1.5 - j * 0.3, fill=(220, 235, 255), stroke=(170, 190, 220), w=0.4)
