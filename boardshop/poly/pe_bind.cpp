// The main program's binding to the polygon engine: one thin function per
// engine call, database-unit coordinates and design-order boxes, building
// steps answering 0 or 5, tests 1 or 0.
#include <cmath>

#include "ZemPE.h"
#include "pe_list.h"
#include "model/model.h"
#include "poly/poly.h"

namespace {

// Brace initialisation makes the compiler reject this conversion if the engine's coordinate type
// could not hold every 32-bit database value.
cs_POINTREC pe_bind_pt(std::int32_t x, std::int32_t y)
{
    return cs_POINTREC{x, y};
}

// The way back narrows explicitly to 32 bits, so an engine coordinate has to lie within the
// std::int32_t range to survive the trip.
DbPoint pe_bind_db(cs_POINTREC p)
{
    return DbPoint{std::int32_t(p.x), std::int32_t(p.y)};
}

// Any nonzero dir selects zem_CKW and zero selects zem_CCW; pe_next_segment reports directions in
// the same coding.
zem_CLOCKDIR pe_bind_dir(int dir)
{
    return dir ? zem_CKW : zem_CCW;
}

// Turns the sense round: the engine answers nonzero for success, callers of the building steps see
// 0. An engine answer of 1 becomes 0, and an answer of 0 becomes kPeRefused, so callers test for
// != 0 to catch a failure.
int pe_bind_step(int engine_ok)
{
    return engine_ok ? 0 : kPeRefused;
}

}  // namespace

int pe_set_meter_callback(int (*meter)(int))
{
    ZemPE_SetMeterCallback(meter);
    return 0;
}

// Accepts null, so error paths can hand over whatever they hold without testing it first.
void pe_delete_geom(PEGeom* geom)
{
    if (geom)
        ZemPE_DeleteGeom(geom);
}

PEGeom* pe_new_circle(std::int32_t cx, std::int32_t cy, std::int32_t radius, int dir)
{
    return ZemPE_NewPECircle(pe_bind_pt(cx, cy), radius, pe_bind_dir(dir));
}

PEGeom* pe_new_poly() { return ZemPE_NewPEPoly(); }
PEGeom* pe_new_line() { return ZemPE_NewPELine(); }
PEGeom* pe_new_list() { return ZemPE_NewPEList(); }

// The engine's answer goes out as it is, without the turn through pe_bind_step, so do not read 0
// here as success by habit.
int pe_close_poly(PEGeom* geom) { return ZemPE_ClosePoly(geom); }

// Appends the geometry behind second to list and takes ownership of it on every path that gets
// past the first test. Success is 0 and failure is 1, not kPeRefused.
int pe_join(PEGeom* list, PEGeom** second)
{
    if (!second)
        return 1;
    // The caller's handle is cleared before anything can fail, so the caller can neither use nor
    // delete the geometry a second time.
    PEGeom* other = *second;
    *second = nullptr;
    // With either side missing there is nothing to join; a lone second geometry is still deleted,
    // because its handle has already been taken away.
    if (!list || !other) {
        pe_delete_geom(other);
        return 1;
    }
    if (ZemPE_Join(list, other, 1))
        return 0;
    // refused: the handle was handed over, so it is not left to leak
    pe_delete_geom(other);
    return 1;
}

int pe_add_vtx(PEGeom* geom, std::int32_t x, std::int32_t y)
{
    return pe_bind_step(ZemPE_AddVtx(geom, x, y));
}

// Appends one arc to a line under construction. Equal start and end points mean a whole turn, not
// an empty arc.
int pe_add_arc_to_line(PEGeom* geom, std::int32_t cx, std::int32_t cy, std::int32_t radius,
                       std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, int dir)
{
    // With centre (0,0), radius 100 and start and end both (100,0), the opposite point is
    // (-100,0): the first half runs from (100,0) to (-100,0), the second back to (100,0), both in
    // the same direction.
    if (sx == ex && sy == ey) {
        // a full circle: two half arcs through the point opposite the start
        DbPoint mid = geo_rotate_about(cx, cy, sx, sy, 180.0);
        // The second half starts where this one ends, so it is not tried once the first is
        // refused.
        if (!ZemPE_AddArcToLine(geom, cx, cy, radius, sx, sy, mid.x, mid.y, pe_bind_dir(dir)))
            return kPeRefused;
        return pe_bind_step(ZemPE_AddArcToLine(geom, cx, cy, radius, mid.x, mid.y, ex, ey, pe_bind_dir(dir)));
    }
    return pe_bind_step(ZemPE_AddArcToLine(geom, cx, cy, radius, sx, sy, ex, ey, pe_bind_dir(dir)));
}

// The engine's answer is dropped, so a caller cannot tell from here whether the arc was added.
void pe_add_arc(PEGeom* list, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx,
                std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t width)
{
    ZemPE_AddArc(list, cx, cy, radius, sx, sy, ex, ey, width);
}

int pe_add_arc_3p(PEGeom* geom, std::int32_t sx, std::int32_t sy, std::int32_t mx, std::int32_t my,
                  std::int32_t ex, std::int32_t ey)
{
    return pe_bind_step(ZemPE_AddArc3PToLine(geom, sx, sy, mx, my, ex, ey));
}

// Here 1 means the void was accepted, the reverse of the 0 that pe_add_vtx or pe_add_geom give for
// success.
int pe_add_void_line(PEGeom* poly, PEGeom* geom) { return ZemPE_AddVoidLine(poly, geom) ? 1 : 0; }

int pe_add_void_circle(PEGeom* poly, std::int32_t cx, std::int32_t cy, std::int32_t radius)
{
    return ZemPE_AddVoidCircle(poly, cx, cy, radius) ? 1 : 0;
}

int pe_add_voids(PEGeom* poly, PEGeom* geom, PEGeom** islands)
{
    return ZemPE_AddVoids(poly, geom, islands) ? 1 : 0;
}

// Null in gives null out for this and the next two steppers, so a vertex walk can chain them and
// stop at the first null.
PEGeom* pe_first_vtx(PEGeom* geom) { return geom ? ZemPE_FirstVtx(geom) : nullptr; }
PEGeom* pe_last_vtx(PEGeom* geom) { return geom ? ZemPE_LastVtx(geom) : nullptr; }
PEGeom* pe_next_vtx(PEGeom* vtx) { return vtx ? ZemPE_NextVtx(vtx) : nullptr; }

void pe_get_vtx_loc(PEGeom* vtx, DbPoint* out)
{
    // Starting from zero gives a null vertex a defined location of (0,0), which cannot be told
    // from a real vertex at the origin.
    cs_POINTREC p{0, 0};
    if (vtx)
        ZemPE_GetVtxLoc(vtx, &p);
    if (out)
        *out = pe_bind_db(p);
}

DbPoint pe_vertex_to_point(PEGeom* vtx)
{
    return vtx ? pe_bind_db(ZemPE_PEVertex2Pt(vtx)) : DbPoint{0, 0};
}

// The list walk ends on null in the same way; pe_merge and the callers that build lists also use a
// null first member as their test for an empty list.
PEGeom* pe_first_geom(PEGeom* list) { return list ? ZemPE_FirstGeom(list) : nullptr; }
PEGeom* pe_next_geom(PEGeom* member) { return member ? ZemPE_NextGeom(member) : nullptr; }

int pe_add_geom(PEGeom* list, PEGeom* geom) { return pe_bind_step(ZemPE_AddGeom(list, geom)); }

int pe_remove(PEGeom* list, PEGeom* member) { return pe_bind_step(ZemPE_Remove(list, member)); }

int pe_is_list(PEGeom* geom) { return geom && ZemPE_GetGeomType(geom) == PE_LIST ? 1 : 0; }

int pe_geom_type(PEGeom* geom) { return geom ? int(ZemPE_GetGeomType(geom)) : 0; }

int pe_list_size(PEGeom* list) { return list ? int(ZemPE_GetListSize(list)) : 0; }

void pe_get_bounds(PEGeom* geom, Box* out)
{
    if (!out)
        return;
    // The two corners are sorted per axis, so the box is ordered whichever opposite corners the
    // engine reports. Corners (10,50) and (40,20) give minx 10, maxx 40, miny 20 and maxy 50.
    cs_POINTREC a{0, 0}, b{0, 0};
    ZemPE_GetBounds(geom, &a, &b);
    out->minx = std::int32_t(a.x < b.x ? a.x : b.x);
    out->maxx = std::int32_t(a.x < b.x ? b.x : a.x);
    out->miny = std::int32_t(a.y < b.y ? a.y : b.y);
    out->maxy = std::int32_t(a.y < b.y ? b.y : a.y);
}

// A scan is started, stepped until null and then closed; stepping and closing both accept the null
// scan that a null list produces.
PEListScan* pe_start_list_scan(PEGeom* list) { return list ? ZemPE_StartListScan(list) : nullptr; }
PEGeom* pe_next_list_member(PEListScan* scan) { return scan ? ZemPE_NextListMember(scan) : nullptr; }
void pe_close_list_scan(PEListScan* scan)
{
    if (scan)
        ZemPE_CloseListScan(scan);
}

PELineSegScan* pe_start_seg_scan(PEGeom* geom) { return geom ? ZemPE_StartSegScan(geom) : nullptr; }

int pe_next_segment(PELineSegScan* scan, DbPoint* start, DbPoint* end, DbPoint* centre,
                    std::int32_t* radius, int* dir)
{
    if (!scan)
        return 0;
    // The locals start at zero and zem_CCW, so an output the engine leaves alone still has a
    // defined value.
    cs_POINTREC s{0, 0}, e{0, 0}, c{0, 0};
    long r = 0;
    zem_CLOCKDIR d = zem_CCW;
    int kind = ZemPE_NextSegment(scan, &s, &e, &c, &r, &d);
    // Each output is optional and is written whatever kind comes back; only a null scan returns
    // before touching them. Check the returned kind before relying on the values.
    if (start)
        *start = pe_bind_db(s);
    if (end)
        *end = pe_bind_db(e);
    if (centre)
        *centre = pe_bind_db(c);
    if (radius)
        *radius = std::int32_t(r);
    if (dir)
        *dir = d == zem_CKW ? 1 : 0;
    return kind;
}

void pe_close_seg_scan(PELineSegScan* scan)
{
    if (scan)
        ZemPE_CloseSegScan(scan);
}

int pe_reverse(PEGeom* geom)
{
    if (!geom)
        return kPeRefused;
    ZemPE_Reverse(geom);
    return 0;
}

// Folds the answer to two values: 1 stays 1 and everything else, 0 included, becomes -1. Callers
// can compare with 1 and reverse otherwise.
int pe_poly_direction(PEGeom* geom) { return ZemPE_PolyDirection(geom) == 1 ? 1 : -1; }

int pe_pt_in_polys(PEGeom* geom, std::int32_t x, std::int32_t y)
{
    return geom && ZemPE_PtInPolys(geom, pe_bind_pt(x, y)) ? 1 : 0;
}

int pe_dist_to_point(PEGeom* geom, std::int32_t x, std::int32_t y, DbPoint* nearest,
                     std::int32_t* distance)
{
    // The nearest point starts as the query point itself, so a null geometry reports that point,
    // distance 0 and sign 0.
    cs_POINTREC n{x, y};
    long d = 0;
    int sign = geom ? ZemPE_DistToPoint(geom, x, y, &n, &d) : 0;
    if (nearest)
        *nearest = pe_bind_db(n);
    if (distance)
        *distance = std::int32_t(d);
    // Only the sign of the engine's answer is kept: -7 becomes -1, 3 becomes 1 and 0 stays 0.
    return sign < 0 ? -1 : (sign > 0 ? 1 : 0);
}

std::int32_t pe_distance(PEGeom* a, PEGeom* b, DbPoint* on_a, DbPoint* on_b)
{
    cs_POINTREC pa{0, 0}, pb{0, 0};
    long d = ZemPE_Distance(a, b, &pa, &pb);
    if (on_a)
        *on_a = pe_bind_db(pa);
    if (on_b)
        *on_b = pe_bind_db(pb);
    return std::int32_t(d);
}

int pe_relation(PEGeom* a, PEGeom* b) { return int(ZemPE_Relation(a, b)); }

// A consuming merge takes its list whatever it holds: the engine keeps an
// empty list alive, so the binding deletes it then.
PEGeom* pe_merge(PEGeom* list, int consume)
{
    if (!list)
        return nullptr;
    // This has to be worked out before the merge, because a consumed list may no longer exist
    // afterwards and must not be read.
    const bool engine_takes = pe_is_list(list) && pe_first_geom(list);
    PEGeom* merged = ZemPE_Merge(list, consume);
    // The order of the tests matters: engine_takes stops the expression before pe_is_list can
    // touch a list the engine has already consumed. With consume at 0 the list stays with the
    // caller.
    if (consume && !engine_takes && pe_is_list(list))
        pe_delete_geom(list);
    return merged;
}
PEGeom* pe_subtract(PEGeom* a, PEGeom* b) { return ZemPE_Subtract(a, b); }
PEGeom* pe_overlap(PEGeom* a, PEGeom* b) { return ZemPE_Overlap(a, b); }
PEGeom* pe_xor(PEGeom* a, PEGeom* b) { return a && b ? ZemPE_Xor(a, b) : nullptr; }
PEGeom* pe_copy(PEGeom* geom) { return geom ? ZemPE_Copy(geom) : nullptr; }

PEGeom* pe_over_under_poly(PEGeom* geom, std::int32_t distance, int corner, int flag)
{
    return ZemPE_OverUnderPoly(geom, distance, corner, flag);
}

PEGeom* pe_offset_line_to_line(PEGeom* line, std::int32_t distance, int side)
{
    return ZemPE_OffsetLineToLine(line, distance, side);
}

PEGeom* pe_mill_offset_line(PEGeom* geom, std::int32_t distance, int side)
{
    return ZemPE_MillOffsetLine(geom, distance, side);
}

PEGeom* pe_line_to_poly_list(PEGeom* line, std::int32_t width, int style)
{
    // The caller owns the returned list and gets it even if the stroke added nothing; null only
    // means that no list could be made.
    PEGeom* list = ZemPE_NewPEList();
    if (list)
        ZemPE_LineToPoly(list, line, width, style);
    return list;
}

PEGeom* pe_move_copy(PEGeom* geom, std::int32_t dx, std::int32_t dy)
{
    // The move is applied to a copy, so the source keeps its place; pfi_add_flash relies on this
    // to stamp one aperture outline at many points.
    PEGeom* copy = pe_copy(geom);
    if (copy)
        ZemPE_Move(copy, pe_bind_pt(dx, dy));
    return copy;
}

PEGeom* pe_rotate_copy(PEGeom* geom, std::int32_t x, std::int32_t y, double degrees)
{
    PEGeom* copy = pe_copy(geom);
    if (!copy)
        return nullptr;
    // The pivot is shifted to the origin, the copy turned there and then shifted back. Turning
    // (150,0) by 180 degrees about (100,0) goes through (50,0) and (-50,0) to end at (50,0).
    ZemPE_Move(copy, pe_bind_pt(-x, -y));
    ZemPE_Rotate(copy, degrees);
    ZemPE_Move(copy, pe_bind_pt(x, y));
    return copy;
}

PEGeom* pe_get_intersect_pt(PEGeom* a, PEGeom* b) { return ZemPE_GetIntersectPt(a, b); }
PEGeom* pe_first_void(PEGeom* poly) { return poly ? ZemPE_FirstVoid(poly) : nullptr; }
PEGeom* pe_next_void(PEGeom* v) { return v ? ZemPE_NextVoid(v) : nullptr; }
PEGeom* pe_delete_voids(PEGeom* geom) { return geom ? ZemPE_DeleteVoids(geom) : nullptr; }

DbPoint pe_extreme_pt(PEGeom* geom)
{
    // A null geometry answers (0,0), the same as a real extreme point at the origin.
    return geom ? pe_bind_db(ZemPE_ExtremePt(geom)) : DbPoint{0, 0};
}

PEGeom* pe_sectorize(PEGeom* geom, double deviation)
{
    return geom ? ZemPE_Sectorize(geom, deviation) : nullptr;
}

// Strokes and shapes appended to a list.
void pe_line_to_poly(PEGeom* list, PEGeom* line, std::int32_t width, int style)
{
    // The engine's result is not passed on by the void functions from here to the end; with a
    // missing list or line they do nothing, and the caller gets no sign of it.
    if (list && line)
        ZemPE_LineToPoly(list, line, width, style);
}

void pe_add_line_as_panels(PEGeom* list, PEGeom* line, std::int32_t width)
{
    if (list && line)
        ZemPE_AddLineAsPanels(list, line, width);
}

void pe_add_line_with_rect(PEGeom* list, PEGeom* line, std::int32_t width, std::int32_t height)
{
    if (list && line)
        ZemPE_AddLineWithRect(list, line, width, height);
}

void pe_add_rect(PEGeom* list, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t width,
                 std::int32_t height, int square, int solid)
{
    if (list)
        ZemPE_AddRect(list, x1, y1, x2, y2, width, height, square, solid);
}

void pe_add_circle(PEGeom* list, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t width, int solid)
{
    if (list)
        ZemPE_AddCircle(list, cx, cy, radius, width, solid);
}
