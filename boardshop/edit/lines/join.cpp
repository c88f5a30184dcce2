// Join segments: lines of one layer and D-code whose ends meet within a
// tolerance are chained, growing from both ends of a seed line, and each
// chain is replaced by one line item. Serves Edit > Line Change > Join
// Segments (command 341 with join_ok@, join_cancel@, join_reject@), the
// silent join of the cleanup tools and the collecting join of segments to
// arcs. A line that belongs to a chain carries its item's highlight bit (the
// "used" mark), which keeps the pick collectors from returning it again.
#include <utility>

#include "display/draw/mode_draw.h"
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "edit/lines/lines_filter.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// Ends closer than this always join at once, whatever the tolerance.
constexpr std::int32_t kJoinExact = 1270;  // 0.1 mil
constexpr std::uint8_t kJoinWindowBit = 0x80, kJoinCtrlBit = 0x40;

// What one chain becomes: one line item on the layer with the D-code, the
// flag byte and the width of the seed.
struct JoinResult {
    std::int32_t dcode;
    LayerRec* layer;
    std::int32_t flags;
    std::int32_t width;
    NetRec* net;          // null when none or when the chain mixes nets
    ListHead* vertices;   // owned until the new line takes it
};

// One chain: the references of its lines and, once accepted, its result.
struct JoinGroup {
    ListHead refs;
    JoinResult* result;
    JoinGroup* next;
};

// The program-wide group list and the interactive command's globals.
struct JoinState {
    ListHead groups;              // JoinGroup {first, last, count}
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    bool window = false;          // the window-mode bit seen last
    ChgWindow corner;
};
JoinState g_join;

// How a gathering runs.
struct JoinRun {
    int fixed;          // 1: the tolerance below, 0: the seed's aperture width
    std::int32_t tolerance;
    int arcs;           // arcs may join (interactive entries)
    int ask;            // the nets question may be asked
    int show;           // chains drawn highlighted
};

JoinGroup* join_group_new()
{
    auto* g = static_cast<JoinGroup*>(mem_alloc(sizeof(JoinGroup)));
    if (!g)
        return nullptr;
    *g = JoinGroup{};
    slist_append(&g_join.groups, g);
    return g;
}

void join_result_free(JoinResult* r)
{
    if (!r)
        return;
    if (r->vertices)
        vtx_list_free(r->vertices, 1);
    mem_free(r, sizeof(JoinResult));
}

Item* join_ref_item(ItemRef* r) { return r && r->kind == 1 ? ref_item(r) : nullptr; }

// Unlinks and frees a group; its lines lose their used mark. Drawn normally
// first when asked.
void join_group_drop(AppState* app, JoinGroup* g, bool redraw)
{
    for (auto* r = static_cast<ItemRef*>(g->refs.first); r; r = r->next) {
        if (Item* item = join_ref_item(r))
            itm_unhighlight(item);
        if (redraw)
            draw_ref(app, r, 0);
    }
    ref_release_list(&g->refs);
    join_result_free(g->result);
    slist_unlink_at(&g_join.groups, slist_prev_of(&g_join.groups, g), g->next);
    mem_free(g, sizeof(JoinGroup));
}

void join_drop_all(AppState* app, bool redraw)
{
    while (auto* g = static_cast<JoinGroup*>(g_join.groups.first))
        join_group_drop(app, g, redraw);
}

void join_draw_group(AppState* app, JoinGroup* g, int mode)
{
    draw_ref_list(app, &g->refs, mode);
}

// A new vertex list of the item's points from its first to its last: a
// line's vertices, an arc sectorized with the design's arc deviation.
ListHead* join_item_points(Item* item)
{
    if (itm_kind(item) == kItemLine) {
        ListHead* out = vtx_list_new();
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            vtx_append(out, v->x, v->y, 0);
        return out;
    }
    if (itm_kind(item) != kItemArc)
        return nullptr;
    const ItemArc& a = item->u.arc;
    const double step = sel_step_for_deviation(sel_arc_deviation(), a.r);
    const DbPoint end = sel_point_toward(a.cx, a.cy, a.r, a.ex, a.ey);
    return sel_arc_to_points(a.sx, a.sy, end.x, end.y, a.cx, a.cy, step, 0, nullptr, 0);
}

// The extension filter: this layer and D-code, lines (and arcs), on and off nets.
SelectionFilter* join_end_filter(AppState* app, LayerRec* layer, int dcode, int arcs)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_draw_layer(app, f, layer, 1);
    edit_filter_set_all_dcodes(app, f, 0);
    if (dcode >= 0)
        edit_filter_set_dcode(app, f, apt_dcode_of_index(dcode), 1);
    lines_filter_kinds(app, f, arcs);
    return f;
}

// Lines join only when drawn alike: dark lines drawn with the aperture as
// ever; a line with its own width or of clear polarity only with lines of
// the same width, polarity and end caps, so that the joined line can be drawn
// the same way.
bool join_drawn_alike(const Item* a, const Item* b)
{
    if ((a->flags & 0x02) != (b->flags & 0x02) || (a->width < 0) != (b->width < 0))
        return false;
    return a->width < 0 || (a->width == b->width && (a->flags & 0x80) == (b->flags & 0x80));
}

// The joined line's flag byte and width: {1, -1} (drawn with the aperture)
// for dark aperture lines, else the seed's own.
std::pair<std::int32_t, std::int32_t> join_drawing(const Item* seed)
{
    if (seed->width < 0 && !(seed->flags & 0x02))
        return {1, -1};
    return {seed->flags, seed->width};
}

// The line that continues the chain at E, taken into the group and marked
// used; its vertices oriented to start at E. Null when none.
ListHead* join_find_next(AppState* app, JoinGroup* g, SelectionFilter* f, const Item* seed, DbPoint e,
                         std::int32_t t)
{
    const std::int32_t half = t > kJoinExact ? t : kJoinExact;
    ListHead* found = pick_items_collect(app, e.x - half, e.y + half, e.x + half, e.y - half, 1, 0, f);
    if (!found)
        return nullptr;
    ItemRef* best = nullptr;
    ListHead* best_points = nullptr;
    std::int32_t best_d = 0;
    for (auto* r = static_cast<ItemRef*>(found->first); r; r = r->next) {
        Item* item = join_ref_item(r);
        ListHead* points = item && join_drawn_alike(item, seed) ? join_item_points(item) : nullptr;
        if (!points || vtx_count(points) < 1) {
            if (points)
                vtx_list_free(points, 1);
            continue;
        }
        const VertexNode* first = vtx_first(points);
        const VertexNode* last = vtx_last(points);
        const std::int32_t d1 = geo_distance(e.x, e.y, first->x, first->y);
        const std::int32_t d2 = geo_distance(e.x, e.y, last->x, last->y);
        std::int32_t d = d1;
        if (d1 >= d2) {
            if (d2 > t) {
                vtx_list_free(points, 1);
                continue;
            }
            vtx_list_reverse(points);
            d = d2;
        }
        if (d > t) {
            vtx_list_free(points, 1);
            continue;
        }
        const bool exact = d <= kJoinExact;
        if (exact || !best || d < best_d) {
            if (best_points)
                vtx_list_free(best_points, 1);
            best = r;
            best_points = points;
            best_d = d;
        } else {
            vtx_list_free(points, 1);
        }
        if (exact)
            break;
    }
    if (best) {
        ref_list_remove(found, best);
        ref_list_append(&g->refs, best);
        itm_highlight(join_ref_item(best));
    }
    ref_release_list(found);
    lst_free_head(found);
    return best_points;
}

// The vertices found beyond one end, starting there and running away from
// the seed; empty when nothing continues it.
ListHead* join_extend_end(AppState* app, JoinGroup* g, Item* seed, DbPoint end, std::int32_t t, int arcs)
{
    ListHead* out = vtx_list_new();
    SelectionFilter* f = join_end_filter(app, seed->layer, seed->aperture, arcs);
    if (!f)
        return out;
    DbPoint at = end;
    while (ListHead* next = join_find_next(app, g, f, seed, at, t)) {
        vtx_list_join(out, next);
        const VertexNode* last = vtx_last(out);
        at = DbPoint{last->x, last->y};
    }
    edit_filter_free(app, f);
    return out;
}

// Builds the chain of a seed into the group: 1 and the joined vertices when
// something joined it; 0 (the seed unmarked) when nothing did.
int join_build_chain(AppState* app, JoinGroup* g, ItemRef* seed_ref, const JoinRun& run, ListHead** joined)
{
    Item* seed = join_ref_item(seed_ref);
    ListHead* points = seed ? join_item_points(seed) : nullptr;
    if (!points)
        return 0;
    itm_highlight(seed);
    std::int32_t t = run.tolerance;
    if (!run.fixed) {
        Aperture* aperture = seed->aperture >= 0 ? apt_table_get(app->apertures, seed->aperture) : nullptr;
        t = aperture ? apt_size_x(aperture) : 0;
    }
    const VertexNode* first = vtx_first(points);
    const VertexNode* last = vtx_last(points);
    ListHead* back = join_extend_end(app, g, seed, DbPoint{first->x, first->y}, t, run.arcs);
    ListHead* ahead = join_extend_end(app, g, seed, DbPoint{last->x, last->y}, t, run.arcs);
    if (!back->first && !ahead->first) {
        itm_unhighlight(seed);
        vtx_list_free(points, 1);
        vtx_list_free(back, 1);
        vtx_list_free(ahead, 1);
        return 0;
    }
    ref_list_append(&g->refs, ref_copy(seed_ref));
    vtx_list_reverse(back);
    vtx_list_join(back, points);
    vtx_list_join(back, ahead);
    *joined = back;
    return 1;
}

// The chain's net: the first one its lines have, none when a second one
// turns up (asked about unless silent). 0 when the user rejected the chain.
int join_check_nets(AppState* app, JoinGroup* g, int ask, NetRec** net)
{
    *net = nullptr;
    for (auto* r = static_cast<ItemRef*>(g->refs.first); r; r = r->next) {
        NetRec* n = ref_item_net(r);
        if (!n)
            continue;
        if (!*net) {
            *net = n;
        } else if (n != *net) {
            *net = nullptr;
            if (ask && !app->command->macro_running &&
                ui_message_box_style(app, "Do you want to proceed with Line not in a Net\nMay Cause Opens",
                                     "Multiple Nets involved", plat::MB_OKCANCEL) != plat::IDOK)
                return 0;
            return 1;
        }
    }
    return 1;
}

// The result of an accepted chain stored with its group.
int join_store(JoinGroup* g, Item* seed, NetRec* net, ListHead* joined)
{
    auto* r = static_cast<JoinResult*>(mem_alloc(sizeof(JoinResult)));
    if (!r) {
        vtx_list_free(joined, 1);
        return 0;
    }
    const auto [flags, width] = join_drawing(seed);
    *r = JoinResult{seed->aperture, seed->layer, flags, width, net, joined};
    g->result = r;
    return 1;
}

// One seed's chain into a new group. 1 joined and kept, 0 nothing joined
// (no group remains), -1 rejected by the user: the group stays, without a
// result, as the last one for join_reject@ or join_cancel@ to drop.
int join_seed(AppState* app, ItemRef* seed, const JoinRun& run)
{
    JoinGroup* g = join_group_new();
    if (!g)
        return 0;
    ListHead* joined = nullptr;
    if (!join_build_chain(app, g, seed, run, &joined)) {
        join_group_drop(app, g, false);
        return 0;
    }
    NetRec* net = nullptr;
    if (run.show)
        join_draw_group(app, g, 4);
    if (!join_check_nets(app, g, run.ask, &net)) {
        vtx_list_free(joined, 1);
        return -1;
    }
    if (!join_store(g, join_ref_item(seed), net, joined)) {
        join_group_drop(app, g, run.show != 0);
        return 0;
    }
    return 1;
}

// Chains gathered from a list of lines; 0 when aborted (Cancel in the meter
// or a chain rejected outside a macro).
int join_gather_groups(AppState* app, ListHead* list, const JoinRun& run, int progress, const char* title)
{
    const int count = ref_list_count(list);
    if (progress)
        ui_progress(title, 0);
    int done = 0, shown = 0, ok = 1;
    for (auto* r = static_cast<ItemRef*>(list ? list->first : nullptr); r && ok; r = r->next) {
        Item* item = join_ref_item(r);
        if (item && !itm_is_highlighted(item)) {
            if (join_seed(app, r, run) < 0 && !app->command->macro_running)
                ok = 0;
        }
        ++done;
        const int percent = count ? 100 * done / count : 100;
        if (progress && ok && percent > shown) {
            shown = percent;
            ok = ui_progress(nullptr, percent);
        }
    }
    if (progress)
        ui_progress_close();
    return ok;
}

// One group's lines replaced by its joined line; the group is dropped. The
// new line, or null.
Item* join_group_apply(AppState* app, JoinGroup* g)
{
    join_draw_group(app, g, 6);
    for (auto* r = static_cast<ItemRef*>(g->refs.first); r; r = r->next)
        if (Item* item = join_ref_item(r))
            itm_unhighlight(item);
    sel_apply_list_plain(app, &g->refs, 15, 4);
    // the lines are deleted (freed when no undo step records them): their
    // references go before the group is dropped, which would touch them
    ref_release_list(&g->refs);
    Item* line = nullptr;
    if (JoinResult* res = g->result) {
        const DrawAttr attr{res->layer, res->dcode, res->flags, res->width};
        int index = 1;
        ListHead* items = res->net ? net_items(res->net) : itm_list_of_editor(app, &index);
        line = itm_add_line(app, items, res->vertices, &attr, res->net, 1);
        if (line)
            res->vertices = nullptr;
        app_mark_modified(app);
        if (line) {
            ItemRef* shown = ref_make_item(items, line);
            draw_ref(app, shown, 0);
            ref_release(shown);
        }
    }
    join_group_drop(app, g, false);
    return line;
}

// Every group joined in list order under a meter without Cancel; each new
// line's reference appended to out when given.
void join_apply_all(AppState* app, int progress, const char* title, ListHead* out)
{
    const int count = g_join.groups.count;
    if (progress)
        ui_progress_nocancel(title, 0);
    int done = 0;
    while (auto* g = static_cast<JoinGroup*>(g_join.groups.first)) {
        ListHead* items = nullptr;
        if (g->result)
            items = g->result->net ? net_items(g->result->net) : nullptr;
        Item* line = join_group_apply(app, g);
        if (line && out) {
            int index = 1;
            ref_make_item_to(out, items ? items : itm_list_of_editor(app, &index), line);
        }
        ++done;
        if (progress)
            ui_progress_nocancel(nullptr, count ? 100 * done / count : 100);
    }
    if (progress)
        ui_progress_close();
}

// The silent and collecting entries: the references of chained lines leave
// the list and the new lines' references follow the unjoined ones.
int join_run_list(AppState* app, ListHead* list, const JoinRun& run, int progress, const char* gather_title,
                  const char* join_title)
{
    join_drop_all(app, false);
    if (!join_gather_groups(app, list, run, progress, gather_title)) {
        join_drop_all(app, run.show != 0);
        return 0;
    }
    for (auto* g = static_cast<JoinGroup*>(g_join.groups.first); g; g = g->next)
        for (auto* r = static_cast<ItemRef*>(g->refs.first); r; r = r->next)
            if (ItemRef* held = ref_list_find(list, r)) {
                ref_list_remove(list, held);
                ref_release(held);
            }
    join_apply_all(app, progress, join_title, list);
    return 1;
}

// ---- the interactive command -------------------------------------------------------------

bool join_window_mode(AppState* app) { return (app->session->select_mode & kJoinWindowBit) != 0; }

void join_filter_setup(AppState* app, SelectionFilter* f)
{
    edit_filter_range_reset(f);
    lines_filter_shown_layers(app, f);
    lines_filter_kinds(app, f, 1);
}

void join_redraw_groups(AppState* app, int mode)
{
    for (auto* g = static_cast<JoinGroup*>(g_join.groups.first); g; g = g->next)
        join_draw_group(app, g, mode);
}

constexpr JoinRun kJoinInteractive{0, 0, 1, 1, 1};

// A single pick: the nearest accepted line and its chain in a new group.
void join_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    ItemRef* seed = pick_item_near(app, x, y, app_snap_distance(app), g_join.filter);
    if (!seed)
        return;
    if (Item* item = join_ref_item(seed); item && !itm_is_highlighted(item)) {
        const int got = join_seed(app, seed, kJoinInteractive);
        if (got < 0 && !app->command->macro_running)
            cmd_macro_post(app, 10708, 0, 0, 0, 0, 0, nullptr);
        else if (got == 0)
            draw_ref(app, seed, 0);
    }
    ref_release(seed);
}

// Ctrl: the group holding the picked line is dropped (picks at one point
// cycle through the lines there until one repeats).
void join_unselect(AppState* app, std::int32_t x, std::int32_t y)
{
    ItemRef* first = nullptr;
    JoinGroup* hit = nullptr;
    while (!hit) {
        ItemRef* r = pick_item_near(app, x, y, app_snap_distance(app), g_join.filter);
        if (!r)
            break;
        if (first && ref_equal(first, r)) {
            ref_release(r);
            break;
        }
        for (auto* g = static_cast<JoinGroup*>(g_join.groups.first); g && !hit; g = g->next)
            if (ref_list_find(&g->refs, r))
                hit = g;
        if (!first)
            first = r;
        else
            ref_release(r);
    }
    ref_release(first);
    if (hit)
        join_group_drop(app, hit, true);
    else
        ui_message_box(app, "No line found which has been selected", "Join Segments");
}

// The second corner: the chains of the lines in the box.
void join_window(AppState* app, std::int32_t x, std::int32_t y)
{
    ui_status_message(app, "Searching for lines to join");
    Box box{};
    geo_box_from_corners(&box, g_join.corner.x, g_join.corner.y, x, y);
    const std::uint8_t mode = app->session->select_mode;
    ListHead* found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, mode & 0x20, 0,
                                         g_join.filter);
    if (found) {
        if (!join_gather_groups(app, found, kJoinInteractive, 1, "Gathering Lines to Join"))
            cmd_macro_post(app, 10707, 0, 0, 0, 0, 0, nullptr);
        ref_release_list(found);
        lst_free_head(found);
    }
}

void join_finish(AppState* app)
{
    join_drop_all(app, true);
    edit_filter_free(app, g_join.filter);
    g_join.filter = nullptr;
    app->command->done = 1;
    app_snap_object_set(app, g_join.saved_snap);
    ui_toolbar_build(app);
    edit_group_mode_off(app);
    edit_mode_multiple_off(app);
}

void join_prompt(AppState* app)
{
    const bool groups = g_join.groups.first != nullptr;
    const char* text;
    if (join_window_mode(app)) {
        if (app->command->sub_state == 3)
            text = "Join: Pick 2nd corner; 'W' = Single; Ctl to Unselect; Right Btn to 1st Corner";
        else if (groups)
            text = "Join: Pick 1st corner; 'W' = Single; Ctl to Unselect; Right Btn to Join";
        else
            text = "Join: Pick 1st corner; 'W' = Single; Ctl to Unselect";
    } else {
        text = groups ? "Join: Pick Another; 'W'=Window; Ctl=Unselect; Right Btn to Join"
                      : "Pick a Line to be joined; 'W' to Window";
    }
    ui_status_message(app, text);
}

void join_event(AppState* app, std::int32_t x, std::int32_t y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->sub_state = 0;
        c->done = 0;
        edit_filter_free(app, g_join.filter);
        g_join.filter = edit_filter_new(app);
        if (!g_join.filter) {
            c->done = 1;
            return;
        }
        join_filter_setup(app, g_join.filter);
        g_join.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        g_join.window = join_window_mode(app);
        if (g_join.window)
            c->sub_state = 2;
        join_redraw_groups(app, 4);
        break;
    case kEventPoint:
        if (join_window_mode(app) && c->sub_state == 2) {
            g_join.corner = ChgWindow{x, y};
            chg_band(app, &g_join.corner, true);
            c->sub_state = 3;
        } else if (join_window_mode(app) && c->sub_state == 3) {
            chg_band(app, nullptr, false);
            join_window(app, x, y);
            c->sub_state = 2;
        } else if (app->session->select_mode & kJoinCtrlBit) {
            join_unselect(app, x, y);
        } else if (!join_window_mode(app)) {
            join_pick(app, x, y);
        }
        break;
    case kEventBack:
        if (join_window_mode(app) && c->sub_state == 3) {
            chg_band(app, nullptr, false);
            c->sub_state = 2;
        } else if (g_join.groups.first) {
            if (!c->macro_running) {
                const bool ok = ui_message_box_style(app, "Join these segments into 1 line?", "Join Segments",
                                                     plat::MB_OKCANCEL) == plat::IDOK;
                cmd_macro_post(app, ok ? 10706 : 10707, 0, 0, 0, 0, 0, nullptr);
            }
        } else {
            join_finish(app);
        }
        break;
    case kEventEnd:
        chg_band(app, nullptr, false);
        join_finish(app);
        break;
    case kEventResume:
        if (g_join.filter)
            join_filter_setup(app, g_join.filter);
        app_snap_object_set(app, 1);
        join_redraw_groups(app, 4);
        break;
    default:
        break;
    }
}

}  // namespace

void lines_filter_kinds(AppState* app, SelectionFilter* f, int arcs)
{
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, 11, 1);
    edit_filter_set_kind(app, f, 35, 1);
    for (int k = 2; k <= 10; ++k)
        edit_filter_set_kind(app, f, k, k == 4 && arcs);
    edit_filter_set_kind(app, f, 27, 0);
    edit_filter_set_kind(app, f, 28, 0);
}

void lines_filter_shown_layers(AppState* app, SelectionFilter* f)
{
    constexpr int kNcDataLayerType = 21;
    edit_filter_layers_from_display(app, f);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == kNcDataLayerType)
            edit_filter_set_layer(app, f, l, 0);
}

int join_lines_collect(AppState* app, ListHead* list, int fixed, std::int32_t tolerance, int progress,
                       const char* gather_title, const char* join_title)
{
    if (!app || !list)
        return 0;
    const JoinRun run{fixed, tolerance, 0, 0, 1};
    return join_run_list(app, list, run, progress, gather_title, join_title);
}

int join_lines(AppState* app, ListHead* list, std::int32_t tolerance, int progress)
{
    if (!app || !list)
        return 0;
    const JoinRun run{1, tolerance, 0, 0, 0};
    return join_run_list(app, list, run, progress, "Gathering Lines to Join", "Join: Joining lines . . .");
}

int join_segs_command(AppState* app, int x, int y, int event)
{
    ui_feedback_erase(app);
    if (event != kEventStart && event != kEventSuspend && join_window_mode(app) != g_join.window) {
        g_join.window = join_window_mode(app);
        app->command->sub_state = g_join.window ? 2 : 0;
        chg_band(app, nullptr, false);
    }
    join_event(app, x, y, event);
    if (event != kEventSuspend && !app->command->done) {
        if (app->command->sub_state == 3)
            chg_band(app, &g_join.corner, true);
        join_prompt(app);
    }
    ui_feedback_redraw(app);
    return 1;
}

int join_ok(AppState* app)
{
    undo_begin_step(app);
    ui_status_message(app, "Join: Joining lines . . .");
    join_apply_all(app, 1, "Join: Joining lines . . .", nullptr);
    if (app->command->id == 341 && !app->command->done)
        join_prompt(app);
    return 1;
}

int join_cancel(AppState* app)
{
    ui_status_message(app, "Join: Unselecting lines . . .");
    join_drop_all(app, true);
    return 1;
}

int join_reject(AppState* app)
{
    if (auto* g = static_cast<JoinGroup*>(g_join.groups.last))
        join_group_drop(app, g, true);
    return 1;
}
