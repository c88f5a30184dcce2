#!/usr/bin/python3
"""Writes the DXF import fixtures of this folder with ezdxf, each in R12 and
R2018 where both can hold it. Run from anywhere: python3 make_fixtures.py."""
import math
import os
import sys

import ezdxf
from ezdxf import units

HERE = os.path.dirname(os.path.abspath(__file__))


def new(version, unit=units.IN):
    doc = ezdxf.new(version)
    doc.units = unit
    return doc, doc.modelspace()


def save(doc, name):
    tag = "r12" if doc.dxfversion == "AC1009" else "r2018"
    doc.saveas(os.path.join(HERE, f"{name}_{tag}.dxf"))


def poly(msp, points, closed=False, width=None, layer="0"):
    """An LWPOLYLINE in R2018, a POLYLINE in R12: points (x, y, sw, ew, bulge)."""
    attribs = {"layer": layer}
    if msp.doc.dxfversion == "AC1009":
        p = msp.add_polyline2d([(x, y) for x, y, *_ in points], dxfattribs=attribs)
        for v, (_, _, sw, ew, bulge) in zip(p.vertices, points):
            v.dxf.start_width, v.dxf.end_width, v.dxf.bulge = sw, ew, bulge
        if closed:
            p.close(True)
        return p
    if width is not None:
        attribs["const_width"] = width
    return msp.add_lwpolyline(points, format="xyseb", close=closed, dxfattribs=attribs)


def flashes(version):
    # a donut: two half circles 40 mil apart, 10 mil wide; a round: 40 wide
    doc, msp = new(version)
    doc.layers.add("DONUT")
    doc.layers.add("ROUND")
    poly(msp, [(0, 0, 0.01, 0.01, 1), (0.04, 0, 0.01, 0.01, 1)], True, 0.01, "DONUT")
    poly(msp, [(1, 0, 0.04, 0.04, 1), (1.04, 0, 0.04, 0.04, 1)], True, 0.04, "ROUND")
    save(doc, "flashes")


def circles(version):
    # a 20-mil circle, and the same circle in a block placed at scale (2, 1)
    doc, msp = new(version)
    msp.add_circle((0, 0), 0.01)
    blk = doc.blocks.new("DOT")
    blk.add_circle((0, 0), 0.01)
    msp.add_blockref("DOT", (1, 0), dxfattribs={"xscale": 2, "yscale": 1})
    save(doc, "circles")


def curves(version):
    doc, msp = new(version, units.MM)
    msp.add_arc((0, 0), 10, 0, 5)        # 5 degrees: shorter than one step
    msp.add_arc((50, 0), 10, 0, 90)      # a quarter circle
    if version != "R12":
        msp.add_ellipse((100, 0), (20, 0), 0.5, 0, 2 * math.pi)
        msp.add_ellipse((150, 0), (0, 20), 0.5, 0, math.pi)
    msp.add_line((0, 50), (0, 50))       # zero length
    save(doc, "curves")


def wide(version):
    # wide polylines turning back at 20 and at 30 degrees
    doc, msp = new(version, units.MM)
    for k, turn in enumerate((20, 30)):
        y = 20 * k
        a = math.radians(turn)
        pts = [(0, y), (10, y), (10 - 10 * math.cos(a), y + 10 * math.sin(a))]
        poly(msp, [(x, yy, 1, 1, 0) for x, yy in pts], False, 1)
    save(doc, "wide")


def outlines(version):
    # filled outlines: a closed zero-width polyline, a SOLID, an open line
    doc, msp = new(version, units.MM)
    poly(msp, [(0, 0, 0, 0, 0), (10, 0, 0, 0, 0), (10, 5, 0, 0, 0), (0, 5, 0, 0, 0)], True, 0)
    poly(msp, [(20, 0, 0, 0, 0), (30, 0, 0, 0, 0), (30, 10, 0, 0, -0.5), (20, 10, 0, 0, 0)], True, 0)
    msp.add_solid([(40, 0), (45, 0), (40, 5), (45, 5)])
    msp.add_line((0, 20), (7, 24))
    msp.add_line((0, 30), (0.00001, 30))  # 5 database units long
    poly(msp, [(0, 40, 0, 0, 0), (10, 40, 0, 0, 0), (10, 40.00001, 0, 0, 0), (20, 45, 0, 0, 0)])
    save(doc, "outlines")


def widths(version):
    # a 20-mil wide line: a Round of 254,000 units
    doc, msp = new(version)
    poly(msp, [(0, 0, 0.02, 0.02, 0), (1, 0, 0.02, 0.02, 0)], False, 0.02)
    save(doc, "widths")


def blocks(version):
    doc, msp = new(version, units.MM)
    for name in ("L1", "L2", "PADS"):
        doc.layers.add(name)
    pad = doc.blocks.new("PAD")                # one rectangle: a simple aperture
    pad.add_solid([(-1, -0.5), (1, -0.5), (-1, 0.5), (1, 0.5)])
    msp.add_blockref("PAD", (10, 0))
    msp.add_blockref("PAD", (20, 0))
    msp.add_blockref("PAD", (30, 0), dxfattribs={"rotation": 90})
    part = doc.blocks.new("PART_BLOCK_NAME_20CH")  # a part, the fourth block; its name is too long
    part.add_line((0, 0), (3, 0))
    part.add_line((3, 0), (3, 1))
    for k, rot in enumerate((0, 90, 180)):
        msp.add_blockref("PART_BLOCK_NAME_20CH", (10 * k, 30), dxfattribs={"rotation": rot})
    name = doc.blocks.new("NAME")              # two layers: custom apertures
    name.add_circle((0, 0), 1, dxfattribs={"layer": "L1"})
    name.add_line((-2, 0), (2, 0), dxfattribs={"layer": "L2"})
    msp.add_blockref("NAME", (0, 10))
    msp.add_blockref("NAME", (10, 10))
    msp.add_blockref("NAME", (20, 10), dxfattribs={"rotation": 45})
    far = doc.blocks.new("FAR", base_point=(100, 100))  # based far off its geometry
    far.add_solid([(0, 0), (2, 0), (0, 2), (2, 2)])
    msp.add_blockref("FAR", (100, 140))
    zero = doc.blocks.new("ZERO")               # layer "0" takes the INSERT's
    zero.add_line((0, 0), (1, 1))
    msp.add_blockref("ZERO", (0, 50), dxfattribs={"layer": "PADS"})
    save(doc, "blocks")


def texts(version):
    doc, msp = new(version, units.MM)
    doc.styles.new("NARROW", dxfattribs={"font": "txt.shx", "width": 0.5, "height": 0})
    msp.add_text("PLAIN", dxfattribs={"height": 2, "insert": (0, 0)})
    msp.add_text("NARROW", dxfattribs={"height": 2, "insert": (0, 10), "style": "NARROW", "rotation": 90})
    msp.add_text("BACK", dxfattribs={"height": 2, "insert": (0, 20), "text_generation_flag": 2})
    msp.add_text("BOTH", dxfattribs={"height": 2, "insert": (0, 30), "text_generation_flag": 6})
    msp.add_text("   ", dxfattribs={"height": 2, "insert": (0, 40)})   # blanks only: nothing
    msp.add_text("\t", dxfattribs={"height": 2, "insert": (0, 50)})   # a tab is no blank
    right = msp.add_text("RIGHT", dxfattribs={"height": 2})
    right.set_placement((50, 0), align=ezdxf.enums.TextEntityAlignment.BOTTOM_RIGHT)
    if version != "R12":
        msp.add_mtext("A" * 1200, dxfattribs={"char_height": 1, "insert": (100, 0)})
        msp.add_mtext("B" * 299 + "\\P" + "C" * 300, dxfattribs={"char_height": 1, "insert": (100, 50)})
    tag = doc.blocks.new("TAGGED")
    tag.add_line((0, 0), (5, 0))
    tag.add_attdef("REF", (0, 1), dxfattribs={"height": 1})
    ref = msp.add_blockref("TAGGED", (20, 20))
    ref.add_attrib("REF", "U1", (20, 21), dxfattribs={"height": 1})
    hidden = ref.add_attrib("HIDDEN", "NO", (20, 23), dxfattribs={"height": 1})
    hidden.dxf.flags = 1
    save(doc, "texts")


def dashes(version):
    # a line type of 2 mm dashes and 1 mm gaps over lines 10 mm long: dashes
    # at 0-2, 3-5, 6-8 and 9-10
    doc, msp = new(version, units.MM)
    doc.linetypes.add("DASH2", pattern=[3.0, 2.0, -1.0], description="dash 2 gap 1")
    msp.add_line((0, 0), (10, 0), dxfattribs={"linetype": "DASH2"})
    poly(msp, [(0, 10, 0.5, 0.5, 0), (10, 10, 0.5, 0.5, 0)], False, 0.5).dxf.linetype = "DASH2"
    poly(msp, [(0, 20, 0, 0, 0), (5, 20, 0, 0, 0), (10, 20, 0, 0, 0)]).dxf.linetype = "DASH2"
    save(doc, "dashes")


def arcdashes(version):
    # a dash-dot line type (2 mm dash, 1 mm gap, a dot, 1 mm gap) over half
    # circles of radius 5 mm (arc length 15.708: dashes at 0, 4, 8 and 12,
    # dots at 3, 7, 11 and 15), thin at y 0 and 0.5 mm wide at y 20, and over
    # a straight wide segment 10 mm long at y 40 (dashes at 0, 4, 8, dots at
    # 3 and 7)
    doc, msp = new(version, units.MM)
    doc.linetypes.add("DASHDOT", pattern=[4.0, 2.0, -1.0, 0.0, -1.0], description="dash dot")
    poly(msp, [(0, 0, 0, 0, 1), (10, 0, 0, 0, 0)]).dxf.linetype = "DASHDOT"
    poly(msp, [(0, 20, 0.5, 0.5, 1), (10, 20, 0.5, 0.5, 0)], False, 0.5).dxf.linetype = "DASHDOT"
    poly(msp, [(0, 40, 0.5, 0.5, 0), (10, 40, 0.5, 0.5, 0)], False, 0.5).dxf.linetype = "DASHDOT"
    save(doc, "arcdashes")


def hatches(version):
    if version == "R12":
        return  # no HATCH in R12
    doc, msp = new(version, units.MM)
    # solid: a square with a square hole, both polyline paths
    solid = msp.add_hatch()
    solid.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    solid.paths.add_polyline_path([(3, 3), (7, 3), (7, 7), (3, 7)], is_closed=True)
    # a pattern: lines at 45 degrees, 1 mm apart, over an edge path with an arc
    lines = msp.add_hatch()
    lines.set_pattern_fill("ANSI31", scale=1)
    edges = lines.paths.add_edge_path()
    edges.add_line((20, 0), (30, 0))
    edges.add_arc((30, 5), 5, -90, 90)
    edges.add_line((30, 10), (20, 10))
    edges.add_line((20, 10), (20, 0))
    save(doc, "hatches")


def leaders(version):
    if version == "R12":
        return  # no LEADER in R12
    doc, msp = new(version, units.MM)
    doc.layers.add("NOTES")
    msp.add_leader([(0, 0), (20, 10), (30, 10)], dxfattribs={"layer": "NOTES"})
    # multilines of the standard style (elements at +0.5 and -0.5), top
    # justified: one open, one closed
    msp.add_mline([(0, 20), (10, 20), (10, 30)])
    msp.add_mline([(20, 20), (30, 20), (30, 30)], close=True)
    save(doc, "leaders")


def main():
    # the fixtures named on the command line, else all of them
    makers = (flashes, circles, curves, wide, outlines, widths, blocks, texts, leaders, hatches, dashes, arcdashes)
    wanted = set(sys.argv[1:])
    for version in ("R12", "R2018"):
        for make in makers:
            if not wanted or make.__name__ in wanted:
                make(version)


if __name__ == "__main__":
    sys.exit(main())
