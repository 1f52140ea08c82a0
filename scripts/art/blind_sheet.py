#!/usr/bin/env python3
"""A numbered sheet of every word picture's first frame, shuffled, with no names on it.

Used to test whether the pictures say their word: a viewer who has never seen the
word list names each numbered picture, and the answers are compared with the key.

    python3 scripts/art/blind_sheet.py --seed 1 --out sheet.png --key key.txt
    python3 scripts/art/blind_sheet.py --pack data/packs/farm --seed 1 --out sheet.png --key key.txt

The pictures come from the PNG sources (data/art/words, the words in the order of
data/art/pictures.txt); each first frame is enlarged 3 times across and 3.6 times
down (nearest pixel), so it shows at the screen's 4:3 shape, on the activity screen's
black. The key (number, a tab, the word) goes to its own file, which should be kept
apart from the sheet. Standard library only.
"""

import argparse
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pngio import read_png  # noqa: E402

FRAME_W, FRAME_H = 104, 63
SX, SY = 3.0, 3.6               # one screen pixel on a 4:3 monitor: 1.2 times taller than wide
CELL_W, CELL_H = int(FRAME_W * SX), int(FRAME_H * SY)
LABEL_H = 64                    # strip above each picture for its number
GAP = 24
COLUMNS = 8
BACKGROUND = (0, 0, 0)
RULE = (0x55, 0x55, 0x55)       # thin grey frame so neighbouring pictures stay apart
NUMBER = (0xFF, 0xFF, 0xFF)

# Digits on a 5x7 grid, drawn 7 screen pixels per dot.
DIGITS = {
    "0": ".###.#...##..###.#.###..##...#.###.",
    "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####",
    "3": "#####...#...#...###.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.",
    "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.",
    "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.",
    "9": ".###.#...##...#.####....#...#..##..",
}
DOT = 7


def words_in_manifest(manifest):
    words = []
    with open(manifest) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 4 and fields[2] == "activity" and fields[1].startswith("words/"):
                words.append((fields[0], fields[1]))
    return words


def words_in_pack(pack):
    """(id, picture) of each word of a word pack's pack.tsv, in its order."""
    words, columns = [], None
    with open(os.path.join(pack, "pack.tsv"), encoding="utf-8-sig") as f:
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if not fields[0] or fields[0].startswith("#"):
                continue
            if columns is None:
                columns = fields
                continue
            word_id = fields[columns.index("id")]
            words.append((word_id, os.path.join("pictures", word_id + ".png")))
    return words


def first_frame(path):
    width, height, pixels = read_png(path)
    if height != FRAME_H or width < FRAME_W:
        raise ValueError(f"{path}: {width}x{height} is not a strip of {FRAME_W}x{FRAME_H} frames")
    return [[pixels[y * width + x][:3] for x in range(FRAME_W)] for y in range(FRAME_H)]


def draw_number(image, x0, y0, text):
    width = len(text) * 6 * DOT - DOT
    x = x0 - width // 2
    for ch in text:
        grid = DIGITS[ch]
        for i, dot in enumerate(grid[:35]):
            if dot == "#":
                gx, gy = i % 5, i // 5
                for y in range(y0 + gy * DOT, y0 + (gy + 1) * DOT):
                    row = image[y]
                    for xx in range(x + gx * DOT, x + (gx + 1) * DOT):
                        row[xx] = NUMBER
        x += 6 * DOT


def write_rgb_png(path, image):
    import struct
    import zlib
    h, w = len(image), len(image[0])
    raw = bytearray()
    for row in image:
        raw.append(0)
        for rgb in row:
            raw.extend(rgb)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    art = os.path.join(os.path.dirname(os.path.dirname(here)), "data", "art")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, required=True, help="seed of the shuffle")
    parser.add_argument("--out", required=True, help="the sheet (PNG)")
    parser.add_argument("--key", required=True, help="the key: number, tab, word per line")
    parser.add_argument("--art", default=art, help="the art folder holding pictures.txt")
    parser.add_argument("--pack", help="a word pack's folder: its pictures instead")
    args = parser.parse_args()

    if args.pack:
        entries = words_in_pack(args.pack)
        args.art = args.pack
    else:
        entries = words_in_manifest(os.path.join(args.art, "pictures.txt"))
    random.Random(args.seed).shuffle(entries)
    rows = (len(entries) + COLUMNS - 1) // COLUMNS
    pitch_w, pitch_h = CELL_W + GAP, LABEL_H + CELL_H + GAP
    width, height = COLUMNS * pitch_w + GAP, rows * pitch_h + GAP
    image = [[BACKGROUND] * width for _ in range(height)]
    key = []
    for n, (name, source) in enumerate(entries, 1):
        frame = first_frame(os.path.join(args.art, source))
        col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
        x0, y0 = GAP + col * pitch_w, GAP + row * pitch_h
        draw_number(image, x0 + CELL_W // 2, y0 + 6, str(n))
        top = y0 + LABEL_H
        for y in range(CELL_H):
            src = frame[int(y / SY)]
            out = image[top + y]
            for x in range(CELL_W):
                out[x0 + x] = src[int(x / SX)]
        for x in range(x0 - 2, x0 + CELL_W + 2):
            image[top - 2][x] = image[top + CELL_H + 1][x] = RULE
        for y in range(top - 2, top + CELL_H + 2):
            image[y][x0 - 2] = image[y][x0 + CELL_W + 1] = RULE
        word = os.path.splitext(os.path.basename(source))[0]
        key.append(f"{n}\t{word}")
    write_rgb_png(args.out, image)
    with open(args.key, "w") as f:
        f.write("\n".join(key) + "\n")
    print(f"{len(entries)} pictures: sheet {args.out}, key {args.key}")


if __name__ == "__main__":
    main()
