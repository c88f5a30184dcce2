// DXF export: the entities. Flashes become INSERTs of their aperture's
// block, lines POLYLINEs with the aperture's width, rectangles and solid
// polygon pieces SOLIDs, circles CIRCLEs or rings, arcs ARCs or bulged
// POLYLINEs, texts one TEXT per line. Two entries share them: the layer
// writer (items and flashes as the layer walks deliver them, in design
// coordinates) and the item-list writer (items as they are).
#include <cmath>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/dxf_internal.h"
#include "cadx/dxf_writer.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// The two box-shaped aperture types. They are singled out where a stroke's width depends on its
// direction and where a drawn rectangle keeps square corners.
constexpr int kDxfeSquare = 2;
constexpr int kDxfeRectangle = 3;
// Arcs shorter than this many degrees by the step-angle test are chords.
constexpr double kDxfeDefaultStep = 10.0;

// The index is tested first so that -1, used for "no aperture", does not reach the table; 0 is an
// ordinary index. When this is false, the callers fall back on the width held in the style.
bool dxfe_has_aperture(DxfWriter* w, std::int32_t aperture)
{
    return aperture >= 0 && w->app && apt_table_entry_defined(w->app->apertures, aperture);
}

void dxfe_vertex(DxfWriter* w, LayerRec* layer, DbPoint p)
{
    dxf_put_text(w, 0, "VERTEX");
    dxf_put_text(w, 8, dxf_layer_name(w, layer));
    dxf_put_point(w, 10, p.x, p.y);
}

// Opens a POLYLINE that the caller must complete with its vertices and a SEQEND. Group 66
// announces the vertices, and the point in group 10 is only a placeholder, so 0,0 will do. Groups
// 40 and 41 set the default width for vertices that carry none; a width of zero or less leaves
// them out.
void dxfe_polyline_head(DxfWriter* w, LayerRec* layer, int closed, std::int32_t width)
{
    dxf_put_text(w, 0, "POLYLINE");
    dxf_put_text(w, 8, dxf_layer_name(w, layer));
    dxf_put_int(w, 66, 1);
    dxf_put_point(w, 10, 0, 0);
    if (closed)
        dxf_put_int(w, 70, 1);
    if (width > 0) {
        dxf_put_len(w, 40, width);
        dxf_put_len(w, 41, width);
    }
}

// A two-vertex POLYLINE whose first vertex bends it by the bulge.
void dxfe_bulged(DxfWriter* w, const DxfDrawStyle& s, DbPoint a, DbPoint b, double bulge)
{
    // One width serves the entire arc, measured across its chord from a to b. Converting to double
    // before subtracting keeps coordinates far apart from overflowing 32 bits.
    dxfe_polyline_head(w, s.layer, 0, dxf_segment_width(w, s, double(b.x) - a.x, double(b.y) - a.y));
    dxfe_vertex(w, s.layer, a);
    // Group 42 belongs to the vertex written just before it and bends the segment that leaves that
    // vertex, so it has to come between the two vertices.
    dxf_put_real(w, 42, bulge);
    dxfe_vertex(w, s.layer, b);
    dxf_put_real(w, 42, 0.0);
    dxf_put_text(w, 0, "SEQEND");
}

// Angle of p seen from the centre, counterclockwise from the positive x axis. atan2 gives -180 to
// 180 and negative results are turned up by 360, so a point straight below the centre gives 270
// rather than -90.
double dxfe_direction_deg(DbPoint centre, DbPoint p)
{
    double a = std::atan2(double(p.y) - centre.y, double(p.x) - centre.x) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}

// Only a setting above 0 and up to 90 degrees is accepted: 5 is used as it is, while 0, 120 or
// absent settings give 10.
double dxfe_step_angle(DxfWriter* w)
{
    const double step = w->app && w->app->settings ? w->app->settings->output.sect_angle : 0.0;
    return step > 0 && step <= 90 ? step : kDxfeDefaultStep;
}

// Lines, rectangles, circles and arcs of one item description; caps for an
// arc written as a polyline when always_cap is set.
void dxfe_shape(DxfWriter* w, const DxfDrawStyle& s, const WalkDesc& d, const std::vector<DbPoint>& points,
                int always_cap)
{
    const bool aperture = dxfe_has_aperture(w, s.aperture);
    ApertureTable* table = w->app ? w->app->apertures : nullptr;
    switch (d.kind) {
    case kItemLine: {
        // A line needs two points to have a segment; with fewer, nothing is written.
        if (points.size() < 2)
            return;
        // In line mode each segment becomes its own two-point POLYLINE, with the aperture's block
        // inserted at every vertex. Four points give three POLYLINEs and four INSERTs. Without an
        // aperture there is no block to insert, so the line is written as one POLYLINE.
        if (w->line_mode && aperture) {
            dxf_write_cap(w, s, points[0].x, points[0].y);
            for (std::size_t i = 1; i < points.size(); ++i) {
                dxf_write_polyline(w, s, &points[i - 1], 2, 0);
                dxf_write_cap(w, s, points[i].x, points[i].y);
            }
            return;
        }
        dxf_write_polyline(w, s, points.data(), int(points.size()), 0);
        return;
    }
    case kItemRect: {
        const std::int32_t x1 = d.rect.minx, y1 = d.rect.miny, x2 = d.rect.maxx, y2 = d.rect.maxy;
        const int type = aperture ? apt_table_entry_type(table, s.aperture) : 0;
        // An aperture that is not a box would leave shaped corners, so the rectangle is built from
        // parts: a SOLID to the centre line, four edge strokes and a cap on each corner.
        if (aperture && type != kDxfeSquare && type != kDxfeRectangle) {
            const DbPoint c[4] = {{x1, y2}, {x1, y1}, {x2, y1}, {x2, y2}};
            dxf_write_solid_on(w, s.layer, c);
            const std::int32_t sx = apt_table_entry_size_x(table, s.aperture);
            const std::int32_t sy = apt_table_entry_size_y(table, s.aperture);
            for (int k = 0; k < 4; ++k) {
                // The corners run top left, bottom left, bottom right, top right, so even edges
                // are vertical and take the aperture's x size, odd ones horizontal and take its y
                // size. Aperture -1 makes dxf_segment_width return this width instead of looking
                // one up.
                DxfDrawStyle edge{s.layer, -1, s.flags, k % 2 == 0 ? sx : sy};
                const DbPoint e[2] = {c[k], c[(k + 1) % 4]};
                dxf_write_polyline(w, edge, e, 2, 0);
            }
            for (const DbPoint& p : c)
                dxf_write_cap(w, s, p.x, p.y);
            return;
        }
        // A box aperture or a plain width only enlarges the rectangle, by half its size on each
        // side. A rectangle from 0,0 to 100,50 drawn with a 20 by 20 aperture becomes one SOLID
        // from -10,-10 to 110,60. With neither aperture nor width it keeps its own corners.
        std::int32_t gx = 0, gy = 0;
        if (aperture) {
            gx = apt_table_entry_size_x(table, s.aperture) / 2;
            gy = apt_table_entry_size_y(table, s.aperture) / 2;
        } else if (s.width > 0) {
            gx = gy = s.width / 2;
        }
        const DbPoint c[4] = {{x1 - gx, y2 + gy}, {x1 - gx, y1 - gy}, {x2 + gx, y1 - gy}, {x2 + gx, y2 + gy}};
        dxf_write_solid_on(w, s.layer, c);
        return;
    }
    case kItemCircle:
        // With no stroke width the outline is a true CIRCLE; otherwise it needs a POLYLINE, since
        // a CIRCLE cannot carry a width.
        if (!aperture && s.width <= 0) {
            dxf_put_text(w, 0, "CIRCLE");
            dxf_put_text(w, 8, dxf_layer_name(w, s.layer));
            dxf_put_point(w, 10, d.centre.x, d.centre.y);
            dxf_put_len(w, 40, d.radius);
            return;
        }
        // A ring has one width all round, so the aperture is measured for a horizontal stroke,
        // direction 1,0.
        dxf_write_ring(w, s.layer, d.centre.x, d.centre.y, d.radius, dxf_segment_width(w, s, 1, 0));
        return;
    case kItemArc: {
        // Equal end points mean a full turn, not an empty arc. The copy is marked as a circle, so
        // the call goes no deeper than once.
        if (d.start.x == d.end.x && d.start.y == d.end.y) {
            WalkDesc circle = d;
            circle.kind = kItemCircle;
            dxfe_shape(w, s, circle, points, always_cap);
            return;
        }
        if (!aperture && s.width <= 0) {
            dxf_write_arc_entity(w, s.layer, d.centre, d.radius, d.start, d.end);
            return;
        }
        // An arc that the step angle counts as short is drawn straight from start to end.
        if (dxf_short_arc(d.start.x, d.start.y, d.end.x, d.end.y, d.centre.x, d.centre.y, dxfe_step_angle(w))) {
            const DbPoint chord[2] = {d.start, d.end};
            dxf_write_polyline(w, s, chord, 2, 0);
        } else {
            // Arcs run counterclockwise from start to end, so a difference of zero or less has
            // passed the 0 degree direction and gains a full turn. From 350 to 10 degrees the
            // difference is -340 and the sweep 20.
            double sweep = (dxfe_direction_deg(d.centre, d.end) - dxfe_direction_deg(d.centre, d.start));
            if (sweep <= 0)
                sweep += 360.0;
            // A DXF bulge is the tangent of a quarter of the sweep: 90 degrees give tan(22.5),
            // about 0.414, and 180 degrees give 1.
            dxfe_bulged(w, s, d.start, d.end, std::tan(sweep * M_PI / 180.0 / 4.0));
        }
        if (w->line_mode || always_cap) {
            dxf_write_cap(w, s, d.start.x, d.start.y);
            dxf_write_cap(w, s, d.end.x, d.end.y);
        }
        return;
    }
    default:
        return;
    }
}

// Trapezoids of a plain polygon (outline and voids) as SOLIDs.
void dxfe_solid_pieces(DxfWriter* w, LayerRec* layer, Item* polygon)
{
    // The list of pieces belongs to this function and is freed after the last SOLID. When no list
    // comes back, nothing is written for the polygon.
    TrapList* pieces = trap_from_polygon(polygon);
    if (!pieces)
        return;
    for (const Trapezoid* t = pieces->first; t; t = t->next) {
        plat::POINT p[4];
        trap_corners(t, p);
        const DbPoint c[4] = {{std::int32_t(p[0].x), std::int32_t(p[0].y)},
                              {std::int32_t(p[1].x), std::int32_t(p[1].y)},
                              {std::int32_t(p[2].x), std::int32_t(p[2].y)},
                              {std::int32_t(p[3].x), std::int32_t(p[3].y)}};
        dxf_write_solid_on(w, layer, c);
    }
    trap_list_free(pieces);
}

// The vector is emptied first, so a caller can use one vector for many items without points of the
// last one staying behind.
void dxfe_walk_points(ItemWalk* cursor, std::vector<DbPoint>* points)
{
    points->clear();
    WalkVertex v{};
    for (int st = walk_item_vertex_first(cursor, &v); st == kWalkDelivered; st = walk_item_vertex_next(cursor, &v))
        points->push_back(DbPoint{v.x, v.y});
}

void dxfe_list_points(Item* item, std::vector<DbPoint>* points)
{
    points->clear();
    for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
        points->push_back(DbPoint{v->x, v->y});
}

// A polygon as the layer walk delivers it: solid as SOLID pieces, pattern
// filled as its fill lines.
void dxfe_walk_polygon(DxfWriter* w, LayerRec* layer, ItemWalk* cursor, const WalkDesc& d)
{
    AppState* app = w->app;
    if (d.subtype == 0) {
        // The walk's polygon is copied into a list of plain polygons owned here, which
        // dxfe_solid_pieces can cut up one at a time; the list is freed once all are written.
        ListHead* polygons = walk_poly_to_new_list(app, nullptr, cursor);
        if (!polygons)
            return;
        for (Item* p = itm_first(polygons); p; p = itm_next(p))
            dxfe_solid_pieces(w, layer, p);
        itm_list_free(polygons);
        return;
    }
    if (d.subtype != 1)
        return;
    WalkDesc stroke{};
    std::vector<DbPoint> points;
    for (int st = walk_poly_fill_line_first(app, cursor, &stroke); st == kWalkDelivered;
         st = walk_poly_fill_line_next(app, cursor, &stroke)) {
        points.clear();
        WalkVertex v{};
        for (int k = walk_fill_item_vertex_first(cursor, &v); k == kWalkDelivered;
             k = walk_fill_item_vertex_next(cursor, &v))
            points.push_back(DbPoint{v.x, v.y});
        if (points.size() >= 2) {
            // A fill line brings its own aperture, flags and width; only the layer comes from the
            // polygon's side.
            const DxfDrawStyle s{layer, stroke.aperture, stroke.flags, stroke.width};
            dxf_write_polyline(w, s, points.data(), int(points.size()), 0);
        }
    }
}

// An item of a list read into the description the shape writer takes.
void dxfe_describe(AppState* app, Item* item, WalkDesc* d, std::vector<DbPoint>* points)
{
    *d = WalkDesc{};
    d->kind = std::uint8_t(itm_kind(item));
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    d->aperture = attr.dcode;
    d->flags = std::uint32_t(attr.flags);
    d->width = attr.width;
    switch (d->kind) {
    case kItemLine: dxfe_list_points(item, points); break;
    case kItemRect: {
        DbPoint ll{}, ur{};
        itm_rect_corners(item, &ll, &ur);
        // Box takes its values as left, top, right, bottom, hence the mixed corners: 0,0 and
        // 100,50 become {0, 50, 100, 0}.
        d->rect = Box{ll.x, ur.y, ur.x, ll.y};
        break;
    }
    case kItemCircle: itm_circle_get(item, &d->centre, &d->radius); break;
    case kItemArc: itm_arc_get(item, &d->centre, &d->radius, &d->start, &d->end); break;
    case kItemText: {
        const char* text = itm_text_get(app, item, &d->origin, &d->point2, nullptr);
        // The text is copied into the description's fixed buffer, with its size as the limit; a
        // null text is stored as an empty one.
        str_copy_n(d->text, text ? text : "", sizeof d->text);
        d->style = itm_text_style(item);
        d->text_angle = d->style ? d->style->angle : 0.0;
        break;
    }
    default: break;
    }
}

// Fonts are compared by address and the integer fields exactly. Angle, slant and x scale get a
// small tolerance, since equal styles may differ in the last digits of a double.
bool dxfe_same_style(const TextStyle* a, const TextStyle* b)
{
    return a->font == b->font && a->height == b->height && a->char_space == b->char_space &&
           a->line_space == b->line_space && std::fabs(a->angle - b->angle) < 1e-9 &&
           std::fabs(a->slant - b->slant) < 1e-9 && std::fabs(a->x_scale - b->x_scale) < 1e-9 &&
           a->just == b->just && a->flags == b->flags;
}

// Finds the name that dxfx_styles gave the style in the STYLE table. The address is tried first,
// then equal fields: texts that come through dxfe_item_text carry a local copy of their style,
// whose address is in no record. A style without a record gets STANDARD.
const char* dxfe_style_name(DxfWriter* w, const TextStyle* style)
{
    for (DxfStyleName* n = w->styles; n; n = n->next)
        if (n->style == style)
            return n->name;
    for (DxfStyleName* n = w->styles; n; n = n->next)
        if (style && n->style && dxfe_same_style(n->style, style))
            return n->name;
    return "STANDARD";
}

// 72 and 73 of a style.
void dxfe_justification(const TextStyle* s, int* h, int* v)
{
    // For ordinary horizontal text, group 72 gets 0 for left, 1 for centre and 2 for right, and
    // group 73 gets 0 for base line, 1 for bottom, 2 for middle and 3 for top. A style with no
    // side set counts as centred. Left on the base line gives 0 and 0, the DXF defaults.
    const unsigned j = s->just;
    // Fitted text is tested first because it overrides the other flags: 72 = 5 stretches the text
    // between two points and goes with 73 = 0.
    if (j & kJustFitted) {
        *h = 5;
        *v = 0;
    } else if (s->flags & kStyleVertical) {
        *v = (j & kJustLeft) ? 1 : (j & kJustRight) ? 2 : 0;
        *h = (j & (kJustBottom | kJustBase)) ? 2 : (j & kJustTop) ? 0 : 1;
    } else {
        *h = (j & kJustLeft) ? 0 : (j & kJustRight) ? 2 : 1;
        *v = (j & kJustBase) ? 0 : (j & kJustBottom) ? 1 : (j & kJustTop) ? 3 : 2;
    }
}

// Writes one line as a TEXT. The anchor is the point the style justifies on; point2 counts only
// for fitted text, where it marks the far end.
void dxfe_text_line(DxfWriter* w, LayerRec* layer, const char* line, const TextStyle* style, double angle,
                    DbPoint anchor, DbPoint point2)
{
    int h = 0, v = 0;
    dxfe_justification(style, &h, &v);
    DbPoint p10 = anchor, p11 = anchor;
    const bool fitted = (style->just & kJustFitted) != 0;
    // Any justification other than left on the base line needs two points in DXF: the start of the
    // line and the point it is aligned to. The first is not known from the anchor alone, so the
    // line is laid out once for its start and end, and the strokes themselves are thrown away.
    if (fitted || h != 0 || v != 0) {
        // where the line starts and ends as the text is laid out
        DbPoint line_start = anchor, pen = anchor;
        ListHead* strokes = txt_stroke(w->app, nullptr, line, style, anchor.x, anchor.y,
                                       fitted ? point2.x : anchor.x, fitted ? point2.y : anchor.y, &line_start,
                                       &pen, 1);
        if (strokes)
            txt_strokes_free(w->app, strokes);
        p10 = line_start;
        // Fitted text is aligned to the end of the laid-out line, other text to its anchor.
        p11 = fitted ? pen : anchor;
    }
    dxf_put_text(w, 0, "TEXT");
    dxf_put_text(w, 8, dxf_layer_name(w, layer));
    dxf_put_point(w, 10, p10.x, p10.y);
    if (fitted || h != 0 || v != 0)
        dxf_put_point(w, 11, p11.x, p11.y);
    dxf_put_len(w, 40, dxf_style_text_height(style));
    dxf_put_real(w, 41, style->x_scale);
    dxf_put_real(w, 51, style->slant);
    dxf_put_int(w, 71, (style->flags & kStyleMirror) ? 2 : 0);
    dxf_put_text(w, 1, line);
    double a = angle;
    // Vertical text is turned by 270 degrees against the style's angle, and the result is brought
    // back to zero or more: 0 becomes -270 and then 90, while 270 becomes 0.
    if (style->flags & kStyleVertical)
        a -= 270.0;
    if (a < 0)
        a += 360.0;
    dxf_put_real(w, 50, a);
    dxf_put_text(w, 7, dxfe_style_name(w, style));
    // 72 and 73 default to 0 in DXF, so only other values are written, under the same condition
    // that adds the second point above.
    if (h)
        dxf_put_int(w, 72, h);
    if (v)
        dxf_put_int(w, 73, v);
}

void dxfe_item_text(DxfWriter* w, LayerRec* layer, const WalkDesc& d)
{
    if (!d.style)
        return;
    // The item's own angle replaces the one in the style. This is done on a copy, as the style may
    // be shared by other texts.
    TextStyle style = *d.style;
    style.angle = d.text_angle;
    dxf_write_text(w, layer, d.text, &style, d.origin, d.point2);
}

}  // namespace

// Width of a stroke running in direction dx, dy. Without a defined aperture it is the style's
// width, with negative values taken as 0. With one, it is how broad the aperture's shape is across
// that direction.
std::int32_t dxf_segment_width(DxfWriter* w, const DxfDrawStyle& s, double dx, double dy)
{
    if (!dxfe_has_aperture(w, s.aperture))
        return s.width > 0 ? s.width : 0;
    ApertureTable* table = w->app->apertures;
    const std::int32_t sx = apt_table_entry_size_x(table, s.aperture);
    const std::int32_t sy = apt_table_entry_size_y(table, s.aperture);
    // A horizontal stroke of a box is as wide as the box is high. A segment of no length also ends
    // here, so the division by the length below does not meet a zero.
    if (dy == 0)
        return apt_table_entry_is_type(table, s.aperture, kDxfeSquare) ||
                       apt_table_entry_is_type(table, s.aperture, kDxfeRectangle)
                   ? sy
                   : sx;
    const int type = apt_table_entry_type(table, s.aperture);
    if (dx == 0 || (type != kDxfeSquare && type != kDxfeRectangle))
        return sx;
    // the box's extent across the segment's direction
    const double len = std::hypot(dx, dy);
    // Both sides of the box are projected on the normal of the segment. A box 30 wide and 40 high
    // drawn along 3,4 has length 5 and gives 30 * 4/5 + 40 * 3/5 = 48. The fraction is cut off.
    return std::int32_t(std::fabs(sx * dy / len) + std::fabs(sy * dx / len));
}

void dxf_write_polyline(DxfWriter* w, const DxfDrawStyle& s, const DbPoint* points, int count, int closed)
{
    if (count < 2)
        return;
    // Width of the segment that ends at point i, so i must be at least 1.
    auto width_to = [&](int i) {
        return dxf_segment_width(w, s, double(points[i].x) - points[i - 1].x, double(points[i].y) - points[i - 1].y);
    };
    const std::int32_t first = width_to(1);
    dxfe_polyline_head(w, s.layer, closed, first);
    bool carried = false;
    for (int i = 0; i < count; ++i) {
        dxfe_vertex(w, s.layer, points[i]);
        if (i == 0)
            continue;
        const std::int32_t width = width_to(i);
        if (width != first || carried) {
            dxf_put_len(w, 40, width);
            dxf_put_len(w, 41, width);
            carried = true;
        }
    }
    dxf_put_text(w, 0, "SEQEND");
}

// Places an aperture's block at x, y, unscaled and unrotated. The name comes from dxf_block_name,
// as it does in dxfx_blocks, and the two must stay the same or the INSERT refers to a block that
// does not exist.
void dxf_write_insert(DxfWriter* w, LayerRec* layer, int aperture, std::int32_t x, std::int32_t y)
{
    char block[kDxfNameBytes];
    dxf_block_name(w, aperture, block);
    dxf_put_text(w, 0, "INSERT");
    dxf_put_text(w, 2, block);
    dxf_put_text(w, 8, dxf_layer_name(w, layer));
    dxf_put_point(w, 10, x, y);
    dxf_put_real(w, 41, 1.0);
    dxf_put_real(w, 42, 1.0);
    dxf_put_real(w, 50, 0.0);
}

// Two vertices at opposite ends of a diameter, each with a bulge of 1, make two half circles; the
// closing flag supplies the second. The radius is that of the stroke's centre line, so the ring
// reaches half the width to either side.
void dxf_write_ring(DxfWriter* w, LayerRec* layer, std::int32_t cx, std::int32_t cy, std::int32_t radius,
                    std::int32_t width)
{
    dxfe_polyline_head(w, layer, 1, width);
    dxfe_vertex(w, layer, DbPoint{cx - radius, cy});
    dxf_put_real(w, 42, 1.0);
    dxfe_vertex(w, layer, DbPoint{cx + radius, cy});
    dxf_put_real(w, 42, 1.0);
    dxf_put_text(w, 0, "SEQEND");
}

void dxf_write_cap(DxfWriter* w, const DxfDrawStyle& s, std::int32_t x, std::int32_t y)
{
    if (dxfe_has_aperture(w, s.aperture)) {
        dxf_write_insert(w, s.layer, s.aperture, x, y);
        return;
    }
    // Without a block the round end is a filled disc made from a ring whose hole has closed. Width
    // 40 gives radius 10 and stroke 20, which covers 0 to 20 from the centre: a disc 40 across.
    const std::int32_t width = s.width > 0 ? s.width : 0;
    dxf_write_ring(w, s.layer, x, y, width / 4, width / 2);
}

// Takes four corners in order round the outline. A DXF SOLID wants its third and fourth points
// crosswise, so c[3] is written before c[2]; in plain order the figure would be a bow tie.
void dxf_write_solid_on(DxfWriter* w, LayerRec* layer, const DbPoint* c)
{
    dxf_put_text(w, 0, "SOLID");
    dxf_put_text(w, 8, dxf_layer_name(w, layer));
    dxf_put_point(w, 10, c[0].x, c[0].y);
    dxf_put_point(w, 11, c[1].x, c[1].y);
    dxf_put_point(w, 12, c[3].x, c[3].y);
    dxf_put_point(w, 13, c[2].x, c[2].y);
}

// A DXF ARC runs counterclockwise from group 50 to group 51, so start and end must not be swapped.
// Equal points give no usable sweep; dxfe_shape turns those into a circle beforehand.
void dxf_write_arc_entity(DxfWriter* w, LayerRec* layer, DbPoint centre, std::int32_t radius, DbPoint start,
                          DbPoint end)
{
    dxf_put_text(w, 0, "ARC");
    dxf_put_text(w, 8, dxf_layer_name(w, layer));
    dxf_put_point(w, 10, centre.x, centre.y);
    dxf_put_len(w, 40, radius);
    dxf_put_real(w, 50, dxfe_direction_deg(centre, start));
    dxf_put_real(w, 51, dxfe_direction_deg(centre, end));
}

// Splits the text at carriage returns and writes a TEXT for each line, also for empty ones. Line
// feeds are dropped, so "A\\r\\nB" gives the lines A and B. A null text or style writes nothing.
void dxf_write_text(DxfWriter* w, LayerRec* layer, const char* text, const TextStyle* style, DbPoint origin,
                    DbPoint point2)
{
    if (!text || !style)
        return;
    DbPoint line_start = origin, pen = origin;
    std::string line;
    for (const char* p = text;; ++p) {
        if (*p == '\n')
            continue;
        if (*p == '\r' || *p == '\0') {
            // The end of the string also ends a line, so the last line is written before the loop
            // is left.
            dxfe_text_line(w, layer, line.c_str(), style, style->angle, line_start, point2);
            if (!*p)
                break;
            line.clear();
            txt_next_line(style, &line_start, &pen);
            continue;
        }
        line += *p;
    }
}

// Flashes are written first, then the items. Returns 0 as soon as the meter reports a cancel, and
// that early way out has to free the walk that is still open.
int dxf_write_layer(DxfWriter* w, LayerRec* layer)
{
    AppState* app = w->app;
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int st = walk_flash_first(app, layer, &flashes, &f); st == kWalkDelivered;
         st = walk_flash_next(app, flashes, &f)) {
        dxf_write_insert(w, layer, f.aperture, f.x, f.y);
        if (!dxf_meter_step(w)) {
            walk_flash_free(flashes);
            return 0;
        }
    }
    ItemWalk* items = nullptr;
    WalkDesc d{};
    std::vector<DbPoint> points;
    for (int st = walk_items_first(app, layer, &items, &d); st == kWalkDelivered;
         st = walk_items_next(app, items, &d)) {
        const DxfDrawStyle s{layer, d.aperture, d.flags, d.width};
        if (d.kind == kItemText)
            dxfe_item_text(w, layer, d);
        else if (d.kind == kItemPoly)
            dxfe_walk_polygon(w, layer, items, d);
        else {
            // Only lines have their vertices read. The vector may still hold an earlier line's
            // points for other kinds, which does no harm because dxfe_shape looks at them only for
            // a line.
            if (d.kind == kItemLine)
                dxfe_walk_points(items, &points);
            dxfe_shape(w, s, d, points, 0);
        }
        if (!dxf_meter_step(w)) {
            walk_items_free(items);
            return 0;
        }
    }
    return 1;
}

// Items go on the layer set in the writer's item_layer, which the caller chooses beforehand. Arcs
// get caps here whatever the line mode. A null list counts as empty, and 0 is returned only when
// the meter is in use and reports a cancel.
int dxf_write_item_list(DxfWriter* w, ListHead* items, int count_on_meter)
{
    LayerRec* layer = w->item_layer;
    WalkDesc d{};
    std::vector<DbPoint> points;
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item)) {
        const int kind = itm_kind(item);
        if (kind == kItemPoly) {
            int fill_class = 0;
            if (poly_fill_class(item, &fill_class) == 0 && fill_class == 4)
                continue;
            const int subtype = itm_poly_subtype(item);
            if (subtype == 0) {
                dxfe_solid_pieces(w, layer, item);
            } else if (subtype == 1) {
                // The fill lines are items themselves, so the same writer handles them. They stay
                // off the meter, which counts the polygon as one step.
                if (!dxf_write_item_list(w, itm_poly_fill_lines(item), 0))
                    return 0;
                ListHead* pads = itm_poly_fill_pads(item);
                // Each pad is inserted on the layer it names itself, not on the writer's item
                // layer.
                for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next)
                    dxf_write_insert(w, p->layer, pad_dcode(w->app, p), p->x, p->y);
            }
        } else {
            dxfe_describe(w->app, item, &d, &points);
            if (kind == kItemText)
                dxfe_item_text(w, layer, d);
            else
                dxfe_shape(w, DxfDrawStyle{layer, d.aperture, d.flags, d.width}, d, points, 1);
        }
        if (count_on_meter && !dxf_meter_step(w))
            return 0;
    }
    return 1;
}

// The result is turned round for callers of this entry: 0 means written, 1 that it was not or that
// there is no writer.
int dxf_write_items(DxfWriter* writer, ListHead* items)
{
    return writer ? (dxf_write_item_list(writer, items, 0) ? 0 : 1) : 1;
}

// The corners are expected in order round the outline, as dxf_write_solid_on takes them. A null
// writer gives 1, and so does a writer whose failed mark is set once the piece is out.
int dxf_write_solid(DxfWriter* writer, const DbPoint& p0, const DbPoint& p1, const DbPoint& p2, const DbPoint& p3)
{
    if (!writer)
        return 1;
    const DbPoint c[4] = {p0, p1, p2, p3};
    dxf_write_solid_on(writer, writer->item_layer, c);
    return writer->failed ? 1 : 0;
}
