// Info > Query: the one command frame that lets the user point at an object
// and see its rows in the query dialog. The query kind (an ItemRef kind, 0
// for all) chooses what can be picked; kind 18 walks the design-rule
// violations under the cursor. Works on the selection list, Settings'
// queried reference and the DRC result list.
#include <cstdint>
#include <initializer_list>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

constexpr int kQcDrcKind = 18;
constexpr int kQcViewTestPoints = 10514;  // view_settestpt@
constexpr int kQcViolationUnhighlight = 15;
constexpr int kQcHighlight = 4;

struct QcKindText {
    int kind;
    const char* title;
    const char* prompt;
};

// Dialog title and status prompt by query kind.
constexpr QcKindText kQcTexts[] = {
    {0, "Query All", "QUERY: Select Item..."},
    {1, "Query Dcode", "QUERY: Select Item..."},
    {2, "Query Pin", "Query: Select Pin..."},
    {4, "Query Component", "QUERY: Select Component..."},
    {5, "Query Net", "QUERY: Select Net..."},
    {7, "Query Padstack", "QUERY: Select Padstack..."},
    {18, "Query DRC", "QUERY: Select Error..."},
    {37, "Query Test Point", "QUERY: Select Test Point..."},
    {39, "Query Test Fixture Probe", "QUERY: Select Test Fixture Probe..."},
    {41, "Query Test Fixture Stiffener", "QUERY: Select Test Fixture Stiffener..."},
    {45, "Query NC Data", "QUERY: Select NC Data..."},
    {47, "Query NC Mill Data", "QUERY: Select NC Mill Data..."},
    {48, "Query NC Drill Data", "QUERY: Select NC Drill Data..."},
    {49, "Query NC Mill Tabs", "QUERY: Select NC Mill Tab..."},
    {50, "Query Symbol", "QUERY: Select Item..."},
    {51, "Query Drill Seq", "QUERY: Select Drill Sequence..."},
    {52, "Query Sym Drill", "QUERY: Select Drill..."},
    {58, "Query Step Image", "QUERY: Select Item..."},
};

const QcKindText& qc_texts(int kind)
{
    for (const QcKindText& t : kQcTexts)
        if (t.kind == kind)
            return t;
    return kQcTexts[0];
}

// The running query: one at a time, program-wide.
struct QueryCommand {
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    int sr_groups = 0;                // step-and-repeat groups in use at start
    Box sr_box{};                     // the tagged data's box at start
    DrcViolation* current = nullptr;  // the violation shown last
};
QueryCommand g_qc;

void qc_on(AppState* app, SelectionFilter* f, std::initializer_list<int> kinds, int on)
{
    for (int k : kinds)
        edit_filter_set_kind(app, f, k, on);
}

// The layers: the current composite's with composite view on, else the
// displayed ones.
void qc_filter_layers(AppState* app, SelectionFilter* f)
{
    if (!comp_view_active(app)) {
        edit_filter_layers_from_display(app, f);
        return;
    }
    edit_filter_reset_layers(app, f, 0);
    Composite* c = comp_get_or_create(comp_list(app), app->settings->composite_id);
    for (CompositeLayer* e = c ? comp_layer_first(c) : nullptr; e; e = comp_layer_next(e))
        if (e->layer) {
            edit_filter_set_draw_layer(app, f, e->layer, 1);
            edit_filter_set_flash_layer(app, f, e->layer, 1);
        }
}

void qc_filter_setup(AppState* app, SelectionFilter* f, int q)
{
    qc_filter_layers(app, f);
    edit_filter_set_all_kinds(app, f, 1);
    qc_on(app, f, {42, 43}, 0);
    const int editor = app->current_editor;
    if (q == 0) {
        if (editor != kEditorNails)
            qc_on(app, f, {41, 44}, 0);
        const bool panel_data = editor == kEditorPanel || (editor == kEditorNc && nced_panel_mode(app));
        if (!panel_data)
            qc_on(app, f, {67, 68}, 0);
        if (editor != kEditorSymbol)
            qc_on(app, f, {69, 70}, 0);
        qc_on(app, f, {15, 16, 18, 19, 20, 21}, 0);
        return;
    }
    edit_filter_set_all_kinds(app, f, 0);
    switch (q) {
    case 1:
        qc_on(app, f, {11, 35, 29, 12, 32, 13, 33, 23, 27, 28}, 1);
        qc_on(app, f, {7}, 0);
        break;
    case 2:
        qc_on(app, f, {26}, 1);
        break;
    case 4:
        qc_on(app, f, {22}, 1);
        break;
    case 5:
        qc_on(app, f, {23, 32, 33, 31}, 1);
        break;
    case 7:
        qc_on(app, f, {13, 33, 23}, 1);
        break;
    case 37:
        cmd_macro_post(app, kQcViewTestPoints, 1, 0, 0, 0, 0, nullptr);
        qc_on(app, f, {37}, 1);
        break;
    case 39:
        qc_on(app, f, {41}, 1);
        break;
    case 41:
        qc_on(app, f, {44}, 1);
        break;
    case 45:
        edit_filter_set_nc_paths(app, f, 1);
        edit_filter_set_nc_locations(app, f, 1);
        edit_filter_set_mill_tabs(app, f, 1);
        edit_filter_set_all_tabs(app, f, 1);
        break;
    case 47:
        edit_filter_set_mill(app, f, 1);
        break;
    case 48:
        edit_filter_set_drills(app, f, 1);
        break;
    case 49:
        qc_on(app, f, {56}, 1);
        qc_on(app, f, {57, 58, 60, 61, 62, 63, 64}, 0);
        break;
    case 50:
        qc_on(app, f, {68}, 1);
        break;
    case 51:
        qc_on(app, f, {69}, 1);
        break;
    case 52:
        qc_on(app, f, {70}, 1);
        break;
    case 58:
        qc_on(app, f, {67}, 1);
        break;
    default:
        break;
    }
}

bool qc_box_empty(const Box& b) { return b.minx > b.maxx || b.miny > b.maxy; }

// The box enclosing every group's tagged data.
Box qc_sr_box(AppState* app)
{
    Box all;
    sel_box_empty(&all);
    const int end = app_sr_free_id() > 256 ? 256 : app_sr_free_id();
    for (int n = 1; n < end; ++n) {
        const Box b = sr_number_extents(app, n);
        if (qc_box_empty(b))
            continue;
        if (qc_box_empty(all))
            all = b;
        else
            geo_box_union(&all, &b);
    }
    return all;
}

// The pick box meets the step-and-repeat box moved by some group's offset.
bool qc_in_sr_copies(std::int32_t x, std::int32_t y, std::int32_t distance)
{
    if (g_qc.sr_groups == 0 || qc_box_empty(g_qc.sr_box))
        return false;
    Box pick;
    geo_box_around_point_xy(&pick, x, y, distance, distance);
    const int end = app_sr_free_id() > 256 ? 256 : app_sr_free_id();
    for (int n = 1; n < end; ++n) {
        std::int32_t at[2];
        for (SrOffset* o = app_sr_next_offset(n, at, nullptr); o; o = app_sr_next_offset(n, at, o)) {
            Box moved = g_qc.sr_box;
            geo_box_move(&moved, at[0], at[1]);
            if (geo_boxes_overlap(&pick, &moved))
                return true;
        }
    }
    return false;
}

std::int32_t qc_pick_distance(AppState* app) { return app_snap_object_on(app) ? app_snap_distance(app) : 0; }

plat::HWND qc_dialog(AppState* app) { return app->window ? app->window->query1 : nullptr; }

void qc_hide_combo(plat::HWND dialog)
{
    if (plat::HWND combo = dialog ? plat::GetDlgItem(dialog, kQryCombo) : nullptr)
        plat::ShowWindow(combo, plat::SW_HIDE);
}

// Nothing picked: the step-and-repeat rows, or "not found".
void qc_not_found(AppState* app, std::int32_t x, std::int32_t y)
{
    plat::HWND dialog = qc_dialog(app);
    int row = kQryFirstLabel;
    if (qc_in_sr_copies(x, y, qc_pick_distance(app))) {
        row = query_row(app, dialog, row, "", "Step && Repeat ");
        row = query_row(app, dialog, row, "", "Data Present.");
    } else {
        row = query_row(app, dialog, row, "Item", "not found");
    }
    query_finish(app, dialog, row);
    qc_hide_combo(dialog);
}

// Only drawn-item markers, pads (pins and vias as placed) and drill marks
// can be hit.
bool qc_end_hit(AppState* app, DrcViolationEnd* end, const Box* box)
{
    return drc_violation_end_in_box(app, end, box) != 0;
}

bool qc_layer_off(LayerRec* layer) { return layer && lyr_status(layer) == 1; }

bool qc_violation_hit(AppState* app, DrcViolation* v, const Box* box)
{
    switch (v->kind) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 128:
    case 256:
    case 512:
    case 1024:
    case 16384:
    case 32768:
        if (qc_layer_off(v->end1.layer) || qc_layer_off(v->end2.layer))
            return false;
        return geo_segment_meets_box(v->where[0], v->where[1], v->where[2], v->where[3], box) ||
               qc_end_hit(app, &v->end1, box) || qc_end_hit(app, &v->end2, box);
    case 16:
    case 32:
    case 64:
    case 2048:
    case 4096:
    case 8192:
        return !qc_layer_off(v->end1.layer) && qc_end_hit(app, &v->end1, box);
    default:
        return false;
    }
}

// The violation shown last, forgotten when the list no longer holds it.
DrcViolation* qc_current(AppState* app)
{
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        if (v == g_qc.current)
            return v;
    g_qc.current = nullptr;
    return nullptr;
}

DrcViolation* qc_next_violation(AppState* app, DrcViolation* v)
{
    return v && v->next ? v->next : drc_violations_first(app);
}

// The next violation under the point after the current one, wrapping; the
// current one itself is tried last, so a lone violation stays found.
void qc_violation_point(AppState* app, std::int32_t x, std::int32_t y)
{
    plat::HWND dialog = qc_dialog(app);
    if (qc_current(app))
        draw_violation(app, g_qc.current, kQcViolationUnhighlight);
    DrcViolation* first = drc_violations_first(app);
    if (!first) {
        g_qc.current = nullptr;
        query_finish(app, dialog, kQryFirstLabel);
        return;
    }
    const std::int32_t d = qc_pick_distance(app);
    Box box;
    geo_box_around_point_xy(&box, x, y, d, d);
    DrcViolation* start = g_qc.current;
    DrcViolation* v = start ? qc_next_violation(app, start) : first;
    for (;;) {
        if (qc_violation_hit(app, v, &box)) {
            g_qc.current = v;
            query_drc_text(app, dialog, v);
            return;
        }
        if (v == start || (!start && !v->next))
            break;
        v = qc_next_violation(app, v);
    }
    g_qc.current = nullptr;
    query_finish(app, dialog, kQryFirstLabel);
}

bool qc_merged_component(ItemRef* ref)
{
    Component* c = ref_component(ref);
    return c && c->footprint && c->footprint->shared;
}

// The picked reference replaced by another as the only selection entry.
ItemRef* qc_replace(AppState* app, ItemRef* made)
{
    edit_sel_clear(app, 1);
    if (made)
        edit_sel_add(app, made);
    return made;
}

// The picked reference turned into what the query kind shows; null when a
// net query finds no net.
ItemRef* qc_resolve(AppState* app, ItemRef* ref, int q, std::int32_t x, std::int32_t y)
{
    switch (q) {
    case 1:
        if (ref->kind == 7)
            ref->kind = 22;
        else if ((ref->kind == 15 || ref->kind == 16 || ref->kind == 17) && qc_merged_component(ref))
            return qc_replace(app, ref_make_component(ref_component(ref)));
        return ref;
    case 5: {
        if (ref->kind == 5)
            return ref;
        NetRec* net = nullptr;
        if (ref->kind == 3)
            net = ref_pin(ref) ? ref_pin(ref)->net : nullptr;
        else if (ref->kind == 6)
            net = pad_net(ref_pad(ref));
        else if (ref->kind == 7)
            net = ref_via(ref) ? ref_via(ref)->net : nullptr;
        return qc_replace(app, net ? ref_make_net(net) : nullptr);
    }
    case 0: {
        const int k = ref->kind;
        if ((k == 3 || k == 15 || k == 16 || k == 17 || k == 35) && qc_merged_component(ref)) {
            ItemRef* made = qc_replace(app, ref_make_component(ref_component(ref)));
            if (made && app_snap_object_on(app))
                pick_snap_cursor_to_ref(app, x, y, app_snap_distance(app), made);
            return made;
        }
        return ref;
    }
    default:
        return ref;
    }
}

// Where a layer comes in the view's drawing: the redraw draws the current
// composite's layers in entry order, else the negated current layer first,
// then the displayed layers in list order, the top layer last. Higher is
// drawn later, over the lower; -1 for a layer the view does not draw.
int qc_draw_rank(AppState* app, LayerRec* layer)
{
    if (!layer)
        return -1;
    Settings* s = app->settings;
    if (comp_view_active(app)) {
        Composite* c = comp_get_or_create(comp_list(app), s->composite_id);
        int rank = -1, n = 0;
        for (CompositeLayer* e = c ? comp_layer_first(c) : nullptr; e; e = comp_layer_next(e), ++n)
            if (e->layer == layer)
                rank = n;
        return rank;
    }
    if (s->negate_layer && app->attr && app->attr->layer == layer)
        return 0;
    if (layer == s->top_layer)
        return 1 << 20;
    int n = 1;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next, ++n)
        if (l == layer)
            return l->status == 0 || l->status == 2 ? n : -1;
    return -1;
}

// The drawing rank of a picked object: that of its layer; a pin picked
// whole (no layer) is drawn on each layer where it has a pad, so it counts
// with the last of those; -1 for objects that lie on no layer.
int qc_ref_rank(AppState* app, ItemRef* ref)
{
    const int k = ref->kind;
    if (k == 3 && !ref_stored_layer(ref)) {
        Component* c = ref_component(ref);
        CompPin* pin = ref_pin(ref);
        if (!c || !pin)
            return -1;
        if (pin->kind == 1)
            return qc_draw_rank(app, pin_smt_layer(app, c, pin));
        int best = -1;
        for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
            if (edit_filter_has_flash_layer(g_qc.filter, l) && pin_dcode_on_layer_placed(app, c, pin, l) >= 0) {
                const int r = qc_draw_rank(app, l);
                best = r > best ? r : best;
            }
        return best;
    }
    LayerRec* layer = ref_object_layer(ref);
    if (k == 15 || k == 16 || k == 17) {
        Component* c = ref_component(ref);
        if (layer && c && !cmp_is_top(c))
            layer = lyr_partner(layer);
    }
    return qc_draw_rank(app, layer);
}

constexpr int kQcMostCandidates = 256;

// The object to query at the point: the pick engine's candidates there,
// walked once round from a fresh pick cursor. Among those on layers the one
// the view draws over the others wins, so the query finds what the user
// sees there; ties keep the engine's order, and an object on no layer met
// first (test points, fixture pins, drawn over every layer) stays the choice.
ItemRef* qc_pick_drawn_on_top(AppState* app, std::int32_t x, std::int32_t y, std::int32_t distance)
{
    edit_filter_range_reset(g_qc.filter);
    ItemRef* first = pick_item_near(app, x, y, distance, g_qc.filter);
    if (!first)
        return nullptr;
    ItemRef* best = first;
    int best_rank = qc_ref_rank(app, first);
    for (int n = 1; n < kQcMostCandidates; ++n) {
        ItemRef* next = pick_item_near(app, x, y, distance, g_qc.filter);
        if (!next)
            break;
        if (ref_equal(next, first)) {
            ref_release(next);
            break;
        }
        const int rank = best_rank >= 0 ? qc_ref_rank(app, next) : -1;
        if (rank > best_rank) {
            if (best != first)
                ref_release(best);
            best = next;
            best_rank = rank;
        } else {
            ref_release(next);
        }
    }
    if (best != first)
        ref_release(first);
    edit_filter_range_reset(g_qc.filter);
    return best;
}

// The chosen object into the (cleared) selection, highlighted.
ItemRef* qc_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    if (!app->selection)
        return nullptr;
    ItemRef* ref = qc_pick_drawn_on_top(app, x, y, qc_pick_distance(app));
    if (!ref)
        return nullptr;
    if (!ref_list_append(app->selection, ref)) {
        ref_release(ref);
        return nullptr;
    }
    ref_highlight(ref);
    return ref;
}

void qc_point(AppState* app, std::int32_t x, std::int32_t y, int q)
{
    Settings* s = app->settings;
    app->command->p1x = x;
    app->command->p1y = y;
    view_transparency_push(app);
    s->transparent = 0;
    draw_ref_list(app, app->selection, 0);
    view_transparency_pop(app);
    edit_sel_clear(app, 1);
    s->queried_ref = nullptr;
    if (!qc_dialog(app))
        query_open_dialog(app);
    query_set_text(app, qc_dialog(app), qc_texts(q).title, 0, nullptr);
    if (q == kQcDrcKind) {
        qc_violation_point(app, x, y);
        return;
    }
    ItemRef* ref = qc_pick(app, x, y);
    if (ref)
        ref = qc_resolve(app, ref, q, x, y);
    if (!ref) {
        qc_not_found(app, x, y);
        return;
    }
    s->queried_ref = ref;
    ui_feedback_erase(app);
    if (s->highlight) {
        edit_hilite_dcode_draw(app, 0);
        cln_query_item_text(app);
        edit_hilite_dcode_draw(app, kQcHighlight);
    } else {
        cln_query_item_text(app);
        draw_ref_list(app, app->selection, kQcHighlight);
    }
}

void qc_start(AppState* app, int q)
{
    app->settings->queried_ref = nullptr;
    app->command->done = 0;
    g_qc.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    g_qc.current = nullptr;
    edit_filter_free(app, g_qc.filter);
    g_qc.filter = edit_filter_new(app);
    if (!g_qc.filter) {
        app->command->done = 1;
        app_snap_object_set(app, g_qc.saved_snap);
        return;
    }
    qc_filter_setup(app, g_qc.filter, q);
    edit_filter_range_reset(g_qc.filter);
    g_qc.sr_groups = app_sr_count();
    sel_box_empty(&g_qc.sr_box);
    if (g_qc.sr_groups)
        g_qc.sr_box = qc_sr_box(app);
}

void qc_end(AppState* app, int q)
{
    app->settings->queried_ref = nullptr;
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    app->command->done = 1;
    ui_feedback_set(app, 0, nullptr, nullptr);
    edit_filter_free(app, g_qc.filter);
    g_qc.filter = nullptr;
    query_close_dialog(app);
    app_snap_object_set(app, g_qc.saved_snap);
    if (q == kQcDrcKind) {
        if (qc_current(app))
            draw_violation(app, g_qc.current, kQcViolationUnhighlight);
        g_qc.current = nullptr;
    }
    if (app->current_editor != kEditorCap && apt_current_dcode(app) < 0)
        apt_set_current(app, 0);
}

}  // namespace

int cln_query_command(AppState* app, int x, int y, int event, int arg)
{
    if (!app || !app->command || !app->settings)
        return 0;
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        qc_start(app, arg);
        break;
    case kEventPoint:
        if (g_qc.filter)
            qc_point(app, x, y, arg);
        break;
    case kEventEnd:
    case kEventBack:
        qc_end(app, arg);
        break;
    case kEventResume:
        if (g_qc.filter)
            qc_filter_setup(app, g_qc.filter, arg);
        if (arg == kQcDrcKind && qc_current(app))
            draw_violation(app, g_qc.current, kQcHighlight);
        break;
    default:
        break;
    }
    ui_feedback_redraw(app);
    if (!c->done && event != kEventSuspend)
        ui_status_message(app, qc_texts(arg).prompt);
    return 1;
}

int cln_query_found(AppState* app) { return app && app->settings && app->settings->queried_ref ? 1 : 0; }
