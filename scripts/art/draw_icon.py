#!/usr/bin/env python3
"""WordPal's application icon: a picture card with a word under it, drawn as
pixel art in CGA colours at 16x16 and 32x32 (standard library only).

    python3 scripts/art/draw_icon.py            # writes data/art/icon/wordpal-16.png, -32.png
    python3 scripts/art/draw_icon.py --out DIR  # writes them under DIR instead

The build scales these by whole numbers only (16 -> 16, 48; 32 -> 32, 64, 128,
192, 256, 512) so every pixel stays a sharp square; a redraw in a paint
program should keep to the same sizes and colours.
"""

import argparse
import os
import struct
import zlib

# Index 0 is transparent; the others are colours of the CGA's sixteen.
PALETTE = [
    (0, 0, 0),        # . transparent
    (0x00, 0x00, 0x00),  # K black
    (0xFF, 0xFF, 0xFF),  # W white
    (0x55, 0xFF, 0xFF),  # C light cyan (sky)
    (0xFF, 0xFF, 0x55),  # Y yellow (sun)
    (0x55, 0xFF, 0x55),  # L light green (hills)
    (0x00, 0xAA, 0x00),  # G green
    (0xAA, 0x00, 0x00),  # R red
    (0x00, 0x00, 0xAA),  # B blue
]
K, W, C, Y, L, G, R, B = range(1, 9)

LETTERS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#"],
    "B": ["####.", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", ".####"],
}


def blank(size):
    return [[0] * size for _ in range(size)]


def fill(px, top, left, bottom, right, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            px[y][x] = colour


def card(px, first, last):
    """A white card with a black outline and rounded corners."""
    fill(px, first, first, last, last, K)
    fill(px, first + 1, first + 1, last - 1, last - 1, W)
    for y, x in ((first, first), (first, last), (last, first), (last, last)):
        px[y][x] = 0


def landscape(px, top, left, bottom, right, sun, sun_radius, hills):
    """Sky, a sun and rolling hills inside a black frame."""
    fill(px, top, left, bottom, right, K)
    fill(px, top + 1, left + 1, bottom - 1, right - 1, C)
    sy, sx = sun
    for y in range(top + 1, bottom):
        for x in range(left + 1, right):
            if (y - sy) ** 2 + (x - sx) ** 2 <= sun_radius ** 2 + sun_radius // 2:
                px[y][x] = Y
            for hx, hy, width in hills:
                if y >= hy + (x - hx) ** 2 // width:
                    edge = y == hy + (x - hx) ** 2 // width
                    px[y][x] = G if edge else L


def icon16():
    px = blank(16)
    card(px, 0, 15)
    landscape(px, 1, 1, 10, 14, sun=(4, 11), sun_radius=1, hills=[(5, 6, 4), (12, 7, 5)])
    fill(px, 12, 3, 13, 4, R)   # the word under the picture: three letters
    fill(px, 12, 7, 13, 8, G)
    fill(px, 12, 11, 13, 12, B)
    return px


def icon32():
    px = blank(32)
    card(px, 1, 30)
    landscape(px, 3, 3, 19, 28, sun=(8, 22), sun_radius=3, hills=[(9, 12, 5), (23, 14, 6)])
    for i, (letter, colour) in enumerate((("A", R), ("B", G), ("C", B))):
        for dy, row in enumerate(LETTERS[letter]):
            for dx, ch in enumerate(row):
                if ch == "#":
                    px[22 + dy][6 + 7 * i + dx] = colour
    return px


def write_png(path, px):
    size = len(px)
    raw = b"".join(b"\0" + bytes(row) for row in px)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
    data += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    data += chunk(b"tRNS", b"\0")
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "data", "art", "icon"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "wordpal-16.png"), icon16())
    write_png(os.path.join(out, "wordpal-32.png"), icon32())


if __name__ == "__main__":
    main()
