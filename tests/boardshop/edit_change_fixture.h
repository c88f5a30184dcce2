// The change commands' tests: the Add commands' started design with a
// selection of the test's own, single picking in the CAM editor, the status
// line on and the macro commands posted read back from the log.
#pragma once

#include <string>
#include <vector>

#include "edit_add_fixture.h"

namespace edit_change_test {

class Fixture : public edit_add_test::Fixture {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->session->select_mode = 1;
        state->settings->snap_distance[kEditorCam] = 5000;
        ui_statbar_toggle(state, 0);
        state->settings->status_field_mode = 0;
    }
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        state->session->select_mode = 1;
        EXPECT_EQ(plat::unexpected_report(), "");
        edit_add_test::Fixture::TearDown();
    }
    std::string status() { return frame_ui::item_text(state->window->status_bar, 1106); }
    // the macro commands posted since the log held `from` entries
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
};

}  // namespace edit_change_test
