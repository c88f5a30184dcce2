// PADS import, *MISC* section and plane thermals: the attribute values of
// placed parts, the nets each plane layer carries, and after all sections
// the step that makes those layers negative planes with thermal reliefs on
// their nets' through-hole pins and vias. Also the two lists the readers
// share for it: the plane nets and the thermal sites that routes reach.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

// The thermal sites in square cells as wide as the nearness of a route point
// to a site, so that the sites near a place are in its cell and the eight
// around it.
struct PadsSiteIndex {
    struct Entry {
        std::uint64_t order;  // counts up as sites are made: the newest is the highest
        PadsThermalSite* site;
    };
    const PadsThermalSite* head = nullptr;  // the list's first when last brought in step
    std::uint64_t count = 0;
    std::unordered_map<std::uint64_t, std::vector<Entry>> cells;
};

namespace {

constexpr int kPadsmNegPlane = 2;
constexpr int kPadsmPadstackPin = 2;
// a route point this close (both coordinates) to a site is at it
constexpr std::int32_t kPadsmSiteNear = 4;

std::int64_t padsm_cell(std::int64_t v)
{
    return v >= 0 ? v / kPadsmSiteNear : -((-v + kPadsmSiteNear - 1) / kPadsmSiteNear);
}

std::uint64_t padsm_cell_key(std::int64_t cx, std::int64_t cy)
{
    return std::uint64_t(std::uint32_t(cx)) << 32 | std::uint32_t(cy);
}

void padsm_index_site(PadsSiteIndex* x, PadsThermalSite* s)
{
    x->cells[padsm_cell_key(padsm_cell(s->x), padsm_cell(s->y))].push_back({x->count++, s});
}

// The sites' index, made or rebuilt when the list changed behind it; null
// when it cannot be made.
PadsSiteIndex* padsm_sites()
{
    PadsSiteIndex* x = g_pads.site_index;
    if (x && x->head == g_pads.thermal_sites)
        return x;
    if (!x) {
        x = new (std::nothrow) PadsSiteIndex;
        if (!x)
            return nullptr;
        g_pads.site_index = x;
    }
    x->cells.clear();
    x->count = 0;
    std::vector<PadsThermalSite*> oldest_first;
    for (PadsThermalSite* s = g_pads.thermal_sites; s; s = s->next)
        oldest_first.push_back(s);
    for (auto s = oldest_first.rbegin(); s != oldest_first.rend(); ++s)
        padsm_index_site(x, *s);
    x->head = g_pads.thermal_sites;
    return x;
}

bool padsm_site_near(const PadsThermalSite* s, std::int32_t x, std::int32_t y)
{
    return std::abs(std::int64_t(s->x) - x) < kPadsmSiteNear && std::abs(std::int64_t(s->y) - y) < kPadsmSiteNear;
}

// Visits the sites near (x, y), in no particular order, until visit returns
// true.
template <class Visit>
void padsm_sites_near(PadsSiteIndex* index, std::int32_t x, std::int32_t y, Visit visit)
{
    const std::int64_t cx = padsm_cell(x), cy = padsm_cell(y);
    for (std::int64_t i = cx - 1; i <= cx + 1; ++i)
        for (std::int64_t j = cy - 1; j <= cy + 1; ++j) {
            const auto cell = index->cells.find(padsm_cell_key(i, j));
            if (cell == index->cells.end())
                continue;
            for (const PadsSiteIndex::Entry& e : cell->second)
                if (padsm_site_near(e.site, x, y) && visit(e))
                    return;
        }
}

bool padsm_at_section(PadsReader* r)
{
    if (r->at_end)
        return true;
    const int code = pads_keyword_code(r->line);
    return code != 0 && code != 1;
}

bool padsm_is(const char* token, const char* word) { return token && strcasecmp(token, word) == 0; }

// ATTRIBUTE VALUES: values of attributes the parts already have; the line
// after the block is left current.
void padsm_attributes(PadsReader* r)
{
    AppState* app = r->app;
    int depth = 0;
    char part[129] = {};
    pads_next_line(r);
    while (!padsm_at_section(r)) {
        const char* t0 = r->tokens[0];
        if (t0[0] == '{') {
            ++depth;
        } else if (t0[0] == '}') {
            --depth;
        } else if (std::strcmp(t0, "PART") == 0) {
            // a PART line without a name stops the values until the next
            if (pads_tok_text(r, 1, part, sizeof part))
                part[0] = '\0';
        } else if (depth == 2 && part[0] && r->token_count > 1) {
            Component* component = cmp_find_by_refdes(dsn_component_list(app), part);
            ListHead* attrs = component ? cmp_attributes(component) : nullptr;
            for (AttrRec* a = attrs ? static_cast<AttrRec*>(attrs->first) : nullptr; a; a = a->next)
                if (a->key && std::strcmp(a->key, t0) == 0) {
                    att_put_value(a, r->tokens[1]);
                    break;
                }
        }
        pads_next_line(r);
        if (depth <= 0)
            return;
    }
}

// LAYER n: whether the layer is a plane, and its nets.
void padsm_layer(PadsReader* r, int n)
{
    AppState* app = r->app;
    int depth = 0;
    bool plane = false, has_net = false;
    pads_next_line(r);
    while (!padsm_at_section(r)) {
        const char* t0 = r->tokens[0];
        if (padsm_is(t0, "PLANE") && r->token_count > 1 &&
            (std::strcmp(r->tokens[1], "CAM") == 0 || std::strcmp(r->tokens[1], "MIXED") == 0)) {
            plane = true;
            has_net = false;
        } else if (padsm_is(t0, "NET") && plane) {
            char name[54] = {};
            if (pads_tok_text(r, 1, name, sizeof name)) {
                pads_message(223, kSeverityError, n, r->line_number);
            } else {
                cad_short_net_name(name);
                // a net that cannot be made is recorded as none
                pads_plane_net_add(app, pads_net(app, name), n);
                has_net = true;
            }
        } else if (t0[0] == '{') {
            ++depth;
        } else if (t0[0] == '}') {
            if (--depth == 0 && plane && !has_net)
                pads_plane_net_add(app, nullptr, n);
        }
        pads_next_line(r);
        if (depth <= 0)
            return;
    }
}

// a via definition of the import of that name, ignoring case
bool padsm_via_named(const char* name)
{
    for (PadsViaDef* v = pads_via_first(); v; v = v->next)
        if (strcasecmp(v->name, name) == 0)
            return true;
    return false;
}

// whether a route said THERMAL at the via (V3.0 on)
bool padsm_via_thermal(DbPoint at)
{
    if (PadsSiteIndex* index = padsm_sites()) {
        bool thermal = false;
        padsm_sites_near(index, at.x, at.y, [&](const PadsSiteIndex::Entry& e) {
            thermal = e.site->kind == 1 && e.site->thermal && padsm_via_named(e.site->name);
            return thermal;
        });
        return thermal;
    }
    for (PadsThermalSite* s = g_pads.thermal_sites; s; s = s->next)
        if (s->kind == 1 && s->thermal && std::abs(std::int64_t(s->x) - at.x) < kPadsmSiteNear &&
            std::abs(std::int64_t(s->y) - at.y) < kPadsmSiteNear && padsm_via_named(s->name))
            return true;
    return false;
}

void padsm_pin_thermal(AppState* app, Component* component, CompPin* pin, LayerRec* layer, std::int32_t width)
{
    Padstack* padstack = pin_padstack(pin);
    if (!padstack)
        return;
    const int n = layer->number;
    if (g_pads.version >= 5) {
        const DbPoint at = cmp_place_point(component, pin_location(pin));
        const char* refdes = cmp_refdes(component);
        PadsThermalSite* site = pads_find_thermal_site(0, refdes ? refdes : "", at.x, at.y);
        if (!site || !site->thermal)
            return;
        const PadsPadLayer* pad = pads_pin_pad(app, component, pin_name(pin), n, 0);
        if (pad && (pad->size <= 0 || pad->size < pad->drill)) {
            // a hole without copper on the plane: no pad there at all
            pin_set_padstack(pin, pst_with_layer_dcode(app, padstack, layer, -1));
            return;
        }
    }
    pin_set_padstack(pin, pads_plane_thermal_padstack(app, padstack, n, width, -1));
}

}  // namespace

// ---- plane nets and thermal sites ----

PadsPlaneNet* pads_plane_nets() { return g_pads.plane_nets; }

void pads_plane_nets_free()
{
    while (PadsPlaneNet* p = g_pads.plane_nets) {
        g_pads.plane_nets = p->next;
        mem_free(p, sizeof *p);
    }
}

void pads_plane_net_add(AppState* app, NetRec* net, int n)
{
    LayerRec* layer = pads_layer(app, n);
    if (!layer)
        return;
    PadsPlaneNet** tail = &g_pads.plane_nets;
    for (; *tail; tail = &(*tail)->next)
        if ((*tail)->net == net && (*tail)->layer == layer)
            return;
    auto* p = static_cast<PadsPlaneNet*>(mem_alloc(sizeof(PadsPlaneNet)));
    if (!p)
        return;
    p->net = net;
    p->layer = layer;
    p->next = nullptr;
    *tail = p;
}

PadsThermalSite* pads_find_thermal_site(int kind, const char* name, std::int32_t x, std::int32_t y)
{
    if (PadsSiteIndex* index = padsm_sites()) {
        // the newest of the matching sites, as a walk of the list finds first
        const PadsSiteIndex::Entry* found = nullptr;
        padsm_sites_near(index, x, y, [&](const PadsSiteIndex::Entry& e) {
            if (e.site->kind == kind && std::strcmp(e.site->name, name) == 0 && (!found || e.order > found->order))
                found = &e;
            return false;
        });
        return found ? found->site : nullptr;
    }
    for (PadsThermalSite* s = g_pads.thermal_sites; s; s = s->next)
        if (s->kind == kind && std::strcmp(s->name, name) == 0 && padsm_site_near(s, x, y))
            return s;
    return nullptr;
}

PadsThermalSite* pads_thermal_site_new(int kind, const char* name, const char* net_name, std::int32_t x,
                                       std::int32_t y, int thermal)
{
    // a name that does not fit is no site
    if (std::strlen(name) >= sizeof PadsThermalSite{}.name || std::strlen(net_name) >= sizeof PadsThermalSite{}.net_name)
        return nullptr;
    auto* s = static_cast<PadsThermalSite*>(mem_alloc(sizeof(PadsThermalSite)));
    if (!s)
        return nullptr;
    std::memset(s, 0, sizeof *s);
    s->kind = kind;
    s->thermal = thermal;
    std::strcpy(s->name, name);
    std::strcpy(s->net_name, net_name);
    s->x = x;
    s->y = y;
    s->next = g_pads.thermal_sites;
    g_pads.thermal_sites = s;
    if (PadsSiteIndex* x = g_pads.site_index; x && x->head == s->next) {
        padsm_index_site(x, s);
        x->head = s;
    }
    return s;
}

PadsThermalSite* pads_thermal_site(int kind, const char* name, const char* net_name, std::int32_t x, std::int32_t y,
                                   int layer1, int layer2, int thermal)
{
    PadsThermalSite* s = pads_find_thermal_site(kind, name, x, y);
    if (!s)
        s = pads_thermal_site_new(kind, name, net_name, x, y, thermal);
    if (!s)
        return nullptr;
    // layer numbers beyond the flags are left alone
    const int layers[2] = {layer1, layer2};
    for (int layer : layers)
        if (layer >= 0 && layer < static_cast<int>(sizeof s->layer_flags))
            s->layer_flags[layer] = 1;
    return s;
}

void pads_thermal_sites_free()
{
    while (PadsThermalSite* s = g_pads.thermal_sites) {
        g_pads.thermal_sites = s->next;
        mem_free(s, sizeof *s);
    }
    delete g_pads.site_index;
    g_pads.site_index = nullptr;
}

// ---- *MISC* and the plane thermal step ----

int pads_read_misc(PadsReader* r)
{
    pads_next_line(r);
    while (!padsm_at_section(r)) {
        std::int32_t n = 0;
        if (padsm_is(r->tokens[0], "ATTRIBUTE") && r->token_count > 1 && padsm_is(r->tokens[1], "VALUES"))
            padsm_attributes(r);
        else if (padsm_is(r->tokens[0], "LAYER") && pads_tok_int(r, 1, &n) == 0)
            padsm_layer(r, n);
        else
            pads_next_line(r);
    }
    return kPadsOk;
}

int pads_misc_read(PadsReader* r) { return pads_read_misc(r); }

int pads_thermal_aperture(AppState* app, int index, std::int32_t width)
{
    (void)width;  // the relief is sized from the pad alone
    Aperture* pad = apt_table_get(app->apertures, index);
    if (!pad)
        return -1;
    switch (apt_shape_type(pad)) {
    case 1:
    case 2:
    case 7:
    case 9: {
        const std::int32_t outer = apt_size_x(pad);
        const auto inner = static_cast<std::int32_t>(0.75 * outer);
        return apt_table_find_or_add_shape(app->apertures, 5, outer, inner, 0.0, nullptr, nullptr);
    }
    default:
        return -1;
    }
}

Padstack* pads_plane_thermal_padstack(AppState* app, Padstack* padstack, int n, std::int32_t width, int dcode)
{
    LayerRec* layer = lyr_find(app->current_list, n);
    if (!padstack || !layer)
        return padstack;
    const int d = pst_dcode_of_layer(padstack, layer);
    if (d == -1)
        return padstack;
    const int thermal = pads_thermal_aperture(app, dcode != -1 ? dcode : d, width);
    if (thermal == -1)
        return padstack;
    Padstack* made = pst_with_layer_dcode(app, padstack, layer, thermal);
    return made ? made : padstack;
}

int pads_plane_thermals(AppState* app, std::int32_t thermal_width)
{
    for (PadsPlaneNet* p = g_pads.plane_nets; p; p = p->next) {
        const int n = p->layer->number;
        if (n + 1 < kPadsLayerCount && g_pads.pads_layers[n + 1].plane_kind == 2)
            continue;  // mixed planes are drawn from their pours
        lyr_put_type(p->layer, kPadsmNegPlane);
        if (!p->net)
            continue;
        for (void* ref = net_pin_ref_first(p->net); ref; ref = net_pin_ref_next(ref)) {
            CompPin* pin = net_pin_ref_pin(ref);
            Component* component = net_pin_ref_component(ref);
            if (pin && component && pin_kind(pin) == kPadsmPadstackPin)
                padsm_pin_thermal(app, component, pin, p->layer, thermal_width);
        }
        ListHead* vias = net_vias(p->net);
        for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via_next(via)) {
            if (g_pads.version >= 5 && !padsm_via_thermal(via_location(via)))
                continue;
            Padstack* made = pads_plane_thermal_padstack(app, via_padstack(via), n, thermal_width, -1);
            via_swap_padstack(via, &made);
        }
    }
    return kPadsOk;
}
