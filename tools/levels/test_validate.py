#!/usr/bin/python3
"""Tests of the level validator: every shipped level passes, and broken copies of a level
are refused with a message that names the file and the reason.

    /usr/bin/python3 -m unittest discover -s tools/levels -p 'test_*.py'
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(REPO, "assets")
VALIDATE = os.path.join(HERE, "validate.py")
LEVEL = 3


def run_validator(*args):
    proc = subprocess.run([sys.executable, VALIDATE, *args], capture_output=True, text=True)
    return proc.returncode, proc.stdout + proc.stderr


class ShippedLevels(unittest.TestCase):
    def test_every_shipped_level_passes(self):
        code, out = run_validator()
        self.assertEqual(code, 0, out)
        self.assertRegex(out, r"levels: \d+ passed, 0 failed")

    def test_catalogue_counts_match_and_grow(self):
        with open(os.path.join(ASSETS, "Data", "LevelDatabase.json")) as f:
            entries = json.load(f)["listLevelData"]
        self.assertGreaterEqual(len(entries), 30)
        for k, e in enumerate(entries):
            self.assertEqual(e["showId"], k + 1)
        self.assertLessEqual(entries[0]["totalSticker"], 8)
        self.assertGreaterEqual(max(e["totalSticker"] for e in entries), 30)


class BrokenCopies(unittest.TestCase):
    """Each test breaks one thing in a copy of one level."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="plivane-levels-")
        self.assets = os.path.join(self.tmp, "assets")
        for sub in ("Data", "Background"):
            shutil.copytree(os.path.join(ASSETS, sub), os.path.join(self.assets, sub))
        os.makedirs(os.path.join(self.assets, "Levels"))
        shutil.copytree(os.path.join(ASSETS, "Levels", f"Level_{LEVEL}"),
                        os.path.join(self.assets, "Levels", f"Level_{LEVEL}"))
        self.file = os.path.join(self.assets, "Levels", f"Level_{LEVEL}.prefab")
        shutil.copyfile(os.path.join(ASSETS, "Levels", f"Level_{LEVEL}.prefab"), self.file)
        with open(self.file) as f:
            self.level = json.load(f)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def save(self):
        with open(self.file, "w") as f:
            json.dump(self.level, f)

    def refused(self, reason):
        code, out = run_validator("--assets", self.assets, self.file)
        self.assertEqual(code, 1, out)
        lines = [line for line in out.splitlines() if reason in line]
        self.assertTrue(lines, f"no line with {reason!r} in:\n{out}")
        self.assertIn(f"Level_{LEVEL}.prefab", lines[0])
        return out

    def targets(self, layer):
        return self.level["children"][layer]["children"]

    def test_the_untouched_copy_passes(self):
        code, out = run_validator("--assets", self.assets, self.file)
        self.assertEqual(code, 0, out)

    def test_missing_picture(self):
        sticker = self.targets(0)[1]["children"][0]["components"][0]["sprite"]
        os.remove(os.path.join(self.assets, sticker))
        self.refused("picture is missing")

    def test_empty_picture(self):
        outline = self.targets(1)[0]["components"][0]["stickerOutline"]
        open(os.path.join(self.assets, outline), "w").close()
        self.refused("picture is empty")

    def test_duplicate_id(self):
        first = self.targets(0)[0]["components"][0]["id"]
        self.targets(0)[1]["components"][0]["id"] = first
        self.save()
        self.refused(f"id {first} is used twice")

    def test_ids_not_ascending(self):
        self.targets(1)[0]["components"][0]["id"] = 0
        self.targets(0)[0]["components"][0]["id"] = 50
        self.save()
        self.refused("ids are not ascending")

    def test_empty_layer(self):
        layer = self.level["children"][1]
        layer["components"][0]["objectTargets"] = []
        layer["children"] = []
        self.save()
        self.refused("is empty")

    def test_no_layer(self):
        self.level["components"][0]["layerTargets"] = []
        self.save()
        self.refused("has no layer")

    def test_later_layer_starts_shown(self):
        self.targets(1)[0]["active"] = True
        self.save()
        self.refused("only layer 0 may start shown")

    def test_first_layer_starts_hidden(self):
        self.targets(0)[0]["active"] = False
        self.save()
        self.refused("layer 0 must start shown")

    def test_missing_highlight(self):
        shadow = self.targets(0)[0]["children"][1]
        shadow["children"] = []
        self.save()
        self.refused("first child is not a hint highlight")

    def test_missing_outline(self):
        del self.targets(0)[0]["components"][0]["stickerOutline"]
        self.save()
        self.refused("has no outline")

    def test_missing_shadow(self):
        del self.targets(0)[0]["components"][0]["shadow"]
        self.save()
        self.refused("has no shadow")

    def test_reference_to_nothing(self):
        self.targets(0)[0]["components"][0]["sticker"]["ref"] = "Layer_0/Nobody/Sticker"
        self.save()
        self.refused("names no object")

    def test_total_sticker_mismatch(self):
        catalogue = os.path.join(self.assets, "Data", "LevelDatabase.json")
        with open(catalogue) as f:
            data = json.load(f)
        data["listLevelData"][LEVEL - 1]["totalSticker"] += 1
        with open(catalogue, "w") as f:
            json.dump(data, f)
        self.refused("totalSticker")

    def test_sorting_orders_too_close(self):
        a = self.targets(0)[0]["children"][0]["components"][0]
        b = self.targets(0)[1]["children"][0]["components"][0]
        b["order"] = a["order"] + 1
        self.save()
        self.refused("closer than 3")

    def test_bad_json(self):
        with open(self.file, "w") as f:
            f.write("{ not json")
        self.refused("not valid JSON")


if __name__ == "__main__":
    unittest.main()
