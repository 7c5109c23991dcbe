"""udivlenie: surprise."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "udivlenie"


@smiley(F, "shock", (34, 36), frames=8, dur=80)
def _(c, t):
    s = 1 + 0.05 * wave(t, 2)
    f = Face(c, 17, 18, 15 * s)
    f.head()
    f.brows("up", v=-0.66, lift=0.05 * bump(t, 2))
    f.eyes("wide", v=-0.18, size=1.1)
    f.mouth("o", v=0.48, w=0.5, open=1.0)


@smiley(F, "jaw_drop", (34, 44), frames=12, dur=[90] * 10 + [400, 90], rep=9)
def _(c, t):
    k = min(1.0, t * 1.5)
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("wide", v=-0.2, size=0.8 + 0.35 * k)
    # the jaw falls below the face
    drop_y = 10 * k
    x, y = f.P(0, 0.32)
    c.rrect(x - 6, y - 1.5, x + 6, y + 2 + drop_y, 3, fill=MOUTH, stroke=OUT, w=1.0)
    c.ellipse(x, y + drop_y, 4, 1.6, fill=TONGUE)
    if k > 0.5:
        c.line([(x - 5, y + drop_y + 4), (x + 5, y + drop_y + 4)], (120, 120, 140, 120), 0.8)


@smiley(F, "eyes_pop", (34, 40), frames=10, dur=[90, 90, 90, 90, 90, 300, 90, 90, 90, 90], rep=5)
def _(c, t):
    k = math.sin(math.pi * t) ** 2
    f = Face(c, 17, 22, 14)
    f.head()
    f.mouth("o", v=0.45, w=0.4, open=0.6 + 0.4 * k)
    for s in (-1, 1):
        ex, ey = f.P(s * 0.34, -0.2)
        ey -= 8 * k
        if k > 0.1:
            c.line([(ex, ey), f.P(s * 0.34, -0.2)], (220, 90, 90), 1.2)
        r = 4 + 2.5 * k
        c.circle(ex, ey, r, fill=WHITE, stroke=DARK, w=0.9)
        c.circle(ex, ey + 0.4, r * 0.45, fill=DARK)
        c.circle(ex - r * 0.2, ey - r * 0.15, 0.7, fill=WHITE)


@smiley(F, "wow", (40, 40), frames=10, dur=100)
def _(c, t):
    f = Face(c, 20, 21, 14)
    f.head()
    f.eyes("star", v=-0.22, size=1.3, open=t)
    f.mouth("o", v=0.45, w=0.45, open=0.9)
    for k in range(4):
        a = tau(k / 4 + t / 4)
        x, y = 20 + math.cos(a) * 18, 21 + math.sin(a) * 17
        sparkle(c, x, y, 2.2 + 1.5 * bump(t, 2, k / 4), col=(255, 220, 40))


@smiley(F, "omg", (40, 38), frames=8, dur=90)
def _(c, t):
    f = Face(c, 20, 18, 14, rot=3 * wave(t, 2))
    f.head(rx=0.95, ry=1.08)
    f.eyes("wide", v=-0.25, size=1.0)
    f.mouth("o", v=0.45, w=0.35, open=1.4)
    for s in (-1, 1):
        hand(c, 20 + s * 13, 24 + 1.5 * wave(t, 2), 3.8)
    a = int(120 + 100 * bump(t, 2))
    c.arc(20, 18, 19, 17, 150, 210, (90, 90, 120, a), 1.0)
    c.arc(20, 18, 19, 17, -30, 30, (90, 90, 120, a), 1.0)


@smiley(F, "question", (34, 44), frames=10, dur=100)
def _(c, t):
    f = Face(c, 17, 27, 14, rot=-8 * bump(t))
    f.head()
    f.brow(-0.34, -0.5, 15)
    f.brow(0.34, -0.62, -10)
    f.eyes("oval", v=-0.2, look=(0.03, -0.05))
    f.mouth("wavy", v=0.42, w=0.35, open=t)
    question(c, 26, 8 - 1.5 * bump(t), 12, col=C_BLUE)


@smiley(F, "exclamation", (34, 46), frames=8, dur=90)
def _(c, t):
    jump = bump(t, 2)
    f = Face(c, 17, 30, 14)
    f.head()
    f.brows("up", v=-0.62)
    f.eyes("wide", v=-0.18)
    f.mouth("o", v=0.45, w=0.4, open=0.8)
    exclaim(c, 17, 9 - 2 * jump, 13 + 2 * jump, col=C_RED)


@smiley(F, "o_o", (34, 34), frames=12, dur=110)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    k = bump(t)
    f.eye(-0.36, -0.2, "wide", side=-1, size=0.7 + 0.45 * k)
    f.eye(0.36, -0.2, "wide", side=1, size=1.15 - 0.45 * k)
    f.brow(-0.36, -0.58 - 0.1 * k, 0)
    f.brow(0.36, -0.68 + 0.1 * k, 0)
    f.mouth("flat", v=0.45, w=0.3)


@smiley(F, "look_around", (34, 34), frames=12, dur=[120] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    pos = [-1, -1, -1, 0, 1, 1, 1, 0, 0, 0, 0, 0]
    p = pos[int(t * 12)]
    f.eyes("wide", v=-0.2, look=(p * 0.8, 0.1))
    f.brows("worry", v=-0.6)
    f.mouth("teeth", v=0.42, w=0.35)
    drop(c, 29, 8, 1.6)


@smiley(F, "binoculars", (38, 34), frames=12, dur=110)
def _(c, t):
    f = Face(c, 19, 18, 14, rot=8 * wave(t))
    f.head()
    f.mouth("o", v=0.45, w=0.35, open=0.7)
    with c.tf(ox=19, oy=18, rot=8 * wave(t)):
        for s in (-1, 1):
            c.rrect(19 + s * 5 - 4.5, 6, 19 + s * 5 + 4.5, 17, 2, fill=(60, 60, 70), stroke=OUT, w=0.9)
            c.ellipse(19 + s * 5, 6.5, 4.2, 2.2, fill=(140, 200, 255), stroke=OUT, w=0.8)
            c.ellipse(19 + s * 5 - 1.5, 6.3, 1.2, 0.7, fill=WHITE)
        c.rrect(16.5, 9, 21.5, 13, 1, fill=(90, 90, 100), stroke=OUT, w=0.7)
        hand(c, 6, 16, 3)
        hand(c, 32, 16, 3)


@smiley(F, "raised_brow", (34, 34), frames=12, dur=[110] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    k = pulse(t, 0.5, 0.3)
    f.brow(-0.34, -0.5, 5)
    f.brow(0.34, -0.6 - 0.15 * k, -15 - 10 * k)
    f.eye(-0.34, -0.2, "half", side=-1, open=0.6)
    f.eye(0.34, -0.2, "oval", side=1, size=1.0 + 0.15 * k)
    f.mouth("smirk", v=0.42, w=0.45)


@smiley(F, "blinking", (34, 34), frames=12, dur=[80] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    k = int(t * 12)
    f.eyes("oval", v=-0.2, size=1.1, open=0.1 if k in (1, 3, 5) else 1.0)
    f.brows("up", v=-0.6)
    f.mouth("o", v=0.45, w=0.3, open=0.6)


@smiley(F, "startled", (36, 44), frames=10, dur=80)
def _(c, t):
    h = math.sin(math.pi * min(1.0, t * 2)) if t < 0.5 else 0.0
    shadow(c, 18, 42, 10 - 4 * h, 1.5)
    f = Face(c, 18, 27 - 12 * h, 14)
    f.head()
    f.eyes("wide", v=-0.2, size=1.0 + 0.2 * h)
    f.mouth("o", v=0.45, w=0.4, open=0.5 + 0.6 * h)
    if h > 0.2:
        for k in range(3):
            a = math.radians(-150 + k * 60)
            x, y = 18 + math.cos(a) * 17, 27 - 12 * h + math.sin(a) * 17
            c.line([(x, y), (x + math.cos(a) * 3, y + math.sin(a) * 3)], C_RED, 1.2)
