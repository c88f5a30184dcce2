// Netlist extraction: each signal layer's copper is split into regions by
// the rule library, and every pad, drawn item, via, component pin and drill
// hole standing in one region joins one net; holes carry their net from
// layer to layer, and negative planes join through their plane areas.
// Reads the design's layers, NC drill layers and components; writes nets.
#include "checks/checks.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/net_records.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr int kXrNegPlane = 2;
constexpr std::uint8_t kXrItemNegative = 0x02;  // an item drawn clear

// The application pointer goes unused here; it is taken so that the function fits its slot in the
// service table.
RuleDb* xr_db_acquire(AppState*) { return dff_db_acquire(); }
void xr_db_release(AppState*, RuleDb* db) { dff_db_release(db); }
// redundant pads removed quietly at tolerance 0
int xr_pads_redundant(AppState* app, const char* dcodes) { return cln_pad_removal_redundant(app, 0, dcodes, 1); }

void xr_explode_net(AppState* app, NetRec* net, int drop_areas) { expl_net(app, net, drop_areas); }

// The entries are matched by position, so their order must follow the members of
// ChkExtractServices. The extraction code reaches these steps through xr_services, which lets
// another table take their place.
const ChkExtractServices kXrRealServices = {
    xr_db_acquire,     xr_db_release,        dff_layer_convert,         dff_layer_add_drills,
    dff_layer_finish,  dff_region_table,     dff_regions_at,            dff_region_table_free,
    xr_pads_redundant, cln_pad_to_via, xr_explode_net,
};
const ChkExtractServices* xr_services = &kXrRealServices;

// Type 2 is left out on purpose: negative planes have no copper regions to look up and go through
// net_plane_assign. A null layer counts as no signal layer.
bool xr_signal(const LayerRec* l) { return l && (l->type == 0 || l->type == 1 || l->type == 3 || l->type == 14); }
bool xr_neg_plane(const LayerRec* l) { return l && l->type == kXrNegPlane; }

}  // namespace

// The run's record of merged nets: every net met gets a class; a merge
// points the merged net's class at the kept one's, so the regions and holes
// that named it name the kept net without being visited.
struct NetExtractRun {
    AppState* app;
    DrillHitSet* sets = nullptr;
    // When class 2 merges into class 5, parent[2] becomes 5. A region or hole still labelled 2
    // then leads to the net held in root_net[5].
    std::vector<int> parent;                      // class → parent class (itself at a root)
    std::vector<NetRec*> root_net;                // root class → its live net
    std::unordered_map<NetRec*, int> class_of;    // live nets met so far
    std::unordered_map<DffRegion*, int> entry_of;  // the current layer's region entries
};

namespace {

// The first loop finds the root and the second points the classes on the way straight at it. With
// 1 → 4 → 6, asking for 1 sets parent[1] to 6 and stops at 4, which already points there. Later
// lookups are then one step long.
int xr_find(NetExtractRun* run, int c)
{
    int root = c;
    while (run->parent[std::size_t(root)] != root)
        root = run->parent[std::size_t(root)];
    while (run->parent[std::size_t(c)] != root) {
        const int up = run->parent[std::size_t(c)];
        run->parent[std::size_t(c)] = root;
        c = up;
    }
    return root;
}

int xr_class(NetExtractRun* run, NetRec* net)
{
    auto it = run->class_of.find(net);
    if (it != run->class_of.end())
        return it->second;
    // The new class is its own root. parent and root_net grow together, so one index serves both.
    const int c = int(run->parent.size());
    run->parent.push_back(c);
    run->root_net.push_back(net);
    run->class_of.emplace(net, c);
    return c;
}

NetRec* xr_class_net(NetExtractRun* run, int c) { return c < 0 ? nullptr : run->root_net[std::size_t(xr_find(run, c))]; }

// R merged into N: the survivor keeps N's class, R's class forwards to it
NetRec* xr_merge(AppState* app, NetExtractRun* run, NetRec* r, NetRec* n)
{
    // Both classes are looked up before the merge, while the two nets still exist.
    const int rc = xr_find(run, xr_class(run, r));
    const int nc = xr_find(run, xr_class(run, n));
    NetRec* kept = net_merge(app, r, n);
    // The merged net's address may be used again for a later net, which must then get a class of
    // its own and not inherit this one.
    run->class_of.erase(r);
    // Just the root is redirected; whatever points at it follows through xr_find. The labels in
    // regions and holes stay as they are.
    run->parent[std::size_t(rc)] = nc;
    run->root_net[std::size_t(nc)] = kept;
    return kept;
}

void xr_set_entry(NetExtractRun* run, DffRegion* entry, NetRec* net)
{
    // Lookups go by the stored class. The pointer in entry->net is set for this one entry, and a
    // merge started from another region does not refresh it, so readers should use
    // net_extract_entry_net.
    run->entry_of[entry] = xr_class(run, net);
    entry->net = net;
}

// ---- drill hit sets ---------------------------------------------------------------------

DrillHitSet* xr_hit_set_build(LayerRec* drill)
{
    // The hits are gathered first so that their number is known and the set can hold them in one
    // block of exact size.
    std::vector<DrillHit> hits;
    for (auto* path = static_cast<NcPath*>(lyr_nc_paths(drill) ? lyr_nc_paths(drill)->first : nullptr); path;
         path = path->next)
        if (nc_path_kind(path) == 2)
            for (NcLoc* loc = nc_drill_hits(path); loc; loc = loc->next)
                hits.push_back(DrillHit{loc->x, loc->y, -1});
    auto* set = static_cast<DrillHitSet*>(mem_alloc(sizeof(DrillHitSet)));
    if (!set)
        return nullptr;
    *set = DrillHitSet{nullptr, long(hits.size()), 0, drill, nullptr};
    // A drill layer without hits still gives a valid set, with a null array and count 0. A null
    // result from this function therefore means that memory ran out.
    if (!hits.empty()) {
        set->hits = static_cast<DrillHit*>(mem_alloc(sizeof(DrillHit) * hits.size()));
        if (!set->hits) {
            // The header is given back here, because the set is not yet in the run's list and
            // nothing else would free it.
            mem_free(set, sizeof(DrillHitSet));
            return nullptr;
        }
        for (std::size_t i = 0; i < hits.size(); ++i)
            set->hits[i] = hits[i];
    }
    return set;
}

// the layer's set, made when first met; marked used
DrillHitSet* xr_hit_set_take(NetExtractRun* run, LayerRec* drill)
{
    DrillHitSet* last = nullptr;
    // A set lives as long as the run, and so do its hole labels; finding the same set again on the
    // next layer is what carries nets from layer to layer. Building a fresh one would lose them.
    for (DrillHitSet* s = run->sets; s; s = s->next) {
        if (s->layer == drill) {
            s->used = 1;
            return s;
        }
        last = s;
    }
    DrillHitSet* set = xr_hit_set_build(drill);
    if (!set)
        return nullptr;
    (last ? last->next : run->sets) = set;
    set->used = 1;
    return set;
}

// ---- the layer's objects ------------------------------------------------------------------

// The meter of one layer: each object adds 100 to the accumulator, shown as
// a share of the total.
struct XrMeter {
    bool open = false;
    long total = 1;
    long acc = 0;
    // Starts below 0, so that the first step draws even when its percentage is 0.
    int shown = -1;
};

bool xr_step(XrMeter* m)
{
    // A closed meter reports success, so a run without a meter cannot be cancelled from here.
    if (!m->open)
        return true;
    m->acc += 100;
    // The accumulator grows by 100 an object, so this is a percentage already: with a total of
    // 250, five objects give 500 / 250 = 2.
    const int percent = int(m->acc / m->total);
    if (percent == m->shown)
        return true;
    m->shown = percent;
    return ui_progress(nullptr, percent) != 0;
}

// What the object passes share for one layer. The table has been checked for null before the first
// pass starts.
struct XrLayer {
    AppState* app;
    NetExtractRun* run;
    LayerRec* layer;
    int db;
    DffRegionTable* table;
    XrMeter meter;
};

// The regions at the points, out[i] for at[i], found in one pass over the
// layer's sweep: asked one by one in the design's order they would each
// walk the sweep from wherever the last one left it.
std::vector<DffRegion*> xr_regions_at(XrLayer& x, const std::vector<DbPoint>& at)
{
    // Filled with null beforehand, and a point keeps its index in the result. The passes rely on
    // this to pair regions[k] with the k-th object they collected.
    std::vector<DffRegion*> out(at.size(), nullptr);
    if (!at.empty())
        xr_services->regions_at(x.app, at.data(), long(at.size()), x.db, x.table, out.data());
    return out;
}

// a loose pad into the net's pad list
void xr_pad_into(AppState* app, PadNode* pad, NetRec* net)
{
    ListHead* loose = dsn_pad_list(app);
    slist_unlink_at(loose, slist_prev_of(loose, pad), pad->next);
    pad->next = nullptr;
    slist_append(net_pads(net), pad);
    pad->net = net;
}

// Runs before the other passes, so the layer's loose pads have nets by the time the regions are
// joined. Each gets a net of its own here, and pads sharing a region are merged later.
int xr_loose_pads_to_nets(XrLayer& x)
{
    ListHead* loose = dsn_pad_list(x.app);
    // The predecessor is carried along, which saves a search for each unlink. It moves on just
    // past pads that stay, as those of other layers do.
    PadNode* prev = nullptr;
    for (auto* pad = static_cast<PadNode*>(loose->first); pad;) {
        // Read before the pad is moved, since its next link is cleared and then belongs to the
        // net's list.
        PadNode* next = pad->next;
        if (pad->layer != x.layer) {
            prev = pad;
            pad = next;
            continue;
        }
        NetRec* net = net_new_generated(x.app);
        if (!net)
            return kNetExtractFailed;
        slist_unlink_at(loose, prev, next);
        pad->next = nullptr;
        slist_append(net_pads(net), pad);
        pad->net = net;
        pad = next;
    }
    return kNetExtractDone;
}

int xr_pads(XrLayer& x)
{
    std::vector<PadNode*> pads;
    std::vector<DbPoint> at;
    for (RefNode* r = x.layer->pad_refs ? static_cast<RefNode*>(x.layer->pad_refs->first) : nullptr; r;
         r = r->next) {
        auto* pad = static_cast<PadNode*>(r->rec);
        if (!pad || pad->removed)
            continue;
        pads.push_back(pad);
        // A pad's centre may lie in the hole of a ring or thermal shape, where there is no copper,
        // so such shapes are asked about at a point on the ring.
        at.push_back(chk_flash_connection_point(x.app, pad->dcode, pad->x, pad->y));
    }
    const std::vector<DffRegion*> regions = xr_regions_at(x, at);
    for (std::size_t k = 0; k < pads.size(); ++k) {
        PadNode* pad = pads[k];
        if (!xr_step(&x.meter))
            return kNetExtractCancelled;
        // Read inside the loop and not when the pads are collected, because joining an earlier pad
        // may have merged this pad's net into another.
        NetRec* had = pad->net;
        NetRec* net = net_region_join(x.app, x.run, regions[k], had);
        // Null means either that the point is in no region or that no net could be made; both end
        // the layer with a failure.
        if (!net)
            return kNetExtractFailed;
        if (!had)
            xr_pad_into(x.app, pad, net);
    }
    return kNetExtractDone;
}

// the point of an item that lies on its copper; false for kinds without one
bool xr_item_point(AppState* app, Item* item, DbPoint* at)
{
    switch (itm_kind(item)) {
    // A point on the outline is used, not the centre: centre (100, 50) with radius 20 gives (120,
    // 50).
    case kItemCircle:
        *at = DbPoint{item->u.circle.cx + item->u.circle.r, item->u.circle.cy};
        return true;
    case kItemLine:
    case kItemArc:
    case kItemPoly: {
        const std::int64_t p = itm_ref_point(app, item);
        *at = DbPoint{xy_x(p), xy_y(p)};
        return true;
    }
    default:
        return false;
    }
}

int xr_items(XrLayer& x)
{
    std::vector<LayerIndexNode*> nodes;
    std::vector<DbPoint> at;
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(x.layer)); node; node = itm_index_next(node)) {
        Item* item = node->item;
        DbPoint p{};
        // Items drawn clear are left out, since they remove copper and do not join a net.
        if (!item || (item->flags & kXrItemNegative) || !xr_item_point(x.app, item, &p))
            continue;
        nodes.push_back(node);
        at.push_back(p);
    }
    const std::vector<DffRegion*> regions = xr_regions_at(x, at);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        LayerIndexNode* node = nodes[k];
        if (!xr_step(&x.meter))
            return kNetExtractCancelled;
        auto* had = static_cast<NetRec*>(node->owner);
        NetRec* net = net_region_join(x.app, x.run, regions[k], had);
        if (!net)
            return kNetExtractFailed;
        // An item without an owner moves from the design's list to the net's, and its index node
        // is told the new owner. One that had an owner needs no move, as net_region_join has
        // merged the nets.
        if (!had) {
            chk_item_unlink(dsn_item_list(x.app), node->item);
            itm_list_append(net_items(net), node->item);
            node->owner = net;
        }
    }
    return kNetExtractDone;
}

int xr_vias(XrLayer& x)
{
    // merges remove nets from the list: the vias are taken first
    std::vector<Via*> vias;
    for (NetRec* n = net_first(x.app); n; n = net_next(n))
        for (auto* v = static_cast<Via*>(net_vias(n)->first); v; v = v->next)
            vias.push_back(v);
    std::vector<DbPoint> at;
    for (Via* v : vias)
        at.push_back(DbPoint{v->x, v->y});
    const std::vector<DffRegion*> regions = xr_regions_at(x, at);
    for (std::size_t k = 0; k < vias.size(); ++k) {
        Via* v = vias[k];
        if (!xr_step(&x.meter))
            return kNetExtractCancelled;
        // The step is taken first, so vias with no usable flash on this layer still count towards
        // the total.
        if (!v->padstack || !chk_dcode_usable(x.app, pst_dcode_of_layer(v->padstack, x.layer)))
            continue;
        // v->net is read at this moment, after the merges of earlier vias. It is not null for a
        // via that sits in a net's list, so no net is generated here.
        if (!net_region_join(x.app, x.run, regions[k], v->net))
            return kNetExtractFailed;
    }
    return kNetExtractDone;
}

int xr_pins(XrLayer& x)
{
    struct Placed {
        Component* c;
        CompPin* pin;
        bool usable;
    };
    std::vector<Placed> pins;
    std::vector<DbPoint> at;
    for (auto* c = static_cast<Component*>(dsn_component_list(x.app)->first); c; c = c->next)
        for (auto* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next) {
            // Pins without a usable flash are kept with a mark and not dropped, so that pins and
            // points stay in step and the meter counts them.
            pins.push_back(Placed{c, pin, chk_dcode_usable(x.app, pin_dcode_on_layer_placed(x.app, c, pin, x.layer)) != 0});
            at.push_back(cmp_place_point(c, pin_location(pin)));
        }
    const std::vector<DffRegion*> regions = xr_regions_at(x, at);
    for (std::size_t k = 0; k < pins.size(); ++k) {
        const Placed& pl = pins[k];
        if (!xr_step(&x.meter))
            return kNetExtractCancelled;
        if (!pl.usable)
            continue;
        NetRec* had = pl.pin->net;
        NetRec* net = net_region_join(x.app, x.run, regions[k], had);
        if (!net)
            return kNetExtractFailed;
        if (!had) {
            // Needed just for a pin that had no net. A pin with one is already in a net's list,
            // and the merge takes care of that net.
            pin_set_net(pl.pin, net);
            ref_list_add_node(x.app, net_pin_refs(net), pl.c, pl.pin);
        }
    }
    return kNetExtractDone;
}

int xr_holes(XrLayer& x)
{
    std::vector<DrillHit*> hits;
    std::vector<DbPoint> at;
    for (DrillHitSet* set = x.run->sets; set; set = set->next) {
        // Sets of drill layers not taken for this layer are passed over, so their holes cannot
        // join its regions.
        if (!set->used)
            continue;
        for (long i = 0; i < set->count; ++i) {
            // The address is stored and not a copy, because the label written below has to stay in
            // the set for the following layers.
            hits.push_back(&set->hits[i]);
            at.push_back(DbPoint{set->hits[i].x, set->hits[i].y});
        }
    }
    const std::vector<DffRegion*> regions = xr_regions_at(x, at);
    for (std::size_t k = 0; k < hits.size(); ++k) {
        DrillHit* hit = hits[k];
        if (!xr_step(&x.meter))
            return kNetExtractCancelled;
        DffRegion* entry = regions[k];
        // Unlike a pad or pin, a hole may miss the copper of a layer, so this is no failure.
        if (!entry)
            continue;
        NetRec* mine = net_extract_hit_net(x.run, hit);
        // A hole first met takes its region's net and makes none of its own, so in a region
        // without a net it stays at -1. Say layer 1 labels it with net A: when it lands in a
        // region of net B on layer 2, the join merges B into A.
        if (!mine) {
            NetRec* region = net_extract_entry_net(x.run, entry);
            hit->label = region ? xr_class(x.run, region) : -1;
        } else if (!net_region_join(x.app, x.run, entry, mine)) {
            return kNetExtractFailed;
        }
    }
    return kNetExtractDone;
}

long xr_vias_in_nets(AppState* app)
{
    long n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        n += net_vias(net)->count;
    return n;
}

long xr_pin_count(AppState* app)
{
    long n = 0;
    for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c; c = c->next)
        n += c->pins ? c->pins->count : 0;
    return n;
}

void xr_free_hit_sets(NetExtractRun* run)
{
    while (DrillHitSet* s = run->sets) {
        // The head moves on before the set is freed. The sizes given to mem_free repeat those used
        // for the allocation.
        run->sets = s->next;
        if (s->hits)
            mem_free(s->hits, sizeof(DrillHit) * std::size_t(s->count));
        mem_free(s, sizeof(DrillHitSet));
    }
}

void xr_final_message(AppState* app, int code)
{
    const char* what = code == kNetExtractFailed      ? "Netlist Extraction Failed!"
                       : code == kNetExtractNoMemory  ? "Out of memory, unable to complete Netlist Extraction!"
                       : code == kNetExtractCancelled ? "Netlist Extraction Aborted!"
                                                      : nullptr;
    // Codes without a text, such as done or stopped, show no box.
    if (!what)
        return;
    char text[160];
    std::snprintf(text, sizeof text, "%s\n\n%s", what, "Partial and unidentified nets may exist!");
    ui_message_box_style(app, text, "Netlist Extract", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

DbPoint chk_flash_connection_point(AppState* app, int index, std::int32_t x, std::int32_t y)
{
    ApertureTable* table = app->apertures;
    Aperture* a = table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
    // An index outside the table, or a missing table, falls back to the flash position itself.
    if (!a)
        return DbPoint{x, y};
    switch (apt_type(a)) {
    case kAptDonut:
    case kAptDonutSquare:
    case kAptThermal:
    case kAptThermalRound:
    case kAptThermalSquare:
    case kAptThermalSqRound:
    case kAptThermalRectangle: {
        // halfway across the ring, at 22.5 degrees: clear of spoke gaps on
        // the axes and on the diagonals alike
        const double r = (double(apt_size_x(a)) + double(apt_size_y(a))) / 4.0;
        constexpr double kAngle = 0.39269908169872414;
        // With sizes 60 and 40 the radius is 100 / 4 = 25, midway between the radii 30 and 20. At
        // 22.5 degrees the offset is 23.1 and 9.6, which rounds to (23, 10).
        return DbPoint{x + std::int32_t(std::lround(r * std::cos(kAngle))),
                       y + std::int32_t(std::lround(r * std::sin(kAngle)))};
    }
    default:
        return DbPoint{x, y};
    }
}

// Null brings the real services back. The previous table is returned so that the caller can
// restore it; the setting is shared by the whole program, not held in a run.
const ChkExtractServices* chk_set_extract_services(const ChkExtractServices* services)
{
    const ChkExtractServices* before = xr_services;
    xr_services = services ? services : &kXrRealServices;
    return before;
}

NetExtractRun* net_extract_run_new(AppState* app)
{
    auto* run = new NetExtractRun;
    run->app = app;
    return run;
}

void net_extract_run_free(NetExtractRun* run)
{
    if (!run)
        return;
    // The sets come from mem_alloc, so delete would not release them; they have to go while the
    // run still holds their list.
    xr_free_hit_sets(run);
    delete run;
}

DrillHitSet* net_extract_run_hit_sets(NetExtractRun* run) { return run->sets; }

// Null stands for a null entry as well as for a region that no object has claimed on this layer.
NetRec* net_extract_entry_net(NetExtractRun* run, DffRegion* entry)
{
    auto it = entry ? run->entry_of.find(entry) : run->entry_of.end();
    return it == run->entry_of.end() ? nullptr : xr_class_net(run, it->second);
}

NetRec* net_extract_hit_net(NetExtractRun* run, DrillHit* hit) { return xr_class_net(run, hit->label); }

// The one place where objects meet regions. The first object to reach a region gives it a net, and
// a later one adopts that net or merges with it. With pads of nets A and B in one region, A is
// entered first, then A merges into B and the region names B.
NetRec* net_region_join(AppState* app, NetExtractRun* run, DffRegion* entry, NetRec* net)
{
    // A point outside the copper gives null, which the pad, item, via and pin passes treat as a
    // failure.
    if (!entry)
        return nullptr;
    NetRec* region = net_extract_entry_net(run, entry);
    if (!region) {
        // An object with a net passes it to the region. One without gets a generated net, which
        // the caller must then put the object into.
        NetRec* taken = net ? net : net_new_generated(app);
        if (taken)
            xr_set_entry(run, entry, taken);
        return taken;
    }
    if (!net || net == region)
        return region;
    // The region's net is the one given up and the object's net the one kept, so the caller's
    // object needs no update.
    NetRec* kept = xr_merge(app, run, region, net);
    entry->net = kept;
    return kept;
}

int net_extract_layer(AppState* app, LayerRec* layer, NetExtractRun* run, int meter)
{
    // The marks of the previous layer are cleared, so that xr_holes sees just the sets taken again
    // below.
    for (DrillHitSet* s = run->sets; s; s = s->next)
        s->used = 0;
    char title[64];
    std::snprintf(title, sizeof title, "Converting data layer %d", layer->number + 1);
    long elements = 0;
    const int db = xr_services->convert(app, layer, title, &elements);
    if (db < 0)
        return kNetExtractCancelled;
    long holes = 0;
    LayerRec* thru = pst_through_drill_layer(app);
    LayerRec* own = pst_span_drill_layer(app, layer);
    for (LayerRec* drill : {thru, own}) {
        if (!drill || (drill == own && own == thru))
            continue;
        xr_services->add_drills(app, db, drill);
        DrillHitSet* set = xr_hit_set_take(run, drill);
        if (!set)
            return kNetExtractNoMemory;
        holes += set->count;
    }
    // Comes after the drills have been added and before the regions are asked for, as both belong
    // to the same conversion.
    xr_services->finish(app, db);
    XrLayer x{app, run, layer, db, xr_services->regions(app, db), XrMeter{}};
    if (!x.table)
        return kNetExtractNoMemory;
    // Entries are keyed by region address, and a new table may reuse addresses of the last one, so
    // old entries must not be found.
    run->entry_of.clear();
    if (meter) {
        std::snprintf(title, sizeof title, "Extract nets on layer %d", layer->number + 1);
        x.meter.open = true;
        // Pads and drawn items are covered by the element count from the conversion; holes, vias
        // and pins are counted apart. The minimum of 1 keeps xr_step from dividing by zero on an
        // empty layer.
        x.meter.total = elements + holes + xr_vias_in_nets(app) + xr_pin_count(app);
        if (x.meter.total < 1)
            x.meter.total = 1;
        ui_progress(title, 0);
    }
    // The order matters at both ends: loose pads get nets before regions are joined, and holes
    // come last, when the regions they stand in have been named. A pass starts just when the one
    // before it was done.
    int code = xr_loose_pads_to_nets(x);
    if (code == kNetExtractDone)
        code = xr_pads(x);
    if (code == kNetExtractDone)
        code = xr_items(x);
    if (code == kNetExtractDone)
        code = xr_vias(x);
    if (code == kNetExtractDone)
        code = xr_pins(x);
    if (code == kNetExtractDone)
        code = xr_holes(x);
    if (x.meter.open && code != kNetExtractCancelled)
        ui_progress(nullptr, -1);
    // The keys point into the region table, so they are dropped before it is freed.
    run->entry_of.clear();
    xr_services->regions_free(x.table);
    return code;
}

int net_extract_layer_once(AppState* app, LayerRec* layer)
{
    RuleDb* db = xr_services->acquire(app);
    undo_clear_all(app);
    // A run made for this call starts with no hole labels, so the layer is extracted alone and no
    // nets are joined through drills labelled on other layers.
    NetExtractRun* run = net_extract_run_new(app);
    const int code = net_extract_layer(app, layer, run, 0);
    net_extract_run_free(run);
    xr_services->release(app, db);
    undo_pop_recording();
    return code;
}

void net_plane_single_area(AppState* app, LayerRec* layer)
{
    Box box{};
    // A design without extents gets no area, and the caller is not told.
    if (!sel_all_extents(app, &box))
        return;
    DrawAttr attr{layer, -1, 1, 0};
    itm_add_poly(app, dsn_item_list(app), vtx_list_from_box(&box), &attr, 1, 2, nullptr, 1);
}

void net_explode_nets(AppState* app, int drop_areas)
{
    for (NetRec* net = net_first(app); net;) {
        // Exploding a net can remove it from the list, so its successor is read first.
        NetRec* next = net_next(net);
        xr_services->explode_net(app, net, drop_areas);
        net = next;
    }
}

void net_explode_all(AppState* app)
{
    undo_clear_all(app);
    net_explode_nets(app, 1);
    undo_pop_recording();
}

int net_assign_single_point(AppState* app)
{
    undo_clear_all(app);
    // The two results run opposite ways: net_loose_vias_to_nets returns 0 for success, while this
    // function returns 1.
    int ok = net_loose_vias_to_nets(app) == 0;
    ListHead* loose = dsn_pad_list(app);
    PadNode* prev = nullptr;
    for (auto* pad = static_cast<PadNode*>(loose->first); pad && ok;) {
        PadNode* next = pad->next;
        // Pads on planes and other non-signal layers stay loose, and the predecessor moves on past
        // them.
        if (!xr_signal(pad->layer)) {
            prev = pad;
            pad = next;
            continue;
        }
        NetRec* net = net_new_generated(app);
        if (!net) {
            ok = 0;
            break;
        }
        slist_unlink_at(loose, prev, next);
        pad->next = nullptr;
        slist_append(net_pads(net), pad);
        pad->net = net;
        pad = next;
    }
    for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c && ok; c = c->next)
        for (auto* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin && ok; pin = pin->next) {
            // Pins that already have a net keep it, so running this again adds no second net for
            // them.
            if (pin->net)
                continue;
            NetRec* net = net_new_generated(app);
            if (!net) {
                // The break leaves just the pin loop; the cleared flag then ends the component
                // loop. Nets made up to this point stay.
                ok = 0;
                break;
            }
            pin_set_net(pin, net);
            ref_list_add_node(app, net_pin_refs(net), c, pin);
        }
    undo_pop_recording();
    return ok;
}

int mc_singlenetextract(AppState* app) { return net_assign_single_point(app); }

namespace {

// Steps 7 to 12 of a run: layers, planes and the clean-up; a code.
int xr_run_layers(AppState* app, NetExtractRun* run, int allow, int single, int mode, int planes_single)
{
    bool met = false;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!xr_signal(l))
            continue;
        met = true;
        // The same run goes through the layers in turn, which is how the hole labels set on one
        // layer reach the next. The first code other than done ends the work.
        const int code = net_extract_layer(app, l, run, 1);
        if (code != kNetExtractDone)
            return code;
    }
    xr_services->pads_to_vias(app, 1);
    if (net_loose_vias_to_nets(app))
        return kNetExtractDone;
    // Counted after pads have been turned into vias, so that the plane meter's total includes the
    // new ones.
    const long vias = xr_vias_in_nets(app);
    const long pins = xr_pin_count(app);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!xr_neg_plane(l))
            continue;
        met = true;
        // In mode 1 the explosion kept the plane areas, so none are built and the existing ones
        // are assigned again. Otherwise a plane becomes either one box over the design's extents
        // or the polygons found on the layer.
        if (mode != 1) {
            if (planes_single) {
                net_plane_single_area(app, l);
            } else {
                ui_status_message(app, "Extracting polygons...");
                if (net_extract_plane_polygons(app, l))
                    return kNetExtractFailed;
            }
        }
        ui_status_message(app, "Extracting planes...");
        const int code = net_plane_assign(app, l, int(vias), int(pins));
        // Comes before the code is tested, so areas no net claimed are removed after a cancelled
        // or failed assignment too.
        net_delete_free_plane_areas(app, l);
        if (code != kNetExtractDone)
            return code;
    }
    if (!met)
        ui_message_box(app, "No signal layers were found!", "Net Extract");
    // The purge comes before the sweep below, which removes the plane areas that have no owner by
    // then, and before the single point nets are made, so those are not subject to it.
    net_purge_single(app, allow);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (xr_neg_plane(l))
            net_delete_free_plane_areas(app, l);
    if (single)
        net_assign_single_point(app);
    return kNetExtractDone;
}

}  // namespace

int net_extract(AppState* app, int, int allow_without_pads, int single_point, int mode, int planes_single)
{
    undo_clear_all(app);
    RuleDb* db = xr_services->acquire(app);
    NetExtractRun* run = net_extract_run_new(app);
    int code = kNetExtractDone;
    bool ran = false;
    Box extents{};
    bool top = false, bottom = false;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        top = top || l->type == 0;
        bottom = bottom || l->type == 3;
    }
    // The checks form a chain in which the first to fail decides the code. Loose vias get their
    // nets before the extents and layers are looked at, so a run stopped by a later check has
    // already changed them.
    if (net_loose_vias_to_nets(app)) {
        code = kNetExtractFailed;
    } else if (!sel_all_extents(app, &extents)) {
        code = kNetExtractStopped;
        ui_message_box_style(app, "Invalid Database Extents!", "Net Extract", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    } else if ((!top || !bottom) && ui_message_box_style(app, "Did not find a Top and a Bottom layer\nContinue?",
                                                         "Net Extract", plat::MB_YESNO) != plat::IDYES) {
        code = kNetExtractStopped;
    } else {
        // Set just when the checks are passed. Without it a stopped run would renumber nets and
        // could show the closing message.
        ran = true;
        // Mode 0 leaves the existing nets alone and adds to them. The second argument is true in
        // mode 2 alone, where plane areas are dropped as well.
        if (mode == 1 || mode == 2)
            net_explode_nets(app, mode == 2);
        xr_services->pads_redundant(app, "");
        code = xr_run_layers(app, run, allow_without_pads, single_point, mode, planes_single);
    }
    if (ran) {
        // Done after a failed or cancelled run too, since the nets made so far remain in the
        // design.
        net_renumber_generated(app);
        xr_final_message(app, code);
    }
    // Reached from the stopped and failed branches as well, so the run, the rule database and the
    // undo state are released on all paths.
    net_extract_run_free(run);
    xr_services->release(app, db);
    undo_pop_recording();
    return code;
}

int mc_netextract(AppState* app, int a1, int a2, int a3, int a4, int a5)
{
    // The first value is passed on but not used: net_extract leaves that parameter unnamed.
    return net_extract(app, a1, a2, a3, a4, a5);
}
