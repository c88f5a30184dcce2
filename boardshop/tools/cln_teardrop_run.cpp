// Teardrop runs: the run values of the program run, the driver that goes
// through the selected pads' layers with the teardrop engine as one undo
// step, the report "teardrop.err", and the macro commands that set the
// values and run the driver on the current selection.
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/cln_padindex.h"
#include "tools/cln_teardrop.h"
#include "tools/tools.h"

namespace {

constexpr const char* kTdrReport = "teardrop.err";
constexpr int kTdrCommandSelect = 641;
constexpr int kTdrCommandRun = 648;

struct TdrValues {
    int mode = 2;
    int multiplier = 100;
    int drc = 1;
};
TdrValues g_tdr;

// open from the start of a run until a command (or the macro run) closes it
std::FILE* g_tdr_report = nullptr;
int g_tdr_warnings = 0;

// the layer types teardrops are made on: graphic, top, bottom, planes, internal
bool tdr_layer_taken(LayerRec* l)
{
    const int t = lyr_type(l);
    return t == 4 || t == 0 || t == 3 || t == 2 || t == 14 || t == 1;
}

void tdr_drop_teardrop_pads(AppState* app)
{
    bool any = false;
    for (auto* r = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; r; r = r->next) {
        PadNode* pad = r->kind == 6 ? ref_pad(r) : nullptr;
        if (pad && (pad->flags & kTdMark)) {
            ref_mark_drop(r);
            any = true;
        }
    }
    if (any)
        ref_list_purge(app->selection);
}

// the layer's own unmarked lines; the largest vertex count into *most
long tdr_count_lines(AppState* app, LayerRec* layer, int* most)
{
    long n = 0;
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int r = walk_items_first(app, layer, &cursor, &d); r == kWalkDelivered; r = walk_items_next(app, cursor, &d)) {
        Item* item = walk_items_current(cursor);
        if (walk_desc_kind(&d) != kItemLine || walk_items_component(cursor) || !item)
            continue;
        const VertexNode* v = vtx_first(itm_vertices(item));
        if (v && (v->type & kTdMark))
            continue;
        ++n;
        if (d.vertex_count > *most)
            *most = d.vertex_count;
    }
    return n;
}

// the new lines without a net join the editor's items, indexed in their layers
void tdr_keep_loose_lines(AppState* app, ListHead* loose)
{
    ListHead* items = dsn_item_list(app);
    while (auto* item = static_cast<Item*>(loose->first)) {
        itm_move_to_list(item, loose, items);
        item->index_prev = itm_index_add(app, item, item->layer, nullptr);
    }
}

bool tdr_command_running(AppState* app)
{
    return app->command && !app->command->done &&
           (app->command->id == kTdrCommandSelect || app->command->id == kTdrCommandRun);
}

// a run outside the two commands closes its own report
int tdr_macro_run(AppState* app, int mode, int multiplier, int drc)
{
    const int rc = td_run(app, mode, multiplier, drc);
    if (!tdr_command_running(app))
        td_report_close();
    return rc;
}

}  // namespace

int td_run(AppState* app, int mode, int multiplier, int drc)
{
    if (!app)
        return 0;
    td_report_close();
    g_tdr_report = std::fopen(kTdrReport, "wt");
    if (!g_tdr_report) {
        msg_show(msg_printf(msg_text(252, 1), kTdrReport), 2, 0);
        return 1;
    }
    tdr_drop_teardrop_pads(app);
    g_tdr_warnings = 0;
    undo_begin_step(app);
    std::vector<std::pair<LayerRec*, long>> layers;
    long total = 0;
    int most = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (tdr_layer_taken(l)) {
            const long n = tdr_count_lines(app, l, &most);
            layers.emplace_back(l, n);
            total += n;
        }
    TdRun run;
    run.report = g_tdr_report;
    ListHead loose{};
    run.loose_lines = &loose;
    int rc = 0;
    if (most > 0) {
        run.points.reserve(std::size_t(most) + 1);
        ui_progress("Teardrops", 0);
        long done = 0;
        const long step = total / 50;
        for (auto& [layer, n] : layers) {
            if (rc != 0)
                break;
            if (n == 0)
                continue;
            PadLocGroup* groups = nullptr;
            rc = padloc_from_selection(app, layer, &groups) != 0 ? 2 : 0;
            if (rc == 0) {
                td_delete_old(app, groups, layer, &run);
                if (mode != 3)
                    rc = td_make_layer(app, groups, layer, &run, multiplier, drc, &done, total, step, mode);
            }
            padloc_free(&groups);
        }
        ui_progress_close();
    }
    ui_flash(app, "Freeing teardrop memory ...");
    edit_sel_clear(app, 1);
    if (rc == 0) {
        td_finish(app, &run);
        undo_menu_redo_off(app);
        tdr_keep_loose_lines(app, &loose);
        if (most > 0)
            app_mark_modified(app);
    } else {
        undo_take_back(app);
    }
    const int recording = undo_recording();
    undo_set_recording(0);
    itm_list_free_items(&loose);
    undo_set_recording(recording);
    g_tdr_warnings = run.warnings;
    ui_flash_close(app);
    ui_redraw_view(app);
    return rc;
}

void td_report_close()
{
    if (!g_tdr_report)
        return;
    std::fclose(g_tdr_report);
    g_tdr_report = nullptr;
    if (g_tdr_warnings > 0)
        ui_run_text_editor(kTdrReport);
    else
        std::remove(kTdrReport);
}

int td_report_warnings() { return g_tdr_warnings; }

int mc_teardrop_set(int mode, int multiplier, int drc)
{
    g_tdr.mode = mode;
    g_tdr.multiplier = multiplier;
    g_tdr.drc = drc;
    return 1;
}

int td_run_mode() { return g_tdr.mode; }
int td_run_multiplier() { return g_tdr.multiplier; }
int td_run_drc() { return g_tdr.drc; }

int mc_teardrops(AppState* app) { return tdr_macro_run(app, g_tdr.mode, g_tdr.multiplier, g_tdr.drc); }

int mc_teardrop(AppState* app, int mode, int multiplier, int drc) { return tdr_macro_run(app, mode, multiplier, drc); }
