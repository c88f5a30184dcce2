// The net short check: one net's pads, vias, pins and drawn items against the
// members of every other net whose box meets them, and its vias and
// through-hole pins against the plane regions of the negative planes. Each
// short becomes a line of the net check log and a circle on the "NetCheck"
// layer. Reads NetRec member lists and the per-net boxes (ShortExtents);
// writes the marks and, when a via claims a free plane region, moves it into
// the net.
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kNsNegPlane = 2;
constexpr int kNsMeterAbove = 100;           // members before the meter shows
constexpr std::int32_t kNsPlaneMark = 317500;  // 25 mil: the plane short's mark radius
constexpr int kNsPinPadstack = 2;              // through-hole pin kind

// One call's inputs and the meter.
struct NsRun {
    AppState* app;
    NetRec* net;
    ShortExtents* others;
    int centre_line;
    DrawAttr* marks;
    long members;  // 0 without a meter
    long done;
};

// A placed pin: its board location, layer of a surface pin, and the padstack
// to use (a mirrored copy for a flipped component, released with the scope).
struct NsPin {
    CompPin* pin = nullptr;
    DbPoint at{};
    LayerRec* outer = nullptr;  // surface pins
    Padstack* stack = nullptr;  // through-hole pins
    Padstack mirrored{};
    bool made = false;

    NsPin(AppState* app, Component* component, CompPin* p) : pin(p)
    {
        at = DbPoint{p->x, p->y};
        sel_component_place_xy(component, &at.x, &at.y);
        const bool flipped = component && component->mirror != 0;
        if (p->kind != kNsPinPadstack) {
            outer = pin_outer_layer(app, flipped ? 1 : 0, p);
            return;
        }
        stack = p->padstack;
        if (flipped && stack) {
            pst_init(&mirrored);
            cln_padstack_from_via(app, stack, &mirrored);
            stack = &mirrored;
            made = true;
        }
    }
    ~NsPin()
    {
        if (made)
            pst_release(&mirrored);
    }
    NsPin(const NsPin&) = delete;
    NsPin& operator=(const NsPin&) = delete;
};

bool ns_signal(LayerRec* layer)
{
    const int t = layer ? lyr_type(layer) : -1;
    return t == 0 || t == 1 || t == 3 || t == 14;
}

bool ns_neg_plane(LayerRec* layer) { return layer && lyr_type(layer) == kNsNegPlane; }

// drawn items taking part: lines, arcs, polygons and texts off negative planes
bool ns_item_kind(Item* item)
{
    const int k = itm_kind(item);
    return (k == kItemLine || k == kItemArc || k == kItemPoly || k == kItemText) && !ns_neg_plane(itm_layer(item));
}

// the padstack's aperture index on the layer, -1 when it has none there
int ns_stack_dcode(Padstack* stack, LayerRec* layer)
{
    for (PadstackLayerEntry* e = stack ? stack->layers_first : nullptr; e; e = e->next)
        if (e->layer == layer)
            return e->dcode;
    return -1;
}

Box ns_flash_box(AppState* app, DbPoint p, int dcode)
{
    Box b{};
    sel_flash_box(app, p.x, p.y, dcode, &b);
    return b;
}

Box ns_stack_box(AppState* app, Padstack* stack, DbPoint p)
{
    Box b{};
    pst_box_at(&b, app, stack, p.x, p.y);
    return b;
}

bool ns_overlap(const Box& a, const Box& b) { return geo_boxes_overlap(&a, &b) != 0; }

// ---- reporting ----

void ns_location_text(AppState* app, DbPoint p, char* out, std::size_t size)
{
    const bool inches = app && app->settings && app->settings->unit_system == 0;
    const double per = inches ? 12700000.0 : 500000.0;  // database units per inch or millimetre
    std::snprintf(out, size, "%.3f:%.3f", p.x / per, p.y / per);
}

// The mark layer the net check's short marks use: the one the marks already
// name, else the current mark-layer service's (asked once per run).
LayerRec* ns_mark_layer(AppState* app, DrawAttr* marks)
{
    if (!marks->layer) {
        LayerRec* (*service)(AppState*) = chk_set_mark_layer_service(nullptr);
        chk_set_mark_layer_service(service);
        marks->layer = service(app);
    }
    return marks->layer;
}

// The pad-to-pad and plane forms: the log line and a circle of the radius at
// the point; 1 when no mark layer can be had.
int ns_report_circle(NsRun& r, DbPoint at, std::int32_t radius, const char* form, LayerRec* layer)
{
    if (!ns_mark_layer(r.app, r.marks))
        return 1;
    itm_add_circle(r.app, dsn_item_list(r.app), at.x, at.y, radius, r.marks, nullptr, 1);
    char where[64], line[160];
    ns_location_text(r.app, at, where, sizeof where);
    const char* name = net_get_name(r.net);
    std::snprintf(line, sizeof line, form, name ? name : "", where, layer ? layer->name : "");
    chk_log_line(line);
    return 0;
}

// a short of the net at p ("Net %s short at %s"), the mark sized by the D-code
int ns_report(NsRun& r, DbPoint p, int dcode)
{
    if (!ns_mark_layer(r.app, r.marks))
        return 1;
    return chk_mark_error(r.app, r.net, p.x, p.y, dcode, r.marks, 0);
}

// ---- pairwise tests (1 only to stop) ----

int ns_pad_to_pad(NsRun& r, DbPoint a, LayerRec* la, int da, DbPoint b, LayerRec* lb, int db)
{
    if (la != lb || !ns_signal(la) || da < 0 || db < 0)
        return 0;
    const Box ba = ns_flash_box(r.app, a, da), bb = ns_flash_box(r.app, b, db);
    if (!ns_overlap(ba, bb))
        return 0;
    Aperture* fa = apt_table_get(r.app->apertures, da);
    Aperture* fb = apt_table_get(r.app->apertures, db);
    DbPoint pa{}, pb{};
    if (!fa || !fb || apt_distance_to_flash(fa, fb, a.x, a.y, b.x, b.y, &pa, &pb) >= 1)
        return 0;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const DbPoint mid{std::int32_t(std::floor((double(a.x) + b.x) / 2)),
                      std::int32_t(std::floor((double(a.y) + b.y) / 2))};
    // the centre distance, rounded to the nearest unit
    const auto radius = std::int32_t(std::lround(std::sqrt(dx * dx + dy * dy)));
    return ns_report_circle(r, mid, radius, "Net %s Pad to Pad Short at %s Layer %s", la);
}

// a drawn item against a flash at p of the D-code on the item's layer
int ns_item_flash(NsRun& r, Item* item, DbPoint p, int dcode)
{
    Box ib{};
    itm_extents(&ib, r.app, item);
    const Box fb = ns_flash_box(r.app, p, dcode);
    if (!ns_overlap(ib, fb))
        return 0;
    bool touch = itm_kind(item) == kItemText || sel_item_hits_point(r.app, p.x, p.y, &fb, item, 0);
    if (!touch && !r.centre_line && apt_entry_defined(r.app, dcode))
        touch = itm_touches_shape(r.app, p.x, p.y, apt_table_get(r.app->apertures, dcode), item) != 0;
    return touch ? ns_report(r, p, dcode) : 0;
}

// a padstack at p (a via or through-hole pin) against a drawn item
int ns_stack_item(NsRun& r, Padstack* stack, DbPoint p, Item* item)
{
    LayerRec* layer = itm_layer(item);
    const int dcode = ns_stack_dcode(stack, layer);
    if (apt_entry_defined(r.app, dcode))
        return ns_item_flash(r, item, p, dcode);
    if (!pst_reaches_layer(r.app, stack, layer))
        return 0;
    Box window{};
    itm_extents(&window, r.app, item);
    bool touch = sel_item_hits_point(r.app, p.x, p.y, &window, item, 0) != 0;
    if (!touch && !r.centre_line)
        touch = itm_covers_point(r.app, p.x, p.y, item) != 0;
    return touch ? ns_report(r, p, -1) : 0;
}

int ns_pin_item(NsRun& r, Component* component, CompPin* pin, Item* item)
{
    NsPin placed(r.app, component, pin);
    LayerRec* layer = itm_layer(item);
    if (pin->kind != kNsPinPadstack)
        return placed.outer == layer && apt_entry_defined(r.app, pin->smt_dcode)
                   ? ns_item_flash(r, item, placed.at, pin->smt_dcode)
                   : 0;
    return placed.stack ? ns_stack_item(r, placed.stack, placed.at, item) : 0;
}

int ns_stack_to_stack(NsRun& r, Padstack* a, DbPoint pa, Padstack* b, DbPoint pb)
{
    if (!a || !b || !ns_overlap(ns_stack_box(r.app, a, pa), ns_stack_box(r.app, b, pb)))
        return 0;
    for (LayerRec* l = lyr_first(r.app->current_list); l; l = lyr_next(l)) {
        if (!ns_signal(l))
            continue;
        const int da = ns_stack_dcode(a, l), db = ns_stack_dcode(b, l);
        if (da >= 0 && db >= 0 && ns_pad_to_pad(r, pa, l, da, pb, l, db))
            return 1;
    }
    return 0;
}

// ---- the other nets' members ----

// the members of a per-net box record (the last record: data of no net);
// members that belong to the checked net are passed over
struct NsMembers {
    ListHead* items;
    ListHead* pads;
    ListHead* vias;
    ListHead* pins;
};

NsMembers ns_members(AppState* app, const ShortExtents* e)
{
    NetRec* m = e->net;
    return NsMembers{net_items_of(app, &m), net_pads_of(app, &m), net_vias_of(app, &m), net_pinrefs_of(app, &m)};
}

template <typename T>
T* ns_first(ListHead* list)
{
    return list ? static_cast<T*>(list->first) : nullptr;
}

bool ns_other(const NsRun& r, const ShortExtents* e) { return e->net != r.net; }

// ---- plane regions ----

// the first plane region of the layer (index order) holding p
LayerIndexNode* ns_plane_region(LayerRec* layer, DbPoint p)
{
    for (LayerIndexNode* n = itm_index_first(lyr_item_index(layer)); n; n = itm_index_next(n))
        if (Item* it = itm_index_item(n); it && chk_is_plane_area(it) && poly_point_in_item(p.x, p.y, it))
            return n;
    return nullptr;
}

bool ns_in_list(ListHead* list, Item* item)
{
    for (Item* it = itm_first(list); it; it = itm_next(it))
        if (it == item)
            return true;
    return false;
}

// A free region joins the net: the design's area is deleted and an equal one
// made among the net's items and registered for it, both in the journal's
// current step, so that Undo gives the area back to the design.
void ns_claim(NsRun& r, Item* area)
{
    ListHead* design = dsn_item_list(r.app);
    if (!ns_in_list(design, area))
        return;
    Item* moved = itm_copy_offset(r.app, area, r.net->items, nullptr, 0, 0, 1);
    if (!moved)
        return;
    itm_set_owner(moved, r.net);
    itm_delete(r.app, design, area, 1);
    app_mark_modified(r.app);
}

int ns_planes(NsRun& r, Padstack* stack, DbPoint p)
{
    for (LayerRec* l = lyr_first(r.app->current_list); l; l = lyr_next(l)) {
        if (!ns_neg_plane(l) || !apt_entry_connects_plane(r.app->apertures, ns_stack_dcode(stack, l)) ||
            !pst_reaches_layer(r.app, stack, l))
            continue;
        LayerIndexNode* region = ns_plane_region(l, p);
        if (!region)
            continue;
        void* owner = itm_index_node_owner(region);
        if (!owner)
            ns_claim(r, itm_index_item(region));
        else if (owner != r.net && ns_report_circle(r, p, kNsPlaneMark, "Net %s Short at %s to plane layer %s", l))
            return 1;
    }
    return 0;
}

// ---- the member tests ----

int ns_via_test(NsRun& r, Padstack* stack, DbPoint p)
{
    if (!stack)
        return 0;
    if (ns_planes(r, stack, p))
        return 1;
    const Box vb = ns_stack_box(r.app, stack, p);
    for (ShortExtents* e = r.others; e; e = e->next) {
        if (!ns_other(r, e) || !ns_overlap(vb, e->box))
            continue;
        const NsMembers m = ns_members(r.app, e);
        for (Item* it = itm_first(m.items); it; it = itm_next(it))
            if (ns_item_kind(it) && ns_signal(itm_layer(it)) && ns_stack_item(r, stack, p, it))
                return 1;
        if (r.centre_line)
            continue;
        for (auto* pad = ns_first<PadNode>(m.pads); pad; pad = pad->next) {
            const int d = ns_stack_dcode(stack, pad->layer);
            if (pad->net != r.net && d >= 0 &&
                ns_pad_to_pad(r, p, pad->layer, d, DbPoint{pad->x, pad->y}, pad->layer, pad->dcode))
                return 1;
        }
        for (auto* v = ns_first<Via>(m.vias); v; v = v->next)
            if (v->net != r.net && ns_stack_to_stack(r, stack, p, v->padstack, DbPoint{v->x, v->y}))
                return 1;
        for (auto* ref = ns_first<PinRefNode>(m.pins); ref; ref = ref->next) {
            NsPin pin(r.app, ref->component, ref->pin);
            if (pin.outer) {
                const int d = ns_stack_dcode(stack, pin.outer);
                if (d >= 0 && ns_pad_to_pad(r, p, pin.outer, d, pin.at, pin.outer, ref->pin->smt_dcode))
                    return 1;
            } else if (ns_stack_to_stack(r, stack, p, pin.stack, pin.at)) {
                return 1;
            }
        }
    }
    return 0;
}

int ns_pad_test(NsRun& r, DbPoint p, LayerRec* layer, int dcode)
{
    const Box fb = ns_flash_box(r.app, p, dcode);
    for (ShortExtents* e = r.others; e; e = e->next) {
        if (!ns_other(r, e) || !ns_overlap(fb, e->box))
            continue;
        const NsMembers m = ns_members(r.app, e);
        if (!r.centre_line) {
            for (auto* pad = ns_first<PadNode>(m.pads); pad; pad = pad->next)
                if (pad->net != r.net &&
                    ns_pad_to_pad(r, p, layer, dcode, DbPoint{pad->x, pad->y}, pad->layer, pad->dcode))
                    return 1;
            for (auto* v = ns_first<Via>(m.vias); v; v = v->next) {
                const int d = ns_stack_dcode(v->padstack, layer);
                if (v->net != r.net && d >= 0 && ns_pad_to_pad(r, p, layer, dcode, DbPoint{v->x, v->y}, layer, d))
                    return 1;
            }
            for (auto* ref = ns_first<PinRefNode>(m.pins); ref; ref = ref->next) {
                NsPin pin(r.app, ref->component, ref->pin);
                LayerRec* on = pin.outer ? pin.outer : layer;
                const int d = pin.outer ? ref->pin->smt_dcode : ns_stack_dcode(pin.stack, layer);
                if (ns_pad_to_pad(r, p, layer, dcode, pin.at, on, d))
                    return 1;
            }
        }
        for (Item* it = itm_first(m.items); it; it = itm_next(it))
            if (itm_layer(it) == layer && ns_item_kind(it) && ns_item_flash(r, it, p, dcode))
                return 1;
    }
    return 0;
}

int ns_item_test(NsRun& r, Item* item)
{
    Box ib{};
    itm_extents(&ib, r.app, item);
    LayerRec* layer = itm_layer(item);
    for (ShortExtents* e = r.others; e; e = e->next) {
        if (!ns_other(r, e) || !ns_overlap(ib, e->box))
            continue;
        const NsMembers m = ns_members(r.app, e);
        for (auto* pad = ns_first<PadNode>(m.pads); pad; pad = pad->next)
            if (pad->net != r.net && pad->layer == layer && ns_item_flash(r, item, DbPoint{pad->x, pad->y}, pad->dcode))
                return 1;
        for (auto* v = ns_first<Via>(m.vias); v; v = v->next)
            if (v->net != r.net && ns_stack_item(r, v->padstack, DbPoint{v->x, v->y}, item))
                return 1;
        for (auto* ref = ns_first<PinRefNode>(m.pins); ref; ref = ref->next)
            if (ns_pin_item(r, ref->component, ref->pin, item))
                return 1;
        for (Item* it = itm_first(m.items); it; it = itm_next(it)) {
            if (it == item || itm_layer(it) != layer || !ns_item_kind(it))
                continue;
            Box ob{};
            itm_extents(&ob, r.app, it);
            if (!ns_overlap(ib, ob))
                continue;
            // where the routine finds no point of its own: the middle of the overlap
            DbPoint at{(std::max(ib.minx, ob.minx) / 2 + std::min(ib.maxx, ob.maxx) / 2),
                       (std::max(ib.miny, ob.miny) / 2 + std::min(ib.maxy, ob.maxy) / 2)};
            if (itm_items_touch_near(r.app, item, itm_aperture(item), it, itm_aperture(it), &ob, r.centre_line, &at) &&
                ns_report(r, at, -1))
                return 1;
        }
    }
    return 0;
}

// the meter after one member: 1 when cancelled
int ns_step(NsRun& r)
{
    if (!r.members)
        return 0;
    ++r.done;
    return ui_progress(nullptr, int(100 * r.done / r.members)) ? 0 : 1;
}

long ns_count(ListHead* list) { return list ? list->count : 0; }

long ns_count_refs(ListHead* list)
{
    long n = 0;
    for (auto* ref = ns_first<PinRefNode>(list); ref; ref = ref->next)
        ++n;
    return n;
}

int ns_check(NsRun& r)
{
    NetRec* net = r.net;
    for (auto* pad = ns_first<PadNode>(net->pads); pad; pad = pad->next) {
        if (!ns_neg_plane(pad->layer) && ns_pad_test(r, DbPoint{pad->x, pad->y}, pad->layer, pad->dcode))
            return 1;
        if (ns_step(r))
            return 1;
    }
    for (auto* v = ns_first<Via>(net->vias); v; v = v->next)
        if (ns_via_test(r, v->padstack, DbPoint{v->x, v->y}) || ns_step(r))
            return 1;
    for (auto* ref = ns_first<PinRefNode>(net->pin_refs); ref; ref = ref->next) {
        NsPin pin(r.app, ref->component, ref->pin);
        const int stop = pin.outer ? ns_pad_test(r, pin.at, pin.outer, ref->pin->smt_dcode)
                                   : ns_via_test(r, pin.stack, pin.at);
        if (stop || ns_step(r))
            return 1;
    }
    for (Item* it = itm_first(net->items); it; it = itm_next(it))
        if ((ns_item_kind(it) && ns_item_test(r, it)) || ns_step(r))
            return 1;
    return 0;
}

}  // namespace

int net_check_shorts(AppState* app, NetRec* net, ShortExtents* others, int centre_line, DrawAttr* marks)
{
    if (!app || !net || !marks)
        return 0;
    const long members =
        ns_count(net->pads) + ns_count(net->items) + ns_count(net->vias) + ns_count_refs(net->pin_refs);
    NsRun r{app, net, others, centre_line, marks, members > kNsMeterAbove ? members : 0, 0};
    if (r.members) {
        char title[64];
        std::snprintf(title, sizeof title, "Checking net %s for Shorts", net_get_name(net));
        if (!ui_progress(title, 0))
            return 1;
    }
    const int stopped = ns_check(r);
    if (r.members)
        ui_progress(nullptr, -1);
    return stopped;
}

int fab_net_short_check(AppState* app, NetRec* net, ShortExtents* first, int centre_line, DrawAttr* marks)
{
    return net_check_shorts(app, net, first, centre_line, marks);
}
