"""zlost: anger."""

from .kit import *  # noqa: F401,F403
from .letters import draw_text
from .registry import smiley

F = "zlost"

HOT = ((255, 220, 160), (255, 150, 60), (220, 70, 20))


def skin_between(a, b, k):
    return tuple(mix(x, y, k) for x, y in zip(a, b))


@smiley(F, "angry", (34, 34), frames=8, dur=90)
def _(c, t):
    f = Face(c, 17, 17, 15, skin=skin_between(YELLOW, RED, 0.35 + 0.3 * bump(t)))
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("frown", v=0.48, w=0.4)


@smiley(F, "furious", (38, 38), frames=6, dur=60)
def _(c, t):
    f = Face(c, 19 + 1.2 * wave(t, 2), 20, 15, skin=RED)
    f.head()
    f.brows("angry", v=-0.42, length=0.3)
    f.eyes("angry", v=-0.16)
    f.mouth("teeth", v=0.42, w=0.45)
    for s in (-1, 1):
        p = (t * 2) % 1.0
        puff(c, 19 + s * (14 + 4 * p), 8 - 5 * p, 2 + 2.5 * p, alpha=int(255 * (1 - p) ** 0.5),
             out=(140, 140, 150))


@smiley(F, "shout", (40, 38), frames=8, dur=80)
def _(c, t):
    f = Face(c, 17, 19, 15, skin=skin_between(YELLOW, RED, 0.5))
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("angry", v=-0.22)
    f.mouth("shout", v=0.3, w=0.45, open=0.8 + 0.2 * bump(t, 2))
    for k in range(3):
        a = math.radians(-30 + k * 30)
        d = 17 + 3 * bump(t, 2)
        c.line([(17 + math.cos(a) * d, 22 + math.sin(a) * d), (17 + math.cos(a) * (d + 4), 22 + math.sin(a) * (d + 4))],
               C_RED, 1.3)


@smiley(F, "steam", (40, 40), frames=8, dur=90)
def _(c, t):
    f = Face(c, 20, 24, 14, skin=skin_between(YELLOW, RED, 0.6))
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("frown", v=0.48, w=0.35)
    for k in range(3):
        p = (t + k / 3) % 1.0
        x = 20 + (k - 1) * 8 + 2 * math.sin(tau(p))
        puff(c, x, 9 - 8 * p, 2 + 3 * p, alpha=int(255 * (1 - p) ** 0.6), out=(150, 150, 160))


@smiley(F, "grr", (36, 36), frames=6, dur=60)
def _(c, t):
    f = Face(c, 18 + 0.8 * wave(t, 3), 18 + 0.5 * wave(t, 2), 15, skin=skin_between(YELLOW, RED, 0.45))
    f.head()
    f.brows("angry", v=-0.45, length=0.28)
    f.eyes("angry", v=-0.18)
    f.mouth("teeth", v=0.42, w=0.5)
    for s in (-1, 1):
        x, y = f.P(s * 0.75, -0.75)
        c.line([(x, y), (x + s * 2, y - 2)], C_DKRED, 1.1)
        c.line([(x + s * 2.5, y + 1), (x + s * 4, y - 0.5)], C_DKRED, 1.1)


@smiley(F, "hammer", (44, 42), frames=8, dur=[80, 80, 80, 60, 200, 80, 80, 80])
def _(c, t):
    ang = -40 + 120 * t / 0.5 if t < 0.5 else 80 - 120 * (t - 0.5) / 0.5
    with c.tf(ox=30, oy=30, rot=-ang):
        c.line([(30, 30), (30, 10)], (200, 150, 90), 2.4)
        c.shaded_poly(rrect_points(24, 3, 36, 11, 1.5), SILVER, stroke=OUT, w=0.9)
    f = Face(c, 16, 24, 14, skin=skin_between(YELLOW, RED, 0.4))
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("grin", v=0.28, w=0.45)
    hand(c, 30, 30, 3.3)


@smiley(F, "fire", (40, 46), frames=8, dur=80)
def _(c, t):
    for k, (dx, s) in enumerate(((-11, 22), (11, 22), (-5, 32), (6, 30), (0, 38))):
        flame(c, 20 + dx, 44, s, t + k * 0.23, out=(200, 60, 0))
    f = Face(c, 20, 31, 12.5, skin=RED)
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("teeth", v=0.42, w=0.45)


@smiley(F, "explode", (64, 60), frames=12, dur=[110] * 6 + [70] * 6, rep=7)
def _(c, t):
    if t < 0.5:  # swelling and turning red
        k = t / 0.5
        f = Face(c, 32, 32, 14 + 6 * k * k, skin=skin_between(YELLOW, RED, k))
        f.head()
        f.brows("angry", v=-0.45)
        f.eyes("angry", v=-0.18)
        f.mouth("teeth", v=0.42, w=0.45)
        for s in (-1, 1):
            if k > 0.5:
                c.line([(32 + s * 22, 10), (32 + s * 25, 6)], C_RED, 1.2)
    else:  # boom
        k = (t - 0.5) / 0.5
        r = 14 + 16 * k
        c.poly(star_points(32, 32, r * 1.1, k * 20, 12, 0.62), fill=C_YELLOW, stroke=C_RED, w=1.5)
        c.poly(star_points(32, 32, r * 0.7, k * 20 + 15, 12, 0.6), fill=(255, 250, 210))
        for j in range(8):
            a = tau(j / 8)
            d = 8 + 24 * k
            c.sphere(32 + math.cos(a) * d, 32 + math.sin(a) * d, 2.2, cols=RED, stroke=OUT, w=0.5)
        if k < 0.6:
            draw_text(c, "!", 32, 39, 14, C_RED, weight=0.2)


@smiley(F, "fist", (40, 36), frames=8, dur=90)
def _(c, t):
    f = Face(c, 16, 19, 14, skin=skin_between(YELLOW, RED, 0.4))
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("frown", v=0.45, w=0.35)
    k = bump(t, 2)
    x, y = 32, 17 - 4 * k
    with c.tf(ox=x, oy=y, rot=20 * k):
        c.shaded_poly(rrect_points(x - 5.5, y - 5, x + 5.5, y + 5, 3), YELLOW, stroke=OUT, w=0.9)
        for j in range(1, 4):
            c.line([(x - 5.5 + j * 2.75, y - 5), (x - 5.5 + j * 2.75, y - 2)], OUT, 0.7)
        c.line([(x - 4, y + 1), (x + 2, y + 1)], OUT, 0.7)


@smiley(F, "swear", (48, 40), frames=8, dur=120)
def _(c, t):
    f = Face(c, 16, 24, 14, skin=skin_between(YELLOW, RED, 0.5))
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("shout", v=0.32, w=0.35, open=0.7 + 0.3 * bump(t, 2))
    # speech bubble with scribbled symbols
    c.rrect(24, 1, 47, 17, 5, fill=WHITE, stroke=OUT, w=0.9)
    c.poly([(28, 15), (31, 16), (24, 22)], fill=WHITE)
    c.line([(28.5, 16.5), (24, 22), (31.5, 16.5)], OUT, 0.9)
    k = int(t * 8)
    syms = ["#", "@", "!", "*", "$", "%"]
    for i in range(4):
        sym = syms[(k + i * 2) % len(syms)]
        x, y = 28.5 + i * 5, 9
        col = [C_RED, C_BLUE, C_DKGREEN, C_PURPLE][i]
        if sym == "#":
            c.line([(x - 1, y - 3), (x - 1.6, y + 3)], col, 0.9)
            c.line([(x + 1.2, y - 3), (x + 0.6, y + 3)], col, 0.9)
            c.line([(x - 2.2, y - 1), (x + 2, y - 1)], col, 0.9)
            c.line([(x - 2.4, y + 1.2), (x + 1.8, y + 1.2)], col, 0.9)
        elif sym == "@":
            c.arc(x, y, 2.3, 2.6, -30, 300, col, 0.9)
            c.circle(x, y, 0.9, stroke=col, w=0.8)
        elif sym == "!":
            c.line([(x, y - 3), (x, y + 1)], col, 1.1)
            c.circle(x, y + 2.6, 0.6, fill=col)
        elif sym == "*":
            for a in (0, 60, 120):
                r = math.radians(a)
                c.line([(x - math.cos(r) * 2.5, y - math.sin(r) * 2.5), (x + math.cos(r) * 2.5, y + math.sin(r) * 2.5)],
                       col, 0.9)
        elif sym == "$":
            c.line([(x + 1.5, y - 2), (x - 1.5, y - 2), (x - 1.5, y), (x + 1.5, y), (x + 1.5, y + 2), (x - 1.5, y + 2)],
                   col, 0.9)
            c.line([(x, y - 3.2), (x, y + 3.2)], col, 0.7)
        else:
            c.circle(x - 1.3, y - 1.6, 0.8, stroke=col, w=0.7)
            c.circle(x + 1.3, y + 1.6, 0.8, stroke=col, w=0.7)
            c.line([(x + 2, y - 2.8), (x - 2, y + 2.8)], col, 0.8)


@smiley(F, "evil_grin", (34, 34), frames=12, dur=[110] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.brows("angry", v=-0.5, length=0.28)
    f.eyes("angry", v=-0.18, look=(0.04 * wave(t), 0))
    f.mouth("grin", v=0.22, w=0.55, open=0.75)
    for s in (-1, 1):
        x, y = f.P(s * 0.55, 0.17)
        c.line([(x, y), (x + s * 1.5, y - 1.5)], OUT, 0.8)
    sparkle(c, 24, 25, 2.6 * pulse(t, 0.5, 0.15) + 0.01, col=WHITE)


@smiley(F, "stomp", (40, 44), frames=8, dur=[80, 80, 80, 80, 80, 80, 60, 160], rep=7)
def _(c, t):
    h = math.sin(math.pi * t) if t < 0.85 else 0.0
    hit = t >= 0.85
    f = Face(c, 20, 28 - 8 * h, 13, skin=skin_between(YELLOW, RED, 0.5))
    f.head(rx=1.08 if hit else 1.0, ry=0.92 if hit else 1.0)
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("teeth", v=0.42, w=0.4)
    hand(c, 5, 24 - 10 * h, 3)
    hand(c, 35, 24 - 10 * h, 3)
    c.line([(2, 42.5), (38, 42.5)], (120, 100, 80), 1.2)
    if hit:
        for s in (-1, 1):
            puff(c, 20 + s * 14, 39, 3.5, col=(236, 226, 210), out=(140, 120, 100))
            c.line([(20 + s * 8, 36), (20 + s * 11, 33)], OUT, 1.0)


@smiley(F, "kick", (44, 40), frames=8, dur=[90, 90, 90, 60, 150, 90, 90, 90])
def _(c, t):
    k = bump(t)
    f = Face(c, 16, 16, 13, skin=skin_between(YELLOW, RED, 0.4))
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.18)
    f.mouth("teeth", v=0.42, w=0.35)
    c.line([(15, 29), (14, 38)], OUT, 1.8)
    c.ellipse(13.5, 38.5, 3, 1.6, fill=C_DKBROWN, stroke=OUT, w=0.6)
    a = math.radians(80 - 80 * k)
    fx, fy = 17 + math.cos(a) * 10, 29 + math.sin(a) * 10
    c.line([(17, 29), (fx, fy)], OUT, 1.8)
    c.ellipse(fx + 1.4, fy, 3, 1.6, fill=C_DKBROWN, stroke=OUT, w=0.6)
    if k > 0.7:
        star(c, fx + 6, fy, 3.5, fill=C_YELLOW, stroke=OUT, w=0.6)
