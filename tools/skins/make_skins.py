#!/usr/bin/env python3
"""Draws the 75 ball skins into the interface package as shape lists.

Every skin is a shaded sphere (a radial gradient lit from the upper left) with a pattern in
an accent colour, a ring or glow that marks its diameter tier, and a gloss highlight. The
number of a skin (01..15) picks its colour family and, shifted by the tier, its pattern, so
no two of the 75 look alike. Each skin is written twice: at its diameter for the board
("28_12_01") and larger for the shop's cards ("shop_28_12_01").

    tools/skins/make_skins.py [OUT]   (default: assets/ui/Game/03_skins.json)
"""
import colorsys
import json
import math
import os
import sys

DIAMETERS = [20, 24, 28, 32, 36]
NUMBERS = 15

# Hue (degrees) of each number's colour family; number 01 is the neutral family.
HUES = [None, 0, 28, 50, 95, 140, 170, 192, 212, 232, 258, 282, 308, 330, 14]
# Per tier: lightness and saturation of the base colour.
TIER_TONE = [(0.72, 0.75), (0.58, 0.85), (0.46, 0.70), (0.52, 1.00), (0.40, 0.65)]
# The neutral family per tier: pearl, silver, classic white, night, gold.
NEUTRALS = [("#fdf6ec", "#f783ac"), ("#c9d1db", "#4263eb"), ("#ffffff", "#4dabf7"),
            ("#24283b", "#63e6be"), ("#f2c14e", "#8a5a00")]


def hexrgb(rgb, alpha=None):
    r, g, b = (max(0, min(255, round(v * 255))) for v in rgb)
    text = "#%02x%02x%02x" % (r, g, b)
    return text if alpha is None else "%s@%.2f" % (text, alpha)


def parse(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


WHITE, BLACK = (1, 1, 1), (0, 0, 0)


def colours(tier, number):
    """Base and accent colours of a skin."""
    if HUES[number] is None:
        base, accent = NEUTRALS[tier]
        return parse(base), parse(accent)
    light, sat = TIER_TONE[tier]
    hue = ((HUES[number] + 9 * tier) % 360) / 360
    base = colorsys.hls_to_rgb(hue, light, sat)
    # Light tiers carry a deep accent of the opposite hue, deep tiers a bright one.
    opposite = (hue + 0.5) % 1.0
    if light >= 0.6:
        accent = colorsys.hls_to_rgb(opposite, 0.38, 0.85)
    elif tier == 3:
        accent = WHITE
    else:
        accent = colorsys.hls_to_rgb((hue + 0.12) % 1.0, 0.86, 0.95)
    return base, accent


def circle_x(r, y):
    return math.sqrt(max(0.0, r * r - y * y))


def band(r, y0, y1, steps=8):
    """A horizontal band of the disc between y0 and y1 (y down), as polygon points."""
    right = [(circle_x(r, y0 + (y1 - y0) * i / steps), y0 + (y1 - y0) * i / steps)
             for i in range(steps + 1)]
    left = [(-x, y) for x, y in reversed(right)]
    return right + left


def rotate(points, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(x * c - y * s, x * s + y * c) for x, y in points]


def pattern(kind, R, accent, base):
    """The pattern's shapes, centred on (0, 0)."""
    A = hexrgb(accent, 0.92)
    B = hexrgb(base)
    poly = lambda pts: {"shape": "polygon", "points": pts, "fill": A}
    disc = lambda x, y, r, fill=A: {"shape": "circle", "c": [x, y], "r": r, "fill": fill}
    if kind == 0:  # plain, with a small sparkle
        return [{"shape": "star", "c": [0.38 * R, 0.34 * R], "r": 0.26 * R, "inner": 0.3,
                 "n": 4, "rotation": 0, "fill": hexrgb(WHITE, 0.85)}]
    if kind == 1:  # band
        return [poly(band(R, -0.26 * R, 0.26 * R))]
    if kind == 2:  # two stripes
        return [poly(band(R, -0.56 * R, -0.34 * R)), poly(band(R, 0.34 * R, 0.56 * R))]
    if kind == 3:  # star
        return [{"shape": "star", "c": [0, 0], "r": 0.68 * R, "inner": 0.45, "fill": A}]
    if kind == 4:  # dots
        return [disc(0, 0, 0.2 * R)] + [disc(0.55 * R * math.cos(a), 0.55 * R * math.sin(a),
                                              0.16 * R)
                                         for a in (math.radians(d) for d in (45, 135, 225, 315))]
    if kind == 5:  # two halves
        return [{"shape": "pie", "c": [0, 0], "r": R, "a0": 90, "a1": 270, "fill": A}]
    if kind == 6:  # quarters
        return [{"shape": "pie", "c": [0, 0], "r": R, "a0": 0, "a1": 90, "fill": A},
                {"shape": "pie", "c": [0, 0], "r": R, "a0": 180, "a1": 270, "fill": A}]
    if kind == 7:  # ring
        return [{"shape": "circle", "c": [0, 0], "r": 0.52 * R, "line": A,
                 "lineWidth": 0.2 * R}]
    if kind == 8:  # target
        return [disc(0, 0, 0.66 * R), disc(0, 0, 0.44 * R, B), disc(0, 0, 0.22 * R)]
    if kind == 9:  # plus
        return [poly(band(R, -0.2 * R, 0.2 * R)), poly(rotate(band(R, -0.2 * R, 0.2 * R), 90))]
    if kind == 10:  # diagonal sash
        return [poly(rotate(band(R, -0.24 * R, 0.24 * R), 45))]
    if kind == 11:  # crescent moon
        return [disc(-0.08 * R, 0, 0.6 * R), disc(0.14 * R, -0.1 * R, 0.5 * R, B)]
    if kind == 12:  # triangle
        return [poly([(0.62 * R * math.cos(math.radians(a)), 0.62 * R * math.sin(math.radians(a)))
                      for a in (-90, 30, 150)])]
    if kind == 13:  # swirl of three blades
        return [{"shape": "pie", "c": [0, 0], "r": 0.9 * R, "a0": a, "a1": a + 50, "fill": A}
                for a in (0, 120, 240)]
    # 14: diamond
    return [poly([(0, -0.66 * R), (0.5 * R, 0), (0, 0.66 * R), (-0.5 * R, 0)])]


def rim(tier, R, base, accent):
    """The ring or glow of the tier, centred on (0, 0)."""
    dark = hexrgb(mix(base, BLACK, 0.55))
    if tier == 0:  # soft edge
        return [{"shape": "circle", "c": [0, 0], "r": R - 0.04 * R, "line": hexrgb(mix(base, BLACK, 0.3), 0.7),
                 "lineWidth": 0.08 * R}]
    if tier == 1:  # thin dark ring
        return [{"shape": "circle", "c": [0, 0], "r": R - 0.06 * R, "line": dark,
                 "lineWidth": 0.12 * R}]
    if tier == 2:  # accent ring inside a dark rim
        return [{"shape": "circle", "c": [0, 0], "r": 0.8 * R, "line": hexrgb(accent, 0.75),
                 "lineWidth": 0.07 * R},
                {"shape": "circle", "c": [0, 0], "r": R - 0.05 * R, "line": dark,
                 "lineWidth": 0.1 * R}]
    if tier == 3:  # glow: a bright rim fading inwards
        glow = mix(accent if accent != WHITE else base, WHITE, 0.35)
        return [{"shape": "circle", "c": [0, 0], "r": R - 0.2 * R, "line": hexrgb(glow, 0.25),
                 "lineWidth": 0.2 * R},
                {"shape": "circle", "c": [0, 0], "r": R - 0.08 * R, "line": hexrgb(glow, 0.9),
                 "lineWidth": 0.14 * R}]
    # 4: gold ring
    return [{"shape": "circle", "c": [0, 0], "r": R - 0.1 * R, "line": "#ffd43b",
             "lineWidth": 0.16 * R},
            {"shape": "circle", "c": [0, 0], "r": R - 0.02 * R, "line": "#8a5a00",
             "lineWidth": 0.05 * R}]


def offset(shapes, cx, cy):
    """Moves shapes centred on (0, 0) to (cx, cy)."""
    out = []
    for s in shapes:
        s = dict(s)
        if "c" in s:
            s["c"] = [round(s["c"][0] + cx, 3), round(s["c"][1] + cy, 3)]
        if "points" in s:
            s["points"] = [[round(x + cx, 3), round(y + cy, 3)] for x, y in s["points"]]
        for key in ("r", "lineWidth"):
            if key in s:
                s[key] = round(s[key], 3)
        out.append(s)
    return out


def skin(tier, number, size):
    base, accent = colours(tier, number)
    R = size / 2 - 0.5
    kind = (number + 4 * tier) % NUMBERS
    shapes = [{"shape": "circle", "c": [0, 0], "r": R,
               "gradient": [hexrgb(mix(base, WHITE, 0.55)), hexrgb(base),
                            hexrgb(mix(base, BLACK, 0.45))],
               "focus": [-0.38 * R, -0.42 * R]}]
    shapes += pattern(kind, R, accent, base)
    shapes += rim(tier, R, base, accent)
    # Gloss over everything, so the ball reads as round at any size.
    shapes.append({"shape": "ellipse", "c": [-0.34 * R, -0.44 * R], "rx": 0.34 * R,
                   "ry": 0.2 * R, "fill": hexrgb(WHITE, 0.5)})
    shapes.append({"shape": "circle", "c": [-0.42 * R, -0.48 * R], "r": 0.1 * R,
                   "fill": hexrgb(WHITE, 0.85)})
    for s in shapes:
        if "rx" in s:
            s["rx"], s["ry"] = round(s["rx"], 3), round(s["ry"], 3)
    return {"size": [size, size], "draw": offset(shapes, size / 2, size / 2)}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets", "ui", "Game", "03_skins.json")
    pictures = {}
    for tier, d in enumerate(DIAMETERS):
        for number in range(NUMBERS):
            name = "%d_12_%02d" % (d, number + 1)
            pictures[name] = skin(tier, number, d)
            pictures["shop_" + name] = skin(tier, number, 2 * d + 4)
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"pictures": pictures}, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
