#!/usr/bin/env python3
"""Regenerates the word pictures made from Microsoft's Fluent emoji (MIT licence).

One command, from the repository root, after fetching the drawings outside git:

    npm install --prefix /tmp/emoji fluentui-emoji@1.3.0
    python3 scripts/art/import-emoji.py --emoji /tmp/emoji/node_modules/fluentui-emoji

It writes data/art/words/<word>.png for every word in emoji_words.WORDS: three frames of
104x63 side by side, in the activity screen's colours 000000, 00AA00, AA0000, AA5500.
Frame 1 is the still picture; frames 2 and 3 move it for the reward animation.
Options: --only foot,drum (just those words), --out DIR (another folder).

Needs Python 3 (standard library only), rsvg-convert (Debian package librsvg2-bin) and the
built picture tool, which decides each colour's palette colour (build/pic, or --pic PATH).
The generated PNGs are committed, so the normal build needs neither npm nor rsvg-convert.
"""

import argparse
import multiprocessing
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emoji_reduce  # noqa: E402
from emoji_reduce import (ACTIVITY_PALETTE, FRAME_H, FRAME_W, Emoji, Placement,  # noqa: E402
                          FigureLeavesFrame, default_class, parse_hex, render_frame)
from emoji_words import WORDS  # noqa: E402
from pngio import write_indexed_png  # noqa: E402


def class_function(colour_map):
    overrides = {parse_hex(k): v for k, v in colour_map.items()}
    return lambda rgb: overrides.get(tuple(rgb), default_class(rgb))


def build_word(word, entry, emoji_dir, out_dir):
    emoji = Emoji(os.path.join(emoji_dir, "icons", "flat", entry["emoji"] + ".svg"))
    drop = set(entry.get("drop", ()))
    for index, colour in entry.get("restyle", {}).items():
        emoji.shapes[index] = re.sub(r'((?:fill|stroke)=")#[0-9a-fA-F]+', r"\g<1>" + colour,
                                     emoji.shapes[index])
        if colour.lower() not in emoji.colours:
            emoji.colours.append(colour.lower())
            emoji.rgb.append(parse_hex(colour))
    emoji.shapes = [s for i, s in enumerate(emoji.shapes) if i not in drop]
    max_w, max_h = entry.get("fit", (90, 59))
    classes = class_function(entry.get("colours", {}))
    # A motion that would carry the figure out of the frame shrinks the whole picture a
    # little (all frames alike), so every frame keeps the figure whole.
    for attempt in range(12):
        place = Placement(emoji, max_w, max_h, entry.get("offset", (0, 0)))
        try:
            frames = [render_frame(emoji, place, spec, classes, entry,
                                   label=f"{word} frame {i + 1}")
                      for i, spec in enumerate(entry["frames"])]
            break
        except FigureLeavesFrame:
            max_w, max_h = max_w * 0.96, max_h * 0.96
    else:
        raise ValueError(f"{word}: the motion does not fit in the frame")
    for i in range(len(frames)):
        for j in range(i):
            if frames[i] == frames[j]:
                raise ValueError(f"{word}: frame {i + 1} repeats frame {j + 1}")
    width = FRAME_W * len(frames)
    indices = [0] * (width * FRAME_H)
    for f, frame in enumerate(frames):
        for y in range(FRAME_H):
            row = y * width + f * FRAME_W
            indices[row:row + FRAME_W] = frame[y * FRAME_W:(y + 1) * FRAME_W]
    write_indexed_png(os.path.join(out_dir, word.lower() + ".png"), width, FRAME_H, indices,
                      ACTIVITY_PALETTE)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    parser.add_argument("--emoji", default="/tmp/emoji/node_modules/fluentui-emoji",
                        help="the installed fluentui-emoji package")
    parser.add_argument("--out", default=os.path.join(repo, "data", "art", "words"))
    parser.add_argument("--only", default="", help="comma-separated words to rebuild")
    parser.add_argument("--pic", default=emoji_reduce.PIC, help="the built picture tool")
    args = parser.parse_args()
    emoji_reduce.PIC = args.pic
    if not os.path.isdir(os.path.join(args.emoji, "icons", "flat")):
        sys.exit(f"{args.emoji}: no icons/flat here; install fluentui-emoji@1.3.0 first")
    wanted = [w for w in args.only.split(",") if w] or list(WORDS)
    for word in wanted:
        if word not in WORDS:
            sys.exit(f"{word}: not an emoji-based word")
    os.makedirs(args.out, exist_ok=True)
    jobs = [(w, WORDS[w], args.emoji, args.out) for w in wanted]
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        results = pool.map(_build_one, jobs)
    failed = [r for r in results if r]
    for message in failed:
        print(message, file=sys.stderr)
    print(f"{len(wanted) - len(failed)} of {len(wanted)} word pictures written to {args.out}")
    if failed:
        sys.exit(1)


def _build_one(job):
    word = job[0]
    try:
        build_word(*job)
    except (ValueError, OSError, subprocess.CalledProcessError) as err:
        return f"{word}: {err}"
    return ""


if __name__ == "__main__":
    main()
