// GenCAD export sections: header, board artwork, pads, padstacks, shapes,
// components, devices, signals, tracks, layers and routes, each written
// through the output primitives into wherever the driver points them. Every
// writer stops at the first failed write; a record that needs a layer word
// for a layer without a GenCAD name is left out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <set>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/gencad_internal.h"
#include "model/fields.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// Stands in wherever a component has no usable device name: placeholder components and components
// with a blank device name refer to it. gencad_write_devices ends its section with a DEVICE record
// of this name, so those references find a target.
constexpr const char* kGcsDegen = "DegenDEVICE";
// Looked up by name in the current layer list. Footprint graphics on this layer become the shape's
// outline; without the layer, or without items on it, the footprint's box is written as a
// rectangle instead.
constexpr const char* kGcsOutlineLayer = "TopPartOutLine";
// Track keys: an aperture-table index (0 and up), the zero-width track, or
// an explicit line width w > 0 as kGcsWidthTrack - w.
constexpr std::int64_t kGcsNoTrack = -2;
constexpr std::int64_t kGcsZeroTrack = -1;
// Explicit widths start at 1, so their keys are -4 and below and cannot meet -1 or -2: width 12
// gives -3 - 12 = -15, and -3 - (-15) gives 12 back. The 64-bit key keeps the largest 32-bit width
// from overflowing.
constexpr std::int64_t kGcsWidthTrack = -3;

// These short wrappers return nonzero on a failed write, which is what lets a whole record be one
// chain of || terms: the terms run left to right, so their order is the order of the fields in the
// output, and the first failure skips the rest. Reordering terms changes the record.
int K(int keyword) { return gencad_put_keyword(keyword); }
int W(const char* text) { return gencad_put_word(text); }
int L(const char* text) { return gencad_put_last(text); }
int N(std::int32_t value) { return gencad_put_number(value); }
int R(double value) { return gencad_put_real(value); }
int NN(std::int32_t x, std::int32_t y) { return gencad_put_point(x, y); }
int NL2(std::int32_t x, std::int32_t y) { return gencad_put_point_last(x, y); }
int NLF() { return gencad_put_newline(); }
int start(int section) { return L(gencad_section_name(section)); }
int end(int section) { return L(gencad_section_end_name(section)); }

// Null and empty text count as blank, and so do runs of spaces and tabs. A line end is not in the
// test, so a text holding one is not blank.
bool gcs_blank(const char* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// The key's category is compared without regard to case, and an attribute without a category is an
// ordinary one.
bool gcs_gencad_category(const AttrRec* a) { return a->category && !strcasecmp(a->category, "GENCAD"); }

const char* gcs_text(const char* text) { return text ? text : ""; }

// ATTRIBUTE records of every attribute outside the GENCAD category
int gcs_attributes(ListHead* list)
{
    // GENCAD attributes are settings that the writers read themselves, such as DRAWING, THICKNESS
    // or SHEET, and turn into records of their own. Writing them here as well would double them. A
    // null list writes nothing and succeeds.
    for (AttrRec* a = list ? static_cast<AttrRec*>(list->first) : nullptr; a; a = a->next)
        if (!gcs_gencad_category(a) &&
            (K(kGcAttribute) || W(gcs_text(a->category)) || W(gcs_text(a->key)) || L(gcs_text(a->value))))
            return 1;
    return 0;
}

// Null means the attribute is absent, while an attribute present without a value gives an empty
// string. The defaults that callers apply on null therefore cover only the absent case.
const char* gcs_design_attr(AppState* app, const char* key)
{
    AttrRec* a = att_find(dsn_attr_list(app, 7), "GENCAD", key);
    return a ? gcs_text(a->value) : nullptr;
}

int gcs_lines(ListHead* vertices)
{
    // Each neighbouring pair of vertices gives one LINE record, so four vertices give three lines.
    // Nothing joins the last vertex to the first; a caller that needs a closed contour adds that
    // line itself, as gcs_planes does. An empty list or a single vertex writes nothing.
    for (VertexNode* v = vtx_first(vertices); v && vtx_next(v); v = vtx_next(v))
        if (K(kGcLine) || NN(v->x, v->y) || NL2(vtx_next(v)->x, vtx_next(v)->y))
            return 1;
    return 0;
}

int gcs_box(const Box& box)
{
    // Written as the lower corner followed by width and height, not as two corners: x from 10 to
    // 50 and y from 20 to 45 comes out as 10 20 40 25.
    return N(box.minx) || N(box.miny) || N(box.maxx - box.minx) || N(box.maxy - box.miny) || NLF();
}

// The text record: insertion point, height, rotation, mirror and layer
// words, the text and its box.
int gcs_text_record(AppState* app, Item* item)
{
    DbPoint origin{}, second{};
    TextStyle style{};
    const char* shown = itm_text_get(app, item, &origin, &second, &style);
    const char* layer = gencad_layer_name(item->layer);
    // Leaving the text out counts as success, so the caller goes on with the next item.
    if (gcs_blank(shown) || !layer)
        return 0;
    // Only raises a flag on the export state; the text is still written, without its font.
    if (!style.font || !font_is_stroke(style.font))
        g_gencad_export.text_font = 1;
    // line ends inside the text would end the record
    std::string text = shown;
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    Box box{};
    // Measured on the text as shown, with its line ends, and not on the flattened copy that goes
    // into the record.
    txt_extents(&box, shown, &style, origin.x, origin.y, second.x, second.y);
    const double rotation = cad_angle_reduce(style.angle);
    const int mirrored = (style.flags & kStyleMirror) != 0;
    DbPoint at = cad_text_origin(box, style.height, rotation, mirrored);
    // the corner is the foot of the descent; the record's point is where the
    // baseline starts, one descent further up the text
    if (style.font && style.font->ascent + style.font->descent > 0) {
        // The descent's share of the text height. With height 100, ascent 80 and descent 20 it is
        // 20 units: at rotation 0 the point moves by (0, 20), at 90 degrees by (-20, 0). The test
        // above keeps the divisor from being zero.
        const double descent = double(style.height) * style.font->descent / (style.font->ascent + style.font->descent);
        const double a = rotation * M_PI / 180.0;
        at.x += std::int32_t(std::lround(-descent * std::sin(a)));
        at.y += std::int32_t(std::lround(descent * std::cos(a)));
    }
    char angle[64];
    // The angle always carries one decimal and a blank on either side, so 45 degrees becomes "
    // 45.0 ".
    std::snprintf(angle, sizeof angle, " %.01f ", rotation);
    return K(kGcText) || NN(at.x, at.y) || N(style.height) || gencad_put_format("%s ", angle) ||
           W(mirrored ? "MIRRORX" : "0") || W(layer) || gencad_put_format("\"%s\" ", text.c_str()) || gcs_box(box);
}

// Outline and voids, each a plane of its own numbered over the section;
// a contour of fewer than four vertices keeps its number unwritten.
int gcs_planes(Item* polygon)
{
    // The outline goes in first, so it takes the lowest plane number of the polygon and its voids
    // follow in list order.
    std::vector<ListHead*> contours{itm_vertices(polygon)};
    ListHead* voids = polygon->u.poly.voids;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
        contours.push_back(itm_vertices(v));
    for (ListHead* contour : contours) {
        // Counted before the size test, so a skipped contour leaves a gap. Starting from 0,
        // contours of 5, 3 and 6 vertices give Plane_1 and Plane_3. The counter lives in the
        // export state and runs on from one polygon to the next.
        const std::int32_t number = ++g_gencad_export.planes;
        if (vtx_count(contour) < 4)
            continue;
        char name[32];
        str_format(name, sizeof name, "Plane_%d", number);
        if (K(kGcPlane) || L(name) || gcs_lines(contour))
            return 1;
        // a plane's outline is closed: its last line back to its first
        // vertex when the contour does not end there
        VertexNode* first = vtx_first(contour);
        VertexNode* last = vtx_last(contour);
        if ((first->x != last->x || first->y != last->y) &&
            (K(kGcLine) || NN(last->x, last->y) || NL2(first->x, first->y)))
            return 1;
    }
    return 0;
}

// The track an item is drawn with: its aperture when drawn with one; a
// line, circle or arc of explicit width a track of that width (zero width:
// ZEROTRACK); a polygon of fill class 0 ZEROTRACK; any other polygon no
// track. Sets *written to whether the item is written in a net's list.
std::int64_t gcs_item_track(AppState* app, Item* item, bool* written)
{
    const int kind = itm_kind(item);
    *written = true;
    // A negative width means that the aperture decides. When its index is not in the table the
    // item falls through to the tests below, and a line, circle or arc then ends up as not
    // written.
    if (item->width < 0 && apt_table_valid_index(app->apertures, item->aperture))
        return item->aperture;
    // Width 0 is an explicit width too and maps to ZEROTRACK; width 12 maps to key -15.
    if (item->width >= 0 && (kind == kItemLine || kind == kItemCircle || kind == kItemArc))
        return item->width > 0 ? kGcsWidthTrack - item->width : kGcsZeroTrack;
    // What arrives here is a polygon or an item with neither a usable aperture nor a usable width.
    // Polygons of class 1 to 3 are written without a track of their own, so *written stays true
    // although kGcsNoTrack is returned. A failed class lookup or a class outside 0 to 3 drops the
    // polygon.
    int fill_class = -1;
    if (kind != kItemPoly || poly_fill_class(item, &fill_class) != 0 || fill_class < 0 || fill_class > 3) {
        *written = false;
        return kGcsNoTrack;
    }
    return fill_class == 0 ? kGcsZeroTrack : kGcsNoTrack;
}

// Key -15 gives Track_W12 and aperture 4 gives Track_4; the W keeps an explicit width 4 apart from
// aperture index 4. kGcsNoTrack has no branch here and would land in the last one, so callers must
// filter it out first. The caller's buffer is returned so that the call can sit inside a write
// chain.
const char* gcs_track_name(char* name, int size, std::int64_t track)
{
    if (track == kGcsZeroTrack)
        str_copy_n(name, "ZEROTRACK", size);
    else if (track <= kGcsWidthTrack)
        str_format(name, size, "Track_W%d", std::int32_t(kGcsWidthTrack - track));
    else
        str_format(name, size, "Track_%d", std::int32_t(track));
    return name;
}

// The track's width in database units: the aperture's X size, an explicit
// width, or -1 for ZEROTRACK.
std::int32_t gcs_track_width(AppState* app, std::int64_t track)
{
    if (track == kGcsZeroTrack)
        return -1;
    if (track <= kGcsWidthTrack)
        return std::int32_t(kGcsWidthTrack - track);
    // Reached only for keys that gcs_item_track took from a valid aperture index, so the table
    // lookup needs no second check.
    return apt_size_x(apt_table_get(app->apertures, std::int32_t(track)));
}

// A TRACK record when the item's track differs from the last one written.
int gcs_track_record(AppState* app, Item* item, std::int64_t* last_track)
{
    bool written = false;
    const std::int64_t track = gcs_item_track(app, item, &written);
    // An item without a track leaves *last_track alone, because the track last written is still
    // the one in force for the items that follow.
    if (track == kGcsNoTrack || track == *last_track)
        return 0;
    char name[32];
    if (K(kGcTrack) || L(gcs_track_name(name, sizeof name, track)))
        return 1;
    *last_track = track;
    return 0;
}

}  // namespace

// Writes only the item's geometry, plus the layer word for a text; the TRACK and LAYER records
// that give it meaning must already be out. With in_board set, which the board artwork and the
// shape outlines use, polygons are not written but noted in polygon_skipped. Item kinds without a
// case are passed over as success.
int gencad_write_item(AppState* app, Item* item, int in_board)
{
    switch (itm_kind(item)) {
    case kItemLine:
        return gcs_lines(itm_vertices(item));
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        return K(kGcCircle) || NN(c.cx, c.cy) || N(c.r) || NLF();
    }
    case kItemArc: {
        const ItemArc& a = item->u.arc;
        // The order is start point, end point, centre.
        return K(kGcArc) || NN(a.sx, a.sy) || NN(a.ex, a.ey) || NL2(a.cx, a.cy);
    }
    case kItemText:
        return gcs_text_record(app, item);
    case kItemPoly:
        if (in_board) {
            g_gencad_export.polygon_skipped = 1;
            return 0;
        }
        switch (itm_poly_subtype(item)) {
        case 0:
            return gcs_planes(item);
        case 1: {
            ListHead* fill = item->u.poly.fill_lines;
            // A fill polygon without fill lines has nothing to draw; the flag records that it was
            // left out, and the export continues.
            if (!fill || !fill->first) {
                g_gencad_export.unfilled = 1;
                return 0;
            }
            // Recurses through the net item writer, so each fill item brings its own TRACK and
            // LAYER records.
            return gencad_write_net_items(app, fill);
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int gencad_write_net_items(AppState* app, ListHead* items)
{
    // Both memories are local and start unset, so every call begins with fresh TRACK and LAYER
    // records as soon as an item needs them, whatever was written before the call.
    std::int64_t last_track = kGcsNoTrack;
    LayerRec* last_layer = nullptr;
    for (Item* item = items ? static_cast<Item*>(items->first) : nullptr; item; item = item->next) {
        if (!item->layer)
            continue;
        const int kind = itm_kind(item);
        bool written = false;
        // Called here only for its written result; gcs_track_record works out the track again when
        // it decides on the record.
        gcs_item_track(app, item, &written);
        const char* layer = gencad_layer_name(item->layer);
        if (!written || !layer)
            continue;
        if (gcs_track_record(app, item, &last_track))
            return 1;
        // A text names its layer inside its own record, so it needs no LAYER record and leaves
        // last_layer as it was for the items after it.
        if (kind != kItemText && item->layer != last_layer) {
            if (K(kGcLayer) || L(layer))
                return 1;
            last_layer = item->layer;
        }
        if (gencad_write_item(app, item, 0))
            return 1;
        if (kind == kItemPoly) {
            // fill items wrote their own track and layer records
            last_track = kGcsNoTrack;
            last_layer = nullptr;
        }
    }
    return 0;
}

// ---- $HEADER and $BOARD ----

namespace {

// A missing reference list and an empty one both count as having no pins.
bool gcs_has_pins(NetRec* net) { return net_pin_refs(net) && net_pin_refs(net)->first; }

// A net that "$SIGNALS" names and "$ROUTES" holds: one with pin references
// or a name; the route of a net without either could not be read back.
bool gcs_routed_net(NetRec* net) { return net && (gcs_has_pins(net) || !gcs_blank(net_get_name(net))); }

// An item of a layer's index that the board artwork writes: every item but
// those of the nets that "$ROUTES" holds.
bool gcs_board_artwork(LayerIndexNode* node)
{
    // An item without a net has a null owner, which is not a routed net, so it belongs to the
    // artwork. Because this is the exact opposite of the test in gencad_write_routes, changing one
    // without the other would write items twice or drop them.
    return !gcs_routed_net(static_cast<NetRec*>(itm_index_node_owner(node)));
}

// A layer whose items the board artwork writes.
bool gcs_artwork_layer(LayerRec* layer)
{
    // Three layer types are kept out even when they have a GenCAD name. gencad_write_tracks asks
    // the same question, so that tracks are collected for the very layers written here.
    const int type = lyr_type(layer);
    return type != 13 && type != 21 && type != 6 && gencad_layer_name(layer);
}

}  // namespace

int gencad_write_header(AppState* app)
{
    const char* drawing = gcs_design_attr(app, "DRAWING");
    const char* revision = gcs_design_attr(app, "REVISION");
    const char* origin = gcs_design_attr(app, "ORIGIN");
    const char* intertrack = gcs_design_attr(app, "INTERTRACK");
    char spacing[64] = "0";
    double value = 0.0;
    // A value of 8 is written as 9.000000. A missing value or one that does not parse leaves the
    // default "0".
    if (intertrack && field_parse_real(intertrack, &value))
        std::snprintf(spacing, sizeof spacing, "%lf", value + 1.0);
    if (start(kGcHeader) || K(kGcGencad) || L("1.4") || K(kGcUser) ||
        gencad_put_format("\"%s\"\n", out_version_line(app)) || K(kGcDrawing) || L(drawing ? drawing : "KorvelPCB") ||
        K(kGcRevision) || L(revision ? revision : "0") || K(kGcUnits) ||
        L(gencad_unit_name(g_gencad_export.mm100 ? kGcMm100 : kGcThou)) || K(kGcOrigin) ||
        gencad_put_format("%s\n", origin ? origin : "0 0") || K(kGcIntertrack) || L(spacing))
        return 1;
    ListHead* attributes = dsn_attr_list(app, 7);
    if (gcs_attributes(attributes))
        return 1;
    // Has no default: without a CADID attribute the record is left out.
    if (const char* cadid = gcs_design_attr(app, "CADID"))
        if (K(kGcCadid) || L(cadid))
            return 1;
    return end(kGcHeader);
}

int gencad_write_board(AppState* app)
{
    if (start(kGcBoard))
        return 1;
    if (const char* thickness = gcs_design_attr(app, "THICKNESS"))
        if (K(kGcThickness) || L(thickness))
            return 1;
    ListHead* outline = cad_board_outline(app);
    const int failed = gcs_lines(outline);
    // The outline list is owned here and freed before the result is looked at, so a failed write
    // releases it too.
    if (outline)
        vtx_list_free(outline, 1);
    if (failed)
        return 1;
    // Counts only the layers that get an ARTWORK record, so the names run Art1, Art2 without gaps
    // for skipped or empty layers.
    std::int32_t artworks = 0;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        const char* name = gencad_layer_name(layer);
        if (!gcs_artwork_layer(layer))
            continue;
        // The ARTWORK record waits for the first item that belongs to it, so a layer holding
        // nothing but routed items leaves no empty artwork behind.
        bool started = false;
        // Starts afresh for each layer, so every artwork states its own first track instead of
        // relying on the one before.
        std::int64_t last_track = kGcsNoTrack;
        for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node)) {
            if (!gcs_board_artwork(node))
                continue;
            if (!started) {
                char art[32];
                str_format(art, sizeof art, "Art%d", ++artworks);
                if (K(kGcArtwork) || W(art) || L(name))
                    return 1;
                started = true;
            }
            // the artwork's tracks give its lines and texts their widths
            Item* item = itm_index_item(node);
            // Polygons are not drawn in the artwork, so a TRACK record for one would serve
            // nothing; gencad_write_item still gets them, to set its flag.
            if (itm_kind(item) != kItemPoly && gcs_track_record(app, item, &last_track))
                return 1;
            if (gencad_write_item(app, item, 1))
                return 1;
        }
    }
    return end(kGcBoard);
}

// ---- $PADS, $PADSTACKS and $SHAPES ----

namespace {

// The entries hang in lists below their groups, so they are gathered and sorted by number to give
// Pad_n in rising order. Without an export context the list is empty and the section has only its
// start and end.
std::vector<CadDcodeChild*> gcs_pad_entries()
{
    std::vector<CadDcodeChild*> entries;
    CadExportContext* ctx = cad_export_current();
    for (CadDcodeGroup* g = ctx ? ctx->dcode_groups : nullptr; g; g = g->next)
        for (CadDcodeChild* c = g->children; c; c = c->next)
            entries.push_back(c);
    std::sort(entries.begin(), entries.end(),
              [](const CadDcodeChild* a, const CadDcodeChild* b) { return a->number < b->number; });
    return entries;
}

// A surface pin names its pad when its record holds that one pad; with
// further pads (a mask or paste pad over the pin folded in by the record
// builder) it names its padstack entry, which holds them all.
bool gcs_pin_names_pad(const CadPinEntry* e)
{
    const CadPadstackRecord* r = e->record;
    // The child tested here is the same one whose number gcs_pin_entry_name later reads. That
    // function relies on this test having ruled out null.
    if (e->pin_kind != 1 || !r || !(r->pads ? r->pads->child : r->inner))
        return false;
    // The inner pad counts as one and each pad entry with a child as one more. An inner pad alone
    // gives 1 and the pin names its pad; an inner pad plus one entry gives 2 and the pin names its
    // padstack.
    int pads = r->inner ? 1 : 0;
    for (const CadPadEntry* p = r->pads; p; p = p->next)
        pads += p->child != nullptr;
    return pads <= 1;
}

// The padstack entries in numbering order (the context keeps the newest
// first): those of padstack pins and vias; a surface pin names its pad.
std::vector<CadPadstackRecord*> gcs_padstack_entries()
{
    // Holds the records that some pin or via will refer to as Pstk_n. A record used only by pins
    // that name their pad stays out and gets no PADSTACK. A null record may enter the set but
    // matches nothing in the loop below.
    std::set<const CadPadstackRecord*> used;
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* s = ctx ? ctx->shapes : nullptr; s; s = s->next)
        for (CadExportVariant* v = s->variants; v; v = v->next)
            for (CadPinEntry* e = v->pins; e; e = e->next)
                if (!gcs_pin_names_pad(e))
                    used.insert(e->record);
    for (CadViaRecord* v = ctx ? ctx->vias : nullptr; v; v = v->next)
        used.insert(v->record);
    std::vector<CadPadstackRecord*> entries;
    for (CadPadstackRecord* r = ctx ? ctx->records : nullptr; r; r = r->next)
        if (used.count(r))
            entries.insert(entries.begin(), r);
    // Inserting at the front has turned the newest-first list round.
    return entries;
}

// Returns the caller's buffer so that the name can be built in the middle of a write chain, where
// it is used before the buffer is filled again.
const char* gcs_entry_name(char* buffer, int size, const char* prefix, std::int32_t number)
{
    str_format(buffer, size, "%s_%d", prefix, number);
    return buffer;
}

}  // namespace

int gencad_write_pads(AppState* app)
{
    if (start(kGcPads))
        return 1;
    // The pad writers take the stream as an argument, while the section start and end go through
    // the export state. The saved stream is put back after each pad so that both keep writing to
    // the same place.
    std::FILE* out = g_gencad_export.out;
    for (CadDcodeChild* c : gcs_pad_entries()) {
        char name[32];
        gcs_entry_name(name, sizeof name, "Pad", c->number);
        int failed;
        if (apt_table_valid_index(app->apertures, c->dcode)) {
            // Reset for each pad and then merged with |=, so one inexact pad is enough to mark the
            // whole export and later pads cannot clear the mark.
            int inexact = 0;
            failed = apt_write_gencad(apt_table_get(app->apertures, c->dcode), out, name, &inexact, c->rotation);
            g_gencad_export.inexact |= inexact;
        } else {
            // An entry whose aperture index is not valid still gets a round pad of size 0, because
            // padstacks and pins refer to Pad_n by number and need the name defined.
            failed = gencad_pad_round(name, 0, out);
        }
        g_gencad_export.out = out;
        if (failed)
            return 1;
    }
    return end(kGcPads);
}

int gencad_write_padstacks(AppState*)
{
    if (start(kGcPadstacks))
        return 1;
    for (CadPadstackRecord* r : gcs_padstack_entries()) {
        char name[32];
        if (K(kGcPadstack) || W(gcs_entry_name(name, sizeof name, "Pstk", r->number)) || N(r->drill_size) ||
            NLF())
            return 1;
        for (CadPadEntry* e = r->pads; e; e = e->next) {
            const char* layer = gencad_layer_name(e->layer);
            // Only this PAD line is dropped; the PADSTACK record stays, so pins and vias can still
            // name it.
            if (!e->child || !layer)
                continue;
            if (K(kGcPad) || W(gcs_entry_name(name, sizeof name, "Pad", e->child->number)) || W(layer) || W("0") ||
                W("0") || NLF())
                return 1;
        }
        if (gcs_attributes(r->attributes))
            return 1;
    }
    return end(kGcPadstacks);
}

namespace {

// "Pad_n" for a surface pin's pad entry, else "Pstk_n"
const char* gcs_pin_entry_name(char* buffer, int size, const CadPinEntry* e, bool* pad)
{
    const CadPadstackRecord* r = e->record;
    *pad = gcs_pin_names_pad(e);
    if (*pad)
        return gcs_entry_name(buffer, size, "Pad", (r->pads ? r->pads->child : r->inner)->number);
    // A pin entry without a record gets Pstk_0.
    return gcs_entry_name(buffer, size, "Pstk", r ? r->number : 0);
}

int gcs_shape_outline(AppState* app, FootprintDef* footprint)
{
    // When the layer does not exist, the loop below is skipped entirely and the box rectangle is
    // written.
    LayerRec* outline = lyr_find_by_name(app->current_list, kGcsOutlineLayer);
    int items = 0;
    ListHead* graphics = lib_fp_graphics(footprint);
    for (Item* item = graphics && outline ? static_cast<Item*>(graphics->first) : nullptr; item; item = item->next) {
        if (item->layer != outline)
            continue;
        ++items;
        if (gencad_write_item(app, item, 1))
            return 1;
    }
    if (items)
        return 0;
    return K(kGcRectangle) || gcs_box(footprint->box);
}

int gcs_shape_pins(CadExportVariant* v)
{
    // The variant's first component stands for all of them: its pins and its footprint's
    // mechanical pins supply the names.
    Component* component = v->components ? v->components->component : nullptr;
    FootprintDef* footprint = component ? cmp_footprint(component) : nullptr;
    ListHead* lists[2] = {component ? cmp_pins(component) : nullptr,
                          footprint ? lib_fp_mech_pins(footprint) : nullptr};
    // Entry and pin lists are walked in step, and e is not reset between the two lists. With 8
    // component pins and 2 mechanical pins, entries 1 to 8 become PIN records and 9 and 10 become
    // FID records. This holds only while the entries are stored in that same order; the walk stops
    // when either side runs out.
    CadPinEntry* e = v->pins;
    for (int list = 0; list < 2; ++list) {
        for (CompPin* pin = lists[list] ? static_cast<CompPin*>(lists[list]->first) : nullptr; pin && e;
             pin = pin->next, e = e->next) {
            char name[32];
            bool pad = false;
            gcs_pin_entry_name(name, sizeof name, e, &pad);
            // Only a pin that names a single pad can be on BOTTOM; one that names a padstack is
            // written as TOP, since the stack itself says which layers it covers.
            if (K(list == 0 ? kGcPin : kGcFid) || W(pin->name) || W(name) || NN(e->x, e->y) ||
                W(pad && e->side == 1 ? "BOTTOM" : "TOP") || R(0.0) || W("0") || NLF())
                return 1;
        }
    }
    return 0;
}

int gcs_via_shapes(AppState* app)
{
    CadExportContext* ctx = cad_export_current();
    std::vector<CadViaRecord*> vias;
    // Inserting at the front reverses the context's list, as for the padstack entries.
    for (CadViaRecord* v = ctx ? ctx->vias : nullptr; v; v = v->next)
        vias.insert(vias.begin(), v);
    for (CadViaRecord* v : vias) {
        // The shape's rectangle is a square around the origin, sized by the largest pad of the
        // stack. The halving is whole-numbered: 61 gives 30, so the square is 60 wide. A via
        // without a record or pads gets a square of size 0.
        std::int32_t largest = 0;
        for (CadPadEntry* e = v->record ? v->record->pads : nullptr; e; e = e->next)
            if (e->child)
                largest = std::max(largest, apt_table_entry_max_dimension(app->apertures, e->child->dcode));
        const std::int32_t half = largest / 2;
        char name[32];
        if (K(kGcShape) || L(v->name) || K(kGcRectangle) || gcs_box(Box{-half, half, half, -half}) || K(kGcPin) ||
            W("1") || W(gcs_entry_name(name, sizeof name, "Pstk", v->record ? v->record->number : 0)) || NN(0, 0) ||
            W("TOP") || R(0.0) || W("0") || NLF())
            return 1;
    }
    return 0;
}

}  // namespace

int gencad_write_shapes(AppState* app)
{
    if (start(kGcShapes))
        return 1;
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* s = ctx ? ctx->shapes : nullptr; s; s = s->next) {
        FootprintDef* footprint = s->footprint;
        for (CadExportVariant* v = s->variants; v; v = v->next) {
            // A variant that no component uses would have no pins to name and nothing that refers
            // to it.
            if (!v->components)
                continue;
            if (K(kGcShape) || L(v->name))
                return 1;
            // Without a footprint the shape has no outline, insert, height or attributes, but its
            // pins are still attempted.
            if (footprint) {
                if (gcs_shape_outline(app, footprint))
                    return 1;
                if (!gcs_blank(footprint->insert_name) && (K(kGcInsert) || L(footprint->insert_name)))
                    return 1;
                if (footprint->has_height && (K(kGcHeight) || N(footprint->height) || NLF()))
                    return 1;
                if (gcs_attributes(lib_fp_attributes(footprint)))
                    return 1;
            }
            if (gcs_shape_pins(v))
                return 1;
        }
    }
    return gcs_via_shapes(app) || end(kGcShapes);
}

// ---- $COMPONENTS ----

namespace {

// Sets the flag that tells a missing pad, via or device name entry from a failed write, and
// returns 1 so that callers can return the call itself.
int gcs_entry_failed()
{
    g_gencad_export.no_entry = 1;
    return 1;
}

int gcs_placeholder(const char* prefix, std::int32_t x, std::int32_t y, const char* shape)
{
    char name[32];
    // The running counter is passed by address, so vias and pads draw their names from one
    // sequence.
    cad_unique_name(name, sizeof name, prefix, &g_gencad_export.placeholders);
    return K(kGcComponent) || L(name) || K(kGcDevice) || L(kGcsDegen) || K(kGcPlace) || NN(x, y) || NLF() ||
           K(kGcLayer) || L("TOP") || K(kGcRotation) || R(0.0) || NLF() || K(kGcShape) || W(shape) || W("0") ||
           L("0");
}

int gcs_via_placeholder(Via* via)
{
    // A via without a padstack has no shape to name and is passed over, not treated as an error.
    if (!via->padstack)
        return 0;
    CadViaRecord* shape = cad_via_record(via, &g_gencad_export.via_shapes);
    if (!shape)
        return gcs_entry_failed();
    return gcs_placeholder("VIA", via->x, via->y, shape->name);
}

int gcs_pad_placeholder(PadNode* pad, NetRec* net)
{
    // The highlight doubles as a mark for pads already written: it is set below before the record
    // goes out, so a pad met again, in the editor's list or in a net's, does not become a second
    // component.
    if (pad->removed || pad_is_highlighted(pad) || !cad_layer_exportable(pad->layer))
        return 0;
    CadViaRecord* shape = cad_pad_via_record(pad, net, &g_gencad_export.via_shapes);
    if (!shape)
        return gcs_entry_failed();
    pad_highlight(pad);
    return gcs_placeholder("PAD", pad->x, pad->y, shape->name);
}

int gcs_component(AppState* app, CadExportVariant* v, CadComponentRecord* r)
{
    Component* c = r->component;
    // 0 is the top side and anything else the bottom. On the SHAPE record 0 gives "0 0", 2 gives
    // "MIRRORY FLIP" and other values give "MIRRORX FLIP".
    const int side = c->mirror;
    const char* device = gcs_blank(r->device_name) ? kGcsDegen : r->device_name;
    if (K(kGcComponent) || L(r->refdes) || K(kGcDevice) || L(device) || K(kGcPlace) || NN(c->x, c->y) || NLF() ||
        K(kGcLayer) || L(side ? "BOTTOM" : "TOP") || K(kGcRotation) || R(cmp_rotation(c)) || NLF())
        return 1;
    if (!gcs_blank(v->name) && (K(kGcShape) || W(v->name) || W(side == 0 ? "0" : side == 2 ? "MIRRORY" : "MIRRORX") ||
                                L(side ? "FLIP" : "0")))
        return 1;
    ListHead* refdes = cmp_refdes_items(c);
    // Only the first reference text is considered, and only if it is a text item; further ones are
    // not written.
    Item* first = refdes ? static_cast<Item*>(refdes->first) : nullptr;
    if (first && itm_kind(first) == kItemText && gcs_text_record(app, first))
        return 1;
    ListHead* attributes = cmp_attributes(c);
    // SHEET has a record of its own, and since it is in the GENCAD category gcs_attributes below
    // does not write it again.
    if (AttrRec* sheet = att_find(attributes, "GENCAD", "SHEET"))
        if (K(kGcSheet) || L(gcs_text(sheet->value)))
            return 1;
    return gcs_attributes(attributes);
}

}  // namespace

int gencad_write_components(AppState* app)
{
    if (start(kGcComponents))
        return 1;
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* s = ctx ? ctx->shapes : nullptr; s; s = s->next)
        for (CadExportVariant* v = s->variants; v; v = v->next)
            for (CadComponentRecord* r = v->components; r; r = r->next)
                if (r->component && gcs_component(app, v, r))
                    return 1;
    // The numbering must be set before the first placeholder and not again afterwards, since the
    // design's vias, the editor's pads and the nets without pins all share it.
    g_gencad_export.placeholders = 1;
    ListHead* vias = dsn_via_list(app);
    for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next)
        if (gcs_via_placeholder(via))
            return 1;
    int flag = 0;
    ListHead* pads = pad_list_of_editor(app, &flag);
    for (PadNode* pad = pads ? static_cast<PadNode*>(pads->first) : nullptr; pad; pad = pad->next)
        if (gcs_pad_placeholder(pad, nullptr))
            return 1;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        // The vias and pads of a net with pins go to "$ROUTES" as VIA and TESTPAD records; writing
        // them here too would put them in the output twice.
        if (net_pin_refs(net) && net_pin_refs(net)->first)
            continue;
        for (Via* via = net_vias(net) ? static_cast<Via*>(net_vias(net)->first) : nullptr; via; via = via->next)
            if (gcs_via_placeholder(via))
                return 1;
        for (PadNode* pad = net_pads(net) ? static_cast<PadNode*>(net_pads(net)->first) : nullptr; pad;
             pad = pad->next)
            if (gcs_pad_placeholder(pad, net))
                return 1;
    }
    return end(kGcComponents);
}

// ---- $DEVICES, $SIGNALS, $TRACKS and $LAYERS ----

namespace {

int gcs_device(DeviceRec* d)
{
    if (K(kGcDevice) || L(d->name))
        return 1;
    // The table's order is the order of the records. Blank values are skipped, so a device states
    // only what it has.
    const struct {
        int keyword;
        const char* value;
    } fields[] = {{kGcPart, d->part_name}, {kGcType, d->type},          {kGcStyle, d->style},
                  {kGcPackage, d->package}, {kGcValue, d->value},       {kGcTol, d->tolerance},
                  {kGcNtol, d->neg_tolerance}, {kGcPtol, d->pos_tolerance}, {kGcVolts, d->volts},
                  {kGcDesc, d->description}};
    for (const auto& f : fields)
        if (!gcs_blank(f.value) && (K(f.keyword) || L(f.value)))
            return 1;
    for (DevicePin* p = static_cast<DevicePin*>(d->pins.first); p; p = p->next) {
        // Both pin records begin with the pin's name, so a pin without one has nothing to attach
        // its text to.
        if (gcs_blank(p->name))
            continue;
        if (!gcs_blank(p->description) && (K(kGcPindesc) || W(p->name) || L(p->description)))
            return 1;
        if (!gcs_blank(p->function) && (K(kGcPinfunct) || W(p->name) || L(p->function)))
            return 1;
    }
    return gcs_attributes(&d->attributes);
}

}  // namespace

int gencad_write_devices(AppState* app)
{
    if (start(kGcDevices))
        return 1;
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* s = ctx ? ctx->shapes : nullptr; s; s = s->next) {
        // Collects the device names of one shape's components, each name once however many
        // components share it. The set is owned here and must be freed on every way out, the
        // failed insertion included.
        CadTextNode* names = nullptr;
        for (CadExportVariant* v = s->variants; v; v = v->next)
            for (CadComponentRecord* r = v->components; r; r = r->next)
                if (r->device_name && r->device_name[0] && !cad_text_set_get_or_add(r->device_name, &names)) {
                    cad_text_set_free(&names);
                    return gcs_entry_failed();
                }
        int failed = 0;
        for (CadTextNode* n = names; n && !failed; n = n->next) {
            DeviceRec* device = dev_find(dsn_device_list(app), n->text);
            // A name that the design's device list does not know still gets a bare DEVICE record,
            // so that the components referring to it find it defined.
            failed = device ? gcs_device(device) : (K(kGcDevice) || L(n->text));
        }
        cad_text_set_free(&names);
        if (failed)
            return 1;
    }
    return K(kGcDevice) || L(kGcsDegen) || end(kGcDevices);
}

int gencad_write_signals(AppState* app)
{
    if (start(kGcSignals))
        return 1;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        // a net without pins gets its SIGNAL line too, so that its route
        // names a net the reader knows
        if (!gcs_routed_net(net))
            continue;
        ListHead* refs = net_pin_refs(net);
        const char* name = net_get_name(net);
        if (!gcs_blank(name) && (K(kGcSignal) || L(name)))
            return 1;
        for (PinRefNode* ref = refs ? static_cast<PinRefNode*>(refs->first) : nullptr; ref; ref = ref->next) {
            // The export record's reference designator comes first because "$COMPONENTS" writes
            // that one, and a NODE must match it. The component's own is the fallback when there
            // is no record.
            CadComponentRecord* record = cad_export_component_record(ref->component, nullptr);
            const char* refdes = record ? record->refdes : ref->component ? cmp_refdes(ref->component) : nullptr;
            const char* pin = ref->pin ? ref->pin->name : nullptr;
            // A NODE needs both words, so a reference lacking either is skipped while the rest of
            // the net goes on.
            if (gcs_blank(refdes) || gcs_blank(pin))
                continue;
            if (K(kGcNode) || W(refdes) || L(pin))
                return 1;
        }
    }
    return end(kGcSignals);
}

namespace {

// Every track that a TRACK record of the board artwork or of a route names,
// the fill items of the nets' polygons included; ZEROTRACK is written
// anyway. Newest first.
void gcs_collect_track(AppState* app, Item* item, std::vector<std::int64_t>* tracks)
{
    bool written = false;
    const std::int64_t track = gcs_item_track(app, item, &written);
    // Only a fill polygon is opened up, matching gencad_write_item, which writes the fill items of
    // subtype 1 alone. The polygon's own track, if it has one, is still added below.
    if (itm_kind(item) == kItemPoly && itm_poly_subtype(item) == 1) {
        ListHead* fill = item->u.poly.fill_lines;
        for (Item* f = fill ? static_cast<Item*>(fill->first) : nullptr; f; f = f->next)
            gcs_collect_track(app, f, tracks);
    }
    if (track == kGcsNoTrack || track == kGcsZeroTrack)
        return;
    // Each track is kept once. Items on apertures 4, 7 and 4 leave the list as 7, 4.
    if (std::find(tracks->begin(), tracks->end(), track) == tracks->end())
        tracks->insert(tracks->begin(), track);
}

}  // namespace

int gencad_write_tracks(AppState* app)
{
    // Everything is collected before the section starts. The walk has to cover at least the items
    // that the board and route writers draw, or a TRACK record there would name a track that this
    // section never defines.
    std::vector<std::int64_t> tracks;  // newest first
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* items = net_items(net);
        for (Item* item = items ? static_cast<Item*>(items->first) : nullptr; item; item = item->next)
            gcs_collect_track(app, item, &tracks);
    }
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        if (!gcs_artwork_layer(layer))
            continue;
        // The same layer, owner and polygon tests as in gencad_write_board, where polygons get no
        // TRACK record.
        for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node))
            if (gcs_board_artwork(node) && itm_kind(itm_index_item(node)) != kItemPoly)
                gcs_collect_track(app, itm_index_item(node), &tracks);
    }
    if (start(kGcTracks))
        return 1;
    for (std::int64_t track : tracks) {
        char name[32];
        if (K(kGcTrack) || W(gcs_track_name(name, sizeof name, track)) || N(gcs_track_width(app, track)) || NLF())
            return 1;
    }
    // Written last and unconditionally, because gcs_collect_track leaves it out of the list; its
    // width is the -1 that gcs_track_width gives for this key.
    return K(kGcTrack) || W("ZEROTRACK") || gencad_put_format("%s\n", " -1") || end(kGcTracks);
}

int gencad_write_layers(AppState* app)
{
    if (start(kGcLayers))
        return 1;
    // Ties the GenCAD name to the design's own layer name. An entry with either name blank could
    // not tie anything and is skipped.
    for (CadLayerName* e = g_gencad_export.layers; e; e = e->next)
        if (!gcs_blank(e->name) && !gcs_blank(lyr_name(e->layer)) && (K(kGcDefine) || W(e->name) || L(lyr_name(e->layer))))
            return 1;
    LayerSetList* sets = dsn_layer_sets(app);
    for (LayerSet* set = sets ? sets->first : nullptr; set; set = set->next) {
        // Only non-empty sets of type 1 are written, named by their own number, so gaps in the
        // numbering are normal.
        if (set->type != 1 || lyr_set_is_empty(set))
            continue;
        char name[32];
        str_format(name, sizeof name, "LAYERSET%d", set->number);
        if (K(kGcLayerset) || L(name))
            return 1;
        for (LayerSetMember* m = set->first; m; m = m->next) {
            // Members without a layer, or whose layer has no GenCAD name, drop out; the set itself
            // stays.
            const char* layer = m->layer ? gencad_layer_name(m->layer) : nullptr;
            if (layer && (K(kGcLayer) || L(layer)))
                return 1;
        }
    }
    return end(kGcLayers);
}

// ---- $ROUTES ----

int gencad_write_routes(AppState* app)
{
    if (start(kGcRoutes))
        return 1;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        // a net of no name and no pins is board artwork
        if (!gcs_routed_net(net))
            continue;
        const char* name = net_get_name(net);
        if (!gcs_blank(name) && (K(kGcRoute) || L(name)))
            return 1;
        // Runs for routed nets without pins as well; only the vias and pads further down depend on
        // pins.
        if (gencad_write_net_items(app, net_items(net)))
            return 1;
        // the vias and pads of a net without pins are placeholder
        // components of "$COMPONENTS"
        if (!gcs_has_pins(net))
            continue;
        for (Via* via = net_vias(net) ? static_cast<Via*>(net_vias(net)->first) : nullptr; via; via = via->next) {
            if (!via->padstack)
                continue;
            // Uses the same via_shapes list as the placeholders, so both sections draw on one
            // collection of via entries.
            CadViaRecord* record = cad_via_record(via, &g_gencad_export.via_shapes);
            if (!record || !record->record)
                return gcs_entry_failed();
            char stack[32], via_name[32];
            gcs_entry_name(stack, sizeof stack, "Pstk", record->record->number);
            // One counter serves the vias and the test pads of all nets, so no two Via_n names in
            // the section are alike.
            gcs_entry_name(via_name, sizeof via_name, "Via", ++g_gencad_export.via_names);
            if (K(kGcVia) || W(stack) || NN(via->x, via->y) || W("ALL") || W("-2") || L(via_name))
                return 1;
        }
        // Starts unset for each net, so the first pad written always states its layer and does not
        // lean on the LAYER records of the net's items before it.
        LayerRec* last_layer = nullptr;
        for (PadNode* pad = net_pads(net) ? static_cast<PadNode*>(net_pads(net)->first) : nullptr; pad;
             pad = pad->next) {
            const char* layer = gencad_layer_name(pad->layer);
            if (pad->removed || !layer)
                continue;
            CadDcodeChild* entry = cad_export_dcode_child(app, pad->dcode, 0, 0);
            // A pad without an entry has no Pad_n to name, so the export ends here with the
            // missing entry flagged.
            if (!entry)
                return gcs_entry_failed();
            if (pad->layer != last_layer && (K(kGcLayer) || L(layer)))
                return 1;
            last_layer = pad->layer;
            char pad_name[32], via_name[32];
            gcs_entry_name(pad_name, sizeof pad_name, "Pad", entry->number);
            gcs_entry_name(via_name, sizeof via_name, "Via", ++g_gencad_export.via_names);
            if (K(kGcTestpad) || W(pad_name) || NN(pad->x, pad->y) || W("0.0") || W("0") || L(via_name))
                return 1;
        }
    }
    return end(kGcRoutes);
}
