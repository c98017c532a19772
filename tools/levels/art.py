"""Picture work for the level builder: rendering stickers and deriving their companions.

Every picture goes through rsvg-convert and ImageMagick's convert as subprocesses, then the
edge bleed and optipng (``optimise``). Outputs carry no time stamps or tool text (``-strip``),
so the same inputs and the same tool versions give the same bytes.
"""

import hashlib
import os
import shutil
import subprocess
import threading

# The real ImageMagick, called by full path.
CONVERT = "/usr/bin/convert"
RSVG = "rsvg-convert"
OPTIPNG = shutil.which("optipng")
# The edge bleed, built with the game (scripts/build): the game's own decoder and bleed, so a
# stored picture is what the game used to compute at every load.
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BLEED = os.environ.get("PLIVANE_BLEED") or os.path.join(REPO, "build", "plivane-bleed")

PPU = 100            # pixels per world unit of every sticker picture
GLOW_PPU = 50        # the glow is soft, so half resolution is plenty
GLOW_PAD = 24        # px of room around the sticker for the glow (full resolution)
OUTLINE_BORDER = 10  # px of white border around the strip piece's sticker
PAD = 2              # px of clear room around a trimmed sticker

# Bump when the picture recipe changes, so cached pictures are made again.
RECIPE = "8"


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def optimise(path):
    """Stores the picture the way the game uses it: clear pixels at a sticker's edge take
    their neighbours' colour (so scaled stickers get no dark fringe), then optipng."""
    run([BLEED, path])
    if OPTIPNG:
        run([OPTIPNG, "-quiet", "-o2", "-strip", "all", path])


def size_of(path):
    """Width and height of a PNG, read from its header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def content_box(svg_path, cache_dir):
    """Bounding box (w, h) of the drawn part of an SVG rendered 360 px wide."""
    key = hashlib.sha256(open(svg_path, "rb").read()).hexdigest()[:20]
    memo = os.path.join(cache_dir, f"box_{key}.txt")
    if os.path.exists(memo):
        w, h = open(memo).read().split()
        return int(w), int(h)
    probe = os.path.join(cache_dir, f"probe_{key}_{os.getpid()}_{threading.get_ident()}.png")
    run([RSVG, "-w", "360", svg_path, "-o", probe])
    out = subprocess.run([CONVERT, probe, "-format", "%@", "info:"], check=True,
                         capture_output=True, text=True).stdout
    os.remove(probe)
    geom = out.split("+")[0]
    w, h = (int(v) for v in geom.split("x"))
    with open(memo + f".{threading.get_ident()}.tmp", "w") as f:
        f.write(f"{w} {h}")
    os.replace(memo + f".{threading.get_ident()}.tmp", memo)
    return w, h


def render_sticker(svg_path, long_px, flip, out, cache_dir):
    """Renders the SVG so that its drawn part measures long_px on its longer side."""
    bw, bh = content_box(svg_path, cache_dir)
    width = max(8, round(360 * long_px / max(bw, bh)))
    raw = out + ".raw.png"
    run([RSVG, "-w", str(width), svg_path, "-o", raw])
    cmd = [CONVERT, raw]
    if flip:
        cmd.append("-flop")
    # Trim to the drawn part, leave a little clear room, and make both sides even so that
    # the half-size glow keeps the same centre.
    cmd += ["-trim", "+repage", "-bordercolor", "none", "-border", str(PAD),
            "-background", "none", "-gravity", "center"]
    run(cmd + ["-strip", raw])
    w, h = size_of(raw)
    run([CONVERT, raw, "-background", "none", "-gravity", "center",
         "-extent", f"{w + (w & 1)}x{h + (h & 1)}", "-strip", out])
    os.remove(raw)
    optimise(out)


def derive_shadow(sticker, out):
    """Black silhouette of the sticker's alpha; the target tints it to half transparency."""
    run([CONVERT, sticker, "-alpha", "extract", "-background", "black", "-alpha", "shape",
         "-strip", out])
    optimise(out)


def derive_glow(sticker, out):
    """A soft white halo of the sticker's shape at half resolution (tinted by the target)."""
    run([CONVERT, sticker, "-alpha", "extract", "-bordercolor", "black",
         "-border", str(GLOW_PAD), "-morphology", "Dilate", "Disk:7", "-blur", "0x7",
         "-level", "0,55%", "-resize", "50%", "-background", "white", "-alpha", "shape",
         "-strip", out])
    optimise(out)


def derive_outline(sticker, out):
    """The strip piece's backing: the sticker's shape grown by a white border with a
    thin grey rim, so it reads on a white strip as well as on a coloured one."""
    b = OUTLINE_BORDER
    run([CONVERT, sticker, "-alpha", "extract", "-bordercolor", "black", "-border", str(b),
         "(", "+clone", "-morphology", "Dilate", f"Disk:{b}", "-background", "#AAB4C0",
         "-alpha", "shape", ")",
         "(", "-clone", "0", "-morphology", "Dilate", f"Disk:{b - 2}", "-background", "white",
         "-alpha", "shape", ")",
         "-delete", "0", "-compose", "over", "-composite", "-strip", out])
    optimise(out)


def sticker_set(svg_path, long_px, flip, cache_dir):
    """Makes (or finds in the cache) the four pictures of one sticker. Returns a dict of
    paths: sticker, shadow, glow, outline."""
    digest = hashlib.sha256()
    digest.update(open(svg_path, "rb").read())
    digest.update(f"|{long_px}|{int(flip)}|{RECIPE}".encode())
    key = digest.hexdigest()[:24]
    folder = os.path.join(cache_dir, "stickers", key)
    names = {k: os.path.join(folder, k + ".png") for k in ("sticker", "shadow", "glow", "outline")}
    done = os.path.join(folder, "done")
    if os.path.exists(done):
        return names
    tmp = folder + f".tmp{os.getpid()}_{threading.get_ident()}"
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    t = {k: os.path.join(tmp, k + ".png") for k in names}
    render_sticker(svg_path, long_px, flip, t["sticker"], cache_dir)
    derive_shadow(t["sticker"], t["shadow"])
    derive_glow(t["sticker"], t["glow"])
    derive_outline(t["sticker"], t["outline"])
    open(os.path.join(tmp, "done"), "w").close()
    shutil.rmtree(folder, ignore_errors=True)
    os.replace(tmp, folder)
    return names
