// Convert Composite ("composite2layer@"): a composite's layers stacked by
// polarity in the rule database, merged into polygons there, and the
// polygons placed as polygon Items on one layer (a new "FromC%d" layer or a
// chosen one). The composite's own layers stay untouched; not undoable.
#include <cstdint>
#include <cstdio>

#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

namespace {

constexpr const char* kCrTitle = "Composite to Layer";
// a dark background reaches this far beyond the composite's data (0.5 inch)
constexpr std::int32_t kCrBackgroundMargin = 1270000;

void cr_finish(AppState* app)
{
    if (app->command)
        app->command->done = 1;
}

// The result layer: a new one named "FromC%d" for -1, else that layer
// (made when missing).
LayerRec* cr_target(AppState* app, int composite, int target)
{
    if (target >= 0)
        return lyr_find(app->current_list, target);
    LayerRec* layer = lyr_new_last(app->current_list);
    if (layer) {
        char name[24];
        std::snprintf(name, sizeof name, "FromC%d", composite + 1);
        lyr_change_name(layer, name);
    }
    return layer;
}

}  // namespace

int mc_composite2layer(AppState* app, int composite, int target, int)
{
    if (!app)
        return 0;
    Composite* c = comp_find(comp_list(app), composite);
    if (!c) {
        char text[80];
        std::snprintf(text, sizeof text, "Composite specified, C%d, does not exist!", composite + 1);
        ui_message_box(app, text, kCrTitle);
        cr_finish(app);
        return 0;
    }
    undo_suspend_and_clear(app);
    char label[kCompositeLabelChars];
    comp_label(c, label);
    char title[kCompositeLabelChars + 32];
    std::snprintf(title, sizeof title, "Converting Composite %s", label);
    ui_status_message(app, kCrTitle);
    RuleDb* db = dff_db_acquire();
    const bool loaded = db && dff_load_composite(app, c, kCrBackgroundMargin, title) != -1;
    ListHead* items = nullptr;
    if (loaded) {
        ui_progress_close();
        ui_progress("Extracting Polygons", 0);
        items = dff_extract_composite(app, nullptr, c, "Extracting Polygons");
        ui_progress("Extracting Polygons", -1);
    }
    const char* refusal = !loaded ? "Conversion process aborted!"
                          : !items || !itm_first(items) ? "No polygons found in composite!"
                                                        : nullptr;
    LayerRec* layer = refusal ? nullptr : cr_target(app, composite, target);
    if (!refusal && !layer)
        refusal = "Conversion process aborted!";
    if (refusal) {
        if (items)
            itm_list_free(items);
        ui_message_box(app, refusal, kCrTitle);
        dff_db_release(db);
        undo_pop_recording();
        cr_finish(app);
        return 0;
    }
    for (Item* it = itm_first(items); it; it = itm_next(it))
        itm_set_layer_deep(it, layer);
    int indexed = 0;
    itm_list_move_indexed(app, items, itm_list_of_editor(app, &indexed));
    lst_free_head(items);
    app_mark_modified(app);
    ui_redraw_view(app);
    char done[160];
    std::snprintf(done, sizeof done,
                  "Convert Composite Completed!\n\nOriginal composite layers are untouched.\nResultant layer is Layer %d.",
                  lyr_number(layer) + 1);
    ui_message_box(app, done, kCrTitle);
    dff_db_release(db);
    undo_pop_recording();
    cr_finish(app);
    return 1;
}
