// An edit in each editor, then a command that replaces the job from the CAM
// editor (File New, an import that is done, one that fails, File Open):
// back in that editor, Undo and Redo act on records that exist or are off.
// The sanitizers of the build see any journal that names a freed record.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

std::string jru_data(const char* name) { return std::string(KORVEL_TEST_DATA) + "/" + name; }

struct JruEditor {
    const char* name;
    int editor;
    int (*enter)(AppState* state);
    bool needs_nets;  // the editor opens only on a design with nets
};

// No menu command leads to the Cap editor here: its journal is made current
// as a switch makes it.
int jru_enter_cap(AppState* state)
{
    const int from = state->current_editor;
    state->current_editor = kEditorCap;
    return undo_switch_editor(state, from, kEditorCap) ? 1 : 0;
}

const JruEditor kJruEditors[] = {
    {"CAM", kEditorCam, ed_switch_cam, false},      {"Part", kEditorPart, ed_switch_part, false},
    {"Cap", kEditorCap, jru_enter_cap, false},      {"Probe", kEditorProbe, ed_switch_fp, true},
    {"Nails", kEditorNails, ed_switch_bn, true},    {"NC", kEditorNc, ed_switch_nc, false},
    {"Panel", kEditorPanel, ed_switch_panel, false}, {"Symbol", kEditorSymbol, ed_switch_symbol, false},
};

struct JruStep {
    const char* name;
    int (*run)(AppState* state, frame_test::TempDir& home);
    bool keeps_the_job;  // the job comes back whole, its undo steps with it
};

int jru_gencad(AppState* state, frame_test::TempDir& home, bool broken)
{
    std::string bytes = frame_test::read_file(jru_data("gencad/small.cad"));
    const std::string pad = "PAD p_via ALL 0 0";
    if (broken)
        bytes.replace(bytes.find(pad), pad.size(), "PAD p_none ALL 0 0");
    const std::string path = home.file(broken ? "broken.cad" : "small.cad");
    frame_test::write_file(path, bytes);
    if (broken) {
        plat::expect_box("Pad p_none in line 46 is not defined in $PADS.", plat::IDOK);
        plat::expect_box(path, plat::IDOK);
    }
    return gencad_import_file(state, path.c_str());
}

const JruStep kJruSteps[] = {
    {"File New", [](AppState* s, frame_test::TempDir&) { return file_new_design(s); }, false},
    {"import done", [](AppState* s, frame_test::TempDir& home) { return jru_gencad(s, home, false); }, false},
    {"import failed", [](AppState* s, frame_test::TempDir& home) { return 1 - jru_gencad(s, home, true); }, true},
    {"File Open",
     [](AppState* s, frame_test::TempDir&) { return file_open_design(s, KORVEL_SOURCE_DIR "examples/demo.pcb"); },
     false},
};

bool jru_holds(ListHead* list, const Item* item)
{
    for (auto* i = list ? static_cast<Item*>(list->first) : nullptr; i; i = i->next)
        if (i == item)
            return true;
    return false;
}

class JobResetUndo : public design_test::StartedDesign {
protected:
    // A circle drawn in the current editor's document in an undo step of its own.
    Item* draw()
    {
        undo_set_recording(1);
        undo_begin_step(state);
        int index = 0;
        ListHead* items = itm_list_of_editor(state, &index);
        EXPECT_NE(items, nullptr);
        if (!items)
            return nullptr;
        Item* made = nullptr;
        if (state->current_editor == kEditorSymbol) {
            made = itm_add_circle_ex(state, items, 0, 0, 500000, state->attr_ex);
        } else {
            DrawAttr attr{lyr_first(state->current_list), -1, 0, 254000};
            made = itm_add_circle(state, items, 0, 0, 500000, &attr, nullptr, index);
        }
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(undo_can_undo(state), 1);
        return made;
    }
};

TEST_F(JobResetUndo, UndoAndRedoAfterANewJobActOnRecordsThatExistOrAreOff)
{
    // the Panel editor finds its symbol library here
    panel_lib_path_set(home.path().c_str());
    state->settings->undo_on = 1;
    undo_init(state);
    for (const JruEditor& editor : kJruEditors) {
        for (const JruStep& step : kJruSteps) {
            SCOPED_TRACE(std::string(editor.name) + ", " + step.name);
            if (editor.needs_nets && !net_first(state)) {
                ASSERT_EQ(file_open_design(state, KORVEL_SOURCE_DIR "examples/demo.pcb"), 1);
            }
            ASSERT_EQ(editor.enter(state), 1);
            ASSERT_EQ(state->current_editor, editor.editor);
            Item* made = draw();
            ASSERT_EQ(ed_switch_cam(state), 1);
            EXPECT_EQ(step.run(state, home), 1);
            EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
            EXPECT_EQ(plat::unexpected_report(), "");
            if (editor.needs_nets && !net_first(state)) {
                // the editor cannot be entered: its journal must be empty all the same
                EXPECT_EQ(undo_journal_length(editor.editor), 0);
                plat::test_begin();
                continue;
            }
            ASSERT_EQ(editor.enter(state), 1);
            ListHead* items = itm_list_of_editor(state, nullptr);
            EXPECT_EQ(undo_can_undo(state), step.keeps_the_job ? 1 : 0);
            if (undo_can_undo(state)) {
                // the step undone is the edit, on the document it was made in
                ASSERT_TRUE(jru_holds(items, made));
                undo_replay_back(state);
                EXPECT_FALSE(jru_holds(items, made));
                ASSERT_EQ(undo_can_redo(state), 1);
                undo_replay_forward(state);
                EXPECT_TRUE(jru_holds(items, made));
            } else {
                EXPECT_EQ(undo_can_redo(state), 0);
                undo_replay_back(state);
                undo_replay_forward(state);
            }
            ASSERT_EQ(ed_switch_cam(state), 1);
            plat::test_begin();
        }
    }
    panel_lib_path_set("");
}

}  // namespace
