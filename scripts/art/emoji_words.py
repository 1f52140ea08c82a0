"""Which Fluent emoji draws each word, how its colours fall on the palette, how it moves.

Each entry holds:
- "emoji": the file in icons/flat/ (without .svg);
- "drop": shape indices left out; "restyle": shape index -> new colour for that shape;
- "colours": source colour -> palette value (or ("pattern", base, other, level 0..16), an
  ordered pattern), where the hue rule would pick wrong or the sentence names a colour;
- "no_edge": pairs of source colours that get no separating line; "rim": the colour of the
  rim around dark parts at the figure's edge (None: no rim);
- "fit": largest width and height in pixels (shrunk further if a motion needs room);
  "offset": where the still picture stands, in pixels from the centre;
- "pieces": shapes cut into parts that move alone (see emoji_reduce.split_shapes);
- "frames": three frame specs, the still picture then the two frames of movement. A frame
  spec may hold "move" (dx, dy in pixels), "rot" (degrees clockwise, about "rot_pivot"),
  "scale" (sx, sy about "scale_pivot"), "skew", "parts" (shape key -> SVG transform in
  drawing units), "hide" (shape keys), "recolour" (source colour -> new colour).
Drawing units are those of the emoji's 32x32 view box, where shapes keep their true
proportions; the squeeze for tall CGA pixels comes after. Pivots are named places on the
drawing's box ("center", "bottom", "bottomleft", ...) or points in drawing units.
"""

from emoji_reduce import BLACK, BROWN, GREEN, RED


def rot(deg, x, y):
    return f"rotate({deg} {x} {y})"


def mv(dx, dy):
    return f"translate({dx} {dy})"


def scale_at(x, y, sx, sy, skew=0):
    return f"translate({x} {y}) scale({sx} {sy}) skewX({skew}) translate({-x} {-y})"


def parts(keys, transform):
    return {k: transform for k in keys}


# Eyes as dark dots: brown irises would read as red eyes, and eye whites (there is no white)
# ringed in black look like spectacles, so the whites melt into the skin.
EYES = {"#7d4533": BLACK}
EYE_WHITES = [("#ffffff", "#ffc83d"), ("#ffffff", "#fdbb11")]
STILL = {}

WORDS = {
    "foot": {
        # One footprint with its five toes: a side view of a foot is hard to name.
        "emoji": "footprints", "drop": (2, 3),
        "colours": {"#533566": BROWN},
        "frames": [STILL,
                   {"rot": -10, "rot_pivot": "bottom", "parts": parts((0,), mv(0, -1.2))},
                   {"rot": 8, "rot_pivot": "bottom", "parts": parts((0,), mv(0.3, 0.6))}],
    },
    "turtle": {
        "emoji": "turtle", "fit": (84, 55), "offset": (-3, 0),
        "pieces": {0: [(4.5, 27.05, 13.5, 31), (19.5, 27.05, 28.5, 31)]},
        "frames": [STILL,
                   {"move": (3, 0), "parts": {"0a": mv(1.2, -0.3), "0b": mv(-1, 0),
                                              0: rot(-6, 8, 24)}},
                   {"move": (6, 0), "parts": {"0a": mv(-1, 0), "0b": mv(1.2, -0.3),
                                              0: rot(4, 8, 24)}}],
    },
    "drum": {
        "emoji": "drum",
        "pieces": {5: [(0, 0, 16, 32)], 6: [(0, 0, 16, 32)]},
        "frames": [STILL,
                   {"parts": {**parts(("5a", "6a"), rot(-16, 3.5, 2.5)),
                              **parts((5, 6), rot(16, 28.5, 2.5))}, "move": (0, -2)},
                   {"scale": (1.05, 0.93), "parts": {**parts(("5a", "6a"), rot(4, 3.5, 2.5)),
                                                      **parts((5, 6), rot(-4, 28.5, 2.5))}}],
    },
    "truck": {
        "emoji": "delivery-truck", "fit": (82, 55), "offset": (-5, 0),
        "colours": {"#ff822d": RED},
        "frames": [STILL, {"move": (5, -2), "rot": -2}, {"move": (10, 0)}],
    },
    "clock": {
        # The minute hand goes round a third of the dial per frame.
        "emoji": "mantelpiece-clock",
        "colours": {"#6d4534": RED},
        "pieces": {2: [(16.45, 11.5, 27, 14.5)]},
        "frames": [STILL, {"parts": {"2a": rot(120, 16.01, 13)}, "rot": -3},
                   {"parts": {"2a": rot(240, 16.01, 13)}, "rot": 3}],
    },
    "spider": {
        "emoji": "spider",
        "colours": {"#635994": BROWN},
        "pieces": {0: [(0, 0, 8.7, 32), (23.3, 0, 32, 32)]},
        "frames": [STILL,
                   {"parts": {"0a": rot(8, 8.7, 17), "0b": rot(-8, 23.3, 17)}},
                   {"parts": {"0a": rot(-8, 8.7, 17), "0b": rot(8, 23.3, 17)},
                    "move": (0, -2)}],
    },
    "cake": {
        # The candle flames flicker (stretched and bent about their common base line).
        "emoji": "birthday-cake", "colours": {"#fcd53f": RED},
        "frames": [STILL, {"parts": parts((1, 2), scale_at(0, 5.6, 1, 1.3, -14))},
                   {"parts": parts((1, 2), scale_at(0, 5.6, 1, 0.8, 12)), "move": (0, -2)}],
    },
    "baseball": {
        "emoji": "baseball", "fit": (88, 52),
        "frames": [STILL, {"rot": 60, "move": (0, -3)}, {"rot": 120, "move": (0, 1)}],
    },
    "candle": {
        "emoji": "candle",
        "colours": {"#ffb02e": RED},
        "frames": [STILL, {"parts": parts((3, 4), scale_at(15.67, 10, 0.8, 1.25, -8))},
                   {"parts": parts((3, 4), scale_at(15.67, 10, 1.15, 0.8, 10))}],
    },
    "duck": {
        # The duck nods hello and flaps its wing.
        "emoji": "duck",
        "frames": [STILL, {"parts": {**parts((0, 1, 2), rot(-16, 10, 12)), 4: rot(-22, 14.5, 18)}},
                   {"parts": {**parts((0, 1, 2), rot(10, 10, 12)), 4: rot(-9, 14.5, 18)},
                    "scale": (1.04, 0.95)}],
    },
    "corn": {
        "emoji": "ear-of-corn",
        "frames": [STILL, {"rot": -8, "rot_pivot": "bottomleft"},
                   {"rot": 6, "rot_pivot": "bottomleft"}],
    },
    "dog": {
        # A happy hop, tail wagging.
        "emoji": "dog",
        "pieces": {2: [(18, 0, 32, 11.95)]},
        "frames": [STILL, {"move": (0, -3), "rot": -5, "parts": {"2a": rot(-12, 28, 12.5)}},
                   {"move": (2, 0), "rot": 3, "parts": {"2a": rot(12, 28, 12.5)}}],
    },
    "wheel": {
        "emoji": "wheel", "fit": (88, 52),
        "frames": [STILL, {"rot": 12, "move": (2, 0)}, {"rot": 24, "move": (4, 0)}],
    },
    "girl": {
        "emoji": "girl-default",
        "colours": {**EYES, "#f1a11e": RED},
        "no_edge": EYE_WHITES,
        "frames": [STILL, {"move": (0, -3), "scale": (0.96, 1.04)},
                   {"rot": 8, "rot_pivot": "bottom"}],
    },
    "boy": {
        # Good-bye: the head sways side to side.
        "emoji": "boy-default",
        "colours": {**EYES, "#f1a11e": RED},
        "no_edge": EYE_WHITES,
        "frames": [STILL, {"rot": -9, "rot_pivot": "bottom"},
                   {"rot": 9, "rot_pivot": "bottom", "move": (0, -1)}],
    },
    "fan": {
        "emoji": "folding-hand-fan", "restyle": {9: "#d3883e"},  # wooden ribs
        "colours": {"#ae2c52": GREEN, "#f8312f": GREEN, "#f37366": GREEN},
        "frames": [STILL, {"rot": -14, "rot_pivot": (16, 15.7)},
                   {"rot": 12, "rot_pivot": (16, 15.7)}],
    },
    "flashlight": {
        "emoji": "flashlight",
        "colours": {"#b4acbc": RED},
        "frames": [STILL, {"rot": -8, "hide": (0,)}, {"rot": 6, "move": (0, -2)}],
    },
    "TV": {
        "emoji": "television",
        "frames": [STILL, {"move": (0, -3), "recolour": {"#83cbff": "#f8312f"}},
                   {"scale": (1.05, 0.93), "recolour": {"#83cbff": "#fcd53f"}}],
    },
    "bird": {
        # Singing: head up, beak open.
        "emoji": "bird",
        "pieces": {0: [(0, 6, 6.3, 9.4), (0, 9.4, 6.3, 12)]},
        "frames": [STILL, {"parts": {"0a": rot(22, 6.2, 9.4), "0b": rot(-22, 6.2, 9.4)},
                           "rot": 7, "rot_pivot": "bottom"},
                   {"parts": {"0a": rot(12, 6.2, 9.4), "0b": rot(-12, 6.2, 9.4)},
                    "move": (0, -3)}],
    },
    "ghost": {
        "emoji": "ghost", "fit": (88, 52), "offset": (0, 2),
        "frames": [STILL, {"move": (-1, -3), "rot": -4}, {"move": (1, -5), "rot": 4}],
    },
    "unicorn": {
        "emoji": "unicorn",
        "frames": [STILL, {"rot": -7, "rot_pivot": "bottom"},
                   {"rot": 4, "rot_pivot": "bottom", "move": (0, -2)}],
    },
    "doctor": {
        "emoji": "health-worker-default",
        "colours": {**EYES, "#f1a11e": BLACK, "#e6e6e6": GREEN, "#d3d3d3": GREEN,
                    "#635994": RED, "#0084ce": RED, "#1c5cd7": RED},
        "no_edge": EYE_WHITES,
        "frames": [STILL, {"move": (0, -3)}, {"rot": 6, "rot_pivot": "bottom"}],
    },
    "phone": {
        # Ringing: the receiver jumps and the phone shakes.
        "emoji": "telephone",
        "frames": [STILL, {"parts": parts((0, 1), mv(-0.5, -2.2) + " " + rot(-8, 16, 10)),
                           "move": (-2, 0)},
                   {"parts": parts((0, 1), mv(0.5, -1.5) + " " + rot(8, 16, 10)),
                    "move": (2, 0)}],
    },
    "school": {
        "emoji": "school",
        "frames": [STILL, {"scale": (1.04, 0.94)}, {"move": (0, -3)}],
    },
    "bed": {
        "emoji": "bed",
        "frames": [STILL, {"scale": (1.04, 0.92)}, {"move": (0, -3)}],
    },
    "kite": {
        "emoji": "kite",
        "frames": [STILL, {"rot": -10, "move": (-2, -2)}, {"rot": 8, "move": (2, -1)}],
    },
    "baby": {
        # Crying: the head shakes.
        "emoji": "baby-default",
        "colours": {**EYES},
        "no_edge": EYE_WHITES,
        "frames": [STILL, {"rot": -9, "move": (-2, 0)}, {"rot": 9, "move": (2, 0)}],
    },
    "cat": {
        "emoji": "cat", "colours": {"#d3883e": RED},
        "frames": [STILL, {"move": (2, -3), "rot": -4}, {"scale": (1.05, 0.93)}],
    },
    "alien": {
        "emoji": "alien", "colours": {"#533566": BLACK},
        "frames": [STILL, {"move": (0, -3), "rot": 6}, {"move": (0, -1), "rot": -6}],
    },
    "mask": {
        "emoji": "performing-arts",
        "frames": [STILL, {"rot": -8, "move": (0, -2)}, {"rot": 8}],
    },
    "astronaut": {
        # Floating in space.
        "emoji": "astronaut-default",
        "colours": {**EYES},
        "no_edge": EYE_WHITES,
        "frames": [STILL, {"rot": 9, "move": (0, -2)}, {"rot": -9, "move": (0, -3)}],
    },
    "teapot": {
        # Pouring: the teapot tips toward its spout.
        "emoji": "teapot",
        "frames": [STILL, {"rot": -8, "rot_pivot": "bottom"},
                   {"rot": -16, "rot_pivot": "bottom", "move": (2, 0)}],
    },
}
