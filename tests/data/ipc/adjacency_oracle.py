#!/usr/bin/python3
"""Net adjacency by distance, with shapely: the pairs of nets whose copper
comes within a layer's adjacency distance on that layer.

    adjacency_oracle.py BOARD.json [READER.json]

BOARD.json: "distance" {layer: distance}; "tracks" [{net, layer, width,
points}] (round ends); "vias" [{net, x, y, diameter, layers}] (a disc on each
of its layers). Copper of two nets on one layer closer than that layer's
distance makes the nets a pair; the gap is the distance of the centre lines
less both half widths. The candidates come from one STRtree query per
shape.

Without READER.json: prints {"pairs": [[a, b], ...], "seconds": t} with a < b
(t: the time of the query and the distance tests). With it (the output of
ipc356_reader.py): compares the file's 379 records with the pairs: every pair
once over all records (a record lists a net and its neighbours), no other
pair, no net its own neighbour. Exits 77 when shapely is missing, 1 with the
differences printed.
"""
import json
import sys
import time
import warnings

warnings.filterwarnings("ignore")

try:
    from shapely.geometry import LineString, Point, box
    from shapely.strtree import STRtree
except ImportError:
    print("shapely missing")
    sys.exit(77)


def shapes(board):
    """per layer: (net, centre line or point, half width)"""
    per_layer = {}
    for t in board["tracks"]:
        core = LineString(t["points"]) if len(t["points"]) > 1 else Point(t["points"][0])
        per_layer.setdefault(t["layer"], []).append((t["net"], core, t["width"] / 2.0))
    for v in board["vias"]:
        for layer in v["layers"]:
            per_layer.setdefault(layer, []).append((v["net"], Point(v["x"], v["y"]), v["diameter"] / 2.0))
    return per_layer


def adjacent_pairs(board):
    """Pairs of nets with copper closer than the layer's distance: the gap
    between round-ended tracks and discs is the distance of their centre
    lines less both half widths, exact (no buffered outlines)."""
    pairs = set()
    per_layer = shapes(board)
    start = time.perf_counter()
    for layer, items in per_layer.items():
        distance = board["distance"][layer]
        cores = [c for _, c, _ in items]
        tree = STRtree(cores)
        index = {id(g): k for k, g in enumerate(cores)}
        widest = max(r for _, _, r in items)
        for k, (net, core, r) in enumerate(items):
            x0, y0, x1, y1 = core.bounds
            reach = r + distance + widest
            for hit in tree.query(box(x0 - reach, y0 - reach, x1 + reach, y1 + reach)):
                j = index[id(hit)] if hasattr(hit, "geom_type") else int(hit)
                other, other_core, other_r = items[j]
                if other == net or (min(net, other), max(net, other)) in pairs:
                    continue
                # a tie is no pair (closer than the distance); shapely may
                # answer a tie a few ulps short
                if core.distance(other_core) - r - other_r < distance - 1e-9:
                    pairs.add((min(net, other), max(net, other)))
    return sorted(pairs), time.perf_counter() - start


def main():
    board = json.load(open(sys.argv[1]))
    pairs, seconds = adjacent_pairs(board)
    if len(sys.argv) < 3:
        print(json.dumps({"pairs": pairs, "seconds": seconds}))
        return 0
    read = json.load(open(sys.argv[2]))
    faults = []
    seen = {}
    for record in read["adjacency"]:
        net, neighbours = record[0], record[1:]
        for n in neighbours:
            if n == net:
                faults.append("net %s is its own neighbour" % net)
                continue
            pair = (min(net, n), max(net, n))
            seen[pair] = seen.get(pair, 0) + 1
    for pair, count in sorted(seen.items()):
        if count > 1:
            faults.append("pair %s-%s written %d times" % (pair[0], pair[1], count))
    for pair in sorted(set(seen) - set(pairs)):
        faults.append("pair %s-%s written, not within the distance" % pair)
    for pair in sorted(set(pairs) - set(seen)):
        faults.append("pair %s-%s within the distance, not written" % pair)
    if faults:
        print("\n".join(faults))
        return 1
    print("%d pairs equal the distance oracle's" % len(pairs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
