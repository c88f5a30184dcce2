// The Barco DPF photoplot writer: the header with the extents, the frame of
// a negative image, and each layer's body (aperture definitions, flashes,
// drawn items, the mirror block, a panel's design block and its step
// images). One writer state per export; the shapes write their own
// definition texts into it through the aptxt_write_* entries.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// Numbers below 10 are kept for the writer's own apertures, so table index 0 is A10 and index 5 is
// A15. Besides the constants below, 3 (contours) and 8 (the mirror block) are taken too, but
// appear only inside literal texts.
constexpr int kDpfAperBase = 10;           // table index i is aperture i + 10
constexpr int kDpfDesignBlock = 2;         // the design block of a panel
constexpr int kDpfFrame = 4;               // the frame of a negative image
constexpr int kDpfCircle = 5;              // the donut of a circle item
constexpr int kDpfBrush = 7;               // outline brush and block reference
constexpr int kDpfReversedFill = 9;        // a fill's aperture, reversed
// A soft limit: the length is tested after a statement is written, so a line can run past it but a
// statement is not split.
constexpr int kDpfWrapColumn = 61;         // a point statement ends the line here
constexpr std::int32_t kDpfFrameMargin = 2540000;  // the frame's growth each way
// Differs from every number the writer gives out, so the first selection after a reset is written.
constexpr int kDpfNoAperture = -11;        // nothing selected at a layer start
constexpr double kDpfAngleTol = 0.001;
constexpr int kDpfLine = 1, kDpfRect = 2, kDpfCircleItem = 4, kDpfArc = 8, kDpfText = 16, kDpfPoly = 32;

// Shared by all functions below and replaced whole by dpf_begin, so two exports cannot be
// interleaved.
struct DpfWriter {
    AppState* app = nullptr;
    std::FILE* out = nullptr;
    int unit = 0;          // 0 mils, 1 millimetres
    int resolution = 100;  // steps per unit; 1 .. 10000
    int line_length = 0;
    // True while last_x and last_y hold the point just written and the next one may leave out an
    // unchanged coordinate. Whatever selects or redefines an aperture has to clear it.
    bool in_sequence = false;
    // Kept relative to the origin, as written, not in database coordinates.
    std::int32_t last_x = 0, last_y = 0;
    std::int32_t origin_x = 0, origin_y = 0;
    int current = kDpfNoAperture;
    // The first write failure sticks here: dpf_raw writes nothing afterwards, so callers need to
    // look at the status only at the end.
    int error = 0;
    int polarity = 1;
    std::vector<std::uint8_t> used;  // per table index: 0 unused, 2 used, 1 defined
    // lines with a width of their own: a round aperture per width, numbered
    // above the table's
    std::map<std::int32_t, int> widths;
    bool donut_known = false;
    std::int32_t donut_outer = 0, donut_inner = 0;
    // the outline block's last brush (width, clear), -1 none
    std::int32_t brush_width = -1;
    bool brush_clear = false;
    // Meaningful only while has_extents is true; clearing that flag is enough to start a new box.
    Box extents{};
    bool has_extents = false;
};

DpfWriter g_dpf;

// ---- text elements ----

void dpf_raw(const char* text)
{
    if (g_dpf.error || !g_dpf.out)
        return;
    std::size_t n = std::strlen(text);
    if (n && std::fwrite(text, 1, n, g_dpf.out) != n) {
        g_dpf.error = gbr_write_error(1);
        return;
    }
    // The length counts from the last line break in the text, or adds to the running line when
    // there is none. dpf_wrap depends on it, so output has to pass through here.
    const char* nl = std::strrchr(text, '\n');
    g_dpf.line_length = nl ? int(std::strlen(nl + 1)) : g_dpf.line_length + int(n);
}

void dpf_newline()
{
    dpf_raw("\n");
}

void dpf_wrap()
{
    if (g_dpf.line_length >= kDpfWrapColumn)
        dpf_newline();
}

// Counts the tens in the resolution, at most four: 100 gives 2, 10000 gives 4, and anything below
// 10 gives 0.
int dpf_decimals(int resolution)
{
    int d = 0;
    for (int r = resolution; r >= 10 && d < 4; r /= 10)
        ++d;
    return d;
}

// A database length in the DPF unit: seven decimals, trailing zeros beyond
// the resolution's decimals removed (and the point when none is left).
void dpf_number_text(double value, char* text, std::size_t size)
{
    // There are 12700 database units to a mil and 500000 to a millimetre. With mils and resolution
    // 100, 6350 becomes "0.5000000" and is trimmed to "0.50"; with resolution 1, 12700 ends as
    // "1".
    double units = g_dpf.unit == 1 ? value / 500000.0 : value / 12700.0;
    std::snprintf(text, size, "%.7f", units);
    // A tiny negative value prints as minus zero; the sign is dropped.
    if (std::strcmp(text, "-0.0000000") == 0)
        std::snprintf(text, size, "%.7f", 0.0);
    char* point = std::strchr(text, '.');
    if (!point)
        return;
    int keep = dpf_decimals(g_dpf.resolution);
    char* end = text + std::strlen(text);
    // Only zeros are removed and nothing is rounded here, so a value that does not come out even
    // keeps up to seven decimals whatever the resolution.
    while (end > point + 1 + keep && end[-1] == '0')
        *--end = '\0';
    if (end == point + 1)
        *point = '\0';
}

void dpf_number(double value)
{
    char text[64];
    dpf_number_text(value, text, sizeof text);
    dpf_raw(text);
}

void dpf_pair(double a, double b)
{
    dpf_number(a);
    dpf_raw(",");
    dpf_number(b);
}

// x "," y relative to the origin: both at a sequence start, else only what
// changed.
void dpf_point(const char* tag, std::int32_t x, std::int32_t y)
{
    dpf_raw(tag);
    std::int32_t rx = x - g_dpf.origin_x, ry = y - g_dpf.origin_y;
    if (!g_dpf.in_sequence) {
        dpf_pair(rx, ry);
    } else {
        if (rx != g_dpf.last_x)
            dpf_number(rx);
        dpf_raw(",");
        if (ry != g_dpf.last_y)
            dpf_number(ry);
    }
    g_dpf.in_sequence = true;
    g_dpf.last_x = rx;
    g_dpf.last_y = ry;
    dpf_wrap();
}

void dpf_move(std::int32_t x, std::int32_t y)
{
    g_dpf.in_sequence = false;
    dpf_point("M", x, y);
}

// The centre and end are always written in full, relative to the origin. They bypass last_x and
// last_y, so the sequence is ended and the next point gives both coordinates. Equal start and end
// stand for a full circle, as dpf_text uses it.
void dpf_arc(DbPoint start, DbPoint centre, DbPoint end)
{
    dpf_move(start.x, start.y);
    dpf_raw("C");
    dpf_pair(double(centre.x) - g_dpf.origin_x, double(centre.y) - g_dpf.origin_y);
    dpf_raw(",");
    dpf_pair(double(end.x) - g_dpf.origin_x, double(end.y) - g_dpf.origin_y);
    dpf_wrap();
    g_dpf.in_sequence = false;
}

// The first vertex is a move and the rest are draws, so each list starts afresh with both
// coordinates, whatever was written before it.
void dpf_path(ListHead* vertices)
{
    bool first = true;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        if (first)
            dpf_move(v->x, v->y);
        else
            dpf_point("D", v->x, v->y);
        first = false;
    }
}

// Does nothing when the number is already current. Code that redefines a fixed aperture therefore
// sets current itself, or a later selection could be wrongly skipped.
void dpf_select_number(int number)
{
    if (number == g_dpf.current)
        return;
    char text[40];
    std::snprintf(text, sizeof text, "A%d ", number);
    dpf_newline();
    dpf_raw(text);
    dpf_newline();
    g_dpf.current = number;
    g_dpf.in_sequence = false;
}

void dpf_select(int index)
{
    dpf_select_number(index + kDpfAperBase);
}

void dpf_contour(const char* word)
{
    dpf_newline();
    dpf_raw(word);
    g_dpf.in_sequence = false;
}

void dpf_comment(const char* text)
{
    dpf_raw(";   ");
    dpf_raw(text ? text : "");
    dpf_newline();
}

// Widths are numbered only by dpf_scan; one it has not met gives -1, and dpf_select_stroke then
// refuses the item.
int dpf_own_width_number(std::int32_t width)
{
    auto it = g_dpf.widths.find(width);
    return it == g_dpf.widths.end() ? -1 : it->second;
}

// Selects what a stroked item is drawn with: its aperture, or the round
// aperture of its own width; false when there is none.
bool dpf_select_stroke(const WalkDesc* desc)
{
    // A negative width means that the item is drawn with a table aperture; zero or more is a width
    // of its own.
    if (desc->width < 0) {
        dpf_select(desc->aperture);
        return true;
    }
    int own = dpf_own_width_number(desc->width);
    if (own < 0)
        return false;
    dpf_select_number(own);
    return true;
}

// ---- the scan pass ----

void dpf_grow(std::int64_t minx, std::int64_t maxy, std::int64_t maxx, std::int64_t miny)
{
    auto clamp = [](std::int64_t v) { return std::int32_t(v < -715000000 ? -715000000 : v > 715000000 ? 715000000 : v); };
    Box b{clamp(minx), clamp(maxy), clamp(maxx), clamp(miny)};
    if (!g_dpf.has_extents) {
        g_dpf.extents = b;
        g_dpf.has_extents = true;
        return;
    }
    Box& e = g_dpf.extents;
    e.minx = b.minx < e.minx ? b.minx : e.minx;
    e.miny = b.miny < e.miny ? b.miny : e.miny;
    e.maxx = b.maxx > e.maxx ? b.maxx : e.maxx;
    e.maxy = b.maxy > e.maxy ? b.maxy : e.maxy;
}

// indices outside the table are not aperture references: left alone
bool dpf_mark(int index)
{
    ApertureTable* t = g_dpf.app ? g_dpf.app->apertures : nullptr;
    if (index < 0 || index >= int(g_dpf.used.size()) || !apt_table_valid_index(t, index))
        return false;
    if (!g_dpf.used[std::size_t(index)])
        g_dpf.used[std::size_t(index)] = 2;
    return true;
}

// The aperture's box is relative to its centre, so it is shifted to the flash position. An
// aperture without a box leaves the extents as they were.
void dpf_grow_by_aperture(int index, std::int32_t x, std::int32_t y)
{
    Box b{};
    Aperture* a = apt_table_get(g_dpf.app->apertures, index);
    if (!a || !apt_extent_box(a, &b))
        return;
    dpf_grow(std::int64_t(x) + b.minx, std::int64_t(y) + b.maxy, std::int64_t(x) + b.maxx, std::int64_t(y) + b.miny);
}

bool dpf_panel_walk(int panel)
{
    return panel != 0;
}

int dpf_items_first(LayerRec* layer, int panel, ItemWalk** cursor, WalkDesc* desc)
{
    return dpf_panel_walk(panel) ? walk_items_first_panel(g_dpf.app, layer, cursor, desc)
                                 : walk_items_first(g_dpf.app, layer, cursor, desc);
}

int dpf_flash_first(LayerRec* layer, int panel, FlashWalk** cursor, WalkFlash* out)
{
    return dpf_panel_walk(panel) ? walk_flash_first_panel(g_dpf.app, layer, cursor, out)
                                 : walk_flash_first(g_dpf.app, layer, cursor, out);
}

// Writes nothing; it collects what has to be known before the data: used apertures, own widths and
// extents. The used marks restart on each call, but the widths keep their numbers and the extents
// go on growing, which is how a composite gathers all its members. A caller that wants one layer's
// box clears has_extents first.
void dpf_scan(LayerRec* layer, int panel)
{
    AppState* app = g_dpf.app;
    std::fill(g_dpf.used.begin(), g_dpf.used.end(), 0);
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int s = dpf_flash_first(layer, panel, &flashes, &f); s == kWalkDelivered;
         s = walk_flash_next(app, flashes, &f))
        if (dpf_mark(f.aperture))
            dpf_grow_by_aperture(f.aperture, f.x, f.y);
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int s = dpf_items_first(layer, panel, &items, desc); s == kWalkDelivered;
         s = walk_items_next(app, items, desc)) {
        Box b{};
        // When no exact extents can be had, the box that came with the item is used instead.
        if (walk_desc_extents(&b, app, desc))
            dpf_grow(b.minx, b.maxy, b.maxx, b.miny);
        else
            dpf_grow(desc->box.minx, desc->box.maxy, desc->box.maxx, desc->box.miny);
        bool stroked = desc->kind == kDpfLine || desc->kind == kDpfRect || desc->kind == kDpfArc ||
                       desc->kind == kDpfText;
        // Circles and polygons are left out: a circle is flashed as a donut that carries its own
        // sizes, so it needs no round aperture for its width.
        if (desc->width < 0) {
            dpf_mark(desc->aperture);
        } else if (stroked && !g_dpf.widths.count(desc->width)) {
            // Own widths follow the whole table, used or not. With a table of 200 entries, A10 to
            // A209 belong to the table, the first new width becomes A210 and the second A211.
            int number = kDpfAperBase + int(g_dpf.used.size()) + int(g_dpf.widths.size());
            g_dpf.widths[desc->width] = number;
        }
        // A stroke-filled polygon is made of lines and pads with apertures of their own; they are
        // marked here so that dpf_definitions defines them before dpf_stroke_fill selects them.
        if (desc->kind == kDpfPoly && desc->subtype == 1) {
            WalkDesc stroke{};
            for (int k = walk_poly_fill_line_first(app, items, &stroke); k == kWalkDelivered;
                 k = walk_poly_fill_line_next(app, items, &stroke))
                dpf_mark(stroke.aperture);
            WalkFlash pad{};
            for (int k = walk_poly_fill_pad_first(app, items, &pad); k == kWalkDelivered;
                 k = walk_poly_fill_pad_next(app, items, &pad))
                dpf_mark(pad.aperture);
        }
    }
    delete desc;
}

// ---- aperture definitions ----

void dpf_define(int index)
{
    char text[40];
    std::snprintf(text, sizeof text, "A%d=", index + kDpfAperBase);
    dpf_newline();
    dpf_raw(text);
    int status = 1;
    apt_recognise(apt_table_get(g_dpf.app->apertures, index), &status);
    dpf_wrap();
}

// Has to follow dpf_scan and precede the data, since it defines just what the scan marked. The map
// hands out widths in ascending order, so their numbers, given in order of discovery, need not
// ascend in the file.
void dpf_definitions()
{
    for (std::size_t i = 0; i < g_dpf.used.size(); ++i)
        if (g_dpf.used[i]) {
            g_dpf.used[i] = 1;
            dpf_define(int(i));
        }
    for (const auto& [width, number] : g_dpf.widths) {
        char text[40];
        std::snprintf(text, sizeof text, "A%d=C,", number);
        dpf_newline();
        dpf_raw(text);
        dpf_number(width);
        dpf_wrap();
    }
}

// ---- the design data ----

void dpf_frame(const Box& e)
{
    dpf_newline();
    dpf_raw("A4=R,");
    // The margin is added once to the width and once to the height, so each edge moves out by half
    // of it: 1270000 units, or 100 mils.
    dpf_pair(double(e.maxx) - e.minx + kDpfFrameMargin, double(e.maxy) - e.miny + kDpfFrameMargin);
    g_dpf.in_sequence = false;
    // A rectangle is flashed by its centre. The sums are made in 64 bits so that they cannot
    // overflow before the halving.
    dpf_point("F", std::int32_t((std::int64_t(e.minx) + e.maxx) / 2), std::int32_t((std::int64_t(e.miny) + e.maxy) / 2));
    dpf_newline();
    g_dpf.current = kDpfFrame;
}

void dpf_circle(const WalkDesc* desc)
{
    Aperture* a = desc->width < 0 ? apt_table_get(g_dpf.app->apertures, desc->aperture) : nullptr;
    std::int32_t size = desc->width < 0 ? apt_size_x(a) : desc->width;
    std::int64_t d = 2 * std::int64_t(desc->radius);
    // The ring is the circle's line seen as a donut: radius 100 with width 20 gives 220 outside
    // and 180 inside. Radius 5 with the same width gives 30 and -10, and the inner size becomes 0.
    std::int64_t outer = size + d, inner = d - size;
    // a circle narrower than its aperture has no hole
    if (inner < 0)
        inner = 0;
    bool repeat = g_dpf.donut_known && g_dpf.donut_outer == outer && g_dpf.donut_inner == inner;
    if (!(repeat && g_dpf.polarity == 1)) {
        dpf_newline();
        dpf_raw("A5=D,");
        dpf_pair(double(outer), double(inner));
        if (g_dpf.polarity == -1)
            dpf_raw(",REVERSE ");
        g_dpf.donut_known = true;
        g_dpf.donut_outer = std::int32_t(outer);
        g_dpf.donut_inner = std::int32_t(inner);
    }
    g_dpf.current = kDpfCircle;
    g_dpf.in_sequence = false;
    dpf_point("F", desc->centre.x, desc->centre.y);
}

// One contour statement covers a polygon and its voids, each void starting with its own move.
// Items of other kinds are passed over, so dpf_text can hand in its mixed list. A null list writes
// nothing.
void dpf_polygon_items(ListHead* polys, const char* contour)
{
    for (Item* poly = polys ? itm_first(polys) : nullptr; poly; poly = itm_next(poly)) {
        if (itm_kind(poly) != kDpfPoly)
            continue;
        dpf_contour(contour);
        dpf_path(itm_vertices(poly));
        ListHead* voids = itm_poly_voids(poly);
        for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole))
            dpf_path(itm_vertices(hole));
    }
}

// Breaks the text into strokes and draws them with the text's own aperture or width, not with
// anything stored in the strokes. Polygons among them go last, as contours. The stroke list
// belongs to this function and is released at the end.
void dpf_text(const WalkDesc* desc, const char* primary)
{
    ListHead* strokes = gbr_stroke_walk_text(g_dpf.app, desc);
    if (!strokes)
        return;
    for (Item* s = itm_first(strokes); s; s = itm_next(s)) {
        switch (itm_kind(s)) {
        case kDpfLine:
            if (dpf_select_stroke(desc))
                dpf_path(itm_vertices(s));
            break;
        case kDpfArc: {
            DbPoint c{}, a{}, b{};
            std::int32_t r = 0;
            itm_arc_get(s, &c, &r, &a, &b);
            if (dpf_select_stroke(desc))
                dpf_arc(a, c, b);
            break;
        }
        case kDpfCircleItem: {
            DbPoint c{};
            std::int32_t r = 0;
            itm_circle_get(s, &c, &r);
            // The full circle starts and ends at its rightmost point.
            DbPoint p{c.x + r, c.y};
            if (dpf_select_stroke(desc))
                dpf_arc(p, c, p);
            break;
        }
        default:
            break;
        }
    }
    dpf_polygon_items(strokes, primary);
    txt_strokes_free(g_dpf.app, strokes);
}

// Fill lines and fill pads of a stroke-filled polygon, each with its own
// aperture selected (or, in a panel's reversed block, its reversed
// definition whenever the D-code changes).
void dpf_stroke_fill(ItemWalk* cursor, bool reversed)
{
    AppState* app = g_dpf.app;
    int last_reversed = -1;
    // All reversed fills share A9, which is redefined whenever the index changes: indices 3, 3, 5
    // write two definitions. The remembered index is local to the call, so each polygon begins
    // with a definition of its own.
    auto pick = [&](int index) {
        if (!reversed) {
            dpf_select(index);
            return;
        }
        if (index == last_reversed)
            return;
        char text[40];
        std::snprintf(text, sizeof text, "A%d=", kDpfReversedFill);
        dpf_newline();
        dpf_raw(text);
        int status = 1;
        apt_recognise(apt_table_get(app->apertures, index), &status);
        dpf_raw(",REVERSE ");
        dpf_wrap();
        last_reversed = index;
        g_dpf.current = kDpfReversedFill;
        g_dpf.in_sequence = false;
    };
    WalkDesc stroke{};
    for (int k = walk_poly_fill_line_first(app, cursor, &stroke); k == kWalkDelivered;
         k = walk_poly_fill_line_next(app, cursor, &stroke)) {
        pick(stroke.aperture);
        // The cursor hands out a copy of the vertices, which has to be freed here for every line.
        ListHead* v = walk_fill_item_vertices_copy(cursor);
        dpf_path(v);
        if (v)
            vtx_list_free(v, 1);
    }
    WalkFlash pad{};
    for (int k = walk_poly_fill_pad_first(app, cursor, &pad); k == kWalkDelivered;
         k = walk_poly_fill_pad_next(app, cursor, &pad)) {
        pick(pad.aperture);
        dpf_point("F", pad.x, pad.y);
    }
}

// Writes the item the cursor stands on. The cursor must still be at the item desc describes,
// because vertices and fills are fetched through it. Kinds and polygon subtypes not named here
// write nothing.
void dpf_item(const WalkDesc* desc, ItemWalk* cursor, const char* primary)
{
    switch (desc->kind) {
    case kDpfLine: {
        if (!dpf_select_stroke(desc))
            return;
        ListHead* v = walk_item_vertices_copy(cursor);
        dpf_path(v);
        if (v)
            vtx_list_free(v, 1);
        return;
    }
    case kDpfRect: {
        const Box& r = desc->rect;
        if (!dpf_select_stroke(desc))
            return;
        // The fifth point repeats the first to close the outline.
        dpf_move(r.minx, r.miny);
        dpf_point("D", r.maxx, r.miny);
        dpf_point("D", r.maxx, r.maxy);
        dpf_point("D", r.minx, r.maxy);
        dpf_point("D", r.minx, r.miny);
        return;
    }
    case kDpfCircleItem:
        dpf_circle(desc);
        return;
    case kDpfArc:
        if (dpf_select_stroke(desc))
            dpf_arc(desc->start, desc->centre, desc->end);
        return;
    case kDpfText:
        dpf_text(desc, primary);
        return;
    case kDpfPoly:
        // Subtype 0 is written as contours from a polygon list owned here; subtype 1 as its
        // separate fill lines and pads.
        if (desc->subtype == 0) {
            ListHead* polys = gbr_walk_polygon_list(g_dpf.app, cursor);
            dpf_polygon_items(polys, primary);
            if (polys)
                itm_list_free(polys);
        } else if (desc->subtype == 1) {
            dpf_stroke_fill(cursor, false);
        }
        return;
    default:
        return;
    }
}

void dpf_flashes(LayerRec* layer, int panel)
{
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int s = dpf_flash_first(layer, panel, &flashes, &f); s == kWalkDelivered;
         s = walk_flash_next(g_dpf.app, flashes, &f)) {
        // An index outside the table has no definition to select, so the flash is passed over, as
        // dpf_mark passes it over in the scan.
        if (f.aperture < 0 || f.aperture >= int(g_dpf.used.size()))
            continue;
        dpf_select(f.aperture);
        dpf_point("F", f.x, f.y);
    }
}

void dpf_design_data(LayerRec* layer, const char* primary)
{
    dpf_flashes(layer, 0);
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int s = walk_items_first(g_dpf.app, layer, &items, desc); s == kWalkDelivered;
         s = walk_items_next(g_dpf.app, items, desc))
        dpf_item(desc, items, primary);
    delete desc;
}

// The panel's own data: polygons of the image phase first, then flashes,
// then every other item.
void dpf_panel_data(LayerRec* layer, const char* primary, const char* secondary)
{
    AppState* app = g_dpf.app;
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int s = walk_items_first_panel(app, layer, &items, desc); s == kWalkDelivered;
         s = walk_items_next(app, items, desc)) {
        if (desc->kind == kDpfPoly && desc->subtype == 0) {
            ListHead* polys = gbr_walk_polygon_list(app, items);
            dpf_polygon_items(polys, primary);
            if (polys)
                itm_list_free(polys);
        } else if (desc->kind == kDpfPoly && desc->subtype == 1) {
            // With this flag the polygon is built in layers: its outline as a contour, then the
            // fill lines and pads in reverse, then the fill polygons with the contour word of
            // opposite polarity. The outline has to come first, since the later parts are taken
            // out of it.
            if (desc->poly_flags & 4) {
                ListHead* outline = walk_item_vertices_copy(items);
                dpf_contour(primary);
                dpf_path(outline);
                if (outline)
                    vtx_list_free(outline, 1);
                dpf_stroke_fill(items, true);
                dpf_contour(secondary);
                WalkDesc fill{};
                for (int k = walk_poly_fill_poly_first(app, items, &fill); k == kWalkDelivered;
                     k = walk_poly_fill_poly_next(app, items, &fill)) {
                    ListHead* v = walk_fill_item_vertices_copy(items);
                    dpf_path(v);
                    if (v)
                        vtx_list_free(v, 1);
                }
            } else {
                dpf_stroke_fill(items, false);
            }
        } else if (desc->kind == kDpfLine && desc->width < 0) {
            dpf_item(desc, items, primary);
        }
    }
    dpf_flashes(layer, 1);
    for (int s = walk_items_first_panel(app, layer, &items, desc); s == kWalkDelivered;
         s = walk_items_next(app, items, desc)) {
        // This test has to match what the first pass handles; if the two drift apart, items are
        // written twice or lost.
        bool done = desc->kind == kDpfPoly || (desc->kind == kDpfLine && desc->width < 0);
        if (!done)
            dpf_item(desc, items, primary);
    }
    delete desc;
}

void dpf_step_images()
{
    PanelModel* panel = g_dpf.app->panel;
    for (StepImage* im = panel ? pnl_first_image(panel) : nullptr; im; im = pnl_image_next(im)) {
        dpf_newline();
        // Each image redefines A7 as a reference to the design block, so dpf_write_layer writes
        // that block first. The 7 and the 2 are literal here and have to agree with kDpfBrush and
        // kDpfDesignBlock.
        dpf_raw("A7=B,A2");
        double angle = pnl_image_angle(im);
        // An angle within 0.001 of 0 or 360 counts as unrotated and is left out.
        if (std::fabs(angle) > kDpfAngleTol && std::fabs(angle - 360.0) > kDpfAngleTol) {
            char text[48];
            std::snprintf(text, sizeof text, "%.1f", angle);
            // The angle is rounded to one decimal and then cut at the point: 89.97 becomes "90.0"
            // and gives 90, while 89.5 gives 89.
            if (char* point = std::strchr(text, '.'))
                *point = '\0';
            dpf_raw(",R=");
            dpf_raw(text);
            dpf_raw(" ");
        }
        g_dpf.current = kDpfBrush;
        g_dpf.in_sequence = false;
        DbPoint at = pnl_image_offset(im);
        dpf_point("F", at.x, at.y);
    }
}

// ---- the outline block ----

void dpf_brush(std::int32_t width, bool clear)
{
    // A definition is saved only when the last brush and the new one are both dark and equally
    // wide. A clear brush is written out each time.
    if (!clear && !g_dpf.brush_clear && g_dpf.brush_width == width)
        return;
    dpf_newline();
    dpf_raw("A7=C,");
    dpf_number(width);
    if (clear)
        dpf_raw(",REVERSE ");
    g_dpf.brush_width = width;
    g_dpf.brush_clear = clear;
    g_dpf.in_sequence = false;
}

// Rounded half away from zero.
std::int32_t dpf_round(double v)
{
    // Negative values are rounded by their size, so -2.5 gives -3 just as 2.5 gives 3.
    return std::int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Writes one segment as a closed four-cornered contour with square ends flush with its end points.
// From (0,0) to (0,100) with width 20 the offset is (10,0), and the corners are (10,0), (-10,0),
// (-10,100) and (10,100).
void dpf_segment_contour(DbPoint a, DbPoint b, std::int32_t width, bool clear)
{
    DbPoint p = a, q = b;
    // Starting from the lower end gives a sloping or vertical segment the same contour whichever
    // way it was drawn.
    if (b.y < a.y) {
        p = b;
        q = a;
    }
    double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    double len = std::sqrt(dx * dx + dy * dy);
    // A segment of no length keeps a zero offset, which avoids a division by zero; its corners all
    // fall on one point.
    DbPoint o{0, 0};
    if (len > 0)
        o = DbPoint{dpf_round(dy * (width / 2.0) / len), dpf_round(-dx * (width / 2.0) / len)};
    dpf_contour(clear ? "a3=contour,reverse " : "a3=contour ");
    dpf_move(p.x + o.x, p.y + o.y);
    dpf_point("D", p.x - o.x, p.y - o.y);
    dpf_point("D", q.x - o.x, q.y - o.y);
    dpf_point("D", q.x + o.x, q.y + o.y);
    dpf_point("D", p.x + o.x, p.y + o.y);
}

void dpf_outline_item(Item* it)
{
    bool clear = (it->flags & 0x02) != 0;
    switch (itm_kind(it)) {
    case kDpfLine: {
        ListHead* v = itm_vertices(it);
        // Without flag 0x80 each segment becomes a contour of its own, so a line with a single
        // vertex writes nothing. With the flag the whole path is drawn with the round brush.
        if (!(it->flags & 0x80)) {
            VertexNode* prev = nullptr;
            for (VertexNode* n = vtx_first(v); n; n = vtx_next(n)) {
                if (prev)
                    dpf_segment_contour(DbPoint{prev->x, prev->y}, DbPoint{n->x, n->y}, it->width, clear);
                prev = n;
            }
            return;
        }
        dpf_brush(it->width, clear);
        dpf_path(v);
        return;
    }
    case kDpfRect: {
        const ItemRect& r = it->u.rect;
        dpf_newline();
        // The rectangle takes over A7, the brush's number. That is why brush_width goes back to -1
        // below: the next line or circle must define its brush again.
        dpf_raw("A7=R,");
        dpf_pair(double(r.maxx) - r.minx, double(r.maxy) - r.miny);
        if (clear)
            dpf_raw(",REVERSE ");
        g_dpf.in_sequence = false;
        dpf_point("F", std::int32_t((std::int64_t(r.minx) + r.maxx) / 2),
                  std::int32_t((std::int64_t(r.miny) + r.maxy) / 2));
        g_dpf.brush_width = -1;
        return;
    }
    case kDpfCircleItem:
        dpf_brush(2 * it->u.circle.r, clear);
        // dpf_brush leaves the sequence running when it keeps the old brush, so it is ended here
        // to have the centre written in full.
        g_dpf.in_sequence = false;
        dpf_point("F", it->u.circle.cx, it->u.circle.cy);
        return;
    case kDpfArc: {
        const ItemArc& a = it->u.arc;
        dpf_brush(it->width, clear);
        dpf_arc(DbPoint{a.sx, a.sy}, DbPoint{a.cx, a.cy}, DbPoint{a.ex, a.ey});
        return;
    }
    case kDpfPoly: {
        dpf_contour(clear ? "a3=contour,reverse " : "a3=contour ");
        dpf_path(itm_vertices(it));
        ListHead* voids = itm_poly_voids(it);
        for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole))
            dpf_path(itm_vertices(hole));
        return;
    }
    default:
        return;
    }
}

void dpf_rotation(double angle)
{
    if (std::fabs(angle) <= kDpfAngleTol)
        return;
    char text[32];
    // Whole degrees only: 44.6 is written as ",R=45 ".
    std::snprintf(text, sizeof text, ",R=%d ", int(dpf_round(angle)));
    dpf_raw(text);
}

int dpf_status()
{
    return g_dpf.error;
}

// The layer's or composite members' extents for the header.
void dpf_layer_extents(LayerRec* layer, int panel)
{
    dpf_scan(layer, panel);
}

}  // namespace

// ---- the shapes' definition texts ----

int aptxt_write_circle(std::int32_t diameter)
{
    dpf_raw("C,");
    dpf_number(diameter);
    return dpf_status();
}

int aptxt_write_square(std::int32_t side, double rotation)
{
    dpf_raw("S,");
    dpf_number(side);
    dpf_rotation(rotation);
    return dpf_status();
}

int aptxt_write_rect(std::int32_t width, std::int32_t height, double rotation)
{
    dpf_raw("R,");
    dpf_pair(width, height);
    dpf_rotation(rotation);
    return dpf_status();
}

int aptxt_write_oblong(std::int32_t width, std::int32_t height, double rotation)
{
    dpf_raw("BO,");
    dpf_pair(width, height);
    dpf_raw(",R=");
    // The radius is half the shorter side, so 100 by 40 gets 20 and its short ends become half
    // circles.
    dpf_number((width < height ? width : height) / 2.0);
    dpf_rotation(rotation);
    return dpf_status();
}

int aptxt_write_octagon(std::int32_t width, double rotation)
{
    dpf_raw("BO,");
    dpf_pair(width, width);
    dpf_raw(",S=");
    // The product is cut to a whole database unit before it is converted: a width of 100000 gives
    // 29289.
    dpf_number(double(std::int32_t(width * 0.29289321881346064)));
    dpf_rotation(rotation);
    return dpf_status();
}

int aptxt_write_donut(std::int32_t outer, std::int32_t inner)
{
    dpf_raw("D,");
    dpf_pair(outer, inner);
    return dpf_status();
}

int aptxt_write_items(ListHead* items)
{
    dpf_raw("block,(");
    // No brush is carried into the block, so its first line or circle writes a definition inside
    // the parentheses.
    g_dpf.brush_width = -1;
    g_dpf.brush_clear = false;
    int saved = g_dpf.current;
    for (Item* it = items ? itm_first(items) : nullptr; it; it = itm_next(it))
        dpf_outline_item(it);
    dpf_raw(")");
    g_dpf.current = saved;
    // The points inside the block have changed last_x and last_y, so the next point outside starts
    // in full.
    g_dpf.in_sequence = false;
    return dpf_status();
}

// ---- the writer ----

int dpf_begin(AppState* state, std::FILE* stream)
{
    g_dpf = DpfWriter{};
    g_dpf.app = state;
    g_dpf.out = stream;
    try {
        g_dpf.used.assign(std::size_t(apt_table_capacity(state ? state->apertures : nullptr)), 0);
    } catch (...) {
        return 2;
    }
    const Settings* s = state ? state->settings : nullptr;
    g_dpf.unit = s && s->unit_system == 1 ? 1 : 0;
    int res = s ? s->resolution : 100;
    g_dpf.resolution = res < 1 ? 1 : res > 10000 ? 10000 : res;
    return 0;
}

// The stream is only let go, not closed; that is left to the caller. With out null, further
// writing calls do nothing.
void dpf_end()
{
    g_dpf.used.clear();
    g_dpf.used.shrink_to_fit();
    g_dpf.widths.clear();
    g_dpf.out = nullptr;
}

namespace {

// Begins the export itself through dpf_begin, so a header function has to be called before any
// frame or layer.
int dpf_header_start(AppState* state, std::FILE* stream, const char* what)
{
    if (dpf_begin(state, stream) != 0)
        return 2;
    dpf_comment("");
    dpf_comment(out_version_line(state));
    char database[kPathSize + 16];
    const char* name = app_design_file_name();
    std::snprintf(database, sizeof database, "Database: %s", name && *name ? name : "(Untitled)");
    dpf_comment(database);
    dpf_comment(what);
    dpf_comment("");
    dpf_raw(g_dpf.unit == 1 ? "U=MM" : "U=MIL");
    dpf_newline();
    return 0;
}

void dpf_header_extents()
{
    Box e = g_dpf.has_extents ? g_dpf.extents : Box{0, 0, 0, 0};
    dpf_raw("X");
    // The order is least and greatest x, then least and greatest y, not two corner points. The
    // origin is not subtracted. An empty scan gives zeros.
    dpf_pair(e.minx, e.maxx);
    dpf_raw(" Y");
    dpf_pair(e.miny, e.maxy);
}

}  // namespace

int dpf_header_layer(AppState* state, std::FILE* stream, LayerRec* layer, int panel)
{
    char what[96];
    // Layer numbers are stored from zero and shown from one; 0 stands for no layer.
    std::snprintf(what, sizeof what, "Layer %d: %s", layer ? lyr_number(layer) + 1 : 0, layer ? lyr_name(layer) : "");
    if (dpf_header_start(state, stream, what) != 0)
        return 2;
    if (layer)
        dpf_layer_extents(layer, panel);
    dpf_header_extents();
    return dpf_status();
}

int dpf_header_composite(AppState* state, std::FILE* stream, Composite* composite, int panel)
{
    char what[96];
    std::snprintf(what, sizeof what, "Composite: %s", composite ? comp_name(composite) : "");
    if (dpf_header_start(state, stream, what) != 0)
        return 2;
    // has_extents is not cleared between members, so the header box spans them all. Members with a
    // negative number or without an existing layer are skipped.
    for (CompositeLayer* e = composite ? comp_layer_first(composite) : nullptr; e; e = comp_layer_next(e))
        if (LayerRec* l = comp_layer_number(e) >= 0 ? lyr_find_existing(state->current_list, comp_layer_number(e))
                                                    : nullptr)
            dpf_layer_extents(l, panel);
    dpf_header_extents();
    // The frame needs the combined box, so it can only be written after all members are scanned;
    // an empty composite gets none.
    if (composite && comp_effective_background(composite) == 1 && g_dpf.has_extents)
        dpf_frame(g_dpf.extents);
    return dpf_status();
}

int dpf_frame_layer(AppState*, LayerRec* layer, int panel)
{
    if (!g_dpf.out || !layer)
        return 0;
    // Cleared so that the frame fits this layer alone and not what the header had gathered. A
    // layer with nothing on it gets no frame.
    g_dpf.has_extents = false;
    dpf_scan(layer, panel);
    if (g_dpf.has_extents)
        dpf_frame(g_dpf.extents);
    return dpf_status();
}

// Writes one layer in a fixed order: scan, definitions, data. Needs a header call first, since
// that supplies the stream; without a stream it returns the stored status and writes nothing.
int dpf_write_layer(AppState* state, LayerRec* layer, int polarity, int mirror, int panel)
{
    if (!g_dpf.out || !layer || !state)
        return g_dpf.error;
    // The body is written finer than the header: a resolution of 100 becomes 1000, so three
    // decimals are kept instead of two.
    if (g_dpf.resolution < 1000)
        g_dpf.resolution *= 10;
    g_dpf.polarity = polarity;
    // The primary word draws in the layer's polarity and the secondary in the opposite one, for
    // parts cut out of a polygon.
    const char* primary = polarity == -1 ? "a3=contour,reverse " : "a3=contour ";
    const char* secondary = polarity == -1 ? "a3=contour " : "a3=contour,reverse ";
    g_dpf.current = kDpfNoAperture;
    g_dpf.in_sequence = false;
    if (mirror) {
        dpf_newline();
        // Opens the mirror block; everything up to the closing parenthesis near the end,
        // definitions included, lies inside it.
        dpf_raw("A8=Block,(");
    }
    // The mirror step below uses this box, so it must hold only this layer.
    g_dpf.has_extents = false;
    dpf_scan(layer, panel);
    dpf_definitions();
    if (!panel) {
        dpf_design_data(layer, primary);
    } else {
        dpf_panel_data(layer, primary, secondary);
        dpf_newline();
        // Forgetting the selection makes the design block select its apertures anew instead of
        // relying on one chosen outside it.
        g_dpf.current = kDpfNoAperture;
        // the design's data relative to the origin the user set, if any
        const SessionState* s = state->session;
        if (s && s->relative_mode) {
            g_dpf.origin_x = s->rel_origin[kEditorCam][0];
            g_dpf.origin_y = s->rel_origin[kEditorCam][1];
        }
        char text[24];
        std::snprintf(text, sizeof text, "A%d=Block,(", kDpfDesignBlock);
        dpf_raw(text);
        dpf_design_data(layer, primary);
        dpf_raw(")");
        // The origin applies to the design block only. It has to be zero again before the step
        // images, whose offsets also go through dpf_point.
        g_dpf.origin_x = g_dpf.origin_y = 0;
        dpf_step_images();
    }
    if (mirror) {
        dpf_raw("),M=X  ");
        Box e = g_dpf.has_extents ? g_dpf.extents : Box{0, 0, 0, 0};
        g_dpf.in_sequence = false;
        // Mirroring turns x into -x, and the flash at minx + maxx moves the image back to its
        // place: extents of 100 to 300 become -300 to -100, and adding 400 gives 100 to 300 again.
        dpf_point("F", std::int32_t(std::int64_t(e.minx) + e.maxx), 0);
    }
    dpf_newline();
    return dpf_status();
}
