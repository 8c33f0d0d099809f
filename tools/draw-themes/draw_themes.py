#!/usr/bin/env python3
"""Draws the pictures of the Unicorn, Animals and USA levels as SVG.

Each picture keeps the file name, size and footprint of its counterpart in
assets/sprites/original/, so a level only swaps the folder its pictures come from:
placements and colliders stay those of the original kitchen. Pictures that only
change colour (sauce layer, splats, shreds, melted cheese, the slice) are the
original drawings recoloured; the rest is drawn here.

    tools/draw-themes/draw_themes.py            # all three levels
    tools/draw-themes/draw_themes.py unicorn    # one level
"""

import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "make-art"))
from fold_opacity import fold_opacity  # noqa: E402
ORIGINAL = ROOT / "assets" / "sprites" / "original"
OUT = ROOT / "assets" / "sprites"
ORIGINAL_INK = "#3a2418"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


class Pen:
    """Writes shapes in the house style: flat fill, thick round dark outline."""

    def __init__(self, ink):
        self.ink = ink
        self.parts = []

    def line_attrs(self, fill, width):
        if width == 0:
            return f'fill="{fill}"'
        return (f'fill="{fill}" stroke="{self.ink}" stroke-width="{width}" '
                'stroke-linejoin="round" stroke-linecap="round"')

    def path(self, d, fill, width=8, extra=""):
        self.parts.append(f'  <path d="{d}" {self.line_attrs(fill, width)}{extra}/>')

    def stroke(self, d, colour, width, extra=""):
        self.parts.append(f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
                          f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')

    def circle(self, cx, cy, r, fill, width=8, extra=""):
        self.parts.append(f'  <circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" '
                          f'{self.line_attrs(fill, width)}{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill, width=8, extra=""):
        self.parts.append(f'  <ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                          f'{self.line_attrs(fill, width)}{extra}/>')

    def rect(self, x, y, w, h, rx, fill, width=8, extra=""):
        self.parts.append(f'  <rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
                          f'rx="{fmt(rx)}" {self.line_attrs(fill, width)}{extra}/>')

    def raw(self, text):
        self.parts.append("  " + text)

    def group(self, transform, inner):
        self.parts.append(f'  <g transform="{transform}">')
        self.parts.extend(inner.parts)
        self.parts.append("  </g>")

    def text(self):
        return "\n".join(self.parts) + "\n"


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def star_points(cx, cy, outer, inner, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def rounded_star(cx, cy, outer, inner, points=5, turn=-90.0):
    """A star with soft tips: quadratic curves through the inner corners."""
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = []
    n = len(corners)
    for i in range(0, n, 2):
        tip = corners[i]
        before = corners[i - 1]
        after = corners[(i + 1) % n]
        a = mid(before, tip, 0.8)
        b = mid(tip, after, 0.2)
        d.append(("M" if i == 0 else "L") + f"{a[0]:.1f} {a[1]:.1f} Q{tip[0]:.1f} {tip[1]:.1f} "
                 f"{b[0]:.1f} {b[1]:.1f} L{after[0]:.1f} {after[1]:.1f}")
    return " ".join(d) + " Z"


def mid(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def heart(cx, cy, s):
    return (f"M{cx} {cy + 0.9 * s:.1f} C{cx - 1.3 * s:.1f} {cy + 0.1 * s:.1f} {cx - 1.1 * s:.1f} "
            f"{cy - 0.9 * s:.1f} {cx - 0.5 * s:.1f} {cy - 0.9 * s:.1f} C{cx - 0.15 * s:.1f} "
            f"{cy - 0.9 * s:.1f} {cx} {cy - 0.6 * s:.1f} {cx} {cy - 0.45 * s:.1f} C{cx} "
            f"{cy - 0.6 * s:.1f} {cx + 0.15 * s:.1f} {cy - 0.9 * s:.1f} {cx + 0.5 * s:.1f} "
            f"{cy - 0.9 * s:.1f} C{cx + 1.1 * s:.1f} {cy - 0.9 * s:.1f} {cx + 1.3 * s:.1f} "
            f"{cy + 0.1 * s:.1f} {cx} {cy + 0.9 * s:.1f} Z")


def cloud(cx, cy, w, h):
    """A round cloud of bumps, w wide and h tall, flat-ish bottom."""
    x0, x1, y1 = cx - w / 2, cx + w / 2, cy + h / 2
    return (f"M{x0 + 0.12 * w:.1f} {y1:.1f} C{x0 - 0.06 * w:.1f} {y1:.1f} {x0 - 0.04 * w:.1f} "
            f"{cy - 0.1 * h:.1f} {x0 + 0.16 * w:.1f} {cy - 0.05 * h:.1f} C{x0 + 0.14 * w:.1f} "
            f"{cy - 0.6 * h:.1f} {x0 + 0.5 * w:.1f} {cy - 0.62 * h:.1f} {cx - 0.02 * w:.1f} "
            f"{cy - 0.3 * h:.1f} C{cx + 0.06 * w:.1f} {cy - 0.75 * h:.1f} {x1 - 0.1 * w:.1f} "
            f"{cy - 0.55 * h:.1f} {x1 - 0.16 * w:.1f} {cy - 0.08 * h:.1f} C{x1 + 0.06 * w:.1f} "
            f"{cy - 0.1 * h:.1f} {x1 + 0.06 * w:.1f} {y1:.1f} {x1 - 0.12 * w:.1f} {y1:.1f} Z")


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def blend(c, other, t):
    a, b = hex_rgb(c), hex_rgb(other)
    return rgb_hex(*(a[i] + (b[i] - a[i]) * t for i in range(3)))


def baked(c):
    """The oven's version of a colour: darker and browner, outlines left alone."""
    return blend(c, "#6b3414", 0.38)


def recolour(name, mapping):
    text = (ORIGINAL / name).read_text()
    for old, new in mapping.items():
        text = text.replace(old, new).replace(old.upper(), new)
    return text


# Every level's palette: outline ink, sauce, cheese and the frame colours of its topping
# buttons and order card.
THEMES = {
    "unicorn": {
        "ink": "#3d2456",
        "sauce": "#ff4f8b", "sauce_dark": "#d9306c", "sauce_light": "#ff9cc0",
        "cheese": ["#fff4d6", "#ffe9b8", "#fff0c8"], "cheese_dark": "#f1d9a8",
        "melted": "#fff1cf", "melted_line": "#f3d9a0", "melted_spot": "#fffaf0",
        "frame": "#b98ae8", "frame_dark": "#7d4fc0", "frame_light": "#f6ecff",
        "frame_inner": "#ead9ff", "frame_line": "#c9a6f2", "accent": "#ff7fb8",
    },
    "animals": {
        "ink": "#3a2418",
        "sauce": "#e8452c", "sauce_dark": "#c22f1c", "sauce_light": "#ff8a6a",
        "cheese": ["#ffe36a", "#ffd84a", "#ffeb8a"], "cheese_dark": "#e8a610",
        "melted": "#ffcf3a", "melted_line": "#f0a818", "melted_spot": "#ffe88a",
        "frame": "#7cc04a", "frame_dark": "#4d8a2a", "frame_light": "#fff6dc",
        "frame_inner": "#f3e2b0", "frame_line": "#d8b86a", "accent": "#d8402e",
    },
    "usa": {
        "ink": "#1e2540",
        "sauce": "#8e2a14", "sauce_dark": "#6a1c0c", "sauce_light": "#c4502a",
        "cheese": ["#ffc36a", "#ffb347", "#ffd08a"], "cheese_dark": "#e07a00",
        "melted": "#ff9c1a", "melted_line": "#e57d00", "melted_spot": "#ffc46a",
        "frame": "#d62e3c", "frame_dark": "#8e1a26", "frame_light": "#ffffff",
        "frame_inner": "#dfe8f4", "frame_line": "#2b4c9a", "accent": "#2b4c9a",
    },
}


def recoloured(theme):
    """The pictures that are the original drawing in this level's colours."""
    t = THEMES[theme]
    ink = {ORIGINAL_INK: t["ink"]}
    sauce = {"#e5412f": t["sauce"], "#c9301f": t["sauce_dark"], "#ff7a5c": t["sauce_light"],
             "#b8281c": t["sauce_dark"]}
    c = t["cheese"]
    shreds = {"#fffbe6": c[0], "#ffeea0": c[1], "#fff3b8": c[2]}
    melted = {"#ffe28a": t["melted"], "#f5c64a": t["melted_line"], "#fff6d0": t["melted_spot"]}
    out = {}
    for name in ["pizza_sauce_layer.svg", "sauce_splat_1.svg", "sauce_splat_2.svg",
                 "sauce_splat_3.svg", "ladle_full.svg"]:
        out[name] = recolour(name, {**ink, **sauce})
    for n in (1, 2, 3):
        out[f"cheese_shreds_{n}.svg"] = recolour(f"cheese_shreds_{n}.svg", {**ink, **shreds})
    out["pizza_cheese_melted.svg"] = recolour("pizza_cheese_melted.svg", melted)
    return out


# ---------------------------------------------------------------- frames and cards

def button_frame(t):
    p = Pen(t["ink"])
    p.circle(80, 86, 68, t["frame_dark"])
    p.circle(80, 78, 68, t["frame_light"])
    p.circle(80, 78, 54, t["frame_inner"], 0, f' stroke="{t["frame_line"]}" stroke-width="5"')
    p.stroke("M38 56 A48 48 0 0 1 70 30", "#ffffff", 9)
    return svg(160, 160, p.text())


def order_card(theme, t):
    p = Pen(t["ink"])
    card = ("M30 14 H330 A14 14 0 0 1 344 28 V204 A14 14 0 0 1 330 218 H30 A14 14 0 0 1 16 204 "
            "V28 A14 14 0 0 1 30 14 Z")
    p.path(card, t["frame_dark"], 0, ' transform="translate(6 8)" opacity="0.5"')
    p.path(card, t["frame_light"] if theme != "animals" else "#fffbef")
    p.path("M16 28 A14 14 0 0 1 30 14 H330 A14 14 0 0 1 344 28 V52 H16 Z", t["frame"], 0)
    if theme == "unicorn":
        for x in (60, 300):
            p.path(rounded_star(x, 34, 13, 6), "#ffe066", 4)
    elif theme == "animals":
        for x in range(34, 340, 34):
            p.stroke(f"M{x} 18 V50", t["frame_dark"], 4)
    else:
        for x in (50, 90, 270, 310):
            p.path(star_points(x, 34, 11, 5), "#ffffff", 0)
        p.stroke("M16 52 H344", t["accent"], 8)
    p.path(card, "none")
    p.stroke("M16 54 H344", t["ink"], 6)
    p.circle(180, 34, 10, "#ffffff", 6)
    p.raw(f'<g stroke="{t["frame_inner"]}" stroke-width="4"><path d="M40 108 H320 M40 150 H320 '
          'M40 192 H320"/></g>')
    return svg(360, 240, p.text())


# ---------------------------------------------------------------- sauce pot and cheese

def sauce_pot(theme, t):
    p = Pen(t["ink"])
    pot = {"unicorn": "#c79bf2", "animals": "#b8c2cc", "usa": "#2b4c9a"}[theme]
    light = {"unicorn": "#ead6ff", "animals": "#e6ecf2", "usa": "#5b7fd0"}[theme]
    rim = {"unicorn": "#fff4fb", "animals": "#d8dee4", "usa": "#ffffff"}[theme]
    if theme != "animals":
        for d in ("M40 92 C10 92 8 140 44 140", "M280 92 C310 92 312 140 276 140"):
            p.stroke(d, t["ink"], 26)
            p.stroke(d, pot, 12)
    else:
        # A farm pail: a wire handle over the top instead of side handles.
        p.stroke("M44 96 C44 -20 276 -20 276 96", t["ink"], 16)
        p.stroke("M44 96 C44 -20 276 -20 276 96", "#8a96a2", 6)
    p.path("M40 80 L52 226 C56 246 264 246 268 226 L280 80 Z", pot)
    p.stroke("M60 110 L66 210", light, 14)
    if theme == "unicorn":
        for i, (x, y) in enumerate([(110, 150), (170, 190), (230, 146)]):
            p.path(heart(x, y, 16) if i != 1 else rounded_star(x, y, 20, 9), "#ffffff", 5)
    elif theme == "animals":
        p.stroke("M46 130 C120 146 200 146 274 130", "#8a96a2", 6)
        p.stroke("M50 196 C120 212 200 212 270 196", "#8a96a2", 6)
    else:
        for x, y in [(100, 150), (160, 176), (220, 150), (130, 206), (190, 206)]:
            p.path(star_points(x, y, 16, 7), "#ffffff", 0)
        p.stroke("M44 120 C120 136 200 136 276 120", t["frame"], 10)
    p.ellipse(160, 80, 132, 36, rim)
    p.ellipse(160, 80, 112, 26, t["sauce"], 0, f' stroke="{t["sauce_dark"]}" stroke-width="5"')
    p.stroke("M100 78 C120 70 150 70 170 74", t["sauce_light"], 8)
    p.circle(200, 82, 6, t["sauce_light"], 0)
    p.circle(130, 88, 5, t["sauce_light"], 0)
    return svg(320, 260, p.text())


def cheese_block(theme, t):
    p = Pen(t["ink"])
    c = t["cheese"]
    if theme == "unicorn":
        # A brick of vanilla with a pink swirl on top and vanilla specks.
        p.path("M14 62 L120 14 L206 52 L206 136 C206 144 200 148 192 148 H26 C18 148 14 144 14 136 Z",
               c[0])
        p.path("M14 62 L120 14 L206 52 L100 70 Z", "#ffd9ec")
        p.stroke("M100 70 V148", t["ink"], 6)
        p.stroke("M60 50 C80 36 110 40 120 30 M120 56 C140 46 160 50 170 44", "#ff9cc8", 8)
        rnd = random.Random(2)
        for _ in range(14):
            x, y = rnd.randint(28, 194), rnd.randint(84, 138)
            p.ellipse(x, y, 4, 2, "#6b4a2a", 0, f' transform="rotate({rnd.randint(0, 180)} {x} {y})"')
    elif theme == "animals":
        # The cartoon cheese wedge with round holes.
        p.path("M12 146 L200 146 L200 70 Z", t["cheese_dark"])
        p.path("M12 146 L12 96 L176 26 C192 40 200 54 200 70 L200 146 Z", c[0])
        p.path("M12 96 L176 26 C192 40 200 54 200 70 Z", "#ffe680")
        for cx, cy, r in [(52, 118, 14), (104, 128, 9), (150, 104, 16), (176, 134, 8), (80, 96, 7)]:
            p.circle(cx, cy, r, t["cheese_dark"], 5)
    else:
        # A block of orange cheddar with a waxed rind edge.
        p.path("M14 62 L120 14 L206 52 L206 136 C206 144 200 148 192 148 H26 C18 148 14 144 14 136 Z",
               c[0])
        p.path("M14 62 L120 14 L206 52 L100 70 Z", c[2])
        p.stroke("M100 70 V148", t["ink"], 6)
        p.stroke("M20 140 H96 M104 140 H200", "#d62e3c", 10)
        for x, y in [(50, 100), (150, 100), (130, 40), (80, 120), (170, 124)]:
            p.circle(x, y, 3, t["cheese_dark"], 0)
    return svg(220, 160, p.text())


# ---------------------------------------------------------------- toppings

def topping_unicorn(kind, n, col):
    p = Pen(THEMES["unicorn"]["ink"])
    if kind == "star":
        fills = ["#ffd84a", "#ff8fc6", "#8fd8ff"]
        if n == 3:
            for (x, y, r), f in zip([(38, 40, 24), (74, 46, 20), (52, 78, 22)], fills):
                p.path(rounded_star(x, y, r, r * 0.48), col(f), 5)
        else:
            p.path(rounded_star(55, 57, 44, 21, turn=-90 + n * 9), col(fills[n - 1]), 6)
            p.stroke("M40 40 L48 34", col("#ffffff"), 6)
    elif kind == "rainbow":
        bands = ["#ff5a7a", "#ffa64a", "#ffe04a", "#5ad07a", "#5ab4ff", "#a77cff"]
        count = [6, 5, 4][n - 1]
        rot = [-10, 8, -24][n - 1]
        g = Pen(p.ink)
        outer = 38
        width = 30 / count * 1.0 + 2
        g.path(f"M{55 - outer} 74 A{outer} {outer} 0 0 1 {55 + outer} 74 L{55 + outer - count * width:.1f} 74 "
               f"A{outer - count * width:.1f} {outer - count * width:.1f} 0 0 0 "
               f"{55 - outer + count * width:.1f} 74 Z", col(bands[0]), 6)
        for i in range(1, count):
            r = outer - i * width
            g.stroke(f"M{55 - r:.1f} 74 A{r:.1f} {r:.1f} 0 0 1 {55 + r:.1f} 74", col(bands[i]), width + 0.5)
        g.path(f"M{55 - outer} 74 A{outer} {outer} 0 0 1 {55 + outer} 74 L{55 + outer - count * width:.1f} 74 "
               f"A{outer - count * width:.1f} {outer - count * width:.1f} 0 0 0 "
               f"{55 - outer + count * width:.1f} 74 Z", "none", 6)
        g.path(cloud(55 - outer + 8, 78, 34, 20), col("#ffffff"), 5)
        g.path(cloud(55 + outer - 8, 78, 34, 20), col("#ffffff"), 5)
        p.group(f"rotate({rot} 55 60)", g)
    elif kind == "heart":
        fill = ["#ff4f8b", "#ff8fc6", "#c07cff"][n - 1]
        g = Pen(p.ink)
        g.path(heart(55, 58, 40), col(fill), 6)
        g.stroke("M30 40 C32 32 38 28 44 28", col("#ffffff"), 7)
        p.group(f"rotate({[-12, 10, 0][n - 1]} 55 55)", g)
    elif kind == "moon":
        fill = ["#ffe066", "#fff0a8", "#d9c2ff"][n - 1]
        g = Pen(p.ink)
        g.path("M70 12 C38 14 16 38 16 62 C16 90 40 104 64 100 C80 98 92 90 98 80 "
               "C70 86 48 70 48 48 C48 32 56 20 70 12 Z", col(fill), 6)
        g.circle(40, 70, 5, col(blend(fill, "#c08a2a", 0.3)), 0)
        g.circle(30, 50, 4, col(blend(fill, "#c08a2a", 0.3)), 0)
        if n == 3:
            g.path(rounded_star(82, 30, 12, 6), col("#ffe066"), 4)
        p.group(f"rotate({[0, 25, -20][n - 1]} 55 55)", g)
    elif kind == "cloud":
        fill = ["#ffffff", "#ffe2f0", "#e6f2ff"][n - 1]
        g = Pen(p.ink)
        g.path(cloud(55, 62, 92, 56), col(fill), 6)
        g.stroke("M32 60 C36 50 46 46 54 48", col(blend(fill, "#ffffff", 0.6)), 6)
        g.circle(70, 70, 6, col("#ffb0d4"), 0, ' opacity="0.8"')
        p.group(f"rotate({[0, -10, 12][n - 1]} 55 55)", g)
    else:  # gem
        fill = ["#56c8ff", "#ff5fa8", "#8a6cff"][n - 1]
        light = blend(fill, "#ffffff", 0.5)
        dark = blend(fill, "#2a1050", 0.3)
        g = Pen(p.ink)
        g.path("M30 22 H80 L100 46 L55 98 L10 46 Z", col(fill), 6)
        g.path("M30 22 L42 46 H68 L80 22 Z", col(light), 0)
        g.path("M10 46 H100 L55 98 Z", col(dark), 0)
        g.path("M42 46 L55 98 L68 46 Z", col(fill), 0)
        g.path("M30 22 H80 L100 46 L55 98 L10 46 Z", "none", 6)
        g.stroke("M10 46 H100 M42 46 L55 98 L68 46 M30 22 L42 46 M80 22 L68 46", p.ink, 3)
        p.group(f"rotate({[0, 15, -15][n - 1]} 55 55)", g)
    return p


def topping_animals(kind, n, col):
    p = Pen(THEMES["animals"]["ink"])
    if kind == "fish":
        fill = ["#ff9a3a", "#5ab4ff", "#ffcf3a"][n - 1]
        g = Pen(p.ink)
        g.path("M14 55 C28 28 66 26 84 48 L102 30 C104 46 104 64 102 80 L84 62 C66 84 28 82 14 55 Z",
               col(fill), 6)
        g.stroke("M54 38 C60 48 60 62 54 72", col(blend(fill, "#ffffff", 0.45)), 5)
        g.circle(32, 50, 6, col("#ffffff"), 4)
        g.circle(33, 50, 2.5, p.ink, 0)
        p.group(f"rotate({[-15, 20, 160][n - 1]} 55 55)" if n != 3 else "rotate(-160 55 55) scale(1 -1) translate(0 -110)", g)
    elif kind == "carrot":
        if n == 1:
            p.circle(55, 55, 40, col("#ff8a1a"), 6)
            p.circle(55, 55, 24, col("#ffb050"), 0)
            p.circle(55, 55, 8, col("#ff8a1a"), 0)
        else:
            g = Pen(p.ink)
            g.path("M55 100 C40 80 30 46 34 30 C42 22 68 22 76 30 C80 46 70 80 55 100 Z", col("#ff8a1a"), 6)
            g.stroke("M42 48 H52 M58 64 H68 M46 78 H54", col("#d86a0a"), 5)
            g.path("M44 28 C36 10 46 6 52 20 C54 4 64 4 62 22 C70 8 80 14 66 28 Z", col("#4fb84a"), 5)
            p.group(f"rotate({[0, -30, 35][n - 1]} 55 55) scale(0.95)", g)
    elif kind == "bone":
        fill = ["#e8b46a", "#d89a4a", "#f0c888"][n - 1]
        g = Pen(p.ink)
        bone = ("M26 46 C12 44 12 24 28 26 C26 12 46 10 46 26 L84 64 C100 62 100 82 84 84 "
                "C86 98 64 100 64 84 Z")
        g.path(bone, col(fill), 6)
        g.stroke("M34 30 C36 24 40 22 44 22 M52 38 L70 56", col(blend(fill, "#fff4dc", 0.5)), 5)
        g.circle(62, 60, 2.5, col("#a8703a"), 0)
        g.circle(50, 48, 2.5, col("#a8703a"), 0)
        p.group(f"rotate({[0, 70, -35][n - 1]} 55 55)", g)
    elif kind == "corn":
        pts = [[(40, 40), (66, 36), (54, 62), (30, 66), (76, 62)],
               [(44, 44), (70, 50), (50, 72)],
               [(36, 52), (58, 40), (58, 66), (80, 54)]][n - 1]
        r = [15, 17, 13][n - 1]
        for x, y in pts:
            p.path(f"M{x - r} {y} C{x - r} {y - r * 1.2:.1f} {x + r} {y - r * 1.2:.1f} {x + r} {y} "
                   f"C{x + r} {y + r * 0.9:.1f} {x - r} {y + r * 0.9:.1f} {x - r} {y} Z", col("#ffd23a"), 5)
            p.stroke(f"M{x - r * 0.4:.1f} {y - r * 0.4:.1f} C{x - r * 0.2:.1f} {y - r * 0.6:.1f} "
                     f"{x + r * 0.1:.1f} {y - r * 0.6:.1f} {x + r * 0.3:.1f} {y - r * 0.5:.1f}", col("#fff2a0"), 4)
    elif kind == "paw":
        g = Pen(p.ink)
        g.circle(55, 55, 44, col("#b02a22"), 6)
        g.circle(55, 55, 37, col("#de4a3c"), 0)
        pad = col("#ffc8b8")
        g.ellipse(55, 66, 15, 12, pad, 0)
        for x, y in [(34, 44), (47, 34), (63, 34), (76, 44)]:
            g.ellipse(x, y, 6, 7, pad, 0)
        p.group(f"rotate({[0, 30, -25][n - 1]} 55 55) scale({[1, 0.92, 0.86][n - 1]})"
                f" translate({[0, 5, 9][n - 1]} {[0, 5, 9][n - 1]})", g)
    else:  # leaf
        fill = ["#4fb84a", "#7cc84a", "#3a9a4a"][n - 1]
        g = Pen(p.ink)
        g.path("M14 80 C14 36 50 12 98 14 C100 60 70 96 26 94 Z", col(fill), 6)
        g.stroke("M22 88 C40 66 60 46 86 26 M44 66 L40 46 M60 50 L58 32 M44 66 L64 70 M60 50 L80 52",
                 col(blend(fill, "#e8ffd0", 0.55)), 4)
        p.group(f"rotate({[0, 60, -40][n - 1]} 55 55) translate(5.5 5.5) scale(0.9)", g)
    return p


def topping_usa(kind, n, col):
    p = Pen(THEMES["usa"]["ink"])
    if kind == "starpep":
        g = Pen(p.ink)
        g.path(rounded_star(55, 58, 46, 24), col("#b8281f"), 6)
        g.path(rounded_star(55, 58, 37, 19), col("#e0463c"), 0)
        for x, y in [(46, 48), (64, 52), (54, 70)]:
            g.circle(x, y, 4, col("#ffd0c0"), 0)
        p.group(f"rotate({[0, 18, -14][n - 1]} 55 55) scale({[1, 0.92, 0.96][n - 1]})"
                f" translate({[0, 4, 2][n - 1]} {[0, 4, 2][n - 1]})", g)
    elif kind == "corn":
        pts = [[(42, 42), (68, 40), (56, 66), (32, 68), (78, 66)],
               [(40, 50), (66, 44), (58, 70)],
               [(48, 40), (70, 62), (40, 70), (66, 34)]][n - 1]
        for x, y in pts:
            p.path(f"M{x - 12} {y - 2} C{x - 12} {y - 16} {x + 12} {y - 16} {x + 12} {y - 2} "
                   f"L{x + 9} {y + 12} C{x + 4} {y + 16} {x - 4} {y + 16} {x - 9} {y + 12} Z",
                   col("#ffcc1a"), 5)
            p.stroke(f"M{x - 5} {y - 6} L{x + 2} {y - 9}", col("#fff2a0"), 4)
    elif kind == "bacon":
        g = Pen(p.ink)
        wave = "M8 44 C24 30 36 58 55 44 C72 30 84 58 102 44 L102 70 C84 84 72 56 55 70 C36 84 24 56 8 70 Z"
        g.path(wave, col("#c4452e"), 6)
        g.stroke("M12 57 C26 46 36 70 55 57 C72 44 84 70 98 57", col("#ffd2b8"), 6)
        g.stroke("M12 64 C26 53 36 77 55 64", col("#e8685a"), 3)
        p.group(f"rotate({[-20, 35, 80][n - 1]} 55 55) scale({[1, 0.9, 0.85][n - 1]})"
                f" translate({[0, 6, 9][n - 1]} {[0, 6, 9][n - 1]})", g)
    elif kind == "burger":
        pieces = [[(40, 46, 20), (70, 62, 18), (46, 76, 14)],
                  [(55, 55, 28), (82, 38, 10)],
                  [(36, 40, 14), (66, 44, 16), (48, 72, 16), (78, 72, 12)]][n - 1]
        for x, y, r in pieces:
            d = (f"M{x - r} {y} C{x - r} {y - r * 0.9:.1f} {x - r * 0.3:.1f} {y - r * 1.1:.1f} {x + r * 0.2:.1f} "
                 f"{y - r:.1f} C{x + r * 1.1:.1f} {y - r * 0.9:.1f} {x + r * 1.1:.1f} {y + r * 0.6:.1f} "
                 f"{x + r * 0.4:.1f} {y + r * 0.9:.1f} C{x - r * 0.4:.1f} {y + r * 1.1:.1f} {x - r} "
                 f"{y + r * 0.6:.1f} {x - r} {y} Z")
            p.path(d, col("#8a4a26"), 5)
            p.circle(x - r * 0.3, y - r * 0.3, r * 0.18, col("#b8703e"), 0)
            p.circle(x + r * 0.3, y + r * 0.2, r * 0.14, col("#5e2e14"), 0)
    elif kind == "pickle":
        g = Pen(p.ink)
        r = [42, 38, 40][n - 1]
        g.ellipse(55, 55, r, r * (0.92 if n != 3 else 0.7), col("#4f9a2a"), 6)
        g.ellipse(55, 55, r - 8, (r - 8) * (0.92 if n != 3 else 0.7), col("#b8e07a"), 0)
        for i in range(6):
            a = math.radians(i * 60 + 30)
            x, y = 55 + 16 * math.cos(a), 55 + 16 * math.sin(a) * (0.92 if n != 3 else 0.7)
            g.ellipse(x, y, 4, 6, col("#f0f8c8"), 0, f' transform="rotate({i * 60 + 120} {x:.1f} {y:.1f})"')
        g.stroke(f"M{55 - r + 10} 40 C{55 - r + 14} 30 {55 - r + 22} 24 {55 - r + 30} 20", col("#8ac84a"), 5)
        p.group(f"rotate({[0, 0, 30][n - 1]} 55 55)", g)
    else:  # onion rings
        ring = ["#e8a640", "#f0b850", "#d89432"][n - 1]
        g = Pen(p.ink)
        rx, ry = [(42, 40), (40, 34), (36, 36)][n - 1]
        g.path(f"M{55 - rx} 55 A{rx} {ry} 0 1 0 {55 + rx} 55 A{rx} {ry} 0 1 0 {55 - rx} 55 Z "
               f"M{55 - rx + 20} 55 A{rx - 20} {ry - 20} 0 1 1 {55 + rx - 20} 55 "
               f"A{rx - 20} {ry - 20} 0 1 1 {55 - rx + 20} 55 Z", col(ring), 6, ' fill-rule="evenodd"')
        for i in range(10):
            a = math.radians(i * 36 + n * 11)
            x, y = 55 + (rx - 10) * math.cos(a), 55 + (ry - 10) * math.sin(a)
            g.circle(x, y, 3, col("#c07a20"), 0)
        g.stroke(f"M{55 - rx + 8} 46 C{55 - rx + 12} 34 {55 - rx + 22} 26 {55 - rx + 32} 22",
                 col("#ffe0a0"), 5)
        p.group(f"rotate({[0, 20, -10][n - 1]} 55 55)", g)
    return p


TOPPINGS = {
    "unicorn": (topping_unicorn, ["heart", "star", "rainbow", "moon", "cloud", "gem"]),
    "animals": (topping_animals, ["carrot", "corn", "fish", "leaf", "paw", "bone"]),
    "usa": (topping_usa, ["onion", "pickle", "burger", "corn", "starpep", "bacon"]),
}

# The original's topping kinds, in the order of the level's buttons: a themed kind takes
# the file names of the original kind in its place, so the strip keeps its buttons. The
# first picture of the tomato, mushroom and pepper kinds is also the slice the knife cuts
# from that vegetable, so those three kinds are what the level's three vegetables slice into.
ORIGINAL_KINDS = ["tomato", "mushroom", "olive", "pepper", "salami", "basil"]


def toppings(theme):
    draw, kinds = TOPPINGS[theme]
    out = {}
    for slot, kind in enumerate(kinds):
        for n in (1, 2, 3):
            name = f"topping_{ORIGINAL_KINDS[slot]}_{n}"
            out[name + ".svg"] = svg(110, 110, draw(kind, n, lambda c: c).text())
            pen = draw(kind, n, baked)
            pen.ellipse(32, 38, 6, 4.2, "#5a3010", 0, ' opacity="0.5"')
            pen.ellipse(78, 74, 6, 4.2, "#5a3010", 0, ' opacity="0.5"')
            out[name + "_baked.svg"] = svg(110, 110, pen.text())
    return out


# ---------------------------------------------------------------- what the knife cuts

def strawberry(ink, half):
    p = Pen(ink)
    body = "M110 188 C60 176 14 120 18 78 C22 44 60 34 110 40 C160 34 198 44 202 78 C206 120 160 176 110 188 Z"
    if not half:
        p.path(body, "#ff3f6a")
        p.stroke("M48 76 C54 62 66 54 80 52", "#ff9ab0", 14)
        for x, y in [(70, 90), (110, 80), (150, 90), (90, 120), (130, 120), (110, 152), (60, 118),
                     (160, 118)]:
            p.ellipse(x, y, 4, 6, "#ffe38a", 0)
        p.path("M110 46 L76 30 L98 34 L88 12 L110 28 L132 12 L122 34 L144 30 Z", "#4fb84a", 6)
        p.stroke("M110 28 C110 18 114 10 120 6", ink, 6)
    else:
        p.path(body, "#ff3f6a")
        p.path("M110 172 C70 160 36 116 38 84 C40 60 70 54 110 58 C150 54 180 60 182 84 "
               "C184 116 150 160 110 172 Z", "#ff8aa6", 0)
        p.path("M110 150 C90 130 80 100 92 76 C100 70 120 70 128 76 C140 100 130 130 110 150 Z",
               "#fff0f4", 0)
        for x, y in [(60, 90), (160, 90), (70, 130), (150, 130), (110, 164)]:
            p.ellipse(x, y, 3, 5, "#ffe38a", 0)
    return svg(220, 200, p.text())


def star_fruit(ink, half):
    p = Pen(ink)
    if not half:
        p.path("M20 110 C20 70 60 40 110 40 C160 40 200 70 200 110 C200 150 160 180 110 180 "
               "C60 180 20 150 20 110 Z", "#ffd23a")
        for y in (70, 110, 150):
            p.stroke(f"M34 {y} C80 {y - 14} 140 {y - 14} 186 {y}", "#e8a818", 6)
        p.stroke("M40 92 C48 72 66 60 86 56", "#fff2a0", 12)
        p.stroke("M200 110 C208 104 212 96 214 88", ink, 8)
    else:
        p.path(rounded_star(110, 104, 92, 48), "#ffd23a")
        p.path(rounded_star(110, 104, 74, 38), "#fff0a0", 0)
        for i in range(5):
            a = math.radians(-90 + i * 72)
            p.stroke(f"M110 104 L{110 + 44 * math.cos(a):.1f} {104 + 44 * math.sin(a):.1f}",
                     "#f0c840", 5)
            x, y = 110 + 24 * math.cos(a + 0.6), 104 + 24 * math.sin(a + 0.6)
            p.ellipse(x, y, 4, 7, "#8a5a2a", 0, f' transform="rotate({-90 + i * 72 + 40} {x:.1f} {y:.1f})"')
    return svg(220, 200, p.text())


def carrot(ink, half):
    p = Pen(ink)
    if not half:
        g = Pen(ink)
        g.path("M110 196 C90 160 72 90 76 62 C84 48 136 48 144 62 C148 90 130 160 110 196 Z", "#ff8a1a")
        g.stroke("M88 90 H104 M116 116 H132 M94 140 H108", "#d86a0a", 7)
        g.stroke("M90 74 C90 100 94 130 100 150", "#ffb866", 10)
        g.path("M92 58 C70 20 90 10 104 42 C104 4 124 4 118 44 C136 14 158 26 130 60 Z", "#4fb84a", 6)
        p.group("translate(110 100) rotate(-58) scale(1.2) translate(-110 -124)", g)
    else:
        p.ellipse(110, 104, 86, 80, "#ff8a1a")
        p.ellipse(110, 104, 62, 56, "#ffb050", 0)
        p.ellipse(110, 104, 30, 26, "#ff9a2a", 0, ' stroke="#e8780a" stroke-width="5"')
        for i in range(8):
            a = math.radians(i * 45)
            p.stroke(f"M{110 + 34 * math.cos(a):.1f} {104 + 30 * math.sin(a):.1f} "
                     f"L{110 + 54 * math.cos(a):.1f} {104 + 48 * math.sin(a):.1f}", "#ff9a2a", 4)
    return svg(220, 200, p.text())


def corn_cob(ink, half):
    p = Pen(ink)
    if half:
        p.circle(100, 122, 92, "#ffd23a")
        for ring, count in [(70, 16), (46, 11)]:
            for i in range(count):
                a = math.radians(i * 360 / count)
                x, y = 100 + ring * math.cos(a), 122 + ring * math.sin(a)
                p.ellipse(x, y, 12, 9, "#ffe36a", 4, f' transform="rotate({i * 360 / count:.0f} {x:.1f} {y:.1f})"')
        p.circle(100, 122, 28, "#fff2b0", 6)
        return svg(200, 240, p.text())
    corn_cob_whole(p)
    return svg(200, 240, p.text())


def corn_lying(ink, half):
    """The corn cob across a tomato-sized box: lying on the board, or its round cut."""
    p = Pen(ink)
    if half:
        g = Pen(ink)
        g.raw(corn_cob(ink, True).split(">", 1)[1].rsplit("</svg>", 1)[0])
        p.group("translate(110 100) scale(0.98) translate(-100 -122)", g)
        return svg(220, 200, p.text())
    g = Pen(ink)
    corn_cob_whole(g)
    p.group("translate(110 100) rotate(-62) scale(0.86) translate(-100 -125)", g)
    return svg(220, 200, p.text())


def corn_cob_whole(p):
    p.path("M100 18 C140 18 150 70 148 130 C146 190 128 222 100 222 C72 222 54 190 52 130 "
           "C50 70 60 18 100 18 Z", "#ffd23a")
    for y in range(44, 210, 22):
        p.stroke(f"M60 {y} C80 {y + 6} 120 {y + 6} 140 {y}", "#e8a818", 5)
    for x in (78, 100, 122):
        p.stroke(f"M{x} 30 C{x - 2} 90 {x - 2} 160 {x} 214", "#e8a818", 4)
    p.path("M100 232 C60 220 30 170 34 100 C50 150 70 190 100 200 Z", "#6cc04a", 7)
    p.path("M100 232 C140 220 170 170 166 100 C150 150 130 190 100 200 Z", "#4fa83a", 7)


def melon(ink, half):
    """A round melon; its slice on the board is a crescent, the moon topping."""
    p = Pen(ink)
    body = ("M100 22 C160 22 190 80 190 128 C190 190 150 228 100 228 C50 228 10 190 10 128 "
            "C10 80 40 22 100 22 Z")
    p.path(body, "#9fdc6a")
    if not half:
        for d in ("M100 24 C70 80 70 170 100 226", "M100 24 C130 80 130 170 100 226",
                  "M100 24 C30 70 24 180 96 226", "M100 24 C170 70 176 180 104 226"):
            p.stroke(d, "#6fb84a", 7)
        p.stroke("M44 100 C50 78 62 62 78 54", "#d8f5b0", 12)
        p.stroke("M100 24 C100 14 104 8 112 4", ink, 8)
    else:
        p.path("M100 40 C150 40 172 88 172 128 C172 180 140 210 100 210 C60 210 28 180 28 128 "
               "C28 88 50 40 100 40 Z", "#ffe38a", 0)
        p.path("M100 70 C130 70 144 100 144 128 C144 164 124 182 100 182 C76 182 56 164 56 128 "
               "C56 100 70 70 100 70 Z", "#ffc46a", 0)
        for i in range(10):
            a = math.radians(i * 36)
            x, y = 100 + 30 * math.cos(a), 126 + 40 * math.sin(a)
            p.ellipse(x, y, 4, 7, "#fff6d8", 0, f' transform="rotate({i * 36 + 90} {x:.1f} {y:.1f})"')
    return svg(200, 240, p.text())


def lettuce(ink, half):
    """A round head of lettuce; its slice on the board is a leaf."""
    p = Pen(ink)
    if not half:
        p.path("M100 30 C160 26 196 80 190 140 C186 200 150 232 100 232 C50 232 14 200 10 140 "
               "C4 80 40 26 100 30 Z", "#6cc04a")
        for d in ("M100 40 C60 70 50 140 70 220", "M100 40 C140 70 150 140 130 220"):
            p.stroke(d, "#4fa83a", 6)
        p.path("M40 120 C40 70 70 44 100 44 C130 44 160 70 160 120 C150 100 126 90 100 96 "
               "C74 90 50 100 40 120 Z", "#a8e07a", 6)
        p.stroke("M100 96 V220 M100 150 L70 120 M100 180 L134 146", "#d8f5b0", 7)
        p.stroke("M36 150 C42 120 56 104 72 96", "#c8f0a0", 10)
    else:
        p.path("M100 30 C160 26 196 80 190 140 C186 200 150 232 100 232 C50 232 14 200 10 140 "
               "C4 80 40 26 100 30 Z", "#6cc04a")
        for k, col in [(0.8, "#e8f8c8"), (0.62, "#a8e07a"), (0.46, "#e8f8c8"), (0.3, "#c8f0a0")]:
            p.path(f"M100 {130 - 100 * k:.0f} C{100 + 90 * k:.0f} {130 - 100 * k:.0f} {100 + 90 * k:.0f} "
                   f"{130 + 100 * k:.0f} 100 {130 + 100 * k:.0f} C{100 - 90 * k:.0f} {130 + 100 * k:.0f} "
                   f"{100 - 90 * k:.0f} {130 - 100 * k:.0f} 100 {130 - 100 * k:.0f} Z", col, 0)
        p.stroke("M100 40 C92 100 96 170 100 222", "#f8fff0", 8)
    return svg(200, 240, p.text())


def onion(ink, half):
    p = Pen(ink)
    body = "M110 34 C170 50 206 90 204 130 C202 170 160 192 110 192 C60 192 18 170 16 130 C14 90 50 50 110 34 Z"
    if not half:
        p.path(body, "#a83a8a")
        for d in ("M110 40 C80 80 76 150 100 190", "M110 40 C140 80 144 150 120 190",
                  "M110 40 C60 70 40 130 60 182", "M110 40 C160 70 180 130 160 182"):
            p.stroke(d, "#cf6ab0", 5)
        p.stroke("M110 36 C106 22 110 10 118 4", ink, 8)
        p.stroke("M40 110 C44 90 56 76 70 68", "#e89ad0", 10)
    else:
        p.path(body, "#a83a8a")
        for k, col in [(0.82, "#fbe8f4"), (0.64, "#d880b8"), (0.48, "#fbe8f4"), (0.32, "#d880b8"),
                       (0.18, "#fbe8f4")]:
            p.ellipse(110, 122, 90 * k, 66 * k, col, 0)
    return svg(220, 200, p.text())


def cucumber(ink, half):
    p = Pen(ink)
    if not half:
        g = Pen(ink)
        g.path("M30 100 C30 70 60 64 110 64 C160 64 190 70 190 100 C190 130 160 136 110 136 "
               "C60 136 30 130 30 100 Z", "#4f9a2a")
        g.stroke("M50 84 C90 76 140 76 176 84", "#8ac84a", 8)
        for x, y in [(60, 112), (90, 100), (120, 116), (150, 102), (172, 114), (76, 122)]:
            g.circle(x, y, 4, "#2f6a1a", 0)
        p.group("rotate(-24 110 100) scale(1.06) translate(-6 -4)", g)
    else:
        p.ellipse(110, 100, 86, 80, "#4f9a2a")
        p.ellipse(110, 100, 72, 66, "#b8e07a", 0)
        p.ellipse(110, 100, 40, 36, "#d8f0a0", 0)
        for i in range(8):
            a = math.radians(i * 45 + 22)
            x, y = 110 + 24 * math.cos(a), 100 + 22 * math.sin(a)
            p.ellipse(x, y, 5, 8, "#f8ffe0", 0, f' transform="rotate({i * 45 + 112} {x:.1f} {y:.1f})"')
    return svg(220, 200, p.text())


# A level's vegetables by the file they replace: the board cuts the same three.
VEGETABLES = {
    "unicorn": {"tomato": strawberry, "mushroom": star_fruit, "pepper": melon},
    "animals": {"tomato": carrot, "mushroom": corn_lying, "pepper": lettuce},
    "usa": {"tomato": onion, "mushroom": cucumber, "pepper": corn_cob},
}


def vegetables(theme):
    ink = THEMES[theme]["ink"]
    out = {}
    for name, draw in VEGETABLES[theme].items():
        out[name + ".svg"] = draw(ink, False)
        out[name + "_half.svg"] = draw(ink, True)
    return out


# ---------------------------------------------------------------- characters
#
# Each character has the chef cat's parts, in the same 600 x 700 frame with the eyes
# and the mouth where the cat has them, so the cat's animations move them just as well.

def eye_whites(ink, lashes):
    out = {}
    for side, cx in (("left", 236), ("right", 364)):
        p = Pen(ink)
        p.ellipse(cx, 310, 40, 48, "#ffffff")
        if lashes:
            d = -1 if side == "left" else 1
            for k in range(3):
                x = cx + d * (22 + k * 9)
                y = 272 + k * 10
                p.stroke(f"M{x} {y} L{x + d * 14} {y - 12}", ink, 7)
        out[f"cat_eye_white_{side}.svg"] = svg(600, 700, p.text())
    return out


def pupils(ink, iris):
    out = {}
    for side, cx in (("left", 242), ("right", 358)):
        p = Pen(ink)
        if iris:
            p.ellipse(cx, 318, 25, 31, iris, 0)
        p.ellipse(cx, 318, 17 if iris else 22, 22 if iris else 29, "#2a1a30", 0)
        p.circle(cx - 8, 306, 8, "#ffffff", 0)
        p.circle(cx + 8, 330, 4, "#ffffff", 0)
        out[f"cat_pupil_{side}.svg"] = svg(600, 700, p.text())
    return out


def paws(draw):
    out = {}
    for side in ("left", "right"):
        p = draw()
        if side == "right":
            p.parts.insert(0, '  <g transform="translate(600 0) scale(-1 1)">')
            p.parts.append("  </g>")
        out[f"cat_paw_{side}.svg"] = svg(600, 700, p.text())
    return out


BODY = ("M210 420 C150 470 112 560 120 630 C126 676 200 690 300 690 C400 690 474 676 480 630 "
        "C488 560 450 470 390 420 Z")
BIB = "M196 488 C190 560 192 620 206 668 C260 680 340 680 394 668 C408 620 410 560 404 488 C340 474 260 474 196 488 Z"


def unicorn_character():
    ink = THEMES["unicorn"]["ink"]
    fur, shade, pink = "#fdf8ff", "#e6d6f6", "#ffc2dc"
    mane = ["#ff6f9c", "#ffb347", "#ffe066", "#7ed98a", "#6fc3ff", "#b48cff"]
    out = {}

    p = Pen(ink)
    # A rainbow tail where the cat has its tail.
    for i, col in enumerate(mane):
        off = i * 12
        p.stroke(f"M452 {620 - off} C540 {640 - off} 590 {560 - off} 560 {500 - off / 2}", ink, 22)
    for i, col in enumerate(mane):
        off = i * 12
        p.stroke(f"M452 {620 - off} C540 {640 - off} 590 {560 - off} 560 {500 - off / 2}", col, 12)
    p.path(BODY, fur)
    p.stroke("M140 560 C150 556 162 558 170 564 M460 560 C450 556 438 558 430 564", shade, 8)
    p.path(BIB, "#ffe0f0")
    p.stroke("M196 488 L226 436 M404 488 L374 436", "#ffe0f0", 16)
    p.path(heart(300, 588, 36), "#ff6f9c", 6)
    p.stroke("M280 572 C282 566 288 562 294 562", "#ffffff", 6)
    p.path("M200 432 C260 462 340 462 400 432 L404 468 C340 494 260 494 196 468 Z", "#b48cff")
    p.path(rounded_star(300, 474, 24, 11), "#ffe066", 6)
    for cx in (228, 372):
        p.ellipse(cx, 664, 56, 22, "#c9a6f2")
        p.stroke(f"M{cx - 40} 656 H{cx + 40}", "#e6d6f6", 6)
    out["cat_body.svg"] = svg(600, 700, p.text())

    p = Pen(ink)
    # Pointed ears, then the mane falling behind the head on the left.
    p.path("M168 250 C150 200 160 150 190 120 C214 150 236 180 246 210 Z", fur)
    p.path("M432 250 C450 200 440 150 410 120 C386 150 364 180 354 210 Z", fur)
    p.path("M184 226 C178 196 184 168 194 152 C208 170 218 188 224 204 Z", pink, 0)
    p.path("M416 226 C422 196 416 168 406 152 C392 170 382 188 376 204 Z", pink, 0)
    for i, col in enumerate(mane):
        y = 196 + i * 44
        p.path(f"M{240 - i * 16} {y - 20} C{150 - i * 10} {y - 10} {112 - i * 4} {y + 30} {120 - i * 2} {y + 60} "
               f"C{160 - i * 6} {y + 50} {190 - i * 10} {y + 36} {230 - i * 14} {y + 30} Z", col, 7)
    p.path("M300 180 C400 180 470 236 470 320 C470 372 450 400 430 420 C400 452 350 464 300 464 "
           "C250 464 200 452 170 420 C150 400 130 372 130 320 C130 236 200 180 300 180 Z", fur)
    p.ellipse(300, 404, 98, 60, "#ffe3f0", 6)
    p.ellipse(266, 384, 9, 6, "#d88ab0", 0)
    p.ellipse(334, 384, 9, 6, "#d88ab0", 0)
    # The forelock between the ears.
    p.path("M236 200 C250 160 300 150 330 176 C350 150 390 164 380 200 C360 186 340 192 330 206 "
           "C310 190 270 190 236 200 Z", mane[0], 7)
    p.path("M270 196 C290 178 318 178 330 196", mane[3], 0)
    p.ellipse(180, 372, 22, 12, "#ff9ac4", 0, ' opacity="0.7"')
    p.ellipse(420, 372, 22, 12, "#ff9ac4", 0, ' opacity="0.7"')
    out["cat_head.svg"] = svg(600, 700, p.text())

    out.update(eye_whites(ink, True))
    out.update(pupils(ink, "#9a5ae0"))

    p = Pen(ink)
    p.stroke("M266 410 C282 428 318 428 334 410", ink, 7)
    out["cat_mouth_closed.svg"] = svg(600, 700, p.text())
    p = Pen(ink)
    mouth = "M258 400 C258 392 342 392 342 400 C342 440 322 458 300 458 C278 458 258 440 258 400 Z"
    p.path(mouth, "#8a1f4a")
    p.path("M272 440 C278 426 294 422 300 432 C306 422 322 426 328 440 C322 452 310 456 300 456 "
           "C290 456 278 452 272 440 Z", "#ff8fc0", 0)
    p.path(mouth, "none")
    out["cat_mouth_open.svg"] = svg(600, 700, p.text())

    def hoof():
        q = Pen(ink)
        q.path("M196 470 C170 490 160 540 166 572 L232 572 C240 540 232 500 220 476 Z", fur)
        q.path("M164 570 C160 596 172 610 200 610 C228 610 240 596 234 570 Z", "#c9a6f2")
        q.stroke("M174 582 H224", "#e6d6f6", 6)
        return q
    out.update(paws(hoof))

    p = Pen(ink)
    # The horn: a golden spiral cone on the brow.
    p.path("M268 196 L300 44 L332 196 C320 206 280 206 268 196 Z", "#ffd84a")
    for y in (80, 116, 152, 184):
        w = (y - 44) * 32 / 152
        p.stroke(f"M{300 - w:.0f} {y + 8} L{300 + w:.0f} {y - 8}", "#e8a818", 7)
    p.stroke("M292 80 L284 150", "#fff4b0", 8)
    p.path(rounded_star(366, 110, 20, 9), "#ff8fc6", 5)
    p.path(rounded_star(236, 90, 14, 6), "#8fd8ff", 5)
    out["cat_hat.svg"] = svg(600, 700, p.text())
    return out


def puppy_character():
    ink = THEMES["animals"]["ink"]
    fur, dark, cream = "#e8b070", "#9a5a2e", "#fff1dc"
    out = {}

    p = Pen(ink)
    # A short wagging tail.
    p.path("M448 610 C500 600 540 560 548 510 C552 490 530 484 522 500 C512 540 488 566 446 576 Z", fur)
    p.path(BODY, fur)
    # Farm overalls: blue bib with straps and a pocket.
    p.path(BIB, "#4f86d8")
    p.stroke("M196 488 L226 436 M404 488 L374 436", "#4f86d8", 18)
    p.circle(226, 494, 9, "#ffd23a", 5)
    p.circle(374, 494, 9, "#ffd23a", 5)
    p.rect(252, 540, 96, 70, 14, "#3f6fc0", 6)
    p.stroke("M262 556 H338", "#8ab4f0", 5, ' stroke-dasharray="8 8"')
    p.path("M200 432 C260 462 340 462 400 432 L404 468 C340 494 260 494 196 468 Z", "#e8402e")
    for x in (230, 270, 330, 370):
        p.circle(x, 462, 6, "#ffffff", 0)
    for cx in (228, 372):
        p.ellipse(cx, 664, 56, 22, cream)
        p.stroke(f"M{cx - 14} 656 V672 M{cx + 14} 656 V672", ink, 5)
    out["cat_body.svg"] = svg(600, 700, p.text())

    p = Pen(ink)
    p.path("M300 180 C400 180 470 236 470 320 C470 380 440 430 400 450 C370 462 336 466 300 466 "
           "C264 466 230 462 200 450 C160 430 130 380 130 320 C130 236 200 180 300 180 Z", fur)
    # A brown patch round the right eye, and the floppy ears.
    p.path("M330 250 C370 230 420 250 424 300 C428 346 400 372 364 368 C330 364 316 320 318 290 "
           "C318 270 322 258 330 250 Z", "#c98a4a", 0)
    p.path("M180 200 C130 196 90 260 96 340 C100 392 130 410 154 396 C176 382 170 330 178 290 "
           "C186 250 206 222 226 206 Z", dark)
    p.path("M420 200 C470 196 510 260 504 340 C500 392 470 410 446 396 C424 382 430 330 422 290 "
           "C414 250 394 222 374 206 Z", dark)
    p.ellipse(300, 400, 84, 58, cream, 6)
    p.path("M272 362 C272 346 328 346 328 362 C328 380 312 390 300 390 C288 390 272 380 272 362 Z", "#2a1a10", 6)
    p.ellipse(290, 358, 9, 5, "#6a5a50", 0)
    p.stroke("M272 220 C280 210 290 206 300 206", dark, 8)
    p.ellipse(196, 380, 22, 12, "#ff9aa8", 0, ' opacity="0.7"')
    p.ellipse(404, 380, 22, 12, "#ff9aa8", 0, ' opacity="0.7"')
    out["cat_head.svg"] = svg(600, 700, p.text())

    out.update(eye_whites(ink, False))
    out.update(pupils(ink, "#7a4a22"))

    p = Pen(ink)
    p.stroke("M300 390 V404 M270 404 C280 422 296 422 300 406 C304 422 320 422 330 404", ink, 7)
    out["cat_mouth_closed.svg"] = svg(600, 700, p.text())
    p = Pen(ink)
    mouth = "M258 402 C258 394 342 394 342 402 C342 446 322 462 300 462 C278 462 258 446 258 402 Z"
    p.path(mouth, "#8a1f2a")
    p.path("M276 436 C276 424 324 424 324 436 L322 470 C320 490 280 490 278 470 Z", "#ff7f9a", 6)
    p.stroke("M300 436 V468", "#e0506a", 5)
    p.path(mouth, "none")
    out["cat_mouth_open.svg"] = svg(600, 700, p.text())

    def paw():
        q = Pen(ink)
        q.path("M196 470 C160 490 150 540 170 580 C182 604 214 612 234 600 C254 588 250 556 236 530 "
               "C226 510 226 488 220 476 Z", fur)
        q.ellipse(204, 586, 26, 16, cream, 0)
        q.stroke("M196 584 L200 600 M218 578 L222 596", ink, 5)
        return q
    out.update(paws(paw))

    p = Pen(ink)
    # A straw farm hat with a red band.
    p.ellipse(300, 206, 190, 40, "#f6cf5a")
    p.path("M196 200 C196 100 236 60 300 60 C364 60 404 100 404 200 C370 214 230 214 196 200 Z", "#f6cf5a")
    p.path("M200 170 C250 184 350 184 400 170 L402 198 C350 212 250 212 198 198 Z", "#e8402e", 6)
    for x in range(216, 396, 30):
        p.stroke(f"M{x} 96 L{x + 10} 160", "#d8a830", 5)
    p.stroke("M130 214 C180 232 420 232 470 214", "#d8a830", 5)
    p.path("M340 132 C360 110 388 112 392 124 C378 142 356 144 340 132 Z", "#4fb84a", 5)
    out["cat_hat.svg"] = svg(600, 700, p.text())
    return out


def eagle_character():
    ink = THEMES["usa"]["ink"]
    brown, light, white, beak = "#8a4a26", "#b8703e", "#ffffff", "#ffc21a"
    out = {}

    p = Pen(ink)
    # Tail feathers fanned out behind, then the body in brown feathers.
    for a in (-30, -10, 10):
        p.path(f"M450 600 C520 {590 + a} 560 {560 + a} 574 {520 + a} C540 {540 + a} 500 {560 + a} 450 570 Z", white)
    p.path(BODY, brown)
    for y, xs in [(520, (160, 440)), (580, (140, 460)), (640, (150, 450))]:
        for x in xs:
            p.stroke(f"M{x - 16} {y} C{x - 8} {y + 12} {x + 8} {y + 12} {x + 16} {y}", light, 7)
    # A diner waistcoat in blue with white stars over a white shirt.
    p.path(BIB, "#2b4c9a")
    p.path("M270 482 L300 560 L330 482 C320 478 280 478 270 482 Z", white, 6)
    for x, y in [(232, 540), (368, 540), (226, 610), (374, 610), (300, 630)]:
        p.path(star_points(x, y, 16, 7), white, 0)
    p.path("M200 432 C260 462 340 462 400 432 L404 468 C340 494 260 494 196 468 Z", white)
    p.path("M262 462 L300 480 L262 498 Z M338 462 L300 480 L338 498 Z", "#d62e3c", 6)
    p.circle(300, 480, 9, "#d62e3c", 6)
    for cx in (228, 372):
        p.path(f"M{cx - 50} 668 C{cx - 46} 640 {cx + 46} 640 {cx + 50} 668 C{cx + 30} 684 {cx - 30} 684 "
               f"{cx - 50} 668 Z", beak)
        p.stroke(f"M{cx - 20} 660 V676 M{cx} 658 V678 M{cx + 20} 660 V676", ink, 5)
    out["cat_body.svg"] = svg(600, 700, p.text())

    p = Pen(ink)
    # A white feathered head with a tuft on top and a fringe of feathers at the neck.
    p.path("M300 176 C400 176 470 236 470 320 C470 356 462 384 476 402 C450 404 448 420 432 428 "
           "C446 446 420 452 404 446 C380 462 340 470 300 470 C260 470 220 462 196 446 C180 452 154 446 "
           "168 428 C152 420 150 404 124 402 C138 384 130 356 130 320 C130 236 200 176 300 176 Z", white)
    p.path("M270 186 C262 150 280 130 292 124 C292 146 300 160 308 170 C312 146 330 132 344 130 "
           "C336 150 336 172 340 190 Z", white)
    p.stroke("M184 260 C210 246 246 248 270 262 M416 260 C390 246 354 248 330 262", "#3a3a50", 12)
    p.stroke("M150 340 C160 350 170 356 180 358 M450 340 C440 350 430 356 420 358", "#d8dce8", 7)
    out["cat_head.svg"] = svg(600, 700, p.text())

    out.update(eye_whites(ink, False))
    out.update(pupils(ink, "#e8a018"))

    p = Pen(ink)
    # The beak shut: a round hook.
    p.path("M246 372 C250 346 350 346 354 372 C356 406 330 436 306 446 C300 434 290 430 280 428 "
           "C258 420 244 398 246 372 Z", beak)
    p.stroke("M262 404 C280 414 310 414 340 398", "#d89000", 6)
    p.ellipse(276, 372, 7, 4, ink, 0)
    p.ellipse(324, 372, 7, 4, ink, 0)
    out["cat_mouth_closed.svg"] = svg(600, 700, p.text())
    p = Pen(ink)
    p.path("M256 400 C262 420 286 470 300 470 C314 470 338 420 344 400 Z", "#8a1f2a")
    p.path("M268 420 C280 440 290 458 300 460 C310 458 320 440 332 420 C316 430 284 430 268 420 Z", "#ff7f9a", 0)
    p.path("M256 400 C262 420 286 470 300 470 C314 470 338 420 344 400", "none")
    p.path("M246 372 C250 346 350 346 354 372 C356 390 348 404 336 410 C320 400 280 400 264 410 "
           "C252 402 244 390 246 372 Z", beak)
    p.path("M258 448 C270 470 290 482 300 482 C310 482 330 470 342 448 C326 458 274 458 258 448 Z", beak)
    p.ellipse(276, 372, 7, 4, ink, 0)
    p.ellipse(324, 372, 7, 4, ink, 0)
    out["cat_mouth_open.svg"] = svg(600, 700, p.text())

    def wing():
        q = Pen(ink)
        q.path("M200 466 C156 486 140 540 150 590 C156 612 172 622 186 614 C190 628 206 630 214 618 "
               "C222 630 240 626 242 610 C256 596 250 560 238 530 C228 506 226 486 220 472 Z", brown)
        q.stroke("M172 520 C180 548 186 580 186 612 M206 512 C210 548 214 584 214 616", light, 6)
        return q
    out.update(paws(wing))

    p = Pen(ink)
    # A diner paper hat with a red stripe and a blue star.
    p.path("M184 214 C186 150 210 110 234 96 L366 96 C390 110 414 150 416 214 C340 226 260 226 184 214 Z", white)
    p.path("M190 172 C260 184 340 184 410 172 L412 196 C340 208 260 208 188 196 Z", "#d62e3c", 6)
    p.path(star_points(300, 136, 26, 11), "#2b4c9a", 5)
    p.stroke("M236 104 C226 130 222 150 222 168", "#dfe8f4", 8)
    out["cat_hat.svg"] = svg(600, 700, p.text())
    return out


CHARACTERS = {"unicorn": unicorn_character, "animals": puppy_character, "usa": eagle_character}


def character(theme):
    return CHARACTERS[theme]()


# ---------------------------------------------------------------- kitchen wall
#
# 2000 x 1950 like the original: the wall shows above the counter (its decorations sit
# in y 560-1100, where the screen shows them), the lower part only shows on tall screens.

def wall_unicorn():
    t = THEMES["unicorn"]
    p = Pen(t["ink"])
    p.rect(0, 0, 2000, 1950, 0, "#f3e6ff", 0)
    p.rect(0, 0, 2000, 600, 0, "#e4d2ff", 0)
    p.rect(0, 600, 2000, 260, 0, "#f0e0ff", 0)
    # A wide soft rainbow over the whole kitchen.
    bands = ["#ffb3c9", "#ffd4a8", "#fff0a8", "#c8f0c0", "#bfe4ff", "#dccbff"]
    for i, col in enumerate(bands):
        r = 860 - i * 46
        p.stroke(f"M{1000 - r} 1108 A{r} {r} 0 0 1 {1000 + r} 1108", col, 48)
    rnd = random.Random(11)
    for _ in range(40):
        x, y = rnd.randint(20, 1980), rnd.randint(60, 1060)
        p.path(rounded_star(x, y, rnd.randint(10, 18), 6), rnd.choice(["#ffffff", "#fff3a6", "#ffd6ec"]), 0,
               ' opacity="0.9"')
    for cx, cy, w in [(330, 760, 300), (1620, 700, 340), (980, 640, 240), (140, 980, 200), (1860, 1000, 220),
                      (620, 420, 260), (1380, 380, 280)]:
        p.path(cloud(cx, cy, w, w * 0.55), "#ffffff", 8)
        p.stroke(f"M{cx - w * 0.3:.0f} {cy:.0f} C{cx - w * 0.24:.0f} {cy - w * 0.1:.0f} {cx - w * 0.12:.0f} "
                 f"{cy - w * 0.14:.0f} {cx:.0f} {cy - w * 0.12:.0f}", "#f3e6ff", 10)
    # A round window with a moon, and a shelf of jars of stars.
    p.circle(560, 820, 150, "#b48cff", 10)
    p.circle(560, 820, 124, "#4a3a8a", 0)
    p.path("M590 740 C540 750 510 790 514 836 C518 880 560 904 604 896 C580 880 566 850 570 816 "
           "C574 784 590 760 620 746 C610 740 600 738 590 740 Z", "#fff0a8", 6)
    for x, y in [(480, 760), (640, 860), (660, 760), (500, 900)]:
        p.path(rounded_star(x, y, 12, 5), "#ffffff", 0)
    p.stroke("M436 820 H684 M560 696 V944", "#b48cff", 12)
    p.rect(1380, 900, 440, 26, 12, "#c9a6f2")
    for i, (x, col) in enumerate([(1430, "#ffb3c9"), (1530, "#bfe4ff"), (1630, "#fff0a8"), (1730, "#c8f0c0")]):
        h = 110 if i % 2 else 90
        p.rect(x - 40, 900 - h, 80, h, 18, col)
        p.rect(x - 34, 900 - h - 22, 68, 26, 8, "#ff8fc6")
        p.path(rounded_star(x, 900 - h / 2, 20, 9), "#ffffff", 5)
    p.path(heart(1160, 820, 60), "#ff8fc6", 8)
    p.stroke("M1160 700 V770", t["ink"], 6)
    p.stroke("M1124 790 C1130 776 1140 770 1150 770", "#ffffff", 10)
    # Lower wall: round scalloped tiles in pastel.
    p.rect(0, 1108, 2000, 842, 0, "#ffd6ec", 0)
    cols = ["#ffe3f1", "#ece0ff", "#e0f4ff"]
    for row in range(8):
        y = 1140 + row * 104
        off = 0 if row % 2 == 0 else 60
        for col in range(18):
            x = col * 120 + off - 20
            p.path(f"M{x} {y + 90} V{y + 40} A60 60 0 0 1 {x + 120} {y + 40} V{y + 90} Z",
                   cols[(row + col) % 3], 0, ' stroke="#e6b4d8" stroke-width="5"')
            if (row + col) % 4 == 0:
                p.path(heart(x + 60, y + 50, 14), "#ffb3d6", 0)
    p.rect(-10, 1096, 2020, 26, 0, "#e0ccff")
    return svg(2000, 1950, p.text())


def wall_animals():
    t = THEMES["animals"]
    p = Pen(t["ink"])
    p.rect(0, 0, 2000, 1950, 0, "#fff1c8", 0)
    p.rect(0, 0, 2000, 600, 0, "#ffe9b0", 0)
    # Plank wall of a farm kitchen.
    for x in range(0, 2000, 125):
        p.stroke(f"M{x} 0 V1100", "#ecd090", 5)
        for y in (180 + (x * 7) % 300, 700 + (x * 13) % 300):
            p.circle(x + 60, y, 6, "#ecd090", 0)
    # A big window over the fields: hills, a red barn, a sun.
    p.rect(190, 600, 560, 400, 24, "#8a5a32", 10)
    p.rect(220, 628, 500, 344, 10, "#9ed8f5", 0)
    p.circle(640, 690, 44, "#ffd84a", 0, ' stroke="#f0a830" stroke-width="8"')
    p.path(cloud(330, 690, 160, 70), "#ffffff", 0)
    p.path("M220 880 C320 820 440 830 520 860 C600 820 680 820 720 840 V972 H220 Z", "#8cc96a", 0)
    p.path("M470 800 L530 760 L590 800 V890 H470 Z", "#d8402e", 6)
    p.path("M500 890 V840 H560 V890 M500 840 L560 890 M560 840 L500 890", "none", 0,
           ' stroke="#ffffff" stroke-width="6"')
    p.path("M220 920 C340 890 520 900 720 930 V972 H220 Z", "#6fb24f", 0)
    for x in range(240, 460, 36):
        p.stroke(f"M{x} 940 V900 M{x - 10} 912 H{x + 26}", "#ffffff", 6)
    p.rect(220, 628, 500, 344, 10, "none")
    p.stroke("M470 628 V972 M220 800 H720", "#8a5a32", 16)
    p.rect(170, 990, 600, 30, 12, "#a86a3e")
    # Checked curtain.
    p.path("M180 600 C260 580 680 580 760 600 L770 660 C700 640 240 640 170 660 Z", "#e8402e", 8)
    for x in range(200, 760, 40):
        p.rect(x, 604, 18, 18, 3, "#ffffff", 0, ' opacity="0.8"')
    # A horseshoe, a shelf with a milk churn, a jug and a basket of eggs.
    p.path("M1050 640 C990 640 980 740 1010 800 L1034 790 C1012 740 1018 672 1050 672 C1082 672 1088 740 "
           "1066 790 L1090 800 C1120 740 1110 640 1050 640 Z", "#9aa4ae", 7)
    for x, y in [(1004, 740), (1096, 740), (1012, 700), (1088, 700)]:
        p.circle(x, y, 5, t["ink"], 0)
    p.rect(1330, 900, 520, 28, 12, "#a86a3e")
    p.path("M1380 900 V790 C1380 770 1400 760 1420 760 H1460 C1480 760 1500 770 1500 790 V900 Z", "#c8d0d8")
    p.rect(1400, 730, 80, 34, 10, "#9aa4ae")
    p.stroke("M1384 820 H1496 M1384 860 H1496", "#9aa4ae", 8)
    p.path("M1560 900 C1540 860 1544 800 1580 790 H1640 C1676 800 1680 860 1660 900 Z", "#4f86d8")
    p.circle(1610, 850, 16, "#ffffff", 0)
    p.path("M1700 900 C1690 860 1700 840 1720 836 H1820 C1840 840 1850 860 1840 900 Z", "#d8a860")
    for x in (1738, 1770, 1802):
        p.ellipse(x, 826, 18, 22, "#fff6e0", 6)
    p.stroke("M1720 856 H1836 M1716 878 H1840", "#a8783a", 5)
    # Sunflower in a pot.
    p.stroke("M1200 1090 V900", "#3fa34d", 12)
    p.path("M1200 960 C1170 940 1150 950 1140 970 C1170 980 1190 974 1200 960 Z", "#4fb84a", 5)
    for i in range(12):
        a = math.radians(i * 30)
        x, y = 1200 + 50 * math.cos(a), 860 + 50 * math.sin(a)
        p.ellipse(x, y, 26, 13, "#ffcf3a", 5, f' transform="rotate({i * 30} {x:.1f} {y:.1f})"')
    p.circle(1200, 860, 34, "#8a5a2e", 6)
    # Lower wall: red barn boards with white trim.
    p.rect(0, 1108, 2000, 842, 0, "#c8402e", 0)
    for x in range(0, 2000, 100):
        p.stroke(f"M{x} 1120 V1950", "#a8321f", 6)
    p.stroke("M0 1300 H2000 M0 1700 H2000", "#ffffff", 22)
    for x in range(0, 2000, 400):
        p.stroke(f"M{x} 1300 L{x + 400} 1700 M{x + 400} 1300 L{x} 1700", "#ffffff", 18)
    p.rect(-10, 1096, 2020, 26, 0, "#f6e2b0")
    return svg(2000, 1950, p.text())


def wall_usa():
    t = THEMES["usa"]
    p = Pen(t["ink"])
    p.rect(0, 0, 2000, 1950, 0, "#9fe0d8", 0)
    p.rect(0, 0, 2000, 600, 0, "#8ad4cc", 0)
    # Chrome trim and a red stripe round the diner.
    p.rect(0, 1010, 2000, 60, 0, "#d62e3c", 0)
    p.rect(0, 1000, 2000, 12, 0, "#e6ecf4", 0)
    p.rect(0, 1068, 2000, 12, 0, "#e6ecf4", 0)
    # Star bunting along the top of the visible wall.
    p.stroke("M0 600 C200 660 400 660 600 600 C800 660 1000 660 1200 600 C1400 660 1600 660 1800 600 "
             "C1900 630 2000 630 2000 620", t["ink"], 5)
    for i in range(20):
        x = 50 + i * 100
        y = 600 + 46 * math.sin(math.pi * ((x % 600) / 600))
        colour = ["#d62e3c", "#ffffff", "#2b4c9a"][i % 3]
        p.path(f"M{x - 30} {y:.0f} L{x + 30} {y:.0f} L{x} {y + 70:.0f} Z", colour, 6)
        if colour == "#2b4c9a":
            p.path(star_points(x, y + 24, 12, 5), "#ffffff", 0)
    # A round diner clock, a big sign with a star, and a milkshake on a shelf.
    p.circle(420, 820, 110, "#ffffff", 12)
    p.circle(420, 820, 92, "#fff6e0", 0)
    for i in range(12):
        a = math.radians(i * 30)
        p.circle(420 + 76 * math.cos(a), 820 + 76 * math.sin(a), 6, t["ink"], 0)
    p.stroke("M420 820 V760 M420 820 L470 846", t["ink"], 12)
    p.circle(420, 820, 10, "#d62e3c", 0)
    p.rect(820, 700, 420, 220, 60, "#2b4c9a", 10)
    p.rect(846, 726, 368, 168, 44, "none", 0, ' stroke="#ffffff" stroke-width="8" stroke-dasharray="4 22"')
    p.path(star_points(1030, 810, 80, 34), "#ffcf3a", 8)
    p.path(star_points(900, 810, 26, 11), "#ffffff", 0)
    p.path(star_points(1160, 810, 26, 11), "#ffffff", 0)
    p.rect(1500, 920, 340, 24, 10, "#e6ecf4")
    p.path("M1560 920 L1540 760 H1640 L1620 920 Z", "#ffffff")
    p.path("M1546 800 H1634 L1628 850 H1552 Z", "#ff9ac0", 0)
    p.path("M1536 764 C1540 720 1640 720 1644 764 Z", "#ffffff")
    p.circle(1590, 716, 16, "#d62e3c", 6)
    p.stroke("M1610 760 L1640 660", "#d62e3c", 10)
    p.path("M1720 920 V820 C1720 800 1800 800 1800 820 V920 Z", "#d62e3c")
    p.rect(1734, 790, 52, 24, 8, "#ffffff")
    p.path("M1740 850 H1780 V890 H1740 Z", "#ffffff", 0)
    # Lower wall: the diner's black and white checks.
    p.rect(0, 1108, 2000, 842, 0, "#ffffff", 0)
    for row in range(9):
        for col in range(21):
            if (row + col) % 2 == 0:
                p.rect(col * 100 - 20, 1120 + row * 100, 100, 100, 0, "#232a44", 0)
    p.rect(-10, 1096, 2020, 26, 0, "#e6ecf4")
    return svg(2000, 1950, p.text())


# ---------------------------------------------------------------- counter

def counter(theme):
    t = THEMES[theme]
    p = Pen(t["ink"])
    for i in range(8):
        x = i * 250
        if theme == "unicorn":
            fill = ["#ffd6ec", "#e4d6ff", "#d6f0ff"][i % 3]
            p.rect(x, 120, 250, 720, 0, fill)
            p.rect(x + 24, 160, 202, 240, 30, blend(fill, "#ffffff", 0.4), 6)
            p.rect(x + 24, 450, 202, 240, 30, blend(fill, "#ffffff", 0.4), 6)
            p.path(heart(x + 125, 280, 18), "#ff8fc6", 5)
            p.path(rounded_star(x + 125, 560, 18, 8), "#ffe066", 5)
        elif theme == "animals":
            fill = "#c8402e" if i % 2 == 0 else "#b8382a"
            p.rect(x, 120, 250, 720, 0, fill)
            for y0 in (150, 440):
                p.rect(x + 20, y0, 210, 260, 6, "none", 0, ' stroke="#ffffff" stroke-width="16"')
                p.stroke(f"M{x + 28} {y0 + 8} L{x + 222} {y0 + 252} M{x + 222} {y0 + 8} L{x + 28} {y0 + 252}",
                         "#ffffff", 14)
            p.circle(x + 125, 420, 10, "#3a2418", 0)
        else:
            p.rect(x, 120, 250, 720, 0, "#d62e3c")
            for y in (200, 300, 400, 500, 600):
                p.rect(x, y, 250, 14, 0, "#e6ecf4", 0)
            p.path(star_points(x + 125, 250, 26, 11), "#ffffff", 0)
            p.stroke(f"M{x} 120 V720", t["ink"], 8)
    if theme == "unicorn":
        p.rect(-10, 110, 2020, 28, 0, "#b48cff")
        p.rect(-10, 8, 2020, 108, 0, "#fff4fb")
        for x in range(30, 2000, 70):
            p.path(rounded_star(x, 60 + (x % 3) * 10, 8, 4), ["#ff8fc6", "#8fd8ff", "#ffd84a"][(x // 70) % 3],
                   0)
        p.stroke("M0 22 H2000", "#ffffff", 6)
    elif theme == "animals":
        p.rect(-10, 110, 2020, 28, 0, "#8a4f28")
        p.rect(-10, 8, 2020, 108, 0, "#e8b878")
        for y in (36, 64, 92):
            p.stroke(f"M0 {y} H2000", "#c8904c", 4)
        for x in range(0, 2000, 333):
            p.stroke(f"M{x} 10 V112", "#a8703a", 5)
        p.stroke("M0 22 H2000", "#f8d8a0", 6)
    else:
        p.rect(-10, 110, 2020, 28, 0, "#b8c2d0")
        p.rect(-10, 8, 2020, 108, 0, "#eef2f8")
        for x in range(0, 2000, 40):
            p.circle(x + 20, 60, 4, "#cfd6e2", 0)
        p.stroke("M0 22 H2000", "#ffffff", 8)
        p.stroke("M0 124 H2000", "#e6ecf4", 6)
    return svg(2000, 720, p.text())


# ---------------------------------------------------------------- oven

OVEN_SHAPE = "M40 612 V300 C40 130 180 60 350 60 C520 60 660 130 660 300 V612 Z"


def oven(theme):
    t = THEMES[theme]
    p = Pen(t["ink"])
    body = {"unicorn": "#f6b8dc", "animals": "#b8aa98", "usa": "#cfd6e2"}[theme]
    if theme == "unicorn":
        p.path("M246 130 L254 30 H316 L324 130 Z", "#c9a6f2")
        p.path(rounded_star(285, 26, 26, 12), "#ffe066", 6)
    elif theme == "animals":
        p.rect(240, 8, 90, 120, 10, "#a89888")
        p.rect(230, 8, 110, 28, 8, "#7a6a5a")
    else:
        p.rect(250, 8, 70, 120, 30, "#b8c2d0")
        p.rect(236, 8, 98, 24, 10, "#8a96a8")
    p.path(OVEN_SHAPE, body, 0)
    p.raw(f'<clipPath id="ovenShape"><path d="{OVEN_SHAPE}"/></clipPath>')
    p.raw('<g clip-path="url(#ovenShape)">')
    if theme == "unicorn":
        for row in range(7):
            y = 120 + row * 76
            for col in range(8):
                x = col * 100 - (50 if row % 2 else 0) + 40
                p.path(cloud(x, y, 110, 60), ["#ffd6ec", "#ffe3f1", "#f0c4e4"][(row + col) % 3], 0,
                       ' stroke="#e6a0cc" stroke-width="4"')
    elif theme == "animals":
        rnd = random.Random(9)
        for row in range(10):
            y = 90 + row * 56
            x = -30 + rnd.randint(0, 30)
            while x < 720:
                w = rnd.randint(60, 100)
                p.ellipse(x + w / 2, y, w / 2 - 4, 24, rnd.choice(["#c8bca8", "#a89a88", "#d8ccb8"]), 0,
                          ' stroke="#7a6a5a" stroke-width="4"')
                x += w
    else:
        for y in range(150, 612, 90):
            p.rect(0, y, 700, 18, 0, "#e8eef6", 0)
        p.rect(0, 120, 700, 30, 0, "#d62e3c", 0)
        for x in range(60, 700, 80):
            p.circle(x, 135, 5, "#ffffff", 0)
    p.raw("</g>")
    p.path(OVEN_SHAPE, "none", 10)
    rim = {"unicorn": ["#ff8fc6", "#ffe066", "#8fd8ff"], "animals": ["#8a5a32"], "usa": ["#d62e3c"]}[theme]
    p.path("M100 520 V400 C100 270 220 206 350 206 C480 206 600 270 600 400 V520 Z", rim[0], 10)
    if len(rim) > 1:
        p.path("M112 520 V402 C112 282 228 222 350 222 C472 222 588 282 588 402 V520 Z", rim[1], 0)
        p.path("M124 520 V404 C124 292 234 234 350 234 C466 234 576 292 576 404 V520 Z", rim[2], 0)
    p.path("M132 520 V404 C132 296 236 238 350 238 C464 238 568 296 568 404 V520 Z", "#2a1a2a", 8)
    p.path("M164 520 V420 C164 326 254 276 350 276 C446 276 536 326 536 420 V520 Z", "#4a2a3a", 0)
    p.path("M200 520 C240 470 300 460 350 462 C400 460 460 470 500 520 Z", "#ff8a3a", 0, ' opacity="0.45"')
    p.rect(90, 510, 520, 44, 14, "#9a9aa8")
    p.stroke("M110 522 H590", "#c8c8d4", 8)
    base = {"unicorn": "#b48cff", "animals": "#8a4f28", "usa": "#2b4c9a"}[theme]
    p.rect(30, 560, 640, 52, 10, base)
    p.circle(350, 138, 38, "#ffffff")
    if theme == "unicorn":
        p.path(heart(350, 140, 22), "#ff4f8b", 0)
    elif theme == "animals":
        p.ellipse(350, 146, 12, 10, t["ink"], 0)
        for x, y in [(334, 128), (346, 122), (358, 122), (368, 128)]:
            p.circle(x - 2, y, 5, t["ink"], 0)
    else:
        p.path(star_points(350, 140, 26, 11), "#2b4c9a", 0)
    return svg(700, 620, p.text())


def oven_fire(theme):
    t = THEMES[theme]
    if theme == "unicorn":
        return recolour("oven_fire.svg", {ORIGINAL_INK: t["ink"], "#ff7a1a": "#ff5fa8", "#ffc21a": "#c79bff",
                                           "#fff0a0": "#bfe8ff"})
    return recolour("oven_fire.svg", {ORIGINAL_INK: t["ink"]})


def all_pictures(theme):
    t = THEMES[theme]
    out = recoloured(theme)
    out.update(toppings(theme))
    out.update(vegetables(theme))
    out.update(character(theme))
    out["kitchen_wall.svg"] = {"unicorn": wall_unicorn, "animals": wall_animals, "usa": wall_usa}[theme]()
    out["counter.svg"] = counter(theme)
    out["oven.svg"] = oven(theme)
    out["oven_fire.svg"] = oven_fire(theme)
    out["sauce_pot.svg"] = sauce_pot(theme, t)
    out["cheese_block.svg"] = cheese_block(theme, t)
    out["topping_button_frame.svg"] = button_frame(t)
    out["order_card.svg"] = order_card(theme, t)
    return out


def main(argv):
    themes = argv[1:] or list(THEMES)
    for theme in themes:
        if theme not in THEMES:
            sys.exit(f"draw_themes: no level named {theme!r} (levels: {', '.join(THEMES)})")
        folder = OUT / theme
        folder.mkdir(parents=True, exist_ok=True)
        pictures = all_pictures(theme)
        for name, text in sorted(pictures.items()):
            if not (ORIGINAL / name).exists():
                sys.exit(f"draw_themes: {theme}/{name} has no counterpart in the original level")
            (folder / name).write_text(fold_opacity(text))
        print(f"{theme}: {len(pictures)} pictures")


if __name__ == "__main__":
    main(sys.argv)
