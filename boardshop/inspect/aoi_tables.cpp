// The machine tables of a job set-up or batch run: the inspection mode's
// current job and the working data of the layer set-up (a working layer,
// the definition modes' scan areas and undo histories, the resolution and
// calibration tables), and the frames' pixel count of the machine file.
#include "inspect/aoi_tables.h"

#include <initializer_list>

#include "inspect/aoi_frames.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_records.h"

namespace {

AoiSetupData g_aoi_setup{};

void aoi_setup_free()
{
    AoiSetupData& d = g_aoi_setup;
    if (d.layer)
        aoi_layer_free(d.layer);
    if (d.pin)
        aoi_pin_free(d.pin);
    aoi_areas_free(d.areas);
    // the undo list and histories hold references only: their heads go
    for (ListHead** list : {&d.undo, &d.done, &d.undone})
        plist_free_with(*list, nullptr);
    aoi_pairs_free(d.resolutions);
    aoi_pairs_free(d.calibrations);
    d = AoiSetupData{};
}

}  // namespace

int aoi_tables_load()
{
    aoi_setup_free();
    AoiSetupData& d = g_aoi_setup;
    int ok = aoi_mode_begin();
    if (ok) {
        d.layer = aoi_layer_new();
        d.pin = aoi_pin_new();
        d.areas = plist_new();
        d.undo = plist_new();
        d.done = plist_new();
        d.undone = plist_new();
        d.resolutions = plist_new();
        d.calibrations = plist_new();
        ok = d.layer && d.pin && d.areas && d.undo && d.done && d.undone && d.resolutions && d.calibrations;
    }
    aoi_frame_pixels_set(long(aoi_ini_frame_width()) * aoi_ini_frame_height());
    return ok ? 1 : 0;
}

void aoi_tables_free()
{
    aoi_mode_end();
    aoi_setup_free();
}

AoiSetupData* aoi_setup_data()
{
    return g_aoi_setup.layer ? &g_aoi_setup : nullptr;
}
