"""Backgrounds (portrait 1080x1920) and the play-area card, drawn with ImageMagick.

Calm vertical gradients with a faint pattern, light enough that the stickers' half-black
shadows read clearly on every one of them. Patterns come from a seeded generator.
"""

import os
import random

import art

W, H = 1080, 1920

# id: (top colour, bottom colour, pattern, pattern colour)
BACKGROUNDS = {
    1: ("#CDEBFA", "#E4F4D2", "clouds", "rgba(255,255,255,0.14)"),     # meadow and sky
    2: ("#CFF3F7", "#8ED2E6", "bubbles", "rgba(255,255,255,0.3)"),    # sea
    3: ("#9FA3E3", "#D1B4E6", "stars", "rgba(255,255,255,0.5)"),      # dusk and night
    4: ("#FFF3DF", "#F8D8BF", "stripes", "rgba(255,255,255,0.35)"),    # warm room
    5: ("#D8E9FA", "#F7FBFF", "snow", "rgba(255,255,255,0.9)"),        # winter
    6: ("#FFE2EF", "#E6DCFA", "confetti", None),                      # party and show
    7: ("#E1F2D6", "#B5DBA9", "leaves", "rgba(255,255,255,0.35)"),     # forest
    8: ("#FFEDBF", "#F9C8A2", "rings", "rgba(255,255,255,0.2)"),      # sun and sand
}

CONFETTI = ["rgba(255,204,77,0.3)", "rgba(85,172,238,0.22)", "rgba(221,46,68,0.16)",
            "rgba(119,178,85,0.22)", "rgba(170,142,214,0.25)"]


def pattern(kind, colour, rng):
    draws = []
    if kind == "clouds":
        for _ in range(9):
            x, y = rng.randint(0, W), rng.randint(0, H)
            for dx, dy, r in ((0, 0, 60), (60, -25, 70), (130, 0, 55), (65, 20, 60)):
                draws.append(f"fill {colour} circle {x + dx},{y + dy} {x + dx + r},{y + dy}")
    elif kind == "bubbles":
        for _ in range(60):
            x, y, r = rng.randint(0, W), rng.randint(0, H), rng.randint(8, 34)
            draws.append(f"fill none stroke {colour} stroke-width 5 circle {x},{y} {x + r},{y}")
    elif kind == "stars":
        for _ in range(120):
            x, y, r = rng.randint(0, W), rng.randint(0, H), rng.choice((2, 3, 3, 4, 6))
            draws.append(f"fill {colour} circle {x},{y} {x + r},{y}")
    elif kind == "stripes":
        for x in range(0, W, 120):
            draws.append(f"fill {colour} rectangle {x},0 {x + 50},{H}")
    elif kind == "snow":
        for _ in range(160):
            x, y, r = rng.randint(0, W), rng.randint(0, H), rng.choice((4, 6, 8, 10))
            draws.append(f"fill {colour} circle {x},{y} {x + r},{y}")
    elif kind == "confetti":
        for _ in range(60):
            x, y = rng.randint(0, W), rng.randint(0, H)
            c = rng.choice(CONFETTI)
            if rng.random() < 0.5:
                draws.append(f"fill {c} roundrectangle {x},{y} {x + 26},{y + 12} 5,5")
            else:
                draws.append(f"fill {c} circle {x},{y} {x + 8},{y}")
    elif kind == "leaves":
        for _ in range(50):
            x, y = rng.randint(0, W), rng.randint(0, H)
            draws.append(f"fill {colour} ellipse {x},{y} 26,12 0,360")
    elif kind == "rings":
        for _ in range(14):
            x, y, r = rng.randint(0, W), rng.randint(0, H), rng.randint(60, 180)
            draws.append(f"fill none stroke {colour} stroke-width 14 circle {x},{y} {x + r},{y}")
    return draws


def build(number, out):
    top, bottom, kind, colour = BACKGROUNDS[number]
    rng = random.Random(number * 7919)
    cmd = [art.CONVERT, "-size", f"{W}x{H}", f"gradient:{top}-{bottom}"]
    for d in pattern(kind, colour, rng):
        cmd += ["-draw", d]
    # A gentle blur keeps the pattern in the background.
    cmd += ["-blur", "0x3", "-depth", "8", "-strip", out]
    art.run(cmd)
    art.optimise(out)


def build_all(folder):
    os.makedirs(folder, exist_ok=True)
    for n in BACKGROUNDS:
        build(n, os.path.join(folder, f"background_{n}.png"))


def build_play_area(out):
    """A soft card of translucent paper, 128 px square. The gameplay camera stretches the
    play area to the screen's shape, so it is drawn square and with a faded rim."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    art.run([art.CONVERT, "-size", "128x128", "xc:none", "-fill", "rgba(255,255,255,0.28)",
             "-draw", "roundrectangle 6,6 121,121 16,16", "-blur", "0x3", "-depth", "8",
             "-strip", out])
    art.optimise(out)
