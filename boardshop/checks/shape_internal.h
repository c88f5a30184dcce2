// The distance engine's routines shared between its files (shape_dist.cpp,
// shape_poly.cpp, shape_nc.cpp); other subsystems use checks.h.
#pragma once

#include "checks/checks.h"

// the pair with H's kind the higher, unconverted: negative inside, 0 for a
// pair that is not measured, kChkNothing for nothing found
std::int32_t chk_shape_pair(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl);
// H a polygon (kind 112), L of kind 104 to 112
std::int32_t chk_polygon_shape_distance(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph,
                                        DbPoint* pl);
// H an NC path (kind 115)
std::int32_t chk_nc_shape_distance(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl);

ArcGeom chk_shape_arc(const ShapeRec& s);
// a temporary round aperture (at least 10 units across)
Aperture* chk_temp_round(AppState* app, std::int32_t diameter);
std::int32_t chk_box_flash_distance(const Box& box, Aperture* aperture, DbPoint at, DbPoint* on_box,
                                    DbPoint* on_flash);
std::int32_t chk_box_arc_distance(const Box& box, const ArcGeom& arc, Aperture* aperture, DbPoint* on_box,
                                  DbPoint* on_arc);
std::int32_t chk_box_line_distance(const Box& box, ListHead* vertices, Aperture* aperture, DbPoint* on_box,
                                   DbPoint* on_line);
std::int32_t chk_box_polygon_distance(AppState* app, const Box& box, Item* polygon, DbPoint* on_box,
                                      DbPoint* on_poly);

// A solid piece: its core (a segment, an arc, or a filled closed ring) grown
// by a radius.
#include <vector>
struct ChkPrim {
    enum Kind { kNone, kCapsule, kArc, kRing } kind = kNone;
    DbPoint a{}, b{};               // capsule: the segment (a = b for a disc)
    ArcGeom arc{};                  // arc band: counter-clockwise; start = end a full circle
    std::int32_t r = 0;             // capsules and arc bands
    std::vector<DbPoint> ring;      // ring: closed, first point repeated
};
// even-odd containment of a point in a closed ring, edges counting as in
bool chk_point_in_ring(DbPoint p, const std::vector<DbPoint>& ring);
ChkPrim chk_prim_flash(Aperture* aperture, DbPoint at);
ChkPrim chk_prim_stroke(Aperture* aperture, DbPoint from, DbPoint to);
ChkPrim chk_prim_arc(Aperture* aperture, const ArcGeom& arc);
ChkPrim chk_prim_box(const Box& box);
ChkPrim chk_prim_segment(DbPoint a, DbPoint b);
// edge to edge; 0 or less when they meet; kChkNothing for a missing piece
std::int32_t chk_prim_distance(const ChkPrim& a, const ChkPrim& b, DbPoint* on_a, DbPoint* on_b);
// The box a piece covers (an arc band: its whole circle).
Box chk_prim_extent(const ChkPrim& p);
// True when anything in one box lies further than `bound` + kChkGapSlack
// from anything in the other: a distance computed between pieces in them
// (the cores' distance rounded to whole units) exceeds `bound`.
constexpr std::int64_t kChkGapSlack = 2;
bool chk_boxes_beyond(const Box& a, const Box& b, std::int64_t bound);
// the piece against every segment of a vertex list; the minimum, stopping
// at 0
std::int32_t chk_prim_polyline_distance(const ChkPrim& p, ListHead* vertices, DbPoint* on_p, DbPoint* on_list);
std::int32_t chk_flash_flash_distance(Aperture* a, DbPoint at_a, Aperture* b, DbPoint at_b, DbPoint* on_a,
                                      DbPoint* on_b);
