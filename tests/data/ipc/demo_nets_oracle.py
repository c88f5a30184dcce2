#!/usr/bin/python3
"""Compares the nets of the sample board's IPC-D-356A file with its copper.

    demo_nets_oracle.py MAKE_DEMO_PCB.py DEMO.pcb READER.json [TOLERANCE]

The copper comes from the board generator itself: it is run in this process
(writing into a temporary file) with its drawing calls watched, so that the
tracks, arcs and the plane (with its voids) of the board's graphics and of
its net are taken as the generator draws them; its pads, vias and the
components' pins are taken from the records it writes, their shapes from its
aperture table. Shapes are built with shapely (tracks and arcs buffered by
half their width with round ends, round, square and oblong pads, thermal
rings with their gaps, the fiducial's custom aperture); a through pin or a
via is one object on both sides. Objects on a common copper layer that meet
are joined in a networkx graph. The plated drilling that examples/demo.pcb
adds to the generated board (the hits of DEMO.pcb's plated drill paths)
joins the sides where it passes; its drilled slot, circle and text are
unplated holes, as the NC tool report counts them. READER.json is the
output of ipc356_reader.py for the file.

Checks that every member stands for a pin, via or pad of the generator: one
placed at the member's position to the file's resolution, or with TOLERANCE
(steps of the file, default 0) within that many steps in X and Y, or a loose
pad whose copper holds the position (a flash is written at a point of its
copper, a thermal's on its ring); that the members of every named net lie in
one connected component of the copper, no component in two nets, every N/C
member apart from all others; and that every component holding a pin, via
or pad is in some net. Unplated holes of no net are left out. Exits 77 when
shapely or networkx is missing, 1 with the differences printed.
"""
import importlib.util
import json
import math
import os
import re
import sys
import tempfile

try:
    import networkx
    from shapely import affinity
    from shapely.geometry import LineString, Point, Polygon, box
    from shapely.ops import unary_union
except ImportError:
    print("shapely or networkx missing")
    sys.exit(77)

UNITS_PER_MIL = 12700.0
PADS = set()  # the indices of the board's loose pads among the objects


def load_generator(path):
    spec = importlib.util.spec_from_file_location("make_demo_pcb", path)
    gen = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(gen)
    return gen


def run_generator(gen):
    """Runs the generator; returns the graphics drawn on copper for the design
    (not inside a footprint or a custom aperture) and the written text."""
    drawn = []
    owner = {}
    plain_init = gen.Graphic.__init__

    def init(self):
        plain_init(self)
        last = [line for line in "".join(gen.out).split("\n") if line.strip()][-1:] or [""]
        owner[id(self)] = last[0].startswith("*END_PADSTKS") or last[0].startswith("*NET ")

    def watch(kind):
        plain = getattr(gen.Graphic, kind)

        def call(self, layer, *args, **kwargs):
            if owner.get(id(self)) and layer in (gen.TOP, gen.BOTTOM):
                drawn.append((kind, layer, args, kwargs))
            return plain(self, layer, *args, **kwargs)
        setattr(gen.Graphic, kind, call)

    gen.Graphic.__init__ = init
    for kind in ("line", "arc", "circ", "polygon"):
        watch(kind)
    with tempfile.TemporaryDirectory() as tmp:
        saved = sys.argv
        sys.argv = [saved[0], os.path.join(tmp, "demo.pcb")]
        try:
            gen.main()
        finally:
            sys.argv = saved
    return drawn, "".join(gen.out)


def arc_points(c, s, e, steps=64):
    """An arc counter-clockwise from s to e about c."""
    a0 = math.atan2(s[1] - c[1], s[0] - c[0])
    a1 = math.atan2(e[1] - c[1], e[0] - c[0])
    if a1 <= a0:
        a1 += 2 * math.pi
    r = math.hypot(s[0] - c[0], s[1] - c[1])
    return [(c[0] + r * math.cos(a0 + (a1 - a0) * k / steps), c[1] + r * math.sin(a0 + (a1 - a0) * k / steps))
            for k in range(steps + 1)]


def aperture_shapes(gen):
    """Index -> shapely shape of the aperture at the origin (database units)."""
    shapes = {}
    for name, (index, text) in gen.APT.items():
        v = dict(re.findall(r"(\w+):(\S+)", text))
        kind = text.split()[0]
        if kind == "Round":
            shape = Point(0, 0).buffer(float(v["d"]) / 2, 64)
        elif kind == "Square":
            s = float(v["s"]) / 2
            shape = box(-s, -s, s, s)
        elif kind == "Oblong":
            w, h = float(v["w"]), float(v["h"])
            r = min(w, h) / 2
            shape = LineString([(-(w / 2 - r), 0), (w / 2 - r, 0)] if w >= h else
                               [(0, -(h / 2 - r)), (0, h / 2 - r)]).buffer(r, 64)
        elif kind == "Thermal":
            od, idia, gap = float(v["od"]), float(v["id"]), float(v["g"])
            ring = Point(0, 0).buffer(od / 2, 64).difference(Point(0, 0).buffer(idia / 2, 64))
            cuts = [affinity.rotate(box(-od, -gap / 2, od, gap / 2), float(v["sa"]) + 90 * k, origin=(0, 0))
                    for k in range(2)]
            shape = ring.difference(unary_union(cuts))
        elif kind == "Custom":
            # the fiducial: a filled disc and a cross of two round-ended lines
            shape = unary_union([Point(0, 0).buffer(500000, 64),
                                 LineString([(-900000, 0), (900000, 0)]).buffer(100000, 64),
                                 LineString([(0, -900000), (0, 900000)]).buffer(100000, 64)])
        else:
            raise SystemExit("unknown aperture %s" % text)
        shapes[index] = shape
    return shapes


def placed(shape, x, y, angle=0.0):
    return affinity.translate(affinity.rotate(shape, angle, origin=(0, 0)), x, y)


def board_objects(gen, drawn, text):
    apertures = aperture_shapes(gen)
    copper = {gen.TOP: "top", gen.BOTTOM: "bottom"}
    objects = []  # (layers, shape, position or None)
    for kind, layer, args, kwargs in drawn:
        side = {copper[layer]}
        if kind == "line":
            _, width, points = args[:3]
            objects.append((side, LineString(points).buffer(width / 2.0, 32), None))
        elif kind == "arc":
            _, width, c, s, e, _ = args[:6]
            objects.append((side, LineString(arc_points(c, s, e)).buffer(width / 2.0, 32), None))
        elif kind == "polygon":
            points = args[1]
            voids = kwargs.get("voids", args[2] if len(args) > 2 else ())
            objects.append((side, Polygon(points, [list(v) for v in voids]), None))
        elif kind == "circ":
            raise SystemExit("a circle on copper: not expected on the sample board")

    lines = text.split("\n")
    # padstacks: number -> [(layer, aperture index)]
    stacks = {}
    for i, line in enumerate(lines):
        m = re.match(r"\*PADSTACK2 (\d+) (\d+) ", line)
        if m:
            values = [int(t) for t in lines[i + 1].split()]
            stacks[int(m.group(1))] = list(zip(values[0::2], values[1::2]))

    def stack_objects(number, x, y, angle, position):
        for layer, index in stacks[number]:
            if layer in copper:
                objects.append(({copper[layer]}, placed(apertures[index], x, y, angle), position))
        # the plated hole joins the sides
        objects.append(({"top", "bottom"}, Point(x, y), position))

    section, loc, angle = None, (0, 0), 0.0
    for line in lines:
        if line.startswith("*CMP_LIST"):
            section = "cmp"
        elif line.startswith("*END_CMP_LIST"):
            section = None
        elif line.startswith("*VIAS1"):
            section = "vias"
        elif line.startswith("*PADS1"):
            section = "pads"
        elif line.startswith("*END_VIAS") or line.startswith("*END_PADS"):
            section = None if section in ("vias", "pads") else section
        elif section == "cmp" and line.startswith("LOC "):
            loc = tuple(int(t) for t in line.split()[1:3])
        elif section == "cmp" and line.startswith("ANGLE "):
            angle = float(line.split()[1])
        elif section == "cmp" and re.match(r"-?\d+ -?\d+ \S+ -?\d+ \d+ -?\d+ ", line):
            f = line.split()
            px, py, padstack, smt = int(f[0]), int(f[1]), int(f[3]), int(f[5])
            a = math.radians(angle)
            x = loc[0] + px * math.cos(a) - py * math.sin(a)
            y = loc[1] + px * math.sin(a) + py * math.cos(a)
            if padstack >= 0:
                stack_objects(padstack, x, y, angle, (x, y))
            else:
                objects.append(({"top"}, placed(apertures[smt], x, y, angle), (x, y)))
        elif section == "vias" and line.strip():
            x, y = (int(t) for t in line.split()[:2])
            stack_objects(0, x, y, 0.0, (x, y))
        elif section == "pads" and line.strip():
            x, y, layer, index = (int(t) for t in line.split()[:4])
            if layer in copper:
                PADS.add(len(objects))
                objects.append(({copper[layer]}, placed(apertures[index], x, y), (x, y)))
    return objects


def steps(value, micrometres):
    """a database value in the file's step, rounded half away from zero"""
    v = value / 500.0 if micrometres else value / (UNITS_PER_MIL / 10.0)
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def plated_holes(path):
    """The plated drilling of the board file's NC data (the hits of its NC
    layers' plated drill paths) as points through the board."""
    holes = []
    plated = False
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0].endswith("DRILL_PATH1"):
            plated = f[0] == "PLATED_DRILL_PATH1"
        elif f[0] == "NC_LOC" and f[1] == "HIT" and plated:
            holes.append(Point(int(f[2]), int(f[3])))
    return holes


def main():
    gen = load_generator(sys.argv[1])
    read = json.load(open(sys.argv[3]))
    tolerance = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    micrometres = any(p.startswith("P  UNITS SI") for p in read["params"])
    drawn, text = run_generator(gen)
    objects = board_objects(gen, drawn, text)
    objects += [({"top", "bottom"}, hole, None) for hole in plated_holes(sys.argv[2])]

    graph = networkx.Graph()
    graph.add_nodes_from(range(len(objects)))
    for i, a in enumerate(objects):
        for j in range(i + 1, len(objects)):
            b = objects[j]
            if a[0] & b[0] and a[1].intersects(b[1]):
                graph.add_edge(i, j)
    component = {}
    for n, members in enumerate(networkx.connected_components(graph)):
        for i in members:
            component[i] = n
    # the objects with a place of their own (pins, vias, pads), by that
    # place in the file's steps
    at = {}
    for i, o in enumerate(objects):
        if o[2] is not None:
            at.setdefault((steps(o[2][0], micrometres), steps(o[2][1], micrometres)), []).append(i)

    def member_object(p):
        """the object a member stands for: one placed there (within the
        tolerance), else a loose pad whose copper holds the point (a flash
        is written at a point of its copper, a thermal's on its ring)"""
        near = [q for q in at if abs(q[0] - p[0]) <= tolerance and abs(q[1] - p[1]) <= tolerance]
        if near:
            return at[min(near, key=lambda q: abs(q[0] - p[0]) + abs(q[1] - p[1]))][0], near[0] != p
        scale = 500.0 if micrometres else UNITS_PER_MIL / 10.0
        point = Point(p[0] * scale, p[1] * scale)
        inside = [i for i in sorted(PADS) if objects[i][1].buffer(scale).contains(point)]
        return (inside[0], True) if inside else (None, False)

    faults = []
    nets_of_component = {}
    members = moved = 0
    off_place = []
    for name, net in read["nets"].items():
        seen = set()
        for m in net["members"]:
            # unplated holes of no net (the NC layers' holes) are no copper
            if not name and m["code"] == "367":
                continue
            members += 1
            obj, off = member_object(tuple(m["at"]))
            if obj is None:
                faults.append("net %s: a member at %s where the generator put nothing" % (name, tuple(m["at"])))
                continue
            moved += off
            if off:
                off_place.append("%s %s %s at %s" % (name, m["code"], m.get("ref") or "-", tuple(m["at"])))
            c = component[obj]
            seen.add(c)
            key = name if name != "N/C" else "N/C %s" % (tuple(m["at"]),)
            nets_of_component.setdefault(c, set()).add(key)
        if name != "N/C" and len(seen) > 1:
            faults.append("net %s spans %d copper components" % (name, len(seen)))
    for c, names in sorted(nets_of_component.items()):
        if len(names) > 1:
            faults.append("one copper component in %s" % ", ".join(sorted(names)))
    placed = {component[i] for ids in at.values() for i in ids}
    for c in sorted(placed - set(nets_of_component)):
        where = sorted(q for q, ids in at.items() if any(component[i] == c for i in ids))
        faults.append("copper component with pins, vias or pads at %s in no net" % where)
    if faults:
        print("\n".join(faults))
        return 1
    print("%d members in %d nets equal the copper's %d components with pins, vias or pads (%d members off their "
          "object's place)" % (members, len(read["nets"]), len(placed), moved))
    for line in off_place:
        print("  off its place: " + line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
