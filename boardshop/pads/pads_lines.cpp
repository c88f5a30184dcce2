// PADS import, *LINES* section: board outlines, 2D lines, copper shapes and
// keepouts, each an item header and its pieces. The piece reader turns
// open and closed lines, arcs, circles, copper polygons and cutouts into
// design Items; the part decal reader draws decal outlines with it too.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "poly/poly.h"
#include "tools/tools.h"
#include "model/angle_norm.h"

namespace {

// Item types of a *LINES* header.
constexpr int kPadsnBoard = 1;
// The item codes are the word's place in the table of padsn_item_type plus one. COPCUT therefore
// reads as 4, which has no constant here and is handled like an item without a net of its own.
constexpr int kPadsnLines = 2;
constexpr int kPadsnCopper = 3;
constexpr int kPadsnKeepout = 5;

// Piece types.
constexpr int kPadsnOpen = 1;
constexpr int kPadsnClosed = 2;
constexpr int kPadsnCopOpen = 3;
constexpr int kPadsnCopClosed = 4;
constexpr int kPadsnCopCut = 5;
constexpr int kPadsnCircle = 6;
constexpr int kPadsnCopCircle = 7;
constexpr int kPadsnCircleCut = 8;
constexpr int kPadsnBoardClosed = 9;
constexpr int kPadsnBoardCircle = 10;
constexpr int kPadsnKeepClosed = 11;
constexpr int kPadsnKeepCircle = 12;

// Layer types that pads_piece_layer_ok refuses, along with the internal type.
constexpr int kPadsnNegPlane = 2;
constexpr int kPadsnPosPlane = 14;

// An arc whose ends lie closer than this in both x and y is no arc.
constexpr std::int32_t kPadsnArcMinEnd = 4;
// copper circles are cut in steps of at most this many degrees
constexpr double kPadsnCircleStep = 45.0;

// The table order must match the constants above, since the result is the index plus one:
// "KEEPOUT" at index 4 gives 5. Zero means no item type, and the match is case sensitive.
int padsn_item_type(const char* word)
{
    static const char* const kWords[] = {"BOARD", "LINES", "COPPER", "COPCUT", "KEEPOUT"};
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(word, kWords[i]) == 0)
            return i + 1;
    return 0;
}

int pads_piece_type(const char* word)
{
    // Same rule as for the items: a word's index plus one is its kPadsn code, so "CIRCLE" at index
    // 5 gives 6. Inserting a word in the middle would shift the codes after it.
    static const char* const kWords[] = {"OPEN",   "CLOSED", "COPOPN", "COPCLS", "COPCUT", "CIRCLE",
                                         "COPCIR", "CIRCUT", "BRDCLS", "BRDCIR", "KPTCLS", "KPTCIR"};
    // These words have no code of their own and are drawn just like OPEN pieces.
    static const char* const kOpen[] = {"ARWLN1", "ARWLN2", "ARWHD1", "ARWHD2", "EXTLN1", "EXTLN2", "BASPNT"};
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(word, kWords[i]) == 0)
            return i + 1;
    for (const char* open : kOpen)
        if (std::strcmp(word, open) == 0)
            return kPadsnOpen;
    return 0;
}

// Readers here test this after stepping to a line, because a count in the file may promise more
// lines than the section holds. The keyword line has to stay current for whoever reads the next
// section.
bool padsn_at_section(PadsReader* r) { return r->at_end || pads_keyword_code(r->line) != 0; }

struct PadsnPiece {
    // Zero when the word is unknown, which is still a good header.
    int type;
    // corners is the number of lines that follow the header. style is -1 when the header has no
    // fifth token; on a decal any other value makes the piece a styled one, with its own
    // attributes and list.
    std::int32_t corners, width, level, style;
    std::int32_t line;  // of the header
};

// Tenths of a degree brought into -1800 .. 1800.
std::int32_t padsn_tenths(std::int64_t a)
{
    // Only whole turns are taken off or added, so the direction stays the same: 900 + 1800 = 2700
    // becomes -900. The input is 64 bits wide because the sum of two file values may not fit in
    // 32.
    a = angle_lower_to_whole(a, 3600, 1800);
    a = angle_raise_whole(a, 3600, -1800);
    return static_cast<std::int32_t>(a);
}

// One arc corner: the centre, radius and end point from the bounding box
// and the angles (tenths of a degree).
struct PadsnArc {
    std::int32_t cx, cy, r, ex, ey, sweep;
};

// The arc of a corner line of more than two tokens; 11 without its angles,
// 12 without its box (message numbers), else 0.
int padsn_arc(PadsReader* r, const PadsPieceTarget* t, PadsnArc* arc)
{
    // An arc corner reads: x, y, begin angle, sweep, then the two box corners as its last four
    // tokens.
    std::int32_t begin = 0, sweep = 0;
    if (pads_tok_int(r, 2, &begin) || pads_tok_int(r, 3, &sweep))
        return 11;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The box is found from the end of the line. Eight tokens are the least at which it does not
    // overlap the angles in tokens 2 and 3.
    const int n = r->token_count;
    if (n < 8 || pads_tok_coord_pair(r, n - 4, &x1, &y1) || pads_tok_coord_pair(r, n - 2, &x2, &y2))
        return 12;
    // The box is relative to the item like the corners are, so it needs the same origin before the
    // centre is taken.
    x1 += t->origin_x, x2 += t->origin_x, y1 += t->origin_y, y2 += t->origin_y;
    const std::int32_t end = padsn_tenths(std::int64_t(begin) + sweep);
    // A box from (100, 100) to (300, 300) with begin 0 and sweep 900 gives centre (200, 200),
    // radius 100 and the end point (200, 300). The sums are made in 64 bits so that large
    // coordinates do not overflow.
    arc->cx = static_cast<std::int32_t>((std::int64_t(x1) + x2) / 2);
    arc->cy = static_cast<std::int32_t>((std::int64_t(y1) + y2) / 2);
    // Only the width of the box sets the radius, and its corners may come in either order.
    arc->r = static_cast<std::int32_t>(std::llabs((std::int64_t(x2) - x1) / 2));
    const double a = end / 10.0 * 0.017453292519943295;
    // The end is computed from the angles and cut towards the centre, so it can lie a unit off the
    // corner that follows in the file. padsn_append_new drops that corner only when it is exactly
    // equal.
    arc->ex = static_cast<std::int32_t>(arc->cx + std::trunc(arc->r * std::cos(a)));
    arc->ey = static_cast<std::int32_t>(arc->cy + std::trunc(arc->r * std::sin(a)));
    arc->sweep = sweep;
    return 0;
}

// The drawing attributes of a piece; 1 when it has no layer.
int padsn_attr(AppState* app, const PadsPieceTarget* t, const PadsnPiece& p, std::int32_t width, DrawAttr* attr)
{
    // The style is passed on as the dcode, and only for decals. Elsewhere a fifth token has no
    // effect on the attributes.
    const bool styled = t->decal && p.style != -1;
    return pads_attr_setup(app, attr, width, p.level, styled ? 1 : 0, styled ? p.style : -1, t->board);
}

// A piece whose level names no layer (the box was shown) is passed over.
void padsn_skip_no_layer(const PadsnPiece& p)
{
    // Uses the header's line number, since the reader may already stand on the piece's last
    // corner. Corner lines not yet read are left for the caller to skip.
    import_skip(p.line, "a piece on level %d, which names no layer, was passed over", p.level);
}

ListHead* padsn_list_for(const PadsPieceTarget* t, const PadsnPiece& p)
{
    // Styled decal pieces go to the separate graphics list if the target has one, else to the
    // common list.
    return t->decal && p.style != -1 && t->decal_graphics ? t->decal_graphics : t->items;
}

Item* padsn_mark(Item* item, bool copper)
{
    // Accepts null, so the result of an add call can be passed straight in.
    if (item && copper)
        itm_highlight(item);
    return item;
}

// A point appended unless it is the last one again (an arc's end is met
// again on the corner after it).
void padsn_append_new(ListHead* vertices, std::int32_t x, std::int32_t y)
{
    // An empty list has no last vertex, so the first point always goes in.
    const VertexNode* last = vtx_last(vertices);
    if (!last || last->x != x || last->y != y)
        vtx_append(vertices, x, y, 0);
}

// The polyline so far as a line Item (when it has two or more vertices);
// the list is taken.
void padsn_flush(AppState* app, const PadsPieceTarget* t, ListHead* list, ListHead* vertices, const DrawAttr* attr,
                 bool copper)
{
    // A lone vertex is normal here: an arc on the last corner leaves only its end point in the new
    // list. It draws nothing and is freed.
    if (vtx_count(vertices) < 2) {
        vtx_list_free(vertices, 1);
        return;
    }
    // On success the Item holds the vertices; on failure they are freed below. Either way the
    // caller must not touch the list again. Only copper gets the net as its owner.
    Item* item = itm_add_line(app, list, vertices, attr, copper ? t->owner : nullptr, t->index);
    if (!item)
        vtx_list_free(vertices, 1);
    padsn_mark(item, copper);
}

// OPEN, CLOSED, COPOPN and BRDCLS: lines and arcs through the corners.
void pads_read_polyline(PadsReader* r, const PadsPieceTarget* t, const PadsnPiece& p, const DrawAttr* attr, bool copper)
{
    AppState* app = r->app;
    ListHead* list = padsn_list_for(t, p);
    ListHead* vertices = vtx_list_new();
    // The last good point. It starts at the item's origin, so an unreadable first corner falls
    // back to that place.
    std::int32_t x = t->origin_x, y = t->origin_y;
    for (int i = 0; i < p.corners; ++i) {
        pads_next_line(r);
        if (padsn_at_section(r)) {
            pads_line_message(r, 10, kSeverityError);
            // Leaves the loop, not the function: the points read so far are still drawn by the
            // last flush.
            break;
        }
        std::int32_t px = 0, py = 0;
        if (pads_tok_coord_pair(r, 0, &px, &py))
            pads_line_message(r, 10, kSeverityError);  // the previous point again
        else
            x = px + t->origin_x, y = py + t->origin_y;
        padsn_append_new(vertices, x, y);
        // Two tokens are a plain corner, joined by a straight line to the next one. More tokens
        // mean that an arc starts at this corner.
        if (r->token_count <= 2)
            continue;
        PadsnArc arc{};
        if (const int fault = padsn_arc(r, t, &arc)) {
            // The fault code is itself the message number. The corner stays in the list, so a
            // straight line replaces the arc.
            pads_line_message(r, fault, kSeverityError);
            continue;
        }
        // Lines and arcs are separate Items, so the run up to the arc's start is closed off first.
        // Corners A, B with an arc ending at E, then C give the line A-B, the arc B-E and the line
        // E-C.
        padsn_flush(app, t, list, vertices, attr, copper);
        vertices = vtx_list_new();
        if (std::abs(std::int64_t(arc.ex) - x) >= kPadsnArcMinEnd ||
            std::abs(std::int64_t(arc.ey) - y) >= kPadsnArcMinEnd) {
            // arcs run counter-clockwise: a negative sweep from its end
            Item* item = arc.sweep < 0
                             ? itm_add_arc(app, list, arc.cx, arc.cy, arc.r, arc.ex, arc.ey, x, y, attr,
                                           copper ? t->owner : nullptr, t->index)
                             : itm_add_arc(app, list, arc.cx, arc.cy, arc.r, x, y, arc.ex, arc.ey, attr,
                                           copper ? t->owner : nullptr, t->index);
            padsn_mark(item, copper);
        }
        // The next run begins where the arc ended, even when the arc was too small to be added, so
        // the outline stays connected.
        x = arc.ex, y = arc.ey;
        vtx_append(vertices, x, y, 0);
    }
    padsn_flush(app, t, list, vertices, attr, copper);
}

// The corners of a copper outline as one closed vertex list, arcs cut
// within the arc tolerance; null after message 14, 15 or 16.
ListHead* padsn_copper_outline(PadsReader* r, const PadsPieceTarget* t, const PadsnPiece& p)
{
    // Unlike pads_read_polyline, one bad corner gives up the whole outline, as a polygon with a
    // guessed corner would be the wrong copper.
    ListHead* vertices = vtx_list_new();
    for (int i = 0; i < p.corners; ++i) {
        pads_next_line(r);
        std::int32_t x = 0, y = 0;
        if (padsn_at_section(r) || pads_tok_coord_pair(r, 0, &x, &y)) {
            pads_line_message(r, 14, kSeverityError);
            vtx_list_free(vertices, 1);
            return nullptr;
        }
        x += t->origin_x, y += t->origin_y;
        padsn_append_new(vertices, x, y);
        if (r->token_count <= 2)
            continue;
        PadsnArc arc{};
        if (const int fault = padsn_arc(r, t, &arc)) {
            // Turns the codes of padsn_arc into the copper messages: 11 becomes 15 and 12 becomes
            // 16.
            pads_line_message(r, fault == 11 ? 15 : 16, kSeverityError);
            vtx_list_free(vertices, 1);
            return nullptr;
        }
        // a sweep of nothing, or ends that meet short of a full turn: no arc
        const double sweep = std::fabs(double(arc.sweep));
        // Otherwise the arc is cut into points. Its step limit is sweep / 20, which is half the
        // sweep in degrees: 900 tenths allow steps of 45 at most, so even a tiny arc is not
        // reduced to a single chord.
        if (sweep == 0.0 || (arc.ex == x && arc.ey == y && sweep < 3600.0))
            vtx_append(vertices, arc.ex, arc.ey, 0);
        else
            pads_arc_points(vertices, x, y, arc.ex, arc.ey, arc.cx, arc.cy, sweep / 20.0, arc.sweep < 0);
    }
    // Fewer than three vertices enclose no area. This null comes without a message, and
    // pads_read_copper_poly passes over the piece.
    if (vtx_count(vertices) < 3 || !poly_close_vertices(vertices)) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    return vertices;
}

// A circle of two points on the diameter: centre and radius; 1 when a point
// is missing.
int padsn_circle(PadsReader* r, const PadsPieceTarget* t, std::int32_t* cx, std::int32_t* cy, std::int32_t* radius)
{
    // The points may lie in any direction from each other: (0, 0) and (30, 40) are 50 apart and
    // give centre (15, 20) and radius 25.
    std::int32_t x[2] = {}, y[2] = {};
    for (int i = 0; i < 2; ++i) {
        pads_next_line(r);
        if (padsn_at_section(r) || pads_tok_coord_pair(r, 0, &x[i], &y[i])) {
            pads_line_message(r, 10, kSeverityError);
            return 1;
        }
        x[i] += t->origin_x, y[i] += t->origin_y;
    }
    *cx = static_cast<std::int32_t>((std::int64_t(x[0]) + x[1]) / 2);
    *cy = static_cast<std::int32_t>((std::int64_t(y[0]) + y[1]) / 2);
    // Worked out in double, because the squares of coordinate differences would overflow 32 bits.
    const double dx = double(x[1]) - x[0], dy = double(y[1]) - y[0];
    *radius = static_cast<std::int32_t>(std::sqrt(dx * dx + dy * dy) / 2.0);
    return 0;
}

// Copper circles become polygons, so that they can hold cutouts or be cutouts like any other
// outline.
ListHead* padsn_circle_outline(std::int32_t cx, std::int32_t cy, std::int32_t radius)
{
    if (radius <= 0)
        return nullptr;
    ListHead* vertices = vtx_list_new();
    vtx_append(vertices, cx + radius, cy, 0);
    // Start and end are the same point, which stands for the full turn. The step limit matters for
    // small circles: below about 13 times the arc tolerance in radius, the tolerance alone would
    // allow steps wider than 45 degrees.
    pads_arc_points(vertices, cx + radius, cy, cx + radius, cy, cx, cy, kPadsnCircleStep, 0);
    if (vtx_count(vertices) < 3 || !poly_close_vertices(vertices)) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    return vertices;
}

// A closed copper outline as polygon Items of the list (a self-crossing one
// split into simple polygons by the polygon engine); the outline is taken.
// The last polygon made, or null.
Item* padsn_copper_polygons(AppState* app, const PadsPieceTarget* t, ListHead* list, ListHead* outline,
                            const DrawAttr* attr)
{
    if (poly_is_simple(outline)) {
        const int sense = poly_orientation(outline);
        // An outline with no clear winding makes no polygon, and the caller reports the null as
        // message 65.
        if (sense != 1 && sense != -1) {
            vtx_list_free(outline, 1);
            return nullptr;
        }
        // Outlines may be drawn either way round in the file, but the polygon is stored with sense
        // 1. Cutouts are added with -1 instead.
        if (sense != 1)
            vtx_list_reverse(outline);
        Item* item = itm_add_poly(app, list, outline, attr, 1, 0, t->owner, t->index);
        if (!item)
            vtx_list_free(outline, 1);
        return padsn_mark(item, true);
    }
    // a self-crossing outline: the simple polygons the engine makes of it,
    // once as drawn and once reversed, so that the loops that wind the other
    // way are kept too
    ListHead made{};
    for (int pass = 0; pass < 2; ++pass) {
        // The ring is made afresh from the outline in each pass, so the outline must live until
        // both are done.
        PEGeom* ring = pe_from_vertices(outline, 1);
        PEGeom* group = ring ? pe_new_list() : nullptr;
        // If the engine cannot make its objects, the polygons of an earlier pass are still used.
        if (!group) {
            pe_delete_geom(ring);
            break;
        }
        if (pass == 1)
            pe_reverse(ring);
        pe_add_geom(group, ring);
        if (PEGeom* merged = pe_merge(group, 1)) {
            pe_geom_to_items(merged, attr, 0, &made);
            pe_delete_geom(merged);
        }
    }
    vtx_list_free(outline, 1);
    Item* last = nullptr;
    // Empties the local list into the target one, so no Item is left behind when made goes out of
    // scope.
    while (Item* item = itm_first(&made)) {
        itm_move_to_list(item, &made, list);
        // The engine was given the attributes only for its conversion, so aperture, flags and
        // width are set here to match the piece. The flags value 129 from pads_attr_setup still
        // fits the byte.
        item->aperture = attr->dcode;
        item->flags = static_cast<std::uint8_t>(attr->flags);
        item->width = attr->width;
        if (t->index)
            item->index_prev = itm_index_add(app, item, item->layer, t->owner);
        itm_highlight(item);
        // Only the last polygon is handed back, so cutouts that follow a split outline go into
        // that one.
        last = item;
    }
    return last;
}

// A copper outline as a hole of the current copper polygon (the outline is
// taken).
void padsn_cutout(AppState* app, Item* polygon, ListHead* outline, const DrawAttr* attr)
{
    // Without a list of voids the hole has nowhere to go, and the outline is freed here as this
    // function owns it.
    ListHead* voids = itm_poly_voids(polygon);
    if (voids)
        poly_add_checked(app, voids, outline, attr, -1, 0);
    else
        vtx_list_free(outline, 1);
}

void padsn_skip_lines(PadsReader* r, int count)
{
    // A count of zero or less skips nothing. The circle readers rely on this when they pass
    // corners - 2 for a header with fewer than two corners.
    for (int i = 0; i < count; ++i) {
        pads_next_line(r);
        if (padsn_at_section(r))
            return;
    }
}

// The piece header on the current line; 1 when it is not one.
int pads_read_piece_header(PadsReader* r, PadsnPiece* p)
{
    char word[16];
    // Set before any token is read, as the fifth token is optional.
    p->style = -1;
    p->line = r->line_number;
    // A negative corner count is refused here, so the readers can use it as a loop limit without
    // checking.
    if (pads_tok_text(r, 0, word, sizeof word) || pads_tok_int(r, 1, &p->corners) || p->corners < 0 ||
        pads_tok_coord(r, 2, &p->width) || pads_tok_int_tn(r, 3, &p->level))
        return 1;
    if (r->token_count > 4 && pads_tok_int(r, 4, &p->style))
        return 1;
    // Set last, so p->type is not valid after a failed header. An unknown word is no failure: it
    // gives type 0, and the caller can still skip the piece by its corner count.
    p->type = pads_piece_type(word);
    return 0;
}

// A copper polygon piece (COPCLS, COPCIR) or a cutout (COPCUT, CIRCUT).
int pads_read_copper_poly(PadsReader* r, const PadsPieceTarget* t, const PadsnPiece& p, Item** current)
{
    AppState* app = r->app;
    const bool cut = p.type == kPadsnCopCut || p.type == kPadsnCircleCut;
    // A cutout belongs to the copper polygon read before it in the same item, so there must be
    // one.
    if (cut && (!*current || t->no_cutout)) {
        import_skip(r->line_number,
                    t->no_cutout ? "a cutout piece (%s), which a decal's outline does not take, was passed over"
                                 : "a cutout piece (%s) with no copper polygon before it was passed over",
                    r->tokens[0]);
        // The corners must be stepped over even though they are unused, or the next one would be
        // taken for a piece header.
        padsn_skip_lines(r, p.corners);
        return kPadsOk;
    }
    ListHead* outline = nullptr;
    if (p.type == kPadsnCopClosed || p.type == kPadsnCopCut) {
        outline = padsn_copper_outline(r, t, p);
    } else {
        std::int32_t cx = 0, cy = 0, radius = 0;
        if (padsn_circle(r, t, &cx, &cy, &radius) == 0)
            outline = padsn_circle_outline(cx, cy, radius);
        // padsn_circle has read two corner lines, so only those beyond them are left.
        padsn_skip_lines(r, p.corners - 2);
    }
    if (!outline)
        return kPadsOk;
    DrawAttr attr{};
    // The fill is the outline itself, so no line width is asked for. The corners have been read by
    // now, and only the outline needs freeing if there is no layer.
    if (padsn_attr(app, t, p, 0, &attr)) {
        padsn_skip_no_layer(p);
        vtx_list_free(outline, 1);
        return kPadsOk;
    }
    // Leaves *current as it is, so several cutouts in a row all go into the same polygon.
    if (cut) {
        padsn_cutout(app, *current, outline, &attr);
        return kPadsOk;
    }
    // Only a warning; the polygon is made the same way with or without it.
    if (p.width < t->hatch_grid)
        pads_warn_once(4);
    Item* polygon = padsn_copper_polygons(app, t, padsn_list_for(t, p), outline, &attr);
    if (!polygon) {
        pads_line_message(r, 65, kSeverityError);
        return kPadsFailed;
    }
    *current = polygon;
    return kPadsOk;
}

// CIRCLE and BRDCIR: a circle Item where the layer check lets it be.
int padsn_circle_piece(PadsReader* r, const PadsPieceTarget* t, const PadsnPiece& p)
{
    AppState* app = r->app;
    std::int32_t cx = 0, cy = 0, radius = 0;
    const int missing = padsn_circle(r, t, &cx, &cy, &radius);
    // Done before the early returns below, so a dropped circle does not leave its extra corners to
    // be read as headers.
    padsn_skip_lines(r, p.corners - 2);
    // A CIRCLE with no radius is passed over here. A BRDCIR goes on, and its result is judged
    // after the add call.
    if (missing || (p.type == kPadsnCircle && radius == 0))
        return kPadsOk;
    DrawAttr attr{};
    if (padsn_attr(app, t, p, p.width, &attr)) {
        padsn_skip_no_layer(p);
        return kPadsOk;
    }
    // A circle on a refused layer is dropped, while line pieces stay on it. On a top or bottom
    // layer, attr.layer may be changed to the silkscreen. Styled decal pieces are not checked.
    if (t->layer_check && !(t->decal && p.style != -1) && !pads_piece_layer_ok(app, &attr.layer))
        return kPadsOk;
    // With a zero radius, a null is taken as a circle that cannot exist, not as lack of memory.
    if (!itm_add_circle(app, padsn_list_for(t, p), cx, cy, radius, &attr, nullptr, t->index))
        return radius == 0 ? kPadsOk : kPadsNoMemory;
    return kPadsOk;
}

}  // namespace

// Fills attr in one of two ways: a square piece with a dcode keeps that dcode and its own width,
// and anything else gets a round-trip through the aperture table, with width -1 to show that the
// aperture holds the size. Returns 1, after a message box, when no layer was found.
int pads_attr_setup(AppState* app, DrawAttr* attr, std::int32_t width, int level, int square, int dcode, int border)
{
    attr->layer = pads_layer(app, level);
    if (square && dcode != -1) {
        attr->dcode = dcode;
        attr->flags = 129;
        attr->width = width;
    } else {
        // Pieces of equal width share one aperture, as an existing entry is used before a new one
        // is added.
        attr->dcode = apt_table_find_or_add_shape(app->apertures, 1, width, width, 0.0, nullptr, nullptr);
        attr->flags = 0;
        attr->width = -1;
    }
    // Board pieces go to the first border layer whatever their level says. This comes before the
    // null check, so a board piece with a level that names no layer is still accepted if a border
    // layer exists.
    if (border)
        if (LayerRec* layer = lyr_first_of_type(app->current_list, kPadsTypeBorder))
            attr->layer = layer;
    if (attr->layer)
        return 0;
    ui_message_box(app, "Yikes", "Illegal LyrId");
    return 1;
}

// Returns 1 when a piece may be drawn on the layer, and may replace *layer: top and bottom pieces
// move to the silkscreen of the same side. Line pieces use only the replacement and ignore the
// answer.
int pads_piece_layer_ok(AppState* app, LayerRec** layer)
{
    if (!*layer)
        return 0;
    switch ((*layer)->type) {
    case kPadsTypeTop:
    case kPadsTypeBottom: {
        const int silk = (*layer)->type == kPadsTypeTop ? kPadsTypeSilkTop : kPadsTypeSilkBottom;
        // With no silkscreen layer in the list the piece stays where it was. The warning comes
        // either way.
        if (LayerRec* moved = lyr_first_of_type(app->current_list, silk))
            *layer = moved;
        pads_warn_once(5);
        return 1;
    }
    case kPadsTypeInternal:
    case kPadsnNegPlane:
    case kPadsnPosPlane:
        return 0;
    default:
        return 1;
    }
}

// Appends the points of an arc to the list, with steps as wide as the arc tolerance allows but not
// above max_step degrees. A start equal to the end is used by the callers for a full turn.
void pads_arc_points(ListHead* list, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                     std::int32_t cx, std::int32_t cy, double max_step, int clockwise)
{
    const double r = std::hypot(double(sx) - cx, double(sy) - cy);
    // With no radius there is no arc, and the division below would fail. Nothing is appended.
    if (r < 1e-6)
        return;
    // The middle of a chord lies r * (1 - cos(step / 2)) inside the arc; setting that equal to the
    // tolerance gives the step. A radius of 1000 and a tolerance of 10 give a cosine of 0.99 and a
    // step of about 16.2 degrees.
    double cosine = (r - g_pads.arc_tolerance) / r;
    // A tolerance above twice the radius would give a cosine below -1, for which acos has no
    // result.
    cosine = cosine < -1.0 ? -1.0 : cosine > 1.0 ? 1.0 : cosine;
    double step = 2.0 * std::acos(cosine) * 57.29577951308232;
    if (step > max_step)
        step = max_step;
    // a step too small to advance would never end
    if (step < 1e-3)
        step = 1e-3;
    // The sign of the step carries the direction: negative runs clockwise.
    sel_arc_to_points(sx, sy, ex, ey, cx, cy, clockwise ? -step : step, 1, list, 0);
}

int pads_skip_piece(PadsReader* r)
{
    pads_next_line(r);
    std::int32_t corners = 0;
    // Only the corner count matters for skipping, so the word, width and level of the header are
    // not checked.
    if (padsn_at_section(r) || pads_tok_int(r, 1, &corners) || corners < 0) {
        pads_line_message(r, 48, kSeverityError);
        return kPadsFailed;
    }
    padsn_skip_lines(r, corners);
    return kPadsOk;
}

int pads_read_pieces(PadsReader* r, const PadsPieceTarget* t, int count)
{
    AppState* app = r->app;
    // A failed piece is remembered and reading goes on, so that one run reports further faults
    // too. Only a bad header or lack of memory ends the loop at once, since without a corner count
    // the next piece cannot be found.
    int result = kPadsOk;
    Item* current = nullptr;  // the copper polygon that cutouts go into
    for (int i = 0; i < count; ++i) {
        pads_next_line(r);
        if (padsn_at_section(r))
            break;
        if (r->token_kinds[0] != kPadsTokWord) {
            pads_line_message(r, 32, kSeverityError);
            result = kPadsFailed;
            continue;
        }
        PadsnPiece p{};
        if (pads_read_piece_header(r, &p)) {
            char word[16];
            pads_tok_text(r, 0, word, sizeof word);
            // The word is looked up again because p.type is not set when the header fails. It only
            // chooses between message 13 for copper polygons and cutouts and message 9 for the
            // others.
            const int type = pads_piece_type(word);
            const bool copper = type == kPadsnCopClosed || type == kPadsnCopCut || type == kPadsnCopCircle ||
                                type == kPadsnCircleCut;
            pads_line_message(r, copper ? 13 : 9, kSeverityError);
            return kPadsFailed;
        }
        int status = kPadsOk;
        switch (p.type) {
        case kPadsnOpen:
        case kPadsnClosed:
        case kPadsnBoardClosed:
        case kPadsnCopOpen: {
            DrawAttr attr{};
            if (padsn_attr(app, t, p, p.width, &attr)) {
                padsn_skip_no_layer(p);
                // No corner has been read yet at this point, so they are stepped over here.
                padsn_skip_lines(r, p.corners);
                break;
            }
            // with the layer check, line pieces keep a refused layer
            if (t->layer_check && !(t->decal && p.style != -1))
                pads_piece_layer_ok(app, &attr.layer);
            // Only COPOPN counts as copper here, which gives its lines and arcs the net and the
            // highlight.
            pads_read_polyline(r, t, p, &attr, p.type == kPadsnCopOpen);
            break;
        }
        case kPadsnCopClosed:
        case kPadsnCopCut:
        case kPadsnCopCircle:
        case kPadsnCircleCut:
            status = pads_read_copper_poly(r, t, p, &current);
            break;
        case kPadsnCircle:
        case kPadsnBoardCircle:
            status = padsn_circle_piece(r, t, p);
            break;
        case kPadsnKeepClosed:
        case kPadsnKeepCircle:
            import_skip(r->line_number, "a keepout piece (%s) was passed over", r->tokens[0]);
            padsn_skip_lines(r, p.corners);
            break;
        default:
            // An unknown piece type is a warning and does not make the item fail.
            pads_message(33, kSeverityWarning, r->tokens[0], r->line_number);
            padsn_skip_lines(r, p.corners);
            break;
        }
        if (status == kPadsNoMemory)
            return status;
        if (status != kPadsOk)
            result = status;
        // The piece may have run into the next section. Stepping on from here would lose that
        // keyword line.
        if (padsn_at_section(r))
            break;
    }
    return result;
}

int pads_read_lines(PadsReader* r, ListHead* items, std::int32_t hatch_grid)
{
    AppState* app = r->app;
    // Steps off the section's own keyword line, which would end the loop at once.
    pads_next_line(r);
    while (!padsn_at_section(r)) {
        std::int32_t ox = 0, oy = 0, pieces = 0;
        // An item header reads: name, type word, origin x and y, piece count, and then a text
        // count for LINES or a net name for COPPER.
        const bool header = r->token_count > 1 && r->token_kinds[1] == kPadsTokWord &&
                            pads_tok_coord_pair(r, 2, &ox, &oy) == 0;
        if (!header) {
            // A line that starts with a type word but has no header form is passed over. Anything
            // else means the reader has lost its place, and the import stops.
            if (padsn_item_type(r->tokens[0]) == 0) {
                pads_line_message(r, 43, kSeverityError);
                return kPadsFailed;
            }
            import_skip(r->line_number, "the line \"%.60s\", an item type without an item header, was passed over",
                        r->line);
            pads_next_line(r);
            continue;
        }
        const int type = padsn_item_type(r->tokens[1]);
        if (pads_tok_int(r, 4, &pieces) || pieces < 0 || type == 0) {
            pads_line_message(r, 43, kSeverityError);
            return kPadsFailed;
        }
        std::int32_t texts = 0;
        if (type == kPadsnLines && r->token_count > 5 && pads_tok_opt_int(r, 5, &texts))
            return kPadsFailed;
        int result = kPadsOk;
        if (type == kPadsnKeepout) {
            import_skip(r->line_number, "the KEEPOUT item \"%.40s\" of %d piece(s) was passed over", r->tokens[0],
                        pieces);
            // The pieces still have to be walked one by one, as only their own headers tell how
            // many lines each one takes.
            for (int i = 0; i < pieces && result == kPadsOk && !padsn_at_section(r); ++i)
                result = pads_skip_piece(r);
        } else {
            PadsPieceTarget t{};
            t.items = items;
            // Copper with a net name goes into that net's item list and is owned by it. Without a
            // name it stays in the list given by the caller.
            if (type == kPadsnCopper && r->token_count >= 6) {
                char name[54];
                pads_tok_text(r, 5, name, sizeof name);
                cad_short_net_name(name);
                t.owner = pads_net(app, name);
                if (!t.owner)
                    return kPadsFailed;
                t.items = net_items(t.owner);
            }
            t.origin_x = ox, t.origin_y = oy;
            t.index = 1;
            t.board = type == kPadsnBoard;
            t.hatch_grid = hatch_grid;
            result = pads_read_pieces(r, &t, pieces);
        }
        if (result != kPadsOk)
            return result;
        // The current line is still the last one of the item's pieces, so one step leads to its
        // texts or to the next header.
        if (!padsn_at_section(r)) {
            pads_next_line(r);
            if (texts > 0 && !padsn_at_section(r)) {
                pads_warn_once(2);
                // The loop does not step again after the texts, so the text reader has to leave
                // the line after them current.
                if (pads_read_text_lines(r, items, ox, oy, texts, 1, 0))
                    return kPadsFailed;
            }
        }
        // Asked once per item, which is where a cancel by the user takes effect.
        if (!r->at_end && pads_progress(r) == kPadsCancelled)
            return kPadsCancelled;
    }
    return kPadsOk;
}

int pads_lines_read(PadsReader* r) { return pads_read_lines(r, dsn_item_list(r->app), g_pads.hatch_grid); }
