"""Small drawing helpers shared by the level art scripts: SVG files, outlines, baked colours."""

import math
import pathlib
import re

from fold_opacity import fold_opacity

ROOT = pathlib.Path(__file__).resolve().parents[2]


def outline(ink, width=8):
    return (f'stroke="{ink}" stroke-width="{width}" '
            'stroke-linejoin="round" stroke-linecap="round"')


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body.strip()}\n</svg>\n')


def write(theme, name, text):
    folder = ROOT / "assets" / "sprites" / theme
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{name}.svg").write_text(fold_opacity(text))


def _rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def bake_colour(hex_colour):
    """An oven-browned version of a colour: pulled towards crust brown, then darkened."""
    brown = (120, 64, 24)
    out = [0.82 * (0.72 * c + 0.28 * b) for c, b in zip(_rgb(hex_colour), brown)]
    return "#" + "".join(f"{round(min(255, c)):02x}" for c in out)


def bake(text, ink, spots):
    """The baked picture of a topping: every colour but the outline browned, plus a few toasted spots."""
    def swap(match):
        colour = match.group(2)
        if colour.lower() == ink.lower():
            return match.group(0)
        return f'{match.group(1)}="{bake_colour(colour)}"'

    text = re.sub(r'(fill|stroke)="(#[0-9a-fA-F]{6})"', swap, text)
    marks = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.7:.1f}" fill="#5a3010" opacity="0.5"/>'
                    for x, y, r in spots)
    return text.replace("\n</svg>", f"\n  {marks}\n</svg>")


def bumpy(cx, cy, rx, ry, bumps, depth, start=0.0):
    """A closed path around an ellipse made of outward bulges: fur, clouds, frosting."""
    pts = []
    for i in range(bumps + 1):
        a = start + 2 * math.pi * i / bumps
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f}"
    for i in range(bumps):
        a = start + 2 * math.pi * (i + 0.5) / bumps
        qx = cx + (rx + depth) * math.cos(a)
        qy = cy + (ry + depth) * math.sin(a)
        d += f" Q{qx:.1f} {qy:.1f} {pts[i + 1][0]:.1f} {pts[i + 1][1]:.1f}"
    return d + " Z"


def star(cx, cy, outer, inner, points=5, turn=-90.0):
    d = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 180.0 * i / points)
        d.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(d) + " Z"


def rotated(body, angle, cx, cy):
    return f'<g transform="rotate({angle} {cx} {cy})">{body}</g>'


class Look:
    """The colours a level paints its shared pictures with."""

    def __init__(self, ink, sauce, sauce_light, sauce_dark, cheese, cheese_line, shreds, handle, shred_ink=None):
        self.ink = ink
        self.sauce, self.sauce_light, self.sauce_dark = sauce, sauce_light, sauce_dark
        self.cheese, self.cheese_line, self.shreds = cheese, cheese_line, shreds
        self.handle = handle
        # pale cheeses turn grey under a dark outline at the size they are drawn
        self.shred_ink = shred_ink or ink

    def o(self, width):
        return outline(self.ink, width)


def ladle_full(look):
    return svg(200, 380, f"""
  <path d="M96 16 C110 16 116 24 114 36 L108 270 H92 L86 36 C84 24 86 16 96 16 Z" fill="#d8dee4" {look.o(8)}/>
  <rect x="80" y="14" width="36" height="100" rx="18" fill="{look.handle}" {look.o(8)}/>
  <circle cx="98" cy="36" r="7" fill="none" stroke="{look.ink}" stroke-width="5"/>
  <path d="M26 290 C26 340 60 368 100 368 C140 368 174 340 174 290 Z" fill="#c8d0d8" {look.o(8)}/>
  <ellipse cx="100" cy="290" rx="74" ry="30" fill="#e6eaee" {look.o(8)}/>
  <ellipse cx="100" cy="290" rx="66" ry="26" fill="{look.sauce}" stroke="{look.sauce_dark}" stroke-width="5"/>
  <path d="M60 286 C74 278 96 276 112 278" fill="none" stroke="{look.sauce_light}" stroke-width="7" stroke-linecap="round"/>
  <circle cx="128" cy="294" r="5" fill="{look.sauce_light}"/>
  <path d="M44 314 C52 336 70 350 92 354" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>
""")


def sauce_layer(look):
    return svg(540, 540, f"""
  <path d="M270 44 C330 40 372 70 404 92 C446 120 480 160 490 214 C500 268 496 320 470 366 C444 414 404 452 350 476 C300 498 236 500 186 480 C132 460 88 420 66 366 C44 314 40 256 56 204 C74 148 112 104 162 76 C196 56 232 46 270 44 Z" fill="{look.sauce}"/>
  <g fill="{look.sauce_dark}" opacity="0.45">
    <circle cx="200" cy="180" r="30"/><circle cx="350" cy="230" r="36"/><circle cx="250" cy="360" r="28"/><circle cx="390" cy="380" r="22"/><circle cx="140" cy="300" r="20"/>
  </g>
  <g fill="{look.sauce_light}" opacity="0.6"><circle cx="300" cy="130" r="14"/><circle cx="170" cy="390" r="10"/><circle cx="420" cy="300" r="12"/></g>
""")


SPLATS = (
    "M90 20 C118 24 128 48 146 52 C170 58 172 90 156 104 C166 128 148 158 120 152 C104 170 70 168 60 148 "
    "C34 150 14 128 26 104 C10 86 20 54 46 52 C56 30 70 18 90 20 Z",
    "M82 16 C110 12 130 36 140 50 C166 50 178 80 162 98 C172 122 152 150 126 144 C116 168 80 172 66 150 "
    "C40 158 16 136 28 112 C8 100 12 70 34 60 C36 34 58 18 82 16 Z",
    "M60 30 C84 10 120 14 134 36 C158 40 170 66 156 84 C174 104 162 134 138 136 C134 162 100 172 84 152 "
    "C62 168 30 156 32 130 C10 122 8 92 28 82 C14 60 32 34 60 30 Z",
)


def splat(look, i):
    return svg(180, 180, f"""
  <path d="{SPLATS[i]}" fill="{look.sauce}" {look.o(8)}/>
  <path d="M60 60 C70 50 84 46 96 48" fill="none" stroke="{look.sauce_light}" stroke-width="9" stroke-linecap="round"/>
  <circle cx="{118 + 2 * i}" cy="{98 - 3 * i}" r="7" fill="{look.sauce_light}"/>
""")


def scatter(seed, count):
    """Repeatable pseudo-random (x, y, angle, pick) tuples so the pictures come out the same every run."""
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2147483648
        yield 16 + state % 96, 56 + (state // 97) % 50, (state // 4999) % 140 - 70, state // 7


def shreds(look, seed):
    body = [f'<rect x="{x}" y="{y}" width="48" height="18" rx="9" fill="{look.shreds[pick % len(look.shreds)]}" '
            f'{outline(look.shred_ink, 5)} transform="rotate({angle} {x + 24} {y + 9})"/>'
            for x, y, angle, pick in scatter(seed, 14 + 5 * seed)]
    return svg(160, 160, "\n".join(body))


def cheese_melted(look, swirl, spot):
    return svg(540, 540, f"""
  <path d="M270 58 C340 54 410 96 450 150 C488 204 492 282 466 340 C440 400 390 446 326 468 C264 488 194 480 142 446 C90 412 58 356 52 296 C46 232 70 170 114 124 C156 82 210 60 270 58 Z" fill="{look.cheese}" opacity="0.75"/>
  <g fill="none" stroke="{swirl}" stroke-width="10" stroke-linecap="round">
    <path d="M150 200 C180 180 220 190 240 170"/><path d="M300 140 C330 160 360 150 390 170"/>
    <path d="M120 320 C150 300 190 320 220 300"/><path d="M280 260 C310 240 350 260 380 240"/>
    <path d="M200 400 C230 380 270 400 300 380"/><path d="M360 340 C390 320 420 340 440 320"/>
  </g>
  <g fill="{spot}" opacity="0.8"><circle cx="220" cy="250" r="12"/><circle cx="340" cy="300" r="10"/><circle cx="260" cy="160" r="9"/></g>
""")


def pizza_slice(look, toppings):
    return svg(260, 300, f"""
  <path d="M130 290 L18 60 C60 30 200 30 242 60 Z" fill="#f6d77a" {look.o(8)}/>
  <path d="M130 278 L34 78 C80 58 180 58 226 78 Z" fill="{look.sauce}"/>
  <path d="M130 262 L48 90 C70 96 82 80 100 92 C120 104 140 84 160 92 C180 100 196 84 214 92 Z" fill="{look.cheese}" stroke="{look.cheese_line}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M12 58 C20 24 240 24 248 58 C252 80 226 80 222 70 C180 52 80 52 38 70 C34 80 8 80 12 58 Z" fill="#e6a04a" {look.o(8)}/>
  <path d="M40 44 C90 32 170 32 220 44" fill="none" stroke="#f6c27a" stroke-width="8" stroke-linecap="round"/>
  {toppings}
  <path d="M130 290 L18 60 M130 290 L242 60" fill="none" {look.o(8)}/>
""")


ORDER_CARD = ("M30 14 H330 A14 14 0 0 1 344 28 V204 A14 14 0 0 1 330 218 H30 A14 14 0 0 1 16 204 V28 "
              "A14 14 0 0 1 30 14 Z")


def order_card(look, shadow, paper, header, lines, decoration):
    return svg(360, 240, f"""
  <path d="{ORDER_CARD}" fill="{shadow}" transform="translate(6 8)" opacity="0.5"/>
  <path d="{ORDER_CARD}" fill="{paper}" {look.o(8)}/>
  <path d="M16 28 A14 14 0 0 1 30 14 H330 A14 14 0 0 1 344 28 V54 H16 Z" fill="{header}"/>
  {decoration}
  <path d="{ORDER_CARD}" fill="none" {look.o(8)}/>
  <path d="M16 54 H344" stroke="{look.ink}" stroke-width="6"/>
  <g stroke="{lines}" stroke-width="4"><path d="M40 108 H320 M40 150 H320 M40 192 H320"/></g>
""")


def button_frame(look, shadow, face, inner, inner_line):
    return svg(160, 160, f"""
  <circle cx="80" cy="86" r="68" fill="{shadow}" {look.o(8)}/>
  <circle cx="80" cy="78" r="68" fill="{face}" {look.o(8)}/>
  <circle cx="80" cy="78" r="54" fill="{inner}" stroke="{inner_line}" stroke-width="5"/>
  <path d="M38 56 A48 48 0 0 1 70 30" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>
""")


def write_level(theme, look, pictures, toppings):
    """Writes a level's own pictures, its three splats and shreds, and every topping with its baked twin."""
    files = dict(pictures)
    for i in range(3):
        files[f"sauce_splat_{i + 1}"] = splat(look, i)
        files[f"cheese_shreds_{i + 1}"] = shreds(look, i + 1)
    spots = ((30, 36, 6), (78, 74, 6))
    for kind, draw in toppings.items():
        for v in range(3):
            picture = draw(v)
            files[f"topping_{kind}_{v + 1}"] = picture
            files[f"topping_{kind}_{v + 1}_baked"] = bake(picture, look.ink, spots)
    for name, text in files.items():
        write(theme, name, text)


# --- pieces every kitchen has at the Original's places ----------------------------------

WINDOW_GLASS = "M210 450 V232 A150 150 0 0 1 510 232 V450 Z"


def window(look, frame, sill, view):
    """The arched window left of the bowl (in the wall's shifted frame): frame, view, bars, sill."""
    return (f'<path d="M180 470 V230 A180 180 0 0 1 540 230 V470 Z" fill="{frame}" {look.o(10)}/>'
            f'<clipPath id="windowGlass"><path d="{WINDOW_GLASS}"/></clipPath>'
            f'<g clip-path="url(#windowGlass)">{view}</g>'
            f'<path d="{WINDOW_GLASS}" fill="none" {look.o(8)}/>'
            f'<path d="M360 82 V450 M210 300 H510" stroke="{frame}" stroke-width="16" stroke-linecap="round"/>'
            f'<path d="M150 470 H570 a14 14 0 0 1 0 28 H150 a14 14 0 0 1 0 -28 Z" fill="{sill}" {look.o(8)}/>')


def shelves(look, board):
    """The two shelves on the right of the wall, where each kitchen keeps its jars."""
    return (f'<path d="M1640 264 H1890 M1640 444 H1890" stroke="{look.ink}" stroke-width="34" stroke-linecap="round"/>'
            f'<path d="M1640 264 H1890 M1640 444 H1890" stroke="{board}" stroke-width="20" stroke-linecap="round"/>')


def oven_mouth(look, frame, tray="#c8c8d4"):
    """The oven's arched opening, where the pizza slides in: the same place in every oven."""
    return f"""
  <path d="M100 520 V400 C100 270 220 206 350 206 C480 206 600 270 600 400 V520 Z" fill="{frame}" {look.o(10)}/>
  <path d="M132 520 V404 C132 296 236 238 350 238 C464 238 568 296 568 404 V520 Z" fill="#2a1a12" {look.o(8)}/>
  <path d="M164 520 V420 C164 326 254 276 350 276 C446 276 536 326 536 420 V520 Z" fill="#4a2a1a"/>
  <path d="M200 520 C240 470 300 460 350 462 C400 460 460 470 500 520 Z" fill="#ff8a3a" opacity="0.45"/>
  <path d="M110 522 H590" stroke="{tray}" stroke-width="8" stroke-linecap="round"/>"""


def pot_sauce(look, rim):
    """The pot's rim and the sauce in it, where the ladle dips."""
    return f"""
  <ellipse cx="160" cy="80" rx="132" ry="36" fill="{rim}" {look.o(8)}/>
  <ellipse cx="160" cy="80" rx="112" ry="26" fill="{look.sauce}" stroke="{look.sauce_dark}" stroke-width="5"/>
  <path d="M100 78 C120 70 150 70 170 74" fill="none" stroke="{look.sauce_light}" stroke-width="8" stroke-linecap="round"/>"""


def pot_handles(look, colour=None):
    body = ""
    for path in ("M40 92 C10 92 8 140 44 140", "M280 92 C310 92 312 140 276 140"):
        body += f'<path d="{path}" fill="none" stroke="{look.ink}" stroke-width="26" stroke-linecap="round"/>'
        if colour:
            body += f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="12" stroke-linecap="round"/>'
    return body


def enamel_pot(look, colour, light, rim, decoration):
    """The Original's pot shape in a level's enamel colour."""
    return svg(320, 260, f"""
  {pot_handles(look, colour)}
  <path d="M40 80 L52 226 C56 246 264 246 268 226 L280 80 Z" fill="{colour}" {look.o(8)}/>
  <path d="M60 110 L66 210" stroke="{light}" stroke-width="14" stroke-linecap="round"/>
  {decoration}{pot_sauce(look, rim)}
""")


# --- the character rig: parts at the chef cat's places ----------------------------------

def eye_parts(look, cy, rx, ry, pupil):
    """Both eye whites, and both pupils drawn by pupil(cx) at the cat's pupil places."""
    parts = {}
    for side, white_x, pupil_x in (("left", 236, 242), ("right", 364, 358)):
        parts[f"cat_eye_white_{side}"] = svg(
            600, 700, f'<ellipse cx="{white_x}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" {look.o(8)}/>')
        parts[f"cat_pupil_{side}"] = svg(600, 700, pupil(pupil_x))
    return parts


def shiny_pupil(cx, cy, rx, ry, colour, shine=8):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{colour}"/>'
            f'<circle cx="{cx - 8}" cy="{cy - 12}" r="{shine}" fill="#ffffff"/>'
            f'<circle cx="{cx + 8}" cy="{cy + 12}" r="4" fill="#ffffff"/>')


def paw_parts(paw):
    """The left paw as drawn and the right one its mirror image."""
    return {"cat_paw_left": svg(600, 700, f"<g>{paw}</g>"),
            "cat_paw_right": svg(600, 700, f'<g transform="translate(600 0) scale(-1 1)">{paw}</g>')}


def open_mouth(look, inside, top, bottom, half=43, teeth=""):
    """A round open mouth with a pink tongue, outlined again over the teeth."""
    shape = (f"M{300 - half} {top} C{300 - half} {top - 8} {300 + half} {top - 8} {300 + half} {top} "
             f"C{300 + half} {bottom - 20} {300 + half * 0.5:.0f} {bottom} 300 {bottom} "
             f"C{300 - half * 0.5:.0f} {bottom} {300 - half} {bottom - 20} {300 - half} {top} Z")
    return svg(600, 700, f"""
  <path d="{shape}" fill="{inside}" {look.o(8)}/>
  <path d="M272 {bottom - 18} C278 {bottom - 34} 294 {bottom - 38} 300 {bottom - 28} C306 {bottom - 38} 322 {bottom - 34} 328 {bottom - 18} C322 {bottom - 6} 310 {bottom - 2} 300 {bottom - 2} C290 {bottom - 2} 278 {bottom - 6} 272 {bottom - 18} Z" fill="#ff7f9a"/>
  {teeth}
  <path d="{shape}" fill="none" {look.o(8)}/>
""")


def cabinets(look, colours, decorate):
    """The counter's eight cabinet fronts in two alternating colours, each dressed by decorate(i, x)."""
    body = []
    for i, x in enumerate(range(0, 2000, 250)):
        body.append(f'<rect x="{x}" y="120" width="250" height="720" fill="{colours[i % 2]}" {look.o(8)}/>')
        body.append(decorate(i, x))
        body.append(f'<path d="M{x} 430 H{x + 250}" stroke="{look.ink}" stroke-width="8"/>')
    return body


def wall_bands(main, top):
    """A kitchen wall's colour and its darker or lighter band above the window."""
    return [f'<rect width="2000" height="1950" fill="{main}"/>', f'<rect width="2000" height="600" fill="{top}"/>']


def bell_pepper(look, fill, rib, shine, calyx, face=""):
    """The Original pepper's shape in a level's colours, with an optional face on it."""
    return svg(200, 240, f"""
  <path d="M100 54 C140 40 184 56 186 110 C188 160 170 220 134 228 C118 232 108 222 100 214 C92 222 82 232 66 228 C30 220 12 160 14 110 C16 56 60 40 100 54 Z" fill="{fill}" {look.o(8)}/>
  <path d="M100 60 C90 110 92 170 100 214" fill="none" stroke="{rib}" stroke-width="7" stroke-linecap="round"/>
  <path d="M46 100 C44 130 48 160 56 180" fill="none" stroke="{shine}" stroke-width="14" stroke-linecap="round"/>
  {face}
  <path d="M72 56 C80 44 120 44 128 56 C120 66 80 66 72 56 Z" fill="{calyx}" {look.o(6)}/>
  <path d="M100 52 C100 36 104 22 118 12" fill="none" stroke="{look.ink}" stroke-width="20" stroke-linecap="round"/>
  <path d="M100 52 C100 36 104 22 118 12" fill="none" stroke="#6a8a2a" stroke-width="8" stroke-linecap="round"/>
""")
