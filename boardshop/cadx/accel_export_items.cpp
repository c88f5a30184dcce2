// Drawn items in an ACCEL ASCII export: the anchor point of texts written
// upper-left justified, arcs and circles with their start and sweep angles,
// lines and rectangles as segments, polygons as point lists, copper pours or
// plane objects, texts with their export text styles, and the layer
// contents of the design that hold them.
#include <cmath>
#include <string>

#include "aperture/aperture.h"
#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/cad_outline.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "tools/tools.h"
#include "model/angle_norm.h"

namespace {

constexpr double kAccelxiCorner = 0.001;  // degrees: within this of a quarter turn, a corner is taken

bool accelxi_near(double a, double b) { return std::fabs(a - b) < kAccelxiCorner; }

// rounded half away from zero
std::int32_t accelxi_round(double v) { return std::int32_t(std::lround(v)); }

}  // namespace

DbPoint accel_text_anchor(const Box& box, int mirrored, double angle)
{
    const std::int32_t L = box.minx, T = box.maxy, R = box.maxx, B = box.miny;
    const double W = double(R) - L, H = double(T) - B;
    const double r = geo_deg_to_rad(angle);
    const double s = std::sin(r), c = std::cos(r);
    if (accelxi_near(angle, 0.0) || accelxi_near(angle, 360.0))
        return mirrored ? DbPoint{R, T} : DbPoint{L, T};
    if (accelxi_near(angle, 90.0))
        return mirrored ? DbPoint{R, B} : DbPoint{L, B};
    if (accelxi_near(angle, 180.0))
        return mirrored ? DbPoint{L, B} : DbPoint{R, B};
    if (accelxi_near(angle, 270.0))
        return mirrored ? DbPoint{L, T} : DbPoint{R, T};
    if (angle < 90.0)
        return mirrored ? DbPoint{R, T - accelxi_round(s * W)} : DbPoint{L, T - accelxi_round(s * H)};
    if (angle < 180.0)
        return mirrored ? DbPoint{R + accelxi_round(c * H), B} : DbPoint{L - accelxi_round(c * W), B};
    if (angle < 270.0)
        return mirrored ? DbPoint{L, B - accelxi_round(s * W)} : DbPoint{R, B - accelxi_round(s * H)};
    return mirrored ? DbPoint{L + accelxi_round(c * H), T} : DbPoint{R - accelxi_round(c * W), T};
}

void accel_arc_angles(std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                      std::int32_t ey, double* start, double* sweep)
{
    double a = accel_rad_to_deg(std::atan2(double(sy) - cy, double(sx) - cx));
    const double b = accel_rad_to_deg(std::atan2(double(ey) - cy, double(ex) - cx));
    double s = b - a;
    s = angle_raise_past(s, 360.0, 0.000001);
    a = angle_raise_past(a, 360.0, 0.000001);
    *start = a;
    *sweep = s;
}

int accel_write_net_text(std::FILE* out, NetRec* net)
{
    if (!net)
        return accel_write_raw(out, " ");
    return accel_write_string_prop(out, kAoNetnameref, net_get_name(net));
}

int accel_write_arc(std::FILE* out, const AccelArc& arc, std::int32_t width, NetRec* net, int indent)
{
    double start = 0, sweep = 0;
    accel_arc_angles(arc.cx, arc.cy, arc.sx, arc.sy, arc.ex, arc.ey, &start, &sweep);
    if (accel_write_open(out, kAoArc, indent) || accel_write_point(out, arc.cx - g_accelx.ox, arc.cy - g_accelx.oy) ||
        accel_write_coord_prop(out, kAoRadius, arc.r) || accel_write_angle_prop(out, kAoStartangle, start) ||
        accel_write_angle_prop(out, kAoSweepangle, sweep) || accel_write_coord_prop(out, kAoWidth, width) ||
        accel_write_net_text(out, net))
        return 1;
    return accel_write_close(out);
}

namespace {

int accelxi_line(std::FILE* out, DbPoint a, DbPoint b, std::int32_t width, NetRec* net, int indent)
{
    if (accel_write_open(out, kAoLine, indent) || accel_write_point(out, a.x - g_accelx.ox, a.y - g_accelx.oy) ||
        accel_write_point(out, b.x - g_accelx.ox, b.y - g_accelx.oy) || accel_write_coord_prop(out, kAoWidth, width) ||
        accel_write_net_text(out, net))
        return 1;
    return accel_write_close(out);
}

}  // namespace

int accel_write_segments(std::FILE* out, ListHead* vertices, std::int32_t width, NetRec* net, int indent)
{
    ListHead* simple = cad_outline_simplify(vertices, accel_outline_tolerance());
    if (!simple)
        return 0;
    int status = 0;
    for (VertexNode* v = vtx_first(simple); v && vtx_next(v) && !status; v = vtx_next(v)) {
        VertexNode* w = vtx_next(v);
        status = accelxi_line(out, DbPoint{v->x, v->y}, DbPoint{w->x, w->y}, width, net, indent);
    }
    vtx_list_free(simple, 1);
    return status;
}

int accel_write_rect(std::FILE* out, const Box& box, std::int32_t width, NetRec* net, int indent)
{
    const DbPoint ll{box.minx, box.miny}, ul{box.minx, box.maxy}, ur{box.maxx, box.maxy}, lr{box.maxx, box.miny};
    const DbPoint sides[4][2] = {{ll, ul}, {ul, ur}, {ll, lr}, {lr, ur}};
    for (const auto& side : sides)
        if (accelxi_line(out, side[0], side[1], width, net, indent))
            return 1;
    return 0;
}

int accel_write_poly(std::FILE* out, ListHead* vertices, int object, int indent, NetRec* net, int with_net)
{
    ListHead* simple = cad_outline_simplify(vertices, accel_outline_tolerance());
    if (!simple)
        return 0;
    int status = accel_write_open_line(out, object, indent) ||
                 accel_write_point_lines(out, simple, g_accelx.ox, g_accelx.oy, indent + 2) ||
                 (with_net && accel_write_net_text(out, net)) || accel_write_close_at(out, indent);
    vtx_list_free(simple, 1);
    return status;
}

// ---- items ----

namespace {

constexpr int kAccelxiTemporary = 13, kAccelxiNcData = 21;
constexpr std::int32_t kAccelxiPourWidth = 12700;     // width of a plain polygon's pour and of plane objects
constexpr std::int32_t kAccelxiDefaultBackoff = 63500;  // pour backoff without fill settings
constexpr std::int32_t kAccelxiDirectionTolerance = 1270;

// The written coordinates of one item are taken less this origin: the
// export's for the design, a footprint's anchor for its contents.
struct AccelxiOrigin {
    std::int32_t ox, oy;
    AccelxiOrigin(std::int32_t x, std::int32_t y) : ox(g_accelx.ox), oy(g_accelx.oy)
    {
        g_accelx.ox = x;
        g_accelx.oy = y;
    }
    ~AccelxiOrigin()
    {
        g_accelx.ox = ox;
        g_accelx.oy = oy;
    }
};

// 0, 90, 180 or 270: the direction from the first point to the second by the
// larger of the two differences; differences within the tolerance count 0.
double accelxi_text_direction(DbPoint a, DbPoint b)
{
    std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
    if (dx > -kAccelxiDirectionTolerance && dx < kAccelxiDirectionTolerance)
        dx = 0;
    if (dy > -kAccelxiDirectionTolerance && dy < kAccelxiDirectionTolerance)
        dy = 0;
    if ((dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx))
        return dy > 0 ? 90.0 : 270.0;
    return dx < 0 ? 180.0 : 0.0;
}

// A text as written quoted, with its leading blank: a double quote or a
// backslash escaped, a carriage return as the four characters \r\n (which
// the reader keeps as they stand).
std::string accelxi_quoted_text(const char* text)
{
    std::string out = " \"";
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') {
            out += "\\r\\n";
            continue;
        }
        if (*p == '"' || *p == '\\')
            out += '\\';
        out += *p;
    }
    return out + '"';
}

// A copy of a simplified outline's points, first to last with the closing
// one, as "VERTEX" lines; reversed for a void.
int accelxi_vertices(std::FILE* out, ListHead* vertices, int reversed, int indent)
{
    ListHead* simple = cad_outline_simplify(vertices, accel_outline_tolerance());
    if (!simple)
        return 0;
    int status = 0;
    VertexNode* first = vtx_first(simple);
    VertexNode* last = vtx_last(simple);
    bool head = true;
    for (VertexNode* v = reversed ? last : first; v && !status; v = reversed ? vtx_prev(v) : vtx_next(v)) {
        status = accel_write_blanks(out, indent) || accel_write_raw(out, "(VERTEX (DEPTH 0)") ||
                 (head && accel_write_raw(out, " (FIRST TRUE)")) ||
                 accel_write_point(out, v->x - g_accelx.ox, v->y - g_accelx.oy) || accel_write_raw(out, ")\n");
        head = false;
        if (v == (reversed ? first : last))
            break;
    }
    vtx_list_free(simple, 1);
    return status;
}

ListHead* accelxi_voids(Item* polygon) { return polygon->u.poly.voids; }

bool accelxi_has_voids(Item* polygon)
{
    ListHead* voids = accelxi_voids(polygon);
    return voids && voids->first;
}

// The largest side of the aperture of a D-code number; 0 for none.
std::int32_t accelxi_dcode_size(AppState* app, std::int32_t dcode)
{
    const int index = apt_index_of_dcode(dcode);
    Aperture* aperture = index >= 0 && apt_table_valid_index(app->apertures, index)
                             ? apt_table_get(app->apertures, index)
                             : nullptr;
    if (!aperture)
        return 0;
    const std::int32_t x = apt_size_x(aperture), y = apt_size_y(aperture);
    return x > y ? x : y;
}

}  // namespace

int accel_write_pour(AppState*, Item* polygon, int indent, NetRec* net, int pour_type, std::int32_t width,
                     std::int32_t spacing, std::FILE* out)
{
    const int i = indent;
    FillSettings* fill = itm_poly_fill_settings(polygon);
    const std::int32_t backoff = fill ? fill->word[kFwClearance] : kAccelxiDefaultBackoff;
    ListHead* outline = itm_vertices(polygon);
    if (accel_write_open_line(out, kAoCopperpour, i) || accel_write_keyword_line(out, kAoPourtype, pour_type, i + 2) ||
        accel_write_net_text(out, net) || accel_write_coord_line(out, kAoWidth, width, i + 2) ||
        accel_write_coord_line(out, kAoPourspacing, spacing, i + 2) ||
        accel_write_coord_line(out, kAoPourbackoff, backoff, i + 2) ||
        accel_write_poly(out, outline, kAoPouroutline, i + 2, nullptr, 0) || accel_write_open(out, kAoFillpoly, i + 2) ||
        accel_write_rotation(out, 0.0) || accel_write_newline(out) ||
        accel_write_poly(out, outline, kAoPoly, i + 4, nullptr, 0))
        return 1;
    ListHead* voids = accelxi_voids(polygon);
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
        if (accel_write_poly(out, itm_vertices(v), kAoPoly, i + 4, nullptr, 0))
            return 1;
    if (accel_write_close_at(out, i + 2) || accelxi_vertices(out, outline, 0, i + 2))
        return 1;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
        if (accelxi_vertices(out, itm_vertices(v), 1, i + 2))
            return 1;
    return accel_write_close_at(out, i);
}

int accel_write_fill_pour(AppState* app, Item* polygon, int indent, NetRec* net, std::FILE* out)
{
    FillSettings* fill = itm_poly_fill_settings(polygon);
    const std::int32_t spacing = fill ? fill->word[kFwStep] : 0;
    int type = kAkSolidpour;
    if (spacing != 0) {
        const std::int32_t first = fill->word[kFwLineAngle], second = fill->word[kFwLineAngle + 1];
        if (first == 0)
            type = second == 0 ? kAkHorizpour : kAkHatch90pour;
        else if (first == 90)
            type = kAkVertpour;
        else
            type = kAkHatch45pour;
    }
    std::int32_t width = 0;
    if (fill) {
        width = accelxi_dcode_size(app, fill->word[kFwDcode]);
        for (int k = 0; k < 3; ++k) {
            const std::int32_t dcode = fill->word[kFwLineDcode + k];
            if (dcode > 9) {
                const std::int32_t size = accelxi_dcode_size(app, dcode);
                width = size > width ? size : width;
            }
        }
    }
    return accel_write_pour(app, polygon, indent, net, type, width, spacing, out);
}

int accel_write_plane_obj(Item* polygon, int indent, NetRec* net, std::FILE* out)
{
    if (!net)
        return 0;
    ListHead* simple = cad_outline_simplify(itm_vertices(polygon), accel_outline_tolerance());
    if (!simple)
        return 0;
    vtx_list_free(simple, 1);
    const int i = indent;
    if (accel_write_open_line(out, kAoPlaneobj, i) || accel_write_coord_line(out, kAoWidth, kAccelxiPourWidth, i + 2) ||
        accel_write_poly(out, itm_vertices(polygon), kAoPlaneoutline, i + 2, nullptr, 0) ||
        accel_write_string_line(out, kAoNetnameref, net_get_name(net), i + 2))
        return 1;
    return accel_write_close_at(out, i);
}

const char* accel_text_style_name(AppState* app, Item* item)
{
    TextStyle* style = itm_text_style(item);
    CadStyleName* entry = nullptr;
    if (style && style->font)
        entry = cad_export_style_name(&g_accelx.styles, style, cad_item_width(item, app->apertures), 0,
                                      accel_units_metric() ? 1 : 0);
    return entry ? entry->name : "(Default)";
}

// The text's angle as written: its style's rotation or the direction of its
// two points, a mirrored text's turned to 180 - t.
double accel_text_angle(const TextStyle& style, DbPoint p1, DbPoint p2)
{
    double t = (style.just & kJustFitted) ? accelxi_text_direction(p1, p2) : style.angle;
    t = sel_angle_normalize(t);
    if (style.flags & kStyleMirror)
        t = sel_angle_normalize(180.0 - t);
    return t;
}

int accel_write_text(AppState* app, Item* item, int indent, std::FILE* out)
{
    TextStyle* own = itm_text_style(item);
    if (!own || !own->font) {
        // no export text style can stand for it: the text is left out
        g_accelx.unstyled = 1;
        return 0;
    }
    char text[1024];
    DbPoint p1{}, p2{};
    TextStyle style{};
    itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
    const double t = accel_text_angle(style, p1, p2);
    const int mirrored = (style.flags & kStyleMirror) != 0;
    Box box{};
    txt_extents(&box, text, &style, p1.x, p1.y, p2.x, p2.y);
    const DbPoint anchor = accel_text_anchor(box, mirrored, t);
    const std::string name = accel_text_style_name(app, item);
    if (name == "(Default)") {
        accel_message(kAccelExportModule, 3, kSeverityNoMemory);
        return 2;
    }
    if (accel_write_open(out, kAoText, indent) || accel_write_point(out, anchor.x - g_accelx.ox, anchor.y - g_accelx.oy) ||
        accel_write_raw(out, accelxi_quoted_text(text).c_str()) ||
        accel_write_string_prop(out, kAoTextstyleref, name.c_str()) ||
        (std::fabs(t) > 0.000001 && accel_write_rotation(out, t)) ||
        (mirrored && accel_write_keyword_prop(out, kAoIsflipped, kAkTrue)) ||
        accel_write_keyword_prop(out, kAoJustify, kAkUpperleft))
        return 1;
    return accel_write_close(out);
}

int accel_write_item(AppState* app, Item* item, int indent, int accel, std::int32_t ox, std::int32_t oy,
                     int footprint, ApertureTable* table, std::FILE* out)
{
    AccelxiOrigin origin(ox, oy);
    auto* net = static_cast<NetRec*>(footprint ? nullptr : itm_owner(item));
    const std::int32_t width = cad_item_width(item, table);
    switch (itm_kind(item)) {
    case kItemLine:
        return accel_write_segments(out, itm_vertices(item), width, net, indent);
    case kItemRect: {
        const ItemRect& r = item->u.rect;
        return accel_write_rect(out, Box{r.minx, r.maxy, r.maxx, r.miny}, width, net, indent);
    }
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        const AccelArc arc{c.cx, c.cy, c.r, c.cx + c.r, c.cy, c.cx + c.r, c.cy};
        return accel_write_arc(out, arc, width, net, indent);
    }
    case kItemArc: {
        const ItemArc& a = item->u.arc;
        return accel_write_arc(out, AccelArc{a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey}, width, net, indent);
    }
    case kItemText:
        return accel_write_text(app, item, indent, out);
    case kItemPoly:
        switch (itm_poly_subtype(item)) {
        case 0:
            if (accelxi_has_voids(item) && !footprint)
                return accel_write_pour(app, item, indent, net, kAkSolidpour, kAccelxiPourWidth, 0, out);
            return accel_write_poly(out, itm_vertices(item), kAoPoly, indent, net, 1);
        case 1: {
            ListHead* fill = item->u.poly.fill_lines;
            if (!fill || !fill->first) {
                g_accelx.skipped_fill = 1;
                return 0;
            }
            return accel_write_fill_pour(app, item, indent, net, out);
        }
        case 2:
            return accel ? accel_write_plane_obj(item, indent, net, out) : 0;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int accel_write_layer_contents(AppState* app, int indent, int accel, std::FILE* out)
{
    for (auto* layer = static_cast<LayerRec*>(app->current_list ? app->current_list->first : nullptr); layer;
         layer = layer->next) {
        if (layer->type == kAccelxiTemporary || layer->type == kAccelxiNcData)
            continue;
        bool started = false;
        for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node)) {
            Item* item = itm_index_item(node);
            if (!item || (itm_kind(item) == kItemPoly && itm_poly_subtype(item) == 2))
                continue;
            if (!started) {
                if (accel_write_open(out, kAoLayercontents, indent) ||
                    accel_write_int_prop(out, kAoLayernumref, accel_layer_number(layer)) || accel_write_newline(out))
                    return 1;
                started = true;
            }
            if (int status = accel_write_item(app, item, indent + 2, accel, g_accelx.ox, g_accelx.oy, 0,
                                              app->apertures, out))
                return status;
        }
        if (started && accel_write_close_at(out, indent))
            return 1;
    }
    return 0;
}
