"""jarkaya_diskusiya: heated discussion."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "jarkaya_diskusiya"


def finger(c, x, y, s, rot=0.0, skin=YELLOW, length=1.25):
    """A hand with the index finger up; (x, y) is the fist, s its size."""
    with c.tf(ox=x, oy=y, rot=rot):
        w = max(0.9, s * 0.13)
        c.shaded_poly(rrect_points(x - s * 0.16, y - s * length, x + s * 0.2, y - s * 0.1, s * 0.18),
                      skin, stroke=OUT, w=w)
        c.shaded_poly(rrect_points(x - s * 0.5, y - s * 0.4, x + s * 0.5, y + s * 0.45, s * 0.28),
                      skin, stroke=OUT, w=w)
        c.line([(x - s * 0.05, y - s * 0.05), (x + s * 0.42, y - s * 0.05)], OUT, w * 0.7)


@smiley(F, "popcorn", (42, 40), frames=12, dur=100)
def _(c, t):
    f = Face(c, 18, 18, 15)
    f.head()
    chew = bump(t, 3)
    f.eyes("oval", v=-0.22, look=(0.07, 0.0))
    f.mouth("o", v=0.42, u=0.05, w=0.36, open=0.3 + 0.6 * chew)
    # the bucket
    bx, by = 31, 29
    for k in range(5):
        px = bx - 6.5 + k * 3.2 + (k % 2) * 0.3
        c.circle(px, by - 7.5 - (k % 2) * 1.6, 2.2, fill=(255, 252, 232), stroke=(200, 160, 90), w=0.6)
    pts = [(bx - 8, by - 7), (bx + 8, by - 7), (bx + 6, by + 9), (bx - 6, by + 9)]
    c.poly(pts, fill=WHITE)
    for k in range(4):
        x0 = bx - 8 + k * 4
        c.poly([(x0, by - 7), (x0 + 2, by - 7), (x0 + 1.5 + 0.0 - k * 0.5 + 1.0, by + 9),
                (x0 + 0.5 - k * 0.5 + 1.0 - 1.0, by + 9)], fill=C_RED)
    c.poly(pts, stroke=OUT, w=1.0)
    # a kernel on its way to the mouth
    k = (t * 2) % 1.0
    x = lerp(bx - 3, 20, k)
    y = lerp(by - 10, 24, k) - 6 * math.sin(math.pi * k)
    c.circle(x, y, 1.7, fill=(255, 252, 232), stroke=(200, 160, 90), w=0.5)
    hand(c, lerp(bx - 7, 23, k * 0.4), lerp(by - 3, 27, k * 0.4), 3.2)


@smiley(F, "facepalm", (38, 38), frames=10, dur=110)
def _(c, t):
    shake = 5 * wave(t)
    f = Face(c, 18, 20, 15, rot=shake)
    f.head()
    f.mouth("frown", v=0.5, w=0.35)
    # an open hand over the eyes, the wrist coming in from below
    with c.tf(ox=18, oy=20, rot=shake):
        c.shaded_poly(rrect_points(22, 24, 30, 40, 3.5), YELLOW, stroke=OUT, w=0.9)
        open_hand(c, 20, 19, 10, rot=-28)


@smiley(F, "megaphone", (50, 36), frames=8, dur=90)
def _(c, t):
    f = Face(c, 16, 18, 14)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("angry", v=-0.2)
    f.mouth("shout", v=0.35, w=0.28, open=0.8 + 0.2 * bump(t, 2), u=0.15)
    with c.tf(ox=26, oy=21, rot=-6 + 2 * wave(t, 2)):
        c.shaded_poly([(24, 18), (38, 11), (38, 31), (24, 24)], ((255, 210, 200), (235, 60, 40),
                                                                 (160, 20, 10)), stroke=OUT, w=1.0)
        c.ellipse(38, 21, 2.2, 10, fill=(250, 240, 230), stroke=OUT, w=1.0)
        c.rrect(22, 18, 25, 24, 1, fill=(80, 80, 90), stroke=OUT, w=0.8)
    hand(c, 26, 26, 3.2)
    for k in range(2):
        p = (t + k * 0.5) % 1.0
        c.arc(40, 21, 3 + p * 8, 5 + p * 10, -45, 45, (220, 40, 30, int(255 * (1 - p))), 1.3)


@smiley(F, "head_wall", (46, 36), frames=10, dur=[80, 80, 80, 80, 60, 160, 80, 80, 80, 80])
def _(c, t):
    # the wall
    for row in range(6):
        for k in range(3):
            x0 = 36 + (k - 1) * 8 + (row % 2) * 4
            c.rrect(max(34, x0), 2 + row * 5.5, min(46, x0 + 8), 7.5 + row * 5.5, 0.5,
                    fill=(196, 90, 60), stroke=(120, 60, 40), w=0.7)
    hit = pulse(t, 0.5, 0.12)
    x = 15 + 4 * bump(t) + 1.5 * hit
    f = Face(c, x, 19, 14, rot=10 * bump(t))
    f.head()
    f.eyes("x" if hit > 0.3 else "cry", v=-0.2)
    f.mouth("teeth", v=0.4, w=0.35)
    if hit > 0.3:
        for k in range(3):
            star(c, 28 - k * 5, 5 + (k % 2) * 3, 2.6, fill=C_YELLOW, stroke=OUT, w=0.6, rot=k * 20)


@smiley(F, "bat", (44, 42), frames=8, dur=[90, 90, 90, 60, 60, 90, 150, 90])
def _(c, t):
    ang = -30 + 120 * bump(t)
    with c.tf(ox=28, oy=28, rot=ang):
        c.poly([(27, 28), (29, 28), (31.5, 2), (27.5 - 2, 2)], fill=(214, 160, 90), stroke=OUT, w=1.0)
        c.shaded_poly([(26.5, 27), (29.5, 27), (32.3, 3), (31.5, 0.5), (27, 0.5), (25.5, 3)], WOOD,
                      stroke=OUT, w=1.0)
    f = Face(c, 17, 24, 14)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("angry", v=-0.18)
    f.mouth("grin", v=0.28, w=0.45, open=0.8)
    hand(c, 28, 28, 3.3)


@smiley(F, "hide", (36, 38), frames=12, dur=110)
def _(c, t):
    up = bump(t)
    f = Face(c, 18, 26 - 8 * up, 14)
    f.head()
    f.eyes("wide", v=-0.2, look=(wave(t, 2) * 0.8, 0.1))
    f.brows("worry", v=-0.6)
    # the trench bank in front
    pts = [(0, 38), (0, 30)] + ellipse_points(18, 31, 18, 4, 0, 180, 360) + [(36, 30), (36, 38)]
    c.shaded_poly(pts, ((150, 220, 110), (80, 170, 60), (40, 110, 30)), stroke=(40, 80, 30), w=1.0)
    for k in range(5):
        x = 3 + k * 7.5
        c.line([(x, 29), (x + 1, 26.5)], (40, 110, 30), 0.8)
    hand(c, 6, 28, 3)
    hand(c, 30, 28, 3)


@smiley(F, "extinguisher", (50, 40), frames=8, dur=90)
def _(c, t):
    # foam first, behind the nozzle
    for k in range(5):
        p = (t + k / 5) % 1.0
        puff(c, 35 + p * 13, 14 - p * 3 + 2 * math.sin(k), 2 + p * 3.5, alpha=int(250 * (1 - p * 0.6)))
    f = Face(c, 14, 18, 13)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("oval", v=-0.2, look=(0.06, 0))
    f.mouth("flat", v=0.42, w=0.35)
    c.rrect(24, 16, 32, 38, 3.5, fill=C_RED, stroke=OUT, w=1.0)
    c.rrect(25.5, 24, 30.5, 30, 1, fill=WHITE)
    c.rrect(26, 12, 30, 17, 1, fill=(70, 70, 80), stroke=OUT, w=0.8)
    c.line([(29, 13), (33, 13), (35, 14)], (40, 40, 46), 1.6)
    hand(c, 23, 24, 3.2)


@smiley(F, "tomato", (46, 40), frames=10, dur=90)
def _(c, t):
    f = Face(c, 15, 22, 14)
    f.head()
    f.brows("angry", v=-0.52)
    f.eyes("oval", v=-0.2, look=(0.05, -0.03))
    f.mouth("smirk", v=0.4, w=0.5)
    k = t * 1.25
    if k < 1.0:
        x = lerp(24, 44, k)
        y = 14 - 12 * math.sin(math.pi * k) + 14 * k * k
        rot = 360 * k
        c.sphere(x, y, 4, cols=((255, 200, 180), (230, 40, 30), (150, 10, 10)), stroke=OUT, w=0.8)
        star(c, x, y - 3.2, 2.2, fill=C_GREEN, stroke=C_DKGREEN, w=0.4, rot=rot)
        hand(c, 27 - 3 * k, 17 + 6 * k, 3.3)
    else:
        hand(c, 26, 18, 3.3)
        s = (k - 1.0) / 0.25
        c.ellipse(42, 36, 2 + 4 * s, 1.5 + 1.0 * s, fill=(220, 40, 30))


@smiley(F, "nod", (34, 36), frames=8, dur=90)
def _(c, t):
    d = bump(t, 2)
    f = Face(c, 17, 17 + 2.5 * d, 15)
    f.head(ry=1.0 - 0.04 * d)
    f.eyes("happy", v=-0.2 + 0.12 * d)
    f.mouth("smile", v=0.34 + 0.1 * d, w=0.45)


@smiley(F, "no_no", (40, 36), frames=8, dur=90)
def _(c, t):
    f = Face(c, 16, 18, 14)
    f.head()
    f.brows("flat", v=-0.5, tilt=12)
    f.eyes("half", v=-0.18, open=0.55)
    f.mouth("flat", v=0.42, w=0.3)
    finger(c, 32, 30, 9, rot=22 * wave(t), length=1.5)


@smiley(F, "think", (40, 40), frames=12, dur=120)
def _(c, t):
    f = Face(c, 16, 22, 14)
    f.head()
    f.brow(-0.34, -0.55, 10)
    f.brow(0.34, -0.66, -10)
    f.eyes("oval", v=-0.22, look=(0.06, -0.07))
    f.mouth("flat", v=0.42, w=0.3, u=0.1)
    hand(c, 22, 33, 3.6)
    c.line([(21, 31), (19, 29)], OUT, 1.0)
    for k in range(3):
        if t >= k * 0.25:
            c.circle(29 + k * 4, 9 - k * 1.5, 1.3 + k * 0.2, fill=(90, 90, 110))


@smiley(F, "shh", (34, 40), frames=12, dur=120)
def _(c, t):
    f = Face(c, 17, 18, 15)
    f.head()
    look = wave(t) * 0.08
    f.eyes("oval", v=-0.2, look=(look, 0))
    f.mouth("kiss", v=0.42)
    finger(c, 17.5, 35, 8.0, length=1.7)
    a = int(160 * bump(t, 2))
    c.arc(17, 32, 14, 12, 200, 230, (90, 90, 110, a), 1.0)
    c.arc(17, 32, 14, 12, 310, 340, (90, 90, 110, a), 1.0)


@smiley(F, "bayan", (52, 44), frames=10, dur=100)
def _(c, t):
    f = Face(c, 26, 14, 12.5, rot=6 * wave(t))
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("smile", v=0.32, w=0.45)
    spread = 11 + 6 * bump(t)
    lx, rx = 26 - spread, 26 + spread
    # bellows: folds of alternating shade
    n = 7
    for k in range(n):
        x0 = lerp(lx + 6, rx - 6, k / n)
        x1 = lerp(lx + 6, rx - 6, (k + 1) / n)
        xm = (x0 + x1) / 2
        c.poly([(x0, 26), (xm, 24.5), (x1, 26), (x1, 41), (xm, 42.5), (x0, 41)],
               fill=(250, 236, 220) if k % 2 else (220, 60, 50), stroke=OUT, w=0.6)
    # left box with buttons, right box with keys
    c.shaded_poly(rrect_points(lx, 23, lx + 7, 44, 1.5), RED, stroke=OUT, w=0.9)
    for j in range(4):
        c.circle(lx + 3.5, 27 + j * 4.5, 1.0, fill=(255, 250, 230), stroke=OUT, w=0.4)
    c.shaded_poly(rrect_points(rx - 7, 23, rx, 44, 1.5), RED, stroke=OUT, w=0.9)
    c.rrect(rx - 6, 25, rx - 2.5, 42, 0.5, fill=WHITE, stroke=OUT, w=0.5)
    for j in range(5):
        c.line([(rx - 6, 27.5 + j * 3.2), (rx - 4.2, 27.5 + j * 3.2)], DARK, 1.0)
    hand(c, lx + 1, 34, 3.2)
    hand(c, rx - 1, 34, 3.2)
    note(c, 46 + 2 * math.sin(tau(t)), 19 - 14 * t, 1.8, col=(60, 40, 120))
    p = (t + 0.5) % 1.0
    note(c, 4 + 2 * math.sin(tau(p)), 21 - 14 * p, 1.8, col=(60, 40, 120), double=True)


@smiley(F, "fight", (100, 68), frames=10, dur=90, rep=0)
def _(c, t):
    cx, cy = 50, 38
    # the dust cloud, rolling
    dust, dust_out = (240, 232, 216), (120, 100, 80)
    lobes = []
    for k in range(12):
        a = tau(k / 12 + t / 12)
        r = 1.0 + 0.06 * math.sin(tau(t * 2 + k * 0.37))
        lobes.append((cx + math.cos(a) * 30 * r, cy + math.sin(a) * 16 * r, 10 + (k % 3) * 1.5))
    for x, y, r in lobes:
        c.circle(x, y, r + 1.1, fill=dust_out)
    for x, y, r in lobes:
        c.circle(x, y, r, fill=dust)
    c.ellipse(cx, cy, 31, 17, fill=dust)
    # who sticks out of it this frame
    k = int(t * 10)
    spots = [(-22, -6), (18, -10), (-6, 9), (22, 7), (2, -14)]
    for j, skin in ((0, YELLOW), (2, RED)):
        x, y = spots[(k + j) % 5]
        f = Face(c, cx + x, cy + y, 9.5, rot=25 * wave(t, 3, j * 0.3), skin=skin)
        f.head()
        f.brows("angry", v=-0.5)
        f.eyes("angry" if (k + j) % 2 else "x", v=-0.15)
        f.mouth("teeth" if j else "shout", v=0.38, w=0.35)
    x, y = spots[(k + 1) % 5]
    thumb(c, cx + x, cy + y, 5.5, up=bool(k % 2), rot=70 * k)
    x, y = spots[(k + 4) % 5]
    hand(c, cx + x * 0.8, cy + y * 0.6, 4.2)
    # stars and speed marks around
    for j in range(3):
        a = tau(j / 3 + t)
        star(c, cx + math.cos(a) * 38, cy - 20 + math.sin(a) * 5, 4, fill=C_YELLOW, stroke=OUT,
             w=0.7, rot=90 * t)
    for j in range(4):
        a = tau(j / 4 + t * 0.5)
        sx, sy = cx + math.cos(a) * 44, cy + 8 + math.sin(a) * 14
        c.line([(sx - 3, sy), (sx + 3, sy)], dust_out, 1.2)
