// The two select-all macro commands: gen_selectall@ groups the extents of
// the current editor's data, gen_selectall2@ the whole coordinate range, by
// the group command's two corner points.
#include "fabrules/fabrules.h"

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kSelAllRange = 715000000;  // the coordinate range's magnitude
constexpr std::uint8_t kSelAllGroupMode = 0x80;    // the cursor selects areas
constexpr int kSelAllGroupCommand = 350;          // edit_group@

// The group command (edit_group@) round two corners: started unless the
// cursor already selects areas, and started again afterwards. It runs over
// the current command, which then takes the two points as a window.
void sel_all_group(AppState* app, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    bool area_mode = (app->session->select_mode & kSelAllGroupMode) != 0;
    if (!area_mode)
        cmd_start(app, kSelAllGroupCommand);
    cmd_event(app, x0, y0, kEventPoint);
    cmd_event(app, x1, y1, kEventPoint);
    if (!area_mode)
        cmd_start(app, kSelAllGroupCommand);
}

}  // namespace

int select_all_extents(AppState* app)
{
    edit_sel_clear(app, 1);
    app->command->sub_state = 0;
    if (app->command->macro_running)
        return 0;
    Box box{};
    if (!sel_all_extents(app, &box))
        return 0;
    sel_all_group(app, box.minx, box.miny, box.maxx, box.maxy);
    return 1;
}

int select_all_range(AppState* app)
{
    std::int32_t running = app->command->macro_running;
    app->command->macro_running = 0;
    mac_record_suspend(0);
    app->command->sub_state = 0;
    sel_all_group(app, -kSelAllRange, -kSelAllRange, kSelAllRange, kSelAllRange);
    mac_record_resume();
    app->command->macro_running = running;
    return 1;
}
