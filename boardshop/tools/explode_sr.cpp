// Step-and-repeat data made real: every object tagged with a group number
// is copied to each offset of its group and untagged (Explode Panel), the
// NC data of merged designs is brought onto the board, and the Panel editor
// keeps one group of a design it takes over. None of it can be undone.
#include <cstdint>
#include <cstdio>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "frame/cmd.h"
#include "tools/tools.h"

namespace {

// More copies than this bring up the progress meter, which then advances in about as many steps,
// since expl_sr_copy_group divides the total by it.
constexpr int kSrMeterSteps = 20;
constexpr int kSrCamEditor = 600;  // util_camed@
constexpr int kSrViewAll = 405;    // view_all@
constexpr int kSrNcLayerType = 21;  // NC data

// the groups in use: 1 up to, not including, the first free number
int sr_end() { return app_sr_free_id() > 256 ? 256 : app_sr_free_id(); }

// Confirmation of the explode commands (none while a macro plays).
bool sr_confirm(AppState* app, const char* what, const char* title)
{
    if (app->command->macro_running)
        return true;
    char text[200];
    std::snprintf(text, sizeof text, "%s\nExplode will not be undoable.\n\nExplode current selection?", what);
    return ui_message_box_style(app, text, title, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) == plat::IDOK;
}

// The tag is cleared as the reference is made, so a later walk for the same number passes the
// object over. The reference also gets the list the item lives in, so loose items and each net's
// items are collected in separate calls.
void sr_work_items(ListHead* work, ListHead* items, int n)
{
    for (Item* it = itm_first(items); it; it = itm_next(it))
        if (it->sr == n) {
            it->sr = 0;
            ref_make_item_on_layer_to(work, items, it, itm_layer(it));
        }
}

void sr_work_pads(ListHead* work, ListHead* pads, int n)
{
    for (auto* p = static_cast<PadNode*>(pads ? pads->first : nullptr); p; p = p->next)
        if (p->sr == n) {
            p->sr = 0;
            ref_make_pad_to(work, p);
        }
}

void sr_work_vias(ListHead* work, ListHead* vias, int n)
{
    for (auto* v = static_cast<Via*>(vias ? vias->first : nullptr); v; v = v->next)
        if (v->sr == n) {
            v->sr = 0;
            ref_make_via_to(work, vias, v);
        }
}

// Counts the components whatever their tag. That total is at least the number in one group, so the
// percentage expl_sr_copy_group works out from it can't pass 100.
int sr_component_count(AppState* app)
{
    int count = 0;
    for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c; c = c->next)
        ++count;
    return count;
}

// One group of Explode Panel, work list by work list; false after a cancel
// (the lists not yet built keep their tags).
bool sr_explode_group(AppState* app, int n)
{
    ListHead work{};
    ui_status_message(app, "Working Components");
    for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c; c = c->next)
        if (c->sr == n) {
            c->sr = 0;
            ref_make_component_to(&work, c);
        }
    if (!expl_sr_copy_group(app, n, &work, sr_component_count(app)))
        return false;
    ui_status_message(app, "Working Vias");
    sr_work_vias(&work, dsn_via_list(app), n);
    for (NetRec* net = net_first(app); net; net = net->next)
        sr_work_vias(&work, net_vias(net), n);
    // A count of 0 leaves expl_sr_copy_group without a meter, and only the meter can report a
    // cancel. Of the four passes, the component pass above is therefore the one a user can stop.
    if (!expl_sr_copy_group(app, n, &work, 0))
        return false;
    ui_status_message(app, "Working Pads");
    sr_work_pads(&work, pad_list_of_editor(app, nullptr), n);
    for (NetRec* net = net_first(app); net; net = net->next)
        sr_work_pads(&work, net_pads(net), n);
    if (!expl_sr_copy_group(app, n, &work, 0))
        return false;
    ui_status_message(app, "Working Graphics");
    sr_work_items(&work, dsn_item_list(app), n);
    for (NetRec* net = net_first(app); net; net = net->next)
        sr_work_items(&work, net_items(net), n);
    return expl_sr_copy_group(app, n, &work, 0) != 0;
}

// The NC step: every NC data layer's paths of each group in use, layer by
// layer; false after a cancel (the layers not yet reached keep their tags).
bool sr_explode_nc(AppState* app)
{
    for (int n = 1; n < sr_end(); ++n)
        for (LayerRec* layer = app->current_list ? lyr_first(app->current_list) : nullptr; layer;
             layer = lyr_next(layer)) {
            if (lyr_type(layer) != kSrNcLayerType)
                continue;
            ui_status_message(app, "Working NC Data");
            ListHead work{};
            ListHead* paths = lyr_nc_paths(layer);
            for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p; p = p->next)
                if (p->sr == n) {
                    p->sr = 0;
                    ref_make_nc_path_to(&work, layer, p);
                }
            if (!expl_sr_copy_group(app, n, &work, 0))
                return false;
        }
    return true;
}

// Pairs with sr_end_command, whose undo_pop_recording ends the suspension begun here; a return
// between the two would leave recording suspended. The commands call it after the confirmation, so
// a declined dialog leaves the undo state as it was.
void sr_begin(AppState* app)
{
    undo_suspend_and_clear(app);
    ui_cursor_wait();
}

void sr_end_command(AppState* app)
{
    ui_status_message(app, "Select Command");
    ui_cursor_arrow();
    undo_pop_recording();
}

}  // namespace

// Applies each reference of the list once per offset of group n, by way of the session's edit
// transform, and then releases the list. The count serves the meter alone. An empty or null list
// returns 1 at once, so callers need not test for groups without such objects.
int expl_sr_copy_group(AppState* app, int n, ListHead* list, int count)
{
    if (!list || !list->first)
        return 1;
    EditTransform& t = app->session->edit_transform;
    // The transform is shared session state, so it is put aside here and restored after the loops.
    // The reset keeps settings left by an earlier edit from acting on the copies.
    const EditTransform saved = t;
    t = EditTransform{};
    const int offsets = app_sr_offset_count(n);
    const long whole = long(offsets) * count;
    const bool meter = whole > kSrMeterSteps;
    // With 12 offsets and 5 components, whole is 60 and step is 3, so the meter is updated at
    // copies 3, 6, 9 and so on, with 5, 10 and 15 percent. With 4 offsets and 5 components, whole
    // is 20 and there is no meter.
    const long step = whole / kSrMeterSteps;
    if (meter)
        ui_progress("Explode Panel", 0);
    bool cancelled = false;
    long counter = 0;
    std::int32_t point[2];
    // a list gets every offset: a cancel is honoured after it, between lists
    for (SrOffset* o = app_sr_next_offset(n, point, nullptr); o; o = app_sr_next_offset(n, point, o)) {
        t.dx = point[0];
        t.dy = point[1];
        for (auto* r = static_cast<ItemRef*>(list->first); r; r = r->next) {
            sel_apply_ref(app, r, 3);
            if (r->kind != 4)
                continue;
            ++counter;
            // The flag is set and never cleared, so later updates that return nonzero can't
            // withdraw a cancel.
            if (meter && step > 0 && counter % step == 0 && !ui_progress(nullptr, int(100 * counter / whole)))
                cancelled = true;
        }
    }
    t = saved;
    if (meter && !cancelled)
        ui_progress(nullptr, -1);
    ref_release_list(list);
    return cancelled ? 0 : 1;
}

int expl_panel_command(AppState* app)
{
    if (!sr_confirm(app, "Panel Selected!", "Explode Panel?"))
        return 0;
    sr_begin(app);
    bool cancelled = false;
    for (int n = 1; n < sr_end() && !cancelled; ++n)
        cancelled = !sr_explode_group(app, n);
    // NC data needs the same group offsets as the other objects, so it has to be copied before
    // app_sr_free_all drops them.
    if (!cancelled)
        cancelled = !sr_explode_nc(app);
    // after a cancel the offsets stay for the groups still tagged
    if (!cancelled)
        app_sr_free_all();
    app_mark_modified(app);
    sr_end_command(app);
    ui_redraw_view(app);
    return cancelled ? 0 : 1;
}

// The offsets are not freed here as expl_panel_command does: components, vias, pads and graphics
// may still carry group numbers and need them.
int expl_nc_sr_command(AppState* app)
{
    if (!sr_confirm(app, "NC Panel Selected!", "Explode NC Panel?"))
        return 0;
    sr_begin(app);
    const bool done = sr_explode_nc(app);
    app_mark_modified(app);
    sr_end_command(app);
    ui_redraw_view(app);
    return done ? 1 : 0;
}

int expl_nc_merged_command(AppState* app)
{
    if (!sr_confirm(app, "NC Merge PCB Selected!", "Explode NC Merged PCB Data?"))
        return 0;
    sr_begin(app);
    ListHead* components = dsn_component_list(app);
    // All components are served before the loop below deletes anything. Several components can
    // point at the same footprint, and deleting its paths after the first would leave nothing to
    // bring over for the others.
    for (auto* c = static_cast<Component*>(components->first); c; c = c->next)
        if (c->footprint && c->footprint->shared)
            expl_component_nc(app, c);
    // the merged designs' own NC data goes once it is on the board
    for (auto* c = static_cast<Component*>(components->first); c; c = c->next) {
        FootprintDef* footprint = c->footprint;
        if (!footprint || !footprint->shared || !footprint->nc_data)
            continue;
        for (auto* e = static_cast<NcSymbolNcEntry*>(footprint->nc_data->first); e; e = e->next)
            if (e->paths)
                nc_path_delete_all(app, e->layer, e->paths);
    }
    app_mark_modified(app);
    sr_end_command(app);
    ui_redraw_view(app);
    return 1;
}

// Explodes what belongs to numbers other than k in three passes: whole nets, then components and
// vias, then pads and graphics. The later passes read the design's and the editor's own lists and
// don't look inside nets, so the nets come first. Returns 0, with selection and undo state
// untouched, when there are no groups.
int expl_sr_keep_group(AppState* app, int k)
{
    if (app_sr_count() == 0)
        return 0;
    edit_sel_clear(app, 1);
    undo_suspend_and_clear(app);
    ui_cursor_wait();
    const int end = sr_end();
    // nets holding data of other numbers, then components and vias of them
    for (int v = 0; v < end; ++v) {
        if (v == k)
            continue;
        for (NetRec* net = net_first(app); net; net = net->next) {
            bool tagged = false;
            // One member with number v is enough to select the whole net. The !tagged tests end
            // the scans at the first hit, which also keeps the next member from overwriting it.
            for (auto* x = static_cast<Via*>(net_vias(net)->first); x && !tagged; x = x->next)
                tagged = x->sr == v;
            for (auto* p = static_cast<PadNode*>(net_pads(net)->first); p && !tagged; p = p->next)
                tagged = p->sr == v;
            for (Item* it = itm_first(net_items(net)); it && !tagged; it = itm_next(it))
                tagged = it->sr == v;
            if (tagged)
                edit_sel_add(app, ref_make_net(net));
        }
        expl_run(app, -1);
    }
    for (int v = 0; v < end; ++v) {
        if (v == k)
            continue;
        for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c; c = c->next)
            if (c->sr == v)
                edit_sel_add(app, ref_make_component(c));
        for (auto* x = static_cast<Via*>(dsn_via_list(app)->first); x; x = x->next)
            if (x->sr == v)
                edit_sel_add(app, ref_make_via(dsn_via_list(app), x));
        expl_run(app, -1);
    }
    // Starts at 1, unlike the two passes above: number 0 marks untagged objects, which have no
    // group offsets to be copied to.
    for (int v = 1; v < end; ++v) {
        if (v == k)
            continue;
        ListHead work{};
        sr_work_pads(&work, pad_list_of_editor(app, nullptr), v);
        sr_work_items(&work, dsn_item_list(app), v);
        expl_sr_copy_group(app, v, &work, 0);
    }
    ui_cursor_arrow();
    undo_pop_recording();
    return 1;
}

int pnl_flatten_command(AppState* app)
{
    CommandState* c = app->command;
    // Set before the tests, so the command counts as finished on each way out, including the wrong
    // editor and a declined dialog.
    c->done = 1;
    if (app->current_editor != kEditorPanel)
        return 0;
    if (!c->macro_running &&
        ui_message_box_style(app,
                             "Flatten Panel will:\n  1) Move all pads and traces from all panel entities into the CAM "
                             "editor.\n     This includes a copy of each step image.\n  2) Remove all Nets, "
                             "Components and Padstacks placed in the CAM editor, if any.\n     The graphical data will "
                             "remain in tact.\n  3) Move you to the CAM editor view.\n    Proceed with Flatten Panel?",
                             "Explode Panel", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return 0;
    ui_cursor_wait();
    pnl_flatten_replace_design(app->panel);
    cmd_start(app, kSrCamEditor);
    cmd_start(app, kSrViewAll);
    ui_cursor_arrow();
    return 1;
}
