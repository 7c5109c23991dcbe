"""yatakoy: "that's me" - faces with personality."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "yatakoy"


@smiley(F, "angel", (38, 42), frames=10, dur=110)
def _(c, t):
    fl = wave(t)
    for s in (-1, 1):
        with c.tf(ox=19 + s * 10, oy=24, rot=s * (10 + 12 * fl)):
            pts = [(19 + s * 10, 20)] + [(19 + s * (12 + 8 * math.sin(math.pi * k / 6)), 16 + k * 2.2)
                                         for k in range(7)] + [(19 + s * 10, 29)]
            c.shaded_poly(pts, SNOW, stroke=(140, 150, 180), w=0.8)
    f = Face(c, 19, 26 + 1.2 * fl, 13)
    f.head()
    f.eyes("closed", v=-0.2)
    f.blush(alpha=80)
    f.mouth("smile", v=0.32, w=0.4)
    hy = 8 + 1.2 * fl
    c.ellipse(19, hy, 9, 2.6, stroke=(200, 150, 0), w=2.6)
    c.ellipse(19, hy, 9, 2.6, stroke=(255, 230, 90), w=1.4)


@smiley(F, "devil", (38, 40), frames=10, dur=100)
def _(c, t):
    # tail
    c.line([(30, 34), (35, 30 + 2 * wave(t)), (34, 24)], (150, 20, 10), 1.3)
    c.poly([(34, 24 + 2 * wave(t)), (31.5, 21), (36.5, 20.5)], fill=(180, 20, 10), stroke=OUT, w=0.6)
    for s in (-1, 1):
        c.poly([(17 + s * 6, 12), (17 + s * 12, 2), (17 + s * 11, 13)], fill=(230, 230, 220), stroke=OUT, w=0.8)
    f = Face(c, 17, 23, 14, skin=RED)
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("smirk", v=0.38, w=0.55)
    sparkle(c, 11, 29, 2.2 * pulse(t, 0.5, 0.2) + 0.01, col=(255, 240, 120))


@smiley(F, "nerd", (34, 36), frames=12, dur=[110] * 12)
def _(c, t):
    f = Face(c, 17, 18, 15)
    f.head()
    f.eyes("oval", v=-0.2, size=0.8, open=1.0 - pulse(t, 0.6, 0.06))
    f.glasses("round", v=-0.2)
    f.mouth("smile", v=0.32, w=0.35)
    x, y = f.P(0, 0.42)
    c.rrect(x - 3, y - 0.5, x + 3, y + 3.2, 0.5, fill=WHITE, stroke=OUT, w=0.6)
    c.line([(x, y), (x, y + 3)], OUT, 0.5)
    c.line([(4, 9), (12, 4)], (60, 50, 40), 1.6)  # hair tuft
    c.line([(8, 7), (14, 2.5 + 0.8 * wave(t))], (60, 50, 40), 1.3)


@smiley(F, "pirate", (36, 38), frames=12, dur=110)
def _(c, t):
    f = Face(c, 18, 21, 14)
    f.head()
    f.eye(0.34, -0.18, "oval", side=1, look=(0.03 * wave(t), 0))
    ex, ey = f.P(-0.34, -0.18)
    c.line([(5, 12), (ex, ey), (31, 25)], DARK, 0.8)
    c.ellipse(ex, ey, 4.2, 3.6, fill=DARK)
    f.mouth("smirk", v=0.38, w=0.5)
    # bandana
    c.poly([(4, 17)] + ellipse_points(18, 20, 15, 14, 0, 195, 345) + [(32, 17), (4, 17)], fill=C_RED,
           stroke=OUT, w=0.9)
    c.poly([(4, 17)] + ellipse_points(18, 20, 15, 14, 0, 195, 345)[::-1][::-1] + [(32, 17)],
           fill=C_RED, stroke=OUT, w=0.9)
    for k in range(4):
        c.circle(10 + k * 5, 10 + (k % 2) * 2, 1.0, fill=WHITE)
    sw = 2 * wave(t)
    c.poly([(31, 15), (36, 17 + sw), (34, 21 + sw)], fill=C_RED, stroke=OUT, w=0.7)
    c.circle(29, 28, 1.6, fill=None, stroke=C_GOLD, w=0.9)


@smiley(F, "cowboy", (42, 38), frames=10, dur=120)
def _(c, t):
    f = Face(c, 21, 22, 14, rot=4 * wave(t))
    f.head()
    f.eyes("half", v=-0.15, open=0.6)
    f.mouth("smirk", v=0.38, w=0.5)
    c.line([f.P(0.35, 0.3), (36, 30)], (200, 180, 80), 0.8)  # a straw
    with c.tf(ox=21, oy=11, rot=4 * wave(t)):
        c.poly(ellipse_points(21, 11, 20, 4, 0, 0, 180) + [(1, 11), (3, 7), (8, 10), (34, 10), (39, 7), (41, 11)],
               fill=(160, 100, 50), stroke=OUT, w=0.9)
        c.shaded_poly([(11, 10), (12, 0.5), (18, 2.5), (24, 2.5), (30, 0.5), (31, 10)], WOOD, stroke=OUT, w=0.9)
        c.poly([(11.5, 8), (30.5, 8), (30.7, 10), (11.3, 10)], fill=(90, 50, 20))


@smiley(F, "king", (36, 40), frames=12, dur=110)
def _(c, t):
    f = Face(c, 18, 24, 14)
    f.head()
    f.eyes("half", v=-0.15, open=0.6)
    f.mouth("smile", v=0.32, w=0.4)
    pts = [(8, 14), (8, 4), (12.5, 9), (18, 1.5), (23.5, 9), (28, 4), (28, 14)]
    c.shaded_poly(pts, GOLD, stroke=OUT, w=0.9)
    for x, y, col in ((8, 4, C_RED), (18, 1.5, C_BLUE), (28, 4, C_RED)):
        c.circle(x, y, 1.5, fill=col, stroke=OUT, w=0.5)
    c.circle(18, 10.5, 1.8, fill=C_GREEN, stroke=OUT, w=0.5)
    sparkle(c, 12 + 12 * t, 7, 2.4, col=WHITE)


@smiley(F, "wizard", (38, 46), frames=12, dur=100)
def _(c, t):
    f = Face(c, 17, 31, 13)
    f.head()
    f.eyes("oval", v=-0.25)
    # beard
    c.shaded_poly([(8, 33), (26, 33), (17, 46)], SNOW, stroke=(150, 150, 170), w=0.8)
    f.mouth("smile", v=0.25, w=0.35)
    c.poly([(3, 21), (31, 21), (21, 2), (15, 6)], fill=(70, 60, 170), stroke=OUT, w=0.9)
    c.ellipse(17, 21, 15, 2.5, fill=(80, 70, 190), stroke=OUT, w=0.9)
    star(c, 16, 14, 2.2, fill=C_YELLOW, stroke=None)
    # wand with sparkles
    c.line([(27, 38), (35, 28)], (80, 50, 30), 1.4)
    hand(c, 27, 38, 3)
    for k in range(3):
        p = (t + k / 3) % 1.0
        sparkle(c, 35 + 4 * math.cos(tau(p)), 27 - 8 * p, 2.2 * (1 - p) + 0.4, col=(255, 230, 80))


@smiley(F, "ninja", (36, 34), frames=12, dur=[100] * 12)
def _(c, t):
    f = Face(c, 18, 17, 15, skin=((90, 90, 100), (40, 40, 50), (15, 15, 20)), out=(10, 10, 14))
    f.head()
    # the eye slit shows the yellow face
    c.rrect(5, 10, 31, 19, 4, fill=YELLOW[1], stroke=(10, 10, 14), w=0.8)
    look = [-1, -1, 0, 1, 1, 0][int(t * 6)]
    f.eyes("angry", v=-0.15, look=(look * 0.06, 0), size=0.8)
    sw = 2 * wave(t, 2)
    c.line([(30, 11), (35, 8 + sw)], (40, 40, 50), 1.6)
    c.line([(30, 14), (35.5, 14 + sw)], (40, 40, 50), 1.6)
    c.rrect(3, 11.5, 33, 13, 0.5, fill=C_RED)


@smiley(F, "chef", (36, 44), frames=10, dur=110)
def _(c, t):
    f = Face(c, 18, 29, 13.5)
    f.head()
    f.eyes("happy", v=-0.2)
    f.mouth("smile", v=0.3, w=0.4)
    # moustache
    for s in (-1, 1):
        c.ellipse(18 + s * 3, 31, 3.5, 1.5, fill=(90, 50, 20), rot=-s * 15)
    c.shaded_poly(rrect_points(9, 10, 27, 20, 1), SNOW, stroke=(150, 150, 170), w=0.8)
    for x, y, r in ((11, 8, 5), (18, 5.5 + 0.6 * wave(t), 6), (25, 8, 5)):
        c.sphere(x, y, r, cols=SNOW, stroke=(150, 150, 170), w=0.8)
    c.rrect(9.3, 12, 26.7, 19.5, 0.5, fill=SNOW[1])


@smiley(F, "clown", (38, 36), frames=8, dur=100)
def _(c, t):
    for s in (-1, 1):
        for k in range(3):
            c.circle(19 + s * (14 + k * 1.5), 12 + k * 4, 3.8, fill=(255, 110, 30), stroke=(180, 60, 0), w=0.6)
    f = Face(c, 19, 19, 14, skin=SNOW, out=(120, 120, 140))
    f.head()
    f.eyes("oval", v=-0.25)
    for s in (-1, 1):
        c.poly([(19 + s * 4.8, 9), (19 + s * 5.8, 12.5), (19 + s * 4.8, 14), (19 + s * 3.8, 12.5)],
               fill=C_BLUE)
    f.mouth("grin", v=0.27, w=0.55)
    c.sphere(19, 19.5, 2.8 + 0.4 * bump(t, 2), cols=((255, 180, 170), C_RED, C_DKRED), stroke=OUT, w=0.6)


@smiley(F, "detective", (42, 40), frames=12, dur=110)
def _(c, t):
    f = Face(c, 18, 21, 14)
    f.head()
    f.eye(-0.34, -0.18, "half", side=-1, open=0.5)
    f.mouth("flat", v=0.42, w=0.3, u=-0.1)
    # deerstalker cap
    c.shaded_poly([(4, 15)] + ellipse_points(18, 16, 14, 11, 0, 180, 360) + [(32, 15)],
                  ((220, 200, 150), (170, 140, 90), (110, 90, 50)), stroke=OUT, w=0.9)
    c.poly([(26, 14), (35, 15), (31, 17)], fill=(150, 120, 80), stroke=OUT, w=0.7)
    # magnifier over the right eye
    mx = 26 + 2 * wave(t)
    my = 19 + wave(t, 1, 0.25)
    c.line([(mx + 4, my + 5), (mx + 10, my + 14)], (90, 60, 30), 2.2)
    c.circle(mx, my, 6, fill=(220, 240, 255, 255), stroke=(60, 60, 70), w=1.4)
    c.ellipse(mx + 0.5, my, 2.6, 3.6, fill=DARK)
    c.circle(mx - 0.5, my - 1.5, 0.9, fill=WHITE)


@smiley(F, "rocker", (40, 40), frames=8, dur=90)
def _(c, t):
    # mohawk
    for k in range(5):
        a = math.radians(-150 + k * 30)
        x, y = 18 + math.cos(a) * 11, 24 + math.sin(a) * 11
        c.poly([(x - 2.5, y + 2), (x + math.cos(a) * 9, y + math.sin(a) * 9 - 2 * bump(t, 2)), (x + 2.5, y + 2)],
               fill=C_PURPLE, stroke=OUT, w=0.7)
    f = Face(c, 18, 24 + 1.5 * bump(t, 2), 13.5)
    f.head()
    f.glasses("sun", v=-0.18)
    f.mouth("tongue", v=0.3, w=0.4, open=1.0)
    # "horns" hand sign
    x, y = 33, 26 - 2 * bump(t, 2)
    c.shaded_poly(rrect_points(x - 3.5, y - 2, x + 3.5, y + 4, 2), YELLOW, stroke=OUT, w=0.8)
    for dx in (-2, 2):
        c.shaded_poly(rrect_points(x + dx - 1.1, y - 9, x + dx + 1.1, y - 1, 1), YELLOW, stroke=OUT, w=0.7)


@smiley(F, "graduate", (38, 40), frames=10, dur=110)
def _(c, t):
    f = Face(c, 19, 24, 14)
    f.head()
    f.eyes("oval", v=-0.15)
    f.mouth("grin", v=0.3, w=0.45)
    c.poly([(3, 8), (19, 2), (35, 8), (19, 14)], fill=(40, 40, 50), stroke=OUT, w=0.8)
    c.poly([(9, 10.5), (29, 10.5), (28, 15), (10, 15)], fill=(50, 50, 60), stroke=OUT, w=0.8)
    sw = 2 * wave(t)
    c.line([(19, 8), (31, 9), (32 + sw * 0.3, 17)], C_GOLD, 0.9)
    c.poly([(31 + sw * 0.3, 16), (33 + sw * 0.3, 16), (33.5 + sw * 0.3, 20), (30.5 + sw * 0.3, 20)], fill=C_GOLD)
    # diploma
    c.rrect(28, 29, 38, 33, 2, fill=(250, 245, 225), stroke=OUT, w=0.7)
    c.line([(32, 29), (32, 33)], C_RED, 1.0)
    hand(c, 31, 32, 2.8)
