"""pechal_ustalost: sadness and tiredness."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "pechal_ustalost"

PALE = ((255, 252, 220), (242, 214, 110), (200, 160, 60))


@smiley(F, "sad", (34, 36), frames=12, dur=130)
def _(c, t):
    f = Face(c, 17, 18 + 0.8 * bump(t), 15)
    f.head()
    f.brows("sad", v=-0.5)
    f.eyes("sad", v=-0.15, look=(0, 0.04))
    f.mouth("frown", v=0.45, w=0.42)


@smiley(F, "cry", (36, 40), frames=10, dur=90)
def _(c, t):
    f = Face(c, 18, 17, 15)
    f.head()
    f.brows("sad", v=-0.48)
    f.eyes("closed", v=-0.14)
    f.mouth("shout", v=0.4, w=0.28, open=0.7 + 0.2 * bump(t, 2))
    for s in (-1, 1):
        x, y = f.P(s * 0.36, -0.05)
        # a stream down each cheek
        c.poly([(x - 1.4, y + 1), (x + 1.4, y + 1), (x + 1.8 + s * 0.5, y + 16), (x - 1.8 + s * 0.5, y + 16)],
               fill=(130, 200, 255, 210))
        for k in range(2):
            p = (t + k * 0.5 + (0.25 if s > 0 else 0)) % 1.0
            drop(c, x + s * 0.3, y + 4 + p * 16, 1.6)


@smiley(F, "sob", (48, 38), frames=8, dur=80)
def _(c, t):
    f = Face(c, 24, 20, 14, rot=4 * wave(t, 2))
    f.head()
    f.brows("sad", v=-0.5)
    f.eyes("cry", v=-0.18)
    f.mouth("shout", v=0.36, w=0.35, open=0.9)
    for s in (-1, 1):
        x, y = f.P(s * 0.5, -0.2)
        for k in range(4):
            p = (t + k / 4) % 1.0
            dx = s * (3 + p * 14)
            dy = -3 - 6 * math.sin(math.pi * p) + p * 14
            drop(c, x + dx, y + dy, 1.5, rot=s * (40 + 100 * p))


@smiley(F, "tired", (36, 36), frames=12, dur=140)
def _(c, t):
    f = Face(c, 18, 19, 15, skin=PALE)
    f.head()
    f.brows("worry", v=-0.5)
    f.eyes("half", v=-0.15, open=0.35 + 0.1 * bump(t))
    f.mouth("wavy", v=0.45, w=0.3, open=t)
    drop(c, 29, 8 + 10 * t, 1.8)
    for k in range(2):
        c.arc(*f.P(-0.34, 0.02), 3.5, 1.5, 20, 160, (150, 110, 170, 150), 0.8)
        c.arc(*f.P(0.34, 0.02), 3.5, 1.5, 20, 160, (150, 110, 170, 150), 0.8)


@smiley(F, "yawn", (38, 38), frames=12, dur=[120] * 12)
def _(c, t):
    k = math.sin(math.pi * t) ** 1.5
    f = Face(c, 17, 20, 15, rot=-4 * k)
    f.head(ry=1 + 0.05 * k)
    f.eyes("closed" if k > 0.3 else "half", v=-0.25, open=0.4)
    f.mouth("o", v=0.35, w=0.45, open=0.35 + 1.0 * k)
    hand(c, 17 + 8 * k, 34 - 2 * k, 3.4)
    if k > 0.5:
        c.line([(33, 10), (36, 8)], (140, 140, 160), 0.9)
        c.line([(33, 14), (37, 14)], (140, 140, 160), 0.9)


@smiley(F, "dozing", (40, 38), frames=16, dur=[120] * 12 + [90, 90, 300, 200])
def _(c, t):
    # nods off slowly, then jerks awake
    k = min(1.0, t / 0.75) if t < 0.75 else max(0.0, 1 - (t - 0.75) * 8)
    f = Face(c, 18, 18 + 4 * k, 14, rot=20 * k)
    f.head()
    if t >= 0.85:
        f.eyes("wide", v=-0.2)
        f.mouth("o", v=0.45, w=0.3, open=0.6)
        exclaim(c, 34, 8, 9)
    else:
        f.eyes("half", v=-0.15, open=max(0.05, 0.6 - 0.6 * k))
        f.mouth("flat", v=0.42, w=0.3)
        if k > 0.6:
            zzz(c, 33, 10, 4)


@smiley(F, "rain_cloud", (38, 46), frames=8, dur=100)
def _(c, t):
    f = Face(c, 19, 30, 14)
    f.head()
    f.brows("sad", v=-0.5)
    f.eyes("sad", v=-0.15, look=(0, 0.05))
    f.mouth("frown", v=0.45, w=0.4)
    # drops under the cloud
    for k in range(5):
        p = (t + k * 0.37) % 1.0
        x = 8 + k * 5.5
        y = 10 + p * 10
        c.line([(x, y), (x - 0.8, y + 2.8)], (80, 140, 230, int(255 * (1 - p * 0.7))), 1.1)
    puff(c, 19, 6, 9, col=(160, 166, 180), out=(80, 86, 100), alpha=255)
    puff(c, 11, 8, 6, col=(160, 166, 180), out=(80, 86, 100), alpha=255)
    puff(c, 28, 8, 6, col=(160, 166, 180), out=(80, 86, 100), alpha=255)
    c.ellipse(19, 8.5, 13, 4, fill=(160, 166, 180))


@smiley(F, "sigh", (42, 36), frames=12, dur=120)
def _(c, t):
    k = bump(t)
    f = Face(c, 17, 19, 14, rot=-5 * k)
    f.head(ry=1 - 0.04 * k)
    f.brows("worry", v=-0.5)
    f.eyes("closed", v=-0.15)
    f.mouth("o", v=0.45, w=0.3, u=0.25, open=0.3 + 0.3 * k)
    p = t
    puff(c, 32 + 6 * p, 26 - 4 * p, 2.5 + 3 * p, alpha=int(255 * (1 - p) ** 0.5), out=(120, 130, 150))


@smiley(F, "bored", (38, 38), frames=12, dur=130)
def _(c, t):
    f = Face(c, 19, 17, 14, rot=10)
    f.head()
    f.eyes("half", v=-0.15, open=0.5, look=(0.03 * wave(t), 0))
    f.mouth("flat", v=0.45, w=0.35)
    # chin resting on a hand, the other drumming fingers on the table
    c.line([(0, 35), (38, 35)], (150, 110, 70), 2.0)
    c.shaded_poly(ellipse_points(23, 31, 5, 3.5), YELLOW, stroke=OUT, w=0.9)
    for k in range(3):
        up = 1.6 * bump(t, 4, k / 3)
        c.shaded_poly(rrect_points(3 + k * 3, 30 - up, 5.2 + k * 3, 34, 1.0), YELLOW, stroke=OUT, w=0.7)
    c.shaded_poly(rrect_points(2, 32, 13, 35.5, 1.5), YELLOW, stroke=OUT, w=0.8)


@smiley(F, "sick", (40, 38), frames=12, dur=120)
def _(c, t):
    f = Face(c, 18, 19, 14, skin=GREEN)
    f.head()
    f.brows("worry", v=-0.5)
    f.eyes("half", v=-0.15, open=0.45)
    f.mouth("wavy", v=0.45, w=0.25, u=-0.3, open=t)
    # a thermometer in the corner of the mouth
    with c.tf(ox=19, oy=26, rot=-18 + 4 * wave(t)):
        c.rrect(19, 24.8, 36, 27.2, 1.2, fill=WHITE, stroke=OUT, w=0.7)
        c.line([(20, 26), (25 + 8 * bump(t), 26)], C_RED, 1.0)
        c.circle(19, 26, 1.9, fill=C_RED, stroke=OUT, w=0.6)
    drop(c, 6, 10 + 6 * t, 1.6, cols=GREEN, out=(60, 110, 30))


@smiley(F, "broken_heart", (40, 38), frames=10, dur=[110] * 8 + [300, 300], rep=8)
def _(c, t):
    f = Face(c, 15, 21, 13.5)
    f.head()
    f.brows("sad", v=-0.5)
    f.eyes("sad", v=-0.15)
    f.mouth("frown", v=0.45, w=0.35)
    k = max(0.0, (t - 0.4) / 0.6)
    # the heart splits in two along a zigzag
    zig = [(31, 4), (32.5, 8), (30, 11), (32, 14), (31, 20)]
    for side in (-1, 1):
        with c.tf(ox=31, oy=20, rot=side * 18 * k, dx=side * 2 * k):
            pts = []
            for i in range(49):
                a = i / 48 * 2 * math.pi
                hx = 16 * math.sin(a) ** 3
                hy = -(13 * math.cos(a) - 5 * math.cos(2 * a) - 2 * math.cos(3 * a) - math.cos(4 * a))
                pts.append((31 + hx / 16 * 8, 11 + hy / 16 * 8))
            half = [p for p in pts if (p[0] - 31) * side >= 0]
            half.sort(key=lambda p: math.atan2(p[1] - 11, (p[0] - 31) * side))
            poly = half + (zig[::-1] if side > 0 else zig)
            c.poly(poly, fill=C_RED if side < 0 else (210, 30, 40), stroke=C_DKRED, w=0.8)
    if k > 0:
        drop(c, 11, 22 + 10 * k, 1.5)


@smiley(F, "melting", (42, 36), frames=12, dur=[130] * 11 + [600], rep=6)
def _(c, t):
    k = min(1.0, t * 1.2)
    # puddle grows as the face sinks
    c.shaded_poly(ellipse_points(21, 31, 8 + 12 * k, 3 + 2 * k), YELLOW, stroke=OUT, w=1.0)
    f = Face(c, 21, 18 + 8 * k, 14 * (1 - 0.25 * k))
    f.head(ry=1 - 0.35 * k)
    f.eyes("half", v=-0.1, open=0.5)
    f.mouth("wavy", v=0.35, w=0.3, open=t)
    for j in range(3):
        x = 12 + j * 9
        c.shaded_poly(ellipse_points(x, 29 + 2 * k + (j % 2), 1.6, 2 + 2 * k), YELLOW)


@smiley(F, "sweat", (38, 36), frames=10, dur=100)
def _(c, t):
    f = Face(c, 17, 19, 14, skin=PALE)
    f.head()
    f.brows("worry", v=-0.5)
    f.eyes("happy", v=-0.15)
    f.mouth("teeth", v=0.4, w=0.35)
    for k in range(3):
        p = (t + k / 3) % 1.0
        side = -1 if k % 2 else 1
        x, y = f.P(side * (0.75 + 0.35 * p), -0.55 + 0.2 * p)
        drop(c, x + side * 3 * p, y - 3 * math.sin(math.pi * p), 1.7, rot=side * 50 * p)
