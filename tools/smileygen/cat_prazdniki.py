"""prazdniki: holidays."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "prazdniki"

PARTY = [C_RED, C_BLUE, C_GREEN, C_YELLOW, C_PINK, C_PURPLE, C_ORANGE]


def party_hat(c, x, y, h, rot=0.0, col=C_BLUE):
    with c.tf(ox=x, oy=y, rot=rot):
        pts = [(x - h * 0.42, y), (x, y - h), (x + h * 0.42, y)]
        c.poly(pts, fill=col, stroke=OUT, w=0.9)
        for k in range(2):
            yy = y - h * (0.3 + 0.3 * k)
            ww = h * 0.42 * (1 - (0.3 + 0.3 * k))
            c.line([(x - ww + 0.4, yy), (x + ww - 0.4, yy + 0.0)], C_YELLOW, 1.2)
        c.circle(x, y - h, h * 0.14, fill=C_YELLOW, stroke=OUT, w=0.6)


def santa_hat(c, x, y, r, rot=0.0, swing=0.0):
    with c.tf(ox=x, oy=y, rot=rot):
        tip = (x + r * 0.95 + swing, y - r * 0.55)
        c.shaded_poly([(x - r * 0.85, y), (x - r * 0.3, y - r * 0.95), (x + r * 0.4, y - r * 0.9), tip,
                       (x + r * 0.85, y)], ((255, 150, 140), (220, 30, 40), (150, 10, 20)), stroke=OUT, w=0.9)
        c.circle(tip[0], tip[1], r * 0.17, fill=WHITE, stroke=(150, 150, 160), w=0.6)
        c.rrect(x - r * 0.95, y - r * 0.2, x + r * 0.95, y + r * 0.14, r * 0.15, fill=WHITE,
                stroke=(150, 150, 160), w=0.6)


@smiley(F, "cake", (46, 52), frames=8, dur=100)
def _(c, t):
    f = Face(c, 23, 13, 12)
    f.head()
    f.eyes("happy", v=-0.2)
    f.mouth("grin", v=0.25, w=0.5, open=0.8 + 0.2 * bump(t, 2))
    party_hat(c, 16, 4, 9, rot=-25, col=C_PINK)
    # the cake
    top = 37
    c.shaded_poly(rrect_points(6, top, 40, top + 13, 2), ((255, 240, 220), (240, 200, 160), (200, 150, 110)),
                  stroke=OUT, w=1.0)
    c.poly([(6, top), (40, top), (40, top + 3.5)] + [(40 - k * 4.25, top + 3.5 + (2 if k % 2 else 0))
                                                    for k in range(9)] + [(6, top + 3.5)],
           fill=(255, 150, 190))
    c.line([(6, top), (40, top)], OUT, 1.0)
    for k in range(4):
        c.circle(11 + k * 8, top + 9, 1.2, fill=C_RED)
    for k in range(3):
        x = 13 + k * 10
        c.rrect(x - 1.2, top - 7, x + 1.2, top, 0.5, fill=[C_BLUE, C_GREEN, C_PURPLE][k], stroke=OUT, w=0.5)
        flame(c, x, top - 6.8, 5.5, t + k * 0.3, out=(200, 90, 0))
    hand(c, 5, top - 2, 3)
    hand(c, 41, top - 2, 3)


@smiley(F, "gift", (42, 44), frames=12, dur=[90] * 12, rep=9)
def _(c, t):
    f = Face(c, 21, 14, 12.5)
    f.head()
    f.eyes("star", v=-0.2, size=1.2, open=t)
    f.mouth("grin", v=0.25, w=0.5)
    shake = wave(t, 3) * (1 if t < 0.5 else 0)
    lid = max(0.0, (t - 0.5) * 2)
    bx, by = 21 + shake, 35
    c.shaded_poly(rrect_points(bx - 10, by - 6, bx + 10, by + 8, 1), ((150, 200, 255), (60, 120, 230),
                                                                      (30, 70, 160)), stroke=OUT, w=1.0)
    c.rrect(bx - 2, by - 6, bx + 2, by + 8, 0, fill=C_RED)
    c.poly(rrect_points(bx - 10, by - 6, bx + 10, by + 8, 1), stroke=OUT, w=1.0)
    ly = by - 6 - 6 * lid
    with c.tf(ox=bx, oy=ly, rot=-25 * lid):
        c.rrect(bx - 11.5, ly - 4, bx + 11.5, ly + 0.5, 1, fill=(70, 130, 240), stroke=OUT, w=1.0)
        c.rrect(bx - 2, ly - 4, bx + 2, ly + 0.5, 0, fill=C_RED)
        c.ellipse(bx - 3.5, ly - 6, 3.5, 2.2, fill=C_RED, stroke=OUT, w=0.7, rot=20)
        c.ellipse(bx + 3.5, ly - 6, 3.5, 2.2, fill=C_RED, stroke=OUT, w=0.7, rot=-20)
    if lid > 0:
        for k in range(4):
            a = math.radians(-150 + k * 40)
            d = 4 + 10 * lid
            sparkle(c, bx + math.cos(a) * d, by - 6 + math.sin(a) * d, 2.2, col=(255, 220, 40))
    hand(c, 8 + shake, 33, 3)
    hand(c, 34 + shake, 33, 3)


@smiley(F, "tree", (46, 60), frames=8, dur=160)
def _(c, t):
    cx = 23
    c.rrect(cx - 3, 50, cx + 3, 57, 0.5, fill=(140, 84, 36), stroke=OUT, w=0.9)
    tiers = [(46, 22, 14), (36, 17, 13), (26, 12, 12)]
    for base, half, h in tiers:
        pts = [(cx - half, base + 4)] + [(cx - half + k * half / 3, base + 4 + (1.5 if k % 2 else 0))
                                         for k in range(1, 6)] + [(cx + half, base + 4), (cx, base + 4 - h - 4)]
        c.shaded_poly(pts, ((150, 230, 120), (40, 160, 60), (10, 90, 30)), stroke=(20, 70, 20), w=1.0)
    star(c, cx, 9, 5.5 + 0.6 * wave(t, 2), fill=C_YELLOW, stroke=OUT, w=0.9)
    lights = [(-12, 47), (-4, 45), (6, 48), (14, 46), (-9, 38), (0, 36), (9, 39), (-5, 29), (5, 27), (0, 21)]
    for i, (dx, y) in enumerate(lights):
        on = (i + int(t * 8)) % 3 == 0
        col = PARTY[i % len(PARTY)]
        c.circle(cx + dx, y, 1.9 if on else 1.5, fill=col if on else mix(col, (60, 60, 60), 0.5),
                 stroke=OUT if on else None, w=0.4)
        if on:
            c.circle(cx + dx - 0.5, y - 0.5, 0.6, fill=WHITE)
    # little smiley gifts under the tree
    f = Face(c, 8, 52, 6)
    f.head()
    f.eyes("happy", v=-0.2)
    f.mouth("smile", v=0.3, w=0.5)
    c.rrect(33, 49, 43, 57, 0.8, fill=C_RED, stroke=OUT, w=0.8)
    c.rrect(37, 49, 39, 57, 0, fill=C_YELLOW)


@smiley(F, "fireworks", (112, 84), frames=16, dur=90)
def _(c, t):
    # a night sky postcard
    sky = rrect_points(1, 1, 111, 70, 6)
    c.shaded_poly(sky, ((60, 70, 150), (24, 30, 90), (10, 12, 40)), light=(0.0, 0.9))
    c.poly(sky, stroke=(20, 20, 50), w=1.2)
    for k in range(9):
        x, y = 8 + (k * 41) % 98, 6 + (k * 23) % 40
        sparkle(c, x, y, 1.3 + 0.8 * bump(t, 2, k / 9), col=(255, 255, 220))
    bursts = [(30, 24, 0.0, (255, 80, 80), (255, 220, 210)), (80, 22, 0.33, (255, 220, 60), (255, 255, 220)),
              (56, 36, 0.66, (90, 200, 255), (220, 245, 255))]
    for bx, by, ph, col, light in bursts:
        p = (t - ph) % 1.0
        if p < 0.25:  # the rocket on its way up
            k = p / 0.25
            y = lerp(68, by, k)
            for j in range(4):
                c.circle(bx + 0.6 * math.sin(j * 2.0), y + 2 + j * 2.5, 1.3 - j * 0.25, fill=(255, 170, 60))
            c.circle(bx, y, 1.7, fill=(255, 250, 220))
        else:
            k = (p - 0.25) / 0.75
            rad = 5 + 21 * (1 - (1 - k) ** 2.5)
            fade = 1 - k ** 2.5
            fall = 7 * k * k
            if k < 0.2:
                c.circle(bx, by, 7 * (1 - k * 5) + 1, fill=light)
            for j in range(14):
                a = tau(j / 14 + ph)
                for m in range(3):  # a trail of sparks along each ray
                    d = rad * (1 - m * 0.15)
                    x, y = bx + math.cos(a) * d, by + math.sin(a) * d + fall
                    r = (1.8 - m * 0.45) * fade
                    if r > 0.3:
                        c.circle(x, y, r, fill=light if m == 0 else mix(col, (20, 20, 60), 0.3 * m))
                if j % 2 == 0 and 0.1 < k < 0.7:
                    x, y = bx + math.cos(a) * rad * 1.12, by + math.sin(a) * rad * 1.12 + fall
                    sparkle(c, x, y, 2.4, col=(255, 255, 235))
    for x, ph in ((18, 0.0), (94, 0.5)):
        f = Face(c, x, 70, 12)
        f.head()
        f.eyes("happy", v=-0.2)
        f.mouth("grin", v=0.25, w=0.5, open=0.8 + 0.2 * bump(t, 2, ph))
        hand(c, x - 13, 64 - 4 * bump(t, 2, ph), 3)
        hand(c, x + 13, 64 - 4 * bump(t, 2, ph + 0.5), 3)


@smiley(F, "party_horn", (48, 36), frames=8, dur=90)
def _(c, t):
    f = Face(c, 16, 20, 13.5)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("kiss", v=0.35, u=0.4)
    f.blush(alpha=100)
    party_hat(c, 11, 9, 9, rot=-20, col=C_GREEN)
    k = bump(t, 2)
    length = 6 + 16 * k
    c.poly([(24, 23), (24, 26), (24 + length, 25.5 - 0), (24 + length, 23.5)], fill=C_BLUE, stroke=OUT, w=0.7)
    for j in range(int(length / 4)):
        c.line([(25.5 + j * 4, 23.4), (25.5 + j * 4, 26)], C_YELLOW, 0.9)
    if k < 0.5:
        c.arc(24 + length, 20, 3.5, 4.5, -90, 90, C_BLUE, 1.6)
    for j in range(3):
        p = (t + j / 3) % 1.0
        confetti(c, 30 + j * 5 + 10 * p, 8 + p * 20, 1.6, PARTY[j * 2], 200 * p + j * 40)


@smiley(F, "santa", (40, 46), frames=10, dur=110)
def _(c, t):
    f = Face(c, 20, 20, 13.5)
    f.head()
    f.eyes("happy", v=-0.25)
    f.blush(alpha=110, v=0.05)
    # beard
    pts = ellipse_points(20, 24, 14, 17, 0, 10, 170)
    c.shaded_poly([(6, 24)] + pts[::-1][::-1] + [(34, 24)], SNOW, stroke=(150, 150, 170), w=0.8)
    for k in range(5):
        c.circle(8 + k * 6, 34 + (k % 2) * 3, 3.5, fill=WHITE, stroke=(180, 180, 195), w=0.5)
    c.circle(15.5, 26, 3.2, fill=WHITE, stroke=(150, 150, 170), w=0.6)
    c.circle(24.5, 26, 3.2, fill=WHITE, stroke=(150, 150, 170), w=0.6)
    f.mouth("o", v=0.48, w=0.3, open=0.4 + 0.5 * bump(t, 3))
    c.circle(20, 23.5, 2.1, fill=(250, 130, 110), stroke=OUT, w=0.5)
    santa_hat(c, 20, 10, 14, swing=2 * wave(t))


@smiley(F, "snowman", (40, 50), frames=12, dur=120)
def _(c, t):
    for k in range(6):
        p = (t + k / 6) % 1.0
        x = 4 + k * 6.5 + 1.5 * math.sin(tau(p) + k)
        star(c, x, p * 50, 1.5, fill=(210, 230, 255), stroke=None, n=6, inner=0.3, rot=p * 60)
    c.sphere(20, 38, 11, cols=SNOW, stroke=(90, 110, 150), w=1.0)
    for k in range(3):
        c.circle(20, 32 + k * 4, 1.0, fill=DARK)
    f = Face(c, 20, 19, 10, skin=SNOW, out=(90, 110, 150))
    f.head()
    f.eyes("dot", v=-0.2, size=1.3)
    f.mouth("smile", v=0.35, w=0.45)
    c.poly([(20, 19.5), (27, 21 + 0.5 * wave(t)), (20, 22)], fill=C_ORANGE, stroke=OUT, w=0.5)
    # scarf and arms
    c.rrect(11, 27, 29, 30.5, 1.5, fill=C_RED, stroke=OUT, w=0.7)
    c.poly([(24, 29), (27, 29), (28, 36), (25, 36)], fill=C_RED, stroke=OUT, w=0.7)
    c.line([(10, 35), (3, 28 - 3 * bump(t, 2))], (120, 70, 30), 1.2)
    c.line([(30, 35), (37, 29)], (120, 70, 30), 1.2)
    # bucket hat
    c.poly([(14, 11), (26, 11), (24, 3), (16, 3)], fill=(60, 60, 70), stroke=OUT, w=0.8)


@smiley(F, "champagne", (48, 44), frames=10, dur=100)
def _(c, t):
    f = Face(c, 17, 18, 13.5)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("grin", v=0.25, w=0.5)
    k = bump(t)
    gx, gy = 36, 22 - 5 * k
    with c.tf(ox=gx, oy=gy + 8, rot=15 * k):
        c.poly([(gx - 4.5, gy - 8), (gx + 4.5, gy - 8), (gx + 3.2, gy + 2), (gx - 3.2, gy + 2)],
               fill=(255, 230, 120, 255), stroke=OUT, w=0.8)
        c.line([(gx, gy + 2), (gx, gy + 10)], (200, 200, 210), 1.2)
        c.ellipse(gx, gy + 10.5, 4, 1, fill=(220, 220, 230), stroke=OUT, w=0.6)
        for j in range(3):
            p = (t * 2 + j / 3) % 1.0
            c.circle(gx - 2 + j * 2, gy + 1 - p * 8, 0.7, fill=WHITE)
    hand(c, gx + 0.5, gy + 6, 3.1)
    for j in range(2):
        sparkle(c, 42 - j * 12, 5 + j * 3, 1 + 2 * bump(t, 2, j / 2), col=(255, 220, 60))


@smiley(F, "balloons", (44, 58), frames=12, dur=120)
def _(c, t):
    cols = [(C_RED, -8, 14), (C_BLUE, 0, 9), (C_GREEN, 8, 15)]
    hx, hy = 32, 38
    for i, (col, dx, y) in enumerate(cols):
        sx = 24 + dx + 1.5 * wave(t, 1, i / 3)
        sy = y + 1.2 * wave(t, 1, i / 3 + 0.25)
        c.line([(hx, hy), (sx, sy + 8)], (90, 90, 100), 0.6, caps=False)
        c.sphere(sx, sy, 6, 7.5, cols=(mix(col, WHITE, 0.6), col, mix(col, (0, 0, 0), 0.3)), stroke=OUT, w=0.8)
        c.poly([(sx - 1.2, sy + 8.4), (sx + 1.2, sy + 8.4), (sx, sy + 7)], fill=col)
    f = Face(c, 17, 44, 12.5)
    f.head()
    f.eyes("oval", v=-0.25, look=(0.04, -0.08))
    f.mouth("grin", v=0.25, w=0.45)
    hand(c, hx, hy, 3)


@smiley(F, "valentine", (40, 38), frames=8, dur=110)
def _(c, t):
    f = Face(c, 15, 20, 13.5)
    f.head()
    f.eyes("heart", v=-0.2, size=1.1 + 0.15 * bump(t, 2))
    f.mouth("smile", v=0.33, w=0.45)
    f.blush(alpha=110)
    s = 1 + 0.15 * bump(t, 2)
    heart(c, 31, 22, 7 * s, fill=C_RED, stroke=C_DKRED, w=0.9)
    hand(c, 27, 29, 3)
    hand(c, 36, 29, 3)
    heart(c, 34, 5 - 2 * bump(t), 2.5, fill=C_PINK, stroke=None)


@smiley(F, "pumpkin", (40, 40), frames=8, dur=[120] * 8)
def _(c, t):
    cols = ((255, 210, 120), (250, 130, 20), (190, 70, 0))
    for dx in (-8, 8, 0):
        c.sphere(20 + dx, 23, 9 if dx else 10, 13, cols=cols, stroke=(120, 50, 0), w=1.0)
    c.poly([(19, 10.5), (21.5, 10.5), (23, 5), (21, 4)], fill=(90, 140, 40), stroke=OUT, w=0.8)
    glow = (255, 240, 120) if (int(t * 8) % 4) else (255, 200, 60)
    for s in (-1, 1):
        c.poly([(20 + s * 3, 20), (20 + s * 10, 20), (20 + s * 6.5, 14)], fill=glow, stroke=(120, 50, 0), w=0.6)
    pts = [(9, 26)] + [(9 + k * 2.75, 26 + (3 if k % 2 else 1) + 2 * math.sin(math.pi * k / 8)) for k in range(1, 8)] + \
        [(31, 26), (27, 31)] + [(27 - k * 2.33, 31 + (2 if k % 2 else 3.2)) for k in range(1, 6)] + [(13, 31)]
    c.poly(pts, fill=glow, stroke=(120, 50, 0), w=0.6)


@smiley(F, "confetti", (44, 44), frames=12, dur=90)
def _(c, t):
    for k in range(10):
        p = (t + k * 0.29) % 1.0
        x = 4 + (k * 37) % 38 + 3 * math.sin(tau(p) + k)
        confetti(c, x, -2 + p * 46, 1.9, PARTY[k % len(PARTY)], 360 * p + k * 30)
    f = Face(c, 22, 26, 13.5)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("laugh", v=0.18, w=0.55, open=0.8 + 0.2 * bump(t, 2))
    hand(c, 7, 18 - 3 * bump(t, 2), 3.2)
    hand(c, 37, 18 - 3 * bump(t, 2, 0.5), 3.2)


@smiley(F, "easter_egg", (44, 40), frames=10, dur=110)
def _(c, t):
    f = Face(c, 15, 21, 13.5)
    f.head()
    f.eyes("oval", v=-0.2, look=(0.06, 0.03))
    f.mouth("smile", v=0.33, w=0.45)
    rot = 10 * wave(t)
    with c.tf(ox=33, oy=24, rot=rot):
        pts = ellipse_points(33, 24, 7.5, 10)
        c.shaded_poly(pts, ((255, 220, 240), (240, 110, 170), (170, 50, 110)), stroke=OUT, w=0.9)
        c.line([(26.5, 20), (29, 18), (31, 20), (33, 18), (35, 20), (37, 18), (39.5, 20)], C_YELLOW, 1.2)
        c.line([(26.2, 27), (39.8, 27)], (120, 200, 255), 1.6)
        for k in range(3):
            c.circle(29 + k * 4, 31.2, 1.0, fill=WHITE)
    hand(c, 27, 31, 3)
