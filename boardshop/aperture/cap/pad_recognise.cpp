// The pad-shape recogniser: decides whether a short Item list (usually a
// custom aperture's geometry) draws one standard pad, and which: its
// aperture type, centre and size. Outlines are read clockwise, as the
// program stores polygons: a rectangle runs up, right and down from its
// lowest-leftmost corner.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

constexpr int kPadRound = 1, kPadSquare = 2, kPadRect = 3, kPadThermal = 5, kPadDonut = 7, kPadOctagon = 8,
              kPadOblong = 9;
// Bits of an item's flags: the first marks an item that clears, the second a line with round ends.
constexpr std::uint8_t kPadClear = 0x02, kPadRoundEnds = 0x80;

// b's relative tolerance: |a - b| <= (|b| + 1) * 1e-6
bool pad_near(double a, double b)
{
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-6;
}

// The same tolerance as pad_near, as a number for one-sided tests. It is about 0.1 at 100000 and
// 6.35 at 6350000, so small integer values must match exactly.
double pad_slack(double v)
{
    return (std::fabs(v) + 1.0) * 1e-6;
}

// Collected into a vector for counting and indexing; the list still owns the items.
std::vector<Item*> pad_items(ListHead* list)
{
    std::vector<Item*> out;
    for (Item* it = list ? static_cast<Item*>(list->first) : nullptr; it; it = it->next)
        out.push_back(it);
    return out;
}

std::vector<DbPoint> pad_from_lowest(ListHead* list, int n)
{
    std::vector<DbPoint> out(n > 0 ? std::size_t(n) : 0);
    vtx_points_from_lowest(list, n, out.data());
    return out;
}

bool pad_clear(const Item* item)
{
    return (item->flags & kPadClear) != 0;
}

// Sizes arrive in 64 bits so that callers can add and double without overflow, and are narrowed
// only here. Returning the type lets a caller finish with one statement.
int pad_found(int type, DbPoint c, std::int64_t sx, std::int64_t sy, DbPoint* centre, DbPoint* size)
{
    if (centre)
        *centre = c;
    if (size)
        *size = DbPoint{std::int32_t(sx), std::int32_t(sy)};
    return type;
}

int pad_recognise_line(Item* item, DbPoint* centre, DbPoint* size)
{
    ListHead* v = itm_vertices(item);
    // Only a single straight segment can be a pad, and below it must be exactly horizontal or
    // vertical.
    if (vtx_count(v) != 2)
        return 0;
    std::vector<DbPoint> p = pad_from_lowest(v, 2);
    int type = (item->flags & kPadRoundEnds) ? kPadOblong : kPadRect;
    // Round ends reach half a width past each vertex, so the length grows by one width. From (0,0)
    // to (100,0) with width 20, round ends give an oblong of 120 by 20 and flat ends a rectangle
    // of 100 by 20, both centred on (50,0).
    std::int64_t w = item->width, grow = type == kPadOblong ? w : 0;
    if (p[0].y == p[1].y && p[0].x != p[1].x)
        return pad_found(type, DbPoint{std::int32_t((std::int64_t(p[0].x) + p[1].x) / 2), p[0].y},
                         std::int64_t(p[1].x) - p[0].x + grow, w, centre, size);
    // Also takes a segment of zero length. With round ends and width 20 it measures 20 by 20,
    // which pad_code_normalise turns into a round pad.
    if (p[0].x == p[1].x)
        return pad_found(type, DbPoint{p[0].x, std::int32_t((std::int64_t(p[0].y) + p[1].y) / 2)}, w,
                         std::int64_t(p[1].y) - p[0].y + grow, centre, size);
    return 0;
}

int pad_recognise_rect(ListHead* v, DbPoint* centre, DbPoint* size)
{
    std::vector<DbPoint> p = pad_from_lowest(v, 4);
    // Accepts only the order up, right, down. The corners (0,0), (0,40), (100,40), (100,0) give
    // centre (50,20) and size 100 by 40; the same corners listed the other way round fail the
    // first comparison.
    if (p[0].x != p[1].x || p[1].y != p[2].y || p[2].x != p[3].x || p[3].y != p[0].y)
        return 0;
    DbPoint c{std::int32_t((std::int64_t(p[0].x) + p[2].x) / 2), std::int32_t((std::int64_t(p[0].y) + p[1].y) / 2)};
    return pad_found(kPadRect, c, std::int64_t(p[2].x) - p[0].x, std::int64_t(p[1].y) - p[0].y, centre, size);
}

int pad_recognise_octagon(ListHead* v, DbPoint* centre, DbPoint* size)
{
    std::vector<DbPoint> p = pad_from_lowest(v, 8);
    // Counting clockwise from the lower end of the left side, point 2 is on the top edge, 4 on the
    // right and 6 on the bottom. Points 0 and 4 are opposite corners, so their midpoint is the
    // centre.
    std::int64_t width = std::int64_t(p[4].x) - p[0].x, height = std::int64_t(p[2].y) - p[6].y;
    if (width != height)
        return 0;
    DbPoint c{std::int32_t((std::int64_t(p[0].x) + p[4].x) / 2), std::int32_t((std::int64_t(p[0].y) + p[4].y) / 2)};
    ListHead* ref = vtx_list_new();
    if (!ref)
        return 0;
    shp_octagon_outline(std::int32_t(width), c.x, c.y, ref);
    // The reference outline must run in the same sense as the item's points, or the comparison by
    // index would pair the wrong corners.
    if (poly_orientation(ref) == -1)
        vtx_list_reverse(ref);
    std::vector<DbPoint> q = pad_from_lowest(ref, 8);
    // The points were copied into q, so the reference list can go before the comparison and no
    // return below leaks it.
    vtx_list_free(ref, 1);
    // Each coordinate may differ by one unit, which absorbs rounding in the corners and the
    // centre.
    for (int i = 0; i < 8; ++i)
        if (std::abs(std::int64_t(q[i].x) - p[i].x) > 1 || std::abs(std::int64_t(q[i].y) - p[i].y) > 1)
            return 0;
    return pad_found(kPadOctagon, c, width, width, centre, size);
}

int pad_recognise_polygon(Item* item, DbPoint* centre, DbPoint* size)
{
    ListHead* voids = itm_poly_voids(item);
    if (voids && voids->first)
        return 0;
    ListHead* v = itm_vertices(item);
    // The counts include the repeated closing vertex: 5 for four corners, 9 for eight.
    switch (vtx_count(v)) {
    case 5:
        return pad_recognise_rect(v, centre, size);
    case 9:
        return pad_recognise_octagon(v, centre, size);
    default:
        return 0;
    }
}

int pad_recognise_ring(Item* item, DbPoint* centre, DbPoint* size)
{
    if (itm_kind(item) != 8)
        return 0;
    const ItemArc& a = item->u.arc;
    // Coinciding ends mean a full turn; any other arc is not a pad.
    if (!pad_near(a.sx, a.ex) || !pad_near(a.sy, a.ey))
        return 0;
    std::int64_t r2 = 2 * std::int64_t(a.r), w = item->width;
    DbPoint c{a.cx, a.cy};
    // The stroke is centred on the radius. With r 50 and width 20 the donut is 120 outside and 80
    // inside. At width 100 the hole is 0 and it is still a donut; at 120 it is a round pad of 220.
    if (double(w) - pad_slack(double(w)) <= double(r2))
        return pad_found(kPadDonut, c, r2 + w, r2 - w, centre, size);
    // the ring's width closes its hole
    return pad_found(kPadRound, c, r2 + w, r2 + w, centre, size);
}

int pad_recognise_circles(Item* dark, Item* clear, DbPoint* centre, DbPoint* size)
{
    // The order counts: the dark disc comes first and the clear one cuts the hole in it. Swapped
    // circles are refused.
    if (itm_kind(dark) != 4 || itm_kind(clear) != 4 || pad_clear(dark) || !pad_clear(clear))
        return 0;
    const ItemCircle& a = dark->u.circle;
    const ItemCircle& b = clear->u.circle;
    if (!pad_near(a.cx, b.cx) || !pad_near(a.cy, b.cy))
        return 0;
    // The hole may equal the disc within the tolerance but not exceed it. Radii 60 and 40 give a
    // size of 120 and 80.
    if (double(b.r) - pad_slack(b.r) > double(a.r))
        return 0;
    return pad_found(kPadDonut, DbPoint{a.cx, a.cy}, 2 * std::int64_t(a.r), 2 * std::int64_t(b.r), centre, size);
}

// 45 or 135 for a spoke along a diagonal, else 0.
int pad_spoke_diagonal(Item* spoke, std::int32_t outer, std::int32_t inner)
{
    if (itm_kind(spoke) != 1 || !pad_clear(spoke))
        return 0;
    ListHead* v = itm_vertices(spoke);
    if (vtx_count(v) != 2)
        return 0;
    std::vector<DbPoint> p = pad_from_lowest(v, 2);
    // A spoke must be as wide as the ring's wall, (120 - 80) / 2 = 20 for a 120/80 donut, and at
    // least as long as the outer diameter so that it cuts right across.
    std::int32_t ring = (outer - inner) / 2;
    if (std::fabs(double(spoke->width) - ring) > pad_slack(ring))
        return 0;
    if (double(geo_distance(p[0].x, p[0].y, p[1].x, p[1].y)) < double(outer) - pad_slack(outer))
        return 0;
    // Works in whole hundredths of a degree. A spoke has no direction, so the opposite angle is
    // tried too: 315 degrees is 31500, adding 18000 passes 36000, and subtracting instead gives
    // 13500, the 135 diagonal.
    int a = int(geo_angle_deg(p[0].x, p[0].y, p[1].x, p[1].y) * 100.0);
    int other = a + 18000;
    if (other > 36000)
        other = a - 18000;
    for (int h : {a, other}) {
        if (h == 4500)
            return 45;
        if (h == 13500)
            return 135;
    }
    return 0;
}

int pad_recognise_spokes(Item* first, Item* second, DbPoint c, DbPoint ring, DbPoint* centre, DbPoint* size)
{
    int a = pad_spoke_diagonal(first, ring.x, ring.y);
    int b = pad_spoke_diagonal(second, ring.x, ring.y);
    // One spoke must lie on each diagonal, in either order; two on the same diagonal do not make a
    // thermal.
    if (!a || !b || a == b)
        return 0;
    return pad_found(kPadThermal, c, ring.x, ring.y, centre, size);
}

int pad_recognise_thermal(const std::vector<Item*>& items, DbPoint* centre, DbPoint* size)
{
    DbPoint c{}, ring{};
    // Three items are a ring arc and two spokes; four are a dark circle, a clear circle and two
    // spokes. In both cases the spokes are the last two, so the caller must pass at least three
    // items.
    int ring_type = items.size() == 3 ? pad_recognise_ring(items[0], &c, &ring)
                                      : pad_recognise_circles(items[0], items[1], &c, &ring);
    if (ring_type != kPadDonut)
        return ring_type ? pad_found(ring_type, c, ring.x, ring.y, centre, size) : 0;
    std::size_t n = items.size();
    return pad_recognise_spokes(items[n - 2], items[n - 1], c, ring, centre, size);
}

}  // namespace

// out must have room for n points. Taking only the first n drops the closing vertex of a polygon.
// A list shorter than n would be filled up with (0,0), so callers check the count first.
void vtx_points_from_lowest(ListHead* list, int n, DbPoint* out)
{
    std::vector<DbPoint> p;
    for (VertexNode* v = vtx_first(list); v && int(p.size()) < n; v = vtx_next(v))
        p.push_back(DbPoint{v->x, v->y});
    p.resize(std::size_t(n > 0 ? n : 0));
    std::size_t low = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i].x < p[low].x || (p[i].x == p[low].x && p[i].y < p[low].y))
            low = i;
    for (std::size_t i = 0; i < p.size(); ++i)
        out[i] = p[(low + i) % p.size()];
}

// Equal sides turn a rectangle into a square and an oblong into a round pad; the comparison is
// exact. Other types keep their code, whatever their size.
int pad_code_normalise(DbPoint size, int type)
{
    if (size.x != size.y)
        return type;
    if (type == kPadRect)
        return kPadSquare;
    if (type == kPadOblong)
        return kPadRound;
    return type;
}

// Returns 0 and leaves centre and size alone when the list is not one pad. Results are gathered in
// c and s first, and either output may be null.
int pad_recognise(AppState*, ListHead* items, DbPoint* centre, DbPoint* size)
{
    std::vector<Item*> list = pad_items(items);
    DbPoint c{}, s{};
    int type = 0;
    // The number of items selects the candidates; an empty list or more than four items is never a
    // pad.
    switch (list.size()) {
    case 1: {
        Item* item = list[0];
        switch (itm_kind(item)) {
        case 1:
            type = pad_recognise_line(item, &c, &s);
            break;
        case 2: {
            const ItemRect& r = item->u.rect;
            type = pad_found(kPadRect,
                             DbPoint{std::int32_t((std::int64_t(r.minx) + r.maxx) / 2),
                                     std::int32_t((std::int64_t(r.miny) + r.maxy) / 2)},
                             std::int64_t(r.maxx) - r.minx, std::int64_t(r.maxy) - r.miny, &c, &s);
            break;
        }
        // A lone circle counts as a filled disc: its size is twice the radius and its width is not
        // looked at.
        case 4:
            type = pad_found(kPadRound, DbPoint{item->u.circle.cx, item->u.circle.cy}, 2 * std::int64_t(item->u.circle.r),
                             2 * std::int64_t(item->u.circle.r), &c, &s);
            break;
        case 8:
            type = pad_recognise_ring(item, &c, &s);
            break;
        case 32:
            type = pad_recognise_polygon(item, &c, &s);
            break;
        default:
            break;
        }
        break;
    }
    case 2:
        type = pad_recognise_circles(list[0], list[1], &c, &s);
        break;
    case 3:
    case 4:
        type = pad_recognise_thermal(list, &c, &s);
        break;
    default:
        break;
    }
    if (!type)
        return 0;
    if (centre)
        *centre = c;
    if (size)
        *size = s;
    // Applied once here, so the helpers can report a 40 by 40 outline as a rectangle and the
    // caller still gets a square.
    return pad_code_normalise(s, type);
}
