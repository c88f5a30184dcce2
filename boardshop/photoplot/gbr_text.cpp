// Text items as Gerber blocks: the text is stroked with its style (lines,
// arcs and circles of stroke fonts, glyph polygons of TrueType fonts) and
// every stroke written with the text's D-code.
#include <cstdio>
#include <cstdlib>

#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kGtxtLine = 1, kGtxtCircle = 4, kGtxtArc = 8, kGtxtPoly = 32;

int gtxt_blank(const char* text)
{
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return 0;
    return 1;
}

// a stroke: a move to the first vertex, a draw to every further one (D01
// written even when the modal rule is on)
int gtxt_line(AppState* app, std::FILE* stream, Item* item)
{
    int error = 0, first = 1;
    for (VertexNode* v = vtx_first(itm_vertices(item)); v && !error; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        error = gbr_write_xy(app, stream, p.x, p.y);
        if (!error)
            error = first ? gbr_write_d02(app, stream) : gbr_write_d01(app, stream);
        first = 0;
    }
    return error;
}

// TrueType glyphs of a title-block text on a negative plane in RS-274-X:
// outlines in the current polarity, holes in the opposite one
int gtxt_glyph_polygons(AppState* app, std::FILE* stream, ListHead* strokes)
{
    int error = 0;
    for (Item* poly = itm_first(strokes); poly && !error; poly = itm_next(poly)) {
        if (itm_kind(poly) != kGtxtPoly)
            continue;
        error = gbr_write_polygon(app, stream, itm_vertices(poly), 1);
        ListHead* voids = itm_poly_voids(poly);
        if (error || !voids || !itm_first(voids))
            continue;
        int was = g_gbr_polarity;
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, was == 1 ? -1 : 1);
        for (Item* hole = itm_first(voids); hole && !error; hole = itm_next(hole))
            error = gbr_write_void(app, stream, itm_vertices(hole), 1);
        if (!error)
            error = gbr_set_polarity(app, stream, &g_gbr_polarity, was);
    }
    return error;
}

int gtxt_strokes(AppState* app, std::FILE* stream, ListHead* strokes, int dcode)
{
    int error = gbr_write_dcode(app, stream, dcode);
    if (!error)
        error = gbr_write_g01(app, stream);
    int after_arc = 0;
    for (Item* item = itm_first(strokes); item && !error; item = itm_next(item)) {
        int kind = itm_kind(item);
        if ((kind == kGtxtLine || kind == kGtxtPoly) && after_arc) {
            error = gbr_write_g01(app, stream);
            after_arc = 0;
        }
        if (error)
            break;
        switch (kind) {
        case kGtxtLine:
            error = gtxt_line(app, stream, item);
            break;
        case kGtxtCircle: {
            DbPoint c{};
            std::int32_t r = 0;
            itm_circle_get(item, &c, &r);
            error = gbr_write_circle(app, stream, c.x, c.y, r, dcode);
            after_arc = 1;
            break;
        }
        case kGtxtArc: {
            DbPoint c{}, a{}, b{};
            std::int32_t r = 0;
            itm_arc_get(item, &c, &r, &a, &b);
            error = gbr_write_arc(app, stream, c.x, c.y, a.x, a.y, b.x, b.y, dcode);
            after_arc = 1;
            break;
        }
        case kGtxtPoly: {
            error = gbr_write_polygon(app, stream, itm_vertices(item), 0);
            ListHead* voids = itm_poly_voids(item);
            for (Item* hole = voids ? itm_first(voids) : nullptr; hole && !error; hole = itm_next(hole))
                error = gbr_write_void(app, stream, itm_vertices(hole), 0);
            break;
        }
        default:
            break;
        }
    }
    if (!error && after_arc)
        error = gbr_write_g01(app, stream);
    return error;
}

}  // namespace

ListHead* gbr_stroke_walk_text(AppState* app, const WalkDesc* desc)
{
    if (!desc || !desc->style)
        return nullptr;
    // the walk's placed text: its own angle, mirror and points
    TextStyle placed = *desc->style;
    placed.angle = desc->text_angle;
    placed.flags = std::uint8_t((placed.flags & ~kStyleMirror) | (desc->text_mirror ? kStyleMirror : 0));
    return txt_stroke(app, nullptr, desc->text, &placed, desc->origin.x, desc->origin.y, desc->point2.x,
                      desc->point2.y, nullptr, nullptr, 1);
}

int gbr_write_text(AppState* app, std::FILE* stream, WalkDesc* desc, ItemWalk* cursor, LayerRec* layer,
                   int rs274x)
{
    if (!desc || !cursor)
        return 0;
    int truetype = desc->style && desc->style->font && font_is_truetype(desc->style->font);
    int title_block = gbr_walk_title_block(cursor, layer) != nullptr;
    if (truetype && rs274x && !title_block)
        return 0;  // written by the polygon pass
    if (gtxt_blank(desc->text))
        return 0;
    ListHead* strokes = gbr_stroke_walk_text(app, desc);
    if (!strokes)
        return 0;
    int error = truetype && rs274x ? gtxt_glyph_polygons(app, stream, strokes)
                                   : gtxt_strokes(app, stream, strokes, desc->aperture);
    txt_strokes_free(app, strokes);
    return error;
}
