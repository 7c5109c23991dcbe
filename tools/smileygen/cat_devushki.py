"""devushki: girls - bows, lashes, hair."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "devushki"

BLOND = ((255, 240, 160), (240, 196, 70), (180, 130, 30))
BROWN = ((200, 140, 90), (140, 80, 40), (80, 40, 15))
GINGER = ((255, 190, 120), (230, 110, 40), (160, 60, 10))
BLACKH = ((110, 100, 110), (50, 40, 50), (20, 14, 20))
LIPS = (236, 60, 100)


def bow(c, x, y, s, col=C_PINK, rot=0.0):
    with c.tf(ox=x, oy=y, rot=rot):
        for side in (-1, 1):
            c.poly([(x, y), (x + side * s, y - s * 0.6), (x + side * s * 1.05, y + s * 0.6)],
                   fill=col, stroke=OUT, w=0.7)
        c.circle(x, y, s * 0.32, fill=mix(col, (0, 0, 0), 0.15), stroke=OUT, w=0.6)


def girl(c, cx, cy, r, hair=BROWN, style="long", sway=0.0, skin=YELLOW, rot=0.0):
    """Back hair, head and a side-swept fringe; returns the Face for the features."""
    ho = mix(hair[2], (0, 0, 0), 0.35)
    if style == "long":
        pts = ellipse_points(cx, cy - r * 0.08, r * 1.14, r * 1.08, 0, 180, 360) + [
            (cx + r * 1.16, cy + r * 0.3), (cx + r * 1.1 + sway, cy + r * 0.95),
            (cx + r * 0.72 + sway, cy + r * 1.1), (cx + r * 0.55, cy + r * 0.6),
            (cx - r * 0.55, cy + r * 0.6), (cx - r * 0.72 + sway, cy + r * 1.1),
            (cx - r * 1.1 + sway, cy + r * 0.95), (cx - r * 1.16, cy + r * 0.3)]
        c.shaded_poly(pts, hair, stroke=ho, w=0.9)
    elif style == "pigtails":
        for side in (-1, 1):
            with c.tf(ox=cx + side * r * 0.95, oy=cy - r * 0.3, rot=side * (15 + sway * 8)):
                c.shaded_poly(ellipse_points(cx + side * r * 1.2, cy + r * 0.35, r * 0.35, r * 0.7), hair,
                              stroke=ho, w=0.9)
    f = Face(c, cx, cy, r, skin=skin, rot=rot)
    f.head()
    top = f.PP(ellipse_points(0, 0, 1.04, 1.04, 0, 190, 350))
    edge = f.PP([(0.99, -0.2), (0.72, -0.42), (0.4, -0.56), (0.1, -0.5), (-0.2, -0.62), (-0.55, -0.52),
                 (-0.85, -0.3), (-0.99, -0.12)])
    c.shaded_poly(top + edge, hair, stroke=ho, w=0.9)
    return f


@smiley(F, "bow_smile", (36, 38), frames=12, dur=[110] * 12)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=BLOND)
    f.eyes("lashes", v=-0.12, open=1.0 - pulse(t, 0.7, 0.07))
    f.blush(alpha=90)
    f.mouth("smile", v=0.35, w=0.35)
    bow(c, 26, 7, 5.5, col=C_PINK, rot=10 * wave(t))


@smiley(F, "wink", (36, 38), frames=12, dur=[110] * 12, rep=6)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=BROWN)
    k = pulse(t, 0.5, 0.3)
    f.eye(-0.34, -0.12, "lashes", side=-1)
    if k > 0.5:
        f.eye(0.34, -0.12, "happy", side=1)
    else:
        f.eye(0.34, -0.12, "lashes", side=1, open=1 - 1.6 * k)
    f.blush(alpha=90)
    f.mouth("smile", v=0.35, w=0.38, curve=1 + 0.3 * k)
    bow(c, 9, 8, 4.5, col=C_RED, rot=-20)
    if k > 0.6:
        sparkle(c, 32, 8, 2.5, col=(255, 220, 60))


@smiley(F, "blush", (38, 38), frames=10, dur=110)
def _(c, t):
    f = girl(c, 19, 19, 14, hair=GINGER, sway=wave(t))
    f.eyes("happy", v=-0.12)
    f.blush(alpha=int(90 + 90 * bump(t)), size=1.2)
    f.mouth("cat", v=0.4)
    for s in (-1, 1):
        hand(c, 19 + s * 10, 26 + 0.8 * wave(t, 2), 3.4)


@smiley(F, "kiss", (42, 38), frames=10, dur=100)
def _(c, t):
    f = girl(c, 17, 20, 14, hair=BLACKH)
    f.eyes(("lashes", "happy"), v=-0.12)
    c.circle(*f.P(0.1, 0.4), 2.2, fill=LIPS, stroke=OUT, w=0.6)
    f.blush(alpha=100)
    p = t
    heart(c, 28 + 10 * p, 18 - 10 * p, 1.8 + 3 * p, fill=C_RED, stroke=C_DKRED, w=0.5)
    hand(c, 27 - 2 * bump(t), 27, 3)


@smiley(F, "flower", (38, 38), frames=12, dur=110)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=BROWN, sway=0.5 * wave(t))
    f.eyes("lashes", v=-0.12, look=(0.03, 0))
    f.blush(alpha=90)
    f.mouth("smile", v=0.35, w=0.35)
    fx, fy = 29, 8
    for k in range(5):
        a = tau(k / 5 + t / 5)
        c.circle(fx + math.cos(a) * 3, fy + math.sin(a) * 3, 2.3, fill=(255, 250, 250), stroke=(200, 120, 160),
                 w=0.6)
    c.circle(fx, fy, 1.8, fill=C_YELLOW, stroke=OUT, w=0.5)


@smiley(F, "pigtails", (44, 40), frames=8, dur=90)
def _(c, t):
    h = abs(math.sin(math.pi * t))
    f = girl(c, 22, 24 - 3 * h, 13, hair=GINGER, style="pigtails", sway=wave(t))
    f.eyes("lashes", v=-0.12)
    f.blush(alpha=90)
    f.mouth("tri", v=0.3, w=0.45)
    for s in (-1, 1):
        bow(c, 22 + s * 13, 17 - 3 * h, 3, col=C_BLUE, rot=s * 20)
    c.circle(18, 34, 0.001)


@smiley(F, "shy", (36, 38), frames=12, dur=120)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=BLOND, rot=-8)
    f.eyes("lashes", v=-0.05, look=(-0.05 + 0.1 * bump(t), 0.07), size=0.9)
    f.blush(alpha=140)
    f.mouth("smile", v=0.4, w=0.25)
    # fingers touching, below the chin
    k = bump(t, 2)
    hand(c, 15 - k, 34, 2.8)
    hand(c, 21 + k, 34, 2.8)


@smiley(F, "sad", (36, 40), frames=10, dur=110)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=BLACKH)
    f.brows("sad", v=-0.35, length=0.18)
    f.eyes("lashes", v=-0.05, look=(0, 0.04))
    f.mouth("frown", v=0.45, w=0.35)
    x, y = f.P(0.34, 0.05)
    drop(c, x, y + 3 + 8 * t, 1.7)


@smiley(F, "pout", (36, 38), frames=8, dur=100)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=GINGER, rot=6 * wave(t, 2))
    f.brows("angry", v=-0.33, length=0.18)
    f.eyes("lashes", v=-0.05, look=(0.05, 0))
    f.blush(alpha=120)
    # puffed cheeks and pursed lips
    c.poly(f.ell(0.05, 0.42, 0.12, 0.08), fill=LIPS, stroke=OUT, w=0.7)
    c.arc(33, 10, 2, 2, 180, 360, C_RED, 1.0)
    c.arc(33, 14, 2, 2, 0, 180, C_RED, 1.0)


@smiley(F, "mirror", (42, 40), frames=12, dur=110)
def _(c, t):
    f = girl(c, 16, 21, 13.5, hair=BLOND)
    f.eyes("lashes", v=-0.1, look=(0.06, 0))
    f.blush(alpha=90)
    c.circle(*f.P(0.1, 0.4), 2, fill=LIPS, stroke=OUT, w=0.6)
    with c.tf(ox=34, oy=30, rot=10 * wave(t)):
        c.line([(34, 30), (34, 38)], (200, 120, 160), 2.2)
        c.circle(34, 21, 7, fill=(200, 230, 255), stroke=(200, 120, 160), w=1.6)
        c.line([(31, 18), (34, 15.5)], WHITE, 1.0)
    hand(c, 34, 34, 3)


@smiley(F, "heart_eyes", (36, 38), frames=8, dur=100)
def _(c, t):
    f = girl(c, 18, 20, 14, hair=BROWN)
    f.eyes("heart", v=-0.08, size=1.1 + 0.2 * bump(t, 2))
    f.mouth("tri", v=0.35, w=0.4)
    f.blush(alpha=100, v=0.22)
    heart(c, 30, 6 - 2 * bump(t), 2.5, fill=C_PINK, stroke=None)


@smiley(F, "hair_flip", (42, 38), frames=10, dur=90)
def _(c, t):
    k = bump(t)
    f = girl(c, 19, 20, 14, hair=BLACKH, sway=7 * k)
    f.eyes(("lashes", "happy"), v=-0.1)
    f.mouth("smirk", v=0.38, w=0.45)
    f.blush(alpha=80)
    if k > 0.6:
        sparkle(c, 37, 28, 2.5, col=(255, 240, 160))


@smiley(F, "princess", (36, 40), frames=12, dur=110)
def _(c, t):
    f = girl(c, 18, 23, 13.5, hair=BLOND, sway=0.5 * wave(t))
    f.eyes("lashes", v=-0.08, open=1.0 - pulse(t, 0.6, 0.06))
    f.blush(alpha=90)
    f.mouth("smile", v=0.35, w=0.35)
    pts = [(10, 10), (11, 4), (14, 7), (18, 1.5), (22, 7), (25, 4), (26, 10)]
    c.shaded_poly(pts, SILVER, stroke=(90, 90, 120), w=0.8)
    c.circle(18, 6.5, 1.5, fill=C_PINK, stroke=OUT, w=0.4)
    sparkle(c, 11 + 14 * t, 5, 2.3, col=WHITE)
