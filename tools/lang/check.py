#!/usr/bin/python3
"""Checks the 16 language files (standard library only).

    /usr/bin/python3 tools/lang/check.py [DIR]     # DIR defaults to assets/Localization

For each file it reads the bytes with the reader (below) and checks:
- the file exists under its resource name, is UTF-8 without a byte-order mark, and ends with a line feed;
- the header has exactly two cells, the second being the file's language name;
- every record has a key and exactly one text, no key repeats, no quoted cell is left open, and every
  quoted cell closes before a comma or the end of its line;
- it has every key of the English file and no other, and no empty (or blank) text;
- no garbling: no U+FFFD, no control characters, no mojibake such as "Ã©", no "??";
- no English left: in a file whose script is not Latin, each text has letters of that script and no
  Latin word; in a Latin-script file, a text identical to the English one must be listed in SAME_OK;
- when tools/lang/strings.json is present, every text equals the master table's text (the writer's
  quoting round-trips).
It ends with the plain line "N passed, N failed" (one per file) and exits 1 on any failure.
"""
import json
import os
import re
import sys
import unicodedata

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LANGUAGES = ["English", "Arabic", "Chinese", "French", "German", "Indonesian", "Italian", "Japanese",
             "Korean", "Portuguese", "Russian", "Spanish", "Thai", "Turkish", "Vietnamese", "Unknown"]

# Letters each non-Latin file must use (Unicode name prefixes of its script's letters).
SCRIPT = {
    "Arabic": ("ARABIC",),
    "Chinese": ("CJK UNIFIED",),
    "Japanese": ("CJK UNIFIED", "HIRAGANA", "KATAKANA"),
    "Korean": ("HANGUL",),
    "Russian": ("CYRILLIC",),
    "Thai": ("THAI",),
    "Unknown": ("DEVANAGARI",),
}

# Texts of Latin-script languages that are the same as the English text, with the reason they are right.
SAME_OK = {
    ("French", "s_pause"): "Pause is the French word",
    ("German", "s_pause"): "Pause is the German word",
    ("German", "s_level"): "Level is the word German games use (der/das Level)",
    ("Indonesian", "s_level"): "Level is the word Indonesian games use",
    ("German", "s_vibration"): "Vibration is the German word (phone settings use it)",
    ("French", "s_version"): "Version is the French word",
    ("German", "s_version"): "Version is the German word",
    ("German", "s_shop"): "Shop is the usual German word for an in-game shop",
    ("French", "s_ok"): "OK is the usual French button text",
    ("German", "s_ok"): "OK is the usual German button text",
    ("Italian", "s_ok"): "OK is the usual Italian button text",
    ("Portuguese", "s_ok"): "OK is the usual Portuguese button text",
    ("Italian", "s_no"): "No is the Italian word",
    ("Spanish", "s_no"): "No is the Spanish word",
}


def read_records(data):
    """The reader on bytes. Returns (records, problems)."""
    records, problems = [], []
    n, pos, lineno = len(data), 0, 0

    def physical_line(p):
        q = p
        while q < n and data[q] not in (10, 13):
            q += 1
        return data[p:q].replace(b"\\n", b"\n"), (q + 1 if q < n else q)

    while True:
        while pos < n and data[pos] < 32:                      # rule 1
            if data[pos] == 10:
                lineno += 1
            pos += 1
        if pos >= n:
            break
        line, pos = physical_line(pos)                          # rule 2
        lineno += 1
        start_line = lineno
        cells, i, open_at_eof = [], 0, False
        while i < len(line):                                    # rule 3, 4
            if line[i:i + 1] == b'"':
                i += 1
                buf = bytearray()
                while True:
                    j = line.find(b'"', i)
                    if j < 0:                                   # continues on the next physical line
                        buf += line[i:]
                        if pos >= n:
                            open_at_eof = True
                            break
                        buf += b"\n"
                        line, pos = physical_line(pos)
                        lineno += 1
                        i = 0
                        continue
                    if line[j + 1:j + 2] == b'"':
                        buf += line[i:j] + b'"'
                        i = j + 2
                        continue
                    buf += line[i:j]
                    i = j + 1
                    break
                if open_at_eof:
                    break
                cells.append(bytes(buf))
                if i < len(line):
                    if line[i:i + 1] == b",":
                        i += 1
                    else:
                        problems.append("line %d: text after a closing quote" % lineno)
                        k = line.find(b",", i)
                        i = len(line) if k < 0 else k + 1
            else:
                k = line.find(b",", i)
                if k < 0:
                    cells.append(line[i:])
                    i = len(line)
                else:
                    cells.append(line[i:k])
                    i = k + 1
        if open_at_eof:                                         # rule 8
            problems.append("line %d: quoted cell still open at the end of the file" % start_line)
            break
        if not cells:                                           # rule 6: no cells ends the file
            if pos < n:
                problems.append("line %d: a record with no cells ends the file early" % start_line)
            break
        records.append((start_line, cells))
    return records, problems


def garbled(text):
    if "\ufffd" in text or "??" in text:
        return "replacement characters"
    if any(unicodedata.category(c) == "Cc" and c != "\n" for c in text):
        return "control character"
    if re.search("\u00c3[\u0080-\u00bf]|\u00c2[\u0080-\u00bf]|\u00e2\u20ac|[\u00d0\u00d1][\u0080-\u00bf]|\u00e0[\u00b8\u00a4]", text):
        return "looks like mojibake"
    return None


def english_left(language, key, text, english_text):
    if language == "English":
        return None
    if language in SCRIPT:
        names = SCRIPT[language]
        if not any(unicodedata.name(c, "").startswith(names) for c in text):
            return "no %s letters" % "/".join(names).lower()
        if re.search(r"[A-Za-z]{2,}", text):
            return "Latin word in a %s text" % language
        return None
    if text == english_text and (language, key) not in SAME_OK:
        return "same as English (add to SAME_OK with a reason if it is right)"
    return None


def check_file(path, language, english=None, master=None):
    """Returns (texts, errors)."""
    errors = []
    if not os.path.exists(path):
        return {}, ["missing file"]
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        errors.append("starts with a byte-order mark")
    if not data.endswith(b"\n"):
        errors.append("does not end with a line feed")
    records, problems = read_records(data)
    errors += problems
    if not records or len(records[0][1]) < 2:                  # rule 5
        return {}, errors + ["header has fewer than two cells: nothing would load"]
    try:
        header = [c.decode("utf-8") for c in records[0][1]]
    except UnicodeDecodeError:
        return {}, errors + ["header is not UTF-8"]
    if len(header) != 2 or header[1] != language:
        errors.append("header %r: expected [key heading, %r]" % (header, language))
    texts = {}
    for lineno, cells in records[1:]:
        try:
            cells = [c.decode("utf-8") for c in cells]
        except UnicodeDecodeError:
            errors.append("line %d: not UTF-8" % lineno)
            continue
        if len(cells) < 2 or not cells[0]:
            errors.append("line %d: record without key or text (the reader skips it)" % lineno)
            continue
        if len(cells) > 2:
            errors.append("line %d: %d cells, expected 2 (an unquoted comma?)" % (lineno, len(cells)))
        key, text = cells[0], cells[1]
        if key in texts:
            errors.append("line %d: key %r is already present" % (lineno, key))
        texts[key] = text
        if not text.strip():
            errors.append("%s: empty text" % key)
            continue
        why = garbled(text)
        if why:
            errors.append("%s: %s: %r" % (key, why, text))
        if english is not None and key in english:
            why = english_left(language, key, text, english[key])
            if why:
                errors.append("%s: %s: %r" % (key, why, text))
        if master is not None and key in master and master[key].get(language) != text:
            errors.append("%s: differs from strings.json: %r" % (key, text))
    if english is not None:
        missing = [k for k in english if k not in texts]
        extra = [k for k in texts if k not in english]
        if missing:
            errors.append("missing %d keys of the English file: %s" % (len(missing), ", ".join(missing)))
        if extra:
            errors.append("%d keys not in the English file: %s" % (len(extra), ", ".join(extra)))
    return texts, errors


def self_test():
    """The reader's edge cases, so that a change to it cannot pass unnoticed."""
    def texts(data):
        return [[c.decode("utf-8") for c in cells] for _, cells in read_records(data)[0]]
    assert texts(b"Keys,English\r\nk1,\"a,b \"\"c\"\"\"\n\n") == [["Keys", "English"], ["k1", 'a,b "c"']]
    assert texts(b"Keys,English\nk,one\\ntwo\n") == [["Keys", "English"], ["k", "one\ntwo"]]
    assert texts(b"Keys,English\nk,\"first\nsecond\"\nk2,x,\n") == [["Keys", "English"], ["k", "first\nsecond"], ["k2", "x"]]
    assert texts(b"Keys,English\nk,\"open\n") == [["Keys", "English"]]
    assert texts(b"Keys,English\n,\nafter,x\n") == [["Keys", "English"], [""], ["after", "x"]]


def main(argv):
    self_test()
    directory = argv[0] if argv else os.path.join(ROOT, "assets", "Localization")
    master_path = os.path.join(ROOT, "tools", "lang", "strings.json")
    master = None
    if not argv and os.path.exists(master_path):
        with open(master_path, encoding="utf-8") as f:
            master = json.load(f)
    passed = failed = 0
    english = None
    for language in LANGUAGES:
        name = "Localization" if language == "English" else "Localization-" + language
        path = os.path.join(directory, name + ".csv")
        texts, errors = check_file(path, language, english, master)
        if language == "English":
            english = texts
            if not texts:
                errors.append("no texts")
        if master is not None and language == "English":
            missing = [k for k in master if k not in texts]
            if missing:
                errors.append("keys of strings.json missing: " + ", ".join(missing))
        if errors:
            failed += 1
            print("FAIL %s.csv" % name)
            for e in errors:
                print("  " + e)
        else:
            passed += 1
            print("ok   %s.csv (%d keys)" % (name, len(texts)))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
