#!/usr/bin/env python3
"""WordPal's own drawings of the word pictures a converted emoji could not make clear.

Each picture must be named with its word at first sight on the activity screen's four
colours (black, green, red, brown: no white, no blue), so these are drawn by shape and
context: ice as clear cubes, milk as a spotted carton pouring into a glass, an egg whole
in its nest, a sword long and cross-hilted, and so on.

    python3 scripts/art/draw_words.py               # writes data/art/words/<word>.png
    python3 scripts/art/draw_words.py --only egg    # just those words
    python3 scripts/art/draw_words.py --out DIR

Three frames of 104x63 side by side: frame 1 is the still picture, frames 2 and 3
move it for the reward animation. As with draw.py, the PNGs are the editable sources:
after touching one up in a paint program do not run this script on it again.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draw_canvas import ASPECT, TRANSPARENT, Canvas, rotate, strip  # noqa: E402
from draw import hen, sun, turn  # noqa: E402

BG, GREEN, RED, BROWN = 0, 1, 2, 3
FW, FH = 104, 63


def layer():
    return Canvas(FW, FH, TRANSPARENT)


def stamp(c, part, edge=True):
    """Paste a layer, first ringed by a one-pixel black edge so it parts from what is behind."""
    if edge:
        ring = part.copy()
        ring.outline(BG, diagonal=False)
        c.paste(ring)
    c.paste(part)


def dots(c, x0, y0, x1, y1, colour, step=3, mask_colour=None):
    """A sparse ordered pattern: every step-th pixel, rows offset, inside a box."""
    for y in range(y0, y1 + 1):
        for x in range(x0 + (y % 2) * (step // 2), x1 + 1, step):
            if mask_colour is None or c.get(x, y) == mask_colour:
                c.set(x, y, colour)


def sparkle(c, x, y, r, colour):
    c.line(x - r, y, x + r, y, colour)
    c.line(x, y - r + 1, x, y + r - 1, colour)


# ---------------------------------------------------------------------------
# ice: a heap of clear ice cubes, frosty and shining, dripping as they melt
# ---------------------------------------------------------------------------

def ice_cube(c, x, y, s, shine):
    """A clear cube: its front face s wide at (x, y), drawn as green glassy edges."""
    h = int(round(s / ASPECT))
    d = s * 0.45
    dy = d * 0.75
    part = layer()
    front = [(x, y), (x + s, y), (x + s, y + h), (x, y + h)]
    top = [(x, y), (x + d, y - dy), (x + s + d, y - dy), (x + s, y)]
    side = [(x + s, y), (x + s + d, y - dy), (x + s + d, y + h - dy), (x + s, y + h)]
    part.polygon(front + [], BG)
    part.polygon(top, BG)
    part.polygon(side, BG)
    # frost inside: a faint green pattern, denser on the top face
    for poly, step in ((front, 4), (top, 2), (side, 3)):
        mask = layer()
        mask.polygon(poly, 1)
        for yy in range(FH):
            for xx in range((yy % 2) * (step // 2), FW, step):
                if mask.get(xx, yy) == 1:
                    part.set(xx, yy, GREEN)
    for poly in (front, top, side):
        part.polyline(poly + [poly[0]], GREEN, 1)
    part.polyline([(x, y), (x + s, y), (x + s, y + h)], GREEN, 2)
    # shine: two short bright strokes across the front face
    sx = x + 3 + shine
    part.line(sx, y + h - 4, sx + 5, y + 3, BROWN)
    part.line(sx + 3, y + h - 3, sx + 7, y + h - 9, BROWN)
    stamp(c, part)


def ice_frame(k):
    c = Canvas(FW, FH)
    # puddle of melt water on the ground
    c.ellipse(52, 58, 36 + 2 * k, 3.2, GREEN)
    c.rect(30, 58, 40, 58, BG)
    ice_cube(c, 22, 36, 22, 0)
    ice_cube(c, 52, 38, 22, 1)
    ice_cube(c, 36 + (0, 3, 5)[k], 14 + (0, 1, 2)[k], 22, 0)
    # cold: sparkles of frost around the heap
    for i, (x, y) in enumerate(((14, 12), (86, 16), (92, 34), (10, 30))):
        sparkle(c, x, y, 3 if (i + k) % 2 == 0 else 2, BROWN)
    # a drip running down and falling as the cubes melt
    if k:
        for x, y in ((46 + k, 49 + 2 * k), (77, 46 + 3 * k)):
            c.ellipse(x, y, 1.5, 1.5, GREEN)
            c.set(x, y - 2, GREEN)
    return c


def draw_ice():
    return strip([ice_frame(0), ice_frame(1), ice_frame(2)])


# ---------------------------------------------------------------------------
# salt: a shaker sprinkling its white grains over a box of fries
# ---------------------------------------------------------------------------

def shaker(c, cx, cy, tilt, k=1.45):
    """The shaker drawn k times its base size about (cx, cy)."""
    def at(dx, dy):
        return (cx + dx * k, cy + dy * k)

    part = layer()
    # glass body, a little wider at the foot, with the cap on top
    body = [at(-10, -10), at(10, -10), at(12, 16), at(-12, 16)]
    part.polygon(body, BG)
    # the salt inside: fine light grains heaped to the shoulder
    fill = layer()
    fill.polygon([at(-9, -2), at(9, -4), at(11, 15), at(-11, 15)], 1)
    for y in range(FH):
        for x in range(FW):
            if fill.get(x, y) == 1 and (x + 2 * y) % 3:
                part.set(x, y, BROWN)
    part.polyline(body + [body[0]], GREEN, 1)
    part.polyline([at(-12, 16), at(12, 16)], GREEN, 2)
    part.line(*at(-6, -7), *at(-8, 10), GREEN)      # shine on the glass
    part.line(*at(-5, -7), *at(-7, 10), GREEN)
    # rounded cap, red, with holes
    part.ellipse(*at(0, -14), 11 * k, 5 * k, RED)
    part.polygon([at(-11, -14), at(11, -14), at(11, -10), at(-11, -10)], RED)
    for hx, hy in ((-5, -16), (0, -17), (5, -16), (-2, -14), (3, -14)):
        x, y = at(hx, hy)
        part.rect(int(x), int(y), int(x) + 1, int(y), BG)
    stamp(c, turn(part, cx, cy, tilt))


def fries(c, x, y):
    part = layer()
    for dx, h in ((-11, 14), (-7, 18), (-3, 13), (1, 19), (5, 15), (9, 17), (12, 12)):
        part.rect(x + dx, y - h, x + dx + 2, y + 2, BROWN)
        part.set(x + dx + 3, y - h + 1, BG)
    # red box with a curved top edge
    part.polygon([(x - 14, y - 2), (x + 16, y - 2), (x + 13, y + 20), (x - 11, y + 20)], RED)
    for xx in range(x - 13, x + 16):
        part.set(xx, y - 2 + round(2 * math.sin((xx - x + 14) / 30 * math.pi)), RED)
    stamp(c, part)


def salt_frame(tilt, grains):
    c = Canvas(FW, FH)
    fries(c, 80, 40)
    shaker(c, 32, 32, tilt)
    for x, y in grains:
        c.rect(x, y, x + 1, y, BROWN)
    return c


def draw_salt():
    fall1 = [(56, 20), (61, 25), (59, 30), (64, 18), (63, 34), (67, 27), (69, 21)]
    fall2 = [(x + 3, y + 4) for x, y in fall1]
    return strip([salt_frame(0, []), salt_frame(-45, fall1), salt_frame(-55, fall2)])


# ---------------------------------------------------------------------------
# egg: a big speckled egg in its nest; it rocks, cracks, and a chick peeps out
# ---------------------------------------------------------------------------

def egg_frame(stage):
    c = Canvas(FW, FH)
    cx, cy = 52, 28
    part = layer()
    # egg-shaped: narrow top, broad round bottom
    for y in range(cy - 24, cy + 23):
        f = (y - (cy + 3)) / (24 if y < cy + 3 else 19)
        if abs(f) <= 1:
            half = 17 * ASPECT * math.sqrt(1 - f * f) * (0.82 if y < cy + 3 else 1.0)
            part.hline(int(round(cx - half)), int(round(cx + half)), y, BROWN)
    # shading on the lower right in a light red pattern, and a shine on the upper left
    for y in range(cy - 10, cy + 23):
        for x in range(cx, cx + 22):
            d = ((x - cx + 4) / 20.0) ** 2 + ((y - cy - 4) / 18.0) ** 2
            if d > 1.0 and part.get(x, y) == BROWN and (x + y) % 2 == 0:
                part.set(x, y, RED)
    part.line(cx - 11, cy - 4, cx - 8, cy - 13, BG)
    part.line(cx - 12, cy - 2, cx - 12, cy, BG)
    if stage >= 1:                                   # a zigzag crack
        part.polyline([(cx - 16, cy - 6), (cx - 11, cy - 10), (cx - 6, cy - 4), (cx, cy - 11),
                       (cx + 5, cy - 4), (cx + 10, cy - 10), (cx + 16, cy - 5)], BG, 1)
    if stage == 2:
        # the top lifts off and the chick peeps out
        for y in range(0, cy - 6):
            for x in range(FW):
                if part.get(x, y) != TRANSPARENT and y < cy - 8 - (3 if (x // 5) % 2 else 0):
                    part.px[y][x] = TRANSPARENT
        part.ellipse(cx + 3, cy - 24, 10, 5, BROWN)      # shell cap, lifted
        part.ellipse(cx, cy - 12, 8, 6, GREEN)           # chick's head
        part.set(cx - 3, cy - 14, BG)
        part.set(cx + 3, cy - 14, BG)
        part.polygon([(cx - 2, cy - 11), (cx + 2, cy - 11), (cx, cy - 8)], RED)
    stamp(c, turn(part, cx, 52, (0, -6, 3)[stage]))
    # nest of twigs cupping the bottom of the egg
    nest = layer()
    nest.ellipse(cx, 51, 32, 9, BROWN)
    nest.rect(0, 40, FW - 1, 45, TRANSPARENT)
    for i in range(-30, 31, 4):
        nest.line(cx + i, 44 + abs(i) // 6, cx + i + 5, 59 - abs(i) // 8, RED)
        nest.line(cx + i + 3, 45 + abs(i) // 6, cx + i - 2, 58 - abs(i) // 8, BG)
    stamp(c, nest)
    # wobble marks
    if stage:
        for side in (-1, 1):
            x = cx + side * 26
            c.line(x, 14, x + side * 3, 11, BROWN)
            c.line(x + side * 2, 20, x + side * 6, 19, BROWN)
    return c


def draw_egg():
    return strip([egg_frame(0), egg_frame(1), egg_frame(2)])


# ---------------------------------------------------------------------------
# milk: a cow-spotted milk carton pouring into a glass
# ---------------------------------------------------------------------------

def carton(c, x, y, tilt):
    part = layer()
    w, h, d = 32, 38, 10
    top = x + w // 2
    part.rect(x, y, x + w, y + h, GREEN)                                   # front face
    part.polygon([(x + w, y), (x + w + d, y - 5), (x + w + d, y + h - 5), (x + w, y + h)], GREEN)  # side
    dots(part, x + w + 1, y - 5, x + w + d, y + h, BG, 2, GREEN)
    part.polygon([(x, y), (top, y - 12), (x + w, y)], GREEN)               # gable top
    part.polygon([(x + w, y), (top, y - 12), (top + d, y - 17), (x + w + d, y - 5)], RED)
    part.polygon([(top - 1, y - 12), (top + d - 1, y - 17), (top + d - 1, y - 20), (top - 1, y - 15)], BROWN)  # the sealed ridge
    part.line(x, y, top, y - 12, BG)
    part.line(top, y - 12, x + w, y, BG)
    part.line(x + w, y, x + w, y + h, BG)
    # a big drop of milk and a splash on the front, the way milk cartons show it
    part.ellipse(top, y + 24, 8, 7, BROWN)
    part.polygon([(top - 7, y + 21), (top, y + 6), (top + 7, y + 21)], BROWN)
    part.line(top - 4, y + 21, top - 3, y + 26, BG)
    part.rect(x + 1, y + h - 5, x + w - 1, y + h - 1, BROWN)
    for k in range(2, w, 5):
        part.set(x + k, y + h - 6, BROWN)
    stamp(c, turn(part, x + w, y, tilt))


def glass(c, x, y, level):
    """A tall glass of milk, rim at y, its milk level rows below the rim."""
    part = layer()
    part.polygon([(x, y), (x + 24, y), (x + 22, y + 30), (x + 2, y + 30)], BG)
    part.polygon([(x + 1, y + level), (x + 23, y + level), (x + 21, y + 29), (x + 3, y + 29)], BROWN)
    part.polyline([(x, y), (x + 2, y + 30), (x + 22, y + 30), (x + 24, y)], GREEN, 1)
    part.line(x + 5, y + 2, x + 6, y + 26, GREEN)
    part.ellipse(x + 12, y + level, 10, 1, BROWN)
    stamp(c, part)


def milk_frame(tilt, level, stream):
    c = Canvas(FW, FH)
    glass(c, 70, 30, level)
    if stream:
        c.rect(80, 14, 82, 30 + level, BROWN)
    carton(c, 14 + (22 if stream else 0), 22 + (0 if stream else 0), tilt)
    return c


def draw_milk():
    return strip([milk_frame(0, 10, False), milk_frame(50, 8, True), milk_frame(60, 4, True)])


# ---------------------------------------------------------------------------
# sword: a long knight's sword with a wide cross-guard, glinting
# ---------------------------------------------------------------------------

def sword_frame(angle, glint):
    c = Canvas(FW, FH)
    cx, cy = 52, 31
    part = layer()
    # laid flat along x, then turned: blade to the right of the guard
    part.polygon([(38, 28), (90, 28), (100, 31), (90, 34), (38, 34)], BROWN)  # blade
    part.line(40, 31, 92, 31, BG)                                             # fuller
    part.rect(33, 18, 37, 44, RED)                                            # cross-guard
    part.rect(32, 17, 38, 19, RED)
    part.rect(32, 43, 38, 45, RED)
    part.rect(17, 29, 32, 33, GREEN)                                          # grip
    for x in range(19, 32, 3):
        part.line(x, 29, x + 1, 33, BG)
    part.ellipse(13, 31, 4.5, 4.5, RED)                                       # pommel
    stamp(c, turn(part, cx, cy, angle))
    if glint:
        gx, gy = glint
        sparkle(c, gx, gy, 4, BROWN)
        c.set(gx - 1, gy - 1, BROWN)
        c.set(gx + 1, gy + 1, BROWN)
    return c


def draw_sword():
    return strip([sword_frame(-25, None), sword_frame(-40, (70, 8)), sword_frame(-15, (86, 16))])


# ---------------------------------------------------------------------------
# dart: a dart with its fat barrel and big flights, flying at a board
# ---------------------------------------------------------------------------

def dart(c, tip_x, y, wobble, k=1.3):
    """A dart flying right, its point at (tip_x, y), drawn k times its base size."""
    def at(dx, dy):
        return (tip_x + dx * k, y + dy * k)

    part = layer()
    part.polygon([at(0, 0), at(-10, -1.5), at(-10, 1.5)], BROWN)                   # steel point
    part.polygon([at(-10, -3), at(-30, -4), at(-30, 4), at(-10, 3)], RED)           # barrel
    for gx in range(-27, -12, 3):
        part.line(*at(gx, -3), *at(gx, 3), BG)                                     # grip rings
    part.polygon([at(-44, -1), at(-30, -1), at(-30, 1), at(-44, 1)], BROWN)        # shaft
    # flights: two big fins seen edge-on above and below
    for side in (-1, 1):
        w = side * wobble
        part.polygon([at(-40, side), at(-48, side * 12 + w), at(-58, side * 12 + w), at(-56, side)], GREEN)
        part.line(*at(-46, side * 2), *at(-54, side * 9 + w), BG)
    stamp(c, part)


def board(c, x, y):
    c.ellipse(x, y, 17, 14, BG)
    for r, colour in ((16, BROWN), (12, RED), (8, GREEN), (4, RED), (1.5, BROWN)):
        c.ellipse(x, y, r * ASPECT, r, colour)


def dart_frame(tip_x, wobble, lines):
    c = Canvas(FW, FH)
    board(c, 108, 30)
    if lines:
        for y, x0 in ((22, tip_x - 90), (31, tip_x - 96), (40, tip_x - 90)):
            c.line(x0, y, x0 + 14, y, BROWN)
    dart(c, tip_x, 31, wobble)
    return c


def draw_dart():
    return strip([dart_frame(84, 0, True), dart_frame(92, 1, True), dart_frame(98, -1, False)])


# ---------------------------------------------------------------------------
# fox: a red fox trotting, with a big bushy white-tipped tail and dark socks
# ---------------------------------------------------------------------------

def fox_frame(step, tail):
    c = Canvas(FW, FH)
    part = layer()
    # bushy tail sweeping up behind (right)
    tail_pts = [(68, 30), (82, 20 + tail), (96, 18 + tail), (102, 26 + tail), (97, 38 + tail // 2),
                (84, 42), (70, 40)]
    part.polygon(tail_pts, RED)
    part.ellipse(98, 25 + tail, 5, 5, BROWN)       # pale tip
    # body
    part.ellipse(52, 33, 21, 10, RED)
    # slim legs, trotting, with brown paws
    for lx, swing in ((38, step), (45, -step), (59, -step), (66, step)):
        part.line(lx, 38, lx + swing, 55, RED, 3)
        part.rect(lx + swing - 1, 55, lx + swing + 2, 56, BROWN)
    # head: pointed snout to the left, tall pointed ears
    part.polygon([(24, 24), (36, 20), (40, 30), (30, 36), (12, 31)], RED)
    part.polygon([(12, 31), (24, 31), (30, 36), (22, 37)], BROWN)   # pale cheek and jaw
    part.polygon([(30, 34), (40, 33), (38, 43), (33, 41)], BROWN)      # pale throat
    part.polygon([(26, 23), (29, 10), (34, 21)], RED)               # ears
    part.polygon([(33, 21), (38, 9), (40, 24)], RED)
    part.polygon([(29, 14), (31, 20), (28, 20)], BG)
    part.polygon([(37, 13), (38, 21), (36, 21)], BG)
    part.rect(11, 30, 13, 31, BG)                                   # black nose
    part.line(24, 27, 27, 26, BG)                                   # sly eye
    part.set(25, 26, BG)
    stamp(c, part)
    return c


def draw_fox():
    return strip([fox_frame(0, 0), fox_frame(4, -3), fox_frame(-4, 2)])


# ---------------------------------------------------------------------------
# goat: a bearded goat with curled-back horns and a bell, on a rock
# ---------------------------------------------------------------------------

def goat_frame(chew, tail):
    c = Canvas(FW, FH)
    rock = layer()
    rock.polygon([(16, 63), (22, 52), (40, 48), (70, 49), (86, 54), (92, 63)], GREEN)
    rock.line(40, 53, 48, 58, BG)
    rock.line(66, 53, 60, 60, BG)
    stamp(c, rock)
    part = layer()
    part.ellipse(58, 34, 20, 9, BROWN)                     # stocky body
    part.polygon([(76, 30), (82, 22 + tail), (80, 31)], BROWN)   # short tail up
    for lx in (42, 48, 66, 72):
        part.rect(lx, 38, lx + 3, 49, BROWN)
        part.rect(lx, 48, lx + 3, 49, BG)                  # hooves
    # neck and head, low and forward, chewing
    part.polygon([(36, 30), (44, 28), (46, 40), (38, 40)], BROWN)
    hy = 22 + chew
    part.polygon([(26, hy), (38, hy - 4), (42, hy + 4), (36, hy + 10), (22, hy + 8), (20, hy + 4)], BROWN)
    part.polygon([(24, hy + 8), (32, hy + 9), (28, hy + 20), (26, hy + 19)], BROWN)   # beard
    part.line(27, hy + 11, 27, hy + 17, BG)
    part.polygon([(40, hy + 1), (48, hy + 5), (46, hy + 7), (39, hy + 4)], BROWN)    # floppy ear
    part.line(40, hy + 3, 46, hy + 6, BG)
    part.set(30, hy + 2, BG)                                # eye
    part.rect(30, hy + 1, 31, hy + 1, BG)
    part.set(21, hy + 5, BG)                                # nostril
    # horns sweeping back in a curve
    for k in range(0, 12):
        a = math.radians(200 + k * 10)
        part.rect(int(38 + 9 * math.cos(a)) + 7, int(hy - 1 + 8 * math.sin(a)) + 1,
                  int(38 + 9 * math.cos(a)) + 9, int(hy - 1 + 8 * math.sin(a)) + 3, RED)
    # red collar with a bell
    part.line(36, 34, 45, 32, RED, 2)
    part.ellipse(40, 38, 2.5, 2.5, GREEN)
    stamp(c, part)
    return c


def draw_goat():
    return strip([goat_frame(0, 0), goat_frame(2, -2), goat_frame(-1, 1)])


# ---------------------------------------------------------------------------
# clown: a clown's face with a big red nose, painted eyes, a pointed hat and a ruff
# ---------------------------------------------------------------------------

def clown_frame(hat_tilt, wink, smile):
    c = Canvas(FW, FH)
    cx, cy = 52, 32
    # ruffled collar
    ruff = layer()
    for i in range(-4, 5):
        ruff.ellipse(cx + i * 6, 55, 4, 4, GREEN if i % 2 else RED)
    stamp(c, ruff)
    # tufts of curly hair on both sides
    hair = layer()
    for side in (-1, 1):
        for dy, dx in ((-4, 16), (2, 19), (8, 16)):
            hair.circle(cx + side * dx, cy + dy, 4.5, RED)
    stamp(c, hair)
    face = layer()
    face.ellipse(cx, cy + 2, 15, 15, BROWN)
    # painted eyes: green diamonds with dark pupils (one winks in frame 2)
    for side in (-1, 1):
        ex = cx + side * 6
        face.polygon([(ex, cy - 8), (ex + 4, cy - 3), (ex, cy + 2), (ex - 4, cy - 3)], GREEN)
        if wink and side > 0:
            face.line(ex - 2, cy - 3, ex + 2, cy - 3, BG)
        else:
            face.rect(ex - 1, cy - 5, ex + 1, cy - 2, BG)
    # big red smile
    face.ellipse(cx, cy + 9, 10, 5 + smile, RED)
    face.ellipse(cx, cy + 7, 10, 3, BROWN)
    face.line(cx - 7, cy + 10, cx + 7, cy + 10, BG)
    stamp(c, face)
    c.circle(cx, cy + 3, 3.6, RED)                     # the nose, round and bright
    c.set(cx - 2, cy + 1, BROWN)
    # pointed hat with dots and a pompom
    hat = layer()
    hat.polygon([(cx - 12, cy - 11), (cx + 12, cy - 11), (cx, cy - 31)], GREEN)
    for x, y in ((cx - 4, cy - 15), (cx + 4, cy - 17), (cx, cy - 23)):
        hat.rect(x - 1, y, x + 1, y + 1, RED)
    hat.circle(cx, cy - 31, 3, RED)
    stamp(c, turn(hat, cx, cy - 11, hat_tilt))
    return c


def draw_clown():
    return strip([clown_frame(0, False, 0), clown_frame(-15, True, 1), clown_frame(12, False, 1)])


# ---------------------------------------------------------------------------
# knot: a thick twisted rope tied in one fat knot in the middle, pulled tight
# ---------------------------------------------------------------------------

def rope(c, pts, t=6, edge=True):
    if edge:
        c.polyline(pts, BG, t + 2)
    c.polyline(pts, GREEN, t)
    for i, (x, y) in enumerate(pts):
        if i % 3 == 0:
            c.line(x - 1, y + 2, x + 1, y - 2, BROWN)        # the twist of the strands


def knot_frame(pull):
    c = Canvas(FW, FH)
    cx, cy = 52, 27
    r = 8.2 - pull * 0.5
    # an overhand knot: a trefoil opened at the bottom, its tails running out sideways
    loop = []
    for k in range(0, 121):
        t = math.radians(150 - k * 300 / 120)
        x = math.sin(t) + 2 * math.sin(2 * t)
        y = math.cos(t) - 2 * math.cos(2 * t)
        loop.append((cx + x * r * ASPECT, cy - y * r + 2))
    left = loop[0]
    right = loop[-1]
    tail_y = 50 - pull
    path = ([(4 + pull * 2, tail_y), (left[0] - 10, tail_y)] + loop
            + [(right[0] + 10, tail_y), (99 - pull * 2, tail_y)])
    rope(c, path)
    # where the rope crosses itself it passes over and under in turn
    events = []
    for i in range(len(path)):
        for j in range(len(path)):
            if abs(i - j) > 12 and math.dist(path[i], path[j]) < 1.6:
                events.append(i)
    crossings = []
    for i in sorted(events):
        if not crossings or i - crossings[-1] > 6:
            crossings.append(i)
    for n, i in enumerate(crossings):
        if n % 2 == 0:
            seg = path[max(0, i - 3): i + 4]
            c.polyline(seg, BG, 8)
            rope(c, path[max(0, i - 5): i + 6], edge=False)
    # frayed ends
    for x, side in ((4 + pull * 2, -1), (99 - pull * 2, 1)):
        for dy in (-2, 0, 2):
            c.line(x, tail_y + dy, x + side * 3, tail_y + dy * 1.5, BROWN)
    return c


def draw_knot():
    return strip([knot_frame(0), knot_frame(2), knot_frame(4)])


# ---------------------------------------------------------------------------
# letter: a written page coming out of its open envelope
# ---------------------------------------------------------------------------

def letter_frame(rise, tilt):
    c = Canvas(FW, FH)
    ex0, ex1, ey0, ey1 = 24, 80, 30, 60
    back = layer()
    back.rect(ex0, ey0, ex1, ey1, RED)
    back.polygon([(ex0, ey0), (ex1, ey0), ((ex0 + ex1) / 2, ey0 - 16)], RED)     # open flap
    back.polyline([(ex0, ey0), ((ex0 + ex1) / 2, ey0 - 16), (ex1, ey0)], BG)
    stamp(c, back)
    page = layer()
    px0, px1, py0 = 30, 74, 6 - rise
    page.rect(px0, py0, px1, ey1 - 6, BROWN)
    for i, y in enumerate(range(py0 + 4, ey1 - 8, 4)):
        end = px1 - 4 - (12 if i % 3 == 2 else 0)
        for x in range(px0 + 4, end):
            if (x * 7 + i * 3) % 11 != 0:                  # handwriting: wavy, with gaps
                page.set(x, y + (1 if (x // 3) % 2 else 0), BG)
    stamp(c, turn(page, 52, ey1, tilt))
    front = layer()
    front.polygon([(ex0, ey0 + 6), ((ex0 + ex1) / 2, ey0 + 18), (ex1, ey0 + 6), (ex1, ey1), (ex0, ey1)], RED)
    front.polyline([(ex0, ey0 + 6), ((ex0 + ex1) / 2, ey0 + 18), (ex1, ey0 + 6)], BG)
    front.line(ex0, ey1, (ex0 + ex1) / 2, ey0 + 18, BG)
    front.line(ex1, ey1, (ex0 + ex1) / 2, ey0 + 18, BG)
    front.rect(ex1 - 12, ey0 + 8, ex1 - 4, ey0 + 16, GREEN)                     # stamp
    front.frame(ex1 - 12, ey0 + 8, ex1 - 4, ey0 + 16, BROWN)
    c.paste(front)
    return c


def draw_letter():
    return strip([letter_frame(0, 0), letter_frame(4, -4), letter_frame(2, 4)])


# ---------------------------------------------------------------------------
# jet: a swept-wing jet with no propeller, flame roaring from its exhaust
# ---------------------------------------------------------------------------

def jet_frame(dy, flame):
    c = Canvas(FW, FH)
    y = 32 + dy
    # vapour trail far behind
    for x0 in range(0, 14, 6):
        c.rect(x0, y - 1, x0 + 3, y, BROWN)
    fl = layer()
    fl.polygon([(26, y - 5), (26 - 10 - flame, y - 1), (26 - 14 - flame, y), (26 - 10 - flame, y + 3), (26, y + 5)], RED)
    fl.polygon([(26, y - 3), (20 - flame, y), (26, y + 3)], BROWN)
    c.paste(fl)
    part = layer()
    part.polygon([(26, y - 6), (80, y - 6), (96, y - 1), (100, y + 1), (92, y + 5), (26, y + 6)], BROWN)  # fuselage, pointed nose
    part.polygon([(78, y - 6), (84, y - 13), (90, y - 12), (93, y - 4)], GREEN)   # canopy
    part.polygon([(30, y - 6), (36, y - 6), (44, y - 6), (34, y - 29), (28, y - 29)], RED)  # swept tail fin
    part.polygon([(46, y + 1), (66, y + 1), (44, y + 23), (36, y + 23)], RED)   # swept-back wing
    part.polygon([(28, y + 3), (38, y + 3), (30, y + 12), (25, y + 12)], RED)     # tailplane
    part.line(46, y + 1, 66, y + 1, BG)
    part.rect(26, y - 4, 27, y + 4, BG)                                          # exhaust nozzle
    part.rect(60, y - 2, 66, y - 1, BG)                                          # intake
    stamp(c, part)
    return c


def draw_jet():
    return strip([jet_frame(0, 0), jet_frame(-2, 5), jet_frame(1, 2)])


# ---------------------------------------------------------------------------
# plane: a little propeller plane, its propeller turning at the nose
# ---------------------------------------------------------------------------

def plane_frame(prop, dy):
    c = Canvas(FW, FH)
    y = 30 + dy
    part = layer()
    part.polygon([(14, y - 4), (20, y - 6), (74, y - 8), (82, y - 4), (82, y + 6), (74, y + 9), (24, y + 4), (14, y + 2)], RED)  # body
    part.polygon([(14, y - 4), (12, y - 20), (20, y - 20), (28, y - 5)], RED)    # upright tail fin
    part.polygon([(44, y - 8), (52, y - 16), (68, y - 16), (70, y - 8)], GREEN)  # cockpit windows
    part.line(58, y - 15, 58, y - 8, BG)
    part.polygon([(36, y + 1), (72, y + 1), (72, y + 5), (36, y + 5)], BROWN)    # straight wing
    part.line(36, y + 1, 72, y + 1, BG)
    for k in range(3):
        part.rect(26 + 5 * k, y - 4, 28 + 5 * k, y - 2, BROWN)                   # windows
    # wheels on struts
    for wx in (50, 66):
        part.line(wx, y + 6, wx, y + 14, BROWN)
        part.circle(wx, y + 16, 3, BG)
        part.ring(wx, y + 16, 3.6 * ASPECT, 3.6, BROWN)
    part.rect(82, y - 2, 86, y + 4, BROWN)                                       # spinner
    part.set(87, y + 1, BROWN)
    stamp(c, part)
    # the propeller: two long blades, caught at a different turn in each frame
    px, py = 88, y + 1
    if prop == 0:
        c.rect(px, py - 18, px + 2, py + 18, BROWN)
        c.rect(px, py - 1, px + 2, py + 1, RED)
    elif prop == 1:
        c.rect(px, py - 10, px + 2, py + 10, BROWN)
        for yy in range(py - 18, py + 19, 2):
            c.set(px + 1, yy, BROWN)
    else:
        c.rect(px, py - 4, px + 2, py + 4, BROWN)
        for yy in range(py - 18, py + 19, 3):
            c.set(px + 1, yy, BROWN)
    return c


def draw_plane():
    return strip([plane_frame(0, 0), plane_frame(1, -2), plane_frame(2, 1)])


# ---------------------------------------------------------------------------
# farm: fields, a farmhouse and a barn, with a cow, a pig and a hen about
# ---------------------------------------------------------------------------

def cow(c, x, y, head):
    part = layer()
    part.rect(x, y, x + 20, y + 9, BROWN)
    for ex, ey, r in ((4, 3, 2.5), (12, 6, 3), (17, 2, 2)):
        part.ellipse(x + ex, y + ey, r, r * 0.8, BG)
    for lx in (x + 1, x + 5, x + 14, x + 18):
        part.rect(lx, y + 9, lx + 1, y + 15, BROWN)
    part.line(x + 20, y + 1, x + 23, y + 6, BROWN)             # tail
    hy = y - 2 + head
    part.rect(x - 7, hy, x, hy + 6, BROWN)                     # head
    part.rect(x - 8, hy + 4, x - 4, hy + 7, RED)               # pink muzzle
    part.rect(x - 6, hy - 2, x - 6, hy - 1, GREEN)             # horns
    part.rect(x - 2, hy - 2, x - 2, hy - 1, GREEN)
    part.set(x - 5, hy + 2, BG)
    part.ellipse(x + 11, y + 10, 2, 1.5, RED)                  # udder
    stamp(c, part)


def pig(c, x, y, trot):
    part = layer()
    part.ellipse(x, y, 8, 5, RED)
    part.rect(x - 11, y - 2, x - 8, y + 2, RED)                # snout
    part.set(x - 10, y, BG)
    part.polygon([(x - 7, y - 4), (x - 4, y - 8), (x - 3, y - 4)], RED)   # ear
    part.set(x - 6, y - 2, BG)
    for lx, d in ((x - 5, trot), (x + 4, -trot)):
        part.rect(lx + d, y + 4, lx + d + 1, y + 8, RED)
    part.line(x + 8, y - 2, x + 10, y - 4, RED)                # curly tail
    part.set(x + 11, y - 3, RED)
    stamp(c, part)


def farm_frame(k):
    c = Canvas(FW, FH)
    sun(c, 94, 8, 4, k * 15, BROWN)
    # ploughed field rows stretching back, and grass in front
    c.rect(0, 30, FW - 1, FH - 1, GREEN)
    for y in range(32, 40, 3):
        c.line(0, y, FW - 1, y, BG)
    for x in range(4, FW, 7):
        for y in range(33, 40, 3):
            c.rect(x, y, x + 2, y + 1, BROWN)                  # crops in rows
    # red barn with a white-trimmed (brown) cross door, and a silo
    c.polygon([(6, 30), (6, 16), (17, 8), (28, 16), (28, 30)], RED)
    c.polyline([(5, 17), (17, 8), (29, 17)], BROWN, 2)
    c.frame(12, 21, 22, 30, BROWN)
    c.line(12, 21, 22, 30, BROWN)
    c.line(22, 21, 12, 30, BROWN)
    c.rect(30, 10, 36, 30, BROWN)
    c.ellipse(33, 10, 3.5, 3, GREEN)
    for y in (15, 20, 25):
        c.line(30, y, 36, y, BG)
    # farmhouse on the right, a tree beside it
    c.polygon([(64, 20), (75, 11), (86, 20)], RED)
    c.rect(66, 20, 84, 31, BROWN)
    c.rect(69, 23, 72, 26, BG)
    c.rect(78, 24, 81, 31, RED)
    c.circle(56, 17, 6, GREEN)
    c.rect(55, 22, 57, 31, BROWN)
    c.circle(56, 17, 6, GREEN)
    # fence across the front
    c.rect(0, 43, FW - 1, 43, BROWN)
    for x in range(2, FW, 8):
        c.rect(x, 40, x + 1, 46, BROWN)
    cow(c, 46 - k, 45, (0, 2, 1)[k])
    pig(c, 84 + k, 54, (0, 1, -1)[k])
    hen(c, 16 - k, 55, ("stand", "peck", "hop")[k])
    return c


def draw_farm():
    return strip([farm_frame(0), farm_frame(1), farm_frame(2)])


# ---------------------------------------------------------------------------
# broom: a big straw broom leaning across the picture, sweeping a pile of dust
# ---------------------------------------------------------------------------

def broom_frame(lean, base_x, drag, dust):
    """lean: degrees the handle leans right of upright; base_x: the middle of the
    straw's foot on the floor; drag: how far the foot trails behind the stroke;
    dust: 0 the heap at rest, 1 and 2 the heap swept further left."""
    c = Canvas(FW, FH)
    floor = 59
    # floorboards: a long line with joints, so the broom stands on something
    c.rect(0, floor + 1, FW - 1, floor + 1, RED)
    for x in (30, 66, 96):
        c.rect(x, floor + 2, x, FH - 1, RED)

    a = math.radians(lean)
    ux, uy = math.sin(a), -math.cos(a)        # along the handle, in square units
    nx, ny = math.cos(a), math.sin(a)         # across it
    bx, by = base_x, floor * ASPECT

    def at(u, v):
        """A point u along the broom and v across it, as a pixel."""
        return (bx + u * ux + v * nx, (by + u * uy + v * ny) / ASPECT)

    def lerp(p, q, t):
        return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)

    # the straw: a wide fan from the tied neck out to a foot spread flat on the floor
    neck_u, neck_w = 40, 9
    nl, nr = at(neck_u, -neck_w), at(neck_u, neck_w)
    fl, fr = (base_x - 27 + drag, floor + 0.5), (base_x + 17 + drag, floor + 0.5)
    straw = layer()
    straw.polygon([nl, nr, fr, fl], BROWN)
    for k in range(1, 7):                     # straws: dark lines from the neck to the foot
        t = k / 7
        p = lerp(lerp(nl, nr, t), lerp(fl, fr, t), 0.12)
        q = lerp(fl, fr, t)
        straw.line(p[0], p[1], q[0], q[1], BG)
    for x in range(int(fl[0]) + 2, int(fr[0]) - 1, 3):
        straw.set(x, floor, BG)               # a ragged foot
    # the binding: two green stitched bands tie the straw into a flat fan
    for t0 in (0.16, 0.34):
        p0, p1 = lerp(nl, fl, t0), lerp(nr, fr, t0)
        q0, q1 = lerp(nl, fl, t0 + 0.08), lerp(nr, fr, t0 + 0.08)
        straw.polygon([(p0[0] - 1, p0[1]), (p1[0] + 1, p1[1]), (q1[0] + 1, q1[1]), (q0[0] - 1, q0[1])], GREEN)
    # the neck, wrapped round the end of the handle
    straw.polygon([at(neck_u - 1, -neck_w), at(neck_u - 1, neck_w), at(neck_u + 7, 3.5), at(neck_u + 7, -3.5)], BROWN)
    for u0 in (neck_u + 2, neck_u + 5):
        w = neck_w - (u0 - neck_u + 1) * (neck_w - 3.5) / 8 - 1.5
        straw.line(*at(u0, -w), *at(u0, w), RED)
    stamp(c, straw)
    # the long straight handle out past the top corner
    x0, y0 = at(neck_u + 7, 0)
    x1, y1 = at(140, 0)
    stick = layer()
    stick.line(x0, y0, x1, y1, RED, 4)
    stamp(c, stick)

    # the dust: a heap swept out ahead of the straw, and specks the stroke throws
    heap_x = 14 - dust * 4
    pile = layer()
    pile.ellipse(heap_x, floor - 0.5, 9, 3.5 + dust * 0.3, BROWN)
    dots(pile, heap_x - 9, floor - 5, heap_x + 9, floor, BG, step=4, mask_colour=BROWN)
    c.paste(pile)
    specks = {0: [(25, 57), (29, 58), (22, 54)],
              1: [(22, 49), (17, 45), (27, 53), (12, 43), (26, 46)],
              2: [(15, 47), (9, 41), (22, 50), (4, 44), (18, 42), (27, 47)]}[dust]
    for x, y in specks:
        c.rect(x, y, x + 1, y, BROWN)
    if dust:
        for j, y in enumerate((50, 55)):      # the swish of the stroke
            xs = int(fl[0]) + 16 + j * 4
            c.rect(xs, y, xs + 6, y, BROWN)
    return c


def draw_broom():
    return strip([broom_frame(38, 44, 0, 0), broom_frame(32, 39, 4, 1), broom_frame(43, 48, -3, 2)])

# ---------------------------------------------------------------------------
# sun: a big round smiling sun high in the sky, its straight pointed rays
# standing apart from the disc, clouds drifting by and green hills below
# ---------------------------------------------------------------------------

def cloud(c, x, y, w):
    """A puffy cloud, w wide, with a flat bottom at y, lit red by the sun."""
    part = layer()
    for fx, fy, rx, ry in ((0.14, 2.2, 3.4, 2.6), (0.36, 4.6, 4.4, 4.0), (0.62, 4.0, 4.6, 3.8),
                           (0.84, 2.0, 3.4, 2.4)):
        part.ellipse(x + fx * w, y - fy, rx, ry, RED)
    part.rect(int(x + 0.1 * w), int(y - 3), int(x + 0.9 * w), int(y), RED)
    part.rect(int(x) - 5, int(y) + 1, int(x + w) + 5, int(y) + 6, TRANSPARENT)
    stamp(c, part)


def sun_frame(k):
    c = Canvas(FW, FH)
    cx, cy, r = 52, 26, 14
    # clouds drifting past on either side
    cloud(c, 2 + k, 46, 22)
    cloud(c, 82 - k, 15, 20)
    # rolling green hills on the horizon
    hills = layer()
    hills.ellipse(12, 68, 36, 13, GREEN)
    hills.ellipse(92, 67, 36, 12, GREEN)
    stamp(c, hills)
    # rays: twelve long pointed triangles, long and short in turn, turning a half
    # step each frame; a ring of black parts them from the disc
    rays = layer()
    spin = 15 * k
    for i in range(12):
        a = math.radians(spin + 30 * i - 90)
        long = i % 2 == 0
        r0, r1 = r + 3, r + (12 if long else 8)
        w = 3.0 if long else 2.4
        ux, uy = math.cos(a), math.sin(a)
        nx, ny = -uy, ux

        def pt(u, v):
            return (cx + 0.5 + (u * ux + v * nx) * ASPECT, cy + 0.5 + (u * uy + v * ny))
        rays.polygon([pt(r0, -w), pt(r0, w), pt(r1, 0)], BROWN)
    c.paste(rays)
    # the disc and its friendly face
    c.circle(cx, cy, r + 2, BG)
    c.circle(cx, cy, r, BROWN)
    ey = cy - 4
    for side in (-1, 1):
        ex = cx + side * 6
        if k == 1 and side == 1:                       # a wink
            c.polyline([(ex - 2, ey), (ex, ey + 1), (ex + 2, ey)], BG)
        else:
            c.ellipse(ex, ey, 1.5, 2.2, BG)
        c.ellipse(cx + side * 11, cy + 2, 2, 1.3, RED)   # rosy cheeks
    smile = (6, 6, 7)[k]
    c.polyline([(cx - 7, cy + 3), (cx - 4, cy + smile), (cx + 4, cy + smile), (cx + 7, cy + 3)], BG)
    if k == 2:
        c.rect(cx - 3, cy + smile - 1, cx + 3, cy + smile - 1, BG)   # a broad grin
    return c


def draw_sun():
    return strip([sun_frame(0), sun_frame(1), sun_frame(2)])

# ---------------------------------------------------------------------------

DRAWINGS = {
    "ice": draw_ice, "salt": draw_salt, "egg": draw_egg, "milk": draw_milk,
    "sword": draw_sword, "dart": draw_dart, "fox": draw_fox, "goat": draw_goat,
    "clown": draw_clown, "knot": draw_knot, "letter": draw_letter, "jet": draw_jet,
    "plane": draw_plane, "farm": draw_farm, "broom": draw_broom, "sun": draw_sun,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "data", "art", "words")))
    parser.add_argument("--only", default="", help="comma-separated words to draw")
    args = parser.parse_args()
    wanted = [w for w in args.only.split(",") if w] or list(DRAWINGS)
    for word in wanted:
        if word not in DRAWINGS:
            sys.exit(f"{word}: not drawn here")
        picture = DRAWINGS[word]()
        frames = [picture.crop(i * FW, 0, FW, FH).px for i in range(3)]
        if frames[0] == frames[1] or frames[1] == frames[2] or frames[0] == frames[2]:
            sys.exit(f"{word}: two frames are the same")
        path = os.path.join(args.out, word + ".png")
        picture.save_png(path, "activity")
        print(f"{path}: {picture.w}x{picture.h}")


if __name__ == "__main__":
    main()
