"""A chunky bitmap alphabet of our own for the name "WordPal" and a few labels.

Every glyph is 10 rows tall (capitals fill all rows, small letters rows 3..9).
`draw_text` scales the grid to any cell size, so the same letters serve the
menu banner, the title screen and the logo.
"""

from draw_canvas import Canvas, TRANSPARENT

GLYPHS = {
    "W": """
##........##
##........##
##........##
##........##
##...##...##
##...##...##
##..####..##
##.##..##.##
#####..#####
.###....###.
""",
    "o": """
..######..
.########.
###....###
##......##
###....###
.########.
..######..
""",
    "r": """
##.#####
########
####....
###.....
##......
##......
##......
""",
    "d": """
.......##
.......##
.......##
..#######
.########
###....##
##.....##
###....##
.########
..#######
""",
    "P": """
#######..
########.
##....###
##.....##
##....###
########.
#######..
##.......
##.......
##.......
""",
    "a": """
.######..
.#######.
......##.
.#######.
##....##.
##....##.
.########
""",
    "l": """
###.
.##.
.##.
.##.
.##.
.##.
.##.
.##.
.###
..##
""",
    "A": """
...####...
..######..
.###..###.
###....###
##......##
##########
##########
##......##
##......##
##......##
""",
    "B": """
########.
#########
##.....##
##....###
#######..
########.
##....###
##.....##
#########
########.
""",
    "C": """
..######.
.########
###....##
##.......
##.......
##.......
##.......
###....##
.########
..######.
""",
}

ROWS = 10


def glyph_rows(ch):
    rows = [r for r in GLYPHS[ch].strip("\n").split("\n")]
    return [""] * (ROWS - len(rows)) + rows  # small letters sit on the baseline


def text_width(text, sx, gap=1):
    """Pixel width of text drawn with cells sx wide and gap cells between letters."""
    cells = sum(len(glyph_rows(ch)[-1]) for ch in text) + gap * (len(text) - 1)
    return cells * sx


def text_layer(width, height, text, x, y, sx, sy, color, gap=1):
    """A transparent layer of the given size with text drawn at (x, y)."""
    layer = Canvas(width, height, TRANSPARENT)
    cx = x
    for ch in text:
        rows = glyph_rows(ch)
        gw = len(rows[-1])
        for r, line in enumerate(rows):
            for k, cell in enumerate(line):
                if cell == "#":
                    layer.rect(cx + k * sx, y + r * sy,
                               cx + (k + 1) * sx - 1, y + (r + 1) * sy - 1, color)
        cx += (gw + gap) * sx
    return layer
