#!/usr/bin/python3
"""The dark area of an IPC-D-350 layer file, read into shapely.

    ipc350_area.py FILE COUNTS_PER_INCH

Reads the cards (CR LF or 80-column card images), skips the aperture
definitions (222 to 299), and paints the feature records in file order:
112 lines buffered by half their width (G1 square ends, else round), 122
arcs (centre, start and end angle in ten-thousandths of a degree, the radius
on the continuation card), 322 circles of the D field's diameter, 142
polygons (one outline over its continuation cards), 512 texts are counted
but not drawn. "P  IMAGE ... NEG" makes what follows clear until
"... POS"; a SCALE record multiplies the next records' values by ten. Prints
the dark area in square inches and the record counts as JSON; exits 1 on a
card it cannot read.
"""
import json
import math
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union


def cards(data):
    if b"\r\n" in data:
        return [c.decode("latin-1") for c in data.split(b"\r\n") if c]
    return [data[i:i + 80].decode("latin-1").rstrip(" ") for i in range(0, len(data), 80)]


def pairs(text):
    out = []
    for k in range(0, len(text) - 19, 20):
        f = text[k:k + 20]
        if not f.strip():
            break
        x = int(f[2:10]) * (-1 if f[1] == "-" else 1)
        y = int(f[12:20]) * (-1 if f[11] == "-" else 1)
        out.append((x, y))
    return out


def main():
    per_inch = float(sys.argv[2])
    recs = []
    for c in cards(open(sys.argv[1], "rb").read()):
        if c.startswith("000") and recs:
            recs[-1][1].append(c[30:].ljust(40)[:40])
        else:
            recs.append((c, [c[30:].ljust(40)[:40]] if len(c) > 30 else []))
    painted = Polygon()
    counts = {}
    scale = 1
    dark = True
    in_definition = False
    pending = []

    def flush():
        nonlocal painted, pending
        if pending:
            shape = unary_union(pending)
            painted = painted.union(shape) if dark else painted.difference(shape)
            pending = []

    for head, fields in recs:
        code = head[:3]
        if code == "222":
            in_definition = True
        if in_definition:
            in_definition = code != "299"
            continue
        if head.startswith("P  SCALE"):
            scale = 10 if head.strip().endswith("00100000") else 1
            continue
        if head.startswith("P  IMAGE"):
            neg = head.strip().endswith("NEG")
            if neg == dark:
                flush()
                dark = not neg
            continue
        counts[code] = counts.get(code, 0) + 1
        pts = [(x * scale, y * scale) for x, y in pairs("".join(fields))]
        if code == "112":
            width = int(head[4:8]) * scale
            cap = 3 if head[25:27] == "G1" else 1
            pending.append(LineString(pts).buffer(width / 2.0, 32, cap_style=cap) if len(pts) > 1 else
                           Point(pts[0]).buffer(width / 2.0, 32))
        elif code == "122":
            width = int(head[4:8]) * scale
            cx, cy = pts[0]
            x_field, y_field = fields[0][20:30], fields[0][30:40]
            a0 = int(x_field[2:10]) * (-1 if x_field[1] == "-" else 1) / 10000.0
            a1 = int(y_field[2:10]) * (-1 if y_field[1] == "-" else 1) / 10000.0
            r = int(fields[1][2:10]) * scale
            if a1 <= a0:
                a1 += 360.0
            steps = max(8, int((a1 - a0) / 2))
            arc = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
                    cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(steps + 1)]
            pending.append(LineString(arc).buffer(width / 2.0, 32))
        elif code == "322":
            d = int(head[4:8]) * scale
            pending.append(Point(pts[0]).buffer(d / 2.0, 64))
        elif code == "142":
            pending.append(Polygon(pts).buffer(0))
        elif code in ("512", "000"):
            pass
        else:
            print("record %r not read" % head)
            return 1
    flush()
    print(json.dumps({"area": painted.area / per_inch / per_inch, "records": counts}, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
