// Shape builders of the rule database: temporary database geometries made
// from numbers (the apertures describe themselves with them), their lists
// and the small geometry operations on them. Every builder needs the rule
// database of a use and answers null without one.
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <cmath>

#include "frame/frame.h"
#include "model/model.h"
#include "sas_area.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "systrans.h"

namespace {

// One node of an aperture's geometry list.
struct DffShapeNode {
    DffShapeNode* next;
    // Released together with the node by rul_list_free, so a geometry in the list must not be
    // freed separately.
    DBD_GeomHdr* geom;
};

// Flags of a finished geometry: its width, filled, clockwise.
DBD_GeomHdr* dffshape_finish(DBD_GeomHdr* g, std::int32_t width, int filled)
{
    // Sets width and fill alone; a circle's direction is set by its builder beforehand.
    g->SetWidth(width);
    g->SetFilledFlag(filled ? 1 : 0);
    return g;
}

// A polygon of exactly `count` corners appended one by one.
class DffShapePoly {
public:
    // The count must include the closing corner of a closed shape. There is no destructor that
    // deletes the polygon, so it outlives this helper and goes to the builder's caller. When
    // creation fails, poly is null and the corner calls do nothing.
    explicit DffShapePoly(long count) : poly(DB_Poly::CreateTemp(0, count))
    {
        if (poly)
            it.SetParent(&poly->GetNode());
    }
    void corner(long x, long y) { if (poly) it.AddCrnToTail(SYS_Point(x, y)); }
    // Adds the corner (x, y), reached from the previous corner by an arc around (cx, cy).
    void arc(long cx, long cy, long r, long x, long y)
    {
        if (poly)
            it.AddArcCrnToTail(SYS_Point(cx, cy), r, SYS_Point(x, y));
    }
    DB_Poly* poly;

private:
    ODB_PolyGeomIter it;
};

}  // namespace

// The same pointer under another type: nothing is copied or allocated, and null stays null.
DBD_GeomHdr* rul_hdr(RuleGeom* g) { return reinterpret_cast<DBD_GeomHdr*>(g); }
RuleGeom* rul_tag(DBD_GeomHdr* g) { return reinterpret_cast<RuleGeom*>(g); }

RuleGeom* rul_circle_temp(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t width, int dir)
{
    if (!dff_db_current())
        return nullptr;
    DB_Circle* c = DB_Circle::CreateTemp(SYS_Point(cx, cy), r);
    if (!c)
        return nullptr;
    // Clockwise needs both a nonzero dir and a positive radius.
    c->SetClockwiseFlag(dir != 0 && r > 0);
    // Width 0 means a filled disc; another width means an unfilled circle drawn with that width.
    return rul_tag(dffshape_finish(c, width, width == 0));
}

RuleGeom* rul_arc_temp(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                       std::int32_t ex, std::int32_t ey, std::int32_t width, int dir)
{
    if (!dff_db_current())
        return nullptr;
    DffShapePoly p(2);
    if (!p.poly)
        return nullptr;
    p.corner(sx, sy);
    // The first corner is the start point, the second carries the arc to the end point. A dir of 1
    // is passed on as a negative radius.
    p.arc(cx, cy, dir == 1 ? -static_cast<long>(r) : r, ex, ey);
    return rul_tag(dffshape_finish(p.poly, width, 0));
}

RuleGeom* rul_segment_temp(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width)
{
    if (!dff_db_current())
        return nullptr;
    DB_Poly* poly = DB_Poly::CreateTemp(0, 2);
    if (!poly)
        return nullptr;
    const SYS_Point pts[2] = {SYS_Point(x0, y0), SYS_Point(x1, y1)};
    poly->SetTemp(2, pts);
    return rul_tag(dffshape_finish(poly, width, 0));
}

RuleGeom* rul_rect_temp(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t width,
                        int filled, int flip)
{
    if (!dff_db_current())
        return nullptr;
    // Four corners plus the repeated first one that closes the outline.
    DffShapePoly p(5);
    if (!p.poly)
        return nullptr;
    p.corner(x1, y2);
    // With y1 above y2, as rul_box_poly_temp passes them, the plain order runs counterclockwise
    // and flip runs clockwise. The box from (0, 0) to (100, 50) gives (0, 0), (100, 0), (100, 50),
    // (0, 50) and (0, 0) again.
    if (flip) {
        p.corner(x1, y1);
        p.corner(x2, y1);
        p.corner(x2, y2);
    } else {
        p.corner(x2, y2);
        p.corner(x2, y1);
        p.corner(x1, y1);
    }
    p.corner(x1, y2);
    return rul_tag(dffshape_finish(p.poly, width, filled));
}

RuleGeom* rul_box_poly_temp(const Box* box, std::int32_t width, int filled)
{
    if (!box)
        return nullptr;
    return rul_rect_temp(box->minx, box->maxy, box->maxx, box->miny, width, filled, 0);
}

// Null flags or a radius of zero or less make all corners sharp. The radius is not clipped to the
// box: where neighbouring corners are both round, it should stay within half the side between
// them.
RuleGeom* rul_round_box_temp(const Box* box, std::int32_t radius, int filled, const std::uint8_t* flags)
{
    if (!box || !dff_db_current())
        return nullptr;
    // (x1, y1) is the upper left corner, (x2, y2) the lower right one
    const long x1 = box->minx, y1 = box->maxy, x2 = box->maxx, y2 = box->miny, r = radius;
    // Visiting (x1, y1), (x1, y2), (x2, y2), (x2, y1): the edge into each
    // corner and the edge out of it as unit directions.
    // The flags come upper left, upper right, lower left, lower right.
    const long cx[4] = {x1, x1, x2, x2};
    const long cy[4] = {y1, y2, y2, y1};
    // Translates the visiting order (upper left, lower left, lower right, upper right) into the
    // order of the flags.
    const int flag_of[4] = {0, 2, 3, 1};
    bool round[4] = {};
    // Starts at 1 for the closing corner. A round corner needs two, the arc's start and end, so
    // four sharp corners make 5 and four round ones 9.
    long count = 1;
    for (int i = 0; i < 4; ++i) {
        round[i] = flags && flags[flag_of[i]] && r > 0;
        count += round[i] ? 2 : 1;
    }
    DffShapePoly p(count);
    if (!p.poly)
        return nullptr;
    long first_x = 0, first_y = 0;
    for (int i = 0; i < 4; ++i) {
        // The neighbours wrap around: corner 0 has corner 3 before it and corner 1 after it.
        const int prev = (i + 3) % 4, next = (i + 1) % 4;
        if (round[i]) {
            // unit steps from the corner towards its neighbours
            const long ax = cx[prev] > cx[i] ? 1 : cx[prev] < cx[i] ? -1 : 0;
            const long ay = cy[prev] > cy[i] ? 1 : cy[prev] < cy[i] ? -1 : 0;
            const long bx = cx[next] > cx[i] ? 1 : cx[next] < cx[i] ? -1 : 0;
            const long by = cy[next] > cy[i] ? 1 : cy[next] < cy[i] ? -1 : 0;
            // The arc starts r back along the incoming edge, ends r along the outgoing edge and is
            // centred r inwards on both. For a box from (0, 0) to (100, 50) with r 10, the upper
            // left corner gives start (10, 50), end (0, 40) and centre (10, 40).
            const long sx = cx[i] + ax * r, sy = cy[i] + ay * r;
            const long ex = cx[i] + bx * r, ey = cy[i] + by * r;
            const long mx = cx[i] + (ax + bx) * r, my = cy[i] + (ay + by) * r;
            p.corner(sx, sy);
            p.arc(mx, my, r, ex, ey);
            if (i == 0) {
                first_x = sx;
                first_y = sy;
            }
        } else {
            p.corner(cx[i], cy[i]);
            if (i == 0) {
                first_x = cx[i];
                first_y = cy[i];
            }
        }
    }
    // Closes on the first corner really emitted, which is the arc's start if the upper left corner
    // is round. Closing on the box corner would add a spike there.
    p.corner(first_x, first_y);
    return rul_tag(dffshape_finish(p.poly, 0, filled));
}

RuleGeom* rul_quarter_sector_temp(std::int32_t r, int filled, double factor)
{
    if (!dff_db_current())
        return nullptr;
    DffShapePoly p(4);
    if (!p.poly)
        return nullptr;
    // The factor scales the straight sides but not the arc's radius. With r 100 and factor 1.0 the
    // corners are (0, 0), (0, -100), (100, 0) and (0, 0).
    const long k = std::lround(r * factor);
    p.corner(0, 0);
    p.corner(0, -k);
    p.arc(0, 0, r, k, 0);
    p.corner(0, 0);
    return rul_tag(dffshape_finish(p.poly, 0, filled));
}

RuleGeom* rul_poly_from_points(const DbPoint* points, int count, int filled)
{
    if (!points || count < 1 || !dff_db_current())
        return nullptr;
    // An outline whose last point differs from its first gets one extra closing corner: three
    // points of a triangle make four corners, while four points ending on the first stay four.
    const bool open = points[0].x != points[count - 1].x || points[0].y != points[count - 1].y;
    DffShapePoly p(count + (open ? 1 : 0));
    if (!p.poly)
        return nullptr;
    for (int i = 0; i < count; ++i)
        p.corner(points[i].x, points[i].y);
    if (open)
        p.corner(points[0].x, points[0].y);
    return rul_tag(dffshape_finish(p.poly, 0, filled));
}

// A bullet: a width by height box whose right end is a half disc of the
// height, the box's left edge at -width / 2.
RuleGeom* rul_bullet(std::int32_t width, std::int32_t height)
{
    if (!dff_db_current() || width <= 0 || height <= 0)
        return nullptr;
    const long h = height / 2, left = -(width / 2L), right = width / 2L;
    // The arc's centre is held at the left edge or right of it, so the straight part can't run
    // backwards. Width 100 and height 40 give h 20, left -50 and centre x 30; the arc then runs
    // from (30, -20) to (30, 20) and touches x 50.
    const long cx = right - h > left ? right - h : left;
    DffShapePoly p(5);
    if (!p.poly)
        return nullptr;
    p.corner(left, -h);
    p.corner(cx, -h);
    p.arc(cx, 0, h, cx, h);
    p.corner(left, h);
    p.corner(left, -h);
    return rul_tag(dffshape_finish(p.poly, 0, 1));
}

RuleGeom* rul_quarter_disc(std::int32_t radius, int quadrant)
{
    if (quadrant < 1 || quadrant > 4)
        return nullptr;
    // the sector lies in the fourth quadrant; turned by 90 degrees per step
    RuleGeom* g = rul_quarter_sector_temp(radius, 1, 1.0);
    // Quadrant 1 turns by 90 degrees, 2 by 180 and 3 by 270; 4 is already in place.
    if (g && quadrant != 4)
        rul_geom_rotate(g, 0, 0, 90.0 * quadrant);
    return g;
}

// Turns the geometry in place around (x, y). Returns 0 with nothing changed for a null geometry or
// an angle of at most 0.001 degrees either way.
int rul_geom_rotate(RuleGeom* geom, std::int32_t x, std::int32_t y, double angle)
{
    if (!geom || std::fabs(angle) <= 0.001)
        return 0;
    SYS_Transform t;
    t.SetRotate(SYS_Point(x, y), static_cast<long>(angle * 1800000.0));
    // One handle can head a chain of geometries, so the transform is applied to each link.
    for (DBD_GeomHdr* g = rul_hdr(geom); g; g = SAS_ListNext(g)) {
        ODB_PolyGeomIter it(&g->GetNode());
        it.LinConvGeom(t);
    }
    return 1;
}

int rul_geom_subtract(RuleGeom** from, RuleGeom* part)
{
    RuleDb* db = dff_db_current();
    if (!from || !*from || !part || !db)
        return 0;
    DBD_GeomHdr* a = rul_hdr(*from);
    DBD_GeomHdr* b = rul_hdr(part);
    // The call gets the address of the head and may put another geometry there. The result is
    // written back to *from, so other copies of the old pointer must not be used afterwards.
    db->DFF_Check::Subtract(&a, &b);
    *from = rul_tag(a);
    return 1;
}

void rul_geom_free(RuleGeom* geom)
{
    // Does nothing without a current rule database, so geometries have to be freed while it is
    // still there.
    if (geom && dff_db_current())
        SAS_DeleteList(rul_hdr(geom));
}

// On success the list takes over the geometry; on 0 it stays with the caller. Append a geometry
// once, because rul_list_free frees the geometry of each node.
int rul_list_append(ListHead* list, RuleGeom* geom)
{
    if (!list || !geom)
        return 0;
    auto* node = static_cast<DffShapeNode*>(mem_alloc(sizeof(DffShapeNode)));
    if (!node)
        return 0;
    node->next = nullptr;
    node->geom = rul_hdr(geom);
    if (list->last)
        static_cast<DffShapeNode*>(list->last)->next = node;
    else
        list->first = node;
    list->last = node;
    ++list->count;
    return 1;
}

void rul_list_free(ListHead* list)
{
    if (!list)
        return;
    for (auto* n = static_cast<DffShapeNode*>(list->first); n;) {
        DffShapeNode* next = n->next;
        rul_geom_free(rul_tag(n->geom));
        mem_free(n, sizeof(DffShapeNode));
        n = next;
    }
    // The head goes too, and the caller's pointer is not cleared.
    lst_free_head(list);
}

namespace {

// Counts from 0. An index past the end gives null, and a negative one gives the first node because
// the loop does not step.
DffShapeNode* dffshape_node(const ListHead* list, int index)
{
    auto* n = list ? static_cast<DffShapeNode*>(list->first) : nullptr;
    for (; n && index > 0; --index)
        n = n->next;
    return n;
}

}  // namespace

RuleGeom* rul_list_geom(const ListHead* list, int index)
{
    DffShapeNode* n = dffshape_node(list, index);
    return n ? rul_tag(n->geom) : nullptr;
}

// Overwrites the pointer without freeing the old geometry, which the caller must have dealt with.
// An index past the end is ignored.
void rul_list_set_geom(ListHead* list, int index, RuleGeom* geom)
{
    if (DffShapeNode* n = dffshape_node(list, index))
        n->geom = rul_hdr(geom);
}
