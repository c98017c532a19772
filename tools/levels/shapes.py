"""Our own large scenery stickers (ground bands, ponds, furniture), drawn as SVG.

They are flat shapes in the emoji set's palette, so they sit well beside the emoji. Each
function returns SVG text; the builder renders it like an emoji. Scenes name them with a
leading '#', e.g. "#meadow". Wavy edges come from fixed sums of sines: no randomness.
"""

import math

# The emoji set's own palette.
GREEN = "#77B255"
GREEN_LIGHT = "#A6D388"
GREEN_DARK = "#5C913B"
GREEN_DEEP = "#3E721D"
BLUE = "#55ACEE"
BLUE_LIGHT = "#88C9F9"
BLUE_PALE = "#BBDDF5"
BLUE_DARK = "#3B88C3"
BROWN = "#C1694F"
BROWN_DARK = "#A0522D"
BROWN_LIGHT = "#D99E82"
GREY = "#66757F"
GREY_LIGHT = "#CCD6DD"
GREY_PALE = "#E1E8ED"
RED = "#DD2E44"
YELLOW = "#FFCC4D"
ORANGE = "#F4900C"
SAND = "#F5D08B"
SAND_DARK = "#E2B866"
WHITE = "#FFFFFF"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" '
            f'width="{w}" height="{h}">{body}</svg>')


def wave(w, base, amps, phase=0.0, step=20):
    """Points of a wavy line across the width: y = base + sum(a*sin(2*pi*x/period + p))."""
    pts = []
    for x in range(0, w + 1, step):
        y = base
        for k, (a, period) in enumerate(amps):
            y += a * math.sin(2 * math.pi * x / period + phase + k * 1.3)
        pts.append((x, y))
    return pts


def band(w, h, top_pts, fill):
    d = "M0 {:.1f} ".format(h) + " ".join(f"L{x} {y:.1f}" for x, y in top_pts) + f" L{w} {h} Z"
    return f'<path fill="{fill}" d="{d}"/>'


def rounded_band(w, h, top_pts, fill, r=60):
    """A band with rounded bottom corners, so the sticker has a friendly outline."""
    d = (f"M0 {top_pts[0][1]:.1f} " + " ".join(f"L{x} {y:.1f}" for x, y in top_pts[1:])
         + f" L{w} {h - r} Q{w} {h} {w - r} {h} L{r} {h} Q0 {h} 0 {h - r} Z")
    return f'<path fill="{fill}" d="{d}"/>'


def tufts(w, h, top, colour, count, seed, tall=40):
    """Little grass tufts spread over a band below its top edge, on a fixed pattern."""
    out = ""
    rows = max(1, (h - top - 60) // 150)
    per_row = max(1, count // rows)
    for r in range(rows):
        y = top + 90 + r * (h - top - 120) / rows + (seed * 13 + r * 29) % 40
        for i in range(per_row):
            x = (i + 0.5) * w / per_row + ((i * 37 + r * 53 + seed * 11) % 70) - 35
            out += (f'<path fill="{colour}" d="M{x:.0f} {y:.0f} l{tall * 0.25:.0f} -{tall:.0f} '
                    f'l{tall * 0.2:.0f} {tall * 0.85:.0f} l{tall * 0.25:.0f} -{tall * 1.1:.0f} '
                    f'l{tall * 0.2:.0f} {tall * 1.25:.0f} z"/>')
    return out


def meadow(h=620):
    w = 2000
    top = wave(w, 90, [(34, 900), (16, 370)])
    inner = [(x, y + 34) for x, y in top]
    body = rounded_band(w, h, top, GREEN_LIGHT) + rounded_band(w, h, inner, GREEN)
    low = [(x, y + 90 + 0.4 * (h - 90)) for x, y in wave(w, 0, [(26, 700)], 2.0)]
    body += rounded_band(w, h, low, GREEN_DARK)
    body += tufts(w, h, 90, GREEN_DARK, 14 + (h - 620) // 40, 1)
    return svg(w, h, body)


def hill():
    w, h = 1000, 420
    d = f"M0 {h} C120 60 380 0 520 20 C700 40 880 140 {w} {h} Z"
    d2 = f"M60 {h} C170 110 390 60 520 76 C690 96 850 180 {w - 30} {h} Z"
    return svg(w, h, f'<path fill="{GREEN_LIGHT}" d="{d}"/><path fill="{GREEN}" d="{d2}"/>')


def pond(water=BLUE, rim=BLUE_DARK, shine=BLUE_LIGHT):
    w, h = 900, 320
    body = (f'<ellipse cx="450" cy="160" rx="448" ry="158" fill="{rim}"/>'
            f'<ellipse cx="450" cy="150" rx="420" ry="136" fill="{water}"/>'
            f'<path fill="none" stroke="{shine}" stroke-width="14" stroke-linecap="round" '
            f'd="M220 120 q60 -24 120 0 M520 190 q70 -26 140 0 M380 230 q40 -16 80 0"/>')
    return svg(w, h, body)


def icepond():
    return pond(BLUE_PALE, "#8CCAF7", WHITE)


def sand(h=560):
    w = 2000
    top = wave(w, 70, [(22, 1000), (12, 330)], 0.7)
    body = rounded_band(w, h, top, SAND)
    n = 24 * h // 560
    for i in range(n):
        x = 60 + (i * 83) % 1900 + (i * 29) % 50
        y = 160 + (i * 71) % (h - 220)
        body += f'<circle cx="{x}" cy="{y}" r="{7 + i % 3 * 3}" fill="{SAND_DARK}"/>'
    return svg(w, h, body)


def sea(h=560):
    w = 2000
    top = wave(w, 60, [(20, 250), (8, 130)], 0.0, 10)
    body = rounded_band(w, h, top, BLUE_LIGHT)
    body += rounded_band(w, h, [(x, y + 30) for x, y in top], BLUE)
    rows = max(3, (h - 150) // 110)
    for row in range(rows):
        y0 = 190 + row * (h - 260) / (rows - 1)
        for i in range(7):
            x = 80 + i * 290 + (row % 3) * 110
            body += (f'<path fill="none" stroke="{BLUE_LIGHT}" stroke-width="12" '
                     f'stroke-linecap="round" d="M{x} {y0:.0f} q40 -26 80 0 q40 26 80 0"/>')
    return svg(w, h, body)


def seabed():
    w, h = 2000, 420
    top = wave(w, 80, [(30, 800), (18, 260)], 1.1)
    body = rounded_band(w, h, top, "#F4C673") + rounded_band(
        w, h, [(x, y + 120) for x, y in wave(w, 80, [(24, 600)], 0.3)], "#E2A759")
    for i, (x, r) in enumerate(((180, 46), (640, 34), (1150, 52), (1600, 40), (1880, 28))):
        body += f'<ellipse cx="{x}" cy="{170 + i % 2 * 60}" rx="{r * 1.5}" ry="{r}" fill="#99AAB5"/>'
    return svg(w, h, body)


def road():
    w, h = 2000, 330
    body = (f'<rect x="0" y="0" width="{w}" height="{h}" rx="40" fill="{GREY_LIGHT}"/>'
            f'<rect x="0" y="40" width="{w}" height="{h - 80}" fill="{GREY}"/>')
    for i in range(9):
        body += f'<rect x="{40 + i * 225}" y="{h // 2 - 12}" width="130" height="24" rx="12" fill="{WHITE}"/>'
    return svg(w, h, body)


def snow(h=600):
    w = 2000
    top = wave(w, 90, [(40, 800), (18, 310)], 0.4)
    body = rounded_band(w, h, top, WHITE)
    body += rounded_band(w, h, [(x, y + 90 + 0.45 * (h - 90)) for x, y in wave(w, 0, [(30, 650)], 1.7)], "#DDEEFB")
    return svg(w, h, body)


def dune(h=560):
    w = 2000
    top = wave(w, 100, [(46, 1100), (20, 420)], 2.2)
    body = rounded_band(w, h, top, "#FFD983")
    body += rounded_band(w, h, [(x, y + 100 + 0.4 * (h - 100)) for x, y in wave(w, 0, [(40, 900)], 0.2)], "#F4C673")
    return svg(w, h, body)


def forest_floor(h=560):
    w = 2000
    top = wave(w, 80, [(28, 760), (14, 300)], 0.9)
    body = rounded_band(w, h, top, GREEN_DARK)
    body += rounded_band(w, h, [(x, y + 80 + 0.4 * (h - 80)) for x, y in wave(w, 0, [(26, 640)], 2.4)], GREEN_DEEP)
    body += tufts(w, h, 80, GREEN, 16 + (h - 560) // 40, 2, 46)
    return svg(w, h, body)


def field(h=640):
    w = 2000
    body = (f'<rect width="{w}" height="{h}" rx="60" fill="{GREEN}"/>'
            + "".join(f'<rect x="{i * 250}" y="0" width="125" height="{h}" fill="{GREEN_LIGHT}" opacity="0.45"/>'
                      for i in range(8))
            + f'<rect x="40" y="40" width="{w - 80}" height="{h - 80}" rx="20" fill="none" '
            f'stroke="{WHITE}" stroke-width="14"/>'
            f'<line x1="1000" y1="40" x2="1000" y2="{h - 40}" stroke="{WHITE}" stroke-width="14"/>'
            f'<circle cx="1000" cy="{h / 2}" r="110" fill="none" stroke="{WHITE}" stroke-width="14"/>')
    return svg(w, h, body)


def tracks():
    w, h = 2000, 200
    body = "".join(f'<rect x="{20 + i * 100}" y="20" width="46" height="160" rx="8" fill="{BROWN_DARK}"/>'
                   for i in range(20))
    body += (f'<rect x="0" y="52" width="{w}" height="22" rx="11" fill="{GREY}"/>'
             f'<rect x="0" y="126" width="{w}" height="22" rx="11" fill="{GREY}"/>')
    return svg(w, h, body)


def rug():
    w, h = 1000, 360
    body = (f'<ellipse cx="500" cy="180" rx="498" ry="178" fill="{RED}"/>'
            f'<ellipse cx="500" cy="180" rx="430" ry="142" fill="{YELLOW}"/>'
            f'<ellipse cx="500" cy="180" rx="400" ry="124" fill="#BE1931"/>'
            f'<ellipse cx="500" cy="180" rx="230" ry="70" fill="{YELLOW}"/>'
            f'<ellipse cx="500" cy="180" rx="200" ry="54" fill="{RED}"/>')
    return svg(w, h, body)


def table():
    w, h = 900, 380
    body = (f'<rect x="70" y="60" width="46" height="320" rx="14" fill="{BROWN_DARK}"/>'
            f'<rect x="{w - 116}" y="60" width="46" height="320" rx="14" fill="{BROWN_DARK}"/>'
            f'<rect x="0" y="0" width="{w}" height="70" rx="24" fill="{BROWN}"/>'
            f'<rect x="0" y="46" width="{w}" height="24" rx="12" fill="{BROWN_DARK}"/>')
    return svg(w, h, body)


def blanket():
    w, h = 1000, 400
    checks = "".join(
        f'<rect x="{x * 100}" y="{y * 100}" width="100" height="100" fill="{RED}"/>'
        for y in range(4) for x in range(10) if (x + y) % 2 == 0)
    body = (f'<clipPath id="c"><path d="M120 0 L880 0 L1000 400 L0 400 Z"/></clipPath>'
            f'<path d="M120 0 L880 0 L1000 400 L0 400 Z" fill="{WHITE}"/>'
            f'<g clip-path="url(#c)">{checks}</g>'
            f'<path d="M120 0 L880 0 L1000 400 L0 400 Z" fill="none" stroke="#BE1931" stroke-width="16" '
            f'stroke-linejoin="round"/>')
    return svg(w, h, body)


def counter():
    w, h = 2000, 540
    body = f'<rect x="20" y="70" width="{w - 40}" height="{h - 70}" rx="30" fill="{BROWN}"/>'
    for i in range(5):
        x = 60 + i * 386
        body += (f'<rect x="{x}" y="130" width="340" height="{h - 190}" rx="24" fill="{BROWN_LIGHT}"/>'
                 f'<circle cx="{x + 300}" cy="{h // 2 + 40}" r="20" fill="{YELLOW}"/>')
    body += f'<rect x="0" y="0" width="{w}" height="90" rx="30" fill="{GREY_LIGHT}"/>'
    body += f'<rect x="0" y="60" width="{w}" height="30" fill="#99AAB5"/>'
    return svg(w, h, body)


def window():
    w, h = 560, 620
    body = (f'<rect width="{w}" height="{h}" rx="40" fill="{BROWN}"/>'
            f'<rect x="40" y="40" width="{w - 80}" height="{h - 80}" rx="16" fill="{BLUE_PALE}"/>'
            f'<ellipse cx="200" cy="200" rx="90" ry="44" fill="{WHITE}"/>'
            f'<ellipse cx="260" cy="180" rx="60" ry="50" fill="{WHITE}"/>'
            f'<rect x="{w // 2 - 16}" y="40" width="32" height="{h - 80}" fill="{BROWN}"/>'
            f'<rect x="40" y="{h // 2 - 16}" width="{w - 80}" height="32" fill="{BROWN}"/>'
            f'<rect x="-0" y="{h - 60}" width="{w}" height="60" rx="20" fill="{BROWN_DARK}"/>')
    return svg(w, h, body)


def shelf():
    w, h = 800, 150
    body = (f'<path d="M90 40 L90 150 L190 40 Z" fill="{BROWN_DARK}"/>'
            f'<path d="M710 40 L710 150 L610 40 Z" fill="{BROWN_DARK}"/>'
            f'<rect x="0" y="0" width="{w}" height="52" rx="16" fill="{BROWN}"/>')
    return svg(w, h, body)


def blackboard():
    w, h = 1000, 620
    chalk = (f'<g fill="none" stroke="{WHITE}" stroke-width="12" stroke-linecap="round" '
             f'stroke-linejoin="round" opacity="0.85">'
             f'<path d="M120 200 l50 -110 l50 110 M140 160 h60"/>'          # A
             f'<path d="M270 90 v110 h40 q40 0 40 -28 q0 -26 -40 -26 h-40 m0 0 h34 q34 0 34 -28 q0 -28 -34 -28 h-34"/>'
             f'<path d="M500 110 q-30 -24 -60 0 q-28 30 0 70 q30 24 60 0"/>'  # C
             f'<path d="M130 330 h80 M170 290 v80 M260 330 h80 M260 350 h80"/>'  # + =
             f'<circle cx="760" cy="200" r="70"/>'
             f'<path d="M760 90 v-30 M760 340 v-30 M640 200 h-30 M910 200 h-30 M680 120 l-20 -20 '
             f'M840 280 l20 20 M840 120 l20 -20 M680 280 l-20 20"/>'
             f'<path d="M420 420 q80 -60 160 0 t160 0"/></g>')
    body = (f'<rect width="{w}" height="{h}" rx="30" fill="{BROWN}"/>'
            f'<rect x="36" y="36" width="{w - 72}" height="{h - 110}" rx="10" fill="#2A5B3C"/>'
            + chalk +
            f'<rect x="0" y="{h - 60}" width="{w}" height="60" rx="20" fill="{BROWN_DARK}"/>'
            f'<rect x="700" y="{h - 84}" width="90" height="28" rx="8" fill="{WHITE}"/>')
    return svg(w, h, body)


def stage():
    w, h = 2000, 360
    body = (f'<rect x="0" y="60" width="{w}" height="{h - 60}" rx="30" fill="{BROWN}"/>'
            + "".join(f'<rect x="{40 + i * 240}" y="110" width="200" height="{h - 150}" rx="18" fill="{BROWN_DARK}"/>'
                      for i in range(8))
            + f'<rect x="0" y="0" width="{w}" height="80" rx="30" fill="{BROWN_LIGHT}"/>')
    return svg(w, h, body)


def curtain():
    w, h = 520, 1200
    folds = "".join(
        f'<path d="M{x} 60 Q{x + 40} 600 {x + 10 + i * 22} {h - 40}" stroke="#A0041E" '
        f'stroke-width="22" fill="none" stroke-linecap="round"/>'
        for i, x in enumerate((110, 220, 330)))
    body = (f'<path d="M0 0 H{w} Q{w - 40} 500 {w - 260} 700 Q{w - 120} 900 {w - 60} {h} H0 Z" fill="{RED}"/>'
            + folds + f'<rect x="0" y="0" width="{w}" height="80" rx="20" fill="{YELLOW}"/>'
            f'<circle cx="{w - 250}" cy="700" r="34" fill="{YELLOW}"/>')
    return svg(w, h, body)


def fence():
    w, h = 1000, 300
    body = (f'<rect x="0" y="80" width="{w}" height="40" rx="14" fill="{BROWN}"/>'
            f'<rect x="0" y="200" width="{w}" height="40" rx="14" fill="{BROWN}"/>')
    for i in range(8):
        x = 20 + i * 124
        body += f'<path d="M{x} 300 V40 L{x + 40} 0 L{x + 80} 40 V300 Z" fill="{BROWN_LIGHT}"/>'
    return svg(w, h, body)


def rail_platform(h=300):
    w = 2000
    tiles = "".join(f'<rect x="{i * 200 + 20 + (r % 2) * 100}" y="{80 + r * 220}" width="160" '
                    f'height="200" rx="10" fill="{GREY_LIGHT}"/>'
                    for r in range(max(1, (h - 80) // 220)) for i in range(10 - r % 2))
    body = (f'<rect x="0" y="0" width="{w}" height="{h}" rx="30" fill="#99AAB5"/>'
            f'<rect x="0" y="0" width="{w}" height="50" rx="24" fill="{YELLOW}"/>' + tiles)
    return svg(w, h, body)


def ring():
    w, h = 1600, 420
    body = (f'<ellipse cx="800" cy="210" rx="798" ry="208" fill="{RED}"/>'
            f'<ellipse cx="800" cy="196" rx="740" ry="170" fill="{YELLOW}"/>'
            f'<ellipse cx="800" cy="196" rx="700" ry="146" fill="#FFE8B6"/>')
    return svg(w, h, body)


def cloudbank():
    w, h = 1200, 360
    body = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{WHITE}"/>'
                   for x, y, r in ((200, 240, 150), (420, 170, 170), (680, 190, 180),
                                   (920, 240, 150), (1060, 270, 90)))
    body += f'<rect x="150" y="230" width="960" height="130" rx="65" fill="{WHITE}"/>'
    return svg(w, h, body)


def market_stall():
    w, h = 1000, 800
    stripes = "".join(f'<path d="M{i * 125} 60 h125 v160 q-62 50 -125 0 Z" fill="{RED if i % 2 == 0 else WHITE}"/>'
                      for i in range(8))
    body = (f'<rect x="60" y="180" width="36" height="620" rx="10" fill="{BROWN_DARK}"/>'
            f'<rect x="{w - 96}" y="180" width="36" height="620" rx="10" fill="{BROWN_DARK}"/>'
            f'<rect x="0" y="40" width="{w}" height="40" rx="14" fill="#BE1931"/>' + stripes +
            f'<rect x="20" y="560" width="{w - 40}" height="240" rx="24" fill="{BROWN}"/>'
            f'<rect x="20" y="560" width="{w - 40}" height="50" rx="20" fill="{BROWN_LIGHT}"/>')
    return svg(w, h, body)


def savanna(h=620):
    w = 2000
    top = wave(w, 90, [(30, 1000), (14, 420)], 1.4)
    body = rounded_band(w, h, top, "#E8D36A") + rounded_band(w, h, [(x, y + 34) for x, y in top], "#C9B648")
    low = [(x, y + 90 + 0.42 * (h - 90)) for x, y in wave(w, 0, [(26, 760)], 0.6)]
    body += rounded_band(w, h, low, "#B3A43E")
    body += tufts(w, h, 90, "#A89A3A", 16 + (h - 620) // 40, 3)
    return svg(w, h, body)


def paving(h=560):
    w = 2000
    top = wave(w, 40, [(10, 900)], 0.5)
    body = rounded_band(w, h, top, "#E8D9C0")
    rows = (h - 110) // 110
    for row in range(rows):
        y = 110 + row * 110
        for i in range(11):
            x = (i * 190 + row * 95) % 2000 + 20
            body += f'<rect x="{x}" y="{y}" width="150" height="70" rx="24" fill="#D6C3A3"/>'
    return svg(w, h, body)


SHAPES = {
    "savanna": savanna, "paving": paving,
    "meadow": meadow, "hill": hill, "pond": pond, "icepond": icepond, "sand": sand,
    "sea": sea, "seabed": seabed, "road": road, "snow": snow, "dune": dune,
    "forestfloor": forest_floor, "field": field, "tracks": tracks, "rug": rug,
    "table": table, "blanket": blanket, "counter": counter, "window": window,
    "shelf": shelf, "blackboard": blackboard, "stage": stage, "curtain": curtain,
    "fence": fence, "platform": rail_platform, "ring": ring, "cloudbank": cloudbank,
    "stall": market_stall,
}
