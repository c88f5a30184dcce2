#!/usr/bin/python3
"""Measures a DXF file's entities independently of the importer: ezdxf reads
it, shapely measures. Prints, in file order and in drawing units:
  poly AREA PERIMETER   closed zero-width polylines and SOLIDs (bulges flattened finely)
  wide AREA PERIMETER   open wide polylines: the centre line buffered by half
                        the width, flat ends, mitred corners
  line LENGTH           LINEs"""
import sys

import ezdxf
from ezdxf import path
from shapely.geometry import LineString, Polygon


def main(name):
    doc = ezdxf.readfile(name)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            print("line", LineString([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]).length)
        elif kind == "SOLID":
            v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx3, e.dxf.vtx2]
            p = Polygon([(q[0], q[1]) for q in v])
            print("poly", p.area, p.length)
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            closed = e.closed if kind == "LWPOLYLINE" else e.is_closed
            points = [(q[0], q[1]) for q in path.make_path(e).flattening(1e-6)]
            if kind == "LWPOLYLINE":
                width = e.dxf.const_width if e.dxf.hasattr("const_width") else 0
            else:
                width = e.vertices[0].dxf.start_width if len(e.vertices) else 0
            if closed and width == 0:
                p = Polygon(points)
                print("poly", p.area, p.length)
            elif not closed and width > 0:
                w = LineString(points).buffer(width / 2, cap_style=2, join_style=2, mitre_limit=100)
                print("wide", w.area, w.length)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
