// "nc_change_drill_hit@": the selected drill hits moved to the drill path of
// another tool or plating, one undo step. A change of plating is first tested
// against the board: a component pin or via under the hit, or nets that a
// plated hit could join; each question is asked once per change.
#include <cstdlib>

#include "checks/checks.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"
#include "nced/nced_select_engine.h"

namespace {

constexpr int kCdPlated = 2, kCdUnplated = 3;
constexpr int kCdPinPadstack = 2;
constexpr std::int32_t kCdNear = 25400;  // 2 mil: a pin or via this close in x and y lies under the hit
constexpr const char* kCdCaption = "NC Change Drill Hit";

// The answers of one change's questions: -1 not asked yet, 1 OK, 0 Cancel.
struct CdAnswers {
    int unplated_pin = -1, unplated_via = -1, plated_bare = -1;
};

bool cd_near(std::int32_t x, std::int32_t y, const DbPoint& at)
{
    return std::abs(std::int64_t(x) - at.x) <= kCdNear && std::abs(std::int64_t(y) - at.y) <= kCdNear;
}

bool cd_pin_at(AppState* app, const DbPoint& at)
{
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        const Box box = cmp_box(c);
        if (at.x < box.minx || at.x > box.maxx || at.y < box.miny || at.y > box.maxy)
            continue;
        ListHead* pins = cmp_pins(c);
        for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next) {
            if (p->kind != kCdPinPadstack)
                continue;
            const DbPoint placed = cmp_place_point(c, DbPoint{p->x, p->y});
            if (cd_near(placed.x, placed.y, at))
                return true;
        }
    }
    return false;
}

Via* cd_via_in(ListHead* vias, const DbPoint& at)
{
    for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next)
        if (cd_near(v->x, v->y, at))
            return v;
    return nullptr;
}

// The via under the hit, first among the nets' vias, then the loose ones;
// its list in *list.
Via* cd_via_at(AppState* app, const DbPoint& at, ListHead** list)
{
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (Via* v = cd_via_in(net_vias(net), at)) {
            *list = net_vias(net);
            return v;
        }
    *list = dsn_via_list(app);
    return cd_via_in(*list, at);
}

// A question asked once per change (not while a macro plays); without nets
// where only nets could suffer, the answer is OK.
bool cd_ask(AppState* app, int* answer, const char* text, bool needs_nets)
{
    if (*answer < 0) {
        if (app->command->macro_running || (needs_nets && !net_first(app)))
            *answer = 1;
        else
            *answer = ui_ask_ok_cancel(app, text, kCdCaption) == 0 ? 1 : 0;
    }
    return *answer == 1;
}

// The via replaced by pads of its padstack at its place, in its net (or the
// editor's pad list), the via deleted; both journalled.
void cd_via_to_pads(AppState* app, ListHead* vias, Via* via)
{
    ListHead* pads = via->net ? net_pads(via->net) : dsn_pad_list(app);
    if (via->padstack)
        for (PadstackLayerEntry* e = via->padstack->layers_first; e; e = e->next)
            if (e->layer && e->dcode >= 0)
                pad_create(app, pads, via->x, via->y, e->layer, e->dcode, via->net, 1);
    draw_via_mode(app, via, 6);
    via_delete(app, vias, via);
}

// 1 when the hit may change its plating to the target kind.
int cd_plating_check(AppState* app, int kind, const DbPoint& at, CdAnswers* answers)
{
    const bool plated = kind == kCdPlated;
    if (cd_pin_at(app, at)) {
        // a plated hit on a pin: the pin keeps its own padstack
        return plated || cd_ask(app, &answers->unplated_pin,
                                "Changing drill hit(s) to unplated will result in unplated thru hole(s)!", false);
    }
    ListHead* vias = nullptr;
    if (Via* via = cd_via_at(app, at, &vias)) {
        if (plated)
            return 1;
        if (!cd_ask(app, &answers->unplated_via, "Changing drill hit(s) to unplated may compromise nets!", true))
            return 0;
        cd_via_to_pads(app, vias, via);
        return 1;
    }
    return !plated || cd_ask(app, &answers->plated_bare, "Changing drill hit(s) to plated may compromise nets!", true);
}

// The drill path of the kind and tool that matches the path in everything
// else, made and inserted in tool order when the list has none.
NcPath* cd_target_path(AppState* app, ListHead* paths, NcPath* from, int kind, int tool)
{
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
        if (p->kind == kind && p->tool == tool && p->feed_rate == from->feed_rate && p->comp_side == from->comp_side &&
            p->comp_index == from->comp_index && p->sequence == from->sequence && p->panel == from->panel)
            return p;
    NcPath* made = nc_path_new(app, kind, tool, from->feed_rate, from->comp_side, from->comp_index, from->sequence,
                               from->panel);
    if (made && !nc_path_insert_sorted(app, paths, made))
        nc_path_free(app, nullptr, &made);
    return made;
}

// The list of the layer's that holds the path.
ListHead* cd_paths_of(AppState* app, LayerRec* layer, NcPath* path)
{
    for (ListHead* paths : {lyr_nc_paths(layer), nc_panel_paths(app, layer)})
        for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p; p = p->next)
            if (p == path)
                return paths;
    return nullptr;
}

}  // namespace

int mc_nc_change_drill_hit(AppState* app, int a1, int a2)
{
    ListHead* selection = app->selection;
    if (!selection || !selection->first)
        return 0;
    const int kind = a2 ? kCdPlated : kCdUnplated;
    const int tool = a1 >= 1 && a1 <= 99 ? a1 : 0;
    undo_begin_step(app);
    CdAnswers answers;
    ref_list_unhighlight(selection);
    int moved = 0;
    for (auto* ref = static_cast<ItemRef*>(selection->first); ref; ref = ref->next) {
        auto* layer = static_cast<LayerRec*>(ref->w1);
        NcPath* path = ref_nc_path(ref);
        NcLoc* hit = ref_nc_vertex(ref);
        if (!hit || hit->kind != 1 || !path || (path->kind != kCdPlated && path->kind != kCdUnplated))
            continue;
        if (path->tool == tool && path->kind == kind)
            continue;
        const DbPoint at{hit->x, hit->y};
        if (path->kind != kind && !cd_plating_check(app, kind, at, &answers))
            continue;
        ListHead* paths = cd_paths_of(app, layer, path);
        NcPath* target = paths ? cd_target_path(app, paths, path, kind, tool) : nullptr;
        if (!target)
            continue;
        draw_nc_vertex_mode(app, layer, path, hit, 6);
        NcLoc* gone = hit;
        nc_loc_delete(app, layer, nc_path_locs(path), &gone);
        NcLoc* made = nc_drill_add_hit(app, target, at.x, at.y);
        ref->w2 = target;
        ref->w3 = made;
        if (made) {
            nc_loc_highlight(made, 1);
            draw_nc_vertex_mode(app, layer, target, made, 4);
        }
        app_mark_modified(app);
        ++moved;
    }
    nced_selection_drop(app);
    return moved;
}
