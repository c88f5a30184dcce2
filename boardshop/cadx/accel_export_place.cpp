// Placed things in an ACCEL ASCII export: the free vias and pads of the
// design with their via or pad styles, the placed components as "PATTERN"s
// with their RefDes and Type attributes, and the drawn contents of a
// footprint with its attributes, written about the footprint's anchor.
#include <cmath>
#include <utility>

#include "aperture/aperture.h"
#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

constexpr int kAccelxpTemporary = 13, kAccelxpNcData = 21;

bool accelxp_exported_type(int type) { return type != kAccelxpTemporary && type != kAccelxpNcData; }

// The shapes a via style can hold: Round, Rectangle, Thermal, Oblong.
bool accelxp_via_shape(int type) { return type == 1 || type == 3 || type == 5 || type == 9; }

// (VIA (VIASTYLEREF "name") (PT x y) net) or (PAD (PADNUM n) (PADSTYLEREF
// "P:Pad_k") (PT x y) net), at the indent.
int accelxp_flash(AppState* app, CadViaRecord* via, std::int32_t x, std::int32_t y, NetRec* net, int indent,
                  std::FILE* out)
{
    const bool as_via = accel_via_style_able(app, via->record) != 0;
    if (as_via) {
        if (accel_write_open(out, kAoVia, indent) || accel_write_string_prop(out, kAoViastyleref, via->name))
            return 1;
    } else if (accel_write_open(out, kAoPad, indent) || accel_write_int_prop(out, kAoPadnum, g_accelx.pad_number++) ||
               accel_write_string_prop(out, kAoPadstyleref, accel_pad_style_name(via->record))) {
        return 1;
    }
    if (accel_write_point(out, x - g_accelx.ox, y - g_accelx.oy) || accel_write_net_text(out, net))
        return 1;
    return accel_write_close(out);
}

int accelxp_via(AppState* app, Via* via, NetRec* net, int indent, std::FILE* out)
{
    if (!via->padstack)
        return 0;
    CadViaRecord* record = cad_via_record(via, &g_accelx.pad_number);
    if (!record || !record->record) {
        accel_message(kAccelExportModule, 3, kSeverityNoMemory);
        return 2;
    }
    return accelxp_flash(app, record, via->x, via->y, net, indent, out);
}

int accelxp_pad(AppState* app, PadNode* pad, NetRec* net, int indent, std::FILE* out)
{
    if (pad->removed || pad_is_highlighted(pad))
        return 0;
    pad_highlight(pad);
    if (!pad->layer || !accelxp_exported_type(pad->layer->type))
        return 0;
    // its own pad only: the other layers' pads and the hole there belong to
    // the pin or via they were taken for, or are written as pads themselves
    CadViaRecord* record = cad_pad_record(pad, &g_accelx.pad_number);
    if (!record || !record->record) {
        accel_message(kAccelExportModule, 3, kSeverityNoMemory);
        return 2;
    }
    return accelxp_flash(app, record, pad->x, pad->y, net, indent, out);
}

template <typename Record>
Record* accelxp_first(ListHead* list)
{
    return list ? static_cast<Record*>(list->first) : nullptr;
}

// An attribute line: a line end, then at the indent (ATTR "name" "text"
// (PT x y) ... (TEXTSTYLEREF "style")), no line end of its own.
int accelxp_attr(std::FILE* out, const char* name, const char* text, DbPoint at, double rotation, int mirrored,
                 int visible, const char* style, int indent)
{
    return accel_write_newline(out) || accel_write_blanks(out, indent) || accel_write_raw(out, "(ATTR") ||
           accel_write_quoted(out, name) || accel_write_quoted(out, text) || accel_write_point(out, at.x, at.y) ||
           (std::fabs(rotation) >= 0.000001 && accel_write_rotation(out, rotation)) ||
           (mirrored && accel_write_keyword_prop(out, kAoIsflipped, kAkTrue)) ||
           accel_write_keyword_prop(out, kAoIsvisible, visible ? kAkTrue : kAkFalse) ||
           accel_write_keyword_prop(out, kAoJustify, kAkUpperleft) ||
           accel_write_string_prop(out, kAoTextstyleref, style) || accel_write_raw(out, ")");
}

Item* accelxp_first_text(ListHead* items, LayerRec* on)
{
    for (Item* item = accelxp_first<Item>(items); item; item = item->next)
        if (itm_kind(item) == kItemText && (!on || item->layer == on))
            return item;
    return nullptr;
}

}  // namespace

int accel_via_style_able(AppState* app, const CadPadstackRecord* record)
{
    for (const CadPadEntry* e = record ? record->pads : nullptr; e; e = e->next) {
        const int index = e->child ? e->child->dcode : -1;
        Aperture* aperture = apt_table_valid_index(app->apertures, index) ? apt_table_get(app->apertures, index)
                                                                          : nullptr;
        if (!aperture || !accelxp_via_shape(apt_type(aperture)))
            return 0;
    }
    return 1;
}

int accel_write_pads_vias(AppState* app, int indent, std::FILE* out)
{
    for (Via* via = accelxp_first<Via>(dsn_via_list(app)); via; via = via->next)
        if (int status = accelxp_via(app, via, nullptr, indent, out))
            return status;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (Via* via = accelxp_first<Via>(net_vias(net)); via; via = via->next)
            if (int status = accelxp_via(app, via, net, indent, out))
                return status;
    int flag = 0;
    for (PadNode* pad = accelxp_first<PadNode>(pad_list_of_editor(app, &flag)); pad; pad = pad->next)
        if (int status = accelxp_pad(app, pad, nullptr, indent, out))
            return status;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (PadNode* pad = accelxp_first<PadNode>(net_pads(net)); pad; pad = pad->next)
            if (int status = accelxp_pad(app, pad, net, indent, out))
                return status;
    return 0;
}

// The first text item of the list as a component's attribute, turned with
// the placement's rotation a and side s; its point is relative to the
// placement.
int accel_write_component_attr(AppState* app, const char* name, double a, int s, ListHead* items, int visible,
                               int indent, std::FILE* out)
{
    Item* item = accelxp_first<Item>(items);
    if (!item || itm_kind(item) != kItemText)
        return 0;
    char text[1024];
    DbPoint p1{}, p2{};
    TextStyle style{};
    itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
    if (str_is_blank(text))
        return 0;
    const double t = accel_text_angle(style, p1, p2);
    const int styled_mirror = (style.flags & kStyleMirror) != 0;
    Box box{};
    txt_extents(&box, text, &style, p1.x, p1.y, p2.x, p2.y);
    int mirror_sense = styled_mirror;
    if (s != 0) {
        std::swap(box.minx, box.maxx);
        mirror_sense = !mirror_sense;
    }
    DbPoint at = accel_text_anchor(box, mirror_sense, t);
    const int mirrored = s != 0 ? !styled_mirror : styled_mirror;
    double base = a;
    if (s == 1) {
        base = 180.0 - a;
        at.y = -at.y;
    } else if (s == 2) {
        base = -a;
        at.x = -at.x;
    } else if (s == 3) {
        at.x = -at.x;
        at.y = -at.y;
    }
    const double rotation = sel_angle_normalize(base + t);
    at = geo_rotate_deg(at.x, at.y, a);
    return accelxp_attr(out, name, text, at, rotation, mirrored, visible, accel_text_style_name(app, item), indent);
}

// The first text item of the list on the layer as a footprint's attribute:
// an empty value at the text's own anchor.
int accel_write_footprint_attr(AppState* app, const char* name, Item* item, int visible, int indent, std::FILE* out)
{
    char text[1024];
    DbPoint p1{}, p2{};
    TextStyle style{};
    itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
    const double t = accel_text_angle(style, p1, p2);
    Box box{};
    txt_extents(&box, text, &style, p1.x, p1.y, p2.x, p2.y);
    const DbPoint at = accel_text_anchor(box, (style.flags & kStyleMirror) != 0, t);
    return accelxp_attr(out, name, "", at, t, 0, visible, accel_text_style_name(app, item), indent);
}

int accel_write_placements(AppState* app, int indent, std::FILE* out)
{
    CadExportContext* ctx = cad_export_current();
    for (CadExportShape* shape = ctx ? ctx->shapes : nullptr; shape; shape = shape->next)
        for (CadExportVariant* v = shape->variants; v; v = v->next)
            for (CadComponentRecord* r = v->components; r; r = r->next) {
                Component* c = r->component;
                const double a = cmp_rotation(c);
                const int s = cmp_mirror(c);
                double written = s == 2 ? -a : s == 1 ? 180.0 - a : a;
                written = sel_angle_normalize(written);
                if (accel_write_open(out, kAoPattern, indent) ||
                    accel_write_string_prop(out, kAoPatternref, v->name) ||
                    accel_write_string_prop(out, kAoRefdesref, r->refdes) ||
                    accel_write_point(out, c->x - g_accelx.ox, c->y - g_accelx.oy) ||
                    (std::fabs(written) > 0.000001 && accel_write_rotation(out, written)) ||
                    (s != 0 && accel_write_keyword_prop(out, kAoIsflipped, kAkTrue)) ||
                    accel_write_component_attr(app, "RefDes", a, s, cmp_refdes_items(c), 1, indent + 2, out) ||
                    accel_write_component_attr(app, "Type", a, s, cmp_device_items(c), 0, indent + 2, out) ||
                    accel_write_newline(out) || accel_write_close_at(out, indent))
                    return 1;
            }
    return 0;
}

int accel_write_footprint_contents(AppState* app, FootprintDef* footprint, std::int32_t ax, std::int32_t ay,
                                   int indent, int accel, std::FILE* out)
{
    if (!footprint)
        return 0;
    for (auto* layer = accelxp_first<LayerRec>(app->current_list); layer; layer = layer->next) {
        if (!accelxp_exported_type(layer->type))
            continue;
        bool started = false;
        // the object opens before the first thing written for the layer
        auto begin = [&]() -> int {
            if (started)
                return 0;
            started = true;
            return accel_write_open(out, kAoLayercontents, indent) ||
                   accel_write_int_prop(out, kAoLayernumref, accel_layer_number(layer));
        };
        for (Item* item = accelxp_first<Item>(lib_fp_graphics(footprint)); item; item = item->next) {
            if (item->layer != layer)
                continue;
            if (begin())
                return 1;
            if (int status = accel_write_item(app, item, indent + 2, accel, ax, ay, 1, app->apertures, out))
                return status;
        }
        const struct {
            const char* name;
            ListHead* items;
            int visible;
        } attributes[] = {{"RefDes", lib_fp_refdes_graphics(footprint), 1},
                          {"Type", lib_fp_devname_graphics(footprint), 0}};
        for (const auto& attribute : attributes) {
            Item* item = accelxp_first_text(attribute.items, layer);
            if (item && (begin() || accel_write_footprint_attr(app, attribute.name, item, attribute.visible,
                                                                indent + 2, out)))
                return 1;
        }
        if (started && (accel_write_newline(out) || accel_write_close_at(out, indent)))
            return 1;
    }
    return 0;
}
