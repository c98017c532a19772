#!/usr/bin/python3
"""Builds every level of Plivane from the scenes in scenes.py.

    /usr/bin/python3 tools/levels/build.py            # everything, then the validator
    /usr/bin/python3 tools/levels/build.py --preview /tmp/previews   # also big previews

Writes, under assets/:
  Levels/Level_<id>.prefab          the level template (layers, targets, sprites, orders)
  Levels/Level_<id>/*.png           sticker, shadow, glow and outline pictures, demo.png
  Data/LevelDatabase.json           the level catalogue
  Background/background_<n>.png     the backgrounds
  UI/Gameplay/play_area.png         the play-area card
and tools/levels/level_names.json (the English level names, for the translators).

Emoji come from the npm package @twemoji/svg, installed into a cache folder outside the
repository. The layout is seeded by the level number, so a rebuild gives the same files.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import art  # noqa: E402
import backgrounds  # noqa: E402
import scenes  # noqa: E402
import shapes  # noqa: E402

ASSETS = os.path.join(REPO, "assets")
CACHE = os.environ.get("PLIVANE_LEVEL_CACHE", "/tmp/plivane-level-cache")
TWEMOJI_PREFIX = os.environ.get("TWEMOJI_PREFIX", "/tmp/twemoji")
TWEMOJI_PACKAGE = "@twemoji/svg@15.0.0"

# The picture's frame in world units: the play area is 21.6 units wide, the picture keeps
# clear of its edges; its height leaves room for the HUD above and the strip below.
FRAME_X = (-10.0, 10.0)
FRAME_Y = (-10.5, 10.5)
DEMO_WIDTH = 360

SHADOW_COLOR = [0, 0, 0, 0.5]
# Invisible until the hint blinks its alpha; a warm yellow on the white glow picture.
HIGHLIGHT_COLOR = [1, 0.9, 0.35, 0]
FIRST_ORDER = 10
ORDER_STEP = 5   # per target: glow s-2, shadow s-1, sticker s; the peel effect uses s..s+2

ZONES = {
    "sky": (4.5, 10.5), "upper": (1.0, 10.5), "mid": (-4.0, 5.0), "low": (-8.0, 0.0),
    "ground": (-10.5, -2.5), "bottom": (-10.5, -6.0), "all": (-10.5, 10.5),
    "top": (7.0, 10.5),
}
XZONES = {"L": (-10, 0), "R": (0, 10), "C": (-6, 6), "LL": (-10, -4), "RR": (4, 10),
          "W": (-10, 10)}
GAP = 0.25        # wanted clear space between two stickers, in world units
CANDIDATES = 600


# ----------------------------------------------------------------------------- emoji

def twemoji_dir():
    folder = os.path.join(TWEMOJI_PREFIX, "node_modules", "@twemoji", "svg")
    if not os.path.isdir(folder):
        if not shutil.which("npm"):
            raise SystemExit("build.py: npm is needed to fetch the emoji (apt-get install npm)")
        print(f"installing {TWEMOJI_PACKAGE} into {TWEMOJI_PREFIX}", flush=True)
        subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", TWEMOJI_PREFIX,
                        TWEMOJI_PACKAGE], check=True)
    return folder


def emoji_file(glyph, folder):
    cps = [f"{ord(c):x}" for c in glyph]
    tries = ["-".join(cps)]
    tries.append("-".join(c for c in cps if c != "fe0f"))
    for name in tries:
        path = os.path.join(folder, name + ".svg")
        if os.path.exists(path):
            return path
    raise SystemExit(f"scenes.py: no emoji picture for {glyph!r} ({'-'.join(cps)})")


def slug(glyph):
    if glyph.startswith("#"):
        return glyph[1:].split("/")[0]
    words = []
    for c in glyph:
        if c in "\u200d\ufe0f":
            continue
        name = unicodedata.name(c, f"u{ord(c):x}").lower()
        for drop in ("emoji modifier ", "variation selector"):
            name = name.replace(drop, "")
        words.append(name)
    text = "_".join(words)
    return "".join(ch if ch.isalnum() else "_" for ch in text).strip("_").replace("__", "_")


def source_svg(glyph, folder):
    """The SVG file for an emoji or one of our own shapes."""
    if glyph.startswith("#"):
        name, _, height = glyph[1:].partition("/")
        if name not in shapes.SHAPES:
            raise SystemExit(f"scenes.py: unknown shape {glyph}")
        path = os.path.join(CACHE, "shapes", name + (f"_{height}" if height else "") + ".svg")
        text = shapes.SHAPES[name](int(height)) if height else shapes.SHAPES[name]()
        if not os.path.exists(path) or open(path).read() != text:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path + ".tmp", "w") as f:
                f.write(text)
            os.replace(path + ".tmp", path)
        return path
    return emoji_file(glyph, folder)


# ----------------------------------------------------------------------------- scenes

class Item:
    def __init__(self, glyph, size, layer, line):
        self.glyph = glyph
        self.size = size          # longer side in world units
        self.layer = layer
        self.line = line
        self.place = None         # ("at", x, y) | ("zone", x0, x1, y0, y1) | ("on"|"top", tag)
        self.flip = False
        self.back = False         # others may overlap it (ground bands, rugs, tables)
        self.free = False         # not checked against others
        self.tag = None
        self.gap = GAP
        self.xrange = None        # limits the centre's x: (lo, hi)
        self.w = self.h = 0.0
        self.x = self.y = 0.0
        self.pictures = None


def parse_zone(text):
    if text.startswith("box="):
        x0, x1, y0, y1 = (float(v) for v in text[4:].split(","))
        return ("zone", x0, x1, y0, y1)
    name, _, xs = text.partition(":")
    if name not in ZONES or (xs and xs not in XZONES):
        return None
    y0, y1 = ZONES[name]
    x0, x1 = XZONES[xs or "W"]
    return ("zone", x0, x1, y0, y1)


def parse_level(number, spec):
    items = []
    for li, text in enumerate(spec["layers"]):
        for raw in text.strip().splitlines():
            line = raw.strip()
            if not line or line.startswith("//"):
                continue
            tok = line.split()
            glyph, size = tok[0], float(tok[1])
            count = 1
            proto = Item(glyph, size, li, line)
            for t in tok[2:]:
                if t.startswith("@"):
                    x, y = (float(v) for v in t[1:].split(","))
                    proto.place = ("at", x, y)
                elif t.startswith("on=") or t.startswith("top="):
                    kind, _, tag = t.partition("=")
                    proto.place = (kind, tag, 1.0)
                elif t.startswith("ledge="):
                    tag, _, frac = t[6:].partition(":")
                    proto.place = ("top", tag, float(frac))
                elif t.startswith("tag="):
                    proto.tag = t[4:]
                elif t.startswith("n="):
                    count = int(t[2:])
                elif t.startswith("x="):
                    vals = [float(v) for v in t[2:].split(",")]
                    proto.xrange = (vals[0], vals[-1])
                elif t.startswith("gap="):
                    proto.gap = float(t[4:])
                elif t in ("flip", "back", "free"):
                    setattr(proto, t, True)
                else:
                    zone = parse_zone(t)
                    if zone is None:
                        raise SystemExit(f"level {number}: cannot read '{t}' in: {line}")
                    proto.place = zone
            if proto.place is None:
                raise SystemExit(f"level {number}: no place in: {line}")
            for k in range(count):
                it = Item(glyph, size, li, line)
                it.__dict__.update({key: v for key, v in proto.__dict__.items()
                                    if key not in ("tag",)})
                it.tag = proto.tag if k == 0 else None
                # Repeated stickers alternate their facing, so a row of them looks alive.
                if count > 1 and k % 2 == 1:
                    it.flip = not proto.flip
                items.append(it)
    return items


def separation(a, b):
    """Clear distance between two boxes (negative when they overlap)."""
    dx = abs(a[0] - b[0]) - (a[2] + b[2]) / 2
    dy = abs(a[1] - b[1]) - (a[3] + b[3]) / 2
    return max(dx, dy)


def inside(box, item):
    """Whether most of a box lies within an item's box (a pond on a meadow)."""
    ix = min(box[0] + box[2] / 2, item.x + item.w / 2) - max(box[0] - box[2] / 2, item.x - item.w / 2)
    iy = min(box[1] + box[3] / 2, item.y + item.h / 2) - max(box[1] - box[3] / 2, item.y - item.h / 2)
    return ix > 0 and iy > 0 and ix * iy > 0.6 * box[2] * box[3]


def layout_order(items):
    """Fixed stickers first, then the rest from the largest down (each after the sticker
    it stands on), so that the big pieces find room before the small ones fill the gaps."""
    fixed = [it for it in items if it.place[0] == "at"]
    rest = sorted((it for it in items if it.place[0] != "at"), key=lambda it: -it.w * it.h)
    done, order = set(), []
    tags = {}
    for it in items:
        if it.tag:
            tags.setdefault(it.tag, it)
    for it in fixed:
        order.append(it)
        done.add(id(it))
    while rest:
        for k, it in enumerate(rest):
            parent = tags.get(it.place[1]) if it.place[0] in ("on", "top") else None
            if parent is None or id(parent) in done:
                order.append(rest.pop(k))
                done.add(id(it))
                break
        else:
            raise SystemExit(f"a sticker stands on one that is placed after it: {rest[0].line}")
    return order


def layout(number, items):
    rng = random.Random(1000 + number)
    tags = {}
    for it in items:
        if it.place[0] in ("on", "top") and it.place[1] not in tags and it.tag != it.place[1]:
            if not any(o.tag == it.place[1] for o in items):
                raise SystemExit(f"level {number}: no sticker tagged '{it.place[1]}': {it.line}")
        if it.tag:
            tags.setdefault(it.tag, it)
    draw_index = {id(it): k for k, it in enumerate(items)}
    placed = []       # (box, item)
    warnings = []
    for it in layout_order(items):
        w, h = it.w, it.h
        parent = None
        kind = it.place[0]
        if kind in ("on", "top"):
            parent = tags[it.place[1]]
        if kind == "at":
            cands = [(it.place[1], it.place[2])]
        else:
            if kind == "zone":
                x0, x1, y0, y1 = it.place[1:]
            elif kind == "on":
                px0, px1 = parent.x - parent.w / 2, parent.x + parent.w / 2
                py0, py1 = parent.y - parent.h / 2, parent.y + parent.h / 2
                x0, x1 = px0 + 0.15, px1 - 0.15
                y0, y1 = py0 + 0.1, py1 - 0.18 * parent.h
            else:  # top: standing on the parent's top edge (or a ledge part way up)
                px0, px1 = parent.x - parent.w / 2, parent.x + parent.w / 2
                top = parent.y - parent.h / 2 + parent.h * it.place[2]
                sink = min(0.2 * h, 0.3)
                x0, x1 = px0 + 0.1, px1 - 0.1
                y0 = y1 = None
                cy = top + h / 2 - sink
            x0, x1 = max(x0, FRAME_X[0]), min(x1, FRAME_X[1])
            lo_x, hi_x = x0 + w / 2, x1 - w / 2
            if lo_x > hi_x:
                lo_x = hi_x = (x0 + x1) / 2
            if it.xrange:
                lo_x, hi_x = it.xrange
            if kind != "top":
                y0, y1 = max(y0, FRAME_Y[0]), min(y1, FRAME_Y[1])
                lo_y, hi_y = y0 + h / 2, y1 - h / 2
                if lo_y > hi_y:
                    lo_y = hi_y = (y0 + y1) / 2
            cands = []
            for _ in range(CANDIDATES):
                cx = lo_x + (hi_x - lo_x) * rng.random()
                cyy = cy if kind == "top" else lo_y + (hi_y - lo_y) * rng.random()
                cands.append((cx, cyy))
        # What this sticker must keep clear of: every other sticker, except the one it
        # stands on and ground pieces under it; a ground piece drawn over its own ground
        # (a pond on a meadow, an island in the sea) is in the way too.
        obstacles = []
        if not (it.free or it.back):
            for other_box, other in placed:
                if other is parent:
                    continue
                if other.back and not (parent is not None and draw_index[id(other)] > draw_index[id(parent)]
                                       and inside(other_box, parent)):
                    continue
                obstacles.append((other_box, other))
        best, best_score = None, None
        for cx, cy_ in cands:
            box = (cx, cy_, w + 0.0, h + 0.0)
            score = 99.0
            for other_box, other in obstacles:
                score = min(score, separation(box, other_box) - max(it.gap, other.gap))
            # Stay inside the frame.
            edge = min(cx - w / 2 - FRAME_X[0], FRAME_X[1] - cx - w / 2,
                       cy_ - h / 2 - FRAME_Y[0], FRAME_Y[1] - cy_ - h / 2)
            score = min(score, edge + 0.3)
            if best_score is None or score > best_score + 1e-9:
                best, best_score = (cx, cy_), score
        it.x, it.y = round(best[0], 2), round(best[1], 2)
        clear = best_score + it.gap   # about the room left to its nearest neighbour
        if clear < 0.05:
            warnings.append(f"level {number}: crowded (clear {clear:+.2f}): {it.line}")
        placed.append(((it.x, it.y, w, h), it))
    return warnings


# ----------------------------------------------------------------------------- output

def dump_json(data, path):
    """JSON with an object a line per key, but number lists kept on one line."""
    text = json.dumps(data, indent=1, ensure_ascii=False)
    text = re.sub(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def sprite_path(number, stem):
    return f"Levels/Level_{number}/{stem}.png"


def target_object(number, layer, tid, it, order):
    base = f"Layer_{layer}/ObjectTarget_{tid}"
    stem = it.stem
    gw, gh = it.glow_size
    return {
        "name": f"ObjectTarget_{tid}",
        "active": layer == 0,
        "transform": {"position": [it.x, it.y, 0]},
        "components": [{
            "type": "ObjectTarget",
            "id": tid,
            "sticker": {"ref": f"{base}/Sticker", "component": "SpriteRenderer"},
            "shadow": {"ref": f"{base}/Shadow", "component": "SpriteRenderer"},
            "stickerOutline": sprite_path(number, stem + "_outline"),
        }],
        "children": [
            {"name": "Sticker", "active": False, "components": [{
                "type": "SpriteRenderer", "sprite": sprite_path(number, stem),
                "color": [1, 1, 1, 1], "sortingLayer": "Default", "order": order}]},
            {"name": "Shadow", "active": True, "components": [{
                "type": "SpriteRenderer", "sprite": sprite_path(number, stem + "_shadow"),
                "color": SHADOW_COLOR, "sortingLayer": "Default", "order": order - 1}],
             "children": [{"name": "Highlight", "active": True, "components": [{
                 "type": "SpriteRenderer",
                 "sprite": {"path": sprite_path(number, stem + "_glow"), "rect": [0, 0, gw, gh],
                            "pivot": [0.5, 0.5], "ppu": art.GLOW_PPU},
                 "color": HIGHLIGHT_COLOR, "sortingLayer": "Default", "order": order - 2}]}]},
        ],
    }


def level_template(number, items, layer_count):
    layers = []
    tid = 0
    for li in range(layer_count):
        targets = []
        for it in items:
            if it.layer != li:
                continue
            order = FIRST_ORDER + ORDER_STEP * tid
            targets.append(target_object(number, li, tid, it, order))
            tid += 1
        layers.append({
            "name": f"Layer_{li}",
            "active": True,
            "transform": {"position": [0, 0, 0]},
            "components": [{"type": "LayerTarget", "objectTargets": [
                {"ref": f"Layer_{li}/{t['name']}", "component": "ObjectTarget"} for t in targets]}],
            "children": targets,
        })
    return {
        "name": f"Level_{number}",
        "active": True,
        "tag": "",
        "transform": {"position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1]},
        "components": [{"type": "Level", "layerTargets": [
            {"ref": f"Layer_{li}", "component": "LayerTarget"} for li in range(layer_count)]}],
        "children": layers,
    }


def px_box(it):
    """Top-left pixel of a sticker on the full-size picture canvas."""
    left = round((it.x - FRAME_X[0]) * art.PPU - it.px[0] / 2)
    top = round((FRAME_Y[1] - it.y) * art.PPU - it.px[1] / 2)
    return left, top


def picture(items, background, out, width, shadows_of_layer=None):
    """The finished picture on its background (or, with shadows_of_layer, the start view:
    the finished earlier layers and that layer's shadows)."""
    cw = round((FRAME_X[1] - FRAME_X[0]) * art.PPU)
    ch = round((FRAME_Y[1] - FRAME_Y[0]) * art.PPU)
    cmd = [art.CONVERT, background, "-resize", f"{cw}x{ch}^", "-gravity", "center",
           "-extent", f"{cw}x{ch}", "+gravity"]
    for it in items:
        left, top = px_box(it)
        geom = f"{left:+d}{top:+d}"
        if shadows_of_layer is None or it.layer < shadows_of_layer:
            cmd += [it.pictures["sticker"], "-geometry", geom, "-composite"]
        elif it.layer == shadows_of_layer:
            cmd += ["(", it.pictures["shadow"], "-channel", "A", "-evaluate", "multiply", "0.5",
                    "+channel", ")", "-geometry", geom, "-composite"]
    height = round(width * ch / cw)
    cmd += ["-resize", f"{width}x{height}!", "-strip", out]
    art.run(cmd)


def play_time(count):
    # Two minutes for the tutorial, seven for forty stickers; whole half minutes.
    seconds = 60 + 9 * count
    return max(120, min(420, -(-seconds // 30) * 30))


_jobs = {}
_jobs_lock = threading.Lock()


def sticker_job(pool, key, folder_svg):
    """One picture set per (glyph, size, facing), shared by every level that uses it."""
    with _jobs_lock:
        if key not in _jobs:
            _jobs[key] = pool.submit(art.sticker_set, source_svg(key[0], folder_svg), key[1],
                                     key[2], CACHE)
        return _jobs[key]


def build_level(number, spec, folder_svg, pool, preview_dir):
    items = parse_level(number, spec)
    layer_count = len(spec["layers"])
    # Pictures first: the layout needs their sizes.
    variants = {}
    for it in items:
        key = (it.glyph, round(it.size * art.PPU), it.flip)
        variants.setdefault(key, []).append(it)
    jobs = {key: sticker_job(pool, key, folder_svg) for key in variants}
    stems_used = {}
    out_dir = os.path.join(ASSETS, "Levels", f"Level_{number}")
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    for key in variants:       # first-appearance order, so names are stable
        pics = jobs[key].result()
        base = slug(key[0])
        n = stems_used.get(base, 0) + 1
        stems_used[base] = n
        stem = base if n == 1 else f"{base}_{n}"
        w, h = art.size_of(pics["sticker"])
        gw, gh = art.size_of(pics["glow"])
        for kind, src in pics.items():
            name = stem + ("" if kind == "sticker" else "_" + kind) + ".png"
            shutil.copyfile(src, os.path.join(out_dir, name))
        for it in variants[key]:
            it.stem, it.px, it.glow_size = stem, (w, h), (gw, gh)
            it.w, it.h = w / art.PPU, h / art.PPU
            it.pictures = {k: os.path.join(out_dir, stem + ("" if k == "sticker" else "_" + k) + ".png")
                           for k in pics}
    warnings = layout(number, items)
    template = level_template(number, items, layer_count)
    dump_json(template, os.path.join(ASSETS, "Levels", f"Level_{number}.prefab"))
    bg = os.path.join(ASSETS, "Background", f"background_{spec['bg']}.png")
    demo = os.path.join(out_dir, "demo.png")
    picture(items, bg, demo, DEMO_WIDTH)
    art.optimise(demo)
    if preview_dir:
        picture(items, bg, os.path.join(preview_dir, f"level_{number:02d}_done.png"), 720)
        for li in range(layer_count):
            picture(items, bg, os.path.join(preview_dir, f"level_{number:02d}_layer{li}.png"), 720, li)
    return len(items), layer_count, warnings


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", help="comma-separated level numbers to rebuild (the catalogue is still written whole)")
    ap.add_argument("--preview", metavar="DIR", help="also write 720 px finished and start pictures there")
    ap.add_argument("--levels", type=int, metavar="N",
                    help="ship only the first N scenes (the catalogue lists just those)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = ap.parse_args()

    for tool, package in ((art.RSVG, "librsvg2-bin"), (art.CONVERT, "imagemagick"), ("optipng", "optipng")):
        if not shutil.which(tool):
            raise SystemExit(f"build.py: {tool} is missing (apt-get install {package}, or scripts/setup --tools)")
    if not os.access(art.BLEED, os.X_OK):
        raise SystemExit(f"build.py: {art.BLEED} is missing (scripts/build makes it; PLIVANE_BLEED names another)")
    os.makedirs(os.path.join(CACHE, "stickers"), exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    folder_svg = twemoji_dir()
    backgrounds.build_all(os.path.join(ASSETS, "Background"))
    backgrounds.build_play_area(os.path.join(ASSETS, "UI", "Gameplay", "play_area.png"))

    only = {int(v) for v in args.only.split(",")} if args.only else None
    entries, names, problems = [], {}, []
    os.makedirs(os.path.join(ASSETS, "Levels"), exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        lv = list(enumerate(scenes.LEVELS, start=1))
        if args.levels:
            lv = lv[:args.levels]
        results = {}
        with concurrent.futures.ThreadPoolExecutor(4) as outer:
            futs = {n: outer.submit(build_level, n, spec, folder_svg, pool, args.preview)
                    for n, spec in lv if only is None or n in only}
            for n, fut in futs.items():
                results[n] = fut.result()
        for n, spec in lv:
            if n in results:
                count, layer_count, warnings = results[n]
                problems += warnings
            else:
                with open(os.path.join(ASSETS, "Levels", f"Level_{n}.prefab")) as f:
                    tpl = json.load(f)
                count = sum(len(layer["children"]) for layer in tpl["children"])
                layer_count = len(tpl["children"])
            key = f"s_level_name_{n}"
            names[key] = spec["name"]
            entries.append({"id": n, "showId": n, "demoImage": f"Levels/Level_{n}/demo.png",
                            "totalSticker": count, "name": key, "backgroundId": spec["bg"],
                            "playTime": play_time(count)})
            print(f"level {n:2d}: {count:2d} stickers in {layer_count} layers, "
                  f"{play_time(count)} s, {spec['name']}", flush=True)
    if only is None:
        # Levels no longer in the scene list go, so the folder holds exactly what ships.
        shipped = {f"Level_{n}" for n, _ in lv}
        folder = os.path.join(ASSETS, "Levels")
        for name in sorted(os.listdir(folder)):
            stem = name[:-len(".prefab")] if name.endswith(".prefab") else name
            if stem.startswith("Level_") and stem not in shipped:
                path = os.path.join(folder, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    os.makedirs(os.path.join(ASSETS, "Data"), exist_ok=True)
    with open(os.path.join(ASSETS, "Data", "LevelDatabase.json"), "w") as f:
        json.dump({"listLevelData": entries}, f, indent=1)
        f.write("\n")
    with open(os.path.join(HERE, "level_names.json"), "w") as f:
        json.dump(names, f, indent=1, ensure_ascii=False)
        f.write("\n")
    for p in problems:
        print("warning:", p)
    rc = subprocess.run([sys.executable, os.path.join(HERE, "validate.py")]).returncode
    sys.exit(rc)


if __name__ == "__main__":
    main()
