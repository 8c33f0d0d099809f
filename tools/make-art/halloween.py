"""The Halloween level's pictures: a friendly ghost's kitchen in a pumpkin patch at night."""

import math

from art_common import (Look, WINDOW_GLASS, bell_pepper, cabinets, wall_bands, button_frame, cheese_melted, eye_parts, ladle_full, open_mouth,
                        order_card, outline, oven_mouth, paw_parts, pizza_slice, pot_handles, pot_sauce, rotated,
                        sauce_layer, shelves, shiny_pupil, star, svg, window, write_level)

THEME = "halloween"
INK = "#2b1b3d"
O10, O8, O6, O5 = (outline(INK, w) for w in (10, 8, 6, 5))

ORANGE, ORANGE_LIGHT, ORANGE_DARK = "#f7872a", "#ffb45a", "#d8651a"
PURPLE, PURPLE_DARK, PURPLE_LIGHT = "#6a4a9c", "#4a3178", "#8c6cc0"
NIGHT, MOON = "#2e2456", "#ffe680"
GREEN, GREEN_DARK = "#6cc04a", "#3f8a3a"
CHEESE, CHEESE_SHADE = "#fbf8ef", "#ddd6ea"
GHOST, GHOST_SHADE = "#fbf9ff", "#ddd3f3"


def pumpkin(cx, cy, w, h, face=False, glow="#ffd23a"):
    """A round pumpkin of ribs with a curly stem, optionally carved into a smiling lantern."""
    ribs = ""
    for dx, rw in ((-0.22, 0.28), (0.22, 0.28), (0, 0.3)):
        ribs += (f'<ellipse cx="{cx + dx * w:.1f}" cy="{cy:.1f}" rx="{rw * w:.1f}" ry="{h / 2:.1f}" '
                 f'fill="{ORANGE}" {O8}/>')
    shine = (f'<path d="M{cx - 0.36 * w:.1f} {cy - 0.18 * h:.1f} C{cx - 0.34 * w:.1f} {cy - 0.32 * h:.1f} '
             f'{cx - 0.26 * w:.1f} {cy - 0.4 * h:.1f} {cx - 0.16 * w:.1f} {cy - 0.42 * h:.1f}" fill="none" '
             f'stroke="{ORANGE_LIGHT}" stroke-width="{max(4, w * 0.05):.0f}" stroke-linecap="round"/>')
    stem = (f'<path d="M{cx - 0.05 * w:.1f} {cy - 0.44 * h:.1f} C{cx - 0.06 * w:.1f} {cy - 0.58 * h:.1f} '
            f'{cx:.1f} {cy - 0.66 * h:.1f} {cx + 0.1 * w:.1f} {cy - 0.68 * h:.1f} L{cx + 0.08 * w:.1f} '
            f'{cy - 0.44 * h:.1f} Z" fill="{GREEN_DARK}" {O6}/>')
    carved = ""
    if face:
        ex, ey, s = 0.17 * w, cy - 0.08 * h, 0.1 * w
        carved = (f'<path d="M{cx - ex - s:.1f} {ey + s * 0.6:.1f} L{cx - ex:.1f} {ey - s:.1f} '
                  f'L{cx - ex + s:.1f} {ey + s * 0.6:.1f} Z M{cx + ex - s:.1f} {ey + s * 0.6:.1f} '
                  f'L{cx + ex:.1f} {ey - s:.1f} L{cx + ex + s:.1f} {ey + s * 0.6:.1f} Z" fill="{glow}" {O5}/>'
                  f'<path d="M{cx - 0.28 * w:.1f} {cy + 0.1 * h:.1f} C{cx - 0.16 * w:.1f} {cy + 0.34 * h:.1f} '
                  f'{cx + 0.16 * w:.1f} {cy + 0.34 * h:.1f} {cx + 0.28 * w:.1f} {cy + 0.1 * h:.1f} '
                  f'L{cx + 0.1 * w:.1f} {cy + 0.16 * h:.1f} L{cx:.1f} {cy + 0.08 * h:.1f} '
                  f'L{cx - 0.1 * w:.1f} {cy + 0.16 * h:.1f} Z" fill="{glow}" {O5}/>')
    return stem + ribs + shine + carved


def bat(cx, cy, s, fill="#3a2a52"):
    wing = (f"M{cx} {cy} C{cx - 14 * s} {cy - 16 * s} {cx - 34 * s} {cy - 14 * s} {cx - 44 * s} {cy - 4 * s} "
            f"C{cx - 36 * s} {cy - 2 * s} {cx - 34 * s} {cy + 6 * s} {cx - 36 * s} {cy + 10 * s} "
            f"C{cx - 28 * s} {cy + 4 * s} {cx - 22 * s} {cy + 6 * s} {cx - 18 * s} {cy + 12 * s} "
            f"C{cx - 14 * s} {cy + 6 * s} {cx - 8 * s} {cy + 6 * s} {cx} {cy + 8 * s} ")
    right = (f"C{cx + 8 * s} {cy + 6 * s} {cx + 14 * s} {cy + 6 * s} {cx + 18 * s} {cy + 12 * s} "
             f"C{cx + 22 * s} {cy + 6 * s} {cx + 28 * s} {cy + 4 * s} {cx + 36 * s} {cy + 10 * s} "
             f"C{cx + 34 * s} {cy + 6 * s} {cx + 36 * s} {cy - 2 * s} {cx + 44 * s} {cy - 4 * s} "
             f"C{cx + 34 * s} {cy - 14 * s} {cx + 14 * s} {cy - 16 * s} {cx} {cy} Z")
    return (f'<path d="{wing}{right}" fill="{fill}" {outline(INK, max(3, 5 * s))}/>'
            f'<ellipse cx="{cx}" cy="{cy + 2 * s}" rx="{10 * s}" ry="{12 * s}" fill="{fill}" '
            f'{outline(INK, max(3, 5 * s))}/>'
            f'<path d="M{cx - 8 * s} {cy - 6 * s} L{cx - 6 * s} {cy - 16 * s} L{cx - 2 * s} {cy - 8 * s} '
            f'M{cx + 8 * s} {cy - 6 * s} L{cx + 6 * s} {cy - 16 * s} L{cx + 2 * s} {cy - 8 * s}" '
            f'fill="{fill}" {outline(INK, max(2, 4 * s))}/>'
            f'<circle cx="{cx - 4 * s}" cy="{cy}" r="{2.6 * s}" fill="#ffe680"/>'
            f'<circle cx="{cx + 4 * s}" cy="{cy}" r="{2.6 * s}" fill="#ffe680"/>')


def kitchen_wall():
    body = wall_bands(PURPLE, PURPLE_DARK)
    for x in range(0, 2000, 125):
        shade = PURPLE if (x // 125) % 2 else "#7352a6"
        body.append(f'<rect x="{x}" y="600" width="125" height="508" fill="{shade}"/>')
        body.append(f'<path d="M{x} 600 V1108" stroke="#523a82" stroke-width="6"/>')
        body.append(f'<path d="M{x} 0 V600" stroke="#3b2766" stroke-width="6"/>')
        body.append(f'<circle cx="{x + 62}" cy="{640 + (x * 7) % 400}" r="9" fill="none" stroke="#523a82" '
                    'stroke-width="5"/>')
    body.append('<path d="M0 600 H2000" stroke="#3b2766" stroke-width="10"/>')
    # a friendly cobweb in the corner
    web = ""
    for a in range(9, 90, 18):
        r = math.radians(a)
        web += f"M0 600 L{260 * math.cos(r):.0f} {600 + 260 * math.sin(r):.0f} "
    for rad in (80, 150, 220):
        pts = [(rad * math.cos(math.radians(a)), 600 + rad * math.sin(math.radians(a))) for a in range(9, 90, 18)]
        web += f"M{pts[0][0]:.0f} {pts[0][1]:.0f} " + " ".join(
            f"Q{(p[0] + q[0]) / 2 * 0.9:.0f} {600 + ((p[1] + q[1]) / 2 - 600) * 0.9:.0f} {q[0]:.0f} {q[1]:.0f}"
            for p, q in zip(pts, pts[1:])) + " "
    body.append(f'<path d="{web}" fill="none" stroke="#d8cdf0" stroke-width="5" stroke-linecap="round" '
                'opacity="0.8"/>')
    # the window onto the night-time pumpkin patch
    body.append('<g transform="translate(40 560)">')
    view = []
    view.append(f'<path d="{WINDOW_GLASS}" fill="{NIGHT}"/>')
    for sx, sy, sr in ((250, 200, 8), (300, 130, 6), (470, 280, 7), (280, 280, 5), (400, 110, 5)):
        view.append(f'<path d="{star(sx, sy, sr * 1.8, sr * 0.8)}" fill="#fff3b0"/>')
    view.append(f'<circle cx="430" cy="190" r="56" fill="{MOON}" stroke="#f0c840" stroke-width="8"/>')
    view.append('<circle cx="412" cy="176" r="10" fill="#f6d860"/><circle cx="446" cy="214" r="7" fill="#f6d860"/>')
    view.append(bat(320, 180, 1.1) + bat(470, 120, 0.8))
    view.append('<path d="M210 450 V370 C290 336 360 340 420 360 C460 346 490 344 510 350 V450 Z" fill="#2f6a3a"/>')
    view.append('<path d="M230 392 V350 M262 392 V344 M294 392 V350 M226 360 H300" stroke="#7a5a3a" '
                'stroke-width="8" stroke-linecap="round"/>')
    view.append(pumpkin(330, 410, 70, 50) + pumpkin(440, 404, 56, 42) + pumpkin(250, 424, 44, 34))
    body.append(window(LOOK, "#4a3020", "#6a4428", "".join(view)))
    body.append(pumpkin(200, 440, 70, 56, face=True) + pumpkin(530, 446, 52, 44, face=True))
    scallop = "".join(f" Q{x + 25} 196 {x + 50} 176" for x in range(160, 560, 50))
    body.append(f'<path d="M168 110 C250 70 470 70 552 110 L560 176 {scallop[1:]} L160 176 Z" fill="{GREEN}" '
                f'{O8}/>'.replace("L560 176  Q", "L560 176 Q"))
    body.append('<path d="M190 116 C260 90 460 90 530 116" fill="none" stroke="#ffb45a" stroke-width="10" '
                'stroke-dasharray="2 26" stroke-linecap="round"/>')
    # a dangling spider who waves
    body.append('<path d="M650 0 V190" stroke="#d8cdf0" stroke-width="4"/>')
    legs = "".join(f"M650 {226 + dy} C{650 + side * 40} {206 + dy} {650 + side * 56} {226 + dy} {650 + side * 62} "
                   f"{250 + dy}" for side in (-1, 1) for dy in (-14, 0, 14, 28))
    body.append(f'<path d="{legs}" fill="none" {O6}/>')
    body.append(f'<circle cx="650" cy="230" r="40" fill="#3a2a52" {O8}/>')
    body.append('<circle cx="636" cy="222" r="11" fill="#ffffff"/><circle cx="664" cy="222" r="11" fill="#ffffff"/>')
    body.append(f'<circle cx="638" cy="224" r="5" fill="{INK}"/><circle cx="662" cy="224" r="5" fill="{INK}"/>')
    body.append('<path d="M638 246 C644 254 656 254 662 246" fill="none" stroke="#ffb45a" stroke-width="5" '
                'stroke-linecap="round"/>')
    # bunting of orange, black and green flags
    flags = ""
    for i, x in enumerate(range(760, 1400, 80)):
        y = 40 + 30 * math.sin(math.pi * (x - 760) / 640)
        colour = (ORANGE, "#3a2a52", GREEN)[i % 3]
        flags += f'<path d="M{x} {y:.0f} L{x + 70} {y + 4:.0f} L{x + 36} {y + 80:.0f} Z" fill="{colour}" {O6}/>'
    body.append('<path d="M740 36 C900 90 1260 90 1420 36" fill="none" stroke="#2b1b3d" stroke-width="6"/>')
    body.append(flags)
    # hanging lantern where the Original hangs its pan
    body.append('<path d="M1500 40 V240" stroke="#2b1b3d" stroke-width="6"/>')
    body.append(pumpkin(1500, 330, 200, 160, face=True))
    # shelf of potions and sweets
    body.append(shelves(LOOK, "#6a4428"))
    body.append(f'<path d="M1668 250 C1650 200 1670 170 1680 160 V130 H1704 V160 C1716 170 1734 200 1716 250 Z" '
                f'fill="{GREEN}" {O8}/><circle cx="1684" cy="212" r="7" fill="#c8f0a0"/>'
                '<circle cx="1700" cy="190" r="5" fill="#c8f0a0"/>')
    body.append(f'<rect x="1750" y="160" width="60" height="90" rx="14" fill="#e0d4f4" {O8}/>'
                '<rect x="1760" y="200" width="40" height="38" rx="8" fill="#ff9a3c"/>'
                f'<rect x="1744" y="146" width="72" height="22" rx="8" fill="{PURPLE_LIGHT}" {O6}/>')
    body.append(pumpkin(1850, 222, 62, 50))
    body.append(f'<path d="M1668 430 C1660 390 1680 350 1710 344 C1740 350 1760 390 1752 430 Z" '
                f'fill="{PURPLE_LIGHT}" {O8}/><path d="M1696 344 V316 H1724 V344" fill="#6a4428" {O6}/>')
    body.append(f'<path d="M1790 430 L1800 360 H1870 L1880 430 Z" fill="#ffffff" {O8}/>'
                '<path d="M1796 400 H1874" stroke="#ff9a3c" stroke-width="14"/>'
                '<path d="M1798 380 H1872" stroke="#ffe680" stroke-width="10"/>')
    body.append('</g>')
    # checked tiles under the counter
    body.append('<rect x="0" y="1108" width="2000" height="842" fill="#3b2766"/>')
    for row, y in enumerate(range(1126, 1950, 120)):
        for col, x in enumerate(range(-60 if row % 2 else 6, 2000, 125)):
            colour = "#f08a2a" if (row + col) % 2 else "#7b56b0"
            body.append(f'<rect x="{x}" y="{y}" width="108" height="108" rx="14" fill="{colour}" '
                        'stroke="#2b1b3d" stroke-width="4"/>')
            if (row + col) % 4 == 1:
                body.append(f'<path d="M{x + 54} {y + 28} L{x + 80} {y + 54} L{x + 54} {y + 80} L{x + 28} {y + 54} Z" '
                            'fill="#ffe0a0" stroke="#2b1b3d" stroke-width="4"/>')
    return svg(2000, 1950, "\n".join(body))


def counter():
    def dress(i, x):
        return (f'<path d="M{x + 40} 190 C{x + 90} 200 {x + 150} 180 {x + 205} 192 M{x + 60} 300 C{x + 110} 290 '
                f'{x + 160} 312 {x + 195} 300 M{x + 50} 520 C{x + 110} 510 {x + 160} 530 {x + 200} 518" '
                'fill="none" stroke="#5b4585" stroke-width="5" stroke-linecap="round"/>'
                + pumpkin(x + 125, 262 + 30 * (i % 2), 64, 50))

    body = cabinets(LOOK, ("#3f2c5e", "#47336a"), dress)
    body.append(f'<rect x="-10" y="110" width="2020" height="28" fill="#8a3f10" {O8}/>')
    body.append(f'<rect x="-10" y="8" width="2020" height="108" fill="{ORANGE}" {O8}/>')
    body.append(f'<path d="M0 40 C300 30 600 50 900 38 C1200 28 1500 48 2000 40" fill="none" stroke="{ORANGE_DARK}" '
                'stroke-width="5"/>')
    body.append(f'<path d="M0 80 C250 90 700 70 1000 84 C1300 96 1600 76 2000 80" fill="none" '
                f'stroke="{ORANGE_DARK}" stroke-width="5"/>')
    body.append(f'<path d="M0 22 H2000" stroke="{ORANGE_LIGHT}" stroke-width="6"/>')
    return svg(2000, 720, "\n".join(body))


# --- sauce: pumpkin purée in a cauldron -------------------------------------------------

SAUCE, SAUCE_LIGHT, SAUCE_DARK = "#f59a22", "#ffc565", "#d9741a"
LOOK = Look(INK, SAUCE, SAUCE_LIGHT, SAUCE_DARK, "#fffdf4", "#e2dcc8", ("#ffffff", CHEESE, "#f0ebf8"), PURPLE,
            shred_ink="#8a7aa8")


def sauce_pot():
    return svg(320, 260, f"""
  <path d="M70 220 L56 252 M250 220 L264 252" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>
  {pot_handles(LOOK)}
  <path d="M34 80 C20 150 60 236 160 238 C260 236 300 150 286 80 Z" fill="#3f3658" {O8}/>
  <path d="M62 116 C58 150 70 186 92 206" fill="none" stroke="#6c6090" stroke-width="14" stroke-linecap="round"/>
  <path d="M120 196 C130 210 150 214 164 206" fill="none" stroke="#6c6090" stroke-width="8" stroke-linecap="round"/>
  {pot_sauce(LOOK, "#5b4f7e")}
  <circle cx="204" cy="78" r="10" fill="{SAUCE_LIGHT}" stroke="{SAUCE_DARK}" stroke-width="4"/>
  <circle cx="130" cy="90" r="6" fill="{SAUCE_LIGHT}"/>
  <path d="M196 44 C190 30 204 22 198 8 M226 52 C222 40 232 34 228 22" fill="none" stroke="#b8f08a" stroke-width="7" stroke-linecap="round" opacity="0.8"/>
  <path d="M244 106 C246 120 254 124 252 134" fill="none" stroke="{SAUCE}" stroke-width="12" stroke-linecap="round"/>
""")


# --- cheese: white cheese ---------------------------------------------------------------

def cheese_block():
    return svg(220, 160, f"""
  <path d="M14 62 L120 14 L206 52 L206 136 C206 144 200 148 192 148 H26 C18 148 14 144 14 136 Z" fill="{CHEESE}" {O8}/>
  <path d="M14 62 L120 14 L206 52 L100 70 Z" fill="#ffffff" {O8}/>
  <path d="M100 70 V148" stroke="{INK}" stroke-width="6"/>
  <path d="M110 76 V140 M30 80 V136" stroke="{CHEESE_SHADE}" stroke-width="8" stroke-linecap="round"/>
  <g fill="{CHEESE_SHADE}" {O5}><ellipse cx="54" cy="104" rx="12" ry="10"/><ellipse cx="152" cy="98" rx="14" ry="12"/><ellipse cx="178" cy="128" rx="8" ry="7"/></g>
  <ellipse cx="134" cy="126" rx="9" ry="8" fill="{CHEESE_SHADE}" {O5}/>
""")


# --- toppings ---------------------------------------------------------------------------

def topping_bat(v):
    """A black olive ring with bat wings and ears."""
    angle = (0, -20, 25)[v]
    fill = ("#3a2a52", "#4a3568", "#332448")[v]
    wing = ("M40 50 C30 34 12 34 4 44 C12 46 12 54 10 60 C18 56 24 58 26 66 C30 60 36 60 40 64 Z "
            "M70 50 C80 34 98 34 106 44 C98 46 98 54 100 60 C92 56 86 58 84 66 C80 60 74 60 70 64 Z")
    body = (f'<path d="{wing}" fill="{fill}" {O5}/>'
            f'<path d="M42 36 L44 22 L52 32 Z M68 36 L66 22 L58 32 Z" fill="{fill}" {O5}/>'
            f'<path d="M29 55 A26 26 0 1 0 81 55 A26 26 0 1 0 29 55 Z M45 58 A10 10 0 1 1 65 58 A10 10 0 1 1 45 58 Z" '
            f'fill="{fill}" fill-rule="evenodd" {O6}/>'
            '<path d="M36 46 A20 20 0 0 1 50 34" fill="none" stroke="#7a6a9a" stroke-width="5" stroke-linecap="round"/>'
            '<circle cx="47" cy="44" r="3.5" fill="#ffe680"/><circle cx="63" cy="44" r="3.5" fill="#ffe680"/>')
    return svg(110, 110, rotated(body, angle, 55, 55))


def topping_spider(v):
    angle = (0, 35, -30)[v]
    legs = "".join(f"M55 55 L{55 + 46 * math.cos(math.radians(a)):.0f} {55 + 46 * math.sin(math.radians(a)):.0f} "
                   for a in (-160, -130, -50, -20, 20, 50, 130, 160))
    body = (f'<path d="{legs}" fill="none" {outline(INK, 6)}/>'
            f'<circle cx="55" cy="55" r="32" fill="#a8281f" {O6}/>'
            '<circle cx="55" cy="55" r="25" fill="#d8433a"/>'
            '<circle cx="42" cy="66" r="4" fill="#ffd6c8"/><circle cx="68" cy="68" r="5" fill="#ffd6c8"/>'
            '<circle cx="56" cy="74" r="3" fill="#ffd6c8"/>'
            '<circle cx="46" cy="48" r="8" fill="#ffffff"/><circle cx="64" cy="48" r="8" fill="#ffffff"/>'
            f'<circle cx="47" cy="50" r="4" fill="{INK}"/><circle cx="63" cy="50" r="4" fill="{INK}"/>')
    return svg(110, 110, rotated(body, angle, 55, 55))


def topping_eyeball(v):
    iris = ("#4aa2e8", "#5cc05a", "#a070e0")[v]
    dx, dy = ((0, 0), (6, -4), (-6, 5))[v]
    body = (f'<circle cx="55" cy="55" r="42" fill="{CHEESE}" {O6}/>'
            f'<path d="M26 40 C30 30 38 24 46 20" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
            '<path d="M20 62 C28 64 30 72 26 78 M88 44 C82 50 84 58 92 60" fill="none" stroke="#f28a9a" '
            'stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="{55 + dx}" cy="{55 + dy}" r="20" fill="{iris}" {outline(INK, 4)}/>'
            f'<circle cx="{55 + dx}" cy="{55 + dy}" r="10" fill="{INK}"/>'
            f'<circle cx="{49 + dx}" cy="{49 + dy}" r="5" fill="#ffffff"/>')
    return svg(110, 110, body)


def topping_pumpkin(v):
    angle = (0, 40, -35)[v]
    if v == 2:
        body = (f'<path d="M6 78 C12 20 98 20 104 78 C84 94 26 94 6 78 Z" fill="{ORANGE}" {O6}/>'
                f'<path d="M18 72 C28 38 82 38 92 72" fill="none" stroke="#ffd89a" stroke-width="12" '
                'stroke-linecap="round"/>'
                '<g fill="#fff2c8" stroke="#e8b440" stroke-width="2"><ellipse cx="36" cy="68" rx="5" ry="8"/>'
                '<ellipse cx="55" cy="62" rx="5" ry="8"/><ellipse cx="74" cy="68" rx="5" ry="8"/></g>')
    else:
        body = (f'<circle cx="55" cy="55" r="44" fill="{ORANGE}" {O6}/>'
                '<circle cx="55" cy="55" r="33" fill="#ffc47a"/>'
                '<circle cx="55" cy="55" r="14" fill="#ffe0a8"/>'
                '<g fill="#fff2c8" stroke="#e8b440" stroke-width="2">'
                '<ellipse cx="55" cy="34" rx="4" ry="7"/><ellipse cx="55" cy="76" rx="4" ry="7"/>'
                '<ellipse cx="34" cy="55" rx="7" ry="4"/><ellipse cx="76" cy="55" rx="7" ry="4"/>'
                '<ellipse cx="40" cy="40" rx="4" ry="6" transform="rotate(-45 40 40)"/>'
                '<ellipse cx="70" cy="70" rx="4" ry="6" transform="rotate(-45 70 70)"/></g>')
    return svg(110, 110, rotated(body, angle, 55, 55))


GHOST_RING = ("M55 12 C80 12 94 30 94 54 V92 L84 84 L74 94 L64 84 L55 94 L46 84 L36 94 L26 84 L16 92 V54 "
              "C16 30 30 12 55 12 Z")


def topping_ghost_pepper(v):
    angle = (0, -18, 16)[v]
    mouth = ('<ellipse cx="55" cy="64" rx="7" ry="9" fill="#4a2a5a"/>',
             '<path d="M46 62 C50 70 60 70 64 62" fill="none" stroke="#4a2a5a" stroke-width="5" stroke-linecap="round"/>',
             '<path d="M46 64 H64" stroke="#4a2a5a" stroke-width="5" stroke-linecap="round"/>')[v]
    body = (f'<path d="{GHOST_RING}" fill="#f4f1e6" {O6}/>'
            '<path d="M55 22 C74 22 84 36 84 54 V76 C60 70 50 70 26 76 V54 C26 36 36 22 55 22 Z" fill="#ffffff" '
            'stroke="#e2dcc8" stroke-width="4"/>'
            '<circle cx="44" cy="48" r="7" fill="#4a2a5a"/><circle cx="66" cy="48" r="7" fill="#4a2a5a"/>'
            '<circle cx="42" cy="45" r="2.5" fill="#ffffff"/><circle cx="64" cy="45" r="2.5" fill="#ffffff"/>'
            + mouth + '<ellipse cx="36" cy="60" rx="5" ry="3" fill="#ffb0c0"/>'
            '<ellipse cx="74" cy="60" rx="5" ry="3" fill="#ffb0c0"/>')
    return svg(110, 110, rotated(body, angle, 55, 55))


def topping_candy_corn(v):
    angle = (0, 28, -26)[v]
    corn = (f'<path d="M55 12 C62 12 90 78 90 86 C90 98 20 98 20 86 C20 78 48 12 55 12 Z" fill="#ffffff" {O6}/>'
            '<clipPath id="corn"><path d="M55 12 C62 12 90 78 90 86 C90 98 20 98 20 86 C20 78 48 12 55 12 Z"/></clipPath>'
            '<g clip-path="url(#corn)"><rect x="0" y="64" width="110" height="40" fill="#ffd23a"/>'
            '<rect x="0" y="40" width="110" height="26" fill="#ff8a1e"/></g>'
            f'<path d="M55 12 C62 12 90 78 90 86 C90 98 20 98 20 86 C20 78 48 12 55 12 Z" fill="none" {O6}/>'
            '<path d="M42 56 C44 48 48 38 52 30" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    return svg(110, 110, rotated(corn, angle, 55, 55))


# Each topping takes the place, and the file names, of one of the Original's six kinds; the
# vegetables cut on the board become the toppings of their kind's place.
TOPPINGS = {
    "olive": topping_bat,
    "salami": topping_spider,
    "mushroom": topping_eyeball,
    "tomato": topping_pumpkin,
    "pepper": topping_ghost_pepper,
    "basil": topping_candy_corn,
}


# --- the vegetables on the cutting board ------------------------------------------------

def whole_pumpkin():
    return svg(220, 200, pumpkin(110, 118, 196, 140))


def half_pumpkin():
    return svg(220, 200, f"""
  <path d="M110 20 C180 20 210 66 208 106 C206 156 160 184 110 184 C60 184 14 156 12 106 C10 66 40 20 110 20 Z" fill="{ORANGE}" {O8}/>
  <path d="M110 40 C166 40 188 76 186 106 C184 144 150 164 110 164 C70 164 36 144 34 106 C32 76 54 40 110 40 Z" fill="#ffc47a"/>
  <path d="M110 62 C146 62 160 86 160 106 C160 130 140 144 110 144 C80 144 60 130 60 106 C60 86 74 62 110 62 Z" fill="#ffe0a8"/>
  <g fill="#fff2c8" stroke="#e8b440" stroke-width="3"><ellipse cx="86" cy="92" rx="7" ry="11" transform="rotate(20 86 92)"/><ellipse cx="134" cy="92" rx="7" ry="11" transform="rotate(-20 134 92)"/><ellipse cx="98" cy="126" rx="11" ry="7"/><ellipse cx="124" cy="126" rx="11" ry="7"/><ellipse cx="110" cy="104" rx="6" ry="9"/></g>
""")


def whole_eyeball():
    return svg(220, 200, f"""
  <ellipse cx="110" cy="112" rx="96" ry="82" fill="{CHEESE}" {O8}/>
  <path d="M40 84 C50 62 70 46 96 40" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>
  <path d="M30 128 C44 130 48 146 40 156 M186 92 C172 100 176 114 192 118 M150 176 C150 164 162 158 170 162" fill="none" stroke="#f28a9a" stroke-width="5" stroke-linecap="round"/>
  <circle cx="118" cy="110" r="42" fill="#4aa2e8" {O8}/>
  <circle cx="118" cy="110" r="20" fill="{INK}"/>
  <circle cx="104" cy="96" r="10" fill="#ffffff"/>
""")


def half_eyeball():
    return svg(220, 200, f"""
  <ellipse cx="110" cy="104" rx="96" ry="82" fill="{CHEESE}" {O8}/>
  <ellipse cx="110" cy="104" rx="76" ry="64" fill="#ffffff" stroke="{CHEESE_SHADE}" stroke-width="6"/>
  <circle cx="110" cy="104" r="30" fill="#9fd0f6" stroke="#4aa2e8" stroke-width="8"/>
  <circle cx="110" cy="104" r="12" fill="#5a6a8a"/>
  <path d="M52 76 C60 62 72 54 86 50" fill="none" stroke="{CHEESE_SHADE}" stroke-width="6" stroke-linecap="round"/>
""")


def whole_ghost_pepper():
    face = """
  <ellipse cx="74" cy="120" rx="13" ry="17" fill="#4a2a5a"/><ellipse cx="128" cy="120" rx="13" ry="17" fill="#4a2a5a"/>
  <circle cx="70" cy="114" r="5" fill="#ffffff"/><circle cx="124" cy="114" r="5" fill="#ffffff"/>
  <ellipse cx="101" cy="164" rx="14" ry="18" fill="#4a2a5a"/>
  <ellipse cx="56" cy="146" rx="10" ry="6" fill="#ffb0c0"/><ellipse cx="146" cy="146" rx="10" ry="6" fill="#ffb0c0"/>
"""
    return bell_pepper(LOOK, "#f6f3e8", "#e2dcc8", "#ffffff", GREEN_DARK, face)


def half_ghost_pepper():
    return svg(200, 240, f"""
  <path d="{GHOST_RING}" transform="translate(-10 -10) scale(2.0)" fill="#f4f1e6" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>
  <path d="M55 22 C74 22 84 36 84 54 V76 C60 70 50 70 26 76 V54 C26 36 36 22 55 22 Z" transform="translate(-10 -10) scale(2.0)" fill="#ffffff" stroke="#e2dcc8" stroke-width="2"/>
  <g fill="#ffe9a8" stroke="#e8c46a" stroke-width="3"><circle cx="90" cy="110" r="8"/><circle cx="112" cy="112" r="8"/><circle cx="98" cy="132" r="8"/><circle cx="118" cy="134" r="7"/><circle cx="82" cy="134" r="7"/></g>
""")


# --- the friendly ghost, in the chef cat's parts ----------------------------------------

def character():
    parts = {}
    parts["cat_body"] = svg(600, 700, f"""
  <path d="M140 420 C120 520 110 600 112 684 L150 660 L190 690 L230 662 L270 692 L300 664 L330 692 L370 662 L410 690 L450 660 L488 684 C490 600 480 520 460 420 Z" fill="{GHOST}" {O8}/>
  <path d="M160 500 C152 560 150 610 154 650" fill="none" stroke="{GHOST_SHADE}" stroke-width="16" stroke-linecap="round"/>
  <path d="M440 500 C448 560 450 610 446 650" fill="none" stroke="{GHOST_SHADE}" stroke-width="16" stroke-linecap="round"/>
  <path d="M196 452 C260 476 340 476 404 452 L408 486 C340 508 260 508 192 486 Z" fill="{ORANGE}" {O8}/>
  <path d="M220 470 H236 M268 478 H284 M316 478 H332 M364 470 H380" stroke="#3a2a52" stroke-width="8" stroke-linecap="round"/>
  <rect x="250" y="540" width="100" height="86" rx="18" fill="#ffffff" {O6}/>
  <path d="M256 560 H344" stroke="{PURPLE}" stroke-width="12"/>
  <path d="M256 580 H344" stroke="{ORANGE}" stroke-width="10"/>
  {pumpkin(300, 600, 40, 30)}
""")
    parts["cat_head"] = svg(600, 700, f"""
  <path d="M300 150 C410 150 476 230 476 330 C476 400 460 440 450 470 H150 C140 440 124 400 124 330 C124 230 190 150 300 150 Z" fill="{GHOST}"/>
  <path d="M150 470 C140 440 124 400 124 330 C124 230 190 150 300 150 C410 150 476 230 476 330 C476 400 460 440 450 470" fill="none" {O8}/>
  <path d="M170 260 C190 214 230 186 270 176" fill="none" stroke="#ffffff" stroke-width="18" stroke-linecap="round"/>
  <path d="M440 300 C446 340 444 380 432 420" fill="none" stroke="{GHOST_SHADE}" stroke-width="16" stroke-linecap="round"/>
  <ellipse cx="196" cy="384" rx="28" ry="16" fill="#ffb0c8" opacity="0.8"/>
  <ellipse cx="404" cy="384" rx="28" ry="16" fill="#ffb0c8" opacity="0.8"/>
""")
    parts.update(eye_parts(LOOK, 310, 40, 48, lambda cx: shiny_pupil(cx, 318, 24, 31, "#3a2452", 9)))
    parts["cat_mouth_closed"] = svg(600, 700, f"""
  <path d="M266 392 C280 416 320 416 334 392" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
""")
    parts["cat_mouth_open"] = open_mouth(LOOK, "#4a2060", 388, 460, 44)
    paw = (f'<path d="M194 470 C150 486 130 530 144 570 C154 596 186 604 206 590 C226 576 224 548 212 526 '
           f'C204 510 210 490 214 478 Z" fill="{GHOST}" {O8}/>'
           f'<path d="M156 560 C164 576 180 582 194 580" fill="none" stroke="{GHOST_SHADE}" stroke-width="10" '
           'stroke-linecap="round"/>')
    parts.update(paw_parts(paw))
    parts["cat_hat"] = svg(600, 700, f"""
  <path d="M206 200 C230 150 250 80 290 40 C320 12 372 10 404 30 C372 36 350 60 340 100 C332 140 356 176 392 202 Z" fill="{PURPLE}" {O8}/>
  <path d="M300 70 C280 100 270 140 262 180" fill="none" stroke="{PURPLE_LIGHT}" stroke-width="12" stroke-linecap="round"/>
  <path d="M150 214 C190 196 410 196 450 214 C470 224 450 238 420 236 C340 230 260 230 180 236 C150 238 130 224 150 214 Z" fill="{PURPLE_DARK}" {O8}/>
  <path d="M214 196 C270 184 330 184 388 196 L392 214 C330 206 270 206 210 214 Z" fill="{ORANGE}" {O6}/>
  <path d="{star(300, 130, 22, 10)}" fill="#ffe680" {O5}/>
""")
    return parts


# --- oven: a big carved pumpkin ---------------------------------------------------------

def oven():
    ribs = "".join(
        f'<path d="M{350 + dx} 84 C{350 + dx * 1.9} 150 {350 + dx * 1.9} 520 {350 + dx} 608" fill="none" '
        f'stroke="{ORANGE_DARK}" stroke-width="8" stroke-linecap="round"/>' for dx in (-200, -110, 110, 200))
    return svg(700, 620, f"""
  <path d="M300 74 C296 40 310 14 340 6 L372 12 C352 26 350 50 356 76 Z" fill="{GREEN_DARK}" {O8}/>
  <path d="M372 40 C400 20 440 30 446 58 C430 44 404 44 386 56" fill="none" stroke="{GREEN}" stroke-width="10" stroke-linecap="round"/>
  <path d="M40 612 V300 C40 130 180 64 350 64 C520 64 660 130 660 300 V612 Z" fill="{ORANGE}"/>
  <clipPath id="pumpkinOven"><path d="M40 612 V300 C40 130 180 64 350 64 C520 64 660 130 660 300 V612 Z"/></clipPath>
  <g clip-path="url(#pumpkinOven)">{ribs}
  <path d="M70 300 C70 200 130 130 210 110" fill="none" stroke="{ORANGE_LIGHT}" stroke-width="22" stroke-linecap="round"/>
  </g>
  <path d="M40 612 V300 C40 130 180 64 350 64 C520 64 660 130 660 300 V612 Z" fill="none" {O10}/>
  <path d="M170 206 L236 96 L300 206 Z M400 206 L464 96 L530 206 Z" fill="#ffd23a" {O8}/>
  {oven_mouth(LOOK, "#f8b04a", "#c8c0d8")}
  <path d="M280 244 L304 270 L328 244 Z M372 244 L396 270 L420 244 Z" fill="#f8b04a"/>
  <path d="M90 560 H610" stroke="{ORANGE_DARK}" stroke-width="8" stroke-linecap="round"/>
""")


def oven_fire():
    return svg(300, 160, f"""
  <path d="M20 150 C10 110 40 90 50 60 C60 90 70 96 80 80 C84 50 100 30 120 10 C122 50 140 70 150 60 C160 40 170 30 180 22 C186 60 200 80 214 66 C222 52 236 44 250 40 C246 80 270 100 280 150 Z" fill="#7a4ae0" {O8}/>
  <path d="M50 150 C44 124 62 110 70 96 C78 114 90 116 98 100 C104 80 116 66 130 54 C134 86 146 104 160 94 C170 80 180 74 190 70 C192 100 210 112 224 104 C228 124 240 136 250 150 Z" fill="#ff8a1e"/>
  <path d="M96 150 C94 132 108 124 116 110 C124 126 136 128 144 116 C152 104 160 98 170 94 C172 118 188 130 200 150 Z" fill="#ffe680"/>
  <path d="M20 150 H280" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
""")


# --- the order card and the finished slice -------------------------------------------

def slice_toppings():
    eye = (f'<circle cx="112" cy="124" r="22" fill="{CHEESE}" {O6}/><circle cx="114" cy="124" r="10" fill="#4aa2e8"/>'
           f'<circle cx="114" cy="124" r="5" fill="{INK}"/>')
    return (eye + bat(166, 122, 0.55) +
            f'<circle cx="136" cy="196" r="18" fill="{ORANGE}" {O6}/><circle cx="136" cy="196" r="9" fill="#ffe0a8"/>'
            f'<path d="M80 168 L92 146 L104 168 Z" fill="#ff8a1e" {O5}/>')


def main():
    pictures = {
        "kitchen_wall": kitchen_wall(),
        "counter": counter(),
        "sauce_pot": sauce_pot(),
        "ladle_full": ladle_full(LOOK),
        "pizza_sauce_layer": sauce_layer(LOOK),
        "cheese_block": cheese_block(),
        "pizza_cheese_melted": cheese_melted(LOOK, "#e8e2f2", "#ffffff"),
        "tomato": whole_pumpkin(),
        "tomato_half": half_pumpkin(),
        "mushroom": whole_eyeball(),
        "mushroom_half": half_eyeball(),
        "pepper": whole_ghost_pepper(),
        "pepper_half": half_ghost_pepper(),
        "oven": oven(),
        "oven_fire": oven_fire(),
        "topping_button_frame": button_frame(LOOK, "#2f2048", ORANGE, "#efe6fb", ORANGE_DARK),
        "order_card": order_card(LOOK, "#2f2048", "#fbf6ff", PURPLE, "#e6dcf4",
                                 '<path d="M40 34 H150 M210 34 H320" stroke="#f7872a" stroke-width="10" '
                                 'stroke-linecap="round" stroke-dasharray="18 14"/>' + pumpkin(180, 36, 34, 26)),
        "pizza_slice": pizza_slice(LOOK, slice_toppings()),
    }
    pictures.update(character())
    write_level(THEME, LOOK, pictures, TOPPINGS)


if __name__ == "__main__":
    main()
