"""tabli4ki: a smiley with a sign."""

from .kit import *  # noqa: F401,F403
from .letters import draw_text, text_width
from .registry import smiley

F = "tabli4ki"

BOARD_WHITE = ((255, 255, 255), (250, 246, 232), (222, 210, 180))
BOARD_GREEN = ((190, 250, 170), (70, 180, 70), (30, 120, 40))
BOARD_RED = ((255, 190, 170), (230, 50, 40), (160, 20, 10))
BOARD_BLUE = ((190, 225, 255), (60, 130, 230), (30, 70, 170))
BOARD_YELLOW = ((255, 252, 210), (255, 222, 80), (230, 170, 20))
FRAME = (110, 66, 26)

CAP = 14.0


def board_size(text, cap=CAP):
    w = text_width(text) * cap / 10 + cap * 1.5
    return max(70.0, w), cap * 2.1


def board(c, x0, y0, w, h, text, bg, fg, cap=CAP, outline=None):
    c.shaded_poly(rrect_points(x0, y0, x0 + w, y0 + h, 3), bg, light=(-0.3, -0.5))
    c.poly(rrect_points(x0, y0, x0 + w, y0 + h, 3), stroke=FRAME, w=1.6)
    c.poly(rrect_points(x0 + 2, y0 + 2, x0 + w - 2, y0 + h - 2, 1.8), stroke=mix(bg[2], WHITE, 0.3), w=0.6)
    base = y0 + h / 2 + cap / 2
    if any(ch in text for ch in "ру"):
        base -= cap * 0.12  # room for the descenders
    draw_text(c, text, x0 + w / 2, base, cap, fg, weight=0.19, outline=outline)


def held_up(name, text, bg, fg, face_fn, frames=10, dur=110, hop=False):
    """The sign raised over the head with both hands."""
    bw, bh = board_size(text)
    W = int(round(bw + 10))
    H = int(round(bh + 36))

    @smiley(F, name, (W, H), frames=frames, dur=dur)
    def _(c, t):
        lift = 2.5 * bump(t, 2)
        jump = 4 * abs(math.sin(math.pi * t)) if hop else 0.0
        x0, y0 = (W - bw) / 2, 2 + (2.5 - lift) - jump * 0.5
        cx = W / 2
        for s in (-1, 1):
            c.line([(cx + s * 5, y0 + bh), (cx + s * 5, y0 + bh + 6)], FRAME, 1.8)
        board(c, x0, y0, bw, bh, text, bg, fg)
        f = Face(c, cx, H - 15 - jump, 13.5)
        f.head()
        face_fn(f, t)
        for s in (-1, 1):
            hand(c, cx + s * 13, y0 + bh + 1, 3.4)


def on_stick(name, text, bg, fg, face_fn, frames=10, dur=100, swing=10):
    """The sign on a stick, held to the side and waved."""
    bw, bh = board_size(text)
    W = int(round(bw + 30))
    H = int(round(bh + 34))

    @smiley(F, name, (W, H), frames=frames, dur=dur)
    def _(c, t):
        px, py = 29, H - 9
        f = Face(c, 15, H - 17, 13.5)
        f.head()
        face_fn(f, t)
        with c.tf(ox=px, oy=py, rot=swing * wave(t)):
            c.line([(px, py + 2), (px, 3 + bh / 2)], FRAME, 2.0)
            board(c, W - bw - 4, 3, bw, bh, text, bg, fg)
        hand(c, px, py, 3.4)


def behind(name, text, bg, fg, face_fn, frames=10, dur=110):
    """The smiley peeks over the sign and holds its top edge."""
    bw, bh = board_size(text)
    W = int(round(bw + 8))
    H = int(round(bh + 27))

    @smiley(F, name, (W, H), frames=frames, dur=dur)
    def _(c, t):
        cx = W / 2
        peek = 1.5 * bump(t)
        f = Face(c, cx, 16 - peek, 14)
        f.head()
        face_fn(f, t)
        y0 = H - bh - 2
        board(c, (W - bw) / 2, y0, bw, bh, text, bg, fg)
        for s in (-1, 1):
            hand(c, cx + s * 14, y0 + 1, 3.4)


def happy(f, t):
    f.eyes("oval", v=-0.2, open=1.0 - pulse(t, 0.8, 0.06))
    f.mouth("grin", v=0.25, w=0.5)


def glad(f, t):
    f.eyes("happy", v=-0.2)
    f.mouth("laugh", v=0.18, w=0.55, open=0.8 + 0.2 * bump(t, 2))


def smile(f, t):
    f.eyes("oval", v=-0.2, open=1.0 - pulse(t, 0.5, 0.06))
    f.mouth("smile", v=0.32, w=0.45)


def stern(f, t):
    f.brows("angry", v=-0.5)
    f.eyes("angry", v=-0.18)
    f.mouth("frown", v=0.46, w=0.38)


def grumpy(f, t):
    f.brows("flat", v=-0.5, tilt=14)
    f.eyes("half", v=-0.15, open=0.55, look=(0.04 * wave(t), 0))
    f.mouth("flat", v=0.42, w=0.35)


def amazed(f, t):
    f.brows("up", v=-0.62)
    f.eyes("wide", v=-0.18)
    f.mouth("o", v=0.45, w=0.4, open=0.7 + 0.3 * bump(t, 2))


def sweet(f, t):
    f.eyes("closed", v=-0.2)
    f.blush(alpha=100)
    f.mouth("smile", v=0.32, w=0.4)


def cheeky(f, t):
    f.eyes(("oval", "happy"), v=-0.2)
    f.mouth("tongue", v=0.25, w=0.45, open=bump(t))


def sly(f, t):
    f.eyes("half", v=-0.15, open=0.6, look=(0.05 * wave(t), 0))
    f.mouth("smirk", v=0.4, w=0.5)


held_up("ok", "ОК", BOARD_WHITE, C_DKGREEN, happy)
held_up("plus1", "+1", BOARD_GREEN, WHITE, happy, hop=True, dur=90)
on_stick("minus1", "-1", BOARD_RED, WHITE, grumpy)
behind("lol", "LOL", BOARD_YELLOW, C_RED, glad, frames=8, dur=90)
on_stick("net", "Нет", BOARD_RED, WHITE, stern, swing=14, dur=90)
held_up("da", "Да", BOARD_GREEN, WHITE, glad)
behind("spasibo", "Спасибо", BOARD_WHITE, C_BLUE, sweet, frames=12, dur=120)
on_stick("privet", "Привет", BOARD_BLUE, WHITE, happy, swing=16)
on_stick("poka", "Пока", BOARD_WHITE, C_PURPLE, smile, swing=16)
held_up("ura", "Ура!", BOARD_YELLOW, C_RED, glad, hop=True, dur=80)
behind("flud", "Флуд", BOARD_WHITE, (200, 90, 0), sly)
held_up("ban", "Бан", BOARD_RED, WHITE, stern)
behind("offtop", "Оффтоп", BOARD_BLUE, WHITE, cheeky)
held_up("sto_procentov", "100%", BOARD_WHITE, C_BLUE, happy, hop=True, dur=90)
on_stick("ogo", "Ого!", BOARD_YELLOW, (200, 60, 0), amazed, swing=8)
