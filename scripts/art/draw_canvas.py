"""Drawing primitives for WordPal's hand-made pictures (standard library only).

A Canvas holds one small integer per pixel: 0..3 are the four screen colours,
TRANSPARENT (-1) marks untouched pixels of a layer that is pasted onto another
canvas. Pictures are written as indexed PNGs with exactly four palette entries,
so any paint program can open and edit them in the colours of their screen.

CGA pixels are taller than wide: a shape that should look round is about six
pixels wide for every five tall, which is why the ellipse helpers take separate
horizontal and vertical radii and `circle` stretches its width by ASPECT.
"""

import math
import struct
import zlib

TRANSPARENT = -1
ASPECT = 1.2  # pixel widths per pixel height for a round look on a 4:3 monitor

# The four colours of each screen, pixel value 0..3 in order.
SCREENS = {
    "activity": [(0x00, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x00, 0x00), (0xAA, 0x55, 0x00)],
    "menu": [(0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0xAA, 0x00, 0x00), (0xAA, 0x55, 0x00)],
    "title": [(0xAA, 0x00, 0x00), (0x55, 0xFF, 0x55), (0xFF, 0x55, 0x55), (0xFF, 0xFF, 0x55)],
    "logo": [(0xAA, 0xAA, 0xAA), (0x00, 0xAA, 0x00), (0xAA, 0x00, 0x00), (0xAA, 0x55, 0x00)],
}


class Canvas:
    def __init__(self, width, height, fill=0):
        self.w = width
        self.h = height
        self.px = [[fill] * width for _ in range(height)]

    # --- single pixels -------------------------------------------------
    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return None

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def hline(self, x0, x1, y, c):
        if not 0 <= y < self.h:
            return
        if x0 > x1:
            x0, x1 = x1, x0
        row = self.px[y]
        for x in range(max(0, x0), min(self.w - 1, x1) + 1):
            row[x] = c

    # --- rectangles ----------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, corners inclusive."""
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.hline(x0, x1, y, c)

    def frame(self, x0, y0, x1, y1, c, t=1):
        """Rectangle outline t pixels thick, corners inclusive."""
        self.rect(x0, y0, x1, y0 + t - 1, c)
        self.rect(x0, y1 - t + 1, x1, y1, c)
        self.rect(x0, y0, x0 + t - 1, y1, c)
        self.rect(x1 - t + 1, y0, x1, y1, c)

    # --- ellipses ------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy); half-pixel centres allowed."""
        if rx <= 0 or ry <= 0:
            return
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            dy = (y - cy) / ry
            if abs(dy) > 1:
                continue
            half = rx * math.sqrt(1 - dy * dy)
            if half < 0.4 and rx > 2:
                continue  # no lone pixel sticking out at the top or bottom
            x0 = int(math.ceil(cx - half - 0.001))
            x1 = int(math.floor(cx + half + 0.001))
            if x0 <= x1:
                self.hline(x0, x1, y, c)

    def ring(self, cx, cy, rx, ry, c, t=1):
        """Ellipse outline about t pixels thick."""
        mask = Canvas(self.w, self.h, TRANSPARENT)
        mask.ellipse(cx, cy, rx, ry, 1)
        mask.ellipse(cx, cy, rx - t * ASPECT, ry - t, TRANSPARENT)
        self.paste_mask(mask, c)

    def circle(self, cx, cy, r, c):
        """Filled shape that looks round on a 4:3 monitor (r = vertical radius)."""
        self.ellipse(cx, cy, r * ASPECT, r, c)

    # --- polygons and lines ---------------------------------------------
    def polygon(self, pts, c):
        """Filled polygon (even-odd rule), sampled at pixel centres."""
        if not pts:
            return
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                x0 = int(math.ceil(xs[i] - 0.5))
                x1 = int(math.floor(xs[i + 1] - 0.5))
                if x0 <= x1:
                    self.hline(x0, x1, y, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        """Line t pixels thick (t=1 is a plain Bresenham line)."""
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            f = i / steps if steps else 0
            x = x0 + (x1 - x0) * f
            y = y0 + (y1 - y0) * f
            if t <= 1:
                self.set(x, y, c)
            else:
                r = (t - 1) / 2
                self.rect(int(round(x - r)), int(round(y - r * 0.8)),
                          int(round(x + r)), int(round(y + r * 0.8)), c)

    def polyline(self, pts, c, t=1):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, t)

    # --- regions -------------------------------------------------------
    def flood(self, x, y, c):
        """Fill the 4-connected region of the colour at (x, y) with c."""
        old = self.get(x, y)
        if old is None or old == c:
            return
        stack = [(x, y)]
        while stack:
            px, py = stack.pop()
            if self.get(px, py) != old:
                continue
            self.px[py][px] = c
            stack.extend(((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)))

    def replace(self, old, new, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.w - 1, self.h - 1)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if self.px[y][x] == old:
                    self.px[y][x] = new

    # --- layers --------------------------------------------------------
    def paste(self, layer, dx=0, dy=0):
        """Copy every non-transparent pixel of layer, shifted by (dx, dy)."""
        for y in range(layer.h):
            for x in range(layer.w):
                v = layer.px[y][x]
                if v != TRANSPARENT:
                    self.set(x + dx, y + dy, v)

    def paste_mask(self, layer, c, dx=0, dy=0):
        """Paint colour c wherever layer is not transparent."""
        for y in range(layer.h):
            for x in range(layer.w):
                if layer.px[y][x] != TRANSPARENT:
                    self.set(x + dx, y + dy, c)

    def outline(self, c, inside=None, t=1, diagonal=True):
        """Add a border of colour c around every non-transparent pixel (layers)."""
        grown = self.copy()
        for _ in range(t):
            src = grown.copy()
            for y in range(self.h):
                for x in range(self.w):
                    if src.px[y][x] != TRANSPARENT:
                        continue
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)) + (
                            ((1, 1), (-1, -1), (1, -1), (-1, 1)) if diagonal else ()):
                        v = src.get(x + dx, y + dy)
                        if v is not None and v != TRANSPARENT:
                            grown.px[y][x] = c
                            break
        self.px = grown.px

    def copy(self):
        out = Canvas(self.w, self.h)
        out.px = [row[:] for row in self.px]
        return out

    def crop(self, x, y, w, h, fill=0):
        out = Canvas(w, h, fill)
        for j in range(h):
            for i in range(w):
                v = self.get(x + i, y + j)
                if v is not None:
                    out.px[j][i] = v
        return out

    def flip_h(self):
        out = self.copy()
        out.px = [row[::-1] for row in self.px]
        return out

    # --- output --------------------------------------------------------
    def save_png(self, path, screen):
        palette = SCREENS[screen]
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for v in row:
                if v not in (0, 1, 2, 3):
                    raise ValueError(f"{path}: pixel value {v} is not a screen colour")
                raw.append(v)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 3, 0, 0, 0))
        png += chunk(b"PLTE", bytes(v for rgb in palette for v in rgb))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def strip(frames):
    """Frames of one size side by side, left to right."""
    w, h = frames[0].w, frames[0].h
    out = Canvas(w * len(frames), h)
    for i, f in enumerate(frames):
        assert (f.w, f.h) == (w, h)
        for y in range(h):
            out.px[y][i * w:(i + 1) * w] = f.px[y]
    return out


def rotate(pts, cx, cy, degrees, aspect=ASPECT):
    """Rotate points about (cx, cy) as seen on the monitor (x stretched by aspect)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    out = []
    for x, y in pts:
        dx, dy = (x - cx) / aspect, y - cy
        out.append((cx + (dx * ca - dy * sa) * aspect, cy + dx * sa + dy * ca))
    return out


def pack_size(c):
    """Bytes the packed-logo run-length code needs for this canvas (header included).

    Runs of a repeated byte (3..130 bytes) cost 2, literals of 1..128 bytes cost
    one more than their length; greedy choice, which the real packer can only beat.
    """
    data = bytearray()
    for row in c.px:
        for i in range(0, c.w, 4):
            b = 0
            for v in row[i:i + 4]:
                b = (b << 2) | v
            data.append(b)
    size, lit, i = 10, 0, 0
    while i < len(data):
        j = i
        while j < len(data) and data[j] == data[i] and j - i < 130:
            j += 1
        if j - i >= 3:
            if lit:
                size += lit + (lit + 127) // 128
                lit = 0
            size += 2
            i = j
        else:
            lit += 1
            i += 1
    if lit:
        size += lit + (lit + 127) // 128
    return size
