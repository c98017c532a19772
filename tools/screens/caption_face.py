#!/usr/bin/env python3
"""Lays the captions of the pill buttons in the face below the gloss band.

The pill button art (tools/art/Common/button_*.svg, 420x150, nine-sliced [76, 76, 76, 68])
has its raised face in rows 12..118 and the gloss band in rows 16..26. A caption reads
cleanly on the face under the band: rows 27..118, which the nine-slice maps to a button of
any height as 27*k from its top and 32*k from its bottom (k shrinks the borders of a button
lower than 144). Run after tools/screens/gen.py; rerunning changes nothing.
"""
import json, pathlib

A = pathlib.Path(__file__).resolve().parents[2] / 'assets'
PILLS = ('UI/Common/button_primary.png', 'UI/Common/button_secondary.png',
         'UI/Common/button_reward.png', 'UI/Common/button_disabled.png')
TOP, BOTTOM = 27, 32       # caption rows from the top and the bottom of the 150-row art
BORDERS = 76 + 68          # bottom and top slices


def caption_rows(height):
    k = min(1.0, height / BORDERS)
    return TOP * k, BOTTOM * k


def num(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def sprite_path(c):
    s = c.get('sprite')
    return s.get('path') if isinstance(s, dict) else s


def walk(node):
    changed = 0
    comps = node.get('components', [])
    pill = any(c.get('type') == 'Image' and sprite_path(c) in PILLS for c in comps)
    rect = node.get('rect')
    if pill and rect and rect['anchorMin'][1] == rect['anchorMax'][1]:
        top, bottom = caption_rows(rect['size'][1])
        for child in node.get('children', []):
            if not any(c.get('type') == 'Text' for c in child.get('components', [])):
                continue
            r = child['rect']
            if r['anchorMin'][1] == r['anchorMax'][1]:  # a box of its own height, centred
                size, pos = num(rect['size'][1] - top - bottom), num((bottom - top) / 2)
            else:  # stretched over the button
                size, pos = num(-top - bottom), num((bottom - top) / 2)
            if r['size'][1] != size or r['position'][1] != pos:
                r['size'][1], r['position'][1] = size, pos
                changed += 1
    for child in node.get('children', []):
        changed += walk(child)
    return changed


def main():
    for f in sorted(list(A.rglob('*.prefab')) + list(A.rglob('*.scene'))):
        text = f.read_text()
        data = json.loads(text)
        roots = data if isinstance(data, list) else data.get('objects', [data])
        n = sum(walk(r) for r in roots)
        if n:
            f.write_text(json.dumps(data, ensure_ascii=False, indent=1) + "\n")
            print(f"{f.relative_to(A)}: {n} captions")


if __name__ == '__main__':
    main()
