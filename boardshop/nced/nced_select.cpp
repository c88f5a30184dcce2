// The NC side of the selection edits: an NC path or a single drill hit
// moved, turned or mirrored with the session's edit transform, copied or
// deleted, and NC data copied or moved onto another NC data layer with its
// tools carried over by size. Mirroring a mill path gives its perforated
// tabs the definition of the other side.
#include "nced/nced.h"

#include <algorithm>
#include <cmath>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

constexpr int kSelNcCopy = 3;
constexpr int kSelNcDelete = 4;
// a rotation this close to a multiple of 90 degrees counts as one
constexpr double kSelNcRightAngle = 0.001;

bool selnc_transforms(int op) { return op == 2 || op == 5 || op == 6 || op == 7 || op == 15; }

void selnc_point(const EditTransform& t, std::int32_t* x, std::int32_t* y)
{
    DbPoint p{*x, *y};
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p);
    *x = p.x;
    *y = p.y;
}

bool selnc_mirrors(const EditTransform& t) { return t.mirror == 1 || t.mirror == 2; }

// 0, 1, 2 or 3 quarter turns; -1 for any other angle
int selnc_quarter_turns(double angle)
{
    const double q = angle / 90.0;
    const double r = std::round(q);
    if (std::fabs(angle - r * 90.0) > kSelNcRightAngle || std::fabs(r) > 4)
        return -1;
    return ((int(r) % 4) + 4) % 4;
}

// Positions, arc centres and directions of a location list; with tabs, a
// mirror gives each tab the other side's definition.
void selnc_locs(AppState* app, const EditTransform& t, ListHead* list, bool tabs)
{
    for (NcLoc* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
        selnc_point(t, &l->x, &l->y);
        if (NcArcData* a = nc_arc_data(l)) {
            selnc_point(t, &a->cx, &a->cy);
            if (selnc_mirrors(t))
                a->direction = a->direction ? 0 : 1;
        }
        if (tabs && l->kind == 3 && selnc_mirrors(t))
            if (MillTab* other = nc_tab_opposite(app, nc_loc_tab_ref(l)))
                nc_loc_set_tab_ref(l, other);
    }
}

// A drilled text turned by quarter turns keeps its glyphs where they were
// drawn: the reference point becomes the transformed box's lowest corner,
// leftmost (rightmost when the text now runs vertically).
void selnc_text(const EditTransform& t, NcPath* path)
{
    auto* text = static_cast<NcTextExt*>(path->ext);
    const int turns = selnc_quarter_turns(t.angle);
    if (turns < 0) {
        selnc_point(t, &text->x, &text->y);
        return;
    }
    Box box{text->x, text->y, text->x, text->y};
    for (auto* h = static_cast<NcLoc*>(text->hits.first); h; h = h->next) {
        DbPoint p{};
        nc_loc_pos(h, &p);
        box.minx = std::min(box.minx, p.x);
        box.maxx = std::max(box.maxx, p.x);
        box.miny = std::min(box.miny, p.y);
        box.maxy = std::max(box.maxy, p.y);
    }
    std::int32_t x0 = box.minx, y0 = box.miny, x1 = box.maxx, y1 = box.maxy;
    selnc_point(t, &x0, &y0);
    selnc_point(t, &x1, &y1);
    if (turns % 2)
        text->vertical = text->vertical ? 0 : 1;
    text->x = text->vertical ? std::max(x0, x1) : std::min(x0, x1);
    text->y = std::min(y0, y1);
}

void selnc_transform(AppState* app, LayerRec* layer, NcPath* path)
{
    const EditTransform& t = app->session->edit_transform;
    switch (path->kind) {
    case 1:
        selnc_locs(app, t, &static_cast<NcMillLists*>(path->ext)->drawn, true);
        break;
    case 2:
    case 3:
        selnc_locs(app, t, &static_cast<NcDrillExt*>(path->ext)->hits, false);
        break;
    case 4:
        selnc_text(t, path);
        break;
    case 5:
    case 6: {
        auto* s = static_cast<NcSlotExt*>(path->ext);
        selnc_point(t, &s->sx, &s->sy);
        selnc_point(t, &s->ex, &s->ey);
        break;
    }
    case 7:
    case 8: {
        auto* c = static_cast<NcCircleExt*>(path->ext);
        selnc_point(t, &c->cx, &c->cy);
        break;
    }
    case 9:
    case 10: {
        auto* m = static_cast<NcMarkExt*>(path->ext);
        selnc_point(t, &m->x, &m->y);
        break;
    }
    default:
        return;
    }
    nc_path_set_changed(path);
    nc_path_expand(app, layer, path);
}

}  // namespace

NcPath* nced_path_edit(AppState* app, LayerRec* layer, NcPath* path, int op)
{
    if (!app || !app->session || !path || !path->ext)
        return nullptr;
    if (selnc_transforms(op)) {
        selnc_transform(app, layer, path);
        return path;
    }
    if (op == kSelNcCopy) {
        NcPath* copy = nc_path_copy(app, path, 0, 0, 0, 0, 0, 0, 0);
        if (!copy)
            return nullptr;
        if (!nc_path_insert_sorted(app, lyr_nc_paths(layer), copy)) {
            nc_path_free(app, layer, &copy);
            return nullptr;
        }
        selnc_transform(app, layer, copy);
        return copy;
    }
    if (op == kSelNcDelete) {
        nc_path_delete(app, layer, lyr_nc_paths(layer), &path);
        return nullptr;  // journalled, or freed already
    }
    return nullptr;
}

NcLoc* nced_loc_edit(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc, int op)
{
    if (app && path && loc && loc->kind == 3 && op == kSelNcDelete) {
        nced_tab_delete_at(app, layer, path, loc);
        return nullptr;
    }
    if (!app || !app->session || !path || !loc || loc->kind != 1)
        return nullptr;
    ListHead* hits = nc_path_locs(path);
    const EditTransform& t = app->session->edit_transform;
    if (selnc_transforms(op)) {
        selnc_point(t, &loc->x, &loc->y);
        nc_path_set_changed(path);
        return loc;
    }
    if (op == kSelNcCopy) {
        NcLoc* copy = nc_loc_append_hit(app, hits, loc->x, loc->y);
        if (copy)
            selnc_point(t, &copy->x, &copy->y);
        return copy;
    }
    if (op == kSelNcDelete) {
        nc_loc_delete(app, layer, hits, &loc);
        return nullptr;
    }
    return nullptr;
}

// ---- copying and moving NC data onto another NC data layer -----------------------

namespace {

enum SelNcClass { kSelNcNone = 0, kSelNcData = 1, kSelNcOther = 2 };

// A drill hit of a plated or unplated drill path.
bool selnc_is_hit_ref(ItemRef* r)
{
    auto* path = static_cast<NcPath*>(r->w2);
    auto* loc = static_cast<NcLoc*>(r->w3);
    return r->kind == 46 && path && loc && (path->kind == 2 || path->kind == 3) && loc->kind == 1;
}

// bit 1: NC data selected, bit 2: anything else selected
int selnc_classify(ListHead* selection)
{
    int found = kSelNcNone;
    for (auto* r = selection ? static_cast<ItemRef*>(selection->first) : nullptr; r; r = r->next)
        found |= r->kind == 45 || r->kind == 46 ? kSelNcData : kSelNcOther;
    return found;
}

// The checks before a copy or move; false when nothing is to be done.
bool selnc_may_go(AppState* app, ListHead* selection, LayerRec* target, bool move)
{
    char label[64] = "";
    lyr_label_with_type(target, label);
    char text[256];
    const int found = selnc_classify(selection);
    if (!(found & kSelNcData)) {
        str_format(text, int(sizeof text), "There is no NC Data selected, therefore there is nothing to %s to layer %s!\n",
                   move ? "move" : "copy", label);
        ui_message_box(app, text, "NC Copy");
        return false;
    }
    if (!lyr_tool_table(target)) {
        str_format(text, int(sizeof text), "Layer %s has no NC tool table, so NC Data cannot be %s to it!\n", label,
                   move ? "moved" : "copied");
        ui_message_box(app, text, "NC Copy");
        return false;
    }
    if (found & kSelNcOther) {
        str_format(text, int(sizeof text), "There is both NC Data and non-NC Data selected,\nonly NC Data will be %s to layer %s!\n",
                   move ? "moved" : "copied", label);
        if (ui_message_box_style(app, text, "NC Copy", plat::MB_OKCANCEL) == plat::IDCANCEL)
            return false;
    }
    return true;
}

// The target table's tool for the source tool of a reference: the same
// reference when both layers share a table, else one of the same size and
// type, found or appended; 0 when there is none.
int selnc_map_tool(LayerRec* source, LayerRec* target, int reference)
{
    NcToolTable* from = lyr_tool_table(source);
    NcToolTable* to = lyr_tool_table(target);
    NcTool* tool = nc_tool_find(from, reference);
    if (!tool || !to)
        return 0;
    if (from == to)
        return reference;
    NcTool* mapped = nc_tool_find_or_add(to, tool->size, tool->type);
    return mapped ? mapped->reference : 0;
}

// A copy of the path with its tools in the target's table, not linked.
NcPath* selnc_path_for(AppState* app, LayerRec* source, LayerRec* target, NcPath* path)
{
    const int tool = selnc_map_tool(source, target, path->tool);
    if (!tool)
        return nullptr;
    int pilot = path->pilot_tool;
    if (path->pilot_holes && pilot && !(pilot = selnc_map_tool(source, target, pilot)))
        return nullptr;
    NcPath* copy = nc_path_copy(app, path, 0, 0, 0, 0, 0, 0, 0);
    if (copy) {
        copy->tool = tool;
        copy->pilot_tool = pilot;
    }
    return copy;
}

// The target's drill path matching the hit's path, with the mapped tool.
NcPath* selnc_hit_path(AppState* app, LayerRec* source, LayerRec* target, NcPath* path)
{
    const int tool = selnc_map_tool(source, target, path->tool);
    if (!tool)
        return nullptr;
    return nc_path_find_or_add_full(app, lyr_nc_paths(target), path->kind, tool, path->feed_rate, path->comp_side,
                                    path->comp_index, path->sequence, path->panel);
}

int selnc_to_layer(AppState* app, ListHead* selection, ListHead* made, LayerRec* target, bool move)
{
    if (!app || !target || !selnc_may_go(app, selection, target, move))
        return 0;
    undo_begin_step(app);
    sel_progress(app, selection, 0);
    int count = 0;
    for (auto* r = static_cast<ItemRef*>(selection->first); r; r = r->next) {
        if (!sel_progress(app, selection, 1))
            break;
        auto* source = static_cast<LayerRec*>(r->w1);
        auto* path = static_cast<NcPath*>(r->w2);
        if (r->kind == 45 && path) {
            NcPath* copy = selnc_path_for(app, source, target, path);
            if (!copy)
                continue;
            if (!nc_path_insert_sorted(app, lyr_nc_paths(target), copy)) {
                nc_path_free(app, target, &copy);
                continue;
            }
            if (move) {
                NcPath* gone = path;
                nc_path_delete(app, source, lyr_nc_paths(source), &gone);
                r->w2 = nullptr;
            }
            nc_path_expand(app, target, copy);
            if (made)
                ref_make_nc_path_to(made, target, copy);
            ++count;
        } else if (selnc_is_hit_ref(r)) {
            auto* loc = static_cast<NcLoc*>(r->w3);
            NcPath* into = selnc_hit_path(app, source, target, path);
            NcLoc* hit = into ? nc_drill_add_hit(app, into, loc->x, loc->y) : nullptr;
            if (!hit)
                continue;
            if (move) {
                nc_loc_delete(app, source, nc_path_locs(path), &loc);
                r->w3 = nullptr;
            }
            if (made)
                ref_make_nc_vertex_to(made, target, into, hit);
            ++count;
        }
    }
    sel_progress(app, selection, 2);
    app_mark_modified(app);
    return count;
}

}  // namespace

int nced_copy_to_nc_layer(AppState* app, ListHead* selection, ListHead* made, LayerRec* target)
{
    return selnc_to_layer(app, selection, made, target, false);
}

int nced_move_to_nc_layer(AppState* app, ListHead* selection, LayerRec* target)
{
    return selnc_to_layer(app, selection, nullptr, target, true);
}
