#!/usr/bin/env python3
"""Draws the program's two icons, 16x16 and 32x32 each, and writes them as
.ico files beside this script: fromto.ico (two pins joined by a wire) and
list.ico (a sheet of wire rows). Run: python3 windows/make_icons.py"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

CLEAR = (0, 0, 0, 0)
NAVY = (40, 60, 120, 255)
WHITE = (250, 250, 250, 255)
ORANGE = (240, 140, 20, 255)
GREY = (120, 120, 120, 255)


def wire(size):
    """Navy square, a white pin at two corners, an orange wire between them."""
    px = [[NAVY] * size for _ in range(size)]
    s = size / 32
    pin_radius = 4 * s
    a, b = (8 * s, 23 * s), (23 * s, 8 * s)
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            # distance to the segment a-b
            t = ((cx - a[0]) * (b[0] - a[0]) + (cy - a[1]) * (b[1] - a[1])) / (
                (b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2)
            t = max(0.0, min(1.0, t))
            dx, dy = cx - (a[0] + t * (b[0] - a[0])), cy - (a[1] + t * (b[1] - a[1]))
            if dx * dx + dy * dy <= (1.6 * s) ** 2:
                px[y][x] = ORANGE
            for p in (a, b):
                if (cx - p[0]) ** 2 + (cy - p[1]) ** 2 <= pin_radius ** 2:
                    px[y][x] = WHITE
    return px


def sheet(size):
    """A white sheet with a grey border and orange rows on a clear ground."""
    px = [[CLEAR] * size for _ in range(size)]
    s = size // 16
    left, right, top, bottom = 2 * s, 14 * s - 1, 1 * s, 15 * s - 1
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            border = x in (left, right) or y in (top, bottom)
            px[y][x] = GREY if border else WHITE
    for row in range(4):
        y = top + (3 + 3 * row) * s
        for dy in range(s):
            for x in range(left + 2 * s, right - 2 * s + 1):
                px[y + dy][x] = ORANGE
    return px


def bitmap(px):
    """One icon image: BITMAPINFOHEADER, 32-bit BGRA rows bottom-up, AND mask."""
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colors = b"".join(bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    mask_row = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(px):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (mask_row * 8 - 1 - x)
        mask += bits.to_bytes(mask_row, "big")
    return header + colors + mask


def icon(draw):
    images = [bitmap(draw(size)) for size in (16, 32)]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip((16, 32), images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


for name, draw in (("fromto.ico", wire), ("list.ico", sheet)):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(icon(draw))
