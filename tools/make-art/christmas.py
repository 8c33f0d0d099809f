"""The Christmas level's pictures: a reindeer's log cabin on a snowy evening."""

import math

from art_common import (Look, WINDOW_GLASS, bell_pepper, cabinets, bumpy, button_frame, cheese_melted, enamel_pot, eye_parts, ladle_full,
                        open_mouth, order_card, outline, oven_mouth, paw_parts, pizza_slice, rotated, sauce_layer,
                        shelves, shiny_pupil, star, svg, window, write_level)

THEME = "christmas"
INK = "#3a2418"
O10, O8, O6, O5 = (outline(INK, w) for w in (10, 8, 6, 5))

RED, RED_DARK, RED_LIGHT = "#d8323c", "#a81e2a", "#ff7a80"
GREEN, GREEN_DARK, GREEN_LIGHT = "#2f9a4e", "#1f6e38", "#7fd48a"
SNOW, SNOW_SHADE = "#ffffff", "#d6e8f6"
LOG, LOG_LIGHT, LOG_DARK = "#b87a46", "#d09460", "#8a5430"
GOLD, GOLD_DARK = "#ffc83a", "#e09a1a"
GINGER, GINGER_DARK = "#c8783a", "#a85a24"
SAUCE, SAUCE_LIGHT, SAUCE_DARK = "#c81e48", "#f0587a", "#8e1030"
LOOK = Look(INK, SAUCE, SAUCE_LIGHT, SAUCE_DARK, "#ffffff", SNOW_SHADE, ("#ffffff", "#f2f8ff", "#e2f0fb"), GREEN,
            shred_ink="#7a94b0")


def snowflake(cx, cy, r, colour="#ffffff", width=6):
    d = ""
    for k in range(3):
        a = math.radians(90 + 60 * k)
        dx, dy = r * math.cos(a), r * math.sin(a)
        d += f"M{cx - dx:.1f} {cy - dy:.1f} L{cx + dx:.1f} {cy + dy:.1f} "
    for k in range(6):
        a = math.radians(60 * k)
        bx, by = cx + 0.6 * r * math.cos(a), cy + 0.6 * r * math.sin(a)
        for turn in (-40, 40):
            b = a + math.radians(180 + turn)
            d += f"M{bx:.1f} {by:.1f} L{bx + 0.32 * r * math.cos(b):.1f} {by + 0.32 * r * math.sin(b):.1f} "
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'


def pine(cx, base, h, snow=True):
    w = h * 0.62
    tiers = ""
    for k in range(3):
        top = base - h + k * h * 0.26
        bottom = base - h * 0.18 - (2 - k) * h * 0.22
        half = w * (0.3 + 0.2 * k)
        tiers += (f'<path d="M{cx} {top:.0f} L{cx + half:.0f} {bottom:.0f} L{cx - half:.0f} {bottom:.0f} Z" '
                  f'fill="{GREEN}" {outline(INK, max(4, h * 0.03))}/>')
        if snow:
            tiers += (f'<path d="M{cx} {top:.0f} L{cx + half * 0.35:.0f} {top + (bottom - top) * 0.35:.0f} '
                      f'Q{cx} {top + (bottom - top) * 0.45:.0f} {cx - half * 0.35:.0f} '
                      f'{top + (bottom - top) * 0.35:.0f} Z" fill="#ffffff"/>')
    trunk = (f'<rect x="{cx - h * 0.06:.0f}" y="{base - h * 0.2:.0f}" width="{h * 0.12:.0f}" height="{h * 0.2:.0f}" '
             f'fill="{LOG_DARK}" {outline(INK, max(4, h * 0.03))}/>')
    return trunk + tiers


def gift(x, y, w, h, paper, ribbon):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{paper}" {O8}/>'
            f'<path d="M{x + w / 2} {y} V{y + h} M{x} {y + h * 0.4} H{x + w}" stroke="{ribbon}" stroke-width="14"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="none" {O8}/>'
            f'<path d="M{x + w / 2} {y} C{x + w / 2 - 30} {y - 30} {x + w / 2 - 40} {y + 6} {x + w / 2} {y} '
            f'C{x + w / 2 + 30} {y - 30} {x + w / 2 + 40} {y + 6} {x + w / 2} {y} Z" fill="{ribbon}" {O6}/>')


def kitchen_wall():
    body = [f'<rect width="2000" height="1950" fill="{LOG}"/>']
    # log walls all the way up, so tall screens see more cabin
    for k, y in enumerate(range(-12, 1108, 74)):
        colour = (LOG, "#c08450", "#b27244")[k % 3]
        body.append(f'<rect x="-40" y="{y}" width="2080" height="70" rx="35" fill="{colour}" {O6}/>')
        body.append(f'<path d="M{120 + (k * 370) % 900} {y + 26} C{300 + (k * 370) % 900} {y + 20} '
                    f'{500 + (k * 370) % 900} {y + 34} {700 + (k * 370) % 900} {y + 28}" fill="none" '
                    f'stroke="{LOG_DARK}" stroke-width="5" stroke-linecap="round"/>')
        body.append(f'<path d="M{1200 + (k * 230) % 600} {y + 44} C{1350 + (k * 230) % 600} {y + 50} '
                    f'{1500 + (k * 230) % 600} {y + 40} {1640 + (k * 230) % 600} {y + 46}" fill="none" '
                    f'stroke="{LOG_DARK}" stroke-width="5" stroke-linecap="round"/>')
    body.append('<g transform="translate(40 560)">')
    # the window onto snowy hills
    view = []
    view.append(f'<path d="{WINDOW_GLASS}" fill="#4a78c8"/>')
    view.append('<circle cx="440" cy="180" r="40" fill="#fff6c8" stroke="#ffe08a" stroke-width="8"/>')
    view.append('<path d="M210 450 V360 C280 320 340 330 400 352 C450 330 490 320 510 330 V450 Z" fill="#eaf4fc"/>')
    view.append('<path d="M210 450 V400 C300 370 420 380 510 396 V450 Z" fill="#ffffff"/>')
    view.append(pine(300, 380, 110) + pine(420, 370, 80) + pine(470, 392, 60))
    for sx, sy in ((240, 180), (300, 250), (360, 160), (480, 260), (260, 320), (400, 290), (340, 110)):
        view.append(f'<circle cx="{sx}" cy="{sy}" r="7" fill="#ffffff"/>')
    body.append(window(LOOK, "#f4f4f0", RED, "".join(view)))
    body.append(f'<path d="{bumpy(360, 104, 196, 34, 16, 12, math.pi)}" fill="#ffffff" {O8}/>')
    body.append(f'<path d="{bumpy(360, 470, 230, 16, 14, 10, math.pi)}" fill="#ffffff" {O6}/>')
    # a candy cane hanging where the Original hangs its garlic
    body.append('<path d="M640 40 V96" stroke="#3a2418" stroke-width="6"/>')
    cane = "M640 300 V150 C640 90 720 90 720 140"
    body.append(f'<path d="{cane}" fill="none" stroke="{INK}" stroke-width="48" stroke-linecap="round"/>')
    body.append(f'<path d="{cane}" fill="none" stroke="#ffffff" stroke-width="34" stroke-linecap="round"/>')
    body.append(f'<path d="{cane}" fill="none" stroke="{RED}" stroke-width="34" stroke-dasharray="16 18"/>')
    # a string of coloured bulbs instead of bunting
    body.append('<path d="M740 36 C900 100 1260 100 1420 36" fill="none" stroke="#1f6e38" stroke-width="8"/>')
    for i, x in enumerate(range(780, 1400, 70)):
        y = 36 + 58 * math.sin(math.pi * (x - 740) / 680)
        colour = (RED, GOLD, "#4aa2e8", GREEN_LIGHT)[i % 4]
        body.append(f'<rect x="{x - 9}" y="{y - 4:.0f}" width="18" height="16" rx="4" fill="#6a6a6a" {O5}/>'
                    f'<ellipse cx="{x}" cy="{y + 30:.0f}" rx="16" ry="22" fill="{colour}" {O6}/>'
                    f'<ellipse cx="{x - 5}" cy="{y + 22:.0f}" rx="4" ry="7" fill="#ffffff" opacity="0.7"/>')
    # wreath where the Original hangs its pan
    body.append('<path d="M1500 40 V200" stroke="#3a2418" stroke-width="6"/>')
    body.append(f'<circle cx="1500" cy="330" r="96" fill="none" stroke="{INK}" stroke-width="72"/>')
    body.append(f'<circle cx="1500" cy="330" r="96" fill="none" stroke="{GREEN}" stroke-width="58"/>')
    for k in range(14):
        a = 2 * math.pi * k / 14
        x, y = 1500 + 96 * math.cos(a), 330 + 96 * math.sin(a)
        body.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="22" fill="{GREEN_DARK if k % 2 else GREEN}"/>')
        if k % 3 == 0:
            body.append(f'<circle cx="{x + 8:.0f}" cy="{y - 6:.0f}" r="10" fill="{RED}" {O5}/>')
    body.append(f'<path d="M1500 420 C1460 390 1430 430 1450 450 C1470 466 1490 440 1500 430 C1510 440 1530 466 '
                f'1550 450 C1570 430 1540 390 1500 420 Z" fill="{RED}" {O6}/>'
                f'<path d="M1490 432 L1470 490 M1510 432 L1530 490" stroke="{RED}" stroke-width="16" '
                'stroke-linecap="round"/>')
    # shelves of presents and cocoa
    body.append(shelves(LOOK, "#f4f4f0"))
    body.append(gift(1664, 170, 80, 80, RED, GOLD) + gift(1770, 190, 96, 60, GREEN, RED))
    body.append(f'<path d="M1670 360 H1740 V416 C1740 430 1730 436 1716 436 H1694 C1680 436 1670 430 1670 416 Z" '
                f'fill="{RED}" {O8}/><path d="M1740 374 C1770 374 1770 414 1740 414" fill="none" {O8}/>'
                '<path d="M1684 348 C1680 330 1694 322 1690 306 M1710 348 C1706 330 1720 322 1716 306" '
                'fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>')
    body.append(f'<circle cx="1830" cy="382" r="44" fill="#cfe8fa" {O8}/>'
                f'<path d="M1800 410 H1860 L1870 436 H1790 Z" fill="{GINGER}" {O6}/>' + pine(1830, 404, 48, False)
                + '<circle cx="1812" cy="364" r="6" fill="#ffffff"/><circle cx="1848" cy="356" r="5" fill="#ffffff"/>')
    body.append('</g>')
    # green panelling with snowflakes under the counter
    body.append(f'<rect x="0" y="1108" width="2000" height="842" fill="{GREEN_DARK}"/>')
    body.append(f'<path d="M0 1108 H2000" stroke="{INK}" stroke-width="10"/>')
    for i, x in enumerate(range(0, 2000, 160)):
        body.append(f'<rect x="{x + 8}" y="1124" width="144" height="800" rx="16" fill="{GREEN}" '
                    f'stroke="{GREEN_DARK}" stroke-width="6"/>')
        body.append(snowflake(x + 80, 1190 + (i % 2) * 50, 30, "#e8f6ec", 6))
    return svg(2000, 1950, "\n".join(body))


def counter():
    def dress(i, x):
        return (f'<rect x="{x + 30}" y="160" width="190" height="230" rx="14" fill="none" stroke="{RED_DARK}" '
                'stroke-width="6"/>'
                f'<rect x="{x + 30}" y="470" width="190" height="220" rx="14" fill="none" stroke="{RED_DARK}" '
                'stroke-width="6"/>'
                + snowflake(x + 125, 274 + 20 * (i % 2), 40, "#ffd0d4", 7)
                + f'<circle cx="{x + 125}" cy="410" r="12" fill="{GOLD}" {O5}/>')

    body = cabinets(LOOK, ("#b82e36", "#c8343c"), dress)
    body.append(f'<rect x="-10" y="8" width="2020" height="112" fill="#f4f8fc" {O8}/>')
    drips = "M-10 110 " + "".join(
        f"L{x} 110 C{x + 6} 140 {x + 34} 140 {x + 40} {118 + 14 * ((x // 90) % 3)} "
        f"C{x + 44} 150 {x + 70} 150 {x + 74} 110 " for x in range(10, 2000, 110)) + "L2010 110 V100 H-10 Z"
    body.append(f'<path d="{drips}" fill="#ffffff" {O6}/>')
    body.append(f'<path d="M0 40 C300 30 600 50 900 38 C1200 28 1500 48 2000 40" fill="none" stroke="{SNOW_SHADE}" '
                'stroke-width="6"/>')
    body.append(f'<path d="M0 76 C250 86 700 66 1000 80 C1300 92 1600 72 2000 76" fill="none" stroke="{SNOW_SHADE}" '
                'stroke-width="6"/>')
    body.append('<path d="M0 22 H2000" stroke="#ffffff" stroke-width="6"/>')
    return svg(2000, 720, "\n".join(body))


def sauce_pot():
    flakes = (snowflake(120, 170, 26, "#ffffff", 6) + snowflake(200, 186, 20, "#ffffff", 5)
              + snowflake(236, 130, 14, "#ffffff", 4))
    berries = (f'<g fill="#e8284e" {O5}><circle cx="200" cy="80" r="10"/><circle cx="130" cy="88" r="8"/>'
               '<circle cx="222" cy="90" r="7"/></g>')
    return enamel_pot(LOOK, GREEN, GREEN_LIGHT, "#ffffff", flakes).replace("\n</svg>", f"\n  {berries}\n</svg>")


def cheese_block():
    return svg(220, 160, f"""
  <path d="M14 62 L120 14 L206 52 L206 136 C206 144 200 148 192 148 H26 C18 148 14 144 14 136 Z" fill="#f2f8ff" {O8}/>
  <path d="M14 62 L120 14 L206 52 L100 70 Z" fill="#ffffff" {O8}/>
  <path d="M100 70 V148" stroke="{INK}" stroke-width="6"/>
  <path d="M110 80 V140" stroke="{SNOW_SHADE}" stroke-width="8" stroke-linecap="round"/>
  {snowflake(56, 108, 22, "#9cc8ec", 5)}{snowflake(156, 104, 24, "#9cc8ec", 5)}
  <path d="{bumpy(120, 26, 56, 10, 8, 6, math.pi)}" fill="#ffffff" stroke="{SNOW_SHADE}" stroke-width="3"/>
""")


# --- toppings ---------------------------------------------------------------------------

def candy_cane(path, width, ink_width):
    return (f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="{width + ink_width}" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" stroke="#ffffff" stroke-width="{width}" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" stroke="{RED}" stroke-width="{width}" '
            f'stroke-dasharray="{width * 0.6:.0f} {width * 0.7:.0f}"/>')


def topping_candy_cane(v):
    angle = (20, -25, 60)[v]
    flip = ' transform="translate(110 0) scale(-1 1)"' if v == 1 else ""
    return svg(110, 110, rotated(f'<g{flip}>{candy_cane("M46 94 V40 C46 14 80 14 80 38", 20, 12)}</g>', angle, 55, 55))


def topping_star_pepper(v):
    fill, inner = (("#ffd23a", "#fff3b0"), ("#ff8a2a", "#ffd6a0"), ("#4ab84a", "#d6f5c8"))[v]
    body = (f'<path d="{star(55, 57, 48, 24)} {star(55, 57, 30, 15)}" fill="{fill}" fill-rule="evenodd" {O6}/>'
            f'<path d="{star(55, 57, 30, 15)}" fill="{inner}"/>'
            '<g fill="#fff8e0" stroke="#e8c46a" stroke-width="2"><circle cx="50" cy="54" r="4"/>'
            '<circle cx="60" cy="56" r="4"/><circle cx="55" cy="64" r="4"/></g>')
    return svg(110, 110, rotated(body, (0, 18, -14)[v], 55, 55))


def broccoli_tree(cx, base, h, ornaments):
    canopy = []
    rows = ((0.0, 1), (0.3, 2), (0.58, 3))
    r = h * 0.16
    for frac, count in rows:
        y = base - h + r + frac * h
        for k in range(count):
            x = cx + (k - (count - 1) / 2) * r * 1.5
            canopy.append((x, y))
    blobs = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{GREEN}" {outline(INK, max(4, h * 0.05))}/>'
                    for x, y in canopy)
    fills = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r - max(2, h * 0.025):.1f}" fill="{GREEN}"/>'
                    for x, y in canopy)
    dots = "".join(f'<circle cx="{x + r * 0.3:.1f}" cy="{y + r * 0.2:.1f}" r="{r * 0.22:.1f}" '
                   f'fill="{(RED, GOLD, "#4aa2e8")[i % 3]}"/>' for i, (x, y) in enumerate(canopy) if ornaments)
    shine = "".join(f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.22:.1f}" fill="{GREEN_LIGHT}"/>'
                    for x, y in canopy)
    stem = (f'<path d="M{cx - h * 0.1:.1f} {base - h * 0.3:.1f} L{cx - h * 0.12:.1f} {base:.1f} H{cx + h * 0.12:.1f} '
            f'L{cx + h * 0.1:.1f} {base - h * 0.3:.1f} Z" fill="#a8d890" {outline(INK, max(4, h * 0.05))}/>')
    top = f'<path d="{star(cx, base - h - r * 0.1, r * 0.7, r * 0.32)}" fill="{GOLD}" {outline(INK, max(3, h * 0.035))}/>'
    return stem + blobs + fills + shine + dots + top


def topping_tree_broccoli(v):
    return svg(110, 110, rotated(broccoli_tree(55, 98, 84, True), (0, -16, 14)[v], 55, 55))


def gingerbread_man(cx, cy, s):
    shape = (f"M{cx} {cy - 40 * s} C{cx + 16 * s} {cy - 40 * s} {cx + 18 * s} {cy - 20 * s} {cx + 10 * s} "
             f"{cy - 14 * s} L{cx + 34 * s} {cy - 10 * s} C{cx + 44 * s} {cy - 8 * s} {cx + 42 * s} {cy + 4 * s} "
             f"{cx + 32 * s} {cy + 4 * s} L{cx + 14 * s} {cy + 4 * s} L{cx + 26 * s} {cy + 34 * s} "
             f"C{cx + 30 * s} {cy + 44 * s} {cx + 18 * s} {cy + 48 * s} {cx + 12 * s} {cy + 40 * s} "
             f"L{cx} {cy + 20 * s} L{cx - 12 * s} {cy + 40 * s} C{cx - 18 * s} {cy + 48 * s} {cx - 30 * s} "
             f"{cy + 44 * s} {cx - 26 * s} {cy + 34 * s} L{cx - 14 * s} {cy + 4 * s} L{cx - 32 * s} {cy + 4 * s} "
             f"C{cx - 42 * s} {cy + 4 * s} {cx - 44 * s} {cy - 8 * s} {cx - 34 * s} {cy - 10 * s} "
             f"L{cx - 10 * s} {cy - 14 * s} C{cx - 18 * s} {cy - 20 * s} {cx - 16 * s} {cy - 40 * s} {cx} "
             f"{cy - 40 * s} Z")
    return (f'<path d="{shape}" fill="{GINGER}" {outline(INK, 6 * s)}/>'
            f'<circle cx="{cx - 6 * s}" cy="{cy - 28 * s}" r="{3 * s}" fill="{INK}"/>'
            f'<circle cx="{cx + 6 * s}" cy="{cy - 28 * s}" r="{3 * s}" fill="{INK}"/>'
            f'<path d="M{cx - 6 * s} {cy - 20 * s} C{cx - 2 * s} {cy - 16 * s} {cx + 2 * s} {cy - 16 * s} '
            f'{cx + 6 * s} {cy - 20 * s} M{cx - 30 * s} {cy - 6 * s} L{cx - 24 * s} {cy} L{cx - 18 * s} {cy - 6 * s} '
            f'M{cx + 30 * s} {cy - 6 * s} L{cx + 24 * s} {cy} L{cx + 18 * s} {cy - 6 * s}" fill="none" '
            f'stroke="#ffffff" stroke-width="{3.5 * s}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<circle cx="{cx}" cy="{cy - 4 * s}" r="{4 * s}" fill="{RED}"/>'
            f'<circle cx="{cx}" cy="{cy + 8 * s}" r="{4 * s}" fill="{GREEN}"/>')


def topping_gingerbread(v):
    return svg(110, 110, rotated(gingerbread_man(55, 53, 1.05), (0, 24, -22)[v], 55, 55))


def topping_bell(v):
    body = (f'<path d="M55 18 C78 18 84 40 84 58 C84 72 92 78 96 84 H14 C18 78 26 72 26 58 C26 40 32 18 55 18 Z" '
            f'fill="{GOLD}" {O6}/>'
            f'<path d="M38 36 C34 46 34 60 36 70" fill="none" stroke="#fff0a0" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M16 84 H94" stroke="{GOLD_DARK}" stroke-width="6"/>'
            f'<circle cx="55" cy="90" r="9" fill="{GOLD_DARK}" {O5}/>'
            f'<path d="M55 20 C40 6 28 14 36 24 C42 30 50 24 55 20 C60 24 68 30 74 24 C82 14 70 6 55 20 Z" '
            f'fill="{RED}" {O5}/>')
    return svg(110, 110, rotated(body, (0, -20, 22)[v], 55, 55))


HOLLY_LEAF = ("M0 0 C6 -8 14 -6 18 -12 C22 -6 30 -8 34 -14 C38 -6 46 -6 52 -10 C50 0 54 6 60 8 C52 14 46 12 40 18 "
              "C36 12 28 14 24 20 C20 12 12 12 6 14 C8 6 4 2 0 0 Z")


def holly(v):
    spread = (30, 20, 40)[v]
    leaves = "".join(f'<g transform="translate(55 58) rotate({a}) scale(0.92)"><path d="{HOLLY_LEAF}" '
                     f'fill="{GREEN}" {O6}/><path d="M4 2 C20 0 38 -2 56 6" fill="none" stroke="{GREEN_LIGHT}" '
                     'stroke-width="4" stroke-linecap="round"/></g>'
                     for a in (-180 + spread, -spread))
    berries = "".join(f'<circle cx="{x}" cy="{y}" r="12" fill="{RED}" {O5}/><circle cx="{x - 4}" cy="{y - 4}" r="3.5" '
                      'fill="#ffffff"/>' for x, y in ((46, 56), (64, 56), (55, 70))[:3 - (v == 1)])
    return leaves + berries


def topping_holly(v):
    return svg(110, 110, holly(v))


# Each topping takes the place, and the file names, of one of the Original's six kinds; the
# vegetables cut on the board become the toppings of their kind's place.
TOPPINGS = {
    "tomato": topping_candy_cane,
    "pepper": topping_star_pepper,
    "mushroom": topping_tree_broccoli,
    "salami": topping_gingerbread,
    "olive": topping_bell,
    "basil": topping_holly,
}


# --- the cuttables: a big candy cane, a broccoli tree, a yellow pepper ------------------

def whole_candy_cane():
    return svg(220, 200, candy_cane("M40 170 L120 70 C150 30 200 50 190 96", 46, 16))


def half_candy_cane():
    swirl = "".join(f'<path d="M110 100 L{110 + 80 * math.cos(math.radians(a)):.0f} {100 + 80 * math.sin(math.radians(a)):.0f} '
                    f'A80 80 0 0 1 {110 + 80 * math.cos(math.radians(a + 30)):.0f} '
                    f'{100 + 80 * math.sin(math.radians(a + 30)):.0f} Z" fill="{RED}"/>' for a in range(0, 360, 60))
    return svg(220, 200, f"""
  <circle cx="110" cy="100" r="84" fill="#ffffff" {O8}/>
  {swirl}
  <circle cx="110" cy="100" r="84" fill="none" {O8}/>
  <circle cx="110" cy="100" r="22" fill="#ffffff" stroke="{RED}" stroke-width="6"/>
  <path d="M60 54 C70 44 84 38 98 36" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.8"/>
""")


def whole_broccoli():
    return svg(220, 200, broccoli_tree(110, 192, 176, False))


def half_broccoli():
    return svg(220, 200, f"""
  <path d="M14 100 C10 50 60 14 110 14 C160 14 210 50 206 100 C200 118 160 120 146 116 C144 140 148 170 142 186 C124 194 96 194 78 186 C72 170 76 140 74 116 C60 120 20 118 14 100 Z" fill="{GREEN}" {O8}/>
  <path d="M30 96 C30 56 70 32 110 32 C150 32 190 56 190 96 C176 104 156 104 140 100 C134 104 132 140 132 174 C118 180 102 180 88 174 C88 140 86 104 80 100 C64 104 44 104 30 96 Z" fill="#cdeeb4"/>
  <path d="M110 170 V60 M110 110 L70 70 M110 110 L150 70 M110 140 L80 100 M110 140 L140 100" fill="none" stroke="#a8d890" stroke-width="10" stroke-linecap="round"/>
""")


def whole_star_pepper():
    return bell_pepper(LOOK, "#ffd23a", GOLD_DARK, "#fff3a0", GREEN_DARK)


def half_star_pepper():
    return svg(200, 240, f"""
  <path d="{star(100, 126, 96, 56)}" fill="#ffd23a" {O8}/>
  <path d="{star(100, 126, 66, 38)}" fill="#fff3b0"/>
  <circle cx="100" cy="126" r="28" fill="#fff8e0" stroke="#e8c46a" stroke-width="4"/>
  <g fill="#fff8e0" stroke="#e8c46a" stroke-width="3"><circle cx="90" cy="116" r="7"/><circle cx="110" cy="118" r="7"/><circle cx="98" cy="134" r="7"/><circle cx="114" cy="136" r="6"/></g>
""")


# --- the reindeer, in the chef cat's parts ----------------------------------------------

FUR, FUR_DARK, FUR_LIGHT = "#a8693c", "#82502c", "#f0d2a8"


def antler(side):
    sx = (lambda x: x) if side < 0 else (lambda x: 600 - x)
    path = (f"M{sx(236)} 200 C{sx(220)} 150 {sx(200)} 110 {sx(170)} 70 M{sx(206)} 128 C{sx(230)} 110 {sx(240)} 86 "
            f"{sx(236)} 58 M{sx(186)} 94 C{sx(160)} 90 {sx(140)} 76 {sx(128)} 56 M{sx(176)} 78 C{sx(180)} 56 "
            f"{sx(176)} 40 {sx(166)} 26")
    return (f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="34" stroke-linecap="round"/>'
            f'<path d="{path}" fill="none" stroke="#e2b478" stroke-width="20" stroke-linecap="round"/>')


def character():
    parts = {}
    parts["cat_body"] = svg(600, 700, f"""
  <path d="M470 560 C500 540 530 560 520 590 C540 610 510 640 486 624 Z" fill="{FUR_LIGHT}" {O8}/>
  <path d="M210 420 C150 470 112 560 120 630 C126 676 200 690 300 690 C400 690 474 676 480 630 C488 560 450 470 390 420 Z" fill="{FUR}" {O8}/>
  <path d="M216 500 C204 560 208 620 226 664 C270 676 330 676 374 664 C392 620 396 560 384 500 C330 488 270 488 216 500 Z" fill="{FUR_LIGHT}"/>
  <path d="M200 432 C260 462 340 462 400 432 L404 472 C340 498 260 498 196 472 Z" fill="{RED}" {O8}/>
  <path d="M230 456 L236 476 M270 464 L274 486 M330 464 L326 486 M370 456 L364 476" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>
  <path d="M380 460 C400 500 396 540 386 560 L350 548 C358 520 356 496 350 474 Z" fill="{GREEN}" {O8}/>
  <circle cx="300" cy="500" r="26" fill="{GOLD}" {O6}/>
  <path d="M286 500 H314 M300 506 V520" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
  <ellipse cx="228" cy="664" rx="56" ry="22" fill="#5a3a22" {O8}/>
  <ellipse cx="372" cy="664" rx="56" ry="22" fill="#5a3a22" {O8}/>
  <path d="M228 646 V682 M372 646 V682" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
""")
    ear = (f'<path d="M170 250 C120 250 80 220 70 190 C110 180 160 196 190 226 Z" fill="{FUR}" {O8}/>'
           f'<path d="M160 238 C126 236 104 220 96 204 C124 202 150 212 170 228 Z" fill="#f4a8b0"/>')
    parts["cat_head"] = svg(600, 700, f"""
  {antler(-1)}{antler(1)}
  {ear}<g transform="translate(600 0) scale(-1 1)">{ear}</g>
  <path d="M300 180 C400 180 460 240 460 320 C460 380 430 440 380 460 C350 472 250 472 220 460 C170 440 140 380 140 320 C140 240 200 180 300 180 Z" fill="{FUR}" {O8}/>
  <path d="M300 330 C380 330 420 370 410 410 C400 450 350 466 300 466 C250 466 200 450 190 410 C180 370 220 330 300 330 Z" fill="{FUR_LIGHT}" {O6}/>
  <path d="M176 260 C190 224 220 200 256 192" fill="none" stroke="#c4844f" stroke-width="14" stroke-linecap="round"/>
  <circle cx="300" cy="358" r="30" fill="#e0283c" {O8}/>
  <circle cx="290" cy="348" r="9" fill="#ff9aa4"/>
  <ellipse cx="196" cy="380" rx="24" ry="14" fill="#ff9aa8" opacity="0.7"/>
  <ellipse cx="404" cy="380" rx="24" ry="14" fill="#ff9aa8" opacity="0.7"/>
""")
    parts.update(eye_parts(LOOK, 290, 40, 46, lambda cx: shiny_pupil(cx, 298, 22, 28, "#2a1a10")))
    parts["cat_mouth_closed"] = svg(600, 700, f"""
  <path d="M300 388 V400 M270 400 C280 420 296 420 300 402 C304 420 320 420 330 400" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>
""")
    parts["cat_mouth_open"] = open_mouth(LOOK, "#8a1f2a", 396, 458, 42)
    paw = (f'<path d="M196 470 C160 490 150 540 170 580 C182 604 214 612 234 600 C254 588 250 556 236 530 '
           f'C226 510 226 488 220 476 Z" fill="{FUR}" {O8}/>'
           f'<path d="M170 580 C182 604 214 612 234 600 C254 588 252 566 244 550 C226 560 190 566 170 580 Z" '
           f'fill="#5a3a22"/>'
           f'<path d="M170 580 C182 604 214 612 234 600 C254 588 250 556 236 530" fill="none" {O8}/>'
           f'<path d="M206 566 L210 602" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    parts.update(paw_parts(paw))
    parts["cat_hat"] = svg(600, 700, f"""
  <path d="M214 206 C220 120 270 60 340 50 C400 44 440 70 460 110 C430 100 400 104 388 130 C380 150 384 180 388 206 Z" fill="{RED}" {O8}/>
  <path d="M270 110 C262 140 258 170 258 196" fill="none" stroke="{RED_LIGHT}" stroke-width="12" stroke-linecap="round"/>
  <circle cx="462" cy="116" r="30" fill="#ffffff" {O8}/>
  <path d="{bumpy(300, 212, 116, 22, 12, 8, math.pi)}" fill="#ffffff" {O8}/>
""")
    return parts


# --- oven: a stone stove with snow on top -----------------------------------------------

def oven():
    stones = []
    for row, y in enumerate(range(150, 612, 56)):
        for col, x in enumerate(range(-40 + (row % 2) * 50, 700, 100)):
            shade = ("#a8b4c4", "#98a4b6", "#b8c2d0")[(row + col) % 3]
            stones.append(f'<rect x="{x}" y="{y}" width="94" height="50" rx="20" fill="{shade}" stroke="#6a7688" '
                          'stroke-width="4"/>')
    dome = "M40 612 V300 C40 130 180 60 350 60 C520 60 660 130 660 300 V612 Z"
    icicles = "".join(f'<path d="M{x} 150 L{x + 10} {186 + (x % 3) * 12} L{x + 20} 150 Z" fill="#e2f2ff" '
                      'stroke="#9cc8ec" stroke-width="3"/>' for x in range(90, 600, 60))
    return svg(700, 620, f"""
  <rect x="240" y="8" width="90" height="120" rx="10" fill="#8a96a8" {O8}/>
  <rect x="230" y="8" width="110" height="28" rx="8" fill="#ffffff" {O8}/>
  <path d="{dome}" fill="#a8b4c4"/>
  <clipPath id="stoneOven"><path d="{dome}"/></clipPath>
  <g clip-path="url(#stoneOven)">{"".join(stones)}
  <path d="M40 150 C120 80 240 60 350 60 C460 60 580 80 660 150 V160 H40 Z" fill="#ffffff"/>
  {icicles}
  </g>
  <path d="{dome}" fill="none" {O10}/>
  <path d="M40 160 C60 110 120 76 180 70" fill="none" stroke="{SNOW_SHADE}" stroke-width="8" stroke-linecap="round"/>
  {oven_mouth(LOOK, RED)}
  <g transform="translate(350 124)">
  <g transform="rotate(200) scale(0.9)"><path d="{HOLLY_LEAF}" fill="{GREEN}" {O6}/></g>
  <g transform="rotate(-20) scale(0.9)"><path d="{HOLLY_LEAF}" fill="{GREEN}" {O6}/></g>
  <circle cx="-10" cy="0" r="13" fill="{RED}" {O5}/><circle cx="12" cy="2" r="13" fill="{RED}" {O5}/><circle cx="0" cy="16" r="13" fill="{RED}" {O5}/>
  </g>
""")


def slice_toppings():
    return (f'<g transform="translate(112 126) scale(0.4) translate(-55 -55)">{holly(0)}</g>'
            + candy_cane("M160 140 V110 C160 98 176 98 176 108", 9, 6)
            + f'<path d="{star(136, 196, 20, 10)}" fill="#ffd23a" {O5}/>'
            + f'<circle cx="92" cy="160" r="9" fill="{RED}" {O5}/>')


def main():
    pictures = {
        "kitchen_wall": kitchen_wall(),
        "counter": counter(),
        "sauce_pot": sauce_pot(),
        "ladle_full": ladle_full(LOOK),
        "pizza_sauce_layer": sauce_layer(LOOK),
        "cheese_block": cheese_block(),
        "pizza_cheese_melted": cheese_melted(LOOK, SNOW_SHADE, "#ffffff"),
        "tomato": whole_candy_cane(),
        "tomato_half": half_candy_cane(),
        "mushroom": whole_broccoli(),
        "mushroom_half": half_broccoli(),
        "pepper": whole_star_pepper(),
        "pepper_half": half_star_pepper(),
        "oven": oven(),
        "topping_button_frame": button_frame(LOOK, GREEN_DARK, "#ffffff", "#e6f5e8", RED),
        "order_card": order_card(LOOK, "#1f6e38", "#fffdf6", GREEN, "#f4d8da",
                                 "".join(f'<circle cx="{x}" cy="34" r="5" fill="#ffffff"/>'
                                         for x in range(40, 330, 30) if abs(x - 180) > 20)
                                 + f'<circle cx="180" cy="34" r="12" fill="{RED}" {O5}/>'),
        "pizza_slice": pizza_slice(LOOK, slice_toppings()),
    }
    pictures.update(character())
    write_level(THEME, LOOK, pictures, TOPPINGS)


if __name__ == "__main__":
    main()
