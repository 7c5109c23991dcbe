"""A small GIF writer for test fixtures: paletted frames, LZW-compressed, optionally looped.

The LZW coder is the smiley generator's own (tools/smileygen/gifenc.py).
"""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from smileygen.gifenc import lzw_encode  # noqa: E402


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
        packed = lzw_encode(frame, min_code_size)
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
