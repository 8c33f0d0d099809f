"""The Candy level's pictures: a candy monster's sweet shop."""

import math

from art_common import (Look, WINDOW_GLASS, cabinets, wall_bands, bumpy, button_frame, cheese_melted, enamel_pot, eye_parts, ladle_full,
                        open_mouth, order_card, outline, oven_mouth, paw_parts, pizza_slice, rotated, sauce_layer,
                        scatter, shelves, shiny_pupil, svg, window, write_level)

THEME = "candy"
INK = "#4a2434"
O10, O8, O6, O5 = (outline(INK, w) for w in (10, 8, 6, 5))

PINK, PINK_DARK, PINK_LIGHT = "#ff8fc0", "#e0609a", "#ffc8e0"
MINT, MINT_DARK, MINT_LIGHT = "#7ee0c8", "#3cb89a", "#c8f5ea"
CHOC, CHOC_DARK, CHOC_LIGHT = "#7a4426", "#52280f", "#a8683e"
CREAM, CREAM_SHADE = "#fffaf2", "#f4dfe6"
WAFER, WAFER_DARK = "#edc080", "#c8904e"
SPRINKLE_COLOURS = ("#ff5a8a", "#ffd84a", "#6ab8f0", "#7ee0a0", "#b084e8", "#ff9a3c")
SAUCE, SAUCE_LIGHT, SAUCE_DARK = "#7a4426", "#a8683e", "#52280f"
LOOK = Look(INK, SAUCE, SAUCE_LIGHT, SAUCE_DARK, CREAM, CREAM_SHADE, ("#fffaf2", "#fff0f4", "#fdf0dc"), PINK,
            shred_ink="#c89aa8")


def sprinkles(seed, count, box, width=7, length=16, ink=0):
    """Coloured rods scattered over a box; with ink, each gets an outline so it reads on its own."""
    x0, y0, w, h = box
    out = ""
    for x, y, angle, pick in scatter(seed, count):
        px, py = x0 + (x - 16) / 96 * w, y0 + (y - 56) / 50 * h
        a = math.radians(angle * 2.5)
        dx, dy = length / 2 * math.cos(a), length / 2 * math.sin(a)
        rod = f'd="M{px - dx:.1f} {py - dy:.1f} L{px + dx:.1f} {py + dy:.1f}"'
        if ink:
            out += f'<path {rod} stroke="{INK}" stroke-width="{width + ink}" stroke-linecap="round"/>'
        out += (f'<path {rod} '
                f'stroke="{SPRINKLE_COLOURS[pick % len(SPRINKLE_COLOURS)]}" stroke-width="{width}" '
                'stroke-linecap="round"/>')
    return out


def lollipop(cx, cy, r, stick=0.0, colours=(PINK, "#ffffff")):
    spiral = []
    for k in range(60):
        a = k * 0.42
        rr = r * k / 60
        spiral.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    stick_path = ""
    if stick:
        stick_path = (f'<path d="M{cx} {cy} V{cy + r + stick}" stroke="{INK}" stroke-width="{r * 0.34 + 8:.0f}" '
                      f'stroke-linecap="round"/><path d="M{cx} {cy} V{cy + r + stick}" stroke="#ffffff" '
                      f'stroke-width="{r * 0.34:.0f}" stroke-linecap="round"/>')
    return (stick_path + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colours[1]}" {outline(INK, max(4, r * 0.12))}/>'
            f'<path d="M{" L".join(spiral)}" fill="none" stroke="{colours[0]}" stroke-width="{r * 0.22:.1f}" '
            'stroke-linecap="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" {outline(INK, max(4, r * 0.12))}/>')


def wrapped_candy(cx, cy, s, colour):
    return (f'<path d="M{cx - 22 * s} {cy} L{cx - 42 * s} {cy - 16 * s} L{cx - 40 * s} {cy + 16 * s} Z '
            f'M{cx + 22 * s} {cy} L{cx + 42 * s} {cy - 16 * s} L{cx + 40 * s} {cy + 16 * s} Z" fill="{colour}" '
            f'{outline(INK, 5 * s)}/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{26 * s}" ry="{20 * s}" fill="{colour}" {outline(INK, 6 * s)}/>'
            f'<path d="M{cx - 12 * s} {cy - 8 * s} C{cx - 6 * s} {cy - 12 * s} {cx} {cy - 12 * s} {cx + 4 * s} '
            f'{cy - 10 * s}" fill="none" stroke="#ffffff" stroke-width="{5 * s}" stroke-linecap="round"/>')


def cupcake(cx, base, s):
    return (f'<path d="M{cx - 40 * s} {base - 50 * s} L{cx - 30 * s} {base} H{cx + 30 * s} L{cx + 40 * s} '
            f'{base - 50 * s} Z" fill="{MINT}" {outline(INK, 6 * s)}/>'
            f'<path d="M{cx - 20 * s} {base - 48 * s} L{cx - 16 * s} {base - 2 * s} M{cx} {base - 48 * s} V{base - 2 * s} '
            f'M{cx + 20 * s} {base - 48 * s} L{cx + 16 * s} {base - 2 * s}" stroke="{MINT_DARK}" '
            f'stroke-width="{5 * s}"/>'
            f'<path d="{bumpy(cx, base - 64 * s, 44 * s, 22 * s, 9, 8 * s, math.pi)}" fill="{PINK}" '
            f'{outline(INK, 6 * s)}/>'
            f'<circle cx="{cx}" cy="{base - 96 * s}" r="{12 * s}" fill="#e8203c" {outline(INK, 5 * s)}/>')


def kitchen_wall():
    body = wall_bands("#ffe4ef", PINK_LIGHT)
    for x in range(0, 2000, 120):
        for y in range(40, 600, 120):
            body.append(f'<circle cx="{x + (y // 120) % 2 * 60 + 30}" cy="{y}" r="14" fill="#ffffff" opacity="0.7"/>')
    for x in range(0, 2000, 100):
        body.append(f'<rect x="{x}" y="600" width="50" height="508" fill="#ffd0e2"/>')
    body.append(f'<path d="M0 600 H2000" stroke="{PINK_DARK}" stroke-width="10"/>')
    body.append('<g transform="translate(40 560)">')
    # the window onto a candy land
    view = []
    view.append(f'<path d="{WINDOW_GLASS}" fill="#a8dcff"/>')
    view.append(f'<path d="{bumpy(300, 190, 50, 20, 7, 12)}" fill="#ffe0f0"/>'
                f'<path d="{bumpy(440, 250, 40, 16, 6, 10)}" fill="#ffffff"/>')
    view.append('<path d="M210 450 V360 C280 320 340 330 400 352 C450 330 490 320 510 330 V450 Z" fill="#b8f0c0"/>')
    view.append('<path d="M210 450 V400 C300 370 420 380 510 396 V450 Z" fill="#ffc0dc"/>')
    view.append(lollipop(280, 330, 26, 40) + lollipop(430, 320, 34, 44, ("#6ab8f0", "#ffffff")))
    body.append(window(LOOK, MINT, PINK_DARK, "".join(view)))
    # a striped shop awning
    scallop = "".join(f" Q{x + 30} 206 {x + 60} 176" for x in range(150, 570, 60))
    stripes = "".join(f'<path d="M{x} 96 L{x + 30} 96 L{x + 30} 186 L{x} 186 Z" fill="#ffffff"/>'
                      for x in range(150, 570, 60))
    body.append(f'<clipPath id="awning"><path d="M150 96 H570 L570 176{scallop} L150 176 Z"/></clipPath>')
    body.append(f'<path d="M150 96 H570 L570 176{scallop} L150 176 Z" fill="{PINK}"/>'
                f'<g clip-path="url(#awning)">{stripes}</g>'
                f'<path d="M150 96 H570 L570 176{scallop} L150 176 Z" fill="none" {O8}/>')
    # a giant lollipop hanging where the Original hangs its garlic
    body.append('<path d="M640 40 V120" stroke="#4a2434" stroke-width="6"/>')
    body.append(lollipop(640, 190, 76, 110, ("#ff5a8a", "#ffe4ef")))
    # a garland of wrapped sweets
    body.append('<path d="M740 36 C900 100 1260 100 1420 36" fill="none" stroke="#4a2434" stroke-width="6"/>')
    for i, x in enumerate(range(800, 1400, 110)):
        y = 36 + 58 * math.sin(math.pi * (x - 740) / 680)
        body.append(wrapped_candy(x, y + 8, 0.9, SPRINKLE_COLOURS[i % len(SPRINKLE_COLOURS)]))
    # a big doughnut where the Original hangs its pan
    body.append('<path d="M1500 40 V236" stroke="#4a2434" stroke-width="6"/>')
    body.append(f'<circle cx="1500" cy="330" r="96" fill="{WAFER}" {O8}/>'
                f'<path d="{bumpy(1500, 330, 80, 80, 14, 10)}" fill="{PINK}" {O6}/>'
                f'<circle cx="1500" cy="330" r="34" fill="#ffe4ef" {O8}/>'
                + sprinkles(5, 18, (1430, 270, 140, 110), 8, 18))
    body.append(f'<circle cx="1500" cy="330" r="34" fill="#ffe4ef" {O8}/>')
    # shelves of sweet jars and a cupcake
    body.append(shelves(LOOK, CHOC_LIGHT))
    for jx, colours in ((1680, ("#ff5a8a", "#ffd84a")), (1800, ("#6ab8f0", "#7ee0a0"))):
        balls = "".join(f'<circle cx="{jx + dx}" cy="{dy}" r="13" fill="{colours[(dx + dy) % 2]}" {O5}/>'
                        for dx, dy in ((-18, 230), (8, 232), (32, 230), (-6, 206), (20, 206), (6, 182)))
        body.append(f'<rect x="{jx - 40}" y="150" width="92" height="104" rx="20" fill="#e8f6ff" {O8}/>{balls}'
                    f'<rect x="{jx - 40}" y="150" width="92" height="104" rx="20" fill="none" {O8}/>'
                    f'<rect x="{jx - 46}" y="136" width="104" height="24" rx="10" fill="{PINK}" {O6}/>')
    body.append(cupcake(1700, 432, 1.0))
    body.append(lollipop(1830, 360, 36, 40, ("#7ee0a0", "#ffffff")))
    body.append('</g>')
    # chocolate-bar panels under the counter
    body.append(f'<rect x="0" y="1108" width="2000" height="842" fill="{CHOC_DARK}"/>')
    for row, y in enumerate(range(1118, 1950, 130)):
        for x in range(6, 2000, 165):
            body.append(f'<rect x="{x}" y="{y}" width="155" height="120" rx="12" fill="{CHOC}" '
                        f'stroke="{CHOC_DARK}" stroke-width="4"/>'
                        f'<path d="M{x + 14} {y + 100} V{y + 18} H{x + 140}" fill="none" stroke="{CHOC_LIGHT}" '
                        'stroke-width="8" stroke-linecap="round"/>')
    return svg(2000, 1950, "\n".join(body))


def counter():
    def dress(i, x):
        grid = "".join(f"M{x + 10} {y} H{x + 240} " for y in range(170, 720, 50))
        grid += "".join(f"M{gx} 130 V720 " for gx in range(x + 35, x + 250, 50))
        return (f'<path d="{grid}" stroke="{WAFER_DARK}" stroke-width="6"/>'
                + wrapped_candy(x + 125, 270 + 24 * (i % 2), 1.0, SPRINKLE_COLOURS[i % len(SPRINKLE_COLOURS)]))

    body = cabinets(LOOK, (WAFER, WAFER), dress)
    body.append(f'<rect x="-10" y="8" width="2020" height="112" fill="{PINK}" {O8}/>')
    drips = "M-10 110 " + "".join(
        f"L{x} 110 C{x + 6} 150 {x + 34} 150 {x + 40} {120 + 16 * ((x // 90) % 3)} "
        f"C{x + 44} 160 {x + 70} 160 {x + 74} 110 " for x in range(40, 2000, 130)) + "L2010 110 V100 H-10 Z"
    body.append(f'<path d="{drips}" fill="{PINK}" {O6}/>')
    body.append(f'<path d="M0 26 H2000" stroke="{PINK_LIGHT}" stroke-width="8"/>')
    for k in range(0, 2000, 400):
        body.append(sprinkles(k // 400 + 2, 20, (k + 20, 44, 360, 50), 9, 20))
    return svg(2000, 720, "\n".join(body))


def sauce_pot():
    dots = ('<g fill="#ffffff"><circle cx="110" cy="150" r="12"/><circle cx="170" cy="190" r="12"/>'
            '<circle cx="226" cy="140" r="12"/><circle cx="140" cy="210" r="8"/><circle cx="240" cy="196" r="8"/></g>')
    drips = f'<path d="M70 110 C70 130 80 134 80 112 M250 106 C250 126 240 132 240 110" fill="{SAUCE}" {O5}/>'
    return enamel_pot(LOOK, PINK, PINK_LIGHT, MINT, dots).replace("\n</svg>", f"\n  {drips}\n</svg>")


def cheese_block():
    return svg(220, 160, f"""
  <rect x="14" y="58" width="192" height="90" rx="14" fill="{CREAM}" {O8}/>
  <path d="M78 58 V148 M142 58 V148 M14 102 H206" stroke="{CREAM_SHADE}" stroke-width="6"/>
  <rect x="14" y="58" width="192" height="90" rx="14" fill="none" {O8}/>
  <path d="M40 62 C40 30 80 40 90 22 C100 8 130 10 134 26 C160 24 180 40 178 62 Z" fill="#ffffff" {O8}/>
  <path d="M66 50 C80 40 110 40 130 36 M100 56 C120 50 140 50 156 46" fill="none" stroke="{CREAM_SHADE}" stroke-width="5" stroke-linecap="round"/>
  <circle cx="120" cy="18" r="12" fill="#e8203c" {O5}/>
""")


# --- toppings ---------------------------------------------------------------------------

def topping_sprinkles(v):
    return svg(110, 110, sprinkles(v + 11, 9, (22, 24, 66, 62), 10, 24, ink=8))


def gummy_bear(cx, cy, s, colour, light):
    shape = (f'<circle cx="{cx - 14 * s}" cy="{cy - 30 * s}" r="{9 * s}" fill="{colour}" {outline(INK, 5 * s)}/>'
             f'<circle cx="{cx + 14 * s}" cy="{cy - 30 * s}" r="{9 * s}" fill="{colour}" {outline(INK, 5 * s)}/>'
             f'<ellipse cx="{cx - 24 * s}" cy="{cy + 6 * s}" rx="{9 * s}" ry="{12 * s}" fill="{colour}" '
             f'{outline(INK, 5 * s)}/>'
             f'<ellipse cx="{cx + 24 * s}" cy="{cy + 6 * s}" rx="{9 * s}" ry="{12 * s}" fill="{colour}" '
             f'{outline(INK, 5 * s)}/>'
             f'<ellipse cx="{cx - 14 * s}" cy="{cy + 34 * s}" rx="{11 * s}" ry="{10 * s}" fill="{colour}" '
             f'{outline(INK, 5 * s)}/>'
             f'<ellipse cx="{cx + 14 * s}" cy="{cy + 34 * s}" rx="{11 * s}" ry="{10 * s}" fill="{colour}" '
             f'{outline(INK, 5 * s)}/>'
             f'<ellipse cx="{cx}" cy="{cy + 14 * s}" rx="{22 * s}" ry="{24 * s}" fill="{colour}" {outline(INK, 5 * s)}/>'
             f'<circle cx="{cx}" cy="{cy - 18 * s}" r="{20 * s}" fill="{colour}" {outline(INK, 5 * s)}/>'
             f'<ellipse cx="{cx}" cy="{cy + 14 * s}" rx="{13 * s}" ry="{14 * s}" fill="{light}" opacity="0.6"/>'
             f'<circle cx="{cx - 7 * s}" cy="{cy - 20 * s}" r="{3 * s}" fill="{INK}"/>'
             f'<circle cx="{cx + 7 * s}" cy="{cy - 20 * s}" r="{3 * s}" fill="{INK}"/>'
             f'<ellipse cx="{cx}" cy="{cy - 11 * s}" rx="{6 * s}" ry="{4 * s}" fill="{light}"/>'
             f'<path d="M{cx - 12 * s} {cy - 30 * s} C{cx - 8 * s} {cy - 36 * s} {cx} {cy - 38 * s} {cx + 4 * s} '
             f'{cy - 36 * s}" fill="none" stroke="#ffffff" stroke-width="{4 * s}" stroke-linecap="round" opacity="0.8"/>')
    return shape


def topping_gummy_bear(v):
    colour, light = (("#ff4a6a", "#ffb0c0"), ("#5ad05a", "#c8f5b0"), ("#ffc21a", "#fff0a0"))[v]
    return svg(110, 110, rotated(gummy_bear(55, 54, 1.05, colour, light), (0, -18, 16)[v], 55, 55))


def topping_marshmallow(v):
    top, side = (("#ffd0e4", "#ffb0d0"), ("#ffffff", "#f0e6ee"), ("#d8f5ea", "#b8e8d8"))[v]
    body = (f'<path d="M22 40 V72 C22 90 88 90 88 72 V40 Z" fill="{side}" {O6}/>'
            f'<ellipse cx="55" cy="40" rx="33" ry="17" fill="{top}" {O6}/>'
            f'<path d="M36 36 C42 30 54 28 62 30" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')
    return svg(110, 110, rotated(body, (0, 20, -24)[v], 55, 55))


def topping_lollipop(v):
    colours = ((PINK, "#ffffff"), ("#6ab8f0", "#ffffff"), ("#ffd84a", "#ff8a3c"))[v]
    return svg(110, 110, rotated(lollipop(55, 44, 32, 20, colours), (0, -30, 30)[v], 55, 55))


def cherry(cx, cy, r, stem=True):
    stem_path = (f'<path d="M{cx} {cy - r * 0.8:.1f} C{cx + r * 0.2:.1f} {cy - r * 1.6:.1f} {cx + r * 0.6:.1f} '
                 f'{cy - r * 2:.1f} {cx + r:.1f} {cy - r * 2.2:.1f}" fill="none" {outline(INK, max(4, r * 0.3))}/>'
                 f'<path d="M{cx + r * 0.6:.1f} {cy - r * 2.0:.1f} C{cx + r * 1.2:.1f} {cy - r * 2.6:.1f} '
                 f'{cx + r * 1.8:.1f} {cy - r * 2.2:.1f} {cx + r * 1.8:.1f} {cy - r * 1.9:.1f} C{cx + r * 1.4:.1f} '
                 f'{cy - r * 1.6:.1f} {cx + r:.1f} {cy - r * 1.8:.1f} {cx + r * 0.6:.1f} {cy - r * 2.0:.1f} Z" '
                 f'fill="#5ad05a" {outline(INK, max(3, r * 0.15))}/>') if stem else ""
    return (stem_path + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#e8203c" {outline(INK, max(4, r * 0.16))}/>'
            f'<circle cx="{cx - r * 0.4:.1f}" cy="{cy - r * 0.35:.1f}" r="{r * 0.22:.1f}" fill="#ffffff" opacity="0.8"/>')


def topping_cherry(v):
    if v == 1:
        body = cherry(40, 68, 22) + cherry(70, 72, 22, False)
    else:
        body = cherry(50, 66, 28)
    return svg(110, 110, rotated(body, (0, 10, -20)[v], 55, 55))


def cookie(cx, cy, r, bite=False):
    shape = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{WAFER}" {outline(INK, max(5, r * 0.12))}/>'
    if bite:
        shape = (f'<path d="{bumpy(cx, cy, r, r, 12, r * 0.06)}" fill="{WAFER}" {outline(INK, max(5, r * 0.12))}/>')
    chips = "".join(f'<ellipse cx="{cx + r * dx:.1f}" cy="{cy + r * dy:.1f}" rx="{r * 0.13:.1f}" ry="{r * 0.1:.1f}" '
                    f'fill="{CHOC_DARK}"/>' for dx, dy in ((-0.4, -0.3), (0.3, -0.4), (0.1, 0.1), (-0.3, 0.4),
                                                          (0.45, 0.3), (-0.55, 0.05)))
    return (shape + f'<path d="M{cx - r * 0.6:.1f} {cy - r * 0.5:.1f} C{cx - r * 0.4:.1f} {cy - r * 0.75:.1f} '
            f'{cx - r * 0.1:.1f} {cy - r * 0.82:.1f} {cx + r * 0.15:.1f} {cy - r * 0.8:.1f}" fill="none" '
            f'stroke="#fbdca0" stroke-width="{r * 0.1:.1f}" stroke-linecap="round"/>' + chips)


def topping_cookie(v):
    return svg(110, 110, rotated(cookie(55, 55, 42, v == 1), (0, 60, 130)[v], 55, 55))


# Each topping takes the place, and the file names, of one of the Original's six kinds; the
# vegetables cut on the board become the toppings of their kind's place.
TOPPINGS = {
    "basil": topping_sprinkles,
    "salami": topping_gummy_bear,
    "pepper": topping_marshmallow,
    "olive": topping_lollipop,
    "tomato": topping_cherry,
    "mushroom": topping_cookie,
}


# --- the cuttables: a big cherry, a big cookie, a tall marshmallow ----------------------

def whole_cherry():
    stems = (f'<path d="M66 120 C70 80 90 40 120 20 M154 126 C150 90 136 50 120 20" fill="none" {O8}/>'
             f'<path d="M120 20 C140 2 180 4 196 22 C176 36 144 38 120 20 Z" fill="#5ad05a" {O6}/>'
             '<path d="M132 20 C150 16 170 18 184 22" fill="none" stroke="#b8f0a0" stroke-width="5" '
             'stroke-linecap="round"/>')
    return svg(220, 200, stems + cherry(66, 136, 54, False) + cherry(156, 140, 54, False))


def half_cherry():
    return svg(220, 200, f"""
  <circle cx="110" cy="104" r="88" fill="#e8203c" {O8}/>
  <circle cx="110" cy="104" r="70" fill="#ff6a80"/>
  <ellipse cx="110" cy="104" rx="26" ry="32" fill="#ffe0b0" {O6}/>
  <path d="M60 70 C70 56 84 48 100 44" fill="none" stroke="#ffb0c0" stroke-width="10" stroke-linecap="round"/>
""")


def whole_cookie():
    return svg(220, 200, cookie(110, 104, 90))


def half_cookie():
    crumbs = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{WAFER}" {O5}/>'
                     for x, y, r in ((60, 176, 8), (150, 180, 6), (110, 186, 7)))
    return svg(220, 200, f"""
  <path d="M20 120 C20 60 60 18 110 18 C160 18 200 60 200 120 L180 130 L164 118 L146 134 L126 120 L108 136 L90 122 L72 136 L54 120 L36 132 Z" fill="{WAFER}" {O8}/>
  <path d="M40 120 L54 114 L72 128 L90 114 L108 128 L126 112 L146 126 L164 110 L182 120" fill="none" stroke="#f8dca8" stroke-width="8" stroke-linejoin="round"/>
  <g fill="{CHOC_DARK}"><ellipse cx="70" cy="70" rx="12" ry="9"/><ellipse cx="140" cy="56" rx="12" ry="9"/><ellipse cx="110" cy="92" rx="12" ry="9"/><ellipse cx="160" cy="96" rx="10" ry="8"/><ellipse cx="54" cy="104" rx="9" ry="7"/></g>
  {crumbs}
""")


def whole_marshmallow():
    return svg(200, 240, f"""
  <path d="M22 64 V186 C22 234 178 234 178 186 V64 Z" fill="#ffb0d0" {O8}/>
  <path d="M44 90 V180" stroke="#ffd8e8" stroke-width="16" stroke-linecap="round"/>
  <ellipse cx="100" cy="64" rx="78" ry="40" fill="#ffd0e4" {O8}/>
  <path d="M56 56 C70 42 96 36 120 38" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>
""")


def half_marshmallow():
    return svg(200, 240, f"""
  <circle cx="100" cy="122" r="90" fill="#ffb0d0" {O8}/>
  <circle cx="100" cy="122" r="72" fill="#fff4f8"/>
  <path d="M100 122 m-40 0 a40 40 0 1 1 80 0 a28 28 0 1 1 -56 0 a14 14 0 1 1 28 0" fill="none" stroke="#ffd0e4" stroke-width="10" stroke-linecap="round"/>
""")


# --- the candy monster, in the chef cat's parts -----------------------------------------

FUR, FUR_DARK, FUR_LIGHT = "#3cc8d0", "#22a0aa", "#a8eef0"


def character():
    parts = {}
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ff8fc0"/>'
                    for x, y, r in ((160, 560, 14), (440, 540, 12), (150, 620, 10), (452, 610, 15)))
    parts["cat_body"] = svg(600, 700, f"""
  <path d="M210 420 C140 470 106 560 116 630 C122 676 200 690 300 690 C400 690 478 676 484 630 C494 560 460 470 390 420 Z" fill="{FUR}" {O8}/>
  {spots}
  <path d="M214 500 C200 560 204 620 222 666 C270 678 330 678 378 666 C396 620 400 560 386 500 C330 486 270 486 214 500 Z" fill="{FUR_LIGHT}"/>
  <path d="M226 520 C250 560 350 560 374 520 L366 600 C340 630 260 630 234 600 Z" fill="{PINK}" {O6}/>
  {wrapped_candy(300, 570, 1.1, "#ffd84a")}
  <path d="M200 440 C260 470 340 470 400 440" fill="none" stroke="{FUR_DARK}" stroke-width="10" stroke-linecap="round"/>
  <path d="{bumpy(228, 666, 56, 20, 6, 8, math.pi)}" fill="{FUR}" {O8}/>
  <path d="{bumpy(372, 666, 56, 20, 6, 8, math.pi)}" fill="{FUR}" {O8}/>
  <path d="M196 662 L200 680 M228 662 V682 M260 662 L256 680 M340 662 L344 680 M372 662 V682 M404 662 L400 680" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>
""")
    horn = (f'<path d="M196 210 C180 170 176 140 186 112 C210 130 236 160 246 196 Z" fill="#b084e8" {O8}/>'
            '<path d="M188 140 C200 146 212 156 220 166 M186 176 C198 180 210 188 220 198" fill="none" '
            'stroke="#e0ccff" stroke-width="7" stroke-linecap="round"/>')
    parts["cat_head"] = svg(600, 700, f"""
  {horn}<g transform="translate(600 0) scale(-1 1)">{horn}</g>
  <path d="{bumpy(300, 322, 172, 142, 22, 14, 0.1)}" fill="{FUR}" {O8}/>
  <path d="M176 260 C192 220 226 194 266 184" fill="none" stroke="{FUR_LIGHT}" stroke-width="16" stroke-linecap="round"/>
  <circle cx="400" cy="220" r="12" fill="#ff8fc0"/><circle cx="430" cy="250" r="8" fill="#ff8fc0"/><circle cx="170" cy="420" r="10" fill="#ff8fc0"/>
  <ellipse cx="186" cy="380" rx="26" ry="14" fill="#ff9ac8" opacity="0.8"/>
  <ellipse cx="414" cy="380" rx="26" ry="14" fill="#ff9ac8" opacity="0.8"/>
""")
    parts.update(eye_parts(LOOK, 306, 46, 52, lambda cx: f'<circle cx="{cx}" cy="316" r="27" fill="#6a2a8a"/>'
                           + shiny_pupil(cx, 316, 15, 15, "#2a1030", 9)))
    parts["cat_mouth_closed"] = svg(600, 700, f"""
  <path d="M240 390 C270 420 330 420 360 390" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
  <path d="M310 408 L318 426 L326 404 Z" fill="#ffffff" {O5}/>
""")
    parts["cat_mouth_open"] = open_mouth(LOOK, "#6a1a3a", 386, 466, 60,
                                         f'<path d="M256 386 L266 408 L278 386 Z M322 386 L334 408 L344 386 Z" '
                                         f'fill="#ffffff" {O5}/>')
    paw = (f'<path d="M196 470 C160 490 150 540 170 580 C182 604 214 612 234 600 C254 588 250 556 236 530 '
           f'C226 510 226 488 220 476 Z" fill="{FUR}" {O8}/>'
           f'<path d="M176 594 L170 612 M200 604 L198 622 M224 600 L228 618" stroke="{INK}" stroke-width="16" '
           'stroke-linecap="round"/>'
           '<path d="M176 594 L170 612 M200 604 L198 622 M224 600 L228 618" stroke="#ffffff" stroke-width="8" '
           'stroke-linecap="round"/>'
           f'<path d="M180 510 C186 506 196 506 202 510" fill="none" stroke="{FUR_DARK}" stroke-width="7" '
           'stroke-linecap="round"/>')
    parts.update(paw_parts(paw))
    parts["cat_hat"] = svg(600, 700, f"""
  <path d="M216 150 L232 214 H368 L384 150 Z" fill="{MINT}" {O8}/>
  <path d="M248 152 L256 212 M282 152 L286 212 M318 152 L314 212 M352 152 L344 212" stroke="{MINT_DARK}" stroke-width="7"/>
  <path d="{bumpy(300, 124, 100, 40, 11, 14, math.pi)}" fill="{PINK}" {O8}/>
  <path d="{bumpy(300, 86, 60, 26, 8, 10, math.pi)}" fill="{PINK}" {O8}/>
  {sprinkles(3, 10, (220, 90, 160, 50), 8, 18)}
  {cherry(300, 48, 22)}
""")
    return parts


# --- oven: a frosted cupcake dome -------------------------------------------------------

def oven():
    dome = "M40 612 V300 C40 130 180 60 350 60 C520 60 660 130 660 300 V612 Z"
    icing = "M30 200 C30 100 190 56 350 56 C510 56 670 100 670 200 " + "".join(
        f"C{x - 16} {250 + (x % 3) * 16} {x - 64} {250 + (x % 3) * 16} {x - 80} 200 " for x in range(670, 30, -80))
    return svg(700, 620, f"""
  <path d="{dome}" fill="{MINT}"/>
  <clipPath id="cupcakeOven"><path d="{dome}"/></clipPath>
  <g clip-path="url(#cupcakeOven)">
  {"".join(f'<path d="M{x} 200 V620" stroke="{MINT_DARK}" stroke-width="14"/>' for x in range(70, 700, 80))}
  </g>
  <path d="{dome}" fill="none" {O10}/>
  <path d="{icing}Z" fill="{PINK}" {O10}/>
  <path d="M90 150 C140 100 220 80 290 76" fill="none" stroke="{PINK_LIGHT}" stroke-width="16" stroke-linecap="round"/>
  {sprinkles(21, 26, (120, 70, 460, 90), 10, 24)}
  {cherry(350, 40, 34)}
  {oven_mouth(LOOK, CHOC_LIGHT)}
""")


def slice_toppings():
    return (gummy_bear(112, 130, 0.45, "#ff4a6a", "#ffb0c0") + cherry(166, 126, 14, False)
            + f'<ellipse cx="136" cy="196" rx="16" ry="10" fill="#ffd0e4" {O5}/>'
            + sprinkles(9, 8, (70, 150, 80, 40), 6, 12))


def main():
    pictures = {
        "kitchen_wall": kitchen_wall(),
        "counter": counter(),
        "sauce_pot": sauce_pot(),
        "ladle_full": ladle_full(LOOK),
        "pizza_sauce_layer": sauce_layer(LOOK),
        "cheese_block": cheese_block(),
        "pizza_cheese_melted": cheese_melted(LOOK, CREAM_SHADE, "#ffffff"),
        "tomato": whole_cherry(),
        "tomato_half": half_cherry(),
        "mushroom": whole_cookie(),
        "mushroom_half": half_cookie(),
        "pepper": whole_marshmallow(),
        "pepper_half": half_marshmallow(),
        "oven": oven(),
        "topping_button_frame": button_frame(LOOK, PINK_DARK, PINK, CREAM, MINT_DARK),
        "order_card": order_card(LOOK, PINK_DARK, CREAM, PINK, "#f8d8e6",
                                 "".join(f'<circle cx="{x}" cy="34" r="6" fill="#ffffff"/>'
                                         for x in range(40, 330, 32) if abs(x - 180) > 24)
                                 + cherry(180, 40, 12, False)),
        "pizza_slice": pizza_slice(LOOK, slice_toppings()),
    }
    pictures.update(character())
    write_level(THEME, LOOK, pictures, TOPPINGS)


if __name__ == "__main__":
    main()
