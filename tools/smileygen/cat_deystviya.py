"""deystviya: actions."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "deystviya"


@smiley(F, "hello", (40, 38), frames=10, dur=90)
def _(c, t):
    f = Face(c, 16, 20, 14)
    f.head()
    f.eyes("oval", v=-0.22)
    f.mouth("grin", v=0.25, w=0.5, open=0.8)
    open_hand(c, 32, 16, 8, rot=25 * wave(t))


@smiley(F, "bye", (40, 38), frames=10, dur=90)
def _(c, t):
    f = Face(c, 16, 20, 14)
    f.head()
    f.brows("sad", v=-0.55)
    f.eyes("happy", v=-0.2)
    f.mouth("smile", v=0.35, w=0.4)
    open_hand(c, 32, 15, 7, rot=-10 + 30 * bump(t, 2))
    c.arc(32, 15, 9, 9, -120, -80, (120, 120, 140, 150), 0.9)
    c.arc(32, 15, 9, 9, -20, 20, (120, 120, 140, 150), 0.9)


@smiley(F, "dance", (40, 42), frames=8, dur=110)
def _(c, t):
    sway = wave(t)
    f = Face(c, 20 + 4 * sway, 22 - 2 * abs(sway), 13, rot=12 * sway)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("tri", v=0.3, w=0.5)
    hand(c, 20 + 4 * sway - 15, 10 + 6 * bump(t, 2), 3.4)
    hand(c, 20 + 4 * sway + 15, 16 - 6 * bump(t, 2), 3.4)
    note(c, 4, 38 - 6 * bump(t), 1.8, col=(90, 60, 160))
    note(c, 33, 40 - 6 * bump(t, 1, 0.5), 1.8, col=(200, 60, 120), double=True)


@smiley(F, "coffee", (40, 38), frames=12, dur=110)
def _(c, t):
    f = Face(c, 16, 17, 14)
    f.head()
    f.eyes("closed", v=-0.2)
    f.mouth("smile", v=0.35, w=0.35, u=-0.05)
    # the cup
    c.arc(34.5, 30, 3.5, 3.6, -90, 90, OUT, 2.6)
    c.arc(34.5, 30, 3.5, 3.6, -90, 90, WHITE, 1.2)
    c.shaded_poly([(22, 24), (35, 24), (34, 35)] + ellipse_points(28.5, 35, 5.5, 2.5, 0, 0, 180)[1:-1] +
                  [(23, 35)], SNOW, stroke=OUT, w=1.0)
    c.ellipse(28.5, 24, 6.5, 1.8, fill=(110, 60, 20), stroke=OUT, w=0.8)
    for k in range(2):
        p = (t + k * 0.5) % 1.0
        pts = [(26 + k * 4 + 1.5 * math.sin(tau(p) + j * 0.8), 21 - p * 6 - j * 1.6) for j in range(5)]
        c.line(pts, (160, 160, 170, int(220 * (1 - p))), 1.0)
    hand(c, 22, 31, 3.3)


@smiley(F, "eat", (40, 40), frames=8, dur=100)
def _(c, t):
    f = Face(c, 18, 17, 14)
    f.head()
    f.eyes("happy", v=-0.24)
    f.mouth("o", v=0.4, w=0.4, open=0.25 + 0.75 * bump(t, 2))
    # plate with a drumstick
    c.ellipse(20, 35, 16, 3.6, fill=WHITE, stroke=OUT, w=0.9)
    c.ellipse(20, 34.6, 11, 2.2, fill=(236, 236, 240))
    y = 31 - 9 * bump(t)
    with c.tf(ox=31, oy=y, rot=-30):
        c.line([(31, y - 5), (31, y + 4)], (250, 246, 230), 2.2)
        c.circle(30, y + 4.6, 1.3, fill=(250, 246, 230), stroke=OUT, w=0.5)
        c.circle(32, y + 4.6, 1.3, fill=(250, 246, 230), stroke=OUT, w=0.5)
        c.ellipse(31, y - 6, 3.6, 5, fill=(200, 110, 40), stroke=OUT, w=0.8)
    hand(c, 32, y + 2, 3.2)


@smiley(F, "sleep", (42, 36), frames=12, dur=140)
def _(c, t):
    # pillow
    c.shaded_poly(rrect_points(2, 26, 40, 36, 5), SNOW, stroke=(120, 130, 160), w=1.0)
    f = Face(c, 18, 20 + 0.6 * bump(t), 13.5, rot=-18)
    f.head()
    f.eyes("closed", v=-0.12)
    f.mouth("o", v=0.42, w=0.28, open=0.4 + 0.4 * bump(t))
    for k in range(3):
        p = (t + k / 3) % 1.0
        zzz(c, 31 + p * 7, 16 - p * 13, 2.5 + p * 2.5, col=(60, 90, 170, int(255 * min(1, 3 * (1 - p)))))


@smiley(F, "read", (40, 38), frames=12, dur=130)
def _(c, t):
    f = Face(c, 20, 14, 13)
    f.head()
    look = -0.08 + 0.16 * ((t * 2) % 1.0)
    f.eyes("oval", v=-0.05, look=(look, 0.06))
    f.mouth("flat", v=0.45, w=0.3)
    # open book in front of the chin
    page = bump(t)
    for side in (-1, 1):
        c.poly([(20, 36), (20 + side * 15, 34), (20 + side * 15, 22), (20, 24)],
               fill=(250, 248, 240), stroke=OUT, w=0.9)
        for j in range(3):
            y = 27 + j * 2.5
            c.line([(20 + side * 3, y + 0.3), (20 + side * 12, y - 0.5)], (150, 150, 170), 0.7)
    c.poly([(20, 24), (20 + 13 * (1 - 2 * page), 22 - 2 * math.sin(math.pi * page)),
            (20 + 13 * (1 - 2 * page), 33.5 - 2 * math.sin(math.pi * page)), (20, 36)],
           fill=(236, 232, 220), stroke=OUT, w=0.7)
    c.poly([(20, 36), (4, 34), (4, 36.5), (20, 38.5), (36, 36.5), (36, 34)], fill=(60, 110, 190),
           stroke=OUT, w=0.8)
    hand(c, 5, 30, 3)
    hand(c, 35, 30, 3)


@smiley(F, "write", (42, 38), frames=10, dur=90)
def _(c, t):
    # paper
    c.poly([(6, 28), (38, 26), (40, 37), (4, 38)], fill=WHITE, stroke=(140, 140, 150), w=0.8)
    n = int(t * 10)
    x = 10
    for k in range(n):
        c.line([(x + k * 2.4, 33 - (k % 2)), (x + k * 2.4 + 1.5, 32 + (k % 2))], (40, 60, 160), 0.8)
    f = Face(c, 20, 14, 12.5)
    f.head()
    f.eyes("oval", v=-0.05, look=(0.02 * n / 5, 0.08))
    f.mouth("tongue", v=0.35, w=0.3, u=0.3, open=0.3)
    px = x + n * 2.4 + 1
    with c.tf(ox=px, oy=32, rot=35):
        c.poly([(px, 32), (px - 1.3, 28.5), (px + 1.3, 28.5)], fill=(240, 200, 150), stroke=OUT, w=0.5)
        c.rrect(px - 1.3, 15, px + 1.3, 28.5, 0.4, fill=C_YELLOW, stroke=OUT, w=0.7)
        c.rrect(px - 1.3, 13, px + 1.3, 15.5, 0.8, fill=C_PINK, stroke=OUT, w=0.6)
    hand(c, px + 3.5, 26, 3)


@smiley(F, "computer", (46, 42), frames=8, dur=80)
def _(c, t):
    f = Face(c, 16, 15, 13)
    f.head()
    f.eyes("oval", v=-0.1, look=(0.07, 0.05), open=1.0)
    f.mouth("flat", v=0.42, w=0.3, u=0.1)
    # monitor
    c.rrect(26, 6, 45, 24, 1.5, fill=(70, 70, 80), stroke=OUT, w=1.0)
    c.rrect(28, 8, 43, 21.5, 0.5, fill=(40, 80, 160))
    for j in range(4):
        ln = 4 + ((j * 5 + int(t * 8)) % 7)
        c.line([(29.5, 10 + j * 3), (29.5 + ln, 10 + j * 3)], (200, 240, 255), 0.9)
    c.poly([(33, 24), (38, 24), (39, 27), (32, 27)], fill=(110, 110, 120), stroke=OUT, w=0.7)
    # keyboard
    c.poly([(8, 34), (40, 34), (44, 40), (4, 40)], fill=(220, 220, 226), stroke=OUT, w=0.9)
    for k in range(9):
        c.line([(9 + k * 3.6, 36), (10.4 + k * 3.6, 36)], (140, 140, 150), 1.0)
        c.line([(8 + k * 3.7, 38.2), (9.4 + k * 3.7, 38.2)], (140, 140, 150), 1.0)
    hand(c, 14 + 3 * (int(t * 8) % 2), 33 - 1.5 * (int(t * 8) % 2), 3.2)
    hand(c, 30 - 3 * (int(t * 8 + 1) % 2), 33 - 1.5 * (int(t * 8 + 1) % 2), 3.2)


@smiley(F, "run", (44, 40), frames=8, dur=70)
def _(c, t):
    bob = abs(wave(t))
    # legs
    for ph in (0, 0.5):
        a = wave(t, 1, ph)
        hx, hy = 22, 30 - 2 * bob
        c.line([(hx, hy), (hx + 6 * a, hy + 7)], OUT, 1.6)
        c.ellipse(hx + 6 * a + 1.6, hy + 7.5, 2.6, 1.5, fill=C_RED, stroke=OUT, w=0.6)
    f = Face(c, 22, 18 - 2 * bob, 13, rot=8)
    f.head()
    f.eyes("oval", v=-0.2, look=(0.06, 0))
    f.mouth("open", v=0.3, w=0.35, open=0.7)
    for ph in (0, 0.5):
        a = wave(t, 1, ph)
        hand(c, 22 + 13 * a, 24 - 2 * bob, 3)
    for j in range(3):
        y = 12 + j * 6
        c.line([(1 + (j % 2) * 2, y), (6 + (j % 2) * 2, y)], (140, 140, 160), 1.0)
    drop(c, 36, 9 - 2 * bob, 1.5)


@smiley(F, "jump", (36, 46), frames=10, dur=80)
def _(c, t):
    h = math.sin(math.pi * t) ** 1.0
    squash = max(0.0, 1 - t * 8) + max(0.0, (t - 0.875) * 8)
    shadow(c, 18, 44, 9 - 4 * h, 1.6)
    y = 30 - 16 * h
    f = Face(c, 18, y + 2 * squash, 13)
    f.head(rx=1 + 0.12 * squash, ry=1 - 0.12 * squash)
    f.eyes("happy" if h > 0.5 else "oval", v=-0.2)
    f.mouth("grin" if h > 0.3 else "smile", v=0.3, w=0.45)
    hand(c, 4, y - 6 * h, 3)
    hand(c, 32, y - 6 * h, 3)


@smiley(F, "kiss", (42, 36), frames=10, dur=100)
def _(c, t):
    f = Face(c, 16, 18, 14)
    f.head()
    f.eyes(("closed", "happy"), v=-0.2)
    f.mouth("kiss", v=0.38, u=0.05)
    f.blush(alpha=110)
    p = t
    heart(c, 27 + 12 * p, 17 - 9 * p + 2 * math.sin(tau(p * 2)), 2 + 3 * p, fill=C_RED,
          stroke=C_DKRED, w=0.6)
    hand(c, 24 - 2 * bump(t), 25, 3)


@smiley(F, "phone", (38, 38), frames=10, dur=110)
def _(c, t):
    f = Face(c, 18, 19, 14)
    f.head()
    f.eyes("oval", v=-0.22, look=(-0.05, -0.03))
    talk = bump(t, 3)
    f.mouth("o", v=0.4, w=0.35, u=-0.1, open=0.3 + 0.6 * talk)
    with c.tf(ox=31, oy=18, rot=10):
        c.rrect(28, 8, 34, 28, 2, fill=(50, 50, 60), stroke=OUT, w=0.9)
        c.rrect(29, 10.5, 33, 24.5, 0.6, fill=(120, 200, 255))
    hand(c, 31, 24, 3.3)
    for k in range(2):
        p = (t * 2 + k * 0.5) % 1.0
        c.arc(33, 10, 3 + 4 * p, 3 + 4 * p, -80, -10, (60, 120, 200, int(255 * (1 - p))), 1.0)


@smiley(F, "music", (40, 38), frames=8, dur=110)
def _(c, t):
    nod = bump(t, 2)
    f = Face(c, 18, 20 + 1.5 * nod, 14, rot=6 * wave(t))
    f.head()
    f.eyes("closed", v=-0.2)
    f.mouth("smile", v=0.32, w=0.45)
    # headphones
    with c.tf(ox=18, oy=20 + 1.5 * nod, rot=6 * wave(t)):
        yy = 20 + 1.5 * nod
        c.arc(18, yy, 15, 15.5, 195, 345, OUT, 3.0)
        c.arc(18, yy, 15, 15.5, 195, 345, (60, 60, 70), 1.6)
        for s in (-1, 1):
            c.rrect(18 + s * 15 - 3, yy - 6, 18 + s * 15 + 3, yy + 5, 2.5, fill=(220, 40, 60), stroke=OUT,
                    w=0.9)
    note(c, 34, 14 - 8 * ((t * 2) % 1.0), 1.7, col=(80, 60, 160))
    note(c, 2 + 2 * wave(t), 16 - 8 * ((t * 2 + 0.5) % 1.0), 1.6, col=(200, 60, 100))
