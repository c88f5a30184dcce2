// Definition mode 3: the registration pin picked on a pad or a via of the
// shown layers. Object snap is on while the mode runs and the editor's own
// setting comes back when it ends; only the working pin changes until the
// user saves it on leaving.
#include "frame/cmd.h"
#include "frame/frame.h"
#include "edit/edit.h"
#include "inspect/aoi_draw.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_tables.h"
#include "model/model.h"
#include "plat/plat.h"

namespace {

constexpr int kRpPickPads = 12, kRpPickVias = 13;  // filter kinds
constexpr int kRpRefPad = 6, kRpRefVia = 7;        // reference kinds

struct RegPinMode {
    SelectionFilter* filter = nullptr;  // pads and vias of the shown layers
    int saved_snap = 0;                 // the editor's object snap before the mode
};
RegPinMode g_aoi_pin_mode;

void rp_start(AppState* app, AoiSetupData* d)
{
    aoi_mode_start_common(app);
    g_aoi_pin_mode.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    g_aoi_pin_mode.filter = edit_filter_new(app);
    if (!g_aoi_pin_mode.filter) {
        plat::MessageBox(nullptr, "Not enough memory, please close the application", "", plat::MB_OK);
    } else {
        edit_filter_layers_from_display(app, g_aoi_pin_mode.filter);
        edit_filter_set_all_kinds(app, g_aoi_pin_mode.filter, 0);
        edit_filter_set_kind(app, g_aoi_pin_mode.filter, kRpPickPads, 1);
        edit_filter_set_kind(app, g_aoi_pin_mode.filter, kRpPickVias, 1);
    }
    app->command->sub_state = 0;
    aoi_set_changed(0);
    aoi_pin_draw(app, d->pin);
}

// Without a filter nothing is picked.
void rp_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    const std::int32_t distance = app_snap_distance(app);
    ItemRef* ref = g_aoi_pin_mode.filter ? pick_item_near(app, x, y, distance, g_aoi_pin_mode.filter) : nullptr;
    edit_filter_range_reset(g_aoi_pin_mode.filter);
    if (!ref) {
        plat::MessageBox(nullptr, "Registration pin must be on either pad or via, please pick again.", "Info",
                         plat::MB_OK);
        return;
    }
    aoi_set_changed(1);
    aoi_pin_draw(app, d->pin);
    pick_snap_cursor_to_ref(app, x, y, distance, ref);
    DbPoint at{d->pin->x, d->pin->y};
    if (ref->kind == kRpRefPad)
        at = pad_location(ref_pad(ref));
    else if (ref->kind == kRpRefVia)
        at = via_location(ref_via(ref));
    d->pin->x = at.x;
    d->pin->y = at.y;
    aoi_pin_draw(app, d->pin);
    ref_release(ref);
}

// The editor's object snap back and the filter freed.
void rp_finish(AppState* app, AoiSetupData* d)
{
    aoi_pin_draw(app, d->pin);
    app_snap_object_set(app, g_aoi_pin_mode.saved_snap);
    if (g_aoi_pin_mode.filter)
        edit_filter_free(app, g_aoi_pin_mode.filter);
    g_aoi_pin_mode.filter = nullptr;
}

void rp_exit(AppState* app, AoiSetupData* d)
{
    aoi_mode_exit_common(app);
    // the align method (format) stays as it was
    if (aoi_mode_ask_save(app)) {
        if (!d->layer->reg_pin)
            d->layer->reg_pin = aoi_pin_new();
        d->layer->reg_pin->x = d->pin->x;
        d->layer->reg_pin->y = d->pin->y;
    }
    rp_finish(app, d);
}

}  // namespace

int aoi_mode_reg_pin(AppState* app, int event, int x, int y)
{
    AoiSetupData* d = aoi_setup_data();
    if (!app || !app->command || !d || !d->layer || !d->pin)
        return 0;
    switch (event) {
    case kEventStart:
        rp_start(app, d);
        break;
    case kEventPoint:
        rp_point(app, d, x, y);
        break;
    case kEventEnd:
        aoi_mode_end_common(app);
        rp_finish(app, d);
        break;
    case kEventBack:
        rp_exit(app, d);
        break;
    case kEventSuspend:
        aoi_mode_suspend_common(app);
        aoi_pin_draw(app, d->pin);
        return 1;
    case kEventResume:
        aoi_pin_draw(app, d->pin);
        break;
    default:
        break;
    }
    if (!app->command->done)
        ui_status_message(app, "Defining Registration Pin...Left mouse to select one, right mouse to exit");
    return 1;
}
