#!/usr/bin/python3
"""Writes the valid-file corpus of this folder with ezdxf: one small drawing
(a line, a circle, an arc, a closed polyline, a text) in R2000, R2010 and
R2018, each in millimetres, in inches and without a unit, and in R12 (which
has no unit variable), and
oracle.txt: per file its version, its unit ("mm", "in" or "none") and the
extents ezdxf gives its geometry (the text left out), in the drawing's own
unit. Run from anywhere: python3 make_valid.py."""
import os

import ezdxf
from ezdxf import bbox, units

HERE = os.path.dirname(os.path.abspath(__file__))
VERSIONS = {"r12": "R12", "r2000": "R2000", "r2010": "R2010", "r2018": "R2018"}
UNITS = {"mm": units.MM, "in": units.IN, "none": 0}


def drawing(version, unit):
    doc = ezdxf.new(version)
    header = doc.header
    if unit == "none":
        # no unit at all: neither $INSUNITS nor $MEASUREMENT
        for var in ("$INSUNITS", "$MEASUREMENT"):
            if var in header:
                del header[var]
    else:
        doc.units = UNITS[unit]
        if version != "R12":
            header["$MEASUREMENT"] = 1 if unit == "mm" else 0
    doc.layers.add("OUTLINE")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "OUTLINE"})
    msp.add_circle((20, 5), 3)
    msp.add_arc((35, 5), 4, 0, 180)
    corners = [(0, 10), (15, 10), (15, 18), (0, 18)]
    if version == "R12":
        msp.add_polyline2d(corners, close=True)
    else:
        msp.add_lwpolyline(corners, close=True)
    msp.add_text("V1", dxfattribs={"height": 2.5, "insert": (2, 12)})
    return doc


def main():
    lines = []
    for tag, version in VERSIONS.items():
        for unit in (["none"] if version == "R12" else UNITS):
            doc = drawing(version, unit)
            name = f"ezdxf_{tag}_{unit}.dxf"
            doc.saveas(os.path.join(HERE, name))
            back = ezdxf.readfile(os.path.join(HERE, name))
            box = bbox.extents(back.modelspace().query("LINE CIRCLE ARC LWPOLYLINE POLYLINE"))
            lines.append(f"{name} {version} {unit} {box.extmin.x:.6f} {box.extmin.y:.6f} "
                         f"{box.extmax.x:.6f} {box.extmax.y:.6f}")
    with open(os.path.join(HERE, "oracle.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


main()
