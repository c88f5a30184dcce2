// NC Path Properties (command 1202): one pick makes an NC path the
// properties path and opens the dialog of its kind; the ten setting macro
// commands change that path. A kind change to a mill path replaces a slot or
// circle with a route of its own (journalled as a deletion and an insertion).
#include <cstring>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"

namespace {

constexpr int kPpMill = 1, kPpPlated = 2, kPpUnplated = 3, kPpText = 4, kPpMilledSlot = 5, kPpDrilledSlot = 6,
              kPpMilledCircle = 7, kPpDrilledCircle = 8, kPpStop = 9, kPpMessage = 10;
// Ten bits, as many as there are path kinds above.
constexpr int kPpClassesAll = 0x3FF;
// 1536 is 512 + 1024, the two bits just above the nine that make up 511, so this mask and the
// default one share no class.
constexpr int kPpEditClassNcOnly = 1536;  // only the Drill and Mill switches
constexpr int kPpEditClassDefault = 511;  // every class but Drill and Mill
constexpr int kPpToolAny = 1;

struct PpState {
    // Both stay set after the command ends, because the setting commands look the path up here.
    // They may point to a deleted path, so read them through nced_props_path.
    LayerRec* layer = nullptr;  // the properties path and its layer
    NcPath* path = nullptr;
    SelectionFilter* filter = nullptr;
    // The snap setting found at the start of the command, put back by pp_end.
    int saved_snap = 0;
};
PpState g_pp;

// Looks for the two pointers in the live lists by comparing addresses and does not follow either
// of them, so it can be asked about a path that has been deleted. Board and panel paths both
// count, and a missing list is passed over.
bool pp_layer_holds(AppState* app, LayerRec* layer, NcPath* path)
{
    for (LayerRec* l = lyr_first(app->lists[0]); l; l = lyr_next(l)) {
        if (l != layer)
            continue;
        for (ListHead* paths : {lyr_nc_paths(l), nc_panel_paths(app, l)})
            for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p; p = p->next)
                if (p == path)
                    return true;
    }
    return false;
}

// The list that holds the path: the layer's board or panel paths.
ListHead* pp_list_of(AppState* app, LayerRec* layer, NcPath* path)
{
    // Unlike pp_layer_holds this reads the layer at once, so the layer must be a live one. Null
    // means neither list has the path.
    for (ListHead* paths : {lyr_nc_paths(layer), nc_panel_paths(app, layer)})
        for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p; p = p->next)
            if (p == path)
                return paths;
    return nullptr;
}

void pp_session_reset(AppState* app, int classes)
{
    SessionState* ss = app->session;
    ss->kind_masks[0] = classes;
    ss->kind_masks[1] = kPpClassesAll;
    ss->filter_texts[1][0] = 0;
    ss->filter_texts[2][0] = 0;
}

void pp_filter_setup(AppState* app)
{
    SelectionFilter* f = g_pp.filter;
    edit_filter_range_reset(f);
    edit_filter_nc_layers_only(app, f);
    nced_filter_path_classes(app, f, kPpClassesAll);
}

// A drill path qualifies only with a hit of its own.
int pp_accept(AppState*, ItemRef* ref, void*)
{
    NcPath* path = ref_nc_path(ref);
    // Kinds other than the two drill kinds pass without a look at their holes.
    if (!path || (path->kind != kPpPlated && path->kind != kPpUnplated))
        return 1;
    ListHead* hits = nc_path_locs(path);
    // Location kind 1 is a hit of the path's own. A drill path that holds nothing but derived
    // holes, such as one pp_move_derived has just created, cannot be picked.
    for (auto* loc = static_cast<NcLoc*>(hits ? hits->first : nullptr); loc; loc = loc->next)
        if (loc->kind == 1)
            return 1;
    return 0;
}

void pp_end(AppState* app)
{
    app->command->done = 1;
    edit_filter_free(app, g_pp.filter);
    // Cleared so that a later point event finds no filter and is ignored.
    g_pp.filter = nullptr;
    // The layer and path in g_pp are left alone here, so macro commands can go on changing the
    // picked path after the command has ended.
    app_snap_object_set(app, g_pp.saved_snap);
    pp_session_reset(app, kPpEditClassDefault);
    nced_tool_filter_begin(app, nc_add_settings(app), kPpToolAny);
    ui_toolbar_build(app);
}

void pp_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    pp_filter_setup(app);
    ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), g_pp.filter);
    if (!ref)
        return;
    // Layer and path are taken out of the reference before it is released.
    auto* layer = static_cast<LayerRec*>(ref->w1);
    NcPath* path = ref_nc_path(ref);
    ref_release(ref);
    if (!path)
        return;
    // Must come before the dialog: the commands it posts carry no path and find theirs through
    // this setting.
    nced_props_set(layer, path);
    // In a macro the dialog is skipped, because the recorded setting commands that follow make the
    // changes.
    if (app->command->macro_running)
        return;
    if (path->kind == kPpStop) {
        ui_message_box(app, "The optional stop has no properties that can be changed!", "Change Path Properties");
        return;
    }
    draw_nc_path(app, layer, path, 4);
    nced_path_dialog(app, layer, path);
    LayerRec* now_layer = nullptr;
    NcPath* now = nullptr;
    // Asked again because the dialog may have replaced the path with a mill path; the pointer from
    // the pick may then be gone.
    if (nced_props_path(app, &now_layer, &now))
        draw_nc_path(app, now_layer, now, 0);
}

// Stores a value into the properties path's field; false when there is no
// path, its kind does not carry the field, or the value is already there.
template <class T>
bool pp_store(T& field, T value)
{
    // Only equality is tested here; the callers have made sure of the path first. On false they
    // return 0 without marking the board as modified.
    if (field == value)
        return false;
    field = value;
    return true;
}

struct PpTarget {
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    explicit operator bool() const { return path != nullptr; }
};

// Looked up anew for each command. A path deleted since the last one gives a target that tests
// false, and the command returns 0.
PpTarget pp_target(AppState* app)
{
    PpTarget t;
    nced_props_path(app, &t.layer, &t.path);
    return t;
}

// Pass true for a change that affects the path's shape or holes. The feed rate passes false, as
// the locations do not depend on it.
void pp_changed(AppState* app, const PpTarget& t, bool reexpand)
{
    if (reexpand)
        nced_path_reexpand(app, t.layer, t.path);
    app_mark_modified(app);
}

// Derived holes (pilot, tab perforation, copies) of a drill path whose tool
// changed go to the drill path of its kind with the old tool.
void pp_move_derived(AppState* app, LayerRec* layer, NcPath* path, int old_tool)
{
    ListHead* hits = nc_path_locs(path);
    ListHead* list = pp_list_of(app, layer, path);
    if (!hits || !list)
        return;
    NcPath* target = nullptr;
    for (NcLoc* loc = static_cast<NcLoc*>(hits->first); loc;) {
        // The next location is read first because the move takes this one into another list.
        NcLoc* next = loc->next;
        if (loc->kind == 7 || loc->kind == 9 || loc->kind == 11) {
            // The target is looked up at the first derived hole, so a path without any does not
            // cause an empty path to be added. Example: a plated path goes from tool 3 to 5 with
            // location kinds 1, 7, 1, 9. The 7 and the 9 move to the plated path of tool 3, the
            // two hits stay.
            if (!target)
                target = nc_path_find_or_add(app, list, path->kind, old_tool, path->panel);
            if (!target || target == path)
                return;
            ListHead* to = nc_path_locs(target);
            // Each hole goes behind the target's last one, which keeps their order.
            nc_loc_move_after(app, hits, to, static_cast<NcLoc*>(to->last), loc);
        }
        loc = next;
    }
    if (target) {
        nced_path_reexpand(app, layer, path);
        nced_path_reexpand(app, layer, target);
    }
}

// The drawn route that replaces a slot or circle; false when it cannot be
// built (nothing is left allocated in the route then).
bool pp_route_of(AppState* app, LayerRec* layer, NcPath* path, ListHead* drawn)
{
    const std::int32_t size = nc_path_tool_size(layer, path);
    switch (path->kind) {
    case kPpMilledSlot:
    case kPpDrilledSlot: {
        DbPoint a{}, b{};
        // A slot becomes one straight cut: the tool enters at one end and is lifted out at the
        // other.
        return nc_path_slot(path, &a, &b) && nc_loc_append_plunge(app, drawn, a.x, a.y) &&
               nc_loc_append_extract(app, drawn, b.x, b.y);
    }
    case kPpMilledCircle: {
        // the circle's route for its tool, built on a copy without pilot holes
        NcPath* copy = nc_path_copy(app, path, 0, 0, 0, 0, 0, 0, 0);
        if (!copy)
            return false;
        copy->pilot_holes = 0;
        // The expansion works on the copy, so the old path stays as it was should a later step
        // fail. With pilot holes switched off, the locations copied into the route contain none.
        const bool ok = nc_expand_circle(app, nullptr, copy, size) && nc_loc_list_copy_into(app, drawn, nc_path_locs(copy));
        // Freed whether or not the expansion worked.
        nc_path_free(app, nullptr, &copy);
        return ok;
    }
    case kPpDrilledCircle: {
        DbPoint c{};
        std::int32_t radius = 0;
        int outside = 0, direction = 0;
        if (!nc_path_circle(path, &c, &radius) || !nc_path_circle_flags(path, &outside, &direction))
            return false;
        // The tool centre runs half a tool size off the circle. With radius 1000 and size 200 that
        // gives 1100 outside and 900 inside; an odd size of 201 also moves it by 100, as the
        // division drops the remainder.
        const std::int32_t r = outside ? radius + size / 2 : radius - size / 2;
        // The route starts at the leftmost point of the circle, and the arc ends where it began,
        // giving a full turn.
        return nc_loc_append_plunge(app, drawn, c.x - r, c.y) &&
               nc_loc_append_arc(app, drawn, c.x - r, c.y, c.x, c.y, r, 0) &&
               nc_loc_append_extract(app, drawn, c.x - r, c.y);
    }
    default:
        return false;
    }
}

// A slot or circle replaced by a mill path at its place in the list.
void pp_replace_with_mill(AppState* app, const PpTarget& t)
{
    NcPath* old = t.path;
    ListHead* list = pp_list_of(app, t.layer, old);
    NcPath* mill = list ? nc_path_new(app, kPpMill, old->tool, old->feed_rate, 0, 0, old->sequence, old->panel)
                        : nullptr;
    // Nothing has been touched yet, so giving up here leaves the old path in place.
    if (!mill)
        return;
    mill->pilot_holes = old->pilot_holes;
    mill->pilot_tool = old->pilot_tool;
    // The route is built before the mill path is in the list, so its single steps stay out of the
    // undo journal. The pop must follow on success and failure alike, which is why it stands ahead
    // of the test.
    undo_push_recording(0);
    const bool built = pp_route_of(app, t.layer, old, nc_mill_drawn_locs(mill));
    undo_pop_recording();
    if (!built) {
        nc_path_free(app, nullptr, &mill);
        return;
    }
    draw_nc_path(app, t.layer, old, 6);
    // Taken before the deletion, since the old path's links are gone afterwards. It is null when
    // the old path was the first in the list.
    NcPath* previous = old->prev;
    nc_path_delete(app, t.layer, list, &old);
    nc_path_insert_after(app, list, previous, mill);
    nc_path_expand(app, t.layer, mill);
    draw_nc_path(app, t.layer, mill, 0);
    // Points the properties at the new path, so the setting commands that follow reach it and not
    // the deleted one.
    nced_props_set(t.layer, mill);
    app_mark_modified(app);
}

bool pp_text_equal(const char* a, const char* b)
{
    // A null text equals an empty one.
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

}  // namespace

int nced_props_path(AppState* app, LayerRec** layer, NcPath** path)
{
    // The stored pointers are checked against the live lists on each call, so callers do not get a
    // path that has left its layer.
    const bool held = g_pp.path && g_pp.layer && pp_layer_holds(app, g_pp.layer, g_pp.path);
    // Forgets the path but keeps the filter and the saved snap, which a running command still
    // needs.
    if (!held)
        g_pp = PpState{nullptr, nullptr, g_pp.filter, g_pp.saved_snap};
    // Either result pointer may be null when the caller does not want it; both results are null
    // when no path is held.
    if (layer)
        *layer = g_pp.layer;
    if (path)
        *path = g_pp.path;
    return held ? 1 : 0;
}

void nced_props_set(LayerRec* layer, NcPath* path)
{
    g_pp.layer = layer;
    g_pp.path = path;
}

int cmd_nc_change_path_properties(AppState* app, int x, int y, int event)
{
    switch (event) {
    case kEventStart:
        app->command->done = 0;
        pp_session_reset(app, kPpEditClassNcOnly);
        ui_toolbar_clear(app);
        ui_toolbar_add_tab(app, 2, 7.0 / 12.0);
        for (int id : {1193, 1194, 1128})
            ui_toolbar_add(app, id);
        ui_toolbar_arrange(app);
        ui_toolbar_show_edit_switches(app);
        // Frees a filter left from an earlier start before the new one takes its place.
        edit_filter_free(app, g_pp.filter);
        g_pp.filter = edit_filter_new(app);
        edit_filter_set_accept(g_pp.filter, pp_accept, nullptr, 1);
        // The old setting must be read before the next line overwrites it.
        g_pp.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        break;
    case kEventPoint:
        if (g_pp.filter)
            pp_pick(app, x, y);
        break;
    case kEventEnd:
    case kEventBack:
        // Both events end the command here and return, so the prompt below is not shown again.
        pp_end(app);
        return 1;
    default:
        break;
    }
    ui_status_message(app, "NC Path Properties - Select a path...");
    return 1;
}

int mc_nc_set_path_toolref(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    // Saved before the store overwrites it, because pp_move_derived needs the old number to find
    // the path for the derived holes.
    const int old_tool = t ? t.path->tool : 0;
    if (!t || !pp_store(t.path->tool, std::int32_t(a1)))
        return 0;
    pp_changed(app, t, true);
    if (t.path->kind == kPpPlated || t.path->kind == kPpUnplated)
        pp_move_derived(app, t.layer, t.path, old_tool);
    return 1;
}

int mc_nc_set_path_pilottoolref(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    // Tool 0 stands for no pilot holes, so both the number and the switch have to match. A path
    // that holds tool 5 with pilot holes off is still changed by a request for 5.
    if (!t || (t.path->pilot_tool == a1 && t.path->pilot_holes == (a1 != 0)))
        return 0;
    nc_path_set_pilot_tool(t.path, a1);
    pp_changed(app, t, true);
    return 1;
}

int mc_nc_set_path_compensation(AppState* app, int a1, int a2)
{
    PpTarget t = pp_target(app);
    if (!t)
        return 0;
    // Without a side the index is dropped: 2 and 7 store side 2 with index 7, while 0 and 7 store
    // 0 and 0. A negative index also becomes 0.
    const int index = a1 != 0 && a2 > 0 ? a2 : 0;
    // The two stores are separate statements so that both run; joined in one condition, a changed
    // side would skip the index.
    const bool side = pp_store(t.path->comp_side, std::int32_t(a1));
    const bool register_changed = pp_store(t.path->comp_index, std::int32_t(index));
    if (!side && !register_changed)
        return 0;
    pp_changed(app, t, true);
    return 1;
}

int mc_nc_set_path_feedrate(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    if (!t || !pp_store(t.path->feed_rate, std::int32_t(a1)))
        return 0;
    pp_changed(app, t, false);
    return 1;
}

int mc_nc_set_path_type(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    if (!t)
        return 0;
    // Changes that keep the shape, plated to unplated or milled to drilled, need just a new kind
    // in the same record.
    static const struct {
        int from, to;
    } kPpKindSwaps[] = {{kPpPlated, kPpUnplated},         {kPpUnplated, kPpPlated},
                        {kPpMilledSlot, kPpDrilledSlot},  {kPpDrilledSlot, kPpMilledSlot},
                        {kPpMilledCircle, kPpDrilledCircle}, {kPpDrilledCircle, kPpMilledCircle}};
    const int kind = t.path->kind;
    for (const auto& s : kPpKindSwaps)
        if (s.from == kind && s.to == a1) {
            draw_nc_path(app, t.layer, t.path, 6);
            // Derived holes are withdrawn while the path still has the kind they were made under;
            // the expansion after the change makes the new ones.
            nc_withdraw_derived(app, pp_list_of(app, t.layer, t.path), t.path);
            t.path->kind = a1;
            pp_changed(app, t, true);
            return 1;
        }
    const bool replaceable = kind == kPpMilledSlot || kind == kPpDrilledSlot || kind == kPpMilledCircle ||
                             kind == kPpDrilledCircle;
    // Any other change returns 0, for instance a slot to a circle or a mill path to anything else.
    if (a1 != kPpMill || !replaceable)
        return 0;
    pp_replace_with_mill(app, t);
    return 1;
}

int mc_nc_set_path_circle_radius(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    DbPoint c{};
    std::int32_t radius = 0;
    int outside = 0, direction = 0;
    // A path that is no circle fails in the lookups and is left alone.
    if (!t || !nc_path_circle(t.path, &c, &radius) || !nc_path_circle_flags(t.path, &outside, &direction) ||
        radius == a1)
        return 0;
    // Centre, side and direction are handed back as read, so the radius is all that changes.
    nc_path_set_circle(t.path, c.x, c.y, a1, outside, direction);
    pp_changed(app, t, true);
    return 1;
}

int mc_nc_set_path_circle_side(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    DbPoint c{};
    std::int32_t radius = 0;
    int outside = 0, direction = 0;
    if (!t || !nc_path_circle(t.path, &c, &radius) || !nc_path_circle_flags(t.path, &outside, &direction) ||
        outside == a1)
        return 0;
    // The circle's own radius stays the same; the side decides whether the tool runs inside or
    // outside it.
    nc_path_set_circle(t.path, c.x, c.y, radius, a1, direction);
    pp_changed(app, t, true);
    return 1;
}

int mc_nc_set_path_text(AppState* app, const char* text)
{
    PpTarget t = pp_target(app);
    // Drilled text and operator messages keep their text in the same place, so the kind test stops
    // this command from changing a message.
    if (!t || t.path->kind != kPpText || pp_text_equal(nc_path_text(t.path), text))
        return 0;
    nc_path_set_text(t.path, text);
    pp_changed(app, t, true);
    return 1;
}

int mc_nc_set_path_text_direction(AppState* app, int a1)
{
    PpTarget t = pp_target(app);
    // The stored direction is compared with the argument as it is; the dialog posts 1 for vertical
    // and 0 for horizontal.
    if (!t || t.path->kind != kPpText || nc_path_vertical(t.path) == a1)
        return 0;
    nc_path_set_vertical(t.path, a1);
    pp_changed(app, t, true);
    return 1;
}

int mc_nc_set_path_msg_text(AppState* app, const char* text)
{
    PpTarget t = pp_target(app);
    // The counterpart for operator messages: a drilled text is refused here, and an equal text
    // leaves the board unmarked.
    if (!t || t.path->kind != kPpMessage || pp_text_equal(nc_path_text(t.path), text))
        return 0;
    nc_path_set_text(t.path, text);
    pp_changed(app, t, true);
    return 1;
}
