#!/usr/bin/env python3
"""Prints the Markdown table of docs/art.md from the SVG sources: one row per PNG that
build.sh writes, with its pixel size, its nine-slice border and the use its SVG comment states.
Run after build.sh; paste the output between the table markers of docs/art.md."""
import re, struct, pathlib
here = pathlib.Path(__file__).resolve().parent
ui = here.parent.parent / "assets" / "UI"
order = ["Common", "HUD", "Gameplay", "Loading", "Home", "PopUps", "Icons", "Particles", "Characters"]
print("| asset | size (px) | nine-slice [l, b, r, t] | what it is for |")
print("|---|---|---|---|")
for folder in order:
    for svg in sorted((here / folder).glob("*.svg")):
        png = ui / folder / (svg.stem + ".png")
        with open(png, "rb") as f:
            w, h = struct.unpack(">II", f.read(24)[16:24])
        text = svg.read_text()
        comment = re.search(r"<!--(.*?)-->", text, re.S).group(1)
        comment = " ".join(comment.split())
        border = re.search(r"[Nn]ine-sliced (\[[\d, ]+\])", comment)
        use = re.sub(r",? ?[Nn]ine-sliced \[[\d, ]+\]", "", comment).replace(" .", ".").replace(" ,", ",").strip()
        use = re.sub(r"\.\s*\.", ".", use).replace("|", "/")
        print(f"| UI/{folder}/{png.name} | {w}x{h} | {border.group(1) if border else ''} | {use} |")
