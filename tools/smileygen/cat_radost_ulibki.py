"""radost_ulibki: joy and smiles."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "radost_ulibki"


@smiley(F, "happy", (34, 38), frames=8, dur=90)
def _(c, t):
    h = abs(math.sin(math.pi * t))
    f = Face(c, 17, 22 - 4 * h, 15)
    f.head(ry=1 - 0.05 * (1 - h))
    f.eyes("oval", v=-0.22)
    f.mouth("grin", v=0.22, w=0.55, open=0.7 + 0.3 * h)


@smiley(F, "laugh", (40, 38), frames=6, dur=70)
def _(c, t):
    f = Face(c, 20, 19 + 1.2 * wave(t), 15, rot=6 * wave(t))
    f.head()
    f.eyes("cry", v=-0.25)
    f.mouth("laugh", v=0.15, w=0.6, open=0.75 + 0.25 * bump(t))
    for s in (-1, 1):
        x, y = 20 + s * 17, 10 + 1.2 * wave(t, 1, 0.25)
        c.line([(x, y), (x + s * 2, y - 3)], C_ORANGE, 1.1)
        c.line([(x + s * 1, y + 4), (x + s * 3.5, y + 3)], C_ORANGE, 1.1)


@smiley(F, "rofl", (44, 40), frames=12, dur=70)
def _(c, t):
    x = 22 + 8 * wave(t)
    rot = -80 * wave(t)
    f = Face(c, x, 24, 14, rot=rot)
    f.head()
    f.eyes("cry", v=-0.25)
    f.mouth("laugh", v=0.15, w=0.6)
    for s in (-1, 1):
        hx, hy = f.P(s * 1.15, 0.55)
        hand(c, hx, hy, 3)
    # tears of laughter flying
    for k in range(2):
        p = (t * 2 + k * 0.5) % 1.0
        ex, ey = f.P((-1) ** k * 0.5, -0.25)
        drop(c, ex + (-1) ** k * 8 * p, ey - 5 * math.sin(math.pi * p), 1.4)
    c.line([(2, 39), (42, 39)], (140, 140, 150), 1.0)


@smiley(F, "yahoo", (40, 46), frames=10, dur=80)
def _(c, t):
    h = math.sin(math.pi * t)
    shadow(c, 20, 44, 9 - 3 * h, 1.5)
    y = 30 - 11 * h
    f = Face(c, 20, y, 13)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("laugh", v=0.15, w=0.55)
    hand(c, 6, y - 10 - 3 * h, 3.2)
    hand(c, 34, y - 10 - 3 * h, 3.2)
    if h > 0.5:
        for k in range(3):
            star(c, 6 + k * 14, 4 + (k % 2) * 3, 2.4, fill=C_YELLOW, stroke=OUT, w=0.5, rot=k * 20 + 90 * t)


@smiley(F, "grin", (34, 34), frames=12, dur=[110] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("oval", v=-0.24, open=1.0 - pulse(t, 0.7, 0.07))
    f.brows("up", v=-0.62)
    f.mouth("grin", v=0.22, w=0.62, open=1.0 + 0.1 * bump(t))
    sparkle(c, 24, 22, 3.2 * pulse(t, 0.3, 0.2) + 0.01, col=WHITE)


@smiley(F, "beam", (34, 34), frames=10, dur=100)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("happy", v=-0.2, size=1.1)
    f.blush(alpha=int(80 + 60 * bump(t)))
    f.mouth("tri", v=0.3, w=0.55, open=0.8 + 0.2 * bump(t))


@smiley(F, "love", (36, 38), frames=8, dur=100)
def _(c, t):
    f = Face(c, 18, 20, 15)
    f.head()
    f.eyes("heart", v=-0.2, size=1.15 + 0.2 * bump(t, 2))
    f.mouth("grin", v=0.25, w=0.5)
    f.blush(alpha=90, v=0.12)
    heart(c, 30, 5 - 2 * bump(t), 3, fill=C_PINK, stroke=None)


@smiley(F, "giggle", (36, 36), frames=8, dur=80)
def _(c, t):
    f = Face(c, 18, 17 + 0.8 * wave(t, 2), 15, rot=3 * wave(t, 2))
    f.head()
    f.eyes("happy", v=-0.22)
    f.blush(alpha=100)
    f.mouth("smile", v=0.32, w=0.4)
    # a hand in front of the mouth
    hx, hy = f.P(0.05, 0.45)
    c.shaded_poly(rrect_points(hx - 6, hy - 3.5, hx + 6, hy + 4, 3.5), YELLOW, stroke=OUT, w=0.9)
    for k in range(2):
        c.line([(hx - 2 + k * 4, hy - 3), (hx - 2 + k * 4, hy + 0.5)], OUT, 0.7)


@smiley(F, "tears_joy", (40, 36), frames=8, dur=80)
def _(c, t):
    f = Face(c, 20, 18, 15, rot=5 * wave(t, 2))
    f.head()
    f.eyes("happy", v=-0.25)
    f.mouth("laugh", v=0.15, w=0.6)
    for s in (-1, 1):
        ex, ey = f.P(s * 0.52, -0.15)
        p = (t * 2) % 1.0
        drop(c, ex + s * (2 + 6 * p), ey - 2 * math.sin(math.pi * p) + 3 * p, 1.7, rot=s * 60 * p)


@smiley(F, "sunny", (44, 44), frames=10, dur=100)
def _(c, t):
    for k in range(12):
        a = tau(k / 12 + t / 12)
        ln = 19 if k % 2 else 21.5
        pts = [(22 + math.cos(a - 0.13) * 15, 22 + math.sin(a - 0.13) * 15),
               (22 + math.cos(a) * ln, 22 + math.sin(a) * ln),
               (22 + math.cos(a + 0.13) * 15, 22 + math.sin(a + 0.13) * 15)]
        c.poly(pts, fill=C_ORANGE if k % 2 else C_YELLOW, stroke=OUT, w=0.7)
    f = Face(c, 22, 22, 14)
    f.head()
    f.eyes("happy", v=-0.2)
    f.blush(alpha=90)
    f.mouth("grin", v=0.22, w=0.5)


@smiley(F, "sing", (42, 36), frames=8, dur=110)
def _(c, t):
    f = Face(c, 16, 19, 14, rot=-6 + 8 * bump(t))
    f.head()
    f.eyes("closed", v=-0.22)
    f.mouth("o", v=0.42, w=0.45, open=0.6 + 0.5 * bump(t, 2))
    for k in range(2):
        p = (t + k * 0.5) % 1.0
        note(c, 31 + 6 * p, 24 - 18 * p, 1.9, col=[(80, 60, 170), (200, 50, 110)][k], double=bool(k))


@smiley(F, "hearts", (42, 40), frames=10, dur=100)
def _(c, t):
    f = Face(c, 21, 22, 14)
    f.head()
    f.eyes("happy", v=-0.2)
    f.blush(alpha=110)
    f.mouth("smile", v=0.32, w=0.45)
    for k in range(4):
        a = tau(t + k / 4)
        x, y = 21 + math.cos(a) * 18, 22 + math.sin(a) * 5 - 14
        if math.sin(a) < 0 or True:
            heart(c, x, y, 2.8 + 0.8 * math.sin(a), fill=[C_RED, C_PINK][k % 2], stroke=C_DKRED, w=0.5)


@smiley(F, "wide_smile", (36, 34), frames=10, dur=110)
def _(c, t):
    k = bump(t)
    f = Face(c, 18, 17, 15)
    f.head(rx=1 + 0.06 * k, ry=1 - 0.04 * k)
    f.eyes("oval", v=-0.22, size=1.0 - 0.15 * k)
    f.mouth("smile", v=0.3, w=0.5 + 0.2 * k, curve=1 + 0.3 * k)
    for s in (-1, 1):
        x, y = f.P(s * (0.7 + 0.1 * k), 0.28)
        c.arc(x, y, 1.2, 1.2, -90 + s * 90 - 60, -90 + s * 90 + 60, OUT, 0.8)
