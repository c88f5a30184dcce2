// The DRC histogram: the copper clearance checks run over the whole design
// with the largest bin bound as the clearance; every pair closer than that
// is copied onto the layer of its distance bin ("Histo_1" to "Histo_4") and
// counted instead of becoming a violation.
#include "checks/checks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

int g_drc_histo_counts[4];

// The layer type given to the histogram's own layers. drc_histo_layer_checked tests graphic layers
// of this same type by name, so the two uses have to stay in step.
constexpr int kDrcHistoGraphic = 4;

bool drc_histo_macro(AppState* app) { return app->command && app->command->macro_running; }

// Bins are counted from 0 in code and from 1 in layer names, so bin 0 gives "Histo_1". Deleting,
// finding and reporting a bin's layer go through this name, and drc_histo_layer_checked relies on
// its "Histo" start.
std::string drc_histo_name(int bin)
{
    return "Histo_" + std::to_string(bin + 1);
}

// the layers the run checks: On, copper or a graphic layer not of the
// histogram's own
bool drc_histo_layer_checked(LayerRec* l)
{
    if (l->status != 0)
        return false;
    switch (l->type) {
    case 0:
    case 1:
    case 3:
    case 14:
        return true;
    case kDrcHistoGraphic:
        // rfind with position 0 is a prefix test: "Histo_2" returns 0 and is left out, while
        // "MyHisto" returns npos and is checked. Without it, copies left on a histogram layer
        // would be measured as if they belonged to the design.
        return std::string(l->name).rfind("Histo", 0) != 0;
    default:
        return false;
    }
}

}  // namespace

void drc_histo_count_clear(int bin)
{
    if (bin >= 0 && bin < 4)
        g_drc_histo_counts[bin] = 0;
}

void drc_histo_count_add(int bin)
{
    if (bin >= 0 && bin < 4)
        ++g_drc_histo_counts[bin];
}

int drc_histo_count(int bin) { return bin >= 0 && bin < 4 ? g_drc_histo_counts[bin] : 0; }

int drc_histogram_counter(int index) { return drc_histo_count(index); }

// Both bounds are inclusive and the lowest enabled bin wins, so a value on a shared bound is
// counted once. With bins 1 to 5 and 5 to 10, a value of 5 gives bin 0. A value in a gap between
// bins, or in a disabled bin, gives -1.
int drc_histo_bin_of(AppState* app, std::int32_t value)
{
    DrcState* st = drc_state(app);
    for (int i = 0; st && i < 4; ++i) {
        const DrcHistoBin& b = st->bins[i];
        if (b.enabled && b.min <= value && value <= b.max)
            return i;
    }
    return -1;
}

// Finds the bin's layer by name, or takes the number after the highest one in use and names that
// layer. Type and colours are set again on each call, so an existing layer of that name is turned
// into a graphic layer in the bin's colour. Returns null for a bad bin or when no layer can be
// had.
LayerRec* drc_histo_layer(AppState* app, int bin)
{
    DrcState* st = drc_state(app);
    if (!st || bin < 0 || bin > 3)
        return nullptr;
    const std::string name = drc_histo_name(bin);
    LayerRec* l = lyr_find_by_name(app->current_list, name.c_str());
    if (!l) {
        l = lyr_find(app->current_list, lyr_max_number(app->current_list) + 1);
        if (!l)
            return nullptr;
        str_copy_n(l->name, name.c_str(), int(sizeof l->name));
    }
    l->type = kDrcHistoGraphic;
    lyr_change_draw_color(l, st->bins[bin].colour);
    lyr_change_flash_color(l, st->bins[bin].colour);
    return l;
}

// The two ends of a pair closer than the run's clearance: copied onto the
// layer of their bin and counted. The marker copies themselves are never
// kept (the caller frees them).
int drc_histogram_take(AppState* app, std::int32_t value, DrcViolationEnd* end1, DrcViolationEnd* end2)
{
    const int bin = drc_histo_bin_of(app, value);
    if (bin < 0)
        return 0;
    LayerRec* layer = drc_histo_layer(app, bin);
    if (!layer)
        return 0;
    // The pair is wrapped in a temporary violation because the copy routine takes one. Its kind is
    // DRCF_TRKTRK whichever check found the pair.
    DrcViolation pair{};
    pair.kind = DRCF_TRKTRK;
    pair.end1 = *end1;
    pair.end2 = *end2;
    drc_violation_copy_to_layer(app, &pair, layer);
    drc_histo_count_add(bin);
    return 0;
}

int drc_histo_run(AppState* app)
{
    DrcState* st = drc_state(app);
    if (!st)
        return 0;
    // Deleting old layers and copying pairs would otherwise be recorded for undo. Both later exits
    // put the saved value back, and a new return added in between must do so too.
    const int was = undo_recording();
    undo_set_recording(0);
    std::int32_t clearance = 0;
    for (int i = 0; i < 4; ++i) {
        const DrcHistoBin& b = st->bins[i];
        if (!b.enabled)
            continue;
        drc_histo_count_clear(i);
        if (LayerRec* old = lyr_find_by_name(app->current_list, drc_histo_name(i).c_str())) {
            ui_flash(app, "%s", "Deleting Old Histogram Data");
            edit_layer_remove(app, lyr_number(old), 1);
            ui_flash_close(app);
        }
        // A bin with min above max can hold no value, so it doesn't widen the search. Enabled bins
        // ending at 5 and 10 give a clearance of 10, and one run then serves both.
        if (b.min <= b.max && b.max > clearance)
            clearance = b.max;
    }
    // No usable bin means nothing to measure. The counts and old layers of enabled bins are
    // already gone by this point.
    if (clearance == 0) {
        undo_set_recording(was);
        return 0;
    }
    // the whole design is the area
    Box all{};
    sel_box_empty(&all);
    sel_all_extents(app, &all);
    CommandState* c = app->command;
    c->p1x = all.minx;
    c->p1y = all.miny;
    c->p2x = all.maxx;
    c->p2y = all.maxy;
    // The layer numbers are collected before the checks start, because drc_histo_layer may add
    // layers to the same list while pairs are being copied.
    std::vector<int> layers;
    for (LayerRec* l = drc_histo_first_layer(app); l; l = drc_histo_next_layer(l))
        layers.push_back(lyr_number(l));
    for (int n : layers) {
        if (drc_cancelled(app))
            break;
        app_mark_modified(app);
        drc_check_trktrk(app, -1, n, clearance, "");
        drc_check_trkpad(app, -1, n, clearance, "");
        drc_check_padpad(app, -1, n, clearance, "");
    }
    undo_set_recording(was);
    if (drc_histo_macro(app))
        return 1;
    std::string text = "Layer\tMin\tMax\tCount\n";
    for (int i = 0; i < 4; ++i) {
        const DrcHistoBin& b = st->bins[i];
        // A disabled bin keeps the layer of an earlier run, since the deletion loop skipped it,
        // but that layer is given status 1 here. Enabled bins get status 0, the value
        // drc_histo_layer_checked takes as On.
        if (LayerRec* l = lyr_find_by_name(app->current_list, drc_histo_name(i).c_str()))
            l->status = b.enabled ? 0 : 1;
        if (!b.enabled)
            continue;
        const std::string lo = unit_format_db_cur_trimmed(app, b.min);
        const std::string hi = unit_format_db_cur_trimmed(app, b.max);
        char line[160];
        std::snprintf(line, sizeof line, "%s\t%s\t%s\t%d", drc_histo_name(i).c_str(), lo.c_str(), hi.c_str(),
                      drc_histo_count(i));
        text += line;
        if (i < 3)
            text += "\n";
    }
    lyr_changed_notify(app);
    ui_redraw_view(app);
    ui_message_box_style(app, text.c_str(), "Histo Results", plat::MB_OK);
    return 1;
}

int mc_drchisto_run(AppState* app) { return drc_histo_run(app); }

// Replaces the whole bin and turns a nonzero enabled into 1. The order of min and max isn't
// checked here; drc_histo_run leaves an inverted bin out of its clearance.
int mc_drchisto_setdata(AppState* app, int bin, int enabled, int min, int max, int colour)
{
    DrcState* st = drc_state(app);
    if (!st || bin < 0 || bin > 3)
        return 0;
    st->bins[bin] = DrcHistoBin{std::uint8_t(enabled ? 1 : 0), min, max, colour};
    return 1;
}

LayerRec* drc_histo_first_layer(AppState* app)
{
    LayerRec* l = app ? lyr_first(app->current_list) : nullptr;
    return l && !drc_histo_layer_checked(l) ? drc_histo_next_layer(l) : l;
}

LayerRec* drc_histo_next_layer(LayerRec* layer)
{
    LayerRec* l = layer ? lyr_next(layer) : nullptr;
    while (l && !drc_histo_layer_checked(l))
        l = lyr_next(l);
    return l;
}

int cmd_util_drchisto(AppState* app, int event) { return drc_histo_command(app, event); }

int drc_histo_command(AppState* app, int event)
{
    CommandState* c = app->command;
    if (event == kEventStart) {
        ui_feedback_erase(app);
        ui_status_message(app, "DRC Histogram...");
        // The flags are reset here, before the dialog, because drc_histo_run doesn't reset them
        // itself.
        if (DrcState* st = drc_state(app)) {
            st->cancelled = 0;
            st->drill_default_asked = 0;
        }
        // While a macro is running no dialog is opened, and the start event goes on to the redraw
        // at the end.
        if (!drc_histo_macro(app)) {
            // the run is a command of its own; the histogram ends either way
            if (drc_run_services()->histo_dialog(app))
                cmd_macro_post(app, 10208, 0, 0, 0, 0, 0, "");
            cmd_event(app, 0, 0, kEventEnd);
            return 1;
        }
    } else if (event == kEventEnd) {
        c->done = 1;
        ui_cursor_to_view_center(app);
    }
    ui_feedback_redraw(app);
    return 1;
}
