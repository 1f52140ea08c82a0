"""Turns one Fluent emoji SVG into 104x63 frames in the four colours of the activity screen.

Each frame is the emoji drawn through an SVG transform (the motion of the reward
animation), rasterised in full colour by rsvg-convert at four times the size, and only
then reduced: every sample is snapped to the nearest of the drawing's own fill colours,
so each 4x4 block knows which shapes it covers. A block becomes the colour most of it
shows (dark lines count double, so thin outlines and eyes survive), a one-pixel black
line is kept where two shapes of different colour fall on the same palette colour, and
dark parts at the figure's edge get a coloured rim so they do not vanish into the black
background.
"""

import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ET

from pngio import read_png

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)

FRAME_W, FRAME_H = 104, 63
SUPER = 4        # samples per pixel along each axis
MARGIN = 8       # pixels rendered around the frame to detect a motion that leaves it
SQUEEZE = 5 / 6  # a CGA pixel is 6 units tall for 5 wide: squeeze heights to look right

BLACK, GREEN, RED, BROWN = 0, 1, 2, 3
ACTIVITY_PALETTE = [(0, 0, 0), (0, 0xAA, 0), (0xAA, 0, 0), (0xAA, 0x55, 0)]

# 4x4 ordered (Bayer) threshold matrix for the sparing pattern fills.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class FigureLeavesFrame(ValueError):
    """A frame's motion carries part of the figure outside the 104x63 frame."""


def parse_hex(text):
    text = text.lstrip("#")
    if len(text) == 3:
        text = "".join(c * 2 for c in text)
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# The rule that picks a palette colour for a source colour lives in one place, the picture
# tool (its colour-classes command), which pack-picture uses for a teacher's pictures too.
PIC = os.environ.get("WORDPAL_PIC") or os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "build", "pic")
_CLASS_NAMES = {"black": BLACK, "green": GREEN, "red": RED, "brown": BROWN}
_classes = {}


def colour_classes(colours):
    """Palette colours for (r, g, b) source colours, by hue and lightness (pic colour-classes):
    greens and blues green, reds and pinks red, yellows, oranges, whites and greys brown,
    dark colours black."""
    missing = sorted({tuple(c) for c in colours} - _classes.keys())
    if missing:
        try:
            out = subprocess.run([PIC, "colour-classes"]
                                 + ["%02X%02X%02X" % c for c in missing],
                                 check=True, capture_output=True, text=True).stdout
        except FileNotFoundError:
            raise SystemExit(f"{PIC}: no picture tool here; build it (make build) or name it "
                             "with --pic or WORDPAL_PIC") from None
        for colour, line in zip(missing, out.splitlines()):
            _classes[colour] = _CLASS_NAMES[line.split()[1]]
    return [_classes[tuple(c)] for c in colours]


def default_class(rgb):
    """Palette colour for a source colour: by hue, with whites and greys going brown."""
    return colour_classes([rgb])[0]


class Emoji:
    """One emoji drawing: its top-level shapes, its colours and its drawn extent."""

    def __init__(self, path):
        self.name = os.path.splitext(os.path.basename(path))[0]
        root = ET.parse(path).getroot()
        self.viewbox = [float(v) for v in root.get("viewBox").split()]
        self.root_attrs = {k: v for k, v in root.attrib.items()
                           if k not in ("viewBox", "width", "height")}
        self.shapes = [ET.tostring(child, encoding="unicode") for child in root]
        text = open(path, encoding="utf-8").read()
        found = re.findall(r'(?:fill|stroke|stop-color)="(#[0-9a-fA-F]{3,6})"', text)
        self.colours = []
        for c in found:
            c = "#" + "".join(ch * 2 for ch in c[1:]).lower() if len(c) == 4 else c.lower()
            if c not in self.colours:
                self.colours.append(c)
        self.rgb = [parse_hex(c) for c in self.colours]
        self.bbox = None


def _rasterise(svg_text, width, height):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "frame.svg")
        out = os.path.join(tmp, "frame.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out, src],
                       check=True)
        return read_png(out)


def content_bbox(emoji):
    """Extent of the drawing in its own units, measured on a fine rendering."""
    if emoji.bbox is None:
        x0, y0, vw, vh = emoji.viewbox
        size = 256
        attrs = " ".join(f'{k}="{v}"' for k, v in emoji.root_attrs.items() if k != "xmlns")
        svg = (f'<svg xmlns="{SVG_NS}" viewBox="{x0} {y0} {vw} {vh}"><g {attrs}>'
               + "".join(emoji.shapes) + "</g></svg>")
        w, h, px = _rasterise(svg, size, size)
        xs = [i % w for i, p in enumerate(px) if p[3] >= 64]
        ys = [i // w for i, p in enumerate(px) if p[3] >= 64]
        emoji.bbox = (x0 + min(xs) * vw / w, y0 + min(ys) * vh / h,
                      x0 + (max(xs) + 1) * vw / w, y0 + (max(ys) + 1) * vh / h)
    return emoji.bbox


class Placement:
    """Where the drawing stands in the frame: a uniform scale, squeezed vertically."""

    def __init__(self, emoji, max_w, max_h, offset=(0, 0)):
        bx0, by0, bx1, by1 = content_bbox(emoji)
        self.bbox = (bx0, by0, bx1, by1)
        bw, bh = bx1 - bx0, by1 - by0
        self.kx = min(max_w / bw, max_h / (bh * SQUEEZE))
        self.ky = self.kx * SQUEEZE
        self.ox = (FRAME_W - bw * self.kx) / 2 - bx0 * self.kx + offset[0]
        self.oy = (FRAME_H - bh * self.ky) / 2 - by0 * self.ky + offset[1]

    def pivot(self, where):
        """A point in drawing units named by its place on the drawing's box, or given."""
        bx0, by0, bx1, by1 = self.bbox
        if isinstance(where, (tuple, list)):
            return where
        fx, fy = {"center": (0.5, 0.5), "bottom": (0.5, 1.0), "top": (0.5, 0.0),
                  "left": (0.0, 0.5), "right": (1.0, 0.5), "bottomleft": (0.0, 1.0),
                  "bottomright": (1.0, 1.0)}[where]
        return (bx0 + fx * (bx1 - bx0), by0 + fy * (by1 - by0))


def frame_transform(place, spec):
    """SVG transform (in drawing units) for one frame's tilt and squash."""
    parts = []
    if "rot" in spec:
        px, py = place.pivot(spec.get("rot_pivot", "center"))
        parts.append(f"rotate({spec['rot']} {px} {py})")
    if "scale" in spec:
        sx, sy = spec["scale"]
        px, py = place.pivot(spec.get("scale_pivot", "bottom"))
        parts.append(f"translate({px} {py}) scale({sx} {sy}) translate({-px} {-py})")
    if "skew" in spec:
        px, py = place.pivot(spec.get("skew_pivot", "bottom"))
        parts.append(f"translate({px} {py}) skewX({spec['skew']}) translate({-px} {-py})")
    return " ".join(parts)


def split_shapes(emoji, pieces):
    """The drawing's shapes as (key, svg) pairs, with some shapes cut into pieces.

    pieces maps a shape index to a list of rectangles (x0, y0, x1, y1) in drawing units;
    the part of the shape inside the n-th rectangle becomes the piece "<index><letter>"
    (letters a, b, ...) and can move on its own; the rest keeps the shape's index.
    """
    defs, shapes = [], []
    for i, shape in enumerate(emoji.shapes):
        rects = pieces.get(i, ())
        if not rects:
            shapes.append((i, shape))
            continue
        holes = ""
        for n, (x0, y0, x1, y1) in enumerate(rects):
            key = f"{i}{chr(ord('a') + n)}"
            box = f"M{x0} {y0}H{x1}V{y1}H{x0}z"
            defs.append(f'<clipPath id="c{key}"><path d="{box}"/></clipPath>')
            holes += box
        defs.append(f'<clipPath id="r{i}"><path clip-rule="evenodd" '
                    f'd="M-99 -99H199V199H-99z{holes}"/></clipPath>')
        shapes.append((i, f'<g clip-path="url(#r{i})">{shape}</g>'))
        for n in range(len(rects)):
            key = f"{i}{chr(ord('a') + n)}"
            shapes.append((key, f'<g clip-path="url(#c{key})">{shape}</g>'))
    return "<defs>" + "".join(defs) + "</defs>", shapes


def frame_svg(emoji, place, spec, pieces=None):
    dx, dy = spec.get("move", (0, 0))
    part_tf = spec.get("parts", {})
    hidden = set(spec.get("hide", ()))
    recolour = {k.lower(): v for k, v in spec.get("recolour", {}).items()}
    defs, shapes = split_shapes(emoji, pieces or {})
    body = []
    for key, shape in shapes:
        if key in hidden:
            continue
        for old, new in recolour.items():
            shape = re.sub(re.escape(old) + r'(?=")', new, shape, flags=re.I)
        tf = part_tf.get(key)
        body.append(f'<g transform="{tf}">{shape}</g>' if tf else shape)
    attrs = " ".join(f'{k}="{v}"' for k, v in emoji.root_attrs.items() if k != "xmlns")
    vw, vh = FRAME_W + 2 * MARGIN, FRAME_H + 2 * MARGIN
    return (f'<svg xmlns="{SVG_NS}" viewBox="{-MARGIN} {-MARGIN} {vw} {vh}">{defs}'
            f'<g transform="translate({dx} {dy})">'
            f'<g transform="translate({place.ox} {place.oy}) scale({place.kx} {place.ky})">'
            f'<g transform="{frame_transform(place, spec)}" {attrs}>'
            + "".join(body) + "</g></g></g></svg>")


def render_frame(emoji, place, spec, classes, options, label=""):
    """Renders one frame and reduces it; returns FRAME_W*FRAME_H palette values."""
    vw, vh = FRAME_W + 2 * MARGIN, FRAME_H + 2 * MARGIN
    svg = frame_svg(emoji, place, spec, options.get("pieces"))
    w, h, px = _rasterise(svg, vw * SUPER, vh * SUPER)
    colours = list(emoji.rgb)
    for old, new in spec.get("recolour", {}).items():
        colours.append(parse_hex(new))
    keys = [classes(c) for c in colours]

    # Snap every sample to the nearest colour of the drawing (-1: background).
    cache = {}
    labels = [0] * (w * h)
    for i, p in enumerate(px):
        got = cache.get(p)
        if got is None:
            if p[3] < 128:
                got = -1
            else:
                got = min(range(len(colours)), key=lambda k: sum(
                    (a - b) ** 2 for a, b in zip(p[:3], colours[k])))
            cache[p] = got
        labels[i] = got

    # Nothing may be drawn outside the frame: a motion must keep the whole figure in it.
    for y in range(h):
        for x in range(w):
            inside = (MARGIN * SUPER <= x < (MARGIN + FRAME_W) * SUPER
                      and MARGIN * SUPER <= y < (MARGIN + FRAME_H) * SUPER)
            if not inside and labels[y * w + x] >= 0:
                raise FigureLeavesFrame(f"{label}: the figure leaves the frame at "
                                 f"({x // SUPER - MARGIN}, {y // SUPER - MARGIN})")

    fig_min = options.get("fig_min", 6)
    dark_weight = options.get("dark_weight", 2.0)
    region = [-1] * (FRAME_W * FRAME_H)
    for oy in range(FRAME_H):
        for ox in range(FRAME_W):
            counts = {}
            for sy in range(SUPER):
                row = ((oy + MARGIN) * SUPER + sy) * w + (ox + MARGIN) * SUPER
                for sx in range(SUPER):
                    lab = labels[row + sx]
                    counts[lab] = counts.get(lab, 0) + 1
            figure = SUPER * SUPER - counts.get(-1, 0)
            if figure < fig_min:
                continue
            votes = {}
            for lab, n in counts.items():
                if lab < 0:
                    continue
                key = keys[lab]
                weight = dark_weight if key == BLACK else 1.0
                votes[key] = votes.get(key, 0) + n * weight
            best_key = max(votes, key=lambda k: votes[k])
            region[oy * FRAME_W + ox] = max(
                (lab for lab in counts if lab >= 0 and keys[lab] == best_key),
                key=lambda lab: counts[lab])

    return finish(region, colours, keys, options)


def _distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def finish(region, colours, keys, options):
    """From shape labels to palette values: separating lines, patterns and the rim."""
    n = FRAME_W * FRAME_H
    area = {}
    for lab in region:
        area[lab] = area.get(lab, 0) + 1
    threshold = options.get("edge_threshold", 60)
    no_edge = {frozenset(parse_hex(c) for c in pair) for pair in options.get("no_edge", ())}
    edge = [False] * n

    def separate(p, q):
        a, b = region[p], region[q]
        if a < 0 or b < 0 or a == b or keys[a] != keys[b] or keys[a] == BLACK:
            return
        ca, cb = colours[a], colours[b]
        if _distance(ca, cb) < threshold or frozenset((ca, cb)) in no_edge:
            return
        # The line goes on the bigger shape's side so small details keep their size.
        if (area[a], -sum(ca)) >= (area[b], -sum(cb)):
            edge[p] = True
        else:
            edge[q] = True

    for y in range(FRAME_H):
        for x in range(FRAME_W):
            p = y * FRAME_W + x
            if x + 1 < FRAME_W:
                separate(p, p + 1)
            if y + 1 < FRAME_H:
                separate(p, p + FRAME_W)

    out = [BLACK] * n
    for p in range(n):
        lab = region[p]
        if lab < 0 or edge[p]:
            continue
        key = keys[lab]
        if isinstance(key, tuple):  # ("pattern", base, other, level 0..16)
            _, base, other, level = key
            x, y = p % FRAME_W, p // FRAME_W
            key = other if BAYER[y % 4][x % 4] < level else base
        out[p] = key

    rim = options.get("rim", BROWN)
    if rim is not None:
        grow = []
        for p in range(n):
            if region[p] >= 0:
                continue
            x, y = p % FRAME_W, p // FRAME_W
            for q, ok in ((p - 1, x > 0), (p + 1, x + 1 < FRAME_W),
                          (p - FRAME_W, y > 0), (p + FRAME_W, y + 1 < FRAME_H)):
                if ok and region[q] >= 0 and out[q] == BLACK and not edge[q]:
                    grow.append(p)
                    break
        for p in grow:
            out[p] = rim
    return out
