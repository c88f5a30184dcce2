// Acid-trap and sliver runs: a run record filled from the shared run
// parameters, each selected layer (or the current composite) copied into
// the rule database and searched, every finding fixed on request and entered
// into error list 0 (acid traps) or 1 (slivers) under the run's parameter
// set.
#include "fabrules/dff_database.h"
#include "fabrules/fabrules.h"

#include <cstdio>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kTsWhole = 715000000;  // the full coordinate range

// One run.
struct TrapSliverRun {
    int kind;                   // kAcidTrapRun or kSliverRun
    std::int32_t restrict_layers;
    std::int32_t remove_old;
    std::int32_t fix;
    std::int32_t fixed;         // 0 when fixing, -1 when not
    std::int32_t found;         // entries new to the error list
    std::int32_t param_set;
    std::int32_t composite;     // 1: the run works on the current composite
    std::int32_t window;        // 1: a window run
    std::int32_t size;
    std::int32_t angle;
    Box box;
    void* owner;                // the layer or composite the entries belong to
    std::int32_t no_database;   // 1: no rule database could be built
};

const char* ts_kind_name(const TrapSliverRun& run) { return run.kind == kAcidTrapRun ? "Acid Trap" : "Sliver"; }

bool ts_macro_running(AppState* app) { return app->command && app->command->macro_running; }

bool ts_mask_type(int type) { return type == 11 || type == 12; }

// The layer selection of the kind and restrict flag.
bool ts_layer_selected(const TrapSliverRun& run, LayerRec* layer)
{
    if (layer->status != 0)
        return false;
    const int type = lyr_type(layer);
    if (run.kind == kAcidTrapRun)
        return !run.restrict_layers || type == 0 || type == 1 || type == 3 || type == 14;
    return run.restrict_layers ? ts_mask_type(type) : !ts_mask_type(type);
}

// the box grown by half the aperture table's largest sizes
Box ts_window_load_box(AppState* app, const Box& box)
{
    DbPoint largest{0, 0};
    apt_table_max_sizes(app->apertures, &largest);
    Box grown = box;
    geo_box_grow(&grown, largest.x / 2, largest.y / 2);
    return grown;
}

// One finding's fix: the fix state (1 not asked, 2 applied, 0 failed) with
// the target of an applied fix.
int ts_fix(AppState* app, TrapSliverRun& run, LayerRec* layer, const Box& box, bool cancelled, std::int32_t* target)
{
    *target = 0;
    if (run.kind == kAcidTrapRun) {
        if (!run.fix || cancelled)
            return 1;
        // the fill is positive copper, which a negative plane would draw as
        // clearance
        if (!run.composite && layer && lyr_type(layer) == 2)
            return 0;
        const int made = run.composite
                             ? acid_trap_fill_composite(app, static_cast<Composite*>(run.owner), run.size, &box, target)
                             : acid_trap_fill_layer(app, layer, run.size, &box, target);
        return made ? 2 : 0;
    }
    if (run.composite || !layer || !ts_mask_type(lyr_type(layer)))
        return 0;
    if (!run.fix || cancelled)
        return 1;
    return mask_sliver_fill(app, layer, run.size, &box, target) ? 2 : 0;
}

// Every result box fixed (on request) and entered; the results are freed.
void ts_record(AppState* app, TrapSliverRun& run, LayerRec* layer, ListHead** results, const char* label)
{
    int count = 0;
    for (auto* f = static_cast<FoundBox*>((*results)->first); f; f = f->next)
        ++count;
    char title[160] = "";
    const bool acid = run.kind == kAcidTrapRun;
    if (run.fix)
        std::snprintf(title, sizeof title, acid ? "Fixing Acid Traps: %s" : "Fixing Slivers:  %s", label);
    else if (count > 50)
        std::snprintf(title, sizeof title, acid ? "Recording Acid Traps: %s" : "Recording Slivers:  %s", label);
    const bool meter = title[0] != 0;
    if (meter)
        ui_progress(title, 0);
    bool cancelled = false;
    int done = 0;
    for (auto* f = static_cast<FoundBox*>((*results)->first); f; f = f->next) {
        Box box{};
        dff_result_box(f, &box);
        std::int32_t target = 0;
        const int state = ts_fix(app, run, layer, box, cancelled, &target);
        if (state == 2)
            ++run.fixed;
        if (err_add(app, run.owner, run.param_set, state, target, box.minx, box.maxy, box.maxx, box.miny, 0, 5, 0) ==
            1)
            ++run.found;
        else if (state == 2)
            --run.fixed;
        ++done;
        if (meter && !cancelled && !ui_progress(nullptr, 100 * done / count))
            cancelled = true;
    }
    if (meter)
        ui_progress(nullptr, -1);
    dff_result_free(results);
}

// The search of one database layer (the layer's copy or the composite's).
void ts_process(AppState* app, TrapSliverRun& run, int db_layer, LayerRec* layer, const char* label)
{
    if (run.remove_old)
        err_clear_layer(app, run.owner);
    ListHead* results = nullptr;
    const int type = layer ? lyr_type(layer) : -1;
    if (run.kind == kSliverRun) {
        dff_delete_slivers(db_layer);
        if (!run.composite && (ts_mask_type(type) || type == 2))
            if (RuleDb* db = dff_db_current())
                db->SetNegativeLayer(db_layer, 1);
        dff_find_slivers(app, db_layer, &run.box, run.size, &results, label);
    } else {
        dff_delete_acid_traps(db_layer);
        // a negative plane's copper is what its clearances leave
        if (!run.composite && type == 2)
            if (RuleDb* db = dff_db_current())
                db->SetNegativeLayer(db_layer, 1);
        dff_find_acid_traps(app, db_layer, &run.box, run.size, double(run.angle), &results, label);
    }
    if (results)
        ts_record(app, run, layer, &results, label);
}

void ts_layer_run(AppState* app, TrapSliverRun& run)
{
    RuleDb* db = dff_db_acquire();
    if (!db) {
        run.no_database = 1;
        return;
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!ts_layer_selected(run, l))
            continue;
        run.owner = l;
        char label[64], title[160];
        lyr_label(l, label);
        std::snprintf(title, sizeof title, "%s - Prepare Data on Layer: %s", ts_kind_name(run), label);
        int db_layer = -1;
        if (run.window) {
            const Box load = ts_window_load_box(app, run.box);
            db_layer = dff_load_layer_box(app, l, &load, 0, title);
        } else {
            db_layer = dff_load_layer(app, l, title, 0);
        }
        if (db_layer == -1)
            break;
        ts_process(app, run, db_layer, l, label);
    }
    dff_db_release(db);
}

void ts_composite_run(AppState* app, TrapSliverRun& run)
{
    RuleDb* db = dff_db_acquire();
    if (!db) {
        run.no_database = 1;
        return;
    }
    auto* composite = static_cast<Composite*>(run.owner);
    char label[kCompositeLabelChars], title[192];
    comp_label(composite, label);
    std::snprintf(title, sizeof title, "%s - Prepare Data in Composite: %s", ts_kind_name(run), label);
    int db_layer = -1;
    if (run.window) {
        const Box load = ts_window_load_box(app, run.box);
        db_layer = dff_composite_prepare_data(app, composite, &load, run.size, title);
    } else {
        db_layer = dff_composite_prepare_data(app, composite, nullptr, 2 * run.size, title);
    }
    if (db_layer != -1)
        ts_process(app, run, db_layer, nullptr, label);
    dff_db_release(db);
}

}  // namespace

int trap_sliver_run(AppState* app, int kind, const Box* box, int window)
{
    const TrapSliverParams* p = trap_sliver_params();
    TrapSliverRun run{};
    run.kind = kind;
    run.restrict_layers = p->restrict_layers;
    run.remove_old = p->remove_old;
    run.fix = p->fix;
    run.fixed = p->fix ? 0 : -1;
    run.composite = comp_view_active(app) ? 1 : 0;
    run.window = window;
    run.size = p->size;
    run.angle = kind == kAcidTrapRun ? p->angle : 0;
    run.box = *box;
    if (run.composite)
        run.owner = comp_get_or_create(comp_list(app), app->settings->composite_id);
    run.param_set = kind == kAcidTrapRun ? acid_trap_param_id(run.size, run.angle) : sliver_param_id(run.size);
    err_set_list(kind == kAcidTrapRun ? 0 : 1);
    if (run.composite)
        ts_composite_run(app, run);
    else
        ts_layer_run(app, run);
    if (run.no_database) {
        // out of memory: the run stops with the memory text, nothing found
        ui_message_box(app, msg_status_text(7), ts_kind_name(run));
        return 0;
    }
    if (run.found > 0)
        app_mark_modified(app);
    if (ts_macro_running(app))
        return run.found;
    const bool acid = kind == kAcidTrapRun;
    if (run.found > 0) {
        if (acid)
            acid_trap_request_panel();
        else
            sliver_request_panel();
    }
    char text[128];
    if (run.fix && run.found > 0)
        std::snprintf(text, sizeof text, acid ? "Fixed %d of %d Acid Traps found!" : "Fixed %d of %d Slivers found!",
                      run.fixed, run.found);
    else if (run.found > 0)
        std::snprintf(text, sizeof text, acid ? "Found %d new Acid Traps!" : "Found %d new Slivers!", run.found);
    else
        std::snprintf(text, sizeof text, "%s", acid ? "Found no new Acid Traps!" : "Found no new Slivers!");
    ui_message_box_style(app, text, acid ? "Acid Trap" : "Sliver", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return run.found;
}

int trap_sliver_window(AppState* app, int kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    Box box{};
    geo_box_from_corners(&box, x1, y1, x2, y2);
    return trap_sliver_run(app, kind, &box, 1);
}

int mc_acid_trap_layer(AppState* app)
{
    const Box whole{-kTsWhole, kTsWhole, kTsWhole, -kTsWhole};
    return trap_sliver_run(app, kAcidTrapRun, &whole, 0);
}

int mc_sliver_layer(AppState* app)
{
    const Box whole{-kTsWhole, kTsWhole, kTsWhole, -kTsWhole};
    return trap_sliver_run(app, kSliverRun, &whole, 0);
}
