#!/usr/bin/env python3
"""Writes examples/demo.pcb, the sample board, in the design writer's exact form.

A two-layer board of 60 x 45 mm: top and bottom copper, silkscreen, solder
mask on both sides, a border and a drill drawing; a row of resistors, an
8-pin DIL package, a connector and a fiducial; tracks of several widths with
arcs; a ground plane on the bottom with voids and thermal pads; texts in the
stroke font; one net (tracks, the ground plane, vias, the thermal pads and the
pins over them, attributes); a composite of copper and mask. The settings block, the
stroke font's glyphs and the header's extents are kept in
scripts/demo_pcb_parts/ as the program writes them: the design-file test
DesignDemo.SampleBoardSavesBackByteForByte writes the text it saved to the
file named by KORVEL_DEMO_RESAVED, from which they are taken.

The ground plane's voids are computed with shapely (python3-shapely, for
the system's /usr/bin/python3): a clearance around every bottom copper item
and every plated hole outside the ground net, merged where they meet.
examples/demo.pcb holds more than this output (its NC layers, tool tables
and drilling, mill tabs, part-to-part checks, park positions, fixture rules
and a few settings): after a change here, apply the difference between this
script's outputs before and after it to examples/demo.pcb instead of
overwriting the file. The route of its NCRout layer follows the outline
below without compensation, its tool's centre half the tool's size outside
the outline (the corners' arcs about the outline's centres), so that the
route cuts the board at its size.

Usage: scripts/make_demo_pcb.py [output]   (default examples/demo.pcb)
"""
import math
import os
import sys

from shapely import affinity
from shapely.geometry import LineString, Point, Polygon, box
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARTS = os.path.join(ROOT, "scripts", "demo_pcb_parts")
MM = 1000000  # database units per millimetre

out = []


def w(line=""):
    out.append(line + "\n")


def part(name):
    with open(os.path.join(PARTS, name)) as f:
        return f.read()


def verts(points):
    """Vertices as the item writer puts them: four to a line."""
    text = ""
    for k, (x, y) in enumerate(points, 1):
        text += " %d %d" % (x, y)
        if k % 4 == 0 and k < len(points):
            text += "\n"
    return text


# ---- apertures: (index, D-code, line text) ----------------------------------
def dcode_of_index(i):
    if i < 10:
        return i + 10
    if i < 12:
        return i + 60
    if i < 22:
        return i + 8
    if i < 24:
        return i + 50
    if i < 64:
        return i + 6
    return i + 10


APT = {
    "track_thin": (0, "Round d:254000"),
    "track_mid": (1, "Round d:406400"),
    "track_wide": (2, "Round d:762000"),
    "pad_square": (3, "Square s:1600000 a:0.000000"),
    "pad_round": (4, "Round d:1600000"),
    "pad_oblong": (5, "Oblong w:2400000 h:1200000 a:0.000000"),
    "thermal": (6, "Thermal Rnd od:2200000 id:1700000 sa:45 n:4 g:300000 se:0 a:0.000000"),
    "fiducial": (7, "Custom nm:FIDUCIAL a:0.000000"),
    "mask_round": (8, "Round d:1800000"),
    "mask_square": (9, "Square s:1800000 a:0.000000"),
    "mask_oblong": (10, "Oblong w:2600000 h:1400000 a:0.000000"),
    "via": (11, "Round d:1000000"),
    "silk": (12, "Round d:152400"),
    "smd": (13, "Oblong w:1300000 h:1500000 a:0.000000"),
    "mask_smd": (14, "Oblong w:1500000 h:1700000 a:0.000000"),
    "drill_mark": (15, "Round d:127000"),
    "text": (16, "Round d:127000"),
}


# pin kinds: 1 surface mount (its D-code on the top side, side 0), 2 through
# the board (its padstack)
def pin_kind(padstack):
    return 2 if padstack >= 0 else 1


# item flag of round end caps
ROUND_ENDS = 0x80


def ap(name):
    return APT[name][0]


# ---- layers -------------------------------------------------------------------
LAYERS = [
    (0, "Top", 0, 2, 2),
    (1, "Bottom", 3, 4, 4),
    (2, "SilkTop", 7, 15, 15),
    (3, "MaskTop", 11, 6, 6),
    (4, "MaskBottom", 12, 7, 7),
    (5, "Border", 6, 9, 9),
    (6, "DrillDrawing", 4, 12, 12),
]
TOP, BOTTOM, SILK, MASK_TOP, MASK_BOT, BORDER, DRILLDRAW = range(7)

W, H = 60 * MM, 45 * MM
# stitching vias of the ground net along the board's edges
STITCH = [(3 * MM + k * 3 * MM, 2500000) for k in range(18)] + \
         [(3 * MM + k * 3 * MM, H - 2500000) for k in range(18) if not 2 <= k <= 10] + \
         [(2500000, 6 * MM + k * 3 * MM) for k in range(11)] + \
         [(W - 2500000, 6 * MM + k * 3 * MM) for k in range(11)]
# the vias of the grid, also in the ground net
GRID_VIAS = [(20 * MM + k * 4 * MM, 20 * MM) for k in range(6)]
# The plated holes of the NC drill layer that examples/demo.pcb adds: its
# tool 1 drills the ground net's vias, its tool 2 (PIN_HOLE across) a hole
# in each pad of the resistors, which is that pin's and so outside the
# ground net: the plane keeps its clearance from them as from copper.
PIN_HOLE = 508000
PIN_HOLES = [(8 * MM + k * 6 * MM, y) for k in range(8) for y in (31 * MM, 33 * MM)]


# ---- the graphics ---------------------------------------------------------------
class Graphic:
    """Items with the writer's modal attribute records."""

    def __init__(self):
        self.lines = []
        self.drawn = []  # (kind, layer, arguments) of every item, for the plane's voids
        self.layer = None
        self.width = None
        self.aper = None
        self.fill = None
        self.group = None

    def attrs(self, layer, width, aper, fill=0, group=0):
        if self.layer is None or layer != self.layer:
            self.lines.append("LAYER %d" % layer)
            self.layer = layer
        if width != self.width:
            self.lines.append("WIDTH %d" % width)
            self.width = width
        if aper != self.aper:
            self.lines.append("APERID %d" % aper)
            self.aper = aper
        if fill != self.fill:
            self.lines.append("FILL %d" % fill)
            self.fill = fill
        if group != self.group:
            self.lines.append("GR_ID %d" % group)
            self.group = group

    # tracks and outlines are drawn with round apertures: round end caps
    def line(self, layer, aper, width, points, fill=ROUND_ENDS):
        self.attrs(layer, width, aper, fill)
        self.drawn.append(("line", layer, (width, points)))
        self.lines.append("LINE %d%s 0" % (len(points), verts(points)))

    def arc(self, layer, aper, width, c, s, e, r, fill=ROUND_ENDS):
        self.attrs(layer, width, aper, fill)
        self.drawn.append(("arc", layer, (width, c, s, e)))
        self.lines.append("ARC %d %d %d %d %d %d %d 0" % (c[0], c[1], s[0], s[1], e[0], e[1], r))

    def circ(self, layer, aper, width, c, r, fill=0):
        self.attrs(layer, width, aper, fill)
        self.drawn.append(("circ", layer, (width, c, r, fill)))
        self.lines.append("CIRC %d %d %d 0" % (c[0], c[1], r))

    def polygon(self, layer, aper, points, voids=(), fill=1):
        self.attrs(layer, 0, aper, fill)
        rec = "POLYGON %d%s 0\nPOLYTYPE 0" % (len(points), verts(points))
        if voids:
            rec += "\nPOLYVOIDS"
            for v in voids:
                rec += "\nPOLYGON %d%s 0\nPOLYTYPE 0" % (len(v), verts(v))
            rec += "\nENDPOLYVOIDS"
        self.lines.append(rec)

    def text(self, layer, style, x, y, x2, y2, s):
        # stroke-font texts are drawn with a 10 mil round aperture
        self.attrs(layer, -1, ap("text"))
        self.lines.append('TEXT2 %d %d %d %d %d "%s" 0' % (style, x, y, x2, y2, s))

    def emit(self):
        if not self.lines:
            return
        w("*GRAPHIC")
        for rec in self.lines:
            w(rec)
            if rec.startswith("POLYGON") and "POLYVOIDS" in rec:
                w()
        w("*END_GRAPHIC")
        w()


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


# ---- the ground plane's voids ---------------------------------------------------
# Copper outside the ground net keeps this much from the plane: the DRC of
# examples/demo.mac asks 12 mil (0.3048 mm) between copper items.
PLANE_CLEARANCE = 400000
# Copper of the plane narrower than this between two voids is taken out
# with them (no slivers, no sharp points of copper between merged voids).
PLANE_MIN_COPPER = 500000
# The voids keep this much copper to the plane's outer ring.
PLANE_RING = 500000
VIA_RADIUS = 500000       # the via aperture's radius
THERMAL_RADIUS = 1100000  # the thermal's outer radius
ARC_STEPS = 16            # chords of a quarter circle when an arc is buffered
ROUND_STEPS = 16          # segments of a quarter circle of a void's outline
# A void's outline is grown by this and then thinned to the vertices that
# keep it within this of the grown outline, so it still holds its clearance.
PLANE_SIMPLIFY = 2000


def arc_points(c, s, e):
    """An arc counter-clockwise from s to e about c, as a polyline whose
    chords lie outside the arc (its vertices a little beyond the radius), so
    that a buffer of it covers the true arc."""
    a0 = math.atan2(s[1] - c[1], s[0] - c[0])
    a1 = math.atan2(e[1] - c[1], e[0] - c[0])
    if a1 <= a0:
        a1 += 2 * math.pi
    r = math.hypot(s[0] - c[0], s[1] - c[1])
    n = max(1, int(math.ceil(ARC_STEPS * (a1 - a0) / (math.pi / 2))))
    grow = 1.0 / math.cos((a1 - a0) / n / 2)
    pts = [(c[0] + r * grow * math.cos(a0 + (a1 - a0) * k / n), c[1] + r * grow * math.sin(a0 + (a1 - a0) * k / n))
           for k in range(n + 1)]
    return [s] + pts[1:-1] + [e] if n > 1 else [s, e]


def aperture_shape(name, x, y, angle):
    """The copper of an aperture flashed at (x, y), turned by angle degrees."""
    text = APT[name][1]
    v = dict(field.split(":") for field in text.split()[1:] if ":" in field)
    kind = text.split()[0]
    if kind == "Round":
        shape = Point(0, 0).buffer(float(v["d"]) / 2, ROUND_STEPS)
    elif kind == "Square":
        half = float(v["s"]) / 2
        shape = box(-half, -half, half, half)
    elif kind == "Oblong":
        wd, ht = float(v["w"]), float(v["h"])
        r = min(wd, ht) / 2
        shape = LineString([(-(wd / 2 - r), 0), (wd / 2 - r, 0)] if wd >= ht else
                           [(0, -(ht / 2 - r)), (0, ht / 2 - r)]).buffer(r, ROUND_STEPS)
    else:
        raise SystemExit("no copper shape for aperture %s" % text)
    return affinity.translate(affinity.rotate(shape, angle, origin=(0, 0)), x, y)


def item_shape(kind, args):
    """The copper of a drawn line or arc (round ends)."""
    if kind == "line":
        width, points = args
        return LineString(points).buffer(width / 2.0, ROUND_STEPS)
    if kind == "arc":
        width, c, s, e = args
        return LineString(arc_points(c, s, e)).buffer(width / 2.0, ROUND_STEPS)
    raise SystemExit("no copper shape for a %s on the bottom" % kind)


def plane_voids(outer, voids, signals, joined):
    """The plane's voids: the given ones and a clearance around each shape
    of signals, merged where they touch or leave less than PLANE_MIN_COPPER
    of copper between them, each without islands. Checks that no void comes
    near the outer ring, that every (x, y, radius) of joined that the given
    voids leave in the plane's copper stays there all round, and that each
    signal keeps the clearance."""
    grown = [s.buffer(PLANE_CLEARANCE, ROUND_STEPS) for s in signals]
    half = PLANE_MIN_COPPER / 2.0
    area = unary_union([Polygon(v) for v in voids] + grown)
    area = area.buffer(half, ROUND_STEPS).buffer(-half, ROUND_STEPS)
    parts = list(area.geoms) if hasattr(area, "geoms") else [area]
    inner = Polygon(outer).buffer(-PLANE_RING, join_style=2)
    given = [Polygon(v) for v in voids]
    result = []
    for p in sorted(parts, key=lambda p: (p.bounds[1], p.bounds[0])):
        # a given void that nothing joined stays as it was given
        same = [v for v, g in zip(voids, given) if p.hausdorff_distance(g) < PLANE_SIMPLIFY]
        if same:
            result.append(same[0])
            continue
        # the thinning keeps the ring's first vertex: start at the lowest
        # (then leftmost) one, so a void comes out the same whatever else
        # the plane clears
        ring = list(Polygon(p.exterior).buffer(PLANE_SIMPLIFY, 4).exterior.coords)[:-1]
        first = min(range(len(ring)), key=lambda k: (ring[k][1], ring[k][0]))
        outline = Polygon(ring[first:] + ring[:first]).simplify(PLANE_SIMPLIFY)
        ring = orient(Polygon(outline.exterior), 1.0)
        points = []
        for x, y in list(ring.exterior.coords)[:-1]:
            q = (int(round(x)), int(round(y)))
            if not points or q != points[-1]:
                points.append(q)
        if points[0] == points[-1]:
            points.pop()
        if not inner.contains(Polygon(points)):
            raise SystemExit("a void of the plane comes near its outer ring at %s" % (p.bounds,))
        result.append(points)
    holes = unary_union([Polygon(v) for v in result])
    for x, y, radius in joined:
        disc = Point(x, y).buffer(radius, ROUND_STEPS)
        if not disc.intersects(unary_union(given)) and disc.intersects(holes):
            raise SystemExit("a void of the plane meets the ground item at (%d, %d)" % (x, y))
    for s in signals:
        # the outlines' chords cut the round clearance by under a micrometre
        if not s.within(holes) or s.distance(Polygon(outer).difference(holes)) < PLANE_CLEARANCE - 1000:
            raise SystemExit("a signal item at %s keeps less than the clearance to the plane" % (s.bounds,))
    return result


def check_plated_holes(design, vias):
    """Checks that every plated hit of the design file's NC data (the
    hand-made part of examples/demo.pcb) is a ground via or one of
    PIN_HOLES drilled PIN_HOLE across: any other plated hole would pass
    through the plane without its clearance."""
    if not os.path.exists(design):
        return
    with open(design) as f:
        lines = f.read().split("\n")
    sizes = {}
    in_table = False
    for line in lines:
        fields = line.split()
        if fields[:1] == ["NC_TOOL_TBL"]:
            in_table = fields[1] == "1"
        elif fields[:1] == ["NC_TOOL"] and in_table:
            sizes[int(fields[1])] = int(fields[4])
    tool = None
    for line in lines:
        fields = line.split()
        if not fields:
            continue
        if fields[0] == "PLATED_DRILL_PATH1":
            tool = int(fields[2])
        elif fields[0] in ("END_NC_LOCS", "*END_NC_PATHS"):
            tool = None
        elif fields[0] == "NC_LOC" and tool is not None:
            at = (int(fields[2]), int(fields[3]))
            if at in vias or (at in PIN_HOLES and sizes.get(tool) == PIN_HOLE):
                continue
            raise SystemExit("the plated hole at %s of %s is neither a ground via nor a pin hole "
                             "the plane clears" % (at, design))


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "examples", "demo.pcb")
    w("*STATUSB")
    w("MODE Cam")
    w("DATABASE demo.pcb")
    w("VERSION 7.0")
    w("DBVERSION 6.499900")
    out.append(part("db_ext.txt"))
    w("*END_STATUS")
    w()
    out.append(part("settings.txt"))
    w("*DB_SETTINGS")
    w("*END_DB_SETTINGS")
    w()
    w("*NOTES")
    w("*END_NOTES")
    w()
    out.append(part("fonts.txt"))
    w("*TSTYLE")
    w("TEXTSTYLE3 1 1000000 100000 200000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN")
    w("TEXTSTYLE3 2 1500000 150000 300000 0.000000 0.000000 1.000000 0 0 SIMPLE.EFN")
    w("*END_TSTYLE")
    w()
    w("*LAYERSWID4")
    for n, name, t, dc, fc in LAYERS:
        w("%d %s %d %2d %2d %d %d %d %d" % (n, name, t, dc, fc, 0, 0, 0, 0))
    w("*END_LAYERS")
    w()
    w("*LAYERMAPS")
    for n, name, t, dc, fc in LAYERS:
        w("FromTo %d %d " % (n, n))
    w("*END_LAYERMAPS")
    w()
    w("*FILES2")
    w("*END_FILES")
    w()
    w("*COMPOSITES")
    w("Composite 0 CLEAR Top_Copper_and_Msk")
    w(" 0 DARK   3 CLEAR  ")
    w("*END_COMPOSITES")
    w()
    w("*COMPOSITE_STATES")
    w("*END_COMPOSITE_STATES")
    w()
    w("*LAYER_SETS")
    w("LAYER_SET 1 3 -1 Stackup")
    w("LAYER_OF_LSET 1 0")
    w("LAYER_OF_LSET 2 1")
    w("END_LAYER_SET")
    w("*END_LAYER_SETS")
    w()

    # custom apertures: a fiducial ring with a cross
    w("*CAP_LIBRARY Footprints")
    w("*CAP FIDUCIAL")
    w("ANCHOR 0 0")
    cap = Graphic()
    cap.circ(0, -1, 0, (0, 0), 500000, fill=1)
    cap.line(0, -1, 200000, [(-900000, 0), (900000, 0)])
    cap.line(0, -1, 200000, [(0, -900000), (0, 900000)])
    cap.emit()
    w("*END_CAP")
    w()
    w("*END_CAP_LIBRARY")
    w()
    w("*APERTURES2 %d" % len(APT))
    for index, text in sorted(APT.values()):
        w("%d  %s" % (dcode_of_index(index), text))
    w("*END_APERTURES")
    w()
    # padstacks: 0 the via, 1 the DIL pad (pin 1 square), 2 the connector pad
    w("*PADSTKS")
    w("PSTK_TOOLTBL 0")
    stacks = [
        ("VIA", [(TOP, ap("via")), (BOTTOM, ap("via"))]),
        ("DIL", [(TOP, ap("pad_round")), (BOTTOM, ap("pad_round")), (MASK_TOP, ap("mask_round")),
                 (MASK_BOT, ap("mask_round"))]),
        ("DIL1", [(TOP, ap("pad_square")), (BOTTOM, ap("pad_square")), (MASK_TOP, ap("mask_square")),
                  (MASK_BOT, ap("mask_square"))]),
        ("CONN", [(TOP, ap("pad_oblong")), (BOTTOM, ap("pad_oblong")), (MASK_TOP, ap("mask_oblong"))]),
    ]
    for n, (name, entries) in enumerate(stacks):
        w('*PADSTACK2 %d %d "%s" 0' % (n, len(entries), name))
        out.append("".join("%d %d " % e for e in entries))
        w()
        w("*PSTKPARMS2 0 0 1 0 0 0")
    w("*END_PADSTKS")
    w()

    g = Graphic()
    # board outline with rounded corners
    r = 2 * MM
    g.line(BORDER, ap("track_thin"), 254000, [(r, 0), (W - r, 0)])
    g.arc(BORDER, ap("track_thin"), 254000, (W - r, r), (W - r, 0), (W, r), r)
    g.line(BORDER, ap("track_thin"), 254000, [(W, r), (W, H - r)])
    g.arc(BORDER, ap("track_thin"), 254000, (W - r, H - r), (W, H - r), (W - r, H), r)
    g.line(BORDER, ap("track_thin"), 254000, [(W - r, H), (r, H)])
    g.arc(BORDER, ap("track_thin"), 254000, (r, H - r), (r, H), (0, H - r), r)
    g.line(BORDER, ap("track_thin"), 254000, [(0, H - r), (0, r)])
    g.arc(BORDER, ap("track_thin"), 254000, (r, r), (0, r), (r, 0), r)

    # tracks: a bus of thin tracks with 45-degree bends, power tracks, arcs
    for k in range(8):
        x = 8 * MM + k * 6 * MM
        g.line(TOP, ap("track_thin"), 254000,
               [(x, 30 * MM), (x, 24 * MM), (x + 2 * MM, 22 * MM), (x + 2 * MM, 16 * MM)])
    for k in range(6):
        y = 36 * MM + k * 1500000
        g.line(TOP, ap("track_mid"), 406400, [(4 * MM, y), (20 * MM, y), (22 * MM, y + 2 * MM), (30 * MM, y + 2 * MM)])
    g.line(TOP, ap("track_wide"), 762000, [(3 * MM, 5 * MM), (38 * MM, 5 * MM)])
    g.arc(TOP, ap("track_wide"), 762000, (38 * MM, 8 * MM), (38 * MM, 5 * MM), (41 * MM, 8 * MM), 3 * MM)
    g.line(TOP, ap("track_wide"), 762000, [(41 * MM, 8 * MM), (41 * MM, 12 * MM)])
    # the bottom bus: each track turns up outside the one above it, so that
    # none crosses another, and the bus keeps clear of the row of vias
    for k in range(10):
        y = 17 * MM + k * 1000000
        x = 15 * MM - k * 1000000
        g.line(BOTTOM, ap("track_thin"), 254000, [(4 * MM, y), (x, y)])
        g.arc(BOTTOM, ap("track_thin"), 254000, (x, y + 2 * MM), (x, y), (x + 2 * MM, y + 2 * MM), 2 * MM)
        g.line(BOTTOM, ap("track_thin"), 254000, [(x + 2 * MM, y + 2 * MM), (x + 2 * MM, 29 * MM)])
    g.line(BOTTOM, ap("track_mid"), 406400, [(10 * MM, 12 * MM), (30 * MM, 12 * MM)])
    g.arc(BOTTOM, ap("track_mid"), 406400, (30 * MM, 14 * MM), (30 * MM, 12 * MM), (32 * MM, 14 * MM), 2 * MM)

    # silkscreen: outlines of the parts and texts in the stroke font
    for k in range(8):
        x = 8 * MM + k * 6 * MM
        g.line(SILK, ap("silk"), 152400, rect(x - 1500000, 32 * MM, x + 1500000, 36 * MM) + [(x - 1500000, 32 * MM)])
        g.text(SILK, 1, x - 1 * MM, 37 * MM, x + 1500000, 38 * MM, "R%d" % (k + 1))
    g.line(SILK, ap("silk"), 152400, rect(40 * MM, 6 * MM, 54 * MM, 14 * MM) + [(40 * MM, 6 * MM)])
    g.arc(SILK, ap("silk"), 152400, (40 * MM, 10 * MM), (40 * MM, 9 * MM), (40 * MM, 11 * MM), 1 * MM)
    g.text(SILK, 2, 4 * MM, 41 * MM, 30 * MM, 43 * MM, "KORVEL DEMO BOARD")
    g.text(SILK, 1, 40 * MM, 15 * MM, 46 * MM, 16 * MM, "U1")


    # drill drawing: a symbol per hole and a legend
    holes = [(46 * MM - 3810000 + k * 2540000, 10 * MM + dy) for k in range(4) for dy in (-3810000, 3810000)]
    holes += [(8 * MM - 1270000 + k * 2540000, 8 * MM) for k in range(2)]
    holes += STITCH
    # the other holes of the NC drill layer examples/demo.pcb adds: the
    # vias of the grid and the holes at the resistors' pads
    holes += GRID_VIAS
    holes += PIN_HOLES
    for x, y in holes:
        g.circ(DRILLDRAW, ap("drill_mark"), 127000, (x, y), 400000)
        g.line(DRILLDRAW, ap("drill_mark"), 127000, [(x - 600000, y), (x + 600000, y)])
    g.text(DRILLDRAW, 1, 4 * MM, 2 * MM, 20 * MM, 3 * MM, "DRILL 0.8 MM")
    g.emit()

    # footprints: (name, outline lines, pins (x, y, name, padstack, smt D-code))
    fps = {
        "R0805": ([rect(-1800000, -900000, 1800000, 900000)],
                  [(-1000000, 0, "1", -1, ap("smd")), (1000000, 0, "2", -1, ap("smd"))]),
        "DIL8": ([rect(-5000000, -4500000, 5000000, 4500000)],
                 [(-3810000 + 2540000 * (k % 4), -3810000 if k < 4 else 3810000, str(k + 1), 2 if k == 0 else 1, -1)
                  for k in range(8)]),
        "CONN2": ([rect(-2540000, -2000000, 2540000, 2000000)],
                  [(-1270000, 0, "1", 3, -1), (1270000, 0, "2", 3, -1)]),
        "FID": ([], [(0, 0, "1", -1, ap("fiducial"))]),
    }
    w("*FP_LIBRARY Footprints")
    for name in ("R0805", "DIL8", "CONN2", "FID"):
        outline, pins = fps[name]
        w("*FP %s" % name)
        w("ANCHOR 0 0")
        fg = Graphic()
        for poly in outline:
            fg.line(SILK, ap("silk"), 152400, poly + [poly[0]])
        fg.emit()
        w("*PINS3 %d" % len(pins))
        for k, (x, y, pname, pst, smt) in enumerate(pins):
            w("%d %d %s %d %d %d %d %d ?" % (x, y, pname, pst, pin_kind(pst), smt, 0, 0))
        w("*END_PINS")
        w()
        w("*END_FP")
        w()
    w("*END_FP_LIBRARY")
    w()
    # components: (footprint, refdes, device, x, y, angle, attributes)
    parts = [("R0805", "R%d" % (k + 1), "10K", 8 * MM + k * 6 * MM, 32 * MM, 90.0,
              [("BOM", "Value", "10k"), ("BOM", "Tolerance", "1%")]) for k in range(8)]
    parts.append(("DIL8", "U1", "NE555", 46 * MM, 10 * MM, 0.0, [("BOM", "Package", "DIP-8")]))
    parts.append(("CONN2", "J1", "HEADER-2", 8 * MM, 8 * MM, 0.0, [("BOM", "Pitch", "2.54 mm")]))
    parts.append(("FID", "FD1", "FIDUCIAL", 56 * MM, 41 * MM, 0.0, []))
    # pins on the ground net (the rest have none): U1 pins 1 to 4 and both
    # pins of J1, over the thermal pads of the plane
    gnd_pins = {"U1": {"1", "2", "3", "4"}, "J1": {"1", "2"}}
    pin_id = 0
    w("*CMP_LIST")
    for fp, refdes, device, x, y, angle, attrs in parts:
        outline, pins = fps[fp]
        w("*CMP %s" % fp)
        w("LOC %d %d" % (x, y))
        w("ANGLE %f" % angle)
        w("FLIP 0")
        w("STEP&REPEAT 0")
        cg = Graphic()
        for poly in outline:
            cg.line(SILK, ap("silk"), 152400, poly + [poly[0]])
        cg.emit()
        w("*PINS3 %d" % len(pins))
        for x_, y_, pname, pst, smt in pins:
            pin_id += 1
            w("%d %d %s %d %d %d %d %d %s" % (x_, y_, pname, pst, pin_kind(pst), smt, 0, pin_id,
                                              "GND" if pname in gnd_pins.get(refdes, ()) else "?"))
        w("*END_PINS")
        w()
        w('*REFDES_STR "%s"' % refdes)
        w('*DEVNAME_STR "%s"' % device)
        if attrs:
            w("*ATTRIBUTES")
            for a in attrs:
                w('ATTRIBUTE "%s" "%s" "%s" ' % a)
            w("*END_ATTRIBUTES")
            w()
        w("*END_CMP")
        w()
    w("*END_CMP_LIST")
    w()
    w("*SYMBOL_LIBRARY Symbols")
    w("*END_SYMBOL_LIBRARY")
    w()
    # the board's pads: the resistors' mask openings (their copper is the
    # parts' pins), thermal pads in the plane; the thermal pads belong to the
    # ground net, the others are loose
    pads = []
    for k in range(8):
        x = 8 * MM + k * 6 * MM
        pads.append((x, 31 * MM, MASK_TOP, ap("mask_smd")))
        pads.append((x, 33 * MM, MASK_TOP, ap("mask_smd")))
    for k in range(4):
        pads.append((46 * MM - 3810000 + k * 2540000, 10 * MM - 3810000, BOTTOM, ap("thermal")))
    for k in range(2):
        pads.append((8 * MM - 1270000 + k * 2540000, 8 * MM, BOTTOM, ap("thermal")))
    numbered = [p + (k + 1,) for k, p in enumerate(pads)]
    thermals = [p for p in numbered if p[3] == ap("thermal")]
    loose = [p for p in numbered if p[3] != ap("thermal")]
    # one net: the ground, with its tracks, vias, thermal pads, the pins over
    # them and attributes
    w("*NETS")
    w()
    w("*NET GND")
    ng = Graphic()
    ng.line(TOP, ap("track_wide"), 762000, [(8 * MM, 8 * MM), (8 * MM, 3 * MM), (52 * MM, 3 * MM)])
    # the ground plane on the bottom: the board less a margin, with voids
    # around the signal pads and a clearance around every bottom item that
    # is not in the net; the stitching vias and the thermal pads join it
    m = MM
    voids = []
    for k in range(8):
        x = 8 * MM + k * 6 * MM
        voids.append(rect(x - 1500000, 30 * MM - 1500000, x + 1500000, 30 * MM + 1500000))
    voids.append(rect(41 * MM, 12500000, 51 * MM, 15 * MM))
    voids.append(rect(5 * MM, 6 * MM, 11 * MM, 10 * MM))
    # the bottom copper outside the net: the board's tracks and arcs and
    # the components' other pins on the bottom
    bottom_signals = [item_shape(kind, args) for kind, layer, args in g.drawn if layer == BOTTOM]
    aperture_name = {index: name for name, (index, text) in APT.items()}
    for fp, refdes, device, x, y, angle, attrs in parts:
        for px, py, pname, pst, smt in fps[fp][1]:
            if pname in gnd_pins.get(refdes, ()) or pst < 0:
                continue
            a = math.radians(angle)
            at = (x + px * math.cos(a) - py * math.sin(a), y + px * math.sin(a) + py * math.cos(a))
            bottom_signals += [aperture_shape(aperture_name[index], at[0], at[1], angle)
                               for layer, index in stacks[pst][1] if layer == BOTTOM]
    # the plated holes of the resistors' pins pass through the plane
    bottom_signals += [Point(x, y).buffer(PIN_HOLE / 2.0, ROUND_STEPS) for x, y in PIN_HOLES]
    vias = GRID_VIAS + STITCH
    check_plated_holes(os.path.join(ROOT, "examples", "demo.pcb"), vias)
    outer = rect(m, m, W - m, H - m)
    joined = [(x, y, VIA_RADIUS) for x, y in vias] + \
             [(x, y, THERMAL_RADIUS) for x, y, layer, aper, pad_id in thermals if layer == BOTTOM]
    voids = plane_voids(outer, voids, bottom_signals, joined)
    ng.polygon(BOTTOM, ap("track_thin"), outer, voids)
    ng.emit()
    w("*VIAS1 %d" % len(vias))
    for k, (x, y) in enumerate(vias):
        w("%d %d 0 0 %d" % (x, y, k + 1))
    w("*END_VIAS")
    w()
    w("*PADS1 %d" % len(thermals))
    for x, y, layer, aper, pad_id in thermals:
        w("%d %d %d %d 0 %d" % (x, y, layer, aper, pad_id))
    w("*END_PADS")
    w()
    w("*ATTRIBUTES")
    w('ATTRIBUTE "NET" "Class" "Ground" ')
    w('ATTRIBUTE "NET" "Width" "0.762 mm" ')
    w("*END_ATTRIBUTES")
    w()
    w("*END_NET")
    w()
    w("*END_NETS")
    w()
    w("*PADS1 %d" % len(loose))
    for x, y, layer, aper, pad_id in loose:
        w("%d %d %d %d 0 %d" % (x, y, layer, aper, pad_id))
    w("*END_PADS")
    w()
    w("*DRC_ERRORS")
    w("*END_DRC_ERRORS")
    w()
    with open(target, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
