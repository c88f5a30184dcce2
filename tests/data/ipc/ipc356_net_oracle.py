#!/usr/bin/python3
"""Compares the nets of an IPC-D-356 file with the copper connectivity of a board.

    ipc356_net_oracle.py BOARD.json READER.json

BOARD.json holds the board's copper in mils: "tracks" [{layer, width, points}],
"pads" [{layer, x, y, diameter}] and "vias" [{x, y, diameter}] (a via is on
every layer). The shapes are built with shapely (tracks buffered by half their
width with round ends, pads and vias as discs); objects on a common layer that
meet are joined in a networkx graph. READER.json is the output of
ipc356_reader.py for the file. Checks that the members of every named net
(positions in tenths of a mil) form exactly one connected component of the
copper, each "N/C" member one of its own, and that a member is marked as a
mid-point ("M") exactly when two or more tracks meet it. Exits 77 when
shapely or networkx is missing, 1 with the differences printed.
"""
import json
import sys

try:
    import networkx
    from shapely.geometry import LineString, Point
except ImportError:
    print("shapely or networkx missing")
    sys.exit(77)


def main():
    board = json.load(open(sys.argv[1]))
    read = json.load(open(sys.argv[2]))
    objects = []  # (kind, layers, shape, position in tenths of a mil)
    for t in board["tracks"]:
        shape = LineString(t["points"]).buffer(t["width"] / 2.0)
        objects.append(("track", {t["layer"]}, shape, None))
    for p in board["pads"]:
        objects.append(("pad", {p["layer"]}, Point(p["x"], p["y"]).buffer(p["diameter"] / 2.0),
                        (p["x"] * 10, p["y"] * 10)))
    for v in board["vias"]:
        objects.append(("via", {"top", "bottom"}, Point(v["x"], v["y"]).buffer(v["diameter"] / 2.0),
                        (v["x"] * 10, v["y"] * 10)))
    graph = networkx.Graph()
    graph.add_nodes_from(range(len(objects)))
    for i, a in enumerate(objects):
        for j in range(i + 1, len(objects)):
            b = objects[j]
            if a[1] & b[1] and a[2].intersects(b[2]):
                graph.add_edge(i, j)
    expected = set()
    for component in networkx.connected_components(graph):
        features = frozenset(objects[i][3] for i in component if objects[i][3] is not None)
        if features:
            expected.add(features)
    mids = {}
    for i, o in enumerate(objects):
        if o[3] is not None:
            tracks = sum(1 for j in graph[i] if objects[j][0] == "track")
            mids[o[3]] = tracks >= 2

    faults = []
    got = set()
    for name, net in read["nets"].items():
        positions = [tuple(m["at"]) for m in net["members"]]
        if name == "N/C":
            got.update(frozenset([p]) for p in positions)
        else:
            got.add(frozenset(positions))
        for m in net["members"]:
            at = tuple(m["at"])
            if at in mids and m["mid"] != mids[at]:
                faults.append("net %s member at %s: mid-point %s, the copper says %s" % (name, at, m["mid"], mids[at]))
    for group in sorted(expected - got, key=sorted):
        faults.append("copper component without its net: %s" % sorted(group))
    for group in sorted(got - expected, key=sorted):
        faults.append("net not a copper component: %s" % sorted(group))
    if faults:
        print("\n".join(faults))
        return 1
    print("%d nets equal the copper's components" % len(got))
    return 0


if __name__ == "__main__":
    sys.exit(main())
