"""Contact sheets for the documentation: each smiley of a category with its
file name under it, on the panel's default background."""

import io

from PIL import Image

from .gifenc import MATTE, flatten
from .letters import draw_pixel_text, pixel_text_width

BG = MATTE
TEXT = (40, 40, 48)
PAD = 10
MAX_WIDTH = 720


def contact_sheet(folder, items):
    """items: list of (smiley, RGBA frame)."""
    pics = []
    for s, frame in items:
        rgb, mask = flatten(frame)  # shown as the program shows it
        pics.append((s.file_name, rgb, mask))
    cell_w = max(max(p[1].width for p in pics), max(pixel_text_width(p[0]) for p in pics)) + PAD
    pic_h = max(p[1].height for p in pics)
    cell_h = pic_h + 7 + 9 + PAD
    cols = max(1, min(len(pics), (MAX_WIDTH - PAD) // cell_w))
    rows = (len(pics) + cols - 1) // cols
    title = f"{folder} ({len(pics)})"
    head = 2 * 9 + PAD * 2
    width = max(PAD + cols * cell_w, pixel_text_width(title, 2) + 2 * PAD)
    img = Image.new("RGB", (width, head + rows * cell_h + PAD // 2), BG)
    draw_pixel_text(img, title, PAD, PAD, TEXT, scale=2)
    for i, (name, rgb, mask) in enumerate(pics):
        x0 = PAD + (i % cols) * cell_w
        y0 = head + (i // cols) * cell_h
        px = x0 + (cell_w - PAD - rgb.width) // 2
        py = y0 + (pic_h - rgb.height) // 2
        img.paste(rgb, (px, py), mask)
        tw = pixel_text_width(name)
        draw_pixel_text(img, name, x0 + (cell_w - PAD - tw) // 2, y0 + pic_h + 5, TEXT)
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=False, compress_level=9)
    return buf.getvalue()
