"""osnova: the basic faces."""

from .kit import *  # noqa: F401,F403
from .registry import smiley

F = "osnova"


def blink(t, at=0.8, width=0.06):
    return 1.0 - pulse(t, at, width)


@smiley(F, "smile", (34, 34), frames=12, dur=[90] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("oval", open=blink(t, 0.75, 0.09))
    f.mouth("smile", v=0.3, w=0.5)


@smiley(F, "biggrin", (34, 36), frames=8, dur=90)
def _(c, t):
    y = 18 - 1.5 * abs(wave(t))
    f = Face(c, 17, y, 15)
    f.head()
    f.eyes("oval", v=-0.25)
    f.mouth("grin", v=0.2, w=0.6, open=0.85 + 0.15 * bump(t, 2))


@smiley(F, "laugh", (36, 36), frames=8, dur=70)
def _(c, t):
    f = Face(c, 18, 18 + 0.8 * wave(t, 2), 15, rot=4 * wave(t))
    f.head()
    f.eyes("happy", v=-0.25)
    f.mouth("laugh", v=0.15, w=0.6, open=0.8 + 0.2 * bump(t, 2))


@smiley(F, "wink", (34, 34), frames=12, dur=[110] * 12, rep=6)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    w = pulse(t, 0.5, 0.3)
    f.eye(-0.34, -0.2, "oval", side=-1)
    if w > 0.5:
        f.eye(0.34, -0.2, "happy", side=1)
    else:
        f.eye(0.34, -0.2, "oval", side=1, open=1 - w * 1.6)
    f.mouth("smile", v=0.3, w=0.5, u=0.04 * w, curve=1 + 0.3 * w)


@smiley(F, "tongue", (34, 38), frames=8, dur=100)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("oval", v=-0.22, look=(0.02 * wave(t), 0))
    f.mouth("tongue", v=0.25, w=0.45, open=bump(t))


@smiley(F, "sad", (34, 34), frames=12, dur=[120] * 12)
def _(c, t):
    f = Face(c, 17, 17 + 0.6 * bump(t), 15)
    f.head()
    f.brows("sad", v=-0.5)
    f.eyes("oval", v=-0.17, look=(0, 0.03), open=blink(t, 0.6, 0.07))
    f.mouth("frown", v=0.42, w=0.45)


@smiley(F, "cool", (34, 34), frames=12, dur=[100] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    sh = (t * 1.6) if t < 0.6 else None
    f.glasses("sun", v=-0.18, shine=sh)
    f.mouth("smirk", v=0.38, w=0.5)


@smiley(F, "ohmy", (34, 34), frames=8, dur=100)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.brows("up", v=-0.62, lift=0.04 * bump(t))
    f.eyes("wide", v=-0.15, size=0.9 + 0.1 * bump(t))
    f.mouth("o", v=0.45, w=0.45, open=0.8 + 0.35 * bump(t))


@smiley(F, "confused", (34, 34), frames=12, dur=110)
def _(c, t):
    f = Face(c, 17, 17, 15, rot=6 * wave(t))
    f.head()
    f.brow(-0.34, -0.55, 18)
    f.brow(0.34, -0.62, 18)
    f.eyes("oval", v=-0.2, look=(0.04 * wave(t), 0))
    f.mouth("wavy", v=0.42, w=0.45, open=t)


@smiley(F, "neutral", (34, 34), frames=12, dur=[120] * 12)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("oval", open=blink(t, 0.5, 0.07), look=(0.05 * (1 if t < 0.25 else -1 if t > 0.8 else 0), 0))
    f.mouth("flat", v=0.38, w=0.4)


@smiley(F, "mad", (34, 34), frames=8, dur=70)
def _(c, t):
    f = Face(c, 17 + 0.6 * wave(t, 2), 17, 15, skin=[YELLOW, RED][0])
    f.head()
    f.brows("angry", v=-0.45)
    f.eyes("angry", v=-0.2)
    f.mouth("frown", v=0.48, w=0.4, curve=0.8)


@smiley(F, "cry", (36, 38), frames=10, dur=90)
def _(c, t):
    f = Face(c, 18, 17, 15)
    f.head()
    f.brows("sad", v=-0.5)
    f.eyes("closed", v=-0.16)
    f.mouth("frown", v=0.45, w=0.42)
    for s, ph in ((-1, 0.0), (1, 0.5)):
        k = (t + ph) % 1.0
        x, y = f.P(s * 0.36, -0.05)
        drop(c, x + s * 0.5, y + 3 + k * 12, 1.8, rot=0)


@smiley(F, "blush", (34, 34), frames=10, dur=110)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    f.eyes("oval", v=-0.18, look=(0, 0.06), size=0.9)
    f.blush(alpha=int(60 + 90 * bump(t)))
    f.mouth("smile", v=0.35, w=0.32)


@smiley(F, "rolleyes", (34, 34), frames=12, dur=90)
def _(c, t):
    f = Face(c, 17, 17, 15)
    f.head()
    a = tau(t)
    look = (math.cos(a) * 0.8, math.sin(a) * 0.8 - 0.2)
    f.eyes("wide", v=-0.2, look=look)
    f.mouth("flat", v=0.4, w=0.35)


@smiley(F, "sleepy", (40, 36), frames=12, dur=130)
def _(c, t):
    f = Face(c, 17, 19, 15, rot=-6 + 4 * bump(t))
    f.head()
    f.eyes("half", v=-0.15, open=0.3)
    f.mouth("o", v=0.45, w=0.3, open=0.5 + 0.3 * bump(t))
    for k in range(2):
        p = (t + k * 0.5) % 1.0
        zzz(c, 29 + p * 6, 12 - p * 9, 3 + p * 2)
