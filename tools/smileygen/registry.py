"""The list of smileys and how one is rendered into frames."""

from .canvas import Canvas

CATEGORIES = [
    "osnova", "jarkaya_diskusiya", "deystviya", "udivlenie", "ocenka", "pechal_ustalost",
    "prazdniki", "radost_ulibki", "sport", "yatakoy", "devushki", "zlost", "tabli4ki",
]

SMILEYS = []


class Smiley:
    def __init__(self, folder, name, size, frames, durations, draw, rep):
        self.folder, self.name, self.size = folder, name, size
        self.frames, self.durations, self.draw, self.rep = frames, durations, draw, rep

    @property
    def file_name(self):
        return self.name + ".gif"

    def render(self):
        w, h = self.size
        out = []
        for i in range(self.frames):
            c = Canvas(w, h)
            self.draw(c, i / self.frames)
            out.append(c.image())
        return out

    def render_frame(self, i):
        c = Canvas(*self.size)
        self.draw(c, i / self.frames)
        return c.image()


def smiley(folder, name, size=(40, 40), frames=10, dur=90, rep=0):
    """Register a drawing function f(canvas, t) with t running over [0, 1).

    dur: one duration in ms for every frame, a list with one per frame, or a
    function of the frame index."""
    assert folder in CATEGORIES, folder

    def deco(fn):
        if callable(dur):
            durations = [dur(i) for i in range(frames)]
        elif isinstance(dur, (list, tuple)):
            durations = list(dur)
        else:
            durations = [dur] * frames
        assert len(durations) == frames, name
        assert all(ch.isdigit() or "a" <= ch <= "z" or ch in "_-" for ch in name), name
        assert not any(s.folder == folder and s.name == name for s in SMILEYS), name
        SMILEYS.append(Smiley(folder, name, size, frames, durations, fn, rep))
        return fn

    return deco
