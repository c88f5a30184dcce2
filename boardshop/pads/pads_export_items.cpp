// PADS export: drawn items as lines items made of pieces, the board outline,
// and texts (free texts and decal texts).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_export.h"

namespace {

// Used both as the thinning distance for polygon corners and as the line width in the heading of a
// polygon's outline.
constexpr std::int32_t kThinDistance = 25400;  // 2 mil
// At 12700 units per mil these are 10 mil and 100 mil.
constexpr std::int32_t kTextWidthDefault = 127000;
constexpr std::int32_t kTextWidthMax = 1270000;
// Status of pads_put_text_record for a text with nothing visible in it. Callers treat it as
// skipped, not as a failure, so it must stay distinct from the error statuses.
constexpr int kBlankText = 13;

// Null and empty strings count as blank too.
bool padsx_blank(const char* text)
{
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

std::int32_t padsx_count(ListHead* list) { return list ? vtx_count(list) : 0; }

// A polygon's own outline or a cut-out, thinned; null when it leaves nothing.
ListHead* padsx_thinned(Item* item) { return cad_vertices_thinned(itm_vertices(item), kThinDistance); }

// Piece count a cut-out adds to its polygon's item header.
std::int32_t padsx_cutout_pieces(Item* cut)
{
    // Thinning can collapse a small cut-out. With two corners or fewer left it encloses no area
    // and adds no piece.
    if (itm_kind(cut) == kItemPoly) {
        ListHead* thin = padsx_thinned(cut);
        const std::int32_t n = padsx_count(thin);
        vtx_list_free(thin, 1);
        return n > 2 ? pads_piece_count(n) : 0;
    }
    if (itm_kind(cut) == kItemLine)
        return pads_piece_count(padsx_count(itm_vertices(cut)));
    return 1;
}

// The number of pieces an item writes; -1 for an item a lines item cannot
// hold, 0 for one that writes nothing.
std::int32_t padsx_item_pieces(Item* item)
{
    // The item header states the piece count before any piece is written, so the count has to be
    // worked out here in advance. It must follow the same thinning and splitting as the writers
    // below; a change to one side needs the same change on the other.
    switch (itm_kind(item)) {
    case kItemLine: return pads_piece_count(padsx_count(itm_vertices(item)));
    case kItemRect:
    case kItemCircle:
    case kItemArc: return 1;
    case kItemText: return 0;
    case kItemPoly: break;
    default: return -1;
    }
    const int subtype = itm_poly_subtype(item);
    if (subtype == 2)
        return 0;
    // A hatched polygon is exported as its fill lines, each of which is a polyline with its own
    // pieces.
    if (subtype == 1) {
        std::int32_t n = 0;
        for (Item* f = itm_first(itm_poly_fill_lines(item)); f; f = itm_next(f))
            n += pads_piece_count(padsx_count(itm_vertices(f)));
        return n;
    }
    if (subtype != 0)
        return -1;
    ListHead* thin = padsx_thinned(item);
    const std::int32_t c = padsx_count(thin);
    vtx_list_free(thin, 1);
    std::int32_t n = c > 2 ? pads_piece_count(c) : 0;
    if (c > 2)
        for (Item* cut = itm_first(itm_poly_voids(item)); cut; cut = itm_next(cut))
            n += padsx_cutout_pieces(cut);
    return n;
}

// Writes one open run of corners, relative to the origin. The first heading is written here;
// pads_put_vertex_run adds the headings of continuation pieces, which is why it needs the width as
// well. An empty line writes nothing and succeeds.
int padsx_polyline(Item* item, ApertureTable* table, int layer, int pin, int kind, std::int32_t ox,
                   std::int32_t oy, std::FILE* stream)
{
    ListHead* list = itm_vertices(item);
    const std::int32_t n = padsx_count(list);
    if (n < 1)
        return 0;
    const std::int32_t width = pads_item_width(item, table);
    return pads_put_piece(kind, n, pads_piece_size(n), width, layer, pin, stream) ||
           pads_put_vertex_run(vtx_first(list), vtx_last(list), width, ox, oy, n, layer, pin, stream);
}

// Writes the outline followed by its cut-outs. A closed shape has to fit in one piece, so if the
// outline or one of the cut-outs exceeds piece_limit, the outline and all cut-outs are written as
// OPEN runs. With a limit of 100, an outline of 60 corners and a cut-out of 150 make both OPEN.
int padsx_polygon(Item* item, int layer, int pin, int kind, std::int32_t ox, std::int32_t oy, std::FILE* stream)
{
    ListHead* outline = padsx_thinned(item);
    if (!outline)
        return 0;
    std::int32_t c = vtx_count(outline);
    bool split = false;
    if (c > g_padsx.piece_limit) {
        // The first heading gives only the corners of the first piece; the full count still goes
        // to pads_put_vertex_run, which splits the rest.
        c = pads_piece_size(c);
        split = true;
    } else {
        for (Item* cut = itm_first(itm_poly_voids(item)); cut && !split; cut = itm_next(cut))
            split = padsx_count(itm_vertices(cut)) > g_padsx.piece_limit;
    }
    if (split)
        g_padsx.warn_polygon_split = 1;
    const char* type = split ? "OPEN" : kind == 0 ? "COPCLS" : "CLOSED";
    int status = pads_put_piece_type(type, c, kThinDistance, layer, pin, stream) ||
                 pads_put_vertex_run(vtx_first(outline), vtx_last(outline), 0, ox, oy, vtx_count(outline), layer,
                                     pin, stream);
    // The outline is a thinned copy owned here. The cut-out loop needs only the split flag, so the
    // copy can go before it starts.
    vtx_list_free(outline, 1);
    for (Item* cut = itm_first(itm_poly_voids(item)); cut && !status; cut = itm_next(cut)) {
        ListHead* thin = padsx_thinned(cut);
        if (!thin)
            continue;
        const std::int32_t n = vtx_count(thin);
        const std::int32_t shown = n > g_padsx.piece_limit ? pads_piece_size(n) : n;
        status = pads_put_piece_type(split ? "OPEN" : "COPCUT", shown, 0, layer, pin, stream) ||
                 pads_put_vertex_run(vtx_first(thin), vtx_last(thin), 0, ox, oy, n, layer, pin, stream);
        vtx_list_free(thin, 1);
    }
    return status;
}

}  // namespace

// Writes one item of any supported kind as pieces, with the origin subtracted from its
// coordinates. Kind 0 selects the copper piece words, such as COPCLS and COPCIR. Pieces and texts
// go to separate streams, and both counters are added to rather than set, so a caller can total
// several items; either may be null.
int pads_put_item_pieces(AppState* app, Item* item, ApertureTable* table, int layer, int pin, int kind,
                         std::int32_t origin_x, std::int32_t origin_y, int texts_allowed, std::FILE* pieces,
                         std::FILE* texts, std::int32_t* piece_count, std::int32_t* text_count)
{
    const std::int32_t ox = origin_x, oy = origin_y;
    int status = 0;
    std::int32_t added = 0;
    switch (itm_kind(item)) {
    case kItemLine:
        status = padsx_polyline(item, table, layer, pin, kind, ox, oy, pieces);
        added = pads_piece_count(padsx_count(itm_vertices(item)));
        break;
    case kItemRect: {
        DbPoint lo{}, hi{};
        itm_rect_corners(item, &lo, &hi);
        // Five corners, because the first is repeated to close the shape. From (0,0) to (10,5)
        // with origin 0 it writes (0,0), (0,5), (10,5), (10,0), (0,0).
        status = pads_put_piece(kind, 5, g_padsx.piece_limit, pads_item_width(item, table), layer, pin, pieces) ||
                 pads_put_xy_line(lo.x - ox, lo.y - oy, pieces) || pads_put_xy_line(lo.x - ox, hi.y - oy, pieces) ||
                 pads_put_xy_line(hi.x - ox, hi.y - oy, pieces) || pads_put_xy_line(hi.x - ox, lo.y - oy, pieces) ||
                 pads_put_xy_line(lo.x - ox, lo.y - oy, pieces);
        added = 1;
        break;
    }
    case kItemCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        // A circle is given by two opposite points on its 45 degree diagonal, so the offset is r
        // times cos 45. A radius of 1000 around (0,0) gives d = 707 and the points (-707,-707) and
        // (707,707).
        const std::int32_t d = std::int32_t(r * 0.7071067811865);
        status = pads_put_piece_type(kind == 0 ? "COPCIR" : "CIRCLE", 2, pads_item_width(item, table), layer, pin,
                                     pieces) ||
                 pads_put_xy_line(c.x - d - ox, c.y - d - oy, pieces) ||
                 pads_put_xy_line(c.x + d - ox, c.y + d - oy, pieces);
        added = 1;
        break;
    }
    case kItemArc:
        status = pads_put_arc(item, layer, pin, kind, ox, oy, table, pieces);
        added = 1;
        break;
    case kItemPoly:
        if (itm_poly_subtype(item) == 0) {
            status = padsx_polygon(item, layer, pin, kind, ox, oy, pieces);
            added = padsx_item_pieces(item);
        } else if (itm_poly_subtype(item) == 1) {
            // A hatch without fill lines has nothing to draw; it raises the warning, adds no piece
            // and is not an error.
            if (!itm_first(itm_poly_fill_lines(item))) {
                g_padsx.warn_unfilled_hatch = 1;
                break;
            }
            for (Item* f = itm_first(itm_poly_fill_lines(item)); f && !status; f = itm_next(f)) {
                status = padsx_polyline(f, table, layer, pin, kind, ox, oy, pieces);
                added += pads_piece_count(padsx_count(itm_vertices(f)));
            }
        }
        break;
    case kItemText:
        // Texts are dropped silently unless the caller both allows them and supplies a stream. A
        // blank text neither counts nor fails.
        if (texts_allowed && texts) {
            const int text_status = pads_put_text_record(app, item, ox, oy, table, texts);
            if (text_status == 0 && text_count)
                ++*text_count;
            else if (text_status != kBlankText)
                status = text_status;
        }
        break;
    default: break;
    }
    if (piece_count)
        *piece_count += added;
    return status;
}

// Writes one item as a complete record, header first, in absolute coordinates. Everything that
// would leave a header without pieces is therefore sorted out before it: texts and vanished
// polygons return 0 with nothing written, and an unsupported kind returns 1.
int pads_write_item(AppState* app, Item* item, const char* type_word, const char* prefix, std::int32_t number,
                    int layer, int pin, int kind, const char* extra, ApertureTable* table, std::FILE* stream)
{
    const int item_kind = itm_kind(item);
    if (item_kind == kItemText)
        return 0;
    const std::int32_t pieces = padsx_item_pieces(item);
    if (pieces < 0)
        return 1;
    if (item_kind == kItemPoly && itm_poly_subtype(item) != 1 && pieces == 0)
        return 0;
    // Checked here as well as in pads_put_item_pieces, since by then the header would already be
    // out.
    if (item_kind == kItemPoly && itm_poly_subtype(item) == 1 && !itm_first(itm_poly_fill_lines(item))) {
        g_padsx.warn_unfilled_hatch = 1;
        return 0;
    }
    std::int32_t count = 0, texts = 0;
    return pads_put_item_header(type_word, prefix, number, pieces, extra, stream) ||
           pads_put_item_pieces(app, item, table, layer, pin, kind, 0, 0, 0, stream, nullptr, &count, &texts);
}

// Numbers follow the position in the list, including items that are left out. Of three items with
// the second on a layer not exported, the others become 1 and 3, and item_count is 3.
int pads_write_items(AppState* app, const char* type_word, const char* prefix, ListHead* items,
                     std::int32_t* item_count, std::FILE* stream)
{
    std::int32_t number = 0;
    int status = 0;
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item)) {
        ++number;
        const int layer = pads_layer_number(item->layer);
        // After a failure the loop goes on only to finish the count; nothing more is written.
        if (status || layer == kPadsxNotExported)
            continue;
        // a plain polygon on a copper layer is copper: written as a copper
        // item of no net, it reads back filled instead of as its outline
        const bool copper = itm_kind(item) == kItemPoly && itm_poly_subtype(item) == 0 && layer >= 1 &&
                            layer <= g_padsx.copper_count;
        // The type word and the kind must agree: COPPER goes with kind 0, so the polygon's pieces
        // get the copper words, and other items go with kind 1.
        status = pads_write_item(app, item, copper ? "COPPER" : type_word, prefix, number, layer, -1, copper ? 0 : 1,
                                 nullptr, app ? app->apertures : nullptr, stream);
    }
    if (item_count)
        *item_count = number;
    return status;
}

// Without corners or without a board layer there is no outline to write, which counts as success.
// The corners are written unthinned, and the 10 mil width is passed twice so that continuation
// pieces match the first one.
int pads_write_outline(ListHead* vertices, const char* prefix, std::int32_t number, std::FILE* stream)
{
    const std::int32_t n = padsx_count(vertices);
    if (n < 1 || g_padsx.board_layer <= 0)
        return 0;
    return pads_put_item_header("BOARD", prefix, number, pads_piece_count(n), nullptr, stream) ||
           pads_put_piece(2, n, pads_piece_size(n), 127000, g_padsx.board_layer, -1, stream) ||
           pads_put_vertex_run(vtx_first(vertices), vtx_last(vertices), 127000, 0, 0, n, g_padsx.board_layer, -1,
                               stream);
}

// Writes two lines, the placement fields and then the text itself. A blank text is refused before
// anything is written, so it leaves no half record.
int pads_put_text_record(AppState* app, Item* item, std::int32_t origin_x, std::int32_t origin_y,
                         ApertureTable* table, std::FILE* stream)
{
    DbPoint p1{}, p2{};
    TextStyle style{};
    char text[1024];
    itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
    if (padsx_blank(text))
        return kBlankText;
    const std::int32_t h = std::int32_t(double(style.height) * 1.145375);
    Box box{};
    txt_extents(&box, text, &style, p1.x, p1.y, p2.x, p2.y);
    // Brings the angle into the range from 0 up to 360, as fmod keeps the sign: -90 becomes 270
    // and 450 becomes 90.
    double a = std::fmod(style.angle, 360.0);
    if (a < 0)
        a += 360.0;
    const bool mirrored = (style.flags & kStyleMirror) != 0;
    const DbPoint at = cad_text_origin(box, h, a, mirrored);
    std::int32_t width = kTextWidthDefault;
    // Only stroke fonts take their line width from the item, capped at 100 mil. Other fonts keep
    // the 10 mil default and raise the warning.
    if (style.font && font_is_stroke(style.font)) {
        width = pads_item_width(item, table);
        if (width > kTextWidthMax)
            width = kTextWidthMax;
    } else {
        g_padsx.warn_text_width = 1;
    }
    char rotation[48];
    std::snprintf(rotation, sizeof rotation, " %.01f ", a);
    // The width written is at most half the height: a height of 100000 with a width of 127000
    // gives 50000.
    int status = pads_put_xy(at.x - origin_x, at.y - origin_y, stream) || pads_put_text(rotation, stream) ||
                 pads_put_int(pads_layer_number(item->layer), stream) || pads_put_coord(h, stream) ||
                 pads_put_coord(h / 2 < width ? h / 2 : width, stream) ||
                 (mirrored && pads_put_text(" M", stream)) || pads_put_newline(stream);
    // the text line goes out even after a failed field
    const int line = pads_put_line(text, stream);
    // The first failure wins; the text line's own status matters only if the fields went out.
    return status ? status : line;
}

// Writes the free texts of the design in absolute coordinates, skipping layers that are not
// exported. Blank texts are passed over, while a real error ends the loop at once.
int pads_write_texts(AppState* app, std::FILE* stream)
{
    for (Item* item = itm_first(dsn_item_list(app)); item; item = itm_next(item)) {
        if (itm_kind(item) != kItemText || pads_layer_number(item->layer) == kPadsxNotExported)
            continue;
        const int status = pads_put_text_record(app, item, 0, 0, app->apertures, stream);
        if (status && status != kBlankText)
            return status;
    }
    return 0;
}
