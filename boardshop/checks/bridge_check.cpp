// The solder-bridge check on one layer pair: the mask layer and the layer it
// is checked against are copied into the rule database (whole, or the data
// near a window), the finder lists the places where they come closer than
// the bridge distance, and each place becomes an error of list 2 (fixed
// first by shaving the mask opening when asked) under the id of its
// {layer, distance} record.
#include "checks/checks.h"

#include <cstdio>

#include "display/display.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr int kBrList = 2;
// beyond half the largest round aperture, so that copper whose stroke
// reaches into the window from outside is copied too (1/8 mil)
constexpr std::int32_t kBrWindowMargin = 3175;
// From minus to plus this value is 1,430,000,000, so the width of the whole window still fits in
// 32 bits.
constexpr std::int32_t kBrWhole = 715000000;  // a window of the whole coordinate range

// The functions are matched to the members of ChkBridgeServices by position, so a change of order
// there must be made here too.
const ChkBridgeServices kBrRealServices = {
    dff_db_acquire,        dff_db_release,          dff_layer_prepare, dff_layer_prepare_data,
    dff_layer_prepare_box, dff_layer_prepare_data_box, dff_find_solder_bridges, dff_bridge_fix,
    dff_result_box,        dff_result_free,
};
const ChkBridgeServices* br_services = &kBrRealServices;

ChkBridgeSettings br_settings = {
    127000, 1, 1, 1, -1, -1, -1, -1, 0, 0, {-1, -1}, {-1, -1}, DbPoint{0, 0}, DbPoint{0, 0}, 0,
};

bool br_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// a layer that is switched off is switched on; 1 when one was
bool br_switch_on(LayerRec* layer)
{
    if (layer->status != 1)
        return false;
    lyr_change_status(layer, 0);
    return true;
}

}  // namespace

ChkBridgeSettings* chk_bridge_settings() { return &br_settings; }

// Only the pointer is kept, so the table passed in must live as long as it is set. The caller gets
// the former table to put back later; null selects the real functions.
const ChkBridgeServices* chk_set_bridge_services(const ChkBridgeServices* services)
{
    const ChkBridgeServices* before = br_services;
    br_services = services ? services : &kBrRealServices;
    return before;
}

int chk_bridge_set_params(std::int32_t distance, int fix, int delete_existing)
{
    br_settings.distance = distance;
    br_settings.fix = fix;
    br_settings.delete_existing = delete_existing;
    return 1;
}

// Adds one place to the error list with code 1 (found, no fix asked for), 2 (fixed) or 0 (a fix
// was tried and did not succeed). Exactly one of the two counters goes up for an error that was
// added; if err_add refuses it, nothing is counted or drawn.
int chk_bridge_record(AppState* app, BridgeParams* params, LayerRec* mask, LayerRec* against, Box box,
                      std::int32_t id)
{
    int code = 1;  // found
    std::int32_t target = 0, kind = 0, extra = 0;
    if (params->fix)
        code = br_services->fix(app, mask, against, params->distance, &box, &target, &kind, &extra, 0) == 2 ? 2 : 0;
    if (err_add(app, mask, id, code, target, box.minx, box.maxy, box.maxx, box.miny, 0, kind, extra) != 1)
        return 0;
    ++(code == 2 ? params->fixed : params->errors);
    draw_invert_box(app, box.minx, box.maxy, box.maxx, box.miny);
    return 1;
}

static void br_summary(AppState* app, const BridgeParams* params, const char* mask_label, const char* against_label)
{
    // A macro replay is not held up by a message box.
    if (br_macro_running(app))
        return;
    char text[256];
    if (params->fix)
        std::snprintf(text, sizeof text,
                      "Check of mask layer %s against layer %s:\n\nFound %d solder bridge errors, fixed %d errors, %d "
                      "errors remain.",
                      mask_label, against_label, params->fixed + params->errors, params->fixed, params->errors);
    else
        std::snprintf(text, sizeof text, "Check of mask layer %s against layer %s:\n\nFound %d solder bridge errors.",
                      mask_label, against_label, params->errors);
    ui_message_box_style(app, text, "Solder Bridge Errors", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The two copies in the database: whole layers, or the data near the window;
// false when either failed.
static bool br_prepare(AppState* app, const BridgeParams* params, LayerRec* mask, LayerRec* against,
                       const char* mask_label, const char* against_label, int* mask_db, int* against_db)
{
    char mask_title[128], data_title[128];
    std::snprintf(mask_title, sizeof mask_title, "Solder Bridging: Prepare Mask on Layer: %s", mask_label);
    std::snprintf(data_title, sizeof data_title, "Solder Bridging: Prepare Data on Layer: %s", against_label);
    if (!params->use_window) {
        *mask_db = br_services->prepare_mask(app, mask, mask_title);
        *against_db = *mask_db < 0 ? -1 : br_services->prepare_data(app, against, data_title);
    } else {
        Box grown = params->box;
        // The window grows by the same amount on each side: with a largest round aperture of
        // 254000 that is 127000 + 3175 = 130175. The search itself still uses the box that was not
        // grown.
        const std::int32_t g = lyr_max_round_aperture(app, against->number) / 2 + kBrWindowMargin;
        geo_box_grow(&grown, g, g);
        *mask_db = br_services->prepare_mask_box(app, mask, &grown, mask_title);
        *against_db = *mask_db < 0 ? -1 : br_services->prepare_data_box(app, against, &grown, data_title);
    }
    // A negative number marks a failed copy. When the mask fails, the other layer is not copied at
    // all.
    return *mask_db >= 0 && *against_db >= 0;
}

// Runs the check from copying to summary and returns the number of places recorded. The summary
// also appears when the database or a copy could not be had, and then shows the counts params came
// with.
int chk_bridge_find(AppState* app, BridgeParams* params, LayerRec* mask, LayerRec* against)
{
    RuleDb* db = br_services->db_acquire();
    char mask_label[64], against_label[64];
    lyr_label(mask, mask_label);
    lyr_label(against, against_label);
    int mask_db = -1, against_db = -1;
    if (db && br_prepare(app, params, mask, against, mask_label, against_label, &mask_db, &against_db)) {
        char title[192];
        std::snprintf(title, sizeof title, "Solder Mask: Checking mask layer %s against layer %s ...", mask_label,
                      against_label);
        ListHead* found = nullptr;
        br_services->find(app, mask_db, against_db, &params->box, params->distance, &found, title);
        const std::int32_t id = chk_bridge_id(params->distance, against->number);
        std::snprintf(title, sizeof title,
                      params->fix ? "Fixing errors on mask layer %s ..." : "Recording errors on mask layer %s ...",
                      mask_label);
        ui_progress_close();
        ui_progress(title, 0);
        // The places are counted first for the percentage: with three of them the progress gets 0,
        // 33 and 66. With none the second loop does not run, so there is no division by zero.
        int count = 0;
        for (auto* f = found ? static_cast<FoundBox*>(found->first) : nullptr; f; f = f->next)
            ++count;
        int i = 0;
        for (auto* f = found ? static_cast<FoundBox*>(found->first) : nullptr; f; f = f->next, ++i) {
            Box box{};
            br_services->result_box(f, &box);
            chk_bridge_record(app, params, mask, against, box, id);
            // A cancel ends the recording only. Places already added stay in the list and in the
            // counts, and the results and the database are still released below.
            if (!ui_progress(nullptr, i * 100 / count))
                break;
        }
        br_services->result_free(&found);
        ui_progress(nullptr, -1);
    }
    if (db)
        br_services->db_release(db);
    br_summary(app, params, mask_label, against_label);
    return params->fixed + params->errors;
}

// The corners in br_settings limit the search even when use_window is 0; that flag only decides
// how much of the layers is copied. The caller must therefore set the corners first.
int chk_bridge_run_pair(AppState* app, int mask_number, int against_number, int use_window)
{
    LayerRec* mask = lyr_find(app->current_list, mask_number);
    LayerRec* against = lyr_find(app->current_list, against_number);
    if (!mask || !against)
        return 0;
    Box box{}, mask_box{}, against_box{};
    geo_box_from_corners(&box, br_settings.corner1.x, br_settings.corner1.y, br_settings.corner2.x,
                         br_settings.corner2.y);
    sel_box_empty(&mask_box);
    sel_box_empty(&against_box);
    if (!sel_layer_extents(app, mask, &mask_box) || !sel_layer_extents(app, against, &against_box))
        return 0;
    geo_box_intersect(&box, &mask_box);
    geo_box_intersect(&box, &against_box);
    // The box is now what the window and both layers share: extents 0 to 1000 and 600 to 2000
    // leave 600 to 1000. If nothing is left, or only a line, the run ends before the error list is
    // touched, so older errors stay.
    if (box.minx >= box.maxx || box.miny >= box.maxy)
        return 0;
    // the errors belong in list 2 also when the macro command runs alone
    err_set_list(kBrList);
    if (br_settings.delete_existing)
        err_clear_layer(app, mask);
    ui_redraw_view(app);
    if (!br_macro_running(app)) {
        // Both calls are made before the test, so that || cannot leave the second layer switched
        // off.
        const bool mask_on = br_switch_on(mask);
        const bool against_on = br_switch_on(against);
        if (mask_on || against_on)
            ui_redraw_view(app);
    }
    BridgeParams params{br_settings.distance, box, use_window, br_settings.fix, 0, 0};
    const int found = chk_bridge_find(app, &params, mask, against);
    // The flag is only ever set here, so a second pair without errors does not hide those of the
    // first. The command clears it when it starts.
    if (found > 0)
        br_settings.found = 1;
    ui_redraw_view(app);
    return found;
}

int chk_bridge_window(AppState* app, int mask, int against) { return chk_bridge_run_pair(app, mask, against, 1); }

int chk_bridge_layers(AppState* app, int mask, int against)
{
    // The corners of an earlier window would otherwise still limit the search.
    br_settings.corner1 = DbPoint{-kBrWhole, -kBrWhole};
    br_settings.corner2 = DbPoint{kBrWhole, kBrWhole};
    return chk_bridge_run_pair(app, mask, against, 0);
}
