// The solid pieces the distance engine measures between: a capsule (a
// segment grown by a radius: round flashes, oblongs, strokes of a round
// aperture, bare segments), an arc band with round ends (arcs and circles
// drawn with a round aperture) and a filled ring (rectangles, boxes, other
// flash outlines, strokes of a polygonal aperture as the hull the aperture
// sweeps). Two pieces are as far apart as their cores less both radii.
#include "checks/shape_internal.h"

#include <algorithm>
#include <cmath>

#include "aperture/aperture.h"
#include "model/records.h"

namespace {

std::int32_t pr_abs(std::int32_t v) { return v < 0 ? -v : v; }

// With a equal to b the capsule is a disc, and with r 0 it is a bare segment.
ChkPrim pr_capsule(DbPoint a, DbPoint b, std::int32_t r)
{
    ChkPrim p;
    p.kind = ChkPrim::kCapsule;
    p.a = a;
    p.b = b;
    p.r = r;
    return p;
}

// The convex hull of the points, closed (first point repeated), counter-
// clockwise; monotone chain.
std::vector<DbPoint> pr_hull(std::vector<DbPoint> pts)
{
    // The sort by x, then y, puts equal points side by side, which unique needs to drop them, and
    // gives the chain its left-to-right order.
    std::sort(pts.begin(), pts.end(), [](DbPoint a, DbPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end(), [](DbPoint a, DbPoint b) { return a.x == b.x && a.y == b.y; }),
              pts.end());
    // Fewer than three distinct points have no hull, so they are only closed: one point gives {p,
    // p}, two give {a, b, a}. The edge loops then still find an edge to measure; an empty input
    // stays empty.
    if (pts.size() < 3) {
        if (!pts.empty())
            pts.push_back(pts.front());
        return pts;
    }
    // Positive when o, a, b turn left: (0,0), (10,0), (10,10) gives 10*10 - 0*10 = 100. The
    // products are taken in double because two 32-bit differences multiplied can pass the 32-bit
    // range.
    auto cross = [](DbPoint o, DbPoint a, DbPoint b) {
        return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
    };
    std::vector<DbPoint> h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Zero is popped as well as a right turn, so points along a straight edge drop out and
        // only corners stay.
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The way back builds the upper chain. The bound t keeps the finished lower chain from being
    // popped; the last sorted point is already its end, so the loop starts one before it.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0)
            --k;
        h[k++] = pts[i - 1];
    }
    // The way back ends by pushing the first sorted point again, so the ring is closed without
    // another push: a 10 by 10 square with a point in its middle gives k = 5.
    h.resize(k);
    return h;
}

// The aperture's outline points placed at each of the given points.
std::vector<DbPoint> pr_outline_at(Aperture* a, std::initializer_list<DbPoint> at)
{
    std::vector<DbPoint> out;
    ListHead* outline = apt_outline_vertices(a);
    for (DbPoint c : at)
        for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
            out.push_back(DbPoint{v->x + c.x, v->y + c.y});
    vtx_list_free(outline, 1);
    return out;
}


// A point of the core (the first for a ring).
DbPoint pr_core_point(const ChkPrim& p)
{
    if (p.kind == ChkPrim::kArc)
        return DbPoint{p.arc.sx, p.arc.sy};
    if (p.kind == ChkPrim::kRing)
        return p.ring.front();
    return p.a;
}

// The core of a capsule or arc band against a segment.
std::int32_t pr_core_segment(const ChkPrim& p, DbPoint s0, DbPoint s1, DbPoint* on_p, DbPoint* on_s)
{
    if (p.kind == ChkPrim::kArc)
        return geo_segment_arc_distance(s0.x, s0.y, s1.x, s1.y, &p.arc, on_s, on_p);
    // A disc's core is a single point: that point is its own nearest point, and only the foot on
    // the segment has to be found.
    if (p.a.x == p.b.x && p.a.y == p.b.y) {
        DbPoint f{};
        const std::int32_t d = geo_point_segment_distance(p.a.x, p.a.y, s0.x, s0.y, s1.x, s1.y, 1, &f);
        *on_p = p.a;
        *on_s = f;
        return d;
    }
    return geo_segment_segment_distance(p.a.x, p.a.y, p.b.x, p.b.y, s0.x, s0.y, s1.x, s1.y, on_p, on_s);
}

// The distance between the cores (0 when they meet), with a point on each.
std::int32_t pr_core_distance(const ChkPrim& a, const ChkPrim& b, DbPoint* pa, DbPoint* pb)
{
    if (a.kind == ChkPrim::kRing || b.kind == ChkPrim::kRing) {
        // The outputs are swapped along with the roles, so pa stays on a and pb on b whichever of
        // the two is the ring. With two rings, a takes the ring's role.
        const bool a_ring = a.kind == ChkPrim::kRing;
        const ChkPrim& ring = a_ring ? a : b;
        const ChkPrim& other = a_ring ? b : a;
        DbPoint* on_ring = a_ring ? pa : pb;
        DbPoint* on_other = a_ring ? pb : pa;
        const DbPoint inner = pr_core_point(other);
        // A ring is filled, so a core inside it is at distance 0 although its edges may be far
        // away. One point is enough: a core only partly inside crosses an edge, which the loop
        // below finds.
        if (chk_point_in_ring(inner, ring.ring)) {
            *on_ring = *on_other = inner;
            return 0;
        }
        // The reverse nesting: with a the box 40..60 and b the box 0..100, b's corner is not in a,
        // but a's corner is in b. Without this test the edges would give 40 instead of 0.
        if (other.kind == ChkPrim::kRing && chk_point_in_ring(ring.ring.front(), other.ring)) {
            *on_ring = *on_other = ring.ring.front();
            return 0;
        }
        std::int32_t best = kChkNothing;
        // Both edge loops stop at 0, since no later edge can be nearer.
        for (std::size_t i = 0; i + 1 < ring.ring.size() && best > 0; ++i) {
            const DbPoint s0 = ring.ring[i], s1 = ring.ring[i + 1];
            DbPoint po{}, ps{};
            std::int32_t d;
            if (other.kind == ChkPrim::kRing) {
                d = kChkNothing;
                for (std::size_t j = 0; j + 1 < other.ring.size() && d > 0; ++j) {
                    DbPoint q0{}, q1{};
                    const std::int32_t e = geo_segment_segment_distance(s0.x, s0.y, s1.x, s1.y, other.ring[j].x,
                                                                        other.ring[j].y, other.ring[j + 1].x,
                                                                        other.ring[j + 1].y, &q0, &q1);
                    if (e < d) {
                        d = e;
                        ps = q0;
                        po = q1;
                    }
                }
            } else {
                d = pr_core_segment(other, s0, s1, &po, &ps);
            }
            if (pr_abs(d) < best) {
                best = pr_abs(d);
                *on_ring = ps;
                *on_other = po;
            }
        }
        return best;
    }
    if (a.kind == ChkPrim::kArc && b.kind == ChkPrim::kArc)
        return geo_arc_arc_distance(&a.arc, &b.arc, pa, pb);
    // Here a is a capsule, so its core is the segment and the outputs are passed the other way
    // round.
    if (b.kind == ChkPrim::kArc)
        return pr_core_segment(b, a.a, a.b, pb, pa);
    return pr_core_segment(a, b.a, b.b, pa, pb);
}

}  // namespace

// Even-odd count of the edges crossed by a ray to the right, with a point on the boundary counted
// as inside. The ring must repeat its first point, or the closing edge is not tested.
bool chk_point_in_ring(DbPoint p, const std::vector<DbPoint>& ring)
{
    bool in = false;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const DbPoint a = ring[i], b = ring[i + 1];
        if (geo_point_segment_distance(p.x, p.y, a.x, a.y, b.x, b.y, 1, nullptr) == 0)
            return true;
        // Comparing both ends with the same strict test counts a vertex level with p once, not
        // twice, and leaves out horizontal edges, so the division below never has a zero divisor.
        // For (5,5) in the box 0..10 only the edge at x = 10 lies to the right, so the result
        // flips once to inside.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + double(p.y - a.y) * double(b.x - a.x) / double(b.y - a.y);
            if (p.x < x)
                in = !in;
        }
    }
    return in;
}

ChkPrim chk_prim_segment(DbPoint a, DbPoint b) { return pr_capsule(a, b, 0); }

ChkPrim chk_prim_box(const Box& box)
{
    ChkPrim p;
    p.kind = ChkPrim::kRing;
    p.ring = {{box.minx, box.miny}, {box.maxx, box.miny}, {box.maxx, box.maxy}, {box.minx, box.maxy},
              {box.minx, box.miny}};
    return p;
}

// A round aperture becomes a disc and an oblong a capsule; other types keep their outline as a
// ring, without a hull, so a concave outline keeps its shape.
ChkPrim chk_prim_flash(Aperture* a, DbPoint at)
{
    const int type = apt_type(a);
    if (type == 1)
        return pr_capsule(at, at, apt_size_x(a) / 2);
    if (type == 9) {
        // an oblong: its long axis grown by half the short side
        const std::int32_t w = apt_size_x(a), h = apt_size_y(a);
        // For 100 by 40, s is 40 and half is 30: a core 60 long with radius 20, which is 100 over
        // its round ends. A tall oblong gets the same core turned by 90 degrees.
        const std::int32_t s = w < h ? w : h, half = ((w > h ? w : h) - s) / 2;
        const double angle = (apt_rotation(a) + (w >= h ? 0.0 : 90.0)) * M_PI / 180.0;
        const std::int32_t dx = std::int32_t(std::lround(half * std::cos(angle)));
        const std::int32_t dy = std::int32_t(std::lround(half * std::sin(angle)));
        return pr_capsule(DbPoint{at.x - dx, at.y - dy}, DbPoint{at.x + dx, at.y + dy}, s / 2);
    }
    ChkPrim p;
    p.ring = pr_outline_at(a, {at});
    if (p.ring.empty())
        return p;
    p.ring.push_back(p.ring.front());
    // The kind is set only once the ring has a point, because the core tests take the ring's front
    // without checking.
    p.kind = ChkPrim::kRing;
    return p;
}

// For a convex outline moved along a straight line, the hull of its two end positions is the swept
// area. A 10 by 10 square drawn from (0,0) to (100,0) gives the box -5..105 by -5..5. A concave
// outline is filled out to its hull.
ChkPrim chk_prim_stroke(Aperture* a, DbPoint from, DbPoint to)
{
    if (apt_type(a) == 1)
        return pr_capsule(from, to, apt_size_x(a) / 2);
    ChkPrim p;
    p.ring = pr_hull(pr_outline_at(a, {from, to}));
    if (!p.ring.empty())
        p.kind = ChkPrim::kRing;
    return p;
}

// The band takes half the larger side whatever the aperture's type, so 10 by 20 gives a radius of
// 10.
ChkPrim chk_prim_arc(Aperture* a, const ArcGeom& arc)
{
    ChkPrim p;
    p.kind = ChkPrim::kArc;
    p.arc = arc;
    const std::int32_t w = apt_size_x(a), h = apt_size_y(a);
    p.r = (w > h ? w : h) / 2;
    return p;
}

// The result is negative when the pieces overlap: discs of radius 10 with centres 15 apart give 15
// - 20 = -5. Either output may be null. A piece of kind kNone gives kChkNothing, which callers
// must tell apart from a distance.
std::int32_t chk_prim_distance(const ChkPrim& a, const ChkPrim& b, DbPoint* on_a, DbPoint* on_b)
{
    if (a.kind == ChkPrim::kNone || b.kind == ChkPrim::kNone)
        return kChkNothing;
    DbPoint pa{}, pb{};
    const std::int32_t c = pr_core_distance(a, b, &pa, &pb);
    // Returned before the radii are taken off, or the marker would turn into an ordinary number.
    if (c == kChkNothing)
        return kChkNothing;
    const std::int64_t d = std::int64_t(c) - a.r - b.r;
    // Moves both points from the cores to the outer edges along the line between them: radii 10
    // and 20 with centres at x = 0 and 100 give 10 and 80, at distance 70. Cores that meet have no
    // direction to divide out, so their common point stays.
    if (c > 0) {
        const double ux = double(pb.x - pa.x) / c, uy = double(pb.y - pa.y) / c;
        pa = DbPoint{std::int32_t(pa.x + a.r * ux), std::int32_t(pa.y + a.r * uy)};
        pb = DbPoint{std::int32_t(pb.x - b.r * ux), std::int32_t(pb.y - b.r * uy)};
    }
    if (on_a)
        *on_a = pa;
    if (on_b)
        *on_b = pb;
    return std::int32_t(d);
}

// The box may be larger than the piece, but must not be smaller, since pieces are passed over by
// it.
Box chk_prim_extent(const ChkPrim& p)
{
    Box b{};
    switch (p.kind) {
    case ChkPrim::kCapsule:
        geo_box_from_corners(&b, p.a.x, p.a.y, p.b.x, p.b.y);
        geo_box_grow(&b, p.r, p.r);
        return b;
    // The whole circle's box, whatever part the arc covers; the radius is rounded up so the box
    // cannot fall short.
    case ChkPrim::kArc: {
        const double dx = double(p.arc.sx) - p.arc.cx, dy = double(p.arc.sy) - p.arc.cy;
        const auto r = std::int32_t(std::ceil(std::sqrt(dx * dx + dy * dy))) + p.r;
        geo_box_around_point(&b, p.arc.cx, p.arc.cy, r);
        return b;
    }
    case ChkPrim::kRing:
        if (p.ring.empty())
            break;
        geo_box_from_corners(&b, p.ring[0].x, p.ring[0].y, p.ring[0].x, p.ring[0].y);
        for (const DbPoint& q : p.ring)
            geo_box_add_point(&b, q);
        return b;
    default:
        break;
    }
    // A box at the origin is a real place, so the kind has to be checked before this result is
    // used.
    return Box{0, 0, 0, 0};
}

// Compares the squared gap with the squared limit: gaps of 30 and 40 give 2500, beyond a limit of
// 45 (2025) but not one of 50.
bool chk_boxes_beyond(const Box& a, const Box& b, std::int64_t bound)
{
    const double dx = double(std::max<std::int64_t>({0, std::int64_t(b.minx) - a.maxx, std::int64_t(a.minx) - b.maxx}));
    const double dy = double(std::max<std::int64_t>({0, std::int64_t(b.miny) - a.maxy, std::int64_t(a.miny) - b.maxy}));
    const double limit = double(bound + kChkGapSlack);
    // Squaring would turn a limit of -5 into 25, so below zero any gap at all counts as beyond.
    return limit < 0 ? dx > 0 || dy > 0 : dx * dx + dy * dy > limit * limit;
}

// The list is measured as an open line without width: no edge joins the last vertex to the first,
// and fewer than two vertices give kChkNothing. The search ends at the first segment that touches
// or overlaps, so a negative result is that segment's depth, not necessarily the deepest.
std::int32_t chk_prim_polyline_distance(const ChkPrim& p, ListHead* vertices, DbPoint* on_p, DbPoint* on_list)
{
    VertexNode* v = vtx_first(vertices);
    if (!v || !vtx_next(v) || p.kind == ChkPrim::kNone)
        return kChkNothing;
    const Box pb = chk_prim_extent(p);
    std::int32_t best = kChkNothing;
    for (VertexNode* n = vtx_next(v); n && best > 0; v = n, n = vtx_next(n)) {
        // a segment whose box lies further off than the minimum so far is passed over
        Box sb{};
        geo_box_from_corners(&sb, v->x, v->y, n->x, n->y);
        // Distances are whole numbers, so only a segment that can come to best - 1 or nearer is
        // worth measuring.
        if (chk_boxes_beyond(pb, sb, best - 1))
            continue;
        DbPoint a{}, b{};
        const std::int32_t d = chk_prim_distance(p, chk_prim_segment(DbPoint{v->x, v->y}, DbPoint{n->x, n->y}), &a, &b);
        chk_dist_keep_min(d, a, b, &best, on_p, on_list);
    }
    return best;
}
