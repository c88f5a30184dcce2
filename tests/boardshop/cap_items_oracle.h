// Drawn Items written for the shapely oracle, and the Python that builds
// their copper: dark Items add, clear ones cut what lies before them.
#pragma once

#include <ostream>

#include "model/model.h"
#include "model/records.h"

inline void cap_items_write_points(std::ostream& out, ListHead* v)
{
    for (VertexNode* n = vtx_first(v); n; n = vtx_next(n))
        out << ' ' << n->x << ' ' << n->y;
}

// One Item per field group: "P clear x y ..." polygon, "C clear r cx cy",
// "L clear round width x y ...", "A clear width r cx cy sx sy ex ey".
inline void cap_items_write(std::ostream& out, ListHead* list)
{
    for (Item* it = static_cast<Item*>(list->first); it; it = it->next) {
        int clear = (it->flags & 0x02) ? 1 : 0;
        switch (itm_kind(it)) {
        case 32:
            out << " |P " << clear;
            cap_items_write_points(out, itm_vertices(it));
            break;
        case 4:
            out << " |C " << clear << ' ' << it->u.circle.r << ' ' << it->u.circle.cx << ' ' << it->u.circle.cy;
            break;
        case 1:
            out << " |L " << clear << ' ' << ((it->flags & 0x80) ? 1 : 0) << ' ' << it->width;
            cap_items_write_points(out, itm_vertices(it));
            break;
        case 8: {
            const ItemArc& a = it->u.arc;
            out << " |A " << clear << ' ' << it->width << ' ' << a.r << ' ' << a.cx << ' ' << a.cy << ' ' << a.sx
                << ' ' << a.sy << ' ' << a.ex << ' ' << a.ey;
            break;
        }
        default:
            out << " |?";
        }
    }
}

// Python: cap_items_shape(text) gives the copper of the written Items.
constexpr const char* kCapItemsPython = R"PY(
import sys, math
from shapely.geometry import LineString, Point, Polygon, box
from shapely.affinity import rotate, scale
from shapely.ops import unary_union

def disc(r, x=0, y=0):
    return Point(x, y).buffer(r, resolution=256)

def line(pts, w, rnd):
    if len(pts) == 2 and pts[0] == pts[1]:
        return disc(w / 2, *pts[0]) if rnd else Polygon()
    return LineString(pts).buffer(w / 2, cap_style=1 if rnd else 2, resolution=256)

def arc(w, r, cx, cy, sx, sy, ex, ey):
    a0 = math.atan2(sy - cy, sx - cx)
    a1 = math.atan2(ey - cy, ex - cx)
    while a1 <= a0:
        a1 += 2 * math.pi
    n = 720
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]
    return LineString(pts).buffer(w / 2, resolution=256)

def cap_items_shape(items):
    ours = Polygon()
    for part in items.split('|')[1:]:
        f = part.split()
        kind, clear, v = f[0], int(f[1]), [float(x) for x in f[2:]]
        if kind == 'P':
            s = Polygon(list(zip(v[0::2], v[1::2]))).buffer(0)
        elif kind == 'C':
            s = disc(v[0], v[1], v[2])
        elif kind == 'L':
            s = line(list(zip(v[2::2], v[3::2])), v[1], int(v[0]))
        else:
            s = arc(*v)
        ours = ours.difference(s) if clear else ours.union(s)
    return ours
)PY";
