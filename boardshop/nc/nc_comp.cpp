// Compensation while NC paths are edited: routes are shown and extended by
// their drawn lists until the NC editor restores compensation, which
// re-expands what changed. Also the release of the design's NC data.
#include <strings.h>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

namespace {

// The optional warning: its key in "Show Messages" is written back, "NO"
// once the user clears "Show this message again".
void ncm_warn(AppState* app)
{
    if (app->command && app->command->macro_running)
        return;
    char value[16] = "";
    ini_read("Show Messages", "NC_Edit_Compensation_Warning", "YES", value, int(sizeof value));
    int keep = 1;
    if (strcasecmp(value, "YES") == 0)
        keep = ui_message_box_show_again(
            app, "Compensation must be suppressed when editing paths,\ncompensation has temporarily been turned off!",
            "NC Edit");
    ini_write("Show Messages", "NC_Edit_Compensation_Warning", strcasecmp(value, "YES") != 0 ? value
                                                                : keep                      ? "YES"
                                                                                            : "NO");
}

}  // namespace

int nc_comp_suppress(AppState* app, void*)
{
    NcEditorState* ed = nc_add_settings(app);
    if (!ed)
        return 0;
    if (ed->edit_suppresses_compensation)
        return 1;
    if (nc_comp_used(app))
        ncm_warn(app);
    ed->edit_suppresses_compensation = 1;
    ui_redraw_view(app);  // the routes as drawn
    return 1;
}

int nc_comp_restore(AppState* app)
{
    NcEditorState* ed = nc_add_settings(app);
    if (!ed || !ed->edit_suppresses_compensation)
        return 0;
    ed->edit_suppresses_compensation = 0;
    nc_expand_dirty(app);
    ui_redraw_view(app);
    return 1;
}

int nc_data_release(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    const int recording = undo_recording();
    undo_set_recording(0);
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        nc_path_list_release(app, l, l->nc_paths);
    undo_set_recording(recording);
    return 1;
}
