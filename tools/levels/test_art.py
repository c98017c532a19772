#!/usr/bin/python3
"""Tests of the picture step every level picture ends with: it is stored bled (the game no
longer bleeds at load) and still optimised.

    /usr/bin/python3 -m unittest discover -s tools/levels -p 'test_*.py'
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402


def write_rgba_png(path, width, pixels):
    """A plain RGBA PNG, rows unfiltered; pixels are (r, g, b, a) tuples, rows from the top."""
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in pixels[y:y + width])
                    for y in range(0, len(pixels), width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    head = struct.pack(">IIBBBBB", width, len(pixels) // width, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows))
                + chunk(b"IEND", b""))


@unittest.skipUnless(os.access(art.BLEED, os.X_OK), f"{art.BLEED} is not built")
class Optimise(unittest.TestCase):
    def test_a_sticker_edge_is_stored_bled(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "edge.png")
            # A red sticker's edge as rsvg-convert leaves it: clear black around it.
            red, clear = (255, 0, 0, 255), (0, 0, 0, 0)
            write_rgba_png(path, 4, [red, clear, clear, clear] * 4)
            check = subprocess.run([art.BLEED, "--check", path], capture_output=True, text=True)
            self.assertEqual(check.returncode, 1, check.stdout + check.stderr)
            art.optimise(path)
            check = subprocess.run([art.BLEED, "--check", path], capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
            self.assertEqual(art.size_of(path), (4, 4))


if __name__ == "__main__":
    unittest.main()
