#!/usr/bin/env python3
"""Mask openings against probe points: for each point, whether a round probe
of the given radius at it touches a mask opening (1), misses every opening
(0), or lies too near the boundary to say (-1).

Input (JSON file): {"radius": r, "margin": m, "openings": [{"shape": "round",
"x":, "y":, "d":} | {"shape": "rect", "x":, "y":, "w":, "h":}], "points":
[[x, y], ...]}. Output: one value per point, blank separated. Exit 77
when shapely is missing."""
import json
import sys

try:
    from shapely.geometry import Point, box
    from shapely.ops import unary_union
except ImportError:
    print("shapely missing")
    sys.exit(77)

spec = json.load(open(sys.argv[1]))
shapes = []
for o in spec["openings"]:
    if o["shape"] == "round":
        shapes.append(Point(o["x"], o["y"]).buffer(o["d"] / 2.0, 512))
    else:
        hw, hh = o["w"] / 2.0, o["h"] / 2.0
        shapes.append(box(o["x"] - hw, o["y"] - hh, o["x"] + hw, o["y"] + hh))
openings = unary_union(shapes)
radius, margin = spec["radius"], spec["margin"]
out = []
for x, y in spec["points"]:
    d = openings.distance(Point(x, y))
    if abs(d - radius) <= margin:
        out.append("-1")
    else:
        out.append("1" if d < radius else "0")
print(" ".join(out))
