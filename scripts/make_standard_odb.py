#!/usr/bin/env python3
"""Writes boardshop/res/standard.odb, the stroke font an ODB++ export puts in
fonts/standard, from the program's built-in stroke font table
(boardshop/frame/efn_simple.cpp). Run from the source tree's root:

    python3 scripts/make_standard_odb.py

The glyph grid's base line (y 55) becomes y 0 and its capital height (21
grid units, up to y 76) becomes the character size of 0.3 inch; x starts at
the glyph's left edge."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "boardshop", "frame", "efn_simple.cpp")
TARGET = os.path.join(ROOT, "boardshop", "res", "standard.odb")
SIZE = 0.3          # inch: XSIZE and YSIZE
SCALE = SIZE / 21.0  # inch per grid unit
BASE = 55
LINE_WIDTH = 0.012


def glyphs(text):
    table = text[text.index("kGlyphs[]"):]
    table = table[:table.index("};")]
    # adjacent string literals are one stroke text
    pattern = re.compile(r'\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*((?:"[^"]*"\s*)+)\}')
    for m in pattern.finditer(table):
        strokes = "".join(re.findall(r'"([^"]*)"', m.group(4)))
        yield int(m.group(1)), int(m.group(2)), int(m.group(3)), strokes


def main():
    with open(SOURCE, encoding="utf-8") as f:
        text = f.read()
    out = ["XSIZE %.4f" % SIZE, "YSIZE %.4f" % SIZE, "OFFSET %.4f" % 0.0]
    count = 0
    for code, width, origin, strokes in glyphs(text):
        if code < 33 or code > 126:
            continue
        left = origin if origin else 64 - width // 2
        out += ["", "CHAR %s" % chr(code)]
        for stroke in strokes.split(";"):
            points = [tuple(int(v) for v in p.split(",")) for p in stroke.split()]
            for (xs, ys), (xe, ye) in zip(points, points[1:]):
                out.append("LINE %.4f %.4f %.4f %.4f P R %.4f" % (
                    (xs - left) * SCALE, (ys - BASE) * SCALE, (xe - left) * SCALE, (ye - BASE) * SCALE, LINE_WIDTH))
        out.append("ECHAR")
        count += 1
    with open(TARGET, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    print("%d characters written to %s" % (count, TARGET))
    return 0


if __name__ == "__main__":
    sys.exit(main())
