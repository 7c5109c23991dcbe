"""ocenka: rating - thumbs, applause, scores."""

from .kit import *  # noqa: F401,F403
from .letters import draw_text
from .registry import smiley

F = "ocenka"


def card(c, x, y, w, h, text, col=DARK, bg=WHITE, rot=0.0):
    """A score card on a stick, held at (x, y + h / 2)."""
    with c.tf(ox=x, oy=y + h / 2, rot=rot):
        c.line([(x, y + h / 2), (x, y + h / 2 + 8)], C_BROWN, 1.6)
        c.rrect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 1.5, fill=bg, stroke=OUT, w=1.0)
        draw_text(c, text, x, y + h * 0.3, h * 0.6, col, weight=0.2)


@smiley(F, "thumbs_up", (40, 36), frames=10, dur=100)
def _(c, t):
    f = Face(c, 16, 19, 14)
    f.head()
    f.eyes(("oval", "happy"), v=-0.2)
    f.mouth("smile", v=0.32, w=0.45)
    thumb(c, 32, 23 - 2 * bump(t, 2), 7.5, up=True, rot=5 * wave(t, 2))


@smiley(F, "thumbs_down", (40, 36), frames=10, dur=110)
def _(c, t):
    f = Face(c, 16, 17, 14)
    f.head()
    f.brows("angry", v=-0.5)
    f.eyes("half", v=-0.15, open=0.6)
    f.mouth("frown", v=0.45, w=0.4)
    thumb(c, 32, 22 + 2 * bump(t, 2), 7.5, up=False, rot=-5 * wave(t, 2))


@smiley(F, "two_thumbs", (64, 40), frames=10, dur=90)
def _(c, t):
    f = Face(c, 32, 22, 15, rot=4 * wave(t))
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("grin", v=0.22, w=0.55)
    b = bump(t, 2)
    thumb(c, 10, 24 - 3 * b, 8, rot=-15 + 8 * b)
    with c.tf(ox=54, oy=24, sx=-1, sy=1):
        thumb(c, 54, 24 - 3 * b, 8, rot=-15 + 8 * b)
    for k in range(3):
        sparkle(c, 8 + k * 24, 6 + (k % 2) * 3, 1.5 + 2 * bump(t, 2, k / 3), col=(255, 220, 40))


@smiley(F, "applause", (40, 38), frames=6, dur=70)
def _(c, t):
    f = Face(c, 20, 16, 13.5)
    f.head()
    f.eyes("happy", v=-0.22)
    f.mouth("grin", v=0.25, w=0.5)
    k = bump(t)
    for s in (-1, 1):
        x = 20 + s * (1.8 + 5 * k)
        with c.tf(ox=x, oy=31, rot=s * (10 + 20 * k)):
            c.shaded_poly(ellipse_points(x, 31, 3.4, 5.5), YELLOW, stroke=OUT, w=0.9)
    if k < 0.3:
        for a in (-25, 5, 155, 185):
            r = math.radians(a)
            c.line([(20 + math.cos(r) * 8, 31 + math.sin(r) * 8),
                    (20 + math.cos(r) * 11.5, 31 + math.sin(r) * 11.5)], C_ORANGE, 1.1)


@smiley(F, "score_10", (44, 44), frames=10, dur=110)
def _(c, t):
    f = Face(c, 16, 29, 13)
    f.head()
    f.eyes("oval", v=-0.2, look=(0.05, -0.06))
    f.mouth("smile", v=0.32, w=0.45)
    card(c, 31, 12 - 1.5 * bump(t, 2), 22, 14, "10", col=C_DKGREEN, rot=6 * wave(t))
    hand(c, 30, 28, 3.2)


@smiley(F, "grade_5", (44, 44), frames=10, dur=110)
def _(c, t):
    f = Face(c, 16, 29, 13)
    f.head()
    f.eyes("happy", v=-0.2)
    f.mouth("grin", v=0.25, w=0.45)
    with c.tf(ox=31, oy=19, rot=6 * wave(t)):
        c.line([(31, 19), (31, 27)], C_BROWN, 1.6)
        c.rrect(22, 1, 40, 19, 1.5, fill=WHITE, stroke=OUT, w=1.0)
        # a red "5" with a flourish, as teachers write it
        c.line([(35, 4.5), (30, 4.5), (29, 9.5)] + ellipse_points(31.6, 12.3, 3.4, 3.4, 0, -120, 140),
               C_RED, 1.8)
        c.line([(36.5, 8), (38.5, 6), (37, 11)], C_RED, 1.0)
    hand(c, 30, 28, 3.2)


@smiley(F, "grade_2", (44, 44), frames=10, dur=110)
def _(c, t):
    f = Face(c, 16, 29, 13)
    f.head()
    f.brows("angry", v=-0.52)
    f.eyes("half", v=-0.18, open=0.55)
    f.mouth("frown", v=0.45, w=0.35)
    with c.tf(ox=31, oy=19, rot=-8 * bump(t, 2)):
        c.line([(31, 19), (31, 27)], C_BROWN, 1.6)
        c.rrect(22, 1, 40, 19, 1.5, fill=WHITE, stroke=OUT, w=1.0)
        c.line(ellipse_points(31, 7.2, 3.3, 3.0, 0, -170, 20) + [(27.5, 15.5), (35, 15.5)], C_RED, 1.8)
    hand(c, 30, 28, 3.2)


@smiley(F, "stars_5", (96, 42), frames=12, dur=[120] * 11 + [900], rep=11)
def _(c, t):
    f = Face(c, 16, 22, 14)
    f.head()
    f.eyes("happy", v=-0.2)
    f.mouth("grin", v=0.25, w=0.5)
    n = int(t * 12)
    for k in range(5):
        x, y = 42 + k * 12.5, 22
        lit = n > k * 2
        if lit:
            glow = 1.0 + 0.25 * (n == k * 2 + 1)
            star(c, x, y, 6.2 * glow, fill=C_YELLOW, stroke=OUT, w=1.0, inner=0.48)
            star(c, x - 1, y - 1.2, 2.3 * glow, fill=(255, 250, 200), stroke=None, inner=0.5)
        else:
            star(c, x, y, 6.2, fill=(200, 200, 205), stroke=(120, 120, 130), w=1.0, inner=0.48)


@smiley(F, "okay", (40, 36), frames=10, dur=110)
def _(c, t):
    f = Face(c, 16, 18, 14)
    f.head()
    f.eyes(("happy", "oval"), v=-0.2)
    f.mouth("smile", v=0.32, w=0.45)
    x, y = 32, 22 + 1.5 * wave(t)
    w = 0.9
    # three fingers up and a ring of thumb and index finger
    for k in range(3):
        c.shaded_poly(rrect_points(x - 1 + k * 2.6, y - 12 + k * 0.6, x + 1.6 + k * 2.6, y - 2, 1.3),
                      YELLOW, stroke=OUT, w=w)
    c.shaded_poly(ellipse_points(x, y + 2, 5.5, 5), YELLOW, stroke=OUT, w=w)
    c.circle(x - 3.5, y + 1.5, 3.4, fill=YELLOW[1], stroke=OUT, w=1.1)
    c.circle(x - 3.5, y + 1.5, 1.4, fill=None, stroke=OUT, w=0.8)
    sparkle(c, 37, 6 + 2 * bump(t), 2 + bump(t) * 1.5, col=(255, 230, 60))


@smiley(F, "so_so", (40, 36), frames=10, dur=100)
def _(c, t):
    f = Face(c, 16, 18, 14)
    f.head()
    f.brow(-0.34, -0.55, -10)
    f.brow(0.34, -0.55, 10)
    f.eyes("oval", v=-0.2, look=(0.04 * wave(t), 0))
    f.mouth("wavy", v=0.42, w=0.35, open=t)
    with c.tf(ox=32, oy=22, rot=22 * wave(t)):
        c.shaded_poly(rrect_points(26, 17, 38, 27, 3), YELLOW, stroke=OUT, w=0.9)
        for k in range(3):
            c.line([(29 + k * 3, 17.8), (29 + k * 3, 21)], OUT, 0.7)


@smiley(F, "hat_tip", (38, 40), frames=12, dur=[110] * 12, rep=6)
def _(c, t):
    k = pulse(t, 0.5, 0.3)
    f = Face(c, 17, 24, 14, rot=-8 * k)
    f.head()
    f.eyes("closed" if k > 0.4 else "oval", v=-0.15)
    f.mouth("smile", v=0.35, w=0.45)
    hx, hy = 17 + 4 * k, 11 - 7 * k
    with c.tf(ox=hx, oy=hy, rot=-20 * k):
        c.ellipse(hx, hy + 1, 15, 3.2, fill=(50, 50, 60), stroke=OUT, w=0.9)
        c.rrect(hx - 9, hy - 11, hx + 9, hy + 1, 2, fill=(60, 60, 72), stroke=OUT, w=0.9)
        c.poly([(hx - 9, hy - 3), (hx + 9, hy - 3), (hx + 9, hy - 0.5), (hx - 9, hy - 0.5)],
               fill=(200, 40, 50))
    hand(c, hx + 11, hy + 1, 3.2)


@smiley(F, "number_one", (40, 46), frames=10, dur=110)
def _(c, t):
    f = Face(c, 16, 31, 13)
    f.head()
    f.eyes("oval", v=-0.2, look=(0.04, -0.06))
    f.mouth("grin", v=0.25, w=0.45)
    # big foam finger
    with c.tf(ox=30, oy=34, rot=10 * wave(t)):
        c.shaded_poly(rrect_points(25.5, 2, 31.5, 24, 3), ((150, 200, 255), (40, 110, 220), (20, 60, 150)),
                      stroke=OUT, w=1.0)
        c.shaded_poly(rrect_points(22, 18, 38, 35, 5), ((150, 200, 255), (40, 110, 220), (20, 60, 150)),
                      stroke=OUT, w=1.0)
        draw_text(c, "1", 30, 31.5, 9, WHITE, weight=0.22)
    for k in range(2):
        sparkle(c, 20 + k * 18, 8 + k * 4, 1.5 + 2 * bump(t, 1, k / 2), col=(255, 220, 40))
