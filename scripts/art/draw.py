#!/usr/bin/env python3
"""WordPal's own drawings: the pictures that no outside drawing covers.

(The word pictures redrawn so that they name their word at first sight are in
draw_words.py.)

Regenerate every picture it owns (standard library only, no arguments):

    python3 scripts/art/draw.py            # writes the PNGs under data/art/
    python3 scripts/art/draw.py --out DIR  # writes them under DIR instead

It draws:
  data/art/words/mop.png, indian.png             three frames of 104x63, activity colours
  data/art/menu/arrow.png, salida.png, title.png menu colours (blue background)
  data/art/title/wordpal.png                     the full-screen title image
  data/art/logo/logo.png                         the logo shown while the jingle plays

The PNGs are the sources a teacher edits: after a redraw in a paint program
keep exactly the four colours of the picture's screen, and do not run this
script again (it would overwrite the edits).
Pixel values: 0 background, 1, 2, 3 = the screen's other colours in order
(activity/menu/logo: green, red, brown; title: light green, light red, yellow).
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draw_canvas import ASPECT, TRANSPARENT, Canvas, pack_size, rotate, strip  # noqa: E402
from draw_letters import text_layer, text_width  # noqa: E402

# Palette-0 screens (activity, menu, logo).
BG, GREEN, RED, BROWN = 0, 1, 2, 3
# Title screen (bright palette on red).
T_RED, T_GREEN, T_PINK, T_YELLOW = 0, 1, 2, 3

FW, FH = 104, 63  # one word-picture frame

LOGO_PACK_LIMIT = 9500


# ---------------------------------------------------------------------------
# mop: a wet mop sweeping the floor beside its bucket
# ---------------------------------------------------------------------------

def mop_frame(shift, swing):
    """shift moves the mop head along the floor; swing drags its strands."""
    c = Canvas(FW, FH)
    # wet floor: a wide puddle with a shine on it
    c.ellipse(48, 58, 46, 4.5, GREEN)
    c.rect(12, 57, 22, 57, BG)
    c.rect(70, 59, 76, 59, BG)

    # bucket on the right: green pail full of water, brown rim, wire handle
    c.polygon([(80, 36), (102, 36), (99, 59), (83, 59)], GREEN)
    c.rect(83, 46, 99, 46, BG)
    c.rect(84, 53, 98, 53, BG)
    c.ellipse(91, 36, 12, 3.5, BROWN)
    c.ellipse(91, 36, 10, 2, GREEN)
    c.rect(85, 36, 89, 36, BG)                      # ripple
    for k in range(0, 61):
        a = math.pi * k / 60
        c.set(91 - 11 * math.cos(a), 35 - 12 * math.sin(a), BROWN)

    hx = 42 + shift  # centre of the mop head
    # handle: long red stick from the hands' place down to the head
    c.line(20 + shift * 0.4, 0, hx, 28, RED, 3)
    # the floppy strands: thick wavy cords, each edged in black so they part,
    # hanging from the clamp and curling out onto the floor
    top = 32
    order = sorted(range(-4, 5), key=lambda k: -abs(k))  # outer cords behind
    for k in order:
        x_top = hx + k * 1.5
        x_end = hx + k * 4.2 + swing
        pts = []
        for j in range(0, 11):
            f = j / 10
            wave = math.sin(f * math.pi * 2.5 + k) * 1.2
            pts.append((x_top + (x_end - x_top) * f + wave + swing * 0.4 * math.sin(f * math.pi),
                        top + (54 - top) * f))
        curl = 1 if k >= 0 else -1
        if k == 0:
            curl = 1 if swing <= 0 else -1
        pts.append((x_end + curl * 3, 56))
        pts.append((x_end + curl * 5, 55))
        c.polyline(pts, BG, 5)
        c.polyline(pts, BROWN, 3)
    # clamp that holds the strands
    c.rect(hx - 7, 27, hx + 7, 33, RED)
    c.rect(hx - 7, 30, hx + 7, 30, BG)
    # swoosh marks behind a moving head
    if swing:
        back = 1 if swing > 0 else -1
        for j, y in enumerate((44, 50)):
            x0 = hx + back * (24 + 2 * j)
            c.rect(min(x0, x0 + back * 6), y, max(x0, x0 + back * 6), y, BROWN)
    return c


def draw_mop():
    frames = []
    # drips fall from the head: (x offset from the head, height) per frame
    for shift, swing, drips in ((0, 0, [(-22, 42), (22, 48)]),
                                (-11, 7, [(-20, 46), (21, 41)]),
                                (11, -7, [(-21, 41), (20, 47)])):
        f = mop_frame(shift, swing)
        for dx, y in drips:
            x = 42 + shift + dx
            f.ellipse(x, y, 2, 2, GREEN)              # a teardrop
            f.rect(x - 1, y - 3, x + 1, y - 2, GREEN)
            f.rect(x, y - 5, x, y - 4, GREEN)
        frames.append(f)
    return strip(frames)


# ---------------------------------------------------------------------------
# a hen and the sun, for the farm scene (drawn in draw_words.py)
# ---------------------------------------------------------------------------

def hen(c, x, y, pose):
    """A plump brown hen facing left, edged in black; pose 'stand', 'hop' or 'peck'.

    (x, y) is the middle of its body.
    """
    h = Canvas(c.w, c.h, TRANSPARENT)
    h.ellipse(x + 5, y - 3, 2.5, 3, BROWN)              # tail
    h.ellipse(x, y, 6, 4, BROWN)                        # body
    if pose == "peck":
        h.ellipse(x - 6, y + 2, 2.5, 2.2, BROWN)        # head down to the ground
        h.rect(x - 9, y + 3, x - 9, y + 3, RED)         # beak
        h.rect(x - 7, y - 1, x - 5, y - 1, RED)         # comb
        h.set(x - 6, y + 1, BG)                         # eye
    else:
        h.ellipse(x - 5, y - 5, 2.5, 2.5, BROWN)        # head
        h.rect(x - 9, y - 5, x - 8, y - 5, RED)         # beak
        h.rect(x - 6, y - 8, x - 4, y - 8, RED)         # comb
        h.set(x - 5, y - 4, RED)                        # wattle
        h.set(x - 6, y - 6, BG)                         # eye
    h.line(x - 1, y - 1, x + 3, y + 1, BG)              # wing
    if pose == "hop":
        h.line(x - 2, y + 4, x - 3, y + 6, RED)         # legs tucked up
        h.line(x + 1, y + 4, x + 2, y + 6, RED)
    else:
        h.line(x - 1, y + 4, x - 1, y + 7, RED)
        h.line(x + 1, y + 4, x + 1, y + 7, RED)
        h.set(x - 2, y + 7, RED)
    edge = h.copy()
    edge.outline(BG, diagonal=False)
    c.paste(edge)
    c.paste(h)


def sun(c, cx, cy, r, angle, colour):
    c.circle(cx, cy, r, colour)
    for k in range(8):
        a = math.radians(angle + 45 * k)
        x0 = cx + math.cos(a) * (r + 2) * ASPECT
        y0 = cy + math.sin(a) * (r + 2)
        x1 = cx + math.cos(a) * (r + 5) * ASPECT
        y1 = cy + math.sin(a) * (r + 5)
        c.line(x0, y0, x1, y1, colour, 1)


# ---------------------------------------------------------------------------
# Indian: a smiling child in a fringed, beaded buckskin tunic, with long braids,
# a beaded headband and two feathers, holding a small bow and waving; the
# family's tipi stands small in the distance
# ---------------------------------------------------------------------------

def braid(c, x, y0, y1, sway, colour=BG, thick=1.8, plaits=None):
    """A braid hanging from (x, y0) to y1, its end pushed sideways by sway."""
    n = int((y1 - y0) / 2)
    for k in range(n + 1):
        f = k / max(1, n)
        bx = x + sway * f * f + (0.5 if k % 2 else -0.5)  # plaited lobes
        c.ellipse(bx, y0 + (y1 - y0) * f, thick, 1.4, colour)
    if plaits is not None:                                        # the crossing strands
        for k in range(1, n, 2):
            f = k / max(1, n)
            bx = x + sway * f * f
            y = y0 + (y1 - y0) * f
            side = 1 if k % 4 == 1 else -1
            c.line(bx - side, y - 0.5, bx + side, y + 0.5, plaits)
    end_x = int(round(x + sway))
    c.rect(end_x - 1, int(y1) + 1, end_x + 1, int(y1) + 1, GREEN)  # tie
    c.polygon([(end_x - 1.5, y1 + 2), (end_x + 2.5, y1 + 2), (end_x + 1.5, y1 + 5), (end_x - 0.5, y1 + 5)], colour)


def hand(c, wx, wy, tilt):
    """A small open hand raised in greeting, turned by tilt degrees about the wrist."""
    h = Canvas(c.w, c.h, TRANSPARENT)
    h.ellipse(wx, wy - 2.5, 3, 2.5, BROWN)                        # palm
    for k in (-2, 0, 2):                                          # fingers
        h.rect(wx + k, wy - 7, wx + k, wy - 4, BROWN)
    h.rect(wx + 3, wy - 5, wx + 3, wy - 3, BROWN)                 # little finger
    h.line(wx - 3, wy - 2, wx - 5, wy - 4, BROWN)                 # thumb
    c.paste(turn(h, wx, wy, tilt))


def turn(layer, cx, cy, degrees):
    """A layer turned about (cx, cy) as seen on the monitor (nearest pixel)."""
    out = Canvas(layer.w, layer.h, TRANSPARENT)
    back = -degrees
    for y in range(layer.h):
        for x in range(layer.w):
            (sx, sy), = rotate([(x, y)], cx, cy, back)
            v = layer.get(int(round(sx)), int(round(sy)))
            if v is not None and v != TRANSPARENT:
                out.px[y][x] = v
    return out


def tipi(c, x, base, height, smoke):
    """A small tent of hides far behind the child, its door open, smoke leaving the top."""
    t = Canvas(FW, FH, TRANSPARENT)
    half = height * 0.45
    apex = (x, base - height)
    for dx in (-4, -2, 2, 4):                                     # poles crossing at the top
        t.line(apex[0], apex[1] + 2, apex[0] + dx, apex[1] - 4, BROWN)
    t.polygon([(x - 1.5, apex[1]), (x + 1.5, apex[1]), (x + half, base), (x - half, base)], BROWN)
    for xx in range(int(x - half * 0.55), int(x + half * 0.55) + 1):   # a red zigzag band
        y = base - height * 0.45 + abs((xx % 4) - 2) * 0.5
        t.set(xx, y, RED)
    t.rect(int(x - half + 1), base - 3, int(x + half - 1), base - 2, RED)
    t.polygon([(x, base - height * 0.4), (x + 4, base), (x - 4, base)], BG)   # the open door
    edge = t.copy()
    edge.outline(BG, diagonal=False)
    c.paste(edge)
    c.paste(t)
    for k, (dx, dy, r) in enumerate(((2, -7, 1.2), (5, -11, 1.6), (9, -15, 2))):   # smoke puffs
        px = apex[0] + dx + smoke * 2 + (k % 2) * smoke
        py = apex[1] + dy - smoke * 2
        c.ring(px, py, r * ASPECT, r, BROWN)


def feather(c, fx, fy, lean, tip):
    """An upright feather standing in the headband, leaning by lean degrees."""
    f = Canvas(FW, FH, TRANSPARENT)
    f.ellipse(fx, fy - 7, 2.4, 7.5, BROWN if tip == RED else RED)
    f.ellipse(fx, fy - 12, 2, 2.5, tip)
    f.line(fx, fy, fx, fy - 14, BG)
    c.paste(turn(f, fx, fy, lean))


def indian_frame(sway, wave, smoke, smile_open):
    c = Canvas(FW, FH)
    cx = 48
    # a green hill behind the child, so the black hair and braids stand out
    c.ellipse(cx, 66, 40, 64, GREEN)
    c.rect(0, 59, FW - 1, FH - 1, GREEN)
    for x in range(3, FW, 6):                                     # tufts of grass
        c.set(x + (x % 3), 61 + (x % 2), BG)
    tipi(c, 89, 58, 24, smoke)

    kid = Canvas(FW, FH, TRANSPARENT)
    # leggings and beaded moccasins
    kid.rect(cx - 5, 48, cx - 2, 55, BROWN)
    kid.rect(cx + 2, 48, cx + 5, 55, BROWN)
    kid.rect(cx - 7, 56, cx - 1, 58, RED)
    kid.rect(cx + 1, 56, cx + 7, 58, RED)
    kid.set(cx - 4, 57, GREEN)
    kid.set(cx + 4, 57, GREEN)
    # the buckskin tunic, fringed at the hem
    kid.polygon([(cx - 12, 26), (cx + 12, 26), (cx + 14, 46), (cx - 14, 46)], BROWN)
    for x in range(cx - 12, cx + 13, 2):
        kid.rect(x, 46, x, 49, BROWN)                             # fringe
    # beaded pattern: a red yoke with green beads, a beaded stripe down the front,
    # and a row of red diamonds above the hem
    kid.polygon([(cx - 10, 26), (cx + 10, 26), (cx + 8, 30), (cx - 8, 30)], RED)
    for x in range(cx - 8, cx + 9, 2):
        kid.set(x, 28, GREEN)
    kid.rect(cx - 1, 31, cx + 1, 43, RED)
    for y in range(32, 43, 3):
        kid.set(cx, y, GREEN)
    for dx in (-9, -5, 5, 9):
        d = cx + dx
        kid.polygon([(d, 40), (d + 2, 42), (d, 44), (d - 2, 42)], RED)
        kid.set(d, 42, GREEN)
    kid.rect(cx - 12, 45, cx + 12, 45, RED)
    # the arm at the side holding a small bow
    kid.line(cx - 12, 27, cx - 15, 40, BROWN, 3)
    for k in range(4):
        kid.set(cx - 14 - k * 1.2 - 1, 30 + k * 3, BG)            # sleeve fringe
    kid.ellipse(cx - 16, 42, 2, 1.8, BROWN)                       # fist
    bow = [(cx - 17, 28), (cx - 21, 34), (cx - 22, 42), (cx - 21, 50), (cx - 17, 56)]
    kid.polyline(bow, RED, 2)
    kid.line(cx - 17, 28, cx - 17, 56, BROWN)                     # bowstring
    kid.ellipse(cx - 16, 42, 2, 1.8, BROWN)
    # the arm raised in a wave
    hx, hy = cx + 20 + wave // 6, 15
    kid.polyline([(cx + 9, 28), (cx + 16, 27), (hx, hy + 5)], BROWN, 3)
    for k in range(3):
        kid.set(cx + 14 + k * 2, 30 - k, BG)                      # sleeve fringe
    hand(kid, hx, hy + 3, wave)
    # two feathers standing up at the back of the headband (behind the hair)
    hy0 = 17
    for fx, lean, tip in ((cx + 1, 8, RED), (cx + 4, 24, BROWN)):
        feather(kid, fx, hy0 - 4, lean + sway * 4, tip)
    # the head: black hair parted in the middle, framing a friendly face
    kid.ellipse(cx, hy0 - 1, 9.5, 9, BG)                          # hair
    kid.rect(cx - 9, hy0, cx + 9, hy0 + 7, BG)
    kid.rect(cx - 2, hy0 + 8, cx + 2, hy0 + 10, BROWN)            # neck
    kid.ellipse(cx, hy0 + 3, 6.5, 6.5, BROWN)                     # face
    kid.polygon([(cx - 7, hy0 - 1), (cx, hy0 + 0.5), (cx + 7, hy0 - 1), (cx + 7, hy0 - 4), (cx - 7, hy0 - 4)], BG)
    # beaded headband: red with green beads, round the hair
    kid.rect(cx - 9, hy0 - 4, cx + 9, hy0 - 2, RED)
    for x in range(cx - 8, cx + 9, 3):
        kid.set(x, hy0 - 3, GREEN)
    for ex in (cx - 3, cx + 3):                                   # happy eyes
        kid.rect(ex, hy0 + 2, ex, hy0 + 3, BG)
    if smile_open:
        kid.polygon([(cx - 3, hy0 + 6), (cx + 3.5, hy0 + 6), (cx + 2, hy0 + 8), (cx - 1.5, hy0 + 8)], BG)
    else:
        kid.line(cx - 3, hy0 + 6, cx - 2, hy0 + 7, BG)
        kid.line(cx - 2, hy0 + 7, cx + 2, hy0 + 7, BG)
        kid.line(cx + 2, hy0 + 7, cx + 3, hy0 + 6, BG)
    # two long thick braids down over the tunic, tied at the ends
    braid(kid, cx - 7, hy0 + 4, 40, -sway - 1, thick=2.2, plaits=BROWN)
    braid(kid, cx + 7, hy0 + 4, 40, sway + 1, thick=2.2, plaits=BROWN)
    edge = kid.copy()
    edge.outline(BG, diagonal=False)
    c.paste(edge)
    c.paste(kid)
    return c


def draw_indian():
    return strip([
        indian_frame(0, 0, 0, False),
        indian_frame(-2, -20, 1, True),
        indian_frame(2, 20, 2, True),
    ])


# ---------------------------------------------------------------------------
# menu pictures (blue background)
# ---------------------------------------------------------------------------

def draw_arrow():
    c = Canvas(48, 23)
    shape = [(0, 11), (21, 0), (21, 6), (47, 6), (47, 16), (21, 16), (21, 22)]
    c.polygon(shape, RED)
    inner = [(4, 11), (19, 3), (19, 8), (45, 8), (45, 14), (19, 14), (19, 19)]
    c.polygon(inner, BROWN)
    c.polygon([(7, 11), (18, 5.5), (18, 10), (44, 10), (44, 11), (7, 11)], GREEN)  # highlight
    return c


def draw_exit():
    c = Canvas(32, 28)
    # door frame, and the bright daylight in the open doorway
    c.rect(8, 0, 25, 27, BROWN)
    c.rect(11, 3, 22, 27, GREEN)
    # the door, swung open toward us on its left hinges
    c.polygon([(10, 3), (2, 0), (2, 27), (10, 26)], RED)
    c.rect(3, 13, 4, 14, BROWN)  # knob
    # a bold arrow out through the doorway
    c.polygon([(12, 11), (21, 11), (21, 6), (31, 14), (21, 22), (21, 17), (12, 17)], RED)
    c.polygon([(13, 13), (22, 13), (22, 9), (28, 14), (22, 19), (22, 15), (13, 15)], BROWN)
    return c


def draw_banner():
    c = Canvas(240, 21)
    sx, sy = 3, 2
    w = text_width("WordPal", sx)
    x0 = (240 - w) // 2
    shadow = text_layer(240, 21, "WordPal", x0 + 1, 1, sx, sy, RED)
    c.paste(shadow)
    word = text_layer(240, 21, "Word", x0, 0, sx, sy, BROWN)
    c.paste(word)
    pal = text_layer(240, 21, "WordPal", x0, 0, sx, sy, GREEN)
    # only the letters of "Pal" in green
    pal_x = x0 + text_width("Word", sx) + sx
    for y in range(21):
        for x in range(pal_x, 240):
            if pal.px[y][x] != TRANSPARENT:
                c.px[y][x] = GREEN
    # little stars at both ends
    for sx0 in (x0 - 10, x0 + w + 9):
        star(c, sx0, 10, 8, BROWN)
    return c


def star(c, cx, cy, r, colour):
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr * ASPECT, cy + math.sin(a) * rr))
    c.polygon(pts, colour)


# ---------------------------------------------------------------------------
# the full-screen title image (bright palette on red)
# ---------------------------------------------------------------------------

def draw_title():
    c = Canvas(320, 200, T_RED)
    # sun with a friendly face, upper right
    sx, sy = 280, 28
    for k in range(12):
        a = math.radians(15 + 30 * k)
        pts = [(sx + math.cos(a - 0.14) * 17 * ASPECT, sy + math.sin(a - 0.14) * 17),
               (sx + math.cos(a) * 26 * ASPECT, sy + math.sin(a) * 26),
               (sx + math.cos(a + 0.14) * 17 * ASPECT, sy + math.sin(a + 0.14) * 17)]
        c.polygon(pts, T_YELLOW)
    c.circle(sx, sy, 17, T_YELLOW)
    c.ellipse(sx - 7, sy - 4, 2, 3, T_RED)
    c.ellipse(sx + 7, sy - 4, 2, 3, T_RED)
    for k in range(-7, 8):
        y = sy + 5 + (49 - k * k) / 16
        c.rect(sx + k, int(y), sx + k, int(y) + 1, T_RED)
    c.ellipse(sx - 12, sy + 3, 3, 2, T_PINK)
    c.ellipse(sx + 12, sy + 3, 3, 2, T_PINK)

    # fluffy clouds
    for cx, cy in ((36, 22), (150, 16)):
        c.ellipse(cx, cy + 2, 22, 6, T_PINK)
        c.ellipse(cx - 6, cy - 1, 11, 6, T_PINK)
        c.ellipse(cx + 9, cy - 4, 12, 8, T_PINK)

    # the name, big: yellow letters, a dark edge, a pink shadow
    sxl, syl = 4, 5
    w = text_width("WordPal", sxl)
    x0, y0 = (320 - w) // 2 - 2, 50
    c.paste_mask(text_layer(320, 200, "WordPal", x0 + 4, y0 + 4, sxl, syl, T_PINK), T_PINK)
    letters = text_layer(320, 200, "WordPal", x0, y0, sxl, syl, T_YELLOW)
    edge = letters.copy()
    edge.outline(T_RED, t=1, diagonal=False)
    c.paste(edge)
    c.paste(letters)

    # rolling hills: the far one on the right, the near one on the left in front
    c.ellipse(250, 210, 170, 80, T_GREEN)
    near = Canvas(320, 200, TRANSPARENT)
    near.ellipse(70, 220, 240, 82, T_GREEN)
    edge = near.copy()
    edge.outline(T_RED, t=1, diagonal=False)
    c.paste(edge)
    c.paste(near)

    # a tree on the far hill
    tx, ty = 272, 128
    c.rect(tx - 2, ty, tx + 2, ty + 22, T_PINK)
    c.rect(tx - 2, ty, tx - 2, ty + 22, T_RED)
    for ex, ey, r in ((0, -4, 12), (-11, 2, 9), (11, 2, 9), (0, 5, 10)):
        c.ellipse(tx + ex, ty + ey, r * ASPECT, r, T_RED)
    for ex, ey, r in ((0, -4, 11), (-11, 2, 8), (11, 2, 8), (0, 5, 9)):
        c.ellipse(tx + ex, ty + ey, r * ASPECT, r, T_GREEN)
    for ax, ay in ((-6, -6), (5, -1), (-10, 5), (9, 7), (0, 8)):
        c.circle(tx + ax, ty + ay, 1.5, T_PINK)  # apples

    # an open book on the hill, letters on its pages
    bx, by, pw = 142, 138, 72
    c.polygon([(bx - pw - 4, by - 4), (bx, by + 7), (bx + pw + 4, by - 4), (bx + pw + 4, by + 38),
               (bx, by + 49), (bx - pw - 4, by + 38)], T_PINK)
    c.polyline([(bx - pw - 4, by + 38), (bx, by + 49), (bx + pw + 4, by + 38)], T_RED)
    for side in (-1, 1):
        page = [(bx, by + 3), (bx + side * pw, by - 8), (bx + side * pw, by + 33), (bx, by + 43)]
        c.polygon(page, T_YELLOW)
        c.polyline(page + [page[0]], T_RED)
    c.paste(text_layer(320, 200, "ABC", bx - 66, by + 6, 2, 2, T_RED))
    for k in range(4):
        y = by + 6 + k * 7
        c.line(bx + 10, y + 2, bx + 62, y - 5, T_PINK)
        c.line(bx + 10, y + 3, bx + 62, y - 4, T_PINK)

    # a happy caterpillar crawling up the hill toward the book
    cat = Canvas(320, 200, TRANSPARENT)
    for k, (ex, ey) in enumerate(((14, 176), (23, 172), (32, 170), (41, 171), (50, 168))):
        cat.ellipse(ex, ey, 5.4, 4.5, T_YELLOW if k % 2 else T_PINK)
        cat.rect(ex - 1, ey + 4, ex - 1, ey + 6, T_RED)   # little feet
    hx, hy = 60, 161
    cat.ellipse(hx, hy, 7.2, 6, T_YELLOW)                 # head
    cat.line(hx - 2, hy - 6, hx - 5, hy - 11, T_RED)       # feelers
    cat.line(hx + 3, hy - 6, hx + 5, hy - 11, T_RED)
    cat.circle(hx - 5, hy - 11, 1.2, T_PINK)
    cat.circle(hx + 5, hy - 11, 1.2, T_PINK)
    edge = cat.copy()
    edge.outline(T_RED, diagonal=False)
    c.paste(edge)
    c.paste(cat)
    c.rect(hx - 3, hy - 2, hx - 2, hy, T_RED)              # eyes
    c.rect(hx + 2, hy - 2, hx + 3, hy, T_RED)
    c.line(hx - 3, hy + 2, hx - 1, hy + 3, T_RED)          # smile
    c.line(hx - 1, hy + 3, hx + 1, hy + 3, T_RED)
    c.line(hx + 1, hy + 3, hx + 3, hy + 2, T_RED)

    # flowers in the grass
    for fx, fy, col in ((20, 190, T_PINK), (44, 186, T_YELLOW), (216, 176, T_YELLOW),
                        (232, 190, T_PINK), (262, 182, T_YELLOW), (296, 172, T_PINK),
                        (196, 193, T_PINK), (10, 190, T_YELLOW), (306, 192, T_YELLOW)):
        c.line(fx, fy + 2, fx, fy + 7, T_RED)
        c.ellipse(fx, fy, 3.6, 2.6, col)
        c.ellipse(fx, fy, 1, 0.8, T_RED)
    # two birds flying in
    for bx2, by2 in ((206, 122), (232, 113)):
        c.polyline([(bx2 - 10, by2 - 1), (bx2 - 5, by2 - 5), (bx2, by2), (bx2 + 5, by2 - 5),
                    (bx2 + 10, by2 - 1)], T_YELLOW, 2)
    return c


# ---------------------------------------------------------------------------
# the logo (light grey background), kept to flat areas so it packs small
# ---------------------------------------------------------------------------

def draw_logo():
    c = Canvas(320, 184)
    # emblem: an open book in a green cover, "ABC" on its left page
    bx, by, pw = 160, 22, 76
    c.polygon([(bx - pw - 6, by + 4), (bx, by + 16), (bx + pw + 6, by + 4), (bx + pw + 6, by + 78),
               (bx, by + 90), (bx - pw - 6, by + 78)], GREEN)
    for side in (-1, 1):
        page = [(bx, by + 8), (bx + side * pw, by - 4), (bx + side * pw, by + 70), (bx, by + 82)]
        c.polygon(page, BG)
        c.polyline(page + [page[0]], BROWN)
        c.polyline(page + [page[0]], BROWN)
    c.line(bx, by + 8, bx, by + 84, BROWN, 1)
    c.polygon([(bx + 4, by + 80), (bx + 12, by + 79), (bx + 12, by + 100), (bx + 8, by + 95), (bx + 4, by + 100)], RED)  # bookmark
    c.paste(text_layer(320, 184, "ABC", bx - 70, by + 20, 2, 4, RED))
    for k in range(6):
        y = by + 14 + k * 10
        c.line(bx + 10, y + 2, bx + pw - 8, y - 8, BROWN, 2)
    # the name below it, red with a brown shadow
    sxl, syl = 4, 4
    w = text_width("WordPal", sxl)
    x0, y0 = (320 - w) // 2, 128
    c.paste_mask(text_layer(320, 184, "WordPal", x0 + 3, y0 + 3, sxl, syl, BROWN), BROWN)
    c.paste(text_layer(320, 184, "WordPal", x0, y0, sxl, syl, RED))
    return c


# ---------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "data", "art")),
                        help="folder that receives words/, menu/, title/ and logo/")
    args = parser.parse_args()

    jobs = [
        ("words/mop.png", draw_mop, "activity"),
        ("words/indian.png", draw_indian, "activity"),
        ("menu/arrow.png", draw_arrow, "menu"),
        ("menu/salida.png", draw_exit, "menu"),
        ("menu/title.png", draw_banner, "menu"),
        ("title/wordpal.png", draw_title, "title"),
        ("logo/logo.png", draw_logo, "logo"),
    ]
    for name, draw, screen in jobs:
        picture = draw()
        path = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        picture.save_png(path, screen)
        note = ""
        if name.startswith("logo/"):
            packed = pack_size(picture)
            note = f"  packs to about {packed} bytes"
            if packed > LOGO_PACK_LIMIT:
                sys.exit(f"{path}: packs to {packed} bytes, more than {LOGO_PACK_LIMIT}")
        print(f"{path}: {picture.w}x{picture.h} {screen}{note}")


if __name__ == "__main__":
    main()
