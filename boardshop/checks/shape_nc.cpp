// The distance engine's NC path pairs: a path is walked piece by piece
// (hits and points as flashes of its tool, moves as two-point lines drawn
// with the tool, arcs as arcs drawn with it) and every piece measured
// against the other shape. Also the services table the engine reads the NC
// records through.
#include "checks/checks.h"
#include "checks/shape_internal.h"

#include "aperture/aperture.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

namespace {

// The mark arrives as one 64-bit value, x in the low half and y in the high half. Each half passes
// through uint32 so that its bits, sign included, land in the int32 unchanged: 0x00000002FFFFFFFF
// gives x = -1, y = 2.
DbPoint sn_mark(NcPath* path)
{
    const std::int64_t xy = nc_mark_xy(path);
    return DbPoint{std::int32_t(std::uint32_t(std::uint64_t(xy) & 0xFFFFFFFFu)),
                   std::int32_t(std::uint32_t(std::uint64_t(xy) >> 32))};
}
int sn_arc(NcLoc* loc, DbPoint* s, DbPoint* e, DbPoint* c) { return nc_arc_points(loc, s, e, c); }
std::int32_t sn_tool(LayerRec* layer, NcPath* path) { return nc_path_tool_size(layer, path); }
int sn_extents(NcPath* path, Box* out) { return nc_path_extents(path, out); }

const ChkShapeServices kSnRealServices = {
    nc_path_kind, nc_path_first_loc, nc_loc_next,    nc_loc_next_real, nc_loc_kind, nc_loc_point, nc_loc_link_of,
    sn_arc,       nc_path_slot,      nc_path_circle, sn_mark,          sn_tool,     sn_extents,
};
// The table the walk below reads NC records through. It is shared state and never null, as the
// setter puts the real table back when given null.
const ChkShapeServices* sn_services = &kSnRealServices;

bool sn_is_mark(NcPath* path)
{
    const int kind = chk_shape_services()->nc_path_kind(path);
    return kind == 9 || kind == 10;
}

}  // namespace

// Keeps the pointer, not a copy, so the given table must live until another one is set. The
// previous table is returned so that a caller can put it back afterwards.
const ChkShapeServices* chk_set_shape_services(const ChkShapeServices* services)
{
    const ChkShapeServices* before = sn_services;
    sn_services = services ? services : &kSnRealServices;
    return before;
}

const ChkShapeServices* chk_shape_services() { return sn_services; }

// Turns the location `loc` into one piece and puts the location to go on from in `next`. Paths of
// kind 5, 6, 8, 9 and 10 are a single piece: they return with `next` still null, so a walk ends
// after them.
int chk_nc_path_next_piece(NcPath* path, std::int32_t tool, NcLoc* loc, NcLoc** next, NcPiece* piece)
{
    const ChkShapeServices* nc = chk_shape_services();
    *piece = NcPiece{};
    *next = nullptr;
    if (!loc)
        return piece->type = kNcPieceEnd;
    switch (nc->nc_path_kind(path)) {
    case 5:
    case 6:
        nc->nc_slot(path, &piece->first, &piece->second);
        return piece->type = kNcPieceMove;
    case 8: {
        DbPoint c{};
        std::int32_t r = 0;
        nc->nc_circle(path, &c, &r);
        // The tool's centre runs half a tool width inside the circle: r = 500 with tool 100 gives
        // radius 450. Start and end are both (c.x - 450, c.y), which makes the arc a full circle.
        const std::int32_t rr = r - tool / 2;
        piece->centre = c;
        piece->radius = rr;
        piece->first = piece->second = DbPoint{c.x - rr, c.y};
        return piece->type = kNcPieceArc;
    }
    case 9:
    case 10:
        piece->first = nc->nc_mark(path);
        return piece->type = kNcPiecePoint;
    default:
        break;
    }
    const DbPoint at = nc->nc_loc_point(loc);
    switch (nc->nc_loc_kind(loc)) {
    case 0:
    case 5: {
        // A move runs to the next real location, which is also where the walk goes on. The last
        // location, or one followed by equal coordinates, has no length and becomes a point.
        NcLoc* real = nc->nc_next_real(loc);
        *next = real;
        piece->first = at;
        if (!real)
            return piece->type = kNcPiecePoint;
        piece->second = nc->nc_loc_point(real);
        if (piece->second.x == at.x && piece->second.y == at.y)
            return piece->type = kNcPiecePoint;
        return piece->type = kNcPieceMove;
    }
    case 1:
    case 10:
    case 11:
        piece->first = at;
        *next = nc->nc_next(loc);
        return piece->type = kNcPiecePoint;
    case 2:
    case 6:
        nc->nc_arc(loc, &piece->first, &piece->second, &piece->centre);
        piece->radius = geo_distance(piece->centre.x, piece->centre.y, piece->first.x, piece->first.y);
        *next = nc->nc_next_real(loc);
        return piece->type = kNcPieceArc;
    case 7:
    case 9: {
        NcLoc* linked = nc->nc_loc_link(loc);
        piece->first = linked ? nc->nc_loc_point(linked) : at;
        *next = nc->nc_next(loc);
        return piece->type = kNcPiecePoint;
    }
    // A skipped location still sets `next`, so the walk can move past it.
    default:
        *next = nc->nc_next(loc);
        return piece->type = kNcPieceSkip;
    }
}

namespace {

// A piece of the walked path as a shape of its own: a move as a two-point
// line drawn with the tool, an arc as an arc drawn with it.
ShapeRec sn_piece_shape(const ShapeRec& h, const NcPiece& p, ListHead* move)
{
    // `move` is borrowed: the caller must already have put the piece's two points in it, and a
    // line record is good only until the list is refilled.
    ShapeRec t{};
    t.aperture = h.aperture;
    t.size_x = t.size_y = h.size_x;
    if (p.type == kNcPieceMove) {
        t.kind = kShapeLine;
        t.vertices = move;
        geo_box_from_corners(&t.box, p.first.x, p.first.y, p.second.x, p.second.y);
    } else {
        t.kind = kShapeArc;
        t.centre = p.centre;
        t.start = p.first;
        t.end = p.second;
        t.radius = p.radius;
        geo_arc_extents(&t.box, p.centre.x, p.centre.y, p.radius, p.first.x, p.first.y, p.second.x, p.second.y);
    }
    // The box has to cover the drawn width, not just the centre line: a move from (0,0) to (100,0)
    // with size 20 covers -10..110 by -10..10.
    geo_box_grow(&t.box, h.size_x / 2, h.size_x / 2);
    return t;
}

}  // namespace

std::int32_t chk_nc_shape_distance(AppState* app, const ShapeRec& h, const ShapeRec& l, DbPoint* ph, DbPoint* pl)
{
    const ChkShapeServices* nc = chk_shape_services();
    Aperture* tool = h.aperture;
    // Tested before the kinds of L that return 0, so a mark is still passed on for measuring when
    // L is a point or a hole.
    if (sn_is_mark(h.nc_path))
        return chk_shape_flash_distance(app, const_cast<ShapeRec*>(&l), nc->nc_mark(h.nc_path).x,
                                        nc->nc_mark(h.nc_path).y, tool, pl, ph);
    if (l.kind == kShapePoint || l.kind == kShapeDrillPair || l.kind == kShapeHole)
        return 0;
    if (l.kind == kShapeNcPath && sn_is_mark(l.nc_path)) {
        // a stop or message met as the other path: a 10-unit flash at its mark
        ShapeRec f{};
        f.kind = kShapeFlash;
        f.point = nc->nc_mark(l.nc_path);
        f.aperture = chk_temp_round(app, 10);
        f.size_x = f.size_y = apt_size_x(f.aperture);
        geo_box_around_point(&f.box, f.point.x, f.point.y, f.size_x / 2);
        return chk_nc_shape_distance(app, h, f, ph, pl);
    }
    ListHead* move = vtx_list_new();
    if (!move)
        return kChkNothing;
    std::int32_t best = kChkNothing;
    DbPoint best_h{}, best_l{};
    NcLoc* loc = nc->nc_first(h.nc_path);
    while (loc) {
        NcLoc* next = nullptr;
        NcPiece p{};
        const int type = chk_nc_path_next_piece(h.nc_path, h.size_x, loc, &next, &p);
        if (type == kNcPieceEnd)
            break;
        DbPoint a{}, b{};
        std::int32_t d = kChkNothing;
        if (type == kNcPiecePoint) {
            d = chk_shape_flash_distance(app, const_cast<ShapeRec*>(&l), p.first.x, p.first.y, tool, &b, &a);
        } else if (type == kNcPieceMove || type == kNcPieceArc) {
            vtx_list_free(move, 0);
            vtx_append(move, p.first.x, p.first.y, 0);
            vtx_append(move, p.second.x, p.second.y, 0);
            const ShapeRec t = sn_piece_shape(h, p, move);
            // chk_shape_pair takes the higher kind first. When the piece is the lower one, the
            // shapes and the point arguments are swapped together, so `a` stays on the path and
            // `b` on L.
            d = t.kind >= l.kind ? chk_shape_pair(app, t, l, &a, &b) : chk_shape_pair(app, l, t, &b, &a);
        }
        // Skipped pieces come here with kChkNothing. The walk doesn't stop at touch, since a later
        // piece may give a lower, negative value.
        chk_dist_keep_min(d, a, b, &best, &best_h, &best_l);
        loc = next;
    }
    vtx_list_free(move, 1);
    if (best != kChkNothing) {
        if (ph)
            *ph = best_h;
        if (pl)
            *pl = best_l;
    }
    return best;
}
