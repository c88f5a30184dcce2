// The machine moves of one tool drawn as exclusive-or feedback: from the
// machine's start park location through the tool's features in the order of
// the layer's path list to its end park location. Commands 1256 and 1257
// show them for the tool of a picked path; the order and sort commands keep
// them on screen through the moves display below.
#include "nced/nced.h"

#include <cstdio>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

namespace {

constexpr int kMvArrow = 12, kMvMarker = 8;
constexpr int kMvMill = 2, kMvDrill = 3;

bool mv_stop(const NcPath* p) { return p->kind == 9 || p->kind == 10; }

int mv_machine_of(const NcPath* p)
{
    switch (p->kind) {
    case 1:
    case 5:
    case 7: return kMvMill;
    case 2:
    case 3:
    case 4:
    case 6:
    case 8: return kMvDrill;
    default: return 0;
    }
}

// a feature of the machine and tool (a mill-kind one needs locations)
bool mv_feature(NcPath* p, int machine, int tool)
{
    if (mv_machine_of(p) != machine || p->tool != tool)
        return false;
    if (machine == kMvMill) {
        ListHead* list = p->kind == 1 ? nc_mill_drawn_locs(p) : nc_path_locs(p);
        if (p->kind == 1 && (!list || !list->first))
            return false;
    }
    return true;
}

// First and last point: the location list's ends; a drilled circle's centre;
// a slot's ends; a stop's or message's mark.
DbPoint mv_point(NcPath* p, bool last)
{
    DbPoint pt{0, 0};
    std::int32_t r = 0;
    switch (p->kind) {
    case 8:
        nc_path_circle(p, &pt, &r);
        return pt;
    case 9:
    case 10:
        nc_path_text_xy(p, &pt);
        return pt;
    case 5:
    case 6: {
        DbPoint s{}, e{};
        nc_path_slot(p, &s, &e);
        return last ? e : s;
    }
    default:
        break;
    }
    ListHead* list = p->kind == 1 ? nc_mill_drawn_locs(p) : nc_path_locs(p);
    if (list && list->first) {
        nc_loc_pos(static_cast<NcLoc*>(last ? list->last : list->first), &pt);
        return pt;
    }
    if (p->kind == 7)
        nc_path_circle(p, &pt, &r);
    else if (p->kind == 4)
        nc_path_text_xy(p, &pt);
    return pt;
}

bool mv_same(DbPoint a, DbPoint b) { return a.x == b.x && a.y == b.y; }

// a tooling origin of the machine (kind 2 mill, 3 drill) exactly there
bool mv_origin_at(AppState* app, int machine, DbPoint at)
{
    ListHead* pins = tf_align_pin_list(app);
    for (AlignPin* pin = align_pin_next_of_kind(pins, machine, nullptr); pin;
         pin = align_pin_next_of_kind(pins, machine, pin))
        if (pin->x == at.x && pin->y == at.y)
            return true;
    return false;
}

void mv_line(AppState* app, DbPoint from, DbPoint to)
{
    ui_draw_move_xor(app, from.x, from.y, to.x, to.y, kMvArrow, 1);
}

DbPoint mv_mapped(StepImage* image, DbPoint p)
{
    pnl_image_map_point(image, &p);
    return p;
}

// The feature after f, or null: the next path of the machine and tool; a
// stop or message only while no other feature lies between.
NcPath* mv_next(NcPath* f, int machine, int tool)
{
    bool contiguous = true;
    for (NcPath* p = f->next; p; p = p->next) {
        if (mv_stop(p)) {
            if (contiguous)
                return p;
            continue;
        }
        if (mv_feature(p, machine, tool))
            return p;
        contiguous = false;
    }
    return nullptr;
}

// the first feature, or the first stop or message of the run just before it
NcPath* mv_first(ListHead* list, int machine, int tool)
{
    NcPath* run = nullptr;
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next) {
        if (mv_stop(p)) {
            if (!run)
                run = p;
            continue;
        }
        if (mv_feature(p, machine, tool))
            return run ? run : p;
        run = nullptr;
    }
    return nullptr;
}

}  // namespace

int nced_moves_draw(AppState* app, LayerRec* layer, int machine, int tool)
{
    ListHead* list = lyr_nc_paths(layer);
    if (!app || !list || (machine != kMvMill && machine != kMvDrill))
        return 0;
    const ParkPoint* set = nced_park_current_set(app);
    const int at = machine == kMvDrill ? 0 : 2;
    const DbPoint s{set[at].x, set[at].y}, e{set[at + 1].x, set[at + 1].y};
    if (!mv_origin_at(app, machine, s))
        ui_draw_square_marker_xor(app, s.x, s.y, kMvMarker);
    NcPath* first = mv_first(list, machine, tool);
    if (!first)
        return 0;
    const DbPoint first_point = mv_point(first, false);
    const bool panel = nced_panel_mode(app) && app->panel;
    DbPoint p = s;
    for (NcPath* f = first; f;) {
        if (panel && !f->panel && !mv_stop(f)) {
            // the run of board features repeats in every step image
            NcPath* run_last = f;
            for (NcPath* n = mv_next(f, machine, tool); n && !n->panel && !mv_stop(n); n = mv_next(n, machine, tool))
                run_last = n;
            for (StepImage* im = pnl_first_image(app->panel); im; im = pnl_image_next(im)) {
                mv_line(app, p, mv_mapped(im, mv_point(f, false)));
                p = mv_mapped(im, mv_point(run_last, true));
            }
            f = mv_next(run_last, machine, tool);
            continue;
        }
        DbPoint q = mv_point(f, false);
        mv_line(app, p, q);
        if (f->kind == 2 || f->kind == 3) {
            ListHead* hits = nc_path_locs(f);
            for (auto* h = hits && hits->first ? static_cast<NcLoc*>(hits->first)->next : nullptr; h; h = h->next) {
                DbPoint n{};
                nc_loc_pos(h, &n);
                mv_line(app, q, n);
                q = n;
            }
        }
        p = mv_point(f, true);
        f = mv_next(f, machine, tool);
    }
    const bool closed = mv_same(s, e) && mv_same(p, first_point);
    ui_draw_move_xor(app, p.x, p.y, e.x, e.y, kMvArrow, closed ? 0 : 1);
    if (!mv_same(s, e) && !mv_origin_at(app, machine, e))
        ui_draw_square_marker_xor(app, e.x, e.y, kMvMarker);
    return 1;
}

// ---- the moves on screen --------------------------------------------------------

namespace {

struct MovesShown {
    bool drawn = false;
    LayerRec* layer = nullptr;
    int machine = 0, tool = 0;
};
MovesShown g_moves;

}  // namespace

int nced_moves_show(AppState* app, int machine)
{
    nced_moves_hide(app);
    LayerRec* layer = nced_current_layer(app);
    NcEditorState* nc = nc_add_settings(app);
    if (!layer || !nc || !lyr_nc_paths(layer))
        return 0;
    g_moves = MovesShown{true, layer, machine, int(nc->tool_ref)};
    return nced_moves_draw(app, layer, machine, g_moves.tool);
}

void nced_moves_hide(AppState* app)
{
    // a layer deleted meanwhile (a new design) has taken its drawing along
    bool alive = false;
    for (LayerRec* l = app && g_moves.drawn ? lyr_first(app->current_list) : nullptr; l && !alive; l = l->next)
        alive = l == g_moves.layer;
    if (alive)
        nced_moves_draw(app, g_moves.layer, g_moves.machine, g_moves.tool);
    g_moves = MovesShown{};
}

int nced_moves_paint_begin(AppState* app, int partial)
{
    bool alive = false;
    for (LayerRec* l = app && g_moves.drawn ? lyr_first(app->current_list) : nullptr; l && !alive; l = l->next)
        alive = l == g_moves.layer;
    if (!alive)
        return 0;
    if (partial)
        nced_moves_draw(app, g_moves.layer, g_moves.machine, g_moves.tool);
    return 1;
}

void nced_moves_paint_end(AppState* app, int shown)
{
    if (shown && g_moves.drawn)
        nced_moves_draw(app, g_moves.layer, g_moves.machine, g_moves.tool);
}

// ---- commands 1256 and 1257 -------------------------------------------------------

namespace {

struct ShowMovesCommand {
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    int machine = 0;
    int used = 0;  // what the last drawing found
};
ShowMovesCommand g_show;

void show_status(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    const char* what = !nc || !nc->tool_ref ? "No current tool"
                       : g_show.used        ? "For current tool"
                                            : "Current tool not used on active layer";
    char text[128];
    std::snprintf(text, sizeof text, g_show.machine == kMvMill ? "Mill Machine Moves: %s..." : "Drill Machine Moves: %s...",
                  what);
    ui_status_message(app, text);
}

void show_filter(AppState* app, SelectionFilter* f, int machine)
{
    const unsigned classes = machine == kMvMill ? unsigned(kNcPathMill | kNcPathMilledSlot | kNcPathMilledCircle)
                                                : unsigned(kNcPathPlatedDrill | kNcPathUnplatedDrill
                                                           | kNcPathDrilledText | kNcPathDrilledSlot
                                                           | kNcPathDrilledCircle);
    edit_filter_set_all_kinds(app, f, 0);
    f->kinds[45] = 1;
    static constexpr struct {
        unsigned bit;
        int kind;
    } kClass[] = {{kNcPathMill, 46},         {kNcPathMilledSlot, 47},  {kNcPathMilledCircle, 48},
                  {kNcPathPlatedDrill, 49},  {kNcPathUnplatedDrill, 50}, {kNcPathDrilledText, 51},
                  {kNcPathDrilledSlot, 52},  {kNcPathDrilledCircle, 53}};
    for (const auto& c : kClass)
        edit_filter_set_kind(app, f, c.kind, (classes & c.bit) ? 1 : 0);
    edit_filter_set_all_tools(app, f, 1);
    nced_filter_current_layer(app, f);
}

void show_end(AppState* app)
{
    nced_moves_hide(app);
    if (g_show.filter)
        edit_filter_free(app, g_show.filter);
    ui_toolbar_set_tool_filter(app, 1);
    ui_toolbar_build(app);
    app_snap_object_set(app, g_show.saved_snap);
    g_show = ShowMovesCommand{};
    app->command->done = 1;
}

}  // namespace

int nced_show_moves(AppState* app, int x, int y, int event, int machine)
{
    if (!app || !app->command)
        return 0;
    NcEditorState* nc = nc_add_settings(app);
    switch (event) {
    case 0:
        g_show = ShowMovesCommand{};
        g_show.machine = machine;
        g_show.filter = edit_filter_new(app);
        if (!g_show.filter) {
            app->command->done = 1;
            return 0;
        }
        show_filter(app, g_show.filter, machine);
        nced_tool_filter_begin(app, nc, machine);
        g_show.used = nced_moves_show(app, machine);
        g_show.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        app->command->done = 0;
        break;
    case 1: {
        if (!g_show.filter)
            return 0;
        edit_filter_range_reset(g_show.filter);
        ItemRef* r = pick_item_near(app, x, y, app_snap_distance(app), g_show.filter);
        auto* layer = r ? static_cast<LayerRec*>(r->w1) : nullptr;
        auto* path = r ? static_cast<NcPath*>(r->w2) : nullptr;
        if (r)
            ref_release(r);
        if (!layer || !path)
            break;
        if (layer == nced_current_layer(app) && nc && int(nc->tool_ref) == path->tool)
            break;
        nced_moves_hide(app);
        if (layer != nced_current_layer(app)) {
            lyr_make_current(app, layer->number);
            nced_filter_current_layer(app, g_show.filter);
        }
        nced_set_current_tool(app, nc, path->tool);
        g_show.used = nced_moves_show(app, machine);
        break;
    }
    case 5:
        nced_moves_hide(app);
        break;
    case 6:
        g_show.used = nced_moves_show(app, machine);
        break;
    case 3:
    case 4:
        show_end(app);
        ui_status_message(app, "");
        return 1;
    default:
        break;
    }
    show_status(app);
    return 1;
}

int cmd_nc_show_mill_moves(AppState* app, int x, int y, int event, int machine)
{
    return nced_show_moves(app, x, y, event, machine);
}
