// The acid trap fill: a found trap closed with new positive copper. The
// copper round the trap is closed morphologically (grown and shrunk by the
// run's maximum size); what the closing adds near the trap is the fill,
// joined to the copper round it, refused when it would join pads that are
// apart, and drawn on the layer (in the net of the copper it touches) or on
// a composite's last dark layer, as one undo step.
#include "fabrules/fabrules.h"

#include <cmath>
#include <vector>

#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kAfRound = 4;     // corner styles of the grow and shrink
constexpr int kAfChamfer = 16;
constexpr std::int32_t kAfJoinReach = 12700;  // copper this close to the fill joins it (1 mil)
constexpr std::int32_t kAfSmooth = 100;       // the final open-close that smooths slivers away

struct AfGeom {  // an owned engine geometry
    PEGeom* g = nullptr;
    AfGeom() = default;
    explicit AfGeom(PEGeom* p) : g(p) {}
    AfGeom(const AfGeom&) = delete;
    AfGeom& operator=(const AfGeom&) = delete;
    AfGeom& operator=(PEGeom* p)
    {
        pe_delete_geom(g);
        g = p;
        return *this;
    }
    ~AfGeom() { pe_delete_geom(g); }
    PEGeom* take()
    {
        PEGeom* p = g;
        g = nullptr;
        return p;
    }
};

bool af_overlap(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

// a geometry as a list (single members wrapped), owned by the caller
PEGeom* af_as_list(PEGeom* g)
{
    if (!g || pe_is_list(g))
        return g;
    PEGeom* list = pe_new_list();
    if (!list) {
        pe_delete_geom(g);
        return nullptr;
    }
    pe_add_geom(list, g);
    return list;
}

PEGeom* af_union(PEGeom* list)
{
    if (!list || !pe_first_geom(list))
        return nullptr;
    return pe_merge(list, 0);
}

// grown (or shrunk) by d with the corner style and merged
PEGeom* af_grow(PEGeom* g, std::int32_t d, int style)
{
    if (!g)
        return nullptr;
    AfGeom grown(af_as_list(pe_over_under_poly(g, d, style, 1)));
    return af_union(grown.g);
}

// The members of g whose bounds overlap the box, taken into a new list
// (null for none); g keeps the others.
PEGeom* af_take_overlapping(PEGeom* g, const Box& box)
{
    if (!g)
        return nullptr;
    PEGeom* kept = pe_new_list();
    if (!kept)
        return nullptr;
    std::vector<PEGeom*> members;
    for (PEGeom* m = pe_first_geom(g); m; m = pe_next_geom(m))
        members.push_back(m);
    for (PEGeom* m : members) {
        Box b{};
        pe_get_bounds(m, &b);
        if (af_overlap(b, box) && pe_remove(g, m) == 0)
            pe_add_geom(kept, m);
    }
    if (!pe_first_geom(kept)) {
        pe_delete_geom(kept);
        return nullptr;
    }
    return kept;
}

// The notches a closing of the copper by w adds near the box: the round
// style first with the preference flag, else the chamfered one; the other
// style when the first finds nothing.
PEGeom* af_closing(PEGeom* copper, std::int32_t w, const Box& box, bool prefer_round)
{
    const int first = prefer_round ? kAfRound : kAfChamfer;
    for (int style : {first, first == kAfRound ? kAfChamfer : kAfRound}) {
        AfGeom grown(af_grow(copper, w, style));
        AfGeom closed(af_grow(grown.g, -w, style));
        if (!closed.g)
            continue;
        AfGeom notches(af_as_list(pe_subtract(closed.g, copper)));
        if (PEGeom* fill = af_take_overlapping(notches.g, box))
            return fill;
    }
    return nullptr;
}

// The fill joined to the copper round it up to 1 mil away, smoothed.
PEGeom* af_finish(PEGeom* copper, PEGeom* fill)
{
    AfGeom reach(af_grow(fill, kAfJoinReach, kAfChamfer));
    AfGeom both(pe_new_list());
    if (!reach.g || !both.g)
        return nullptr;
    pe_add_geom(both.g, pe_copy(copper));
    pe_add_geom(both.g, pe_copy(fill));
    AfGeom all(af_union(both.g));
    AfGeom near(all.g ? af_as_list(pe_overlap(all.g, reach.g)) : nullptr);
    AfGeom opened(af_grow(near.g, kAfSmooth, kAfRound));
    return af_grow(opened.g, -kAfSmooth, kAfRound);
}

bool af_flash_kind(const ItemRef* r) { return r->kind == 6 || r->kind == 13 || r->kind == 7 || r->kind == 14; }
bool af_pad_kind(const ItemRef* r) { return r->kind == 6 || r->kind == 13; }

bool af_flash_meets(AppState* app, ListHead* refs, const Box& box)
{
    for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next) {
        Box b{};
        if (af_flash_kind(r) && ref_extents(app, r, &b) && af_overlap(b, box))
            return true;
    }
    return false;
}

// Two or more of the layer's collected pads touch the fill and two of them
// are apart: the fill would short them.
bool af_joins_pads(AppState* app, ListHead* refs, LayerRec* layer, PEGeom* fill)
{
    std::vector<PEGeom*> touching;
    for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next) {
        PadNode* pad = af_pad_kind(r) ? ref_pad(r) : nullptr;
        if (!pad || pad->layer != layer)
            continue;
        PEGeom* flash = pe_aperture_at(app, app->apertures, pad->x, pad->y, pad->dcode);
        if (flash && pe_distance(flash, fill, nullptr, nullptr) < 1)
            touching.push_back(flash);
        else
            pe_delete_geom(flash);
    }
    bool apart = false;
    for (std::size_t i = 0; i < touching.size() && !apart; ++i)
        for (std::size_t j = i + 1; j < touching.size() && !apart; ++j)
            apart = pe_distance(touching[i], touching[j], nullptr, nullptr) > 0;
    for (PEGeom* g : touching)
        pe_delete_geom(g);
    return apart;
}

// The fill touches two pieces of the copper round the trap (a union's
// members are apart): it would join them.
bool af_joins_pieces(PEGeom* around, PEGeom* fill)
{
    int touching = 0;
    for (PEGeom* m = around ? pe_first_geom(around) : nullptr; m && touching < 2; m = pe_next_geom(m))
        if (pe_distance(m, fill, nullptr, nullptr) < 1)
            ++touching;
    return touching >= 2;
}

// the net of the first collected object whose extents meet the fill's bounds
// and whose shape touches the finished fill
NetRec* af_fill_net(AppState* app, ListHead* refs, PEGeom* fill, PEGeom* finished)
{
    Box bounds{};
    pe_get_bounds(fill, &bounds);
    for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next) {
        NetRec* net = ref_item_net(r);
        Box box{};
        if (!net || !ref_extents(app, r, &box) || !af_overlap(box, bounds))
            continue;
        int status = 0;
        AfGeom shape(pe_from_ref(app, r, &status));
        if (shape.g && pe_distance(shape.g, finished, nullptr, nullptr) < 1)
            return net;
    }
    return nullptr;
}

// The photoplot coordinate step of the output format in database units, 0
// when the format keeps every coordinate (not RS-274, RS-274-X or Fire).
double af_format_step(AppState* app)
{
    if (!app->settings)
        return 0;
    const OutputFormats& f = app->settings->formats;
    if (f.type[0] < 0 || f.type[0] > 2)
        return 0;
    const double per_unit = f.unit[0] == 1 ? 500000.0 : 12700000.0;
    return per_unit / std::pow(10.0, f.decimal_digits[0]);
}

// With every vertex rounded to the step, the outline comes back to an
// earlier vertex (within 1 unit) before its end. Neighbours that round onto
// one point are one vertex (arcs cut finer than the step do that), so only
// a return to a vertex further back counts.
bool af_degenerates(const Item* poly, double step)
{
    const ListHead* vs = poly->u.poly.vertices;
    if (!vs || step <= 0)
        return false;
    auto near = [](DbPoint a, DbPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    std::vector<DbPoint> pts;
    const auto* v = static_cast<const VertexNode*>(vs->first);
    for (int i = 0; v && i < vs->count; ++i, v = v->next) {
        const DbPoint p{std::int32_t(std::llround(std::round(v->x / step) * step)),
                        std::int32_t(std::llround(std::round(v->y / step) * step))};
        if (pts.empty() || !near(pts.back(), p))
            pts.push_back(p);
    }
    while (pts.size() > 1 && near(pts.back(), pts.front()))
        pts.pop_back();  // the closing vertex is the outline's end
    for (std::size_t k = 1; k < pts.size(); ++k)
        for (std::size_t j = 0; j < k; ++j)
            if (near(pts[k], pts[j]))
                return true;
    return false;
}

// The shared last step: the fill's members near the box as polygon items on
// the target layer, journalled, in the net when one is given.
int af_apply(AppState* app, LayerRec* target, NetRec* net, PEGeom* fill, const Box& box, std::int32_t* fix_target)
{
    undo_begin_step(app);
    const int recording = undo_recording();
    undo_set_recording(0);
    ListHead* temp = lst_new_head();
    const DrawAttr attr{target, -1, 1, 0};
    if (PEGeom* near = af_take_overlapping(fill, box)) {
        if (temp)
            pe_geom_to_items_aper(near, &attr, 0, temp);
        pe_delete_geom(near);
    }
    undo_set_recording(recording);
    const double step = af_format_step(app);
    // polygons that collapse at the output format's resolution are left out
    for (auto* it = temp ? static_cast<Item*>(temp->first) : nullptr; it;) {
        Item* next = it->next;
        if (it->kind == kItemPoly && af_degenerates(it, step))
            itm_unlink_free(temp, it);
        it = next;
    }
    Item* last = cln_fix_add_polygon_items(app, temp, &attr, net, 1);
    if (temp) {
        undo_set_recording(0);
        itm_list_free(temp);
        undo_set_recording(recording);
    }
    if (!last)
        return 0;
    *fix_target = last->id;
    return 1;
}

void af_release_refs(ListHead* refs)
{
    if (!refs)
        return;
    ref_release_list(refs);
    lst_free_head(refs);
}

bool af_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// The composite's last entry as the fill's layer; a clear last entry gets a
// new dark Graphic layer after it (asked unless a macro runs); null refused.
LayerRec* af_composite_target(AppState* app, Composite* composite)
{
    CompositeLayer* last = composite ? composite->last : nullptr;
    if (!last || !last->layer)
        return nullptr;
    if (comp_layer_polarity(last) != -1)
        return last->layer;
    if (!af_macro_running(app) &&
        ui_message_box_style(app,
                             "Acid trap fixes are positive data, the last layer of this composite is negative.\n\n"
                             "Add a positive layer or cancel fix?",
                             "Fix Acid Trap", plat::MB_OKCANCEL | plat::MB_ICONQUESTION) != plat::IDOK)
        return nullptr;
    return cln_composite_add_positive_layer(app, composite);
}

}  // namespace

int acid_trap_fill_layer(AppState* app, LayerRec* layer, std::int32_t w, const Box* trap, std::int32_t* fix_target)
{
    *fix_target = 0;
    if (!app || !layer || !trap || w <= 0)
        return 0;
    Box b2 = *trap;
    geo_box_grow(&b2, w / 2, w / 2);
    ListHead* refs = nullptr;
    AfGeom copper(af_as_list(pe_layer_area_refs(app, layer, &b2, &refs)));
    if (!copper.g) {
        af_release_refs(refs);
        return 0;
    }
    AfGeom fill(af_closing(copper.g, w, b2, af_flash_meets(app, refs, b2)));
    if (!fill.g) {
        af_release_refs(refs);
        return 0;
    }
    // voids the fill leaves as islands inside the copper are filled with it
    Box b3 = *trap;
    geo_box_grow(&b3, 2 * w, 2 * w);
    AfGeom around(af_as_list(pe_layer_area_simple(app, layer, &b3)));
    AfGeom with_fill(pe_new_list());
    if (with_fill.g) {
        if (around.g)
            for (PEGeom* m = pe_first_geom(around.g); m; m = pe_next_geom(m))
                pe_add_geom(with_fill.g, pe_copy(m));
        for (PEGeom* m = pe_first_geom(fill.g); m; m = pe_next_geom(m))
            pe_add_geom(with_fill.g, pe_copy(m));
    }
    AfGeom h(af_union(with_fill.g));
    AfGeom islands(pe_new_list());
    bool gathered = false;
    for (PEGeom* m = h.g ? pe_first_geom(h.g) : nullptr; m && islands.g; m = pe_next_geom(m))
        for (PEGeom* v = pe_first_void(m); v; v = pe_next_void(v)) {
            Box vb{};
            pe_get_bounds(v, &vb);
            if (std::int64_t(vb.maxx) - vb.minx >= 2 * std::int64_t(w) ||
                std::int64_t(vb.maxy) - vb.miny >= 2 * std::int64_t(w))
                continue;
            PEGeom* island = pe_copy(v);
            pe_reverse(island);
            if (pe_distance(island, fill.g, nullptr, nullptr) < 1) {
                pe_add_geom(islands.g, island);
                gathered = true;
            } else {
                pe_delete_geom(island);
            }
        }
    AfGeom finished;
    if (gathered) {
        for (PEGeom* m = pe_first_geom(fill.g); m; m = pe_next_geom(m))
            pe_add_geom(islands.g, pe_copy(m));
        AfGeom filled(af_union(islands.g));
        finished = af_finish(h.g, filled.g);
    } else {
        finished = af_finish(copper.g, fill.g);
    }
    int made = 0;
    AfGeom pieces(af_union(around.g));
    if (finished.g && !af_joins_pads(app, refs, layer, finished.g) && !af_joins_pieces(pieces.g, fill.g)) {
        NetRec* net = af_fill_net(app, refs, fill.g, finished.g);
        made = af_apply(app, layer, net, finished.g, b2, fix_target);
    }
    af_release_refs(refs);
    return made;
}

int acid_trap_fill_composite(AppState* app, Composite* composite, std::int32_t w, const Box* trap,
                             std::int32_t* fix_target)
{
    *fix_target = 0;
    if (!app || !composite || !trap || w <= 0)
        return 0;
    AfGeom copper(af_as_list(pe_composite_area(app, composite, trap)));
    if (!copper.g)
        return 0;
    AfGeom fill(af_closing(copper.g, w, *trap, false));
    if (!fill.g)
        return 0;
    AfGeom finished(af_finish(copper.g, fill.g));
    if (!finished.g)
        return 0;
    LayerRec* target = af_composite_target(app, composite);
    if (!target)
        return 0;
    return af_apply(app, target, nullptr, finished.g, *trap, fix_target);
}
