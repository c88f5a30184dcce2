// PADS import, pour conversion: the mixed-plane pass (thermal pads for pins
// and vias in cut-outs of their own net's pours, pads stripped under solid
// copper) and the hatch pass (each flooded area with its voids a polygon
// filled with strokes, in the pour's net).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "fabrules/fabrules.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "pads/pads_pour.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

constexpr int kPadsfMixed = 2;             // plane kind MIXED
constexpr int kPadsfPadstackPin = 2;
constexpr int kPadsfThermalRound = 9;      // pad shape RT
constexpr int kPadsfThermalSquare = 10;    // pad shape ST
constexpr std::int32_t kPadsfHatchGap = 12700;  // a wide hatch's lines overlap by a mil

bool padsf_mixed(int pads_layer)
{
    return pads_layer >= 0 && pads_layer < kPadsLayerCount && g_pads.pads_layers[pads_layer].plane_kind == kPadsfMixed;
}

// the PADS layer of a design layer
int padsf_pads_number(const LayerRec* layer) { return layer ? layer->number + 1 : -1; }

bool padsf_has_entry(Padstack* padstack, const LayerRec* layer)
{
    for (PadstackLayerEntry* e = pst_entry_first(padstack); e; e = pst_entry_next(e))
        if (pst_entry_layer(e) == layer)
            return true;
    return false;
}

// inside or on the outline, and in a void of one of the pour's areas or
// outside all of them
bool padsf_in_cutout(const PadsPour* pour, DbPoint at)
{
    if (!pour->outline || poly_point_classify(at.x, at.y, pour->outline) == 0)
        return false;
    bool in_area = false;
    for (const PourHatch* h = pour->hatches; h; h = h->next) {
        if (!h->outline || poly_point_classify(at.x, at.y, h->outline) == 0)
            continue;
        for (const PourVoid* v = h->voids; v; v = v->next)
            if (v->outline && poly_point_classify(at.x, at.y, v->outline) != 0)
                return true;
        in_area = true;
    }
    return !in_area;
}

// One pin or via: its padstack through get and set, its net, its place, its
// thermal site and the pad-stack lines of its definition.
struct PadsfTarget {
    Padstack* padstack;
    NetRec* net;
    DbPoint at;
    const PadsThermalSite* site;
    PadsPadLayer* definition;     // null: no definition (step 3 skipped)
    Component* component;         // a pin's part, for its side's levels
    const char* pin_name;
};

PadsPadLayer* padsf_thermal_pad(AppState* app, const PadsfTarget& t, int layer_number)
{
    if (t.component)
        return pads_pin_pad(app, t.component, t.pin_name, layer_number, 1);
    return pads_pad_for_layer(app, t.definition, layer_number, 1);
}

// Steps 2 to 4 for one pin or via; the padstack that results.
Padstack* padsf_target(AppState* app, PourNet* model, const PadsfTarget& t)
{
    Padstack* padstack = t.padstack;
    const int max_layer = std::min(g_pads.max_layer, kPadsLayerCount - 1);
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(max_layer + 1), 0);
    for (int n = 1; n <= max_layer; ++n)
        covered[n] = !padsf_mixed(n) || n == 1 || n == max_layer;
    const bool thermal = t.site && t.site->thermal;
    if (t.definition) {
        for (PourNet* pn = model; pn; pn = pn->next)
            for (PadsPour* pour = pn->pours; pour; pour = pour->next) {
                const int n = padsf_pads_number(pour->layer);
                if (!padsf_mixed(n) || !padsf_in_cutout(pour, t.at))
                    continue;
                const bool own = thermal && t.net == pn->net;
                if (own) {
                    const PadsPadLayer* pad = padsf_thermal_pad(app, t, pour->layer->number);
                    const bool shaped = pad && (pad->shape == kPadsfThermalRound || pad->shape == kPadsfThermalSquare);
                    // other thermal shapes keep the pad as it is
                    if (shaped && padsf_has_entry(padstack, pour->layer)) {
                        const int type = pad->shape == kPadsfThermalRound ? 1 : 2;
                        const int dcode = apt_table_find_or_add_shape(app->apertures, type, pad->size, pad->size, 0.0,
                                                                      nullptr, nullptr);
                        if (Padstack* made = pst_with_layer_dcode(app, padstack, pour->layer, dcode))
                            padstack = made;
                    }
                }
                const int flag_index = pour->layer->number;
                if (n <= max_layer &&
                    (own || (t.site && flag_index >= 0 && flag_index < static_cast<int>(sizeof t.site->layer_flags) &&
                             t.site->layer_flags[flag_index])))
                    covered[n] = 1;
            }
    }
    if (!g_pads.plane_strip)
        return padstack;
    for (int n = 1; n <= max_layer; ++n) {
        if (covered[n])
            continue;
        LayerRec* layer = pads_layer(app, n);
        if (layer && padsf_has_entry(padstack, layer))
            if (Padstack* made = pst_with_layer_dcode(app, padstack, layer, -1))
                padstack = made;
    }
    return padstack;
}

// the pad-stack lines of a part pin from its decal; null when the part has
// no type text (*skip) or the decal is unknown
PadsPadLayer* padsf_pin_definition(Component* component, bool* skip)
{
    const char* refdes = cmp_refdes(component);
    const char* type = refdes ? pads_part_type(refdes) : nullptr;
    *skip = !type;
    if (!type)
        return nullptr;
    const char* at = std::strchr(type, '@');
    return pads_decal_find(at ? at + 1 : type);
}

// the first via site at the via's place whose name the VIA section gave to
// its padstack
const PadsThermalSite* padsf_via_site(Via* via)
{
    for (PadsViaDef* def = pads_via_first(); def; def = def->next) {
        Padstack* padstack = nullptr;
        if (!pads_via_padstack(def->name, &padstack) || padstack != via_padstack(via))
            continue;
        if (const PadsThermalSite* site = pads_find_thermal_site(1, def->name, via->x, via->y))
            return site;
    }
    return nullptr;
}

void padsf_hatch_settings(FillSettings* s, const PourHatch* h, int dcode, bool solid)
{
    std::memset(s, 0, sizeof *s);
    s->word[kFwLayer] = h->layer ? h->layer->number : -1;
    if (solid) {
        s->word[kFwType] = kFillSolid;
        s->word[kFwMethod] = kFillRaster;
        return;
    }
    const std::int32_t w = h->width, g = h->hatch_grid, a = h->hatch_angle;
    const int number = apt_dcode_of_index(dcode);
    s->word[kFwType] = kFillHatched;
    s->word[kFwMethod] = kFillVector;
    s->word[kFwDcode] = number;
    s->word[kFwLineDcode] = number;
    s->word[kFwLineAngle] = a;
    if (w < g) {
        s->word[kFwStep] = g;
        s->word[kFwLineDcode + 1] = number;
        s->word[kFwLineAngle + 1] = a + 90;
        s->word[kFwStep + 1] = g;
    } else {
        s->word[kFwStep] = std::max(g, w - kPadsfHatchGap);
    }
}

// The hatch's polygons grown by half the width, taking the first one's
// attributes and the copper mark; the ungrown ones deleted.
void padsf_grow(AppState* app, ListHead* temp, std::int32_t width)
{
    ListHead* grown_all = lst_new_counted();
    DrawAttr attr{};
    Item* first = itm_first(temp);
    if (first)
        itm_get_attr(first, &attr);
    for (Item* p = first; p; p = itm_next(p)) {
        ListHead* grown = dff_expand_item(app, p, width / 2, 1);
        while (Item* g = grown ? itm_first(grown) : nullptr) {
            itm_move_to_list(g, grown, grown_all);
            itm_set_attr(&attr, g);
            itm_set_layer_deep(g, attr.layer);
            itm_highlight(g);
        }
        if (grown)
            itm_list_free(grown);
    }
    itm_list_delete_all(app, temp, 0);
    while (Item* g = itm_first(grown_all))
        itm_move_to_list(g, grown_all, temp);
    lst_free_head(grown_all);
}

// the filled items to the pour's net, or to the design's graphics
void padsf_place(AppState* app, ListHead* temp, NetRec* net)
{
    ListHead* to = net ? net_items(net) : dsn_item_list(app);
    while (Item* p = itm_first(temp)) {
        itm_move_to_list(p, temp, to);
        itm_index_add(app, p, itm_layer(p), net);
    }
}

}  // namespace

Item* pads_add_pour_poly(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation,
                         int index, int mark)
{
    if (!vertices)
        return nullptr;
    // below one square unit poly_orientation finds no orientation
    const int found = vtx_count(vertices) >= 3 ? poly_orientation(vertices) : 0;
    if (found == 0) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    if (found != orientation)
        poly_reverse_vertices(vertices);
    Item* poly = itm_add_poly(app, items, vertices, attr, orientation, 0, nullptr, index);
    if (!poly) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    if (mark)
        itm_highlight(poly);
    return poly;
}

void pads_mixed_plane_pass(AppState* app, PourNet* model)
{
    if (!g_pads.mixed_planes)
        return;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        bool skip = false;
        PadsPadLayer* decal = padsf_pin_definition(c, &skip);
        if (skip)
            continue;
        const char* refdes = cmp_refdes(c);
        for (CompPin* pin = static_cast<CompPin*>(cmp_pins(c)->first); pin; pin = pin->next) {
            if (pin_kind(pin) != kPadsfPadstackPin || !pin_padstack(pin))
                continue;
            const DbPoint at = cmp_place_point(c, pin_location(pin));
            PadsfTarget t{pin_padstack(pin), pin->net, at, pads_find_thermal_site(0, refdes, at.x, at.y), decal, c,
                          pin_name(pin)};
            Padstack* made = padsf_target(app, model, t);
            if (made != t.padstack)
                pin_set_padstack(pin, made);
        }
    }
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* vias = net_vias(net);
        for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via_next(via)) {
            if (!via_padstack(via))
                continue;
            const PadsThermalSite* site = padsf_via_site(via);
            PadsViaDef* def = site ? pads_via_find(site->name) : nullptr;
            PadsfTarget t{via_padstack(via), net, DbPoint{via->x, via->y}, site, def ? def->pads : nullptr, nullptr,
                          nullptr};
            Padstack* made = padsf_target(app, model, t);
            if (made != t.padstack)
                via_swap_padstack(via, &made);
        }
    }
}

int pads_hatch_pours(AppState* app, PourNet* model)
{
    RuleDb* db = dff_db_acquire();
    ListHead* temp = lst_new_counted();
    int total = 0;
    for (PourNet* n = model; n; n = n->next)
        for (PadsPour* p = n->pours; p; p = p->next)
            for (PourHatch* h = p->hatches; h; h = h->next)
                ++total;
    int result = kPadsOk;
    bool bare_pour = false;
    int k = 0;
    bool stop = !ui_progress("", 0);
    for (PourNet* n = model; n && !stop; n = n->next) {
        for (PadsPour* p = n->pours; p && !stop; p = p->next) {
            if (!p->hatches)
                bare_pour = true;
            for (PourHatch* h = p->hatches; h && !stop; h = h->next) {
                ++k;
                char status[64];
                std::snprintf(status, sizeof status, "Processing Hatch %d of %d", k, total);
                ui_status_message(app, status);
                const int dcode =
                    apt_table_find_or_add_shape(app->apertures, 1, h->width, h->width, 0.0, nullptr, nullptr);
                const std::int32_t w = h->width, g = h->hatch_grid;
                // a grid that leaves no room between lines is filled solid
                const bool solid = w >= g && (g_pads.raster_poly || std::max(g, w - kPadsfHatchGap) <= 0);
                FillSettings settings;
                padsf_hatch_settings(&settings, h, dcode, solid);
                const DrawAttr attr{h->layer, -1, 1, 0};
                ListHead* outline = h->outline;
                h->outline = nullptr;
                if (Item* poly = pads_add_pour_poly(app, temp, outline, &attr, 1, 0, 1)) {
                    for (PourVoid* v = h->voids; v; v = v->next) {
                        ListHead* hole = v->outline;
                        v->outline = nullptr;
                        if (ListHead* voids = itm_poly_voids(poly))
                            pads_add_pour_poly(app, voids, hole, &attr, -1, 0, 0);
                        else
                            vtx_list_free(hole, 1);
                    }
                }
                if (solid)
                    padsf_grow(app, temp, w);
                if (poly_fill_list_head(app, temp, &settings) == 1) {
                    itm_list_delete_all(app, temp, 0);
                    result = kPadsCancelled;
                    stop = true;
                    break;
                }
                padsf_place(app, temp, n->net);
                if (!ui_progress("", total ? k * 100 / total : 100))
                    stop = true;
            }
        }
    }
    if (result == kPadsOk && bare_pour)
        pads_message(64, kSeverityWarning);
    itm_list_delete_all(app, temp, 0);
    lst_free_head(temp);
    if (db)
        dff_db_release(db);
    ui_progress_close();
    return result;
}
