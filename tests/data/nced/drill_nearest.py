#!/usr/bin/env python3
"""Greedy nearest-neighbour walk over drill hits with the band bias.

Input: a line "mode half_band x y", then one hit "x y" per line (in the
order the hits stand in the layer). Output: the hits in the order visited,
one "x y" per line. Distances are truncated square roots; a hit straight
above, below or beside the point is its plain coordinate difference. Ties go
to the earlier hit; nothing 715,000,000 or farther (after the bias) is
chosen, and what is left keeps its order at the end.
"""
import sys

import numpy as np

FAR = 715000000


def main(path):
    with open(path) as f:
        mode, half, px, py = (int(v) for v in f.readline().split())
        pts = np.array([[int(v) for v in line.split()] for line in f if line.strip()], dtype=np.int64)
    left = np.ones(len(pts), dtype=bool)
    out = []
    p = np.array([px, py], dtype=np.int64)
    while left.any():
        idx = np.nonzero(left)[0]
        q = pts[idx]
        dx = (q[:, 0] - p[0]).astype(np.float64)
        dy = (q[:, 1] - p[1]).astype(np.float64)
        d = np.floor(np.sqrt(dx * dx + dy * dy))
        d = np.where(dx == 0, np.abs(dy), np.where(dy == 0, np.abs(dx), d)).astype(np.int64)
        if mode == 1:
            s = p[1] - q[:, 1]
        elif mode == 2:
            s = p[0] - q[:, 0]
        else:
            s = np.zeros(len(q), dtype=np.int64)
        bias = np.where(s > half, s - half, np.where(s < -half, s + half, 0)) if mode in (1, 2) else s
        key = d - bias
        best = int(np.argmin(key))  # the first of equal keys
        if key[best] >= FAR:
            break
        k = idx[best]
        out.append(pts[k])
        left[k] = False
        p = pts[k]
    out.extend(pts[i] for i in np.nonzero(left)[0])
    sys.stdout.write("".join(f"{x} {y}\n" for x, y in out))


if __name__ == "__main__":
    main(sys.argv[1])
