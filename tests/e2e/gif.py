"""A small GIF writer for test fixtures: paletted frames, LZW-compressed, optionally looped."""

import struct


def _lzw(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0
    code_size = min_code_size + 1
    next_code = end + 1
    table = {(i,): i for i in range(clear)}

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    emit(clear)
    prefix = (indices[0],)
    for index in indices[1:]:
        candidate = prefix + (index,)
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix])
        if next_code == 4095:
            # The table is full: start over.
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            code_size = min_code_size + 1
        else:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        prefix = (index,)
    emit(table[prefix])
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def encode(width, height, palette, frames, delay_cs=20):
    """Encodes frames (each a list of width*height palette indices) as a GIF file's bytes.

    palette: up to 256 (r, g, b) tuples. More than one frame makes a looping animation.
    """
    bits = 1
    while (1 << bits) < max(len(palette), 2):
        bits += 1
    colours = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in colours:
        data += bytes((r, g, b))
    if len(frames) > 1:
        data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    min_code_size = max(bits, 2)
    for frame in frames:
        assert len(frame) == width * height
        data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0, delay_cs, 0, 0)
        data += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
        data.append(min_code_size)
        packed = _lzw(frame, min_code_size)
        for start in range(0, len(packed), 255):
            chunk = packed[start:start + 255]
            data.append(len(chunk))
            data += chunk
        data.append(0)
    data.append(0x3B)
    return bytes(data)


SIZE = 40


def smiley(fill, size=SIZE):
    """A two-frame smiley: a square of the fill colour with eyes and a mouth that opens.

    The face sits in the middle; a border of at least 8 pixels all round is plain fill, so the
    tests can find the picture on screen by its colour.
    """
    palette = [fill, (0, 0, 0)]

    def frame(mouth_rows):
        pixels = [0] * (size * size)

        def dot(x, y):
            pixels[y * size + x] = 1

        for y in range(12, 17):
            for x in (14, 15, 24, 25):
                dot(x, y)
        for y in mouth_rows:
            for x in range(13, 27):
                dot(x, y)
        return pixels

    return encode(size, size, palette, [frame((26,)), frame((25, 26, 27))])
