#!/usr/bin/python3
"""Checks Plivane's levels and their catalogue entries.

    /usr/bin/python3 tools/levels/validate.py                    # every level of the catalogue
    /usr/bin/python3 tools/levels/validate.py --assets DIR FILE.prefab ...   # just these

A level passes when it has at least one layer and no empty one; every target has an id,
a sticker, a shadow whose first child is the hint highlight, and an outline; ids are
unique and ascending through the layers in play order; the targets of layer 0 are active
and those of later layers inactive; every picture it names exists, is a PNG and is not
empty; sticker sorting orders leave the peel effect its room (3 apart, later layers
above earlier ones); and its catalogue entry's totalSticker equals its number of targets.

Each problem is printed as "FILE: reason"; the exit status is 1 when there is any.
"""

import argparse
import json
import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PEEL_ROOM = 3


def components(obj, kind):
    return [c for c in obj.get("components", []) if isinstance(c, dict) and c.get("type") == kind]


def component(obj, kind):
    found = components(obj, kind)
    return found[0] if found else None


def index_objects(root):
    """Maps every path from the root ("" is the root) to its object."""
    paths = {"": root, ".": root}

    def walk(obj, prefix):
        for child in obj.get("children", []) or []:
            if not isinstance(child, dict):
                continue
            path = f"{prefix}/{child.get('name', '')}" if prefix else child.get("name", "")
            paths.setdefault(path, child)
            walk(child, path)

    walk(root, "")
    return paths


def sprite_file(value):
    if isinstance(value, str):
        return value
    if isinstance(value, dict) and isinstance(value.get("path"), str):
        return value["path"]
    return None


class Checker:
    def __init__(self, assets):
        self.assets = assets
        self.problems = []

    def name_of(self, file):
        """A file's name as people see it: from the repository root when it is in it."""
        file = os.path.abspath(file)
        return os.path.relpath(file, REPO) if file.startswith(REPO + os.sep) else file

    def fail(self, where, reason):
        self.problems.append(f"{where}: {reason}")

    def check_picture(self, where, what, value):
        path = sprite_file(value)
        if not path:
            self.fail(where, f"{what} names no picture")
            return
        full = os.path.join(self.assets, path)
        if not os.path.isfile(full):
            self.fail(where, f"{what} picture is missing: {path}")
            return
        if os.path.getsize(full) == 0:
            self.fail(where, f"{what} picture is empty: {path}")
            return
        with open(full, "rb") as f:
            head = f.read(24)
        if head[:8] != PNG_SIGNATURE or len(head) < 24:
            self.fail(where, f"{what} picture is not a PNG: {path}")
            return
        w, h = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        if w == 0 or h == 0:
            self.fail(where, f"{what} picture has no pixels: {path}")

    def resolve(self, where, paths, ref, kind):
        """The object and component that a reference names, or (None, None)."""
        if not isinstance(ref, dict) or not isinstance(ref.get("ref"), str):
            self.fail(where, f"a reference to a {kind} is not a reference")
            return None, None
        obj = paths.get(ref["ref"])
        if obj is None:
            self.fail(where, f"reference '{ref['ref']}' names no object")
            return None, None
        if ref.get("component") not in (None, kind):
            self.fail(where, f"reference '{ref['ref']}' names component {ref.get('component')}, not {kind}")
        comp = component(obj, kind)
        if comp is None:
            self.fail(where, f"'{ref['ref']}' has no {kind}")
            return obj, None
        return obj, comp

    def check_level(self, file, entry):
        """Checks one level file; returns its number of targets (or None)."""
        where = self.name_of(file)
        try:
            with open(file, encoding="utf-8") as f:
                root = json.load(f)
        except FileNotFoundError:
            self.fail(where, "the level file is missing")
            return None
        except (OSError, ValueError) as e:
            self.fail(where, f"not valid JSON ({e})")
            return None
        if not isinstance(root, dict):
            self.fail(where, "the root is not an object")
            return None
        paths = index_objects(root)
        level = component(root, "Level")
        if level is None:
            self.fail(where, "the root object has no Level component")
            return None
        layers = level.get("layerTargets")
        if not isinstance(layers, list) or not layers:
            self.fail(where, "the level has no layer")
            return None
        total = 0
        last_id = None
        seen_ids = {}
        prev_max_order = None
        for li, layer_ref in enumerate(layers):
            layer_obj, layer = self.resolve(where, paths, layer_ref, "LayerTarget")
            if layer is None:
                continue
            targets = layer.get("objectTargets")
            if not isinstance(targets, list) or not targets:
                self.fail(where, f"layer {li} ('{layer_ref.get('ref')}') is empty: it has no target")
                continue
            children = [c for c in layer_obj.get("children", []) or [] if component(c, "ObjectTarget")]
            orders = []
            listed = []
            for ti, target_ref in enumerate(targets):
                obj, target = self.resolve(where, paths, target_ref, "ObjectTarget")
                if target is None:
                    continue
                listed.append(obj)
                total += 1
                short = f"layer {li}, target '{target_ref.get('ref')}'"
                tid = target.get("id")
                if not isinstance(tid, int) or isinstance(tid, bool):
                    self.fail(where, f"{short} has no whole-number id")
                else:
                    if tid in seen_ids:
                        self.fail(where, f"id {tid} is used twice ('{seen_ids[tid]}' and '{target_ref.get('ref')}')")
                    elif last_id is not None and tid < last_id:
                        self.fail(where, f"ids are not ascending: {tid} comes after {last_id} ('{target_ref.get('ref')}')")
                    seen_ids.setdefault(tid, target_ref.get("ref"))
                    last_id = tid if last_id is None else max(last_id, tid)
                active = obj.get("active", True)
                if li == 0 and not active:
                    self.fail(where, f"{short} is inactive, but layer 0 must start shown")
                if li > 0 and active:
                    self.fail(where, f"{short} is active, but only layer 0 may start shown")
                # Sticker.
                sticker_obj, sticker = (None, None)
                if "sticker" not in target or target["sticker"] is None:
                    self.fail(where, f"{short} has no sticker")
                else:
                    sticker_obj, sticker = self.resolve(where, paths, target["sticker"], "SpriteRenderer")
                if sticker is not None:
                    if sticker_obj.get("active", True):
                        self.fail(where, f"{short}: the sticker object must start hidden")
                    self.check_picture(where, f"{short} sticker", sticker.get("sprite"))
                    order = sticker.get("order", 0)
                    if not isinstance(order, int):
                        self.fail(where, f"{short}: the sticker's sorting order is not a whole number")
                    else:
                        orders.append((order, target_ref.get("ref")))
                # Shadow and its highlight.
                shadow_obj, shadow = (None, None)
                if "shadow" not in target or target["shadow"] is None:
                    self.fail(where, f"{short} has no shadow")
                else:
                    shadow_obj, shadow = self.resolve(where, paths, target["shadow"], "SpriteRenderer")
                if shadow is not None:
                    if not shadow_obj.get("active", True):
                        self.fail(where, f"{short}: the shadow object must start shown")
                    self.check_picture(where, f"{short} shadow", shadow.get("sprite"))
                    kids = shadow_obj.get("children") or []
                    glow = component(kids[0], "SpriteRenderer") if kids and isinstance(kids[0], dict) else None
                    if glow is None:
                        self.fail(where, f"{short}: the shadow's first child is not a hint highlight (a sprite renderer)")
                    else:
                        self.check_picture(where, f"{short} highlight", glow.get("sprite"))
                # Outline.
                if not target.get("stickerOutline"):
                    self.fail(where, f"{short} has no outline")
                else:
                    self.check_picture(where, f"{short} outline", target["stickerOutline"])
                anim = target.get("animation")
                if anim is not None and not isinstance(anim, dict):
                    self.fail(where, f"{short}: the animation is not a reference")
                sound = target.get("completeSound")
                if isinstance(sound, str) and not os.path.isfile(os.path.join(self.assets, sound)):
                    self.fail(where, f"{short}: the complete sound is missing: {sound}")
            if [id(o) for o in children] != [id(o) for o in listed]:
                self.fail(where, f"layer {li}: its list of targets is not its target children in child order")
            # Sorting orders: room for the peel effect, and this layer above the last.
            orders.sort()
            for (a, ra), (b, rb) in zip(orders, orders[1:]):
                if b - a < PEEL_ROOM:
                    self.fail(where, f"sticker orders {a} ('{ra}') and {b} ('{rb}') are closer than {PEEL_ROOM}")
            if orders:
                if prev_max_order is not None and orders[0][0] < prev_max_order + PEEL_ROOM:
                    self.fail(where, f"layer {li} is not drawn above layer {li - 1} (sticker order {orders[0][0]})")
                prev_max_order = orders[-1][0]
        if entry is not None and entry.get("totalSticker") != total:
            self.fail(where, f"the catalogue says totalSticker {entry.get('totalSticker')}, the level has {total} targets")
        return total


def load_catalogue(checker, path):
    where = checker.name_of(path)
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except FileNotFoundError:
        checker.fail(where, "the level catalogue is missing")
        return []
    except (OSError, ValueError) as e:
        checker.fail(where, f"not valid JSON ({e})")
        return []
    entries = data.get("listLevelData") if isinstance(data, dict) else None
    if not isinstance(entries, list) or not entries:
        checker.fail(where, "listLevelData is missing or empty")
        return []
    ids = set()
    for k, e in enumerate(entries):
        if not isinstance(e, dict):
            checker.fail(where, f"entry {k} is not an object")
            continue
        if e.get("showId") != k + 1:
            checker.fail(where, f"entry {k} has showId {e.get('showId')}, not {k + 1}")
        if e.get("id") in ids:
            checker.fail(where, f"entry {k}: id {e.get('id')} is used twice")
        ids.add(e.get("id"))
        for field, kind in (("id", int), ("totalSticker", int), ("backgroundId", int),
                            ("playTime", int), ("name", str)):
            if not isinstance(e.get(field), kind) or e.get(field) in (0, ""):
                checker.fail(where, f"entry {k} (level {e.get('id')}): {field} is missing or empty")
    return [e for e in entries if isinstance(e, dict)]


def check_entry_pictures(checker, path, entry):
    """The level list's picture and the background of one catalogue entry."""
    where = checker.name_of(path)
    checker.check_picture(where, f"level {entry.get('id')} demoImage", entry.get("demoImage"))
    bg = f"Background/background_{entry.get('backgroundId')}.png"
    checker.check_picture(where, f"level {entry.get('id')} background", bg)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", default=os.path.join(REPO, "assets"), help="the assets folder")
    ap.add_argument("files", nargs="*", help="level files to check (default: every catalogue entry)")
    args = ap.parse_args(argv)
    assets = os.path.abspath(args.assets)
    checker = Checker(assets)
    catalogue = os.path.join(assets, "Data", "LevelDatabase.json")
    entries = load_catalogue(checker, catalogue)
    by_id = {e.get("id"): e for e in entries}
    if args.files:
        todo = []
        for f in args.files:
            m = re.search(r"Level_(\d+)\.prefab$", f)
            entry = by_id.get(int(m.group(1))) if m else None
            if entry is None:
                checker.fail(f, "no catalogue entry for this level")
            todo.append((os.path.abspath(f), entry))
    else:
        todo = [(os.path.join(assets, "Levels", f"Level_{e.get('id')}.prefab"), e) for e in entries]
    passed = failed = 0
    for file, entry in todo:
        before = len(checker.problems)
        checker.check_level(file, entry)
        if entry is not None:
            check_entry_pictures(checker, catalogue, entry)
        if len(checker.problems) == before:
            passed += 1
        else:
            failed += 1
    for p in checker.problems:
        print(p)
    print(f"levels: {passed} passed, {failed} failed")
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
