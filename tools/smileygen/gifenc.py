"""A small, deterministic GIF89a writer for looping animations with 1-bit
transparency.

Frames arrive as RGBA pictures.  Every partly transparent edge pixel is laid
over a light neutral matte (so no dark fringe shows on a light panel), pixels
that are mostly transparent become fully transparent, and all frames share
one palette so colours do not flicker between frames.
"""

import struct

from PIL import Image

MATTE = (226, 226, 226)  # the panel's default background colour
ALPHA_CUT = 100  # at or above: opaque; below: transparent


def lzw_encode(data, min_size):
    clear = 1 << min_size
    eoi = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0
    size = min_size + 1
    nxt = eoi + 1
    table = {}

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    emit(clear)
    if not data:
        emit(eoi)
    else:
        prefix = data[0]
        for k in data[1:]:
            key = (prefix << 8) | k
            code = table.get(key)
            if code is not None:
                prefix = code
                continue
            emit(prefix)
            if nxt < 4096:
                table[key] = nxt
                nxt += 1
                if nxt > (1 << size) and size < 12:
                    size += 1
            else:
                emit(clear)
                table.clear()
                size = min_size + 1
                nxt = eoi + 1
            prefix = k
        emit(prefix)
        emit(eoi)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def _sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def flatten(frame):
    """RGBA frame -> (RGB picture matted on MATTE, opaque mask)."""
    bg = Image.new("RGBA", frame.size, MATTE + (255,))
    rgb = Image.alpha_composite(bg, frame).convert("RGB")
    mask = frame.getchannel("A").point(lambda a: 255 if a >= ALPHA_CUT else 0)
    return rgb, mask


def encode_gif(frames, durations_ms):
    """frames: list of RGBA images of one size; durations in milliseconds."""
    w, h = frames[0].size
    n = len(frames)
    flat = [flatten(f) for f in frames]
    stack = Image.new("RGB", (w, h * n), MATTE)
    for i, (rgb, mask) in enumerate(flat):
        stack.paste(rgb, (0, h * i), mask)
    colours = stack.getcolors(256)
    if colours is not None and len(colours) <= 255:
        pal_list = sorted(c for _, c in colours)
        pal_img = Image.new("P", (1, 1))
        flat_pal = []
        for c in pal_list:
            flat_pal += list(c)
        pal_img.putpalette(flat_pal + [0] * (768 - len(flat_pal)))
        lookup = {c: i for i, c in enumerate(pal_list)}
        q = Image.new("P", stack.size)
        q.putdata([lookup[p] for p in stack.getdata()])
        ncol = len(pal_list)
        palette = flat_pal
    else:
        q = stack.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        hist = q.histogram()
        ncol = max(i for i, v in enumerate(hist) if v) + 1
        palette = q.getpalette()[:3 * ncol]
    trans = ncol
    bits = 1
    while (1 << bits) < ncol + 1:
        bits += 1
    table = palette + list(MATTE) + [0] * (3 * ((1 << bits) - ncol - 1))

    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0x80 | ((bits - 1) << 4) | (bits - 1), trans, 0)
    out += bytes(table)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    min_size = max(2, bits)
    # Frame indices with the transparent pixels marked.
    idx = []
    for i, (rgb, mask) in enumerate(flat):
        frame = q.crop((0, h * i, w, h * (i + 1)))
        frame.paste(trans, (0, 0, w, h), Image.eval(mask, lambda a: 255 - a))
        idx.append(frame.tobytes())
    # A frame that covers every opaque pixel of the one before is stored as a
    # change over it (the previous frame stays, unchanged pixels are written
    # transparent, which packs well); otherwise the previous frame is cleared
    # and the frame is stored whole.  The last frame is always cleared, so the
    # loop restarts on an empty picture.
    dispose = [2] * n
    payload = [idx[0]]
    for i in range(1, n):
        prev, cur = idx[i - 1], idx[i]
        covers = not any(p != trans and c == trans for p, c in zip(prev, cur))
        if covers:
            dispose[i - 1] = 1
            payload.append(bytes(trans if p == c else c for p, c in zip(prev, cur)))
        else:
            payload.append(cur)
    for i in range(n):
        delay = max(2, int(round(durations_ms[i] / 10.0)))
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, (dispose[i] << 2) | 1, delay, trans, 0)
        out += struct.pack("<BHHHHB", 0x2C, 0, 0, w, h, 0)
        out.append(min_size)
        out += _sub_blocks(lzw_encode(payload[i], min_size))
    out.append(0x3B)
    return bytes(out)
