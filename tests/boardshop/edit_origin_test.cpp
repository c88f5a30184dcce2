// Origin changes: Space Origin and Datum Coordinate post change_origin@
// with the offset that gives the picked point its new coordinate, Grid
// Origin posts change_gridorg@ for every click; change_origin@ runs only in
// the CAM and NC editors and refuses to move data out of the space.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Reads back from the user interface log which origin macros a command posted. Tests note the
// log's size before starting a command and pass it in, so entries from earlier cases are not
// counted.
class EditOrigin : public design_test::StartedDesign {
protected:
    // the origin commands posted since the log held `from` entries
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro" && log[i].text.rfind("change_", 0) == 0)
                out.push_back(log[i].text);
        return out;
    }
};

TEST_F(EditOrigin, SpaceOriginAsksThenPosts)
{
    struct Case {
        int answer;
        std::vector<std::string> posted;
    } cases[] = {
        {plat::IDYES, {"change_origin@ 1000 2000"}},
        {plat::IDNO, {}},
    };
    for (const Case& k : cases) {
        const std::size_t from = plat::ui_log().size();
        cmd_start(state, 321);
        // Announced before the click because the event opens the box at once. Answering No posts
        // nothing, but the command is finished either way.
        plat::expect_box("Change Space Origin Not Undoable", k.answer);
        cmd_event(state, 1000, 2000, kEventPoint);
        EXPECT_EQ(posted(from), k.posted) << k.answer;
        EXPECT_EQ(state->command->done, 1);
    }
}

TEST_F(EditOrigin, DatumGivesThePickedPointTheTypedCoordinate)
{
    state->settings->unit_system = 3;  // database units
    state->settings->resolution = 1;
    // The offset is the picked point minus the typed one: picking 5000:5000 and typing 1000:0
    // posts 4000 5000. In the last row the dialog is cancelled, so the typed 7:7 is dropped and
    // the command still ends.
    struct Case {
        const char* typed;
        bool ok;
        std::vector<std::string> posted;
    } cases[] = {
        {"1000:0", true, {"change_origin@ 4000 5000"}},
        {"0:0", true, {"change_origin@ 5000 5000"}},
        {"7:7", false, {}},
    };
    for (const Case& k : cases) {
        const std::size_t from = plat::ui_log().size();
        cmd_start(state, 323);
        plat::expect_dialog("Change Origin Datum",
                            {plat::ui::type(600, k.typed), plat::ui::click(k.ok ? 1998 : 1999)});
        cmd_event(state, 5000, 5000, kEventPoint);
        EXPECT_EQ(posted(from), k.posted) << k.typed;
        EXPECT_EQ(state->command->done, 1);
    }
}

TEST_F(EditOrigin, GridOriginRecordsEveryClick)
{
    const std::size_t from = plat::ui_log().size();
    cmd_start(state, 322);
    EXPECT_EQ(state->settings->show_origin, 1);
    cmd_event(state, 100, 200, kEventPoint);
    cmd_event(state, 300, 400, kEventPoint);
    // Unlike the other two origin commands, this one stays active after a click and ends on the
    // Back event, which also hides the origin again.
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(posted(from), (std::vector<std::string>{"change_gridorg@ 100 200", "change_gridorg@ 300 400"}));
    // Posted macros take effect only when messages are pumped. Both run in order here, so the
    // second click's 300 and 400 remain.
    ui_pump_messages(state);
    EXPECT_EQ(state->settings->editor_pairs[state->current_editor][0], 300);
    EXPECT_EQ(state->settings->editor_pairs[state->current_editor][1], 400);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->settings->show_origin, 0);
}

TEST_F(EditOrigin, ChangeOriginOnlyInCamAndNcAndInsideTheSpace)
{
    LayerRec* top = lyr_find(state->current_list, 0);
    top->status = 0;
    ListHead* v = vtx_list_new();
    vtx_append(v, 690000000, 0, 0);
    vtx_append(v, 700000000, 0, 0);
    DrawAttr attr{top, -1, 0, 0};
    Item* line = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    ASSERT_NE(line, nullptr);
    Box box{};
    ASSERT_EQ(sel_all_extents(state, &box), 1);
    struct Case {
        const char* name;
        int editor;
        // The offset is subtracted, so -20000000 would push the line's end from 700000000 to
        // 720000000. The Part editor row uses a small offset, so there only the editor can be the
        // reason for the refusal.
        std::int32_t dx;
        bool box;
        int result;
    } cases[] = {
        {"Part editor: nothing", kEditorPart, 1000, false, 0},
        {"past the space's edge: refused", kEditorCam, -20000000, true, 0},
    };
    const int editor = state->current_editor;
    for (const Case& k : cases) {
        state->current_editor = k.editor;
        // Cleared first, so the check after the call shows that a refused change does not mark the
        // design as modified.
        app_clear_modified(state, k.editor);
        if (k.box)
            plat::expect_box("Change Origin", plat::IDOK);
        EXPECT_EQ(mc_change_origin(state, k.dx, 0), k.result) << k.name;
        EXPECT_EQ(app_is_modified(state, k.editor), 0) << k.name;
        EXPECT_EQ(static_cast<VertexNode*>(itm_vertices(line)->first)->x, 690000000) << k.name;
    }
    state->current_editor = editor;
}

}  // namespace
