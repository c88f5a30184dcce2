#!/usr/bin/env python3
"""Reads an exported DXF file with ezdxf and prints what the tests compare:
the layer table (name and colour), the blocks, every INSERT (layer, block,
position), the entity counts per layer and type, and the header extents.
Numbers are printed with up to six decimals, trailing zeros dropped."""
import sys
from collections import Counter

import ezdxf


def num(v):
    text = f"{v:.6f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def main(path):
    doc = ezdxf.readfile(path)
    for layer in doc.layers:
        print("layer", layer.dxf.name, layer.dxf.color)
    for block in doc.blocks:
        if block.name.startswith("*"):
            continue
        kinds = Counter(e.dxftype() for e in block)
        print("block", block.name, " ".join(f"{k}={kinds[k]}" for k in sorted(kinds)))
    counts = Counter()
    for e in doc.modelspace():
        counts[(e.dxf.layer, e.dxftype())] += 1
        if e.dxftype() == "INSERT":
            p = e.dxf.insert
            print("insert", e.dxf.layer, e.dxf.name, num(p[0]), num(p[1]))
    for (layer, kind), n in sorted(counts.items()):
        print("count", layer, kind, n)
    lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
    print("extmin", num(lo[0]), num(lo[1]))
    print("extmax", num(hi[0]), num(hi[1]))


if __name__ == "__main__":
    main(sys.argv[1])
