// The pad location index: flash positions of one layer grouped by aperture,
// in columns of ascending x holding rows of ascending y, with a snapping
// tolerance. Pad removal and teardrops fill it from pads, vias, pins or the
// selection and walk it by boxes. Reads PadNode, Via, CompPin and Component.
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/cln_padindex.h"
#include "tools/tools.h"

// Columns have distinct x (the list is strictly ascending), so a map by x
// finds the column an insert or a range walk starts at without walking the
// list from its head.
struct PadLocColumnIndex {
    std::map<std::int32_t, PadLocColumn*> by_x;
};

namespace {

std::int32_t pli_clamp32(std::int64_t v)
{
    return std::int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// the index of the list, made (from the list as it stands) when missing
PadLocColumnIndex* pli_index_of(PadLocColumnList* columns)
{
    if (!columns->index) {
        columns->index = new PadLocColumnIndex;
        for (PadLocColumn* c = columns->first; c; c = c->next)
            columns->index->by_x.emplace(c->x, c);
    }
    return columns->index;
}

void pli_index_free(PadLocColumnList* columns)
{
    delete columns->index;
    columns->index = nullptr;
}

bool pli_near(std::int32_t a, std::int32_t b, std::int32_t tol)
{
    return std::llabs(std::int64_t(a) - std::int64_t(b)) <= tol;
}

PadLocRow* pli_row_new(std::int32_t y, PadLocRow* next)
{
    auto* row = static_cast<PadLocRow*>(mem_alloc(sizeof(PadLocRow)));
    if (!row)
        return nullptr;
    row->next = next;
    row->y = y;
    row->mark = 0;
    return row;
}

// a column holding one row (x, y)
PadLocColumn* pli_column_new(std::int32_t x, std::int32_t y, PadLocColumn* next)
{
    auto* column = static_cast<PadLocColumn*>(mem_alloc(sizeof(PadLocColumn)));
    if (!column)
        return nullptr;
    PadLocRow* row = pli_row_new(y, nullptr);
    if (!row) {
        mem_free(column, sizeof(PadLocColumn));
        return nullptr;
    }
    column->next = next;
    column->x = x;
    column->first = row;
    column->last = row;
    return column;
}

void pli_column_free(PadLocColumn* column)
{
    for (PadLocRow* row = column->first; row;) {
        PadLocRow* next = row->next;
        mem_free(row, sizeof(PadLocRow));
        row = next;
    }
    mem_free(column, sizeof(PadLocColumn));
}

int pli_insert_row(PadLocColumn* column, std::int32_t y, std::int32_t tol)
{
    if (!column->first) {
        PadLocRow* row = pli_row_new(y, nullptr);
        if (!row)
            return kPadLocNoMemory;
        column->first = column->last = row;
        return kPadLocStored;
    }
    if (std::int64_t(y) < std::int64_t(column->first->y) - tol) {
        PadLocRow* row = pli_row_new(y, column->first);
        if (!row)
            return kPadLocNoMemory;
        column->first = row;
        return kPadLocStored;
    }
    if (std::int64_t(y) > std::int64_t(column->last->y) + tol) {
        PadLocRow* row = pli_row_new(y, nullptr);
        if (!row)
            return kPadLocNoMemory;
        column->last->next = row;
        column->last = row;
        return kPadLocStored;
    }
    for (PadLocRow* row = column->first; row; row = row->next) {
        if (pli_near(y, row->y, tol))
            return kPadLocPresent;
        if (row->next && std::int64_t(y) >= std::int64_t(row->next->y) - tol)
            continue;
        PadLocRow* made = pli_row_new(y, row->next);
        if (!made)
            return kPadLocNoMemory;
        row->next = made;
        if (column->last == row)
            column->last = made;
        return kPadLocStored;
    }
    return kPadLocPresent;
}

Aperture* pli_aperture_of(AppState* app, int dcode)
{
    return app && dcode >= 0 ? apt_table_get(app->apertures, dcode) : nullptr;
}

int pli_add_dcode(AppState* app, PadLocGroup** groups, int dcode, std::int32_t x, std::int32_t y, std::int32_t tol)
{
    Aperture* aperture = pli_aperture_of(app, dcode);
    return aperture ? padloc_add_tol(app, groups, aperture, x, y, tol) : kPadLocNoAperture;
}

}  // namespace

PadLocGroup* padloc_group_of(PadLocGroup** groups, Aperture* aperture)
{
    assert(groups);
    for (PadLocGroup* g = *groups; g; g = g->next)
        if (g->aperture == aperture)
            return g;
    auto* g = static_cast<PadLocGroup*>(mem_alloc(sizeof(PadLocGroup)));
    if (!g)
        return nullptr;
    g->next = *groups;
    g->aperture = aperture;
    g->half_x = aperture ? apt_size_x(aperture) / 2 : 0;
    g->half_y = aperture ? apt_size_y(aperture) / 2 : 0;
    g->columns = PadLocColumnList{nullptr, nullptr, nullptr};
    *groups = g;
    return g;
}

// The column taken is the first in ascending x whose x + tol reaches x: the
// point joins it when it is within tol, else a new column goes in front of
// it (or at the end when there is none). Found through the index, so the
// order is the one a walk of the list from its head gives.
int padloc_insert(PadLocColumnList* columns, std::int32_t x, std::int32_t y, std::int32_t tol)
{
    assert(columns && tol >= 0);
    PadLocColumnIndex* index = pli_index_of(columns);
    auto& by_x = index->by_x;
    const std::int64_t low = std::int64_t(x) - tol;
    auto at = by_x.lower_bound(pli_clamp32(low));
    if (at != by_x.end() && pli_near(x, at->second->x, tol))
        return pli_insert_row(at->second, y, tol);
    PadLocColumn* before = at == by_x.begin() ? nullptr : std::prev(at)->second;
    PadLocColumn* after = before ? before->next : columns->first;
    PadLocColumn* made = pli_column_new(x, y, after);
    if (!made)
        return kPadLocNoMemory;
    if (before)
        before->next = made;
    else
        columns->first = made;
    if (!after)
        columns->last = made;
    by_x.emplace_hint(at, x, made);
    return kPadLocStored;
}

int padloc_add(AppState* app, PadLocGroup** groups, Aperture* aperture, std::int32_t x, std::int32_t y)
{
    return padloc_add_tol(app, groups, aperture, x, y, 0);
}

int padloc_add_tol(AppState*, PadLocGroup** groups, Aperture* aperture, std::int32_t x, std::int32_t y,
                   std::int32_t tol)
{
    if (!aperture)
        return kPadLocNoAperture;
    PadLocGroup* g = padloc_group_of(groups, aperture);
    return g ? padloc_insert(&g->columns, x, y, tol) : kPadLocNoMemory;
}

int padloc_add_pad(AppState* app, PadLocGroup** groups, PadNode* pad, LayerRec* layer)
{
    return padloc_add_pad_tol(app, groups, pad, layer, 0);
}

int padloc_add_pad_tol(AppState* app, PadLocGroup** groups, PadNode* pad, LayerRec* layer, std::int32_t tol)
{
    if (!pad || !pad_on_layer(pad, layer))
        return kPadLocNoAperture;
    return pli_add_dcode(app, groups, pad_dcode(app, pad), pad->x, pad->y, tol);
}

int padloc_add_padstack(AppState* app, PadLocGroup** groups, std::int32_t x, std::int32_t y, Padstack* padstack,
                        LayerRec* layer)
{
    return padloc_add_padstack_tol(app, groups, x, y, padstack, layer, 0);
}

int padloc_add_padstack_tol(AppState* app, PadLocGroup** groups, std::int32_t x, std::int32_t y,
                            Padstack* padstack, LayerRec* layer, std::int32_t tol)
{
    if (!padstack || !layer)
        return kPadLocNoAperture;
    return pli_add_dcode(app, groups, pst_dcode_of_layer(padstack, layer), x, y, tol);
}

int padloc_add_via(AppState* app, PadLocGroup** groups, Via* via, LayerRec* layer)
{
    return padloc_add_via_tol(app, groups, via, layer, 0);
}

int padloc_add_via_tol(AppState* app, PadLocGroup** groups, Via* via, LayerRec* layer, std::int32_t tol)
{
    if (!via)
        return kPadLocNoAperture;
    return padloc_add_padstack_tol(app, groups, via->x, via->y, via->padstack, layer, tol);
}

int padloc_add_pin(AppState* app, PadLocGroup** groups, Component* component, CompPin* pin, LayerRec* layer,
                   LayerRec* pin_layer)
{
    return padloc_add_pin_tol(app, groups, component, pin, layer, pin_layer, 0);
}

int padloc_add_pin_tol(AppState* app, PadLocGroup** groups, Component* component, CompPin* pin,
                       LayerRec* layer, LayerRec* pin_layer, std::int32_t tol)
{
    if (!app || !component || !pin || !layer)
        return kPadLocNoAperture;
    DbPoint at{pin->x, pin->y};
    sel_component_place_point(component, &at);
    if (!component->mirror) {
        if (pin_layer && pin_layer != layer)
            return kPadLocStored;
        return pli_add_dcode(app, groups, pin_dcode_on_layer(pin, layer), at.x, at.y, tol);
    }
    if (pin_layer)
        return pli_add_dcode(app, groups, pin_dcode_on_layer(pin, pin_layer), at.x, at.y, tol);
    int result = kPadLocStored;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_partner(l) != layer)
            continue;
        result = pli_add_dcode(app, groups, pin_dcode_on_layer(pin, l), at.x, at.y, tol);
        if (result == kPadLocNoMemory)
            break;
    }
    return result;
}

int padloc_from_selection(AppState* app, LayerRec* layer, PadLocGroup** out)
{
    assert(out);
    padloc_free(out);
    if (!app || !app->selection)
        return kPadLocStored;
    for (auto* ref = static_cast<ItemRef*>(app->selection->first); ref; ref = ref->next) {
        int result = kPadLocStored;
        switch (ref->kind) {
        case 3:
            pin_unhighlight(ref_pin(ref));
            result = padloc_add_pin(app, out, ref_component(ref), ref_pin(ref), layer, ref_stored_layer(ref));
            break;
        case 6:
            pad_unhighlight(ref_pad(ref));
            result = padloc_add_pad(app, out, ref_pad(ref), layer);
            break;
        case 7: {
            via_unhighlight(ref_via(ref));
            LayerRec* own = ref_stored_layer(ref);
            if (!own || own == layer)
                result = padloc_add_via(app, out, ref_via(ref), layer);
            break;
        }
        default:
            break;
        }
        if (result == kPadLocNoMemory)
            return result;
    }
    return kPadLocStored;
}

PadLocColumn* padloc_column_first(PadLocColumnList* columns, std::int32_t x)
{
    PadLocColumn* from = columns ? columns->first : nullptr;
    if (columns && columns->index) {
        auto at = columns->index->by_x.lower_bound(x);
        from = at == columns->index->by_x.end() ? nullptr : at->second;
    }
    for (PadLocColumn* c = from; c; c = c->next)
        if (c->x >= x && c->first)
            return c;
    return nullptr;
}

PadLocColumn* padloc_column_next(PadLocColumn* column, std::int32_t xmax)
{
    for (PadLocColumn* c = column ? column->next : nullptr; c && c->x <= xmax; c = c->next)
        if (c->first)
            return c;
    return nullptr;
}

PadLocRow* padloc_row_first(PadLocColumn* column, std::int32_t y)
{
    for (PadLocRow* r = column ? column->first : nullptr; r; r = r->next)
        if (r->y >= y)
            return r;
    return nullptr;
}

PadLocRow* padloc_row_next(PadLocRow* row, std::int32_t ymax)
{
    PadLocRow* next = row ? row->next : nullptr;
    return next && next->y <= ymax ? next : nullptr;
}

PadLocRow* padloc_row_delete(PadLocColumn* column, PadLocRow* row)
{
    assert(column && row);
    PadLocRow* previous = nullptr;
    for (PadLocRow* r = column->first; r && r != row; r = r->next)
        previous = r;
    PadLocRow* after = row->next;
    if (previous)
        previous->next = after;
    else
        column->first = after;
    if (column->last == row)
        column->last = previous;
    mem_free(row, sizeof(PadLocRow));
    return after;
}

int padloc_pop_any(PadLocGroup** groups, DbPoint* out)
{
    assert(groups && out);
    for (PadLocGroup* g = *groups; g; g = g->next) {
        PadLocColumnList& list = g->columns;
        while (list.first && !list.first->first) {
            PadLocColumn* empty = list.first;
            if (list.index)
                list.index->by_x.erase(empty->x);
            list.first = empty->next;
            if (list.last == empty)
                list.last = nullptr;
            mem_free(empty, sizeof(PadLocColumn));
        }
        if (!list.first)
            continue;
        PadLocColumn* c = list.first;
        *out = DbPoint{c->x, c->first->y};
        padloc_row_delete(c, c->first);
        return 0;
    }
    return kPadLocEmpty;
}

void padloc_free(PadLocGroup** groups)
{
    assert(groups);
    for (PadLocGroup* g = *groups; g;) {
        PadLocGroup* next = g->next;
        for (PadLocColumn* c = g->columns.first; c;) {
            PadLocColumn* after = c->next;
            pli_column_free(c);
            c = after;
        }
        pli_index_free(&g->columns);
        mem_free(g, sizeof(PadLocGroup));
        g = next;
    }
    *groups = nullptr;
}

Box* padloc_pad_box(const PadLocHit* hit, Box* out)
{
    assert(hit && hit->group && out);
    return geo_box_around_point_xy(out, hit->x, hit->y, hit->group->half_x, hit->group->half_y);
}

int padloc_segment_hits_pad(const PadLocHit* hit, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2)
{
    assert(hit && hit->group);
    const int type = hit->group->aperture ? apt_type(hit->group->aperture) : 0;
    if (type == 3 || type == 2) {
        Box box{};
        padloc_pad_box(hit, &box);
        return geo_segment_meets_box(x1, y1, x2, y2, &box) ? 1 : 0;
    }
    return geo_segment_meets_circle(x1, y1, x2, y2, hit->x, hit->y, hit->group->half_x) ? 1 : 0;
}

int padloc_line_points(ItemWalk* walk, DbPoint* out)
{
    int n = 0;
    WalkVertex v{};
    for (int r = walk_item_vertex_first(walk, &v); r == kWalkDelivered; r = walk_item_vertex_next(walk, &v))
        out[n++] = DbPoint{v.x, v.y};
    return n;
}
