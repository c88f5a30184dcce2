// Test helpers for area lists: rings as temporary polygon lists (outlines
// followed by their voids), lists read back and written as oracle lines,
// and the Python reading of such lines as a region.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_area.h"

namespace arf {

using Ring = std::vector<pit::Pt>;

// A filled polygon of the ring's points, its clockwise flag from its order.
inline DBD_GeomHdr* Poly(const Ring& pts)
{
    DB_Poly* p = DB_Poly::CreateTemp(static_cast<long>(pts.size()), 0);
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        p->GetPoint(static_cast<long>(i))->x = static_cast<int32_t>(pts[i].x);
        p->GetPoint(static_cast<long>(i))->y = static_cast<int32_t>(pts[i].y);
        if (i + 1 < pts.size())
            a += double(pts[i].x) * pts[i + 1].y - double(pts[i + 1].x) * pts[i].y;
    }
    p->SetFilledFlag(1);
    p->SetClockwiseFlag(a < 0);
    return p;
}

// The rings as a list, in order.
inline DBD_GeomHdr* List(const std::vector<Ring>& rings)
{
    DBD_GeomHdr* head = nullptr;
    for (auto it = rings.rbegin(); it != rings.rend(); ++it) {
        DBD_GeomHdr* p = Poly(*it);
        SAS_SetListNext(p, head);
        head = p;
    }
    return head;
}

inline std::vector<Ring> Read(DBD_GeomHdr* list)
{
    std::vector<Ring> v;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        v.push_back(pit::Read(g));
    return v;
}

// A box from its lower left corner, counter-clockwise or (a void) clockwise.
inline Ring Box(long x0, long y0, long x1, long y1, int clockwise = 0)
{
    if (clockwise)
        return pit::Corners({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
    return pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// One line a ring: the tag, then the points (arcs sampled).
inline std::string Rings(char tag, const std::vector<Ring>& rings)
{
    std::ostringstream o;
    for (const Ring& r : rings) {
        o << tag;
        for (const oracle::DPoint& p : pit::Densify(r))
            o << ' ' << p.x << ' ' << p.y;
        o << '\n';
    }
    return o.str();
}

inline std::string Rings(char tag, DBD_GeomHdr* list)
{
    return Rings(tag, Read(list));
}

// Python: area(rings), each outline (counter-clockwise) less the voids
// (clockwise) after it; put in front of a script.
inline const char* const kAreaPy = R"PY(
from shapely.geometry import Polygon
from shapely.ops import unary_union
def area(rings):
    parts = []
    for r in rings:
        p = Polygon(r)
        if p.exterior.is_ccw or not parts:
            parts.append([p])
        else:
            parts[-1].append(p)
    return unary_union([g[0].difference(unary_union(g[1:])) for g in parts])
)PY";

}  // namespace arf
