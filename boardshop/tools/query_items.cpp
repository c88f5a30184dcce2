// Query rows of drawn items as the CAM editors show them (lines, rectangles,
// circles, arcs, texts, polygons and their voids), of pads, vias and nets
// with the pads of a padstack per layer in the combo box, with the value formats
// and the layer and D-code row groups every query row uses. Querying an
// item makes its layer and D-code the current ones. Reads Item, TextStyle
// and the aperture table; writes the query dialog's rows.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"
#include "tools/query_rows.h"
#include "tools/tools.h"

namespace {

constexpr int kQiUnitMm = 1;
constexpr std::size_t kQiSizeText = 80;     // at most this much of an aperture's size text
constexpr double kQiAngleShown = 0.001;     // degrees: smaller aperture rotations show no row

using QiRows = QryRows;

// the unit names: messages 11 (mils), 10 (millimetres), 9 (inches) of module 2
const char* qi_unit_name(int message)
{
    // A missing message becomes an empty string, so that the %s formats always get a valid
    // pointer.
    const char* t = msg_text(2, message);
    return t ? t : "";
}

// length and area in millimetres when the current unit is metric, else
// inches; fixed decimals of the resolution
bool qi_metric(AppState* app) { return app->settings && app->settings->unit_system == kQiUnitMm; }
// Falls back to 1 without settings or with a resolution of 0 or less, so the formatters get a
// positive number.
int qi_resolution(AppState* app) { return app->settings && app->settings->resolution > 0 ? app->settings->resolution : 1; }

void qi_length(QiRows& r, const char* label, double db_units)
{
    const bool mm = qi_metric(r.app);
    // Database units per millimetre and per inch: 12700000 / 25.4 = 500000. A length of 6350000
    // units shows as 12.7 millimetres or 0.5 inches. Units other than metric all end up in inches
    // here.
    const double per = mm ? 500000.0 : 12700000.0;
    char text[96];
    std::snprintf(text, sizeof text, "%s %s", unit_format_fixed(db_units / per, qi_resolution(r.app)),
                  qi_unit_name(mm ? 10 : 9));
    r.add(label, text);
}

void qi_area(QiRows& r, const char* label, double square_db_units)
{
    const bool mm = qi_metric(r.app);
    const double per = mm ? 500000.0 : 12700000.0;
    char text[96];
    // An area needs the divisor twice, so one square millimetre is 500000 * 500000 = 2.5e11 square
    // units.
    std::snprintf(text, sizeof text, "%s Sq %s", unit_format_fixed(square_db_units / (per * per), qi_resolution(r.app)),
                  qi_unit_name(mm ? 10 : 9));
    r.add(label, text);
}

void qi_dcode_group(QiRows& r, int index)
{
    // A negative index stands for an item drawn without an aperture, so callers pass it on without
    // a test and get no rows.
    if (index < 0)
        return;
    char text[kQiSizeText + 16];
    std::snprintf(text, sizeof text, "D%d", apt_dcode_of_index(index));
    r.add("Dcode:", text);
    // An index without a table entry still shows its D-code number, but no shape or size.
    Aperture* a = apt_table_get(r.app->apertures, index);
    if (!a)
        return;
    r.add("Shape:", apt_type_name(a));
    char size[256] = "";
    apt_describe(a, size, r.app->settings->unit_system, qi_resolution(r.app));
    // Cuts the text after 80 characters. A shorter text already ends before this position, so the
    // write does not change it.
    size[kQiSizeText] = '\0';
    r.add("Size:", size);
    // The absolute value lets negative rotations through: -45 shows as "-45.00", while 0.0005
    // shows no row.
    if (std::fabs(apt_rotation(a)) > kQiAngleShown) {
        std::snprintf(text, sizeof text, "%.2f", apt_rotation(a));
        r.add("Angle:", text);
    }
}

void qi_make_current(AppState* app, LayerRec* layer, int index)
{
    // A null layer leaves the current layer alone and a negative index the current D-code, so
    // callers can change just one of the two.
    if (layer)
        lyr_make_current(app, lyr_number(layer));
    if (index >= 0 && index != apt_current_dcode(app)) {
        // This asks about the D-code that is being left, so it has to be read before
        // apt_set_current replaces it.
        const bool refill = apt_table_entry_type(app->apertures, apt_current_dcode(app)) == 0;
        apt_set_current(app, index);
        if (refill)
            apt_toolbar_show_current(app);
    }
}

void qi_layer_and_dcode(QiRows& r, LayerRec* layer, int index)
{
    // A query changes the editor's state here, before any row is written. qi_scope_rows is the
    // counterpart that only writes rows.
    qi_make_current(r.app, layer, index);
    qry_rows_layer_group(r, layer);
    qi_dcode_group(r, index);
}

// "Net:" with the net's name; nothing without a net holder
void qi_net_row(QiRows& r, NetRec** net)
{
    // Two levels of null: a null holder means the query has no net row at all, while a holder with
    // a null net gives the row without a name.
    if (net)
        r.add("Net:", *net ? net_get_name(*net) : nullptr);
}

// The sign of the area depends on the direction in which the ring runs. Taking it away lets the
// area of a void be subtracted from that of its outline, whichever way each is drawn.
double qi_ring_area(ListHead* ring) { return ring ? std::fabs(poly_signed_area(ring)) : 0.0; }

void qi_text_rows(QiRows& r, Item* item, LayerRec* layer, int index, const QryItemView* view)
{
    qi_layer_and_dcode(r, layer, index);
    if (index >= 0) {
        char text[32];
        std::snprintf(text, sizeof text, "D%d", apt_dcode_of_index(index));
        r.add("Dcode:", text);
        char size[256] = "";
        apt_describe(apt_table_get(r.app->apertures, index), size, r.app->settings->unit_system, qi_resolution(r.app));
        size[kQiSizeText] = '\0';
        r.add("Dcode Size:", size);
    } else {
        // Without an aperture qi_layer_and_dcode has written no D-code row, so these two say it in
        // words.
        r.add("Dcode:", "None");
        r.add("Dcode Size:", "Not Applicable");
    }
    DbPoint at = itm_text_origin(item);
    // A component's text is stored relative to its footprint. The view then brings the origin
    // already moved to the board, as qry_comp_text_rows prepares it.
    if (view && view->placed)
        at = DbPoint{view->origin_x, view->origin_y};
    qry_rows_point(r, "Start:", at.x, at.y);
    TextStyle* style = itm_text_style(item);
    if (!style)
        return;
    qry_rows_distance(r, "Height:", style->height);
    // The row counter goes by address, so the style rows continue after the rows above and r.row
    // ends behind them.
    qry_text_style_rows(r.app, r.dialog, &r.row, style);
}

// the ends of the segment the pick met: the second only when it differs
void qi_pick_points(QiRows& r, const QryItemView* view)
{
    if (!view || !view->pick_points || !r.app->session)
        return;
    // Four numbers, the x and y of one end and then of the other. Equal ends show as a single
    // point.
    const std::int32_t* s = r.app->session->picked_segment;
    qry_rows_point(r, "Pt:", s[0], s[1]);
    if (s[2] != s[0] || s[3] != s[1])
        qry_rows_point(r, "Pt:", s[2], s[3]);
}

// the layer an item is shown on: its own, or the one the view gives
LayerRec* qi_view_layer(const QryItemView* view, LayerRec* own) { return view && view->layer ? view->layer : own; }

const char* qi_scope_text(int scope)
{
    static const char* const kScopes[] = {"Not Defined", "All Layers", "All Electrical Layers", "All Layers of Type",
                                          "Current Layer"};
    // Any scope outside 1 to 4 reads as "Not Defined": 3 gives "All Layers of Type", 7 gives entry
    // 0.
    return kScopes[scope >= 1 && scope <= 4 ? scope : 0];
}

// the layer group when there is a layer, "Add to:", the D-code group
void qi_scope_rows(QiRows& r, LayerRec* layer, int scope, int index)
{
    // Writes rows only, the current layer and D-code stay as they are. A null layer drops the
    // layer rows and a negative index the D-code rows.
    qry_rows_layer_group(r, layer);
    r.add("Add to:", qi_scope_text(scope));
    qi_dcode_group(r, index);
}

}  // namespace

void qry_rows_point(QryRows& r, const char* label, std::int32_t x, std::int32_t y)
{
    // The settings must exist here, since the unit system is read from them directly.
    r.add(label, unit_format_xy(x, y, r.app->settings->unit_system, qi_resolution(r.app)));
}

void qry_rows_distance(QryRows& r, const char* label, std::int32_t v) { r.add(label, unit_format_db_cur_trimmed(r.app, v)); }

void qry_rows_layer_group(QryRows& r, LayerRec* layer)
{
    // Layers are optional in most callers, so null simply writes no rows.
    if (!layer)
        return;
    char text[64];
    // lyr_label is not told the size of the buffer, so this array has to hold its longest label.
    lyr_label(layer, text);
    r.add("Layer:", text);
    r.add("Layer Type:", lyr_type_name(lyr_type(layer), layer->nc_subtype));
}

int qry_font_name_cut(const char* name, char* out, int size)
{
    if (!out || size < 1)
        return 0;
    const std::size_t n = name ? std::strlen(name) : 0;
    // Names of up to 12 characters stay whole, as "Arial Narrow" does with exactly 12.
    if (n <= 12) {
        std::snprintf(out, std::size_t(size), "%s", name ? name : "");
        return 1;
    }
    // the last blank among positions 1 to 11, else 9 characters
    int cut = 9;
    // The search runs from the right to keep as many whole words as fit. "Times New Roman" has
    // blanks at 5 and 9 and becomes "Times New...". A blank at position 0 is not considered, as it
    // would leave nothing before the dots. The result has at most 11 + 3 characters.
    for (int i = 11; i >= 1; --i)
        if (name[i] == ' ') {
            cut = i;
            break;
        }
    std::snprintf(out, std::size_t(size), "%.*s...", cut, name);
    return 1;
}

int qry_text_style_rows(AppState* app, plat::HWND dialog, int* row, TextStyle* style)
{
    // Works on a copy of the row counter, which is written back only at the end. The style and the
    // row pointer must not be null.
    QiRows r{app, dialog, *row};
    const bool fitted = (style->just & kJustFitted) != 0;
    // Without a font, or with a font whose ascent and descent add up to nothing, the full height
    // stands in for the cap height.
    std::int32_t cap = style->height;
    if (FontRec* f = style->font) {
        const std::int64_t full = std::int64_t(f->ascent) + f->descent;
        // The share of the height that lies above the baseline without the leading. Height
        // 6350000, ascent 900, descent 300 and leading 180 give 6350000 * 720 / 1200 = 3810000.
        // The product is about 4.6e9, too large for 32 bits, hence the 64-bit arithmetic.
        if (full > 0)
            cap = std::int32_t(std::int64_t(style->height) * (f->ascent - f->leading) / full);
    }
    qry_rows_distance(r, "Cap Height:", cap);
    char text[64];
    if (!fitted) {
        std::snprintf(text, sizeof text, "%.2lf", style->angle);
        r.add("Angle:", text);
    }
    std::snprintf(text, sizeof text, "%.2lf", style->slant);
    r.add("Slant:", text);
    r.add("Fitted:", fitted ? "Yes" : "No");
    r.add("Mirror:", (style->flags & kStyleMirror) ? "Yes" : "No");
    qry_rows_distance(r, "Char Space:", style->char_space);
    if (!fitted) {
        qry_rows_distance(r, "Line Space:", style->line_space);
        // The flags are tested in a fixed order, so left wins over right and baseline over top and
        // bottom. No flag at all means centred. The two words are joined without a blank, as in
        // "LeftBaseline" or "CenterCenter".
        const char* h = (style->just & kJustLeft) ? "Left" : (style->just & kJustRight) ? "Right" : "Center";
        const char* v = (style->just & kJustBase) ? "Baseline"
                        : (style->just & kJustTop)  ? "Top"
                        : (style->just & kJustBottom) ? "Bottom"
                                                      : "Center";
        std::snprintf(text, sizeof text, "%s%s", h, v);
        r.add("Just.:", text);
    }
    char font[32] = "";
    qry_font_name_cut(style->font && style->font->face_name ? style->font->face_name : "", font, sizeof font);
    r.add("Font:", font);
    *row = r.row;
    return 1;
}

int qry_item_rows(AppState* app, plat::HWND dialog, int row, Item* item, int void_kind, NetRec** net,
                  const QryItemView* view)
{
    // Without an item no row is used and the caller's row comes back unchanged. The same holds
    // below for a kind that is not listed.
    if (!app || !item)
        return row;
    QiRows r{app, dialog, row};
    DrawAttr attr{};
    const int kind = itm_attr_and_kind(item, &attr);
    LayerRec* layer = qi_view_layer(view, attr.layer);
    // A width of 0 or more means that the item is drawn with that width and has no aperture. Only
    // a negative width makes its D-code valid.
    const int index = attr.width >= 0 ? -1 : attr.dcode;
    switch (kind) {
    case kItemLine:
        r.add("Type:", "Line");
        if (index < 0) {
            qry_rows_distance(r, "Width:", attr.width);
            // The index of -1 changes the current layer and keeps the current D-code, since a line
            // with its own width has none to offer.
            qi_make_current(app, layer, -1);
            qry_rows_layer_group(r, layer);
        } else {
            qi_layer_and_dcode(r, layer, index);
        }
        qi_pick_points(r, view);
        qi_length(r, "Line Length:", double(geo_polyline_length(itm_vertices(item))));
        if (index >= 0)
            qi_net_row(r, net);
        break;
    case kItemRect: {
        r.add("Type:", "Rectangle");
        qi_layer_and_dcode(r, layer, index);
        const Box b = itm_rect_box(item);
        qry_rows_point(r, "LLeft:", b.minx, b.miny);
        qry_rows_point(r, "URight:", b.maxx, b.maxy);
        break;
    }
    case kItemCircle: {
        r.add("Type:", "Circle");
        qi_layer_and_dcode(r, layer, index);
        DbPoint c{};
        std::int32_t radius = 0;
        itm_circle_get(item, &c, &radius);
        qry_rows_point(r, "Center:", c.x, c.y);
        qry_rows_distance(r, "Radius:", radius);
        break;
    }
    case kItemArc: {
        r.add("Type:", "Arc");
        qi_layer_and_dcode(r, layer, index);
        DbPoint c{}, s{}, e{};
        std::int32_t radius = 0;
        itm_arc_get(item, &c, &radius, &s, &e);
        qry_rows_point(r, "Center:", c.x, c.y);
        qry_rows_distance(r, "Radius:", radius);
        qry_rows_point(r, "Start:", s.x, s.y);
        qry_rows_point(r, "End:", e.x, e.y);
        // the counter-clockwise length, rounded half away from zero
        qi_length(r, "Arc Length:", std::round(geo_arc_length_f(c.x, c.y, s.x, s.y, e.x, e.y)));
        break;
    }
    case kItemText:
        r.add("Type:", "Text");
        qi_text_rows(r, item, layer, index, view);
        break;
    case kItemPoly: {
        r.add("Type:", void_kind ? "Polygon Void" : "Polygon");
        // the fill method of its settings; a polygon without any is raster filled
        const FillSettings* settings = poly_fill_settings(item);
        // The method is decided first because it also tells below whether the polygon can have
        // fill lines or pads to take a D-code from.
        const int method = settings ? settings->word[kFwMethod] : kFillRaster;
        r.add("Type:", method == kFillVector ? "Vector" : method == kFillOutline ? "Outline" : "Raster");
        ListHead* outline = itm_vertices(item);
        // The ring repeats its first vertex at the end, so a square has 5 vertices and 4 sides.
        const int sides = vtx_count(outline) - 1;
        char text[32];
        std::snprintf(text, sizeof text, "%d", sides);
        r.add("Border Sides:", text);
        double area = qi_ring_area(outline);
        ListHead* voids = itm_poly_void_list(item);
        // A void queried by itself shows its own outline and area. For a polygon the voids add to
        // the sides and reduce the area: an outline of 4 sides with voids of 4 and 6 gives 14
        // sides in total and 2 voids, and areas of 100, 10 and 5 leave 85.
        if (!void_kind) {
            int total = sides, count = 0;
            for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next, ++count) {
                total += vtx_count(itm_vertices(v)) - 1;
                area -= qi_ring_area(itm_vertices(v));
            }
            std::snprintf(text, sizeof text, "%d", total);
            r.add("Total Sides:", text);
            std::snprintf(text, sizeof text, "%d", count);
            r.add("Voids:", text);
        }
        // A polygon has no D-code of its own in this query. It takes that of the first fill line,
        // or of the first fill pad when there are no lines. A raster polygon or one not filled yet
        // stays at -1, so only its layer becomes current.
        int fill_dcode = -1;
        if (method == kFillVector || method == kFillOutline) {
            ListHead* draws = itm_poly_fill_line_list(item);
            ListHead* pads = itm_poly_fill_pads(item);
            if (draws && draws->first)
                fill_dcode = static_cast<Item*>(draws->first)->aperture;
            else if (pads && pads->first)
                fill_dcode = static_cast<PadNode*>(pads->first)->dcode;
        }
        qi_layer_and_dcode(r, layer, fill_dcode);
        qi_net_row(r, net);
        qi_area(r, "Polygon Area:", area);
        break;
    }
    default:
        break;
    }
    return r.row;
}

// ---- custom aperture geometry (the Cap editor) ----

namespace {

void qi_cap_polarity(QiRows& r, Item* item) { r.add("Polrty:", item->flags & 0x02 ? "Negative" : "Positive"); }
void qi_cap_ends(QiRows& r, Item* item) { r.add("Cap:", item->flags & 0x80 ? "Rnd Cap" : "No Cap"); }

// the drawn width, or the aperture's size for an item drawn with one
std::int32_t qi_cap_width(AppState* app, Item* item)
{
    // As in the other queries, a negative width says that the item is drawn with an aperture. An
    // aperture that is not in the table counts as 0.
    if (item->width >= 0)
        return item->width;
    Aperture* a = apt_table_get(app->apertures, item->aperture);
    return a ? apt_size_x(a) : 0;
}

}  // namespace

int qry_cap_item_rows(AppState* app, plat::HWND dialog, int row, Item* item, int void_kind, const QryItemView* view)
{
    if (!app || !item)
        return row;
    // These rows describe parts of an aperture, so there are no layer, D-code or net rows, and the
    // query leaves the current layer and D-code alone.
    QiRows r{app, dialog, row};
    char text[32];
    switch (itm_kind(item)) {
    case kItemLine:
        r.add("Type:", "Line");
        qry_rows_distance(r, "Width:", qi_cap_width(app, item));
        // A path of 4 vertices has 3 segments.
        std::snprintf(text, sizeof text, "%d", vtx_count(itm_vertices(item)) - 1);
        r.add("Seg:", text);
        qi_cap_polarity(r, item);
        qi_cap_ends(r, item);
        qi_pick_points(r, view);
        break;
    case kItemRect: {
        r.add("Type:", "Rectangle");
        const Box b = itm_rect_box(item);
        qry_rows_point(r, "LLeft:", b.minx, b.miny);
        qry_rows_point(r, "URight:", b.maxx, b.maxy);
        qry_rows_distance(r, "Width:", qi_cap_width(app, item));
        qi_cap_polarity(r, item);
        break;
    }
    case kItemCircle: {
        r.add("Type:", "Round");
        DbPoint c{};
        std::int32_t radius = 0;
        itm_circle_get(item, &c, &radius);
        qry_rows_point(r, "Center:", c.x, c.y);
        qry_rows_distance(r, "Radius:", radius);
        qi_cap_polarity(r, item);
        break;
    }
    case kItemArc: {
        r.add("Type:", "Arc");
        qry_rows_distance(r, "Width:", qi_cap_width(app, item));
        DbPoint c{}, s{}, e{};
        std::int32_t radius = 0;
        itm_arc_get(item, &c, &radius, &s, &e);
        qry_rows_point(r, "Center:", c.x, c.y);
        qry_rows_distance(r, "Radius:", radius);
        qry_rows_point(r, "Start:", s.x, s.y);
        qry_rows_point(r, "End:", e.x, e.y);
        qi_cap_polarity(r, item);
        qi_cap_ends(r, item);
        break;
    }
    case kItemText:
        r.add("Type:", "Text");
        break;
    case kItemPoly: {
        r.add("Type:", void_kind ? "Polygon Void" : "Polygon");
        const FillSettings* settings = poly_fill_settings(item);
        const int method = settings ? settings->word[kFwMethod] : kFillRaster;
        // Outline filling reads as "Vector" here: only two names are used, where qry_item_rows
        // uses three.
        r.add("Type:", method != kFillRaster ? "Vector" : "Raster");
        std::snprintf(text, sizeof text, "%d", vtx_count(itm_vertices(item)) - 1);
        r.add("Sides:", text);
        qi_cap_polarity(r, item);
        break;
    }
    default:
        break;
    }
    return r.row;
}

// ---- symbol geometry (the Symbol editor) ----

namespace {

// 1 when the layer scope takes in the current layer: any layer, an
// electrical one, one of the scope's type, the current one, or (own layer)
// the item's layer itself
bool qi_scope_covers(LayerRec* current, int scope, int type, LayerRec* own)
{
    // Without a current layer nothing is covered, so qi_scope_group goes on to make the item's
    // layer current.
    if (!current)
        return false;
    const int t = lyr_type(current);
    switch (scope) {
    case 1:
    case 4:
        return true;
    case 2:
        // The layer types that count as electrical for "All Electrical Layers".
        return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
    case 3:
        return t == type;
    default:
        // Without a scope from 1 to 4 only the item's own layer counts, compared by identity.
        return current == own;
    }
}

// The scope group: the item's layer made current unless its scope covers
// the current one, the editor's add-to scope and type taken from the item,
// its D-code made current; then the scope rows.
void qi_scope_group(QiRows& r, Item* item, LayerRec* layer, int index)
{
    AppState* app = r.app;
    const int scope = itm_scope(item);
    const int type = itm_scope_type(item);
    // The current layer stays when the item would also be drawn on it. An item for all electrical
    // layers whose layer has type 0 does not move the user away from a current layer of type 1,
    // but does from one of type 6.
    if (layer && !qi_scope_covers(lyr_current_id(app), scope, type, layer))
        lyr_make_current(app, lyr_number(layer));
    // The editor's attributes follow the queried item, so what is drawn next gets the same scope.
    // The toolbar shows them and has to be refreshed with them.
    if (app->attr_ex) {
        app->attr_ex->layer_spec = scope;
        app->attr_ex->layer_type = type;
        ui_toolbar_refresh_later(app);
    }
    // The layer has been settled above. Passing it here would switch to it even when the scope
    // covers the current one.
    qi_make_current(app, nullptr, index);
    qi_scope_rows(r, layer, scope, index);
}

double qi_poly_area(Item* item)
{
    // Same rule as in qry_item_rows: the outline without its voids, each taken as a positive area.
    double area = qi_ring_area(itm_vertices(item));
    ListHead* voids = itm_poly_void_list(item);
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
        area -= qi_ring_area(itm_vertices(v));
    return area;
}

}  // namespace

int qry_symbol_item_rows(AppState* app, plat::HWND dialog, int row, Item* item, const QryItemView* view)
{
    if (!app || !item)
        return row;
    // Each kind goes through qi_scope_group where qry_item_rows uses qi_layer_and_dcode, so a
    // query here also loads the add-to scope and may keep the current layer.
    QiRows r{app, dialog, row};
    DrawAttr attr{};
    const int kind = itm_attr_and_kind(item, &attr);
    LayerRec* layer = qi_view_layer(view, attr.layer);
    const int index = attr.width >= 0 ? -1 : attr.dcode;
    char text[32];
    switch (kind) {
    case kItemLine:
        r.add("Type:", "Line");
        qi_scope_group(r, item, layer, index);
        qi_pick_points(r, view);
        qi_length(r, "Line Length:", double(geo_polyline_length(itm_vertices(item))));
        break;
    case kItemRect: {
        r.add("Type:", "Rectangle");
        qi_scope_group(r, item, layer, index);
        const Box b = itm_rect_box(item);
        qry_rows_point(r, "LLeft:", b.minx, b.miny);
        qry_rows_point(r, "URight:", b.maxx, b.maxy);
        break;
    }
    case kItemCircle: {
        r.add("Type:", "Circle");
        qi_scope_group(r, item, layer, index);
        DbPoint c{};
        std::int32_t radius = 0;
        itm_circle_get(item, &c, &radius);
        qry_rows_point(r, "Center:", c.x, c.y);
        qry_rows_distance(r, "Radius:", radius);
        break;
    }
    case kItemArc: {
        r.add("Type:", "Arc");
        qi_scope_group(r, item, layer, index);
        DbPoint c{}, s{}, e{};
        std::int32_t radius = 0;
        itm_arc_get(item, &c, &radius, &s, &e);
        qry_rows_point(r, "Center:", c.x, c.y);
        qry_rows_distance(r, "Radius:", radius);
        qry_rows_point(r, "Start:", s.x, s.y);
        qry_rows_point(r, "End:", e.x, e.y);
        qi_length(r, "Arc Length:", std::round(geo_arc_length_f(c.x, c.y, s.x, s.y, e.x, e.y)));
        break;
    }
    case kItemText:
        r.add("Type:", item->u.text.variable ? "Variable Text" : "Text");
        qi_scope_group(r, item, layer, index);
        // Only the style is shown, without the start point and height that qi_text_rows adds.
        if (TextStyle* style = itm_text_style(item))
            qry_text_style_rows(app, dialog, &r.row, style);
        break;
    case kItemPoly:
        r.add("Type:", "Polygon");
        // The fill settings are not read for a symbol's polygon, so the method shown is fixed.
        r.add("Type:", "Raster");
        std::snprintf(text, sizeof text, "%d", vtx_count(itm_vertices(item)) - 1);
        r.add("Border Sides:", text);
        qi_scope_group(r, item, layer, index);
        qi_area(r, "Polygon Area:", qi_poly_area(item));
        break;
    default:
        break;
    }
    return r.row;
}

// ---- footprint pins and component texts ----

int qry_fp_pin_rows(AppState* app, plat::HWND dialog, int row, CompPin* pin)
{
    if (!app || !pin)
        return row;
    QiRows r{app, dialog, row};
    r.add("Type:", "Fp.Pin");
    // This is the pin's position within the footprint. qry_pin_rows shows the same pin where its
    // component places it.
    qry_rows_point(r, "At:", pin->x, pin->y);
    r.add("Pin #:", pin->name);
    // Stays for a pad whose side is neither 0 nor 1 and for any kind other than 1 and 2.
    const char* type = "Unknown";
    if (pin->kind == 1 && pin->side == 0)
        type = "SMT Pad Device Side";
    else if (pin->kind == 1 && pin->side == 1)
        type = "SMT Pad Opp Device Side";
    else if (pin->kind == 2)
        type = "Thru Hole";
    r.add("Type:", type);
    return r.row;
}

int qry_comp_text_rows(AppState* app, plat::HWND dialog, int row, Component* component, Item* item, int kind)
{
    if (!app || !component)
        return row;
    QiRows r{app, dialog, row};
    r.add("Type:", kind == 15 ? "Cmp Ref Des" : "Cmp Dev Name");
    // A component may lack this text. The type row then remains alone.
    if (!item || itm_kind(item) != kItemText)
        return r.row;
    DrawAttr attr{};
    itm_attr_and_kind(item, &attr);
    LayerRec* layer = attr.layer;
    // A mirrored component has its texts on the partner of their layer. A layer without a partner
    // keeps them.
    if (component->mirror != 0 && lyr_partner(layer))
        layer = lyr_partner(layer);
    DbPoint at = itm_text_origin(item);
    // Turns the footprint coordinates into board coordinates in place.
    sel_component_place_xy(component, &at.x, &at.y);
    // The view hands over the placed origin, since qi_text_rows would otherwise read the unplaced
    // one from the item. It also says that there are no pick points.
    const QryItemView view{0, layer, 1, at.x, at.y};
    qi_text_rows(r, item, layer, attr.width >= 0 ? -1 : attr.dcode, &view);
    return r.row;
}

// ---- pads, vias and nets ----

namespace {

void qi_position_row(QiRows& r, bool end_point) { r.add("  Position:", end_point ? "End Point" : "Mid Point"); }

std::string qi_integer(long v) { return std::to_string(v); }

// the aperture entry text of the combo's lines: "D%-4d %s"
void qi_combo_line(AppState* app, LayerRec* layer, int index, char* out, std::size_t size)
{
    char description[256] = "";
    apt_describe(apt_table_get(app->apertures, index), description, app->settings->unit_system, qi_resolution(app));
    char entry[300];
    // The number is padded to 4 places, so the descriptions line up for D-codes of up to 4 digits.
    std::snprintf(entry, sizeof entry, "D%-4d %s", apt_dcode_of_index(index), description);
    // Layer numbers count from 0 and are shown from 1. Layer 0 with D10 and the description
    // "Round" gives "L1: D10   Round".
    std::snprintf(out, size, "L%d: %s", lyr_number(layer) + 1, entry);
}

}  // namespace

int qry_padstack_combo(AppState* app, plat::HWND dialog, Padstack* padstack)
{
    // A macro run has no dialog and ends here with 0 lines.
    if (!app || !dialog || !padstack)
        return 0;
    // Shows, places and empties the combo box first, so it appears even if no layer has a pad.
    query_show_combo(dialog);
    int lines = 0;
    for (LayerRec* l = app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr; l; l = l->next) {
        const int index = pst_dcode_of_layer(padstack, l);
        // Layers on which the padstack has no pad get no line, so a line's position in the list is
        // not the layer's number.
        if (index < 0)
            continue;
        char text[400];
        qi_combo_line(app, l, index, text, sizeof text);
        plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(text));
        ++lines;
    }
    // An added line is not selected by itself, and the closed box would stay blank.
    if (lines)
        plat::SendDlgItemMessage(dialog, kQryCombo, plat::CB_SETCURSEL, 0, 0);
    return lines;
}

int qry_pad_rows(AppState* app, plat::HWND dialog, int row, PadNode* pad)
{
    if (!app || !pad)
        return row;
    QiRows r{app, dialog, row};
    // A local copy, because the helpers take the address of a net pointer. That address is never
    // null, so the "Net:" row is written for a flash without a net as well.
    NetRec* net = pad->net;
    r.add("Type:", net ? "Pad" : "Flash");
    qry_rows_point(r, "At:", pad->x, pad->y);
    r.add("Type:", apt_is_smd(apt_table_get(app->apertures, pad->dcode)) ? "SMT Pad" : "Thru Hole");
    qi_net_row(r, &net);
    // Asks how many connections meet the pad on its layer: one or none makes it an end point, more
    // a mid point. Without a net the question has no meaning.
    if (net)
        qi_position_row(r, flash_has_one_connection_or_none(app, net_items_of(app, &net), pad->layer, pad->x, pad->y,
                                                            pad->dcode) != 0);
    // A pad with a layer scope only shows its rows. A pad on a single layer also makes its layer
    // and D-code current.
    if (pad_has_scope(pad)) {
        qi_scope_rows(r, pad->layer, pad_layer_scope(pad), pad->dcode);
    } else {
        qi_layer_and_dcode(r, pad->layer, pad->dcode);
    }
    return r.row;
}

int qry_via_rows(AppState* app, plat::HWND dialog, int row, Via* via)
{
    if (!app || !via || !via->padstack)
        return row;
    QiRows r{app, dialog, row};
    Padstack* p = via->padstack;
    NetRec* net = via->net;
    r.add("Type:", "Padstack");
    r.add("Name:", p->name);
    qry_rows_point(r, "At:", via->x, via->y);
    // Padstack numbers count from 0 and are shown from 1, here and in the "Pstk:" row of a pin.
    r.add("Id:", qi_integer(p->number + 1).c_str());
    qi_net_row(r, &net);
    if (net)
        qi_position_row(r, pst_dangling(app, net_items_of(app, &net), p, via->x, via->y) != 0);
    LayerRec* current = lyr_current_id(app);
    // The current layer is kept and the D-code that the padstack has on it becomes current. If it
    // has no pad there, the negative index changes nothing.
    qi_make_current(app, current, pst_dcode_of_layer(p, current));
    qry_padstack_combo(app, dialog, p);
    return r.row;
}

int qry_via_dcode_rows(AppState* app, plat::HWND dialog, int row, Via* via)
{
    if (!app || !via || !via->padstack)
        return row;
    QiRows r{app, dialog, row};
    r.add("Type:", "Via");
    // the first of the padstack's layers that is on
    for (PadstackLayerEntry* e = via->padstack->layers_first; e; e = e->next)
        if (e->layer && e->layer->status == 0) {
            // The loop ends at the first layer that is on, even if the padstack has no D-code
            // there. In that case no layer or D-code rows appear and later layers are not tried.
            if (e->dcode >= 0)
                qi_layer_and_dcode(r, e->layer, e->dcode);
            break;
        }
    qry_rows_point(r, "At:", via->x, via->y);
    return r.row;
}

int qry_net_rows(AppState* app, plat::HWND dialog, int row, NetRec* net)
{
    if (!app || !net)
        return row;
    QiRows r{app, dialog, row};
    r.add("Type:", "Net");
    qi_net_row(r, &net);
    // wire lengths and polygon areas, all layers and those not Off, the
    // negative planes' areas apart
    double wire_all = 0, wire_on = 0, area_all = 0, area_on = 0, neg_all = 0, neg_on = 0;
    for (Item* it = net->items ? static_cast<Item*>(net->items->first) : nullptr; it; it = it->next) {
        LayerRec* layer = it->layer;
        // An item without a layer counts in the totals of all layers, but not in those of the
        // layers that are on.
        const bool on = layer && lyr_status(layer) != 1;
        // Type 2 marks the negative planes. Their polygons go to sums of their own, so they never
        // add to the ordinary polygon area.
        const bool negative = layer && lyr_type(layer) == 2;
        const int kind = itm_kind(it);
        // Each item adds to one of the two at most. Kinds other than lines, arcs and polygons add
        // nothing.
        double length = 0, area = 0;
        if (kind == kItemLine)
            length = geo_polyline_length(itm_vertices(it));
        else if (kind == kItemArc) {
            DbPoint c{}, s{}, e{};
            std::int32_t radius = 0;
            itm_arc_get(it, &c, &radius, &s, &e);
            length = geo_arc_length_f(c.x, c.y, s.x, s.y, e.x, e.y);
        } else if (kind == kItemPoly) {
            area = qi_ring_area(itm_vertices(it));
            ListHead* voids = itm_poly_void_list(it);
            for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
                area -= qi_ring_area(itm_vertices(v));
        }
        wire_all += length;
        // The sums stay in database units, and the unit conversion happens once, when the rows are
        // written.
        wire_on += on ? length : 0;
        (negative ? neg_all : area_all) += area;
        (negative ? neg_on : area_on) += on ? area : 0;
    }
    r.add("Comp Pins:", qi_integer(net_pin_ref_count(net->pin_refs)).c_str());
    r.add("Vias:", qi_integer(net->vias ? net->vias->count : 0).c_str());
    r.add("--------------");
    r.add("Wire Length:");
    qi_length(r, "All Layers:", wire_all);
    qi_length(r, "On Layers:", wire_on);
    r.add("--------------");
    // Areas are in square database units, where one square millimetre is 2.5e11. More than 1
    // therefore means that there is some polygon area to show.
    if (area_all > 1) {
        r.add("Polygon Area:");
        qi_area(r, "All Layers:", area_all);
        qi_area(r, "On Layers:", area_on);
    } else {
        r.add("No Polygons");
    }
    // The negative section appears with figures, or with a note when the design has a layer of
    // type 2 but no such area. Without such a layer it is left out.
    if (neg_all > 1) {
        r.add("--------------");
        r.add("Neg Poly Area:");
        qi_area(r, "All Layers:", neg_all);
        qi_area(r, "On Layers:", neg_on);
    } else if (lyr_find_type(app->current_list, 2)) {
        r.add("--------------");
        r.add("No Neg Polys");
    }
    return r.row;
}

// ---- component pins and components ----

int qry_pin_rows(AppState* app, plat::HWND dialog, int row, Component* component, CompPin* pin)
{
    if (!app || !component || !pin)
        return row;
    QiRows r{app, dialog, row};
    r.add("Type:", "Cmp. Pin");
    // Copies, because the placement changes them in place and the pin itself must keep its
    // footprint coordinates.
    std::int32_t x = pin->x, y = pin->y;
    sel_component_place_xy(component, &x, &y);
    qry_rows_point(r, "At:", x, y);
    r.add("Pin #:", pin->name);
    const bool mirrored = component->mirror != 0;
    int index = -1;
    LayerRec* layer = nullptr;
    Padstack placed;
    // Initialised for every pin, used or not, so that the one pst_release at the end is valid on
    // each path.
    pst_init(&placed);
    Padstack* padstack = nullptr;
    if (pin->kind == 1) {
        r.add("Type:", "SMT Pad");
        index = pin->smt_dcode;
        // Mirroring moves a surface pad to the other outer side, so the layer follows from the
        // component and not from the pin alone.
        layer = pin_outer_layer(app, mirrored ? 1 : 0, pin);
        char text[32];
        if (index < 0)
            std::snprintf(text, sizeof text, "Unknown");
        else
            std::snprintf(text, sizeof text, "D%d", apt_dcode_of_index(index));
        r.add("Dcode:", text);
    } else if (pin->kind == 2 && pin->padstack) {
        r.add("Type:", "Thru Hole");
        r.add("Pstk:", qi_integer(pin->padstack->number + 1).c_str());
        padstack = pin->padstack;
        if (mirrored) {
            // The pin's padstack is shared with its footprint and must not be changed, so the
            // mirrored form is built in a local one. From here padstack may point to that local,
            // which is valid only until it is released.
            cln_padstack_from_via(app, pin->padstack, &placed);
            padstack = &placed;
        }
        layer = lyr_current_id(app);
        // A through hole has a pad on several layers. The one on the current layer is taken, and
        // -1 stands for none.
        index = layer ? pst_dcode_of_layer(padstack, layer) : -1;
    } else {
        r.add("Type:", "Unknown");
        // The blank row keeps this branch at two rows like the other two, so "Dev:" and the rows
        // after it stay in the same place.
        r.add("");
    }
    r.add("Dev:", component->device_name);
    r.add("Ref:", component->refdes);
    NetRec* net = pin->net;
    qi_net_row(r, &net);
    if (net) {
        ListHead* items = net_items_of(app, &net);
        const bool end = pin->kind == 2 ? pst_dangling(app, items, padstack, x, y) != 0
                                        : flash_has_one_connection_or_none(app, items, layer, x, y, index) != 0;
        qi_position_row(r, end);
    }
    // For a surface pad this may switch to its outer layer. For a through hole the layer is the
    // current one already and only the D-code changes.
    if (index >= 0)
        qi_make_current(app, layer, index);
    // Only through holes set padstack, so a surface pad never gets the combo box.
    if (padstack)
        qry_padstack_combo(app, dialog, padstack);
    // Last, since the connection test and the combo box may still read the mirrored copy through
    // padstack.
    pst_release(&placed);
    return r.row;
}

int qry_component_rows(AppState* app, plat::HWND dialog, int row, Component* component)
{
    if (!app || !component)
        return row;
    QiRows r{app, dialog, row};
    FootprintDef* fp = component->footprint;
    // A component without a footprint is still listed, as an ordinary component with no name.
    r.add("Type:", fp && fp->shared ? "Merged PCB" : "Component");
    qry_rows_point(r, "At:", component->x, component->y);
    r.add("Name:", fp ? fp->name : nullptr);
    r.add("Dev:", component->device_name);
    r.add("Ref:", component->refdes);
    char text[32];
    std::snprintf(text, sizeof text, "%.2lf", component->rotation);
    r.add("Angle:", text);
    r.add("Mirror:", qi_integer(component->mirror).c_str());
    return r.row;
}

// ---- design-rule violations ----

namespace {

const char* qd_check_name(std::uint32_t kind)
{
    static const struct {
        std::uint32_t bit;
        const char* name;
    } kNames[] = {{1, "Pad To Pad"},      {2, "Track To Pad"},     {4, "Track To Track"},   {8, "Outline"},
                  {16, "Min. Track"},     {32, "Min. Pad"},        {64, "Redund Pad"},      {128, "Pad to Mask"},
                  {256, "Pad to Mask"},   {512, "Drill to Mask"},  {1024, "Drill to Pad"},  {2048, "Drill w/o Pad"},
                  {4096, "Pad w/o Drill"}, {8192, "Untrmnated Trk"}, {16384, "Pltd Drl to Cop"},
                  {32768, "Unpl Drl to Cop"}};
    // The kind must match one bit exactly. A value with two bits set, such as 3, is "Unknown DRC".
    for (const auto& n : kNames)
        if (n.bit == kind)
            return n.name;
    return "Unknown DRC";
}

// where a violation's object lies: a pad's or drill's point, a drawn
// item's first point (a circle's or arc's centre, a text's origin)
DbPoint qd_location(const DrcViolationEnd& end)
{
    // An end without an object gives a default point, so the caller can write its row without a
    // test.
    if (!end.marker)
        return DbPoint{};
    // The marker is an untyped pointer and marker_kind alone tells what it points to: 6 is a pad,
    // 46 a drill, and everything else is taken as a drawn item.
    if (end.marker_kind == 6) {
        auto* pad = static_cast<PadNode*>(end.marker);
        return DbPoint{pad->x, pad->y};
    }
    if (end.marker_kind == 46) {
        auto* drill = static_cast<DrcDrillMark*>(end.marker);
        return DbPoint{drill->x, drill->y};
    }
    auto* item = static_cast<Item*>(end.marker);
    switch (itm_kind(item)) {
    case kItemCircle:
        return DbPoint{item->u.circle.cx, item->u.circle.cy};
    case kItemArc:
        return DbPoint{item->u.arc.cx, item->u.arc.cy};
    case kItemText:
        return DbPoint{item->u.text.x, item->u.text.y};
    case kItemRect:
        // A rectangle is located by its lower left corner.
        return DbPoint{item->u.rect.minx, item->u.rect.miny};
    default: {
        // Lines and polygons are located by their first vertex, and an empty vertex list gives the
        // default point.
        VertexNode* v = vtx_first(itm_vertices(item));
        return v ? DbPoint{v->x, v->y} : DbPoint{};
    }
    }
}

void qd_distance_rows(QiRows& r, const DrcViolation* v)
{
    // a short's two points are both the place where the shapes meet
    if (v->value != 0)
        qry_rows_distance(r, "Dist:", v->value);
    else
        r.add("Dist:", "SHORT");
    // The array holds two points as x, y, x, y.
    qry_rows_point(r, "Pt1:", v->where[0], v->where[1]);
    qry_rows_point(r, "Pt2:", v->where[2], v->where[3]);
}

}  // namespace

int query_drc_text(AppState* app, plat::HWND dialog, DrcViolation* violation)
{
    // Returns 0 without touching the window or the log, so rows of an earlier violation stay as
    // they were.
    if (!violation)
        return 0;
    // Starts at the first label and finishes the dialog itself, unlike the row functions above,
    // which continue at a given row and leave that to their caller.
    QiRows r{app, dialog, kQryFirstLabel};
    const std::uint32_t t = violation->kind;
    const char* type = qd_check_name(t);
    switch (t) {
    case 128:
    case 256:
    case 512:
    case 1024: {
        r.add("Type:", type);
        // These checks compare two objects, so each end shows its layer and its point, followed by
        // the rule and the measured value.
        qry_rows_layer_group(r, violation->end1.layer);
        DbPoint at = qd_location(violation->end1);
        qry_rows_point(r, "At:", at.x, at.y);
        qry_rows_layer_group(r, violation->end2.layer);
        at = qd_location(violation->end2);
        qry_rows_point(r, "At:", at.x, at.y);
        qry_rows_distance(r, "MinAR:", violation->rule);
        qry_rows_distance(r, "AnRng:", violation->value);
        break;
    }
    case 2048:
    case 4096:
    case 8192: {
        r.add("Type:", type);
        // These checks concern a single object, held in the first end. There is no distance to
        // show.
        qry_rows_layer_group(r, violation->end1.layer);
        const DbPoint at = qd_location(violation->end1);
        qry_rows_point(r, "At:", at.x, at.y);
        break;
    }
    case 16384:
    case 32768:
        r.add("Type:", type);
        qry_rows_layer_group(r, violation->end1.layer);
        qry_rows_layer_group(r, violation->end2.layer);
        r.add("Type:", type);
        qry_rows_distance(r, "Clr:", violation->rule);
        qd_distance_rows(r, violation);
        break;
    default: {
        DrcPass* pass = drc_pass_find(app, violation->pass_id);
        // The pass may no longer be found by its id, and the violation is still shown.
        r.add("Pass:", pass ? drc_pass_name(pass) : "N/A");
        // an outline check names the object that is not on the border layer
        LayerRec* shown = violation->end1.layer;
        // Type 6 is the border layer. The border can be the first end of the violation, and the
        // second end is then the object to name.
        if (t == 8 && shown && lyr_type(shown) == 6)
            shown = violation->end2.layer;
        qry_rows_layer_group(r, shown);
        r.add("Type:", type);
        qry_rows_distance(r, "Clr:", violation->rule);
        // The minimum track and pad checks look at one object's size, so they have no distance
        // between two points.
        if (t != 16 && t != 32)
            qd_distance_rows(r, violation);
        break;
    }
    }
    // Drawn in a macro run too, since this does not depend on the dialog.
    sel_draw_check_marker(app, violation, 4);
    // Must follow the last row: it hides the labels and values from r.row on, fits the window and
    // writes the log.
    query_finish(app, dialog, r.row);
    return r.row;
}
