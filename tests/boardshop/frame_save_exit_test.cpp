// Saving from the CAM editor's File menu and leaving with unsaved changes:
// the sample board opened, a pad moved, the board
// saved through File > Save As under a new name and opened again, the pad
// at its new place; Exit with the board changed asks first, and Cancel keeps
// the program open while Yes saves before it ends.
#include <cstdint>
#include <cstdio>
#include <string>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/file_cmds.h"
#include "model/records.h"

#include "design_fixture.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSaveExitQuestion = "PCB changed.  Save changes before exiting?";

class FrameSaveExit : public design_test::StartedDesign {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->session->select_mode = 1;
        state->current_editor = kEditorCam;
        state->settings->snap_distance[kEditorCam] = 5000;
        board = home.file("demo.pcb");
        frame_test::write_file(board, frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb"));
    }
    void TearDown() override
    {
        if (state->command->id != 0 && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        design_test::StartedDesign::TearDown();
    }

    // The first pad of the design that no other pad shares its place with.
    PadNode* lone_pad()
    {
        int flag = 0;
        for (PadNode* p = pad_first(pad_list_of_editor(state, &flag)); p; p = p->next) {
            int same = 0;
            for (PadNode* q = pad_first(pad_list_of_editor(state, &flag)); q; q = q->next)
                same += q->x == p->x && q->y == p->y;
            if (same == 1 && p->layer)
                return p;
        }
        return nullptr;
    }
    PadNode* pad_at(std::int32_t x, std::int32_t y, std::int32_t pad_id)
    {
        int flag = 0;
        for (PadNode* p = pad_first(pad_list_of_editor(state, &flag)); p; p = p->next)
            if (p->x == x && p->y == y && p->pad_id == pad_id)
                return p;
        return nullptr;
    }
    // File > Exit as the menu starts it
    void exit_command()
    {
        cmd_start(state, 151);
        cmd_event(state, 0, 0, kEventEnd);
    }

    std::string board;
};

TEST_F(FrameSaveExit, MovedPadSavedThroughSaveAsIsAtItsNewPlaceWhenOpenedAgain)
{
    ASSERT_EQ(file_open_design(state, board.c_str()), 1);
    EXPECT_EQ(app_any_editor_modified(state), 0);
    PadNode* pad = lone_pad();
    ASSERT_NE(pad, nullptr);
    const std::int32_t x = pad->x, y = pad->y, id = pad->pad_id;
    const std::int32_t dx = 2540000, dy = -1270000;  // 100 mil right, 50 mil down

    // The pad picked as a click picks it, then moved by the offset as Move's
    // destination moves the selection, and the editor marked changed.
    ASSERT_EQ(edit_pick_toggle(state, x, y, nullptr, 1), 1);
    pad->x += dx;
    pad->y += dy;
    app_mark_modified(state);
    edit_sel_clear(state, 1);
    ASSERT_NE(pad_at(x + dx, y + dy, id), nullptr);
    EXPECT_EQ(app_any_editor_modified(state), 1);

    // File > Save As under a new name
    const std::string saved = home.file("moved.pcb");
    plat::expect_file("save", {saved});
    cmd_start(state, 103);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_TRUE(frame_test::exists(saved));
    EXPECT_EQ(app_any_editor_modified(state), 0);
    EXPECT_EQ(str_icompare(state->file_names[kEditorCam], saved.c_str()), 0);

    // opened again: the pad is where it was moved to, nowhere else
    ASSERT_EQ(file_open_design(state, saved.c_str()), 1);
    EXPECT_NE(pad_at(x + dx, y + dy, id), nullptr);
    EXPECT_EQ(pad_at(x, y, id), nullptr);
    // the original file is as it was
    EXPECT_EQ(frame_test::read_file(board), frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb"));
}

TEST_F(FrameSaveExit, SaveWritesUnderTheCurrentNameAndSaveAsCancelledWritesNothing)
{
    ASSERT_EQ(file_open_design(state, board.c_str()), 1);
    app_mark_modified_editor(state, kEditorCam);
    plat::expect_cancel("save");
    cmd_start(state, 103);
    EXPECT_EQ(app_any_editor_modified(state), 1);
    std::remove(board.c_str());
    cmd_start(state, 102);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(frame_test::exists(board));
    EXPECT_EQ(app_any_editor_modified(state), 0);
}

TEST_F(FrameSaveExit, ExitWithChangesAsksAndCancelKeepsTheProgramOpen)
{
    ASSERT_EQ(file_open_design(state, board.c_str()), 1);
    const std::string before = frame_test::read_file(board);

    // unchanged: no question
    exit_command();
    EXPECT_EQ(plat::unexpected_report(), "");

    app_mark_modified_editor(state, kEditorCam);
    plat::expect_box(kSaveExitQuestion, plat::IDCANCEL);
    exit_command();
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(plat::IsWindow(state->window->main));
    EXPECT_EQ(app_any_editor_modified(state), 1);
    EXPECT_EQ(frame_test::read_file(board), before);

    // the main window's close asks the same; Cancel keeps it
    plat::expect_box(kSaveExitQuestion, plat::IDCANCEL);
    EXPECT_EQ(file_exit_confirm(state), 0);
    // No ends without writing; Yes saves first
    plat::expect_box(kSaveExitQuestion, plat::IDNO);
    EXPECT_EQ(file_exit_confirm(state), 1);
    EXPECT_EQ(app_any_editor_modified(state), 1);
    std::remove(board.c_str());
    plat::expect_box(kSaveExitQuestion, plat::IDYES);
    EXPECT_EQ(file_exit_confirm(state), 1);
    EXPECT_TRUE(frame_test::exists(board));
    EXPECT_EQ(app_any_editor_modified(state), 0);
    EXPECT_EQ(plat::unexpected_report(), "");

    // No is the default answer (a run no one answers writes nothing)
    app_mark_modified_editor(state, kEditorCam);
    const std::string saved = frame_test::read_file(board);
    plat::expect_box(kSaveExitQuestion, plat::kDefaultButton);
    EXPECT_EQ(file_exit_confirm(state), 1);
    EXPECT_EQ(frame_test::read_file(board), saved);
    EXPECT_EQ(app_any_editor_modified(state), 1);
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            EXPECT_EQ(e.caption, "File Exit");
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
