#!/usr/bin/python3
"""Checks that the font chain of assets/Fonts/fonts.json has a glyph for every character of every
language file (regular and bold faces), and that the display face covers the languages it lists.

    /usr/bin/python3 tools/fonts/check_coverage.py [-v]

Character sets come from fontconfig's fc-query (installed with the font packages). A language's chain
is its 'primary' entry, then 'chain' in order. -v prints which font serves how many characters of each
language. Ends with "N passed, N failed" (one per language file) and exits 1 on any failure.
"""
import importlib.util
import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

spec = importlib.util.spec_from_file_location("langcheck", os.path.join(ROOT, "tools", "lang", "check.py"))
langcheck = importlib.util.module_from_spec(spec)
spec.loader.exec_module(langcheck)

_charsets = {}


def charset(path, index=0):
    """Set of code points of one face, from fc-query."""
    key = (path, index)
    if key not in _charsets:
        out = subprocess.run(["fc-query", "-i", str(index), "--format", "%{charset}", path],
                             check=True, capture_output=True, text=True).stdout
        cps = set()
        for part in out.split():
            lo, _, hi = part.partition("-")
            cps.update(range(int(lo, 16), int(hi or lo, 16) + 1))
        _charsets[key] = cps
    return _charsets[key]


def resolve(entry, field):
    """Absolute path of an entry's 'file'/'system' (field None) or 'bold' face."""
    if field == "bold":
        p = entry["bold"]
        return p if os.path.isabs(p) else os.path.join(ASSETS, p)
    if "file" in entry:
        return os.path.join(ASSETS, entry["file"])
    return entry["system"]


def language_texts(language):
    name = "Localization" if language == "English" else "Localization-" + language
    path = os.path.join(ASSETS, "Localization", name + ".csv")
    with open(path, "rb") as f:
        records, _ = langcheck.read_records(f.read())
    return [c.decode("utf-8") for _, cells in records[1:] for c in cells[1:2]]


def main(argv):
    verbose = "-v" in argv
    with open(os.path.join(ASSETS, "Fonts", "fonts.json"), encoding="utf-8") as f:
        config = json.load(f)
    by_id = {e["id"]: e for e in config["chain"]}
    passed = failed = 0
    for language in langcheck.LANGUAGES:
        errors, served = [], {}
        chars = sorted({c for t in language_texts(language) for c in t if c != "\n"})
        order = [config["primary"][language]] if language in config["primary"] else []
        order += [e["id"] for e in config["chain"] if e["id"] not in order]
        for field in (None, "bold"):
            faces = []
            for fid in order:
                entry = by_id[fid]
                path = resolve(entry, field)
                index = entry.get("indexByLanguage", {}).get(language, entry.get("index", 0))
                if not os.path.exists(path):
                    errors.append("missing font file %s (package %s)" % (path, entry.get("package")))
                    continue
                faces.append((fid, charset(path, index)))
            for c in chars:
                fid = next((fid for fid, cs in faces if ord(c) in cs), None)
                if fid is None:
                    errors.append("%s face: no glyph for U+%04X %r" % (field or "regular", ord(c), c))
                elif field is None:
                    served[fid] = served.get(fid, 0) + 1
        display = config.get("display")
        if display and language in display.get("languages", []):
            cs = charset(os.path.join(ASSETS, display["file"]))
            lacking = [c for c in chars if ord(c) not in cs]
            if lacking:
                errors.append("display face lacks %s" % " ".join("U+%04X" % ord(c) for c in lacking))
        if errors:
            failed += 1
            print("FAIL %s" % language)
            for e in errors:
                print("  " + e)
        else:
            passed += 1
            print("ok   %-10s %3d distinct characters%s" % (
                language, len(chars), ("  " + ", ".join("%s %d" % kv for kv in served.items())) if verbose else ""))
    if config.get("display"):
        cs = charset(os.path.join(ASSETS, config["display"]["file"]))
        full = [l for l in langcheck.LANGUAGES
                if all(ord(c) in cs for t in language_texts(l) for c in t if c != "\n")]
        print("display face covers fully: " + ", ".join(full))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
