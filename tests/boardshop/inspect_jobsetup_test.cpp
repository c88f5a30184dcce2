// The job set-up command of New Job and Old Job driven by script: its
// start and its refusals, the job set-up dialog and its steps (board
// settings, layer list, copy of a layer's set-up, the end of the job), the
// routing of events back to the dialogs, and the steps every definition
// mode shares.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_tables.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "plat/plat.h"

#include "design_fixture.h"
#include "inspect_test_util.h"

namespace {

using aoi_test::kMil;
using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::key;
using plat::ui::select;
using plat::ui::type;

class AoiJobSetup : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        aoi_setup_state_reset();
        state->current_editor = kEditorCam;
        pcb = home.path() + "panel.pcb";
        std::strcpy(state->file_names[kEditorCam], pcb.c_str());
        frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\n");
        jobs = home.path() + "jobs/";
        std::string s = "[Camtek]\ncamtek_sharename=\\\\aoi\\share\ncamtek_def_layup=foil\ncamtek_def_machinetype=artwork\n";
        const char* keys[] = {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir", "camtek_output_dir"};
        const char* dirs[] = {"aoi", "jobs", "pcb", "out"};
        for (int i = 0; i < 4; ++i) {
            const std::string d = home.path() + dirs[i];
            path_create_dir(d.c_str());
            s += std::string(keys[i]) + "=" + d + "\n";
        }
        frame_test::write_file(path_settings_file(), s);
        const char* names[] = {"Top", "Inner", "Bottom", "Drill"};
        for (int n = 0; n < 4; ++n)
            lyr_change_name(lyr_find(state->current_list, n), names[n]);
        lyr_put_type(lyr_find(state->current_list, 3), 21);
        ASSERT_EQ(comp_edit(state, 0, 0, 0, 1, "Outer"), 1);
        ASSERT_EQ(comp_edit(state, 0, 1, 1, 1, nullptr), 1);
        // data of 4000 x 3000 mils on the top layer: it fits the table
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 4000 * kMil, 3000 * kMil, 0);
        DrawAttr attr{lyr_find(state->current_list, 0), -1, 0, 0};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
        state->command->id = 670;
        state->command->done = 1;
    }
    void TearDown() override
    {
        aoi_tables_free();
        aoi_setup_state_reset();
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // one event of New Job (670) as the command dispatch gives it
    void event(int ev, int job_kind = 0) { cmd_util_camteknew(state, 0, 0, ev, job_kind); }
    std::vector<std::string> boxes()
    {
        std::vector<std::string> v;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                v.push_back(e.caption + ": " + e.text);
        return v;
    }
    static std::vector<std::string> lines(plat::HWND dlg, int id)
    {
        std::vector<std::string> v;
        const int n = int(plat::SendDlgItemMessage(dlg, id, plat::LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            plat::SendDlgItemMessage(dlg, id, plat::LB_GETTEXT, plat::WPARAM(i), plat::LPARAM(text));
            v.push_back(text);
        }
        return v;
    }
    static bool checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }
    // the New Job's start: the job file chosen
    void expect_new_job() { plat::expect_file("Create a job", {jobs + "panel.job"}); }
    std::string pcb, jobs;
};

constexpr int kJobBoard = 102, kJobLayer = 103, kJobCopy = 105, kJobClose = 107, kJobBoardMark = 108,
              kJobLayerMark = 109, kJobCopyMark = 111, kJobDescription = 123;
constexpr int kExitOk = 701, kExitNoSave = 703, kExitRestart = 704, kExitStatus = 705;

TEST_F(AoiJobSetup, RefusedStartsLeaveNoJobSetupRunning)
{
    // no design: only the message, the command finishes
    state->file_names[kEditorCam][0] = '\0';
    plat::expect_box("Missing Pcb", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);
    // a failed installation check starts nothing
    std::strcpy(state->file_names[kEditorCam], pcb.c_str());
    frame_test::run("rm '" + home.file("camtek.ini") + "'");
    plat::expect_box("Missing file", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(aoi_setup_idle(), 1);
    // Old Job of a file that reads as no job
    frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\n");
    frame_test::write_file(jobs + "old.job", "CAMTEK JOB FILE\n[JOB]\nPCB_PATH=" + home.path() + "gone.pcb\n");
    plat::expect_file("Open a job", {jobs + "old.job"});
    plat::expect_box("Error", plat::IDOK);
    event(kEventStart, 1);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);
    // a cancelled job file dialog
    plat::expect_cancel("Create a job");
    event(kEventStart);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Missing Pcb: To define new job, a PCB file needs to be loaded",
                           "Missing file: Please have camtek.ini in the same directory of boardshop",
                           "Error: failed to load the job file",
                       }));
}

TEST_F(AoiJobSetup, BoardSetupLayerListAndCloseWithoutSaving)
{
    expect_new_job();
    plat::expect_dialog(
        "JOB_SETUP",
        {call([&](plat::HWND dlg) {
             EXPECT_EQ(frame_ui::item_text(dlg, 101), "panel.job");
             EXPECT_EQ(frame_ui::item_text(dlg, kJobDescription), "New Job");
             EXPECT_FALSE(checked(dlg, kJobBoardMark));
             EXPECT_EQ(state->command->done, 0);
             EXPECT_EQ(aoi_state(), kAoiStateDialogs);
         }),
         type(kJobDescription, "Front panel"), key(plat::VK_TAB),
         // Cancel changes nothing, OK with Panel and Core changes both
         click(kJobBoard),
         call([&](plat::HWND) { EXPECT_EQ(aoi_job_layer_at(aoi_job(), 1)->machine_type, 0); }),
         click(kJobBoard),
         call([&](plat::HWND dlg) {
             EXPECT_TRUE(checked(dlg, kJobBoardMark));
             for (int n : {1, 2}) {
                 const AoiLayer* l = aoi_job_layer_at(aoi_job(), n);
                 EXPECT_EQ(l->machine_type, 1) << n;
                 EXPECT_EQ(l->layup, 1) << n;
             }
             EXPECT_STREQ(aoi_job()->description, "Front panel");
         }),
         click(kJobLayer), click(kJobClose)});
    plat::expect_dialog("GENERAL_JOB_SETUP",
                        {call([&](plat::HWND dlg) {
                             EXPECT_TRUE(checked(dlg, 801));
                             EXPECT_TRUE(checked(dlg, 803));
                         }),
                         check(802), check(804), click(806)});
    plat::expect_dialog("GENERAL_JOB_SETUP", {check(802), check(804), click(805)});
    plat::expect_dialog("SEL_LAYER_SETUP", {call([&](plat::HWND dlg) {
                                                EXPECT_EQ(lines(dlg, 402), (std::vector<std::string>{
                                                                               "1 -> C1: Outer", "2 -> L3:Bottom"}));
                                            }),
                                            click(401)});
    plat::expect_dialog("CAMTEK_EXIT", {call([&](plat::HWND dlg) {
                                            EXPECT_EQ(frame_ui::item_text(dlg, kExitStatus), "Job completed.");
                                        }),
                                        check(kExitNoSave), click(kExitOk)});
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);  // the tables went with the job set-up
    EXPECT_FALSE(path_exists((jobs + "panel.job").c_str()));
    EXPECT_FALSE(path_exists(pcb.c_str()));
}

TEST_F(AoiJobSetup, CopySetupReplacesTheTargetsAndRestartKeepsTheDialog)
{
    expect_new_job();
    plat::expect_dialog("JOB_SETUP",
                        {call([&](plat::HWND) {
                             AoiLayer* source = aoi_job_layer_at(aoi_job(), 2);
                             source->etch = 7.5f;
                             aoi_areas_clear(source->scan_areas);
                         }),
                         click(kJobCopy),
                         call([&](plat::HWND dlg) {
                             EXPECT_TRUE(checked(dlg, kJobCopyMark));
                             const AoiLayer* target = aoi_job_layer_at(aoi_job(), 1);
                             EXPECT_EQ(target->etch, 7.5f);
                             EXPECT_EQ(target->scan_areas->count, 0);
                             EXPECT_EQ(target->number, 1);
                             EXPECT_EQ(target->is_composite, 1);
                         }),
                         click(kJobClose),
                         call([&](plat::HWND dlg) { EXPECT_TRUE(checked(dlg, kJobCopyMark)); }),
                         click(kJobClose)});
    plat::expect_dialog("COPY_SETUP_SOURCE", {select(202, 1), click(203)});
    plat::expect_dialog("COPY_SETUP_TARGET", {call([&](plat::HWND dlg) {
                                                  EXPECT_EQ(frame_ui::item_text(dlg, 304), "2 -> L3:Bottom");
                                                  EXPECT_EQ(lines(dlg, 303),
                                                            (std::vector<std::string>{"1 -> C1: Outer"}));
                                                  EXPECT_EQ(plat::SendDlgItemMessage(dlg, 303, plat::LB_GETSEL, 0, 0),
                                                            1);
                                              }),
                                              click(301)});
    plat::expect_dialog("CAMTEK_EXIT", {check(kExitRestart), click(kExitOk)});
    plat::expect_dialog("CAMTEK_EXIT", {check(kExitNoSave), click(kExitOk)});
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
}

TEST_F(AoiJobSetup, SaveCurrentJobWritesTheJobFileAndTheDesign)
{
    expect_new_job();
    plat::expect_dialog("JOB_SETUP", {click(kJobClose)});
    plat::expect_dialog("CAMTEK_EXIT", {click(kExitOk)});
    // the design goes to the job's pcb_path, a path on the machine's side
    // ("<pcb folder>\panel.pcb"), which this host cannot write: the failure
    // is told and the job file is written all the same
    plat::expect_box("File save", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
    const std::string job = frame_test::read_file(jobs + "panel.job");
    EXPECT_EQ(job.rfind("CAMTEK JOB FILE", 0), 0u) << job;
    EXPECT_NE(job.find("New Job"), std::string::npos) << job;
}

// An event while defining with no mode sends the user back to the dialogs;
// another command ending the job set-up ends it.
TEST_F(AoiJobSetup, EventsWithoutAModeReturnToTheDialogs)
{
    expect_new_job();
    auto define = call([](plat::HWND dlg) {
        aoi_set_state(kAoiStateDefining);
        plat::EndDialog(dlg, 1);
    });
    plat::expect_dialog("JOB_SETUP", {define});
    event(kEventStart);
    EXPECT_EQ(aoi_state(), kAoiStateDefining);
    EXPECT_EQ(state->command->done, 0);
    plat::expect_dialog("JOB_SETUP", {define});
    event(kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 0);
    event(kEventEnd);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);
}

TEST_F(AoiJobSetup, ModeStepsShareMenusViewAndTheSaveQuestion)
{
    ASSERT_EQ(aoi_tables_load(), 1);
    aoi_setup_data()->layer->rotation = 2;  // "90 Rot"
    aoi_setup_data()->layer->mirror = 2;    // "Y Mirror"
    state->command->sub_state = 3;
    const std::size_t from = plat::ui_log().size();
    aoi_mode_start_common(state);
    EXPECT_EQ(state->settings->menu_locked, 1);
    EXPECT_EQ(state->command->sub_state, 0);
    std::vector<std::string> macros;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            macros.push_back(plat::ui_log()[i].text);
    EXPECT_EQ(macros, (std::vector<std::string>{"view_rotate@ 90", "view_backside@ 1"}));

    aoi_set_state(kAoiStateDefining);
    aoi_set_dialog_mode(1);
    aoi_mode_end_common(state);  // another command: state and dialog mode kept
    EXPECT_EQ(state->settings->menu_locked, 0);
    EXPECT_EQ(state->settings->view_mirror, 0);
    EXPECT_EQ(aoi_state(), kAoiStateDefining);
    EXPECT_EQ(aoi_dialog_mode(), 1);
    aoi_mode_start_common(state);
    aoi_mode_exit_common(state);
    EXPECT_EQ(state->settings->menu_locked, 0);
    EXPECT_EQ(aoi_state(), kAoiStateDialogs);
    EXPECT_EQ(aoi_dialog_mode(), 2);

    // the question only after a change; OK saves
    aoi_set_changed(0);
    EXPECT_EQ(aoi_mode_ask_save(state), 0);
    aoi_set_changed(1);
    plat::expect_box("Save change", plat::IDOK);
    EXPECT_EQ(aoi_mode_ask_save(state), 1);
    plat::expect_box("Save change", plat::IDCANCEL);
    EXPECT_EQ(aoi_mode_ask_save(state), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Save change: Ok to save, cancel to ignore",
                                                 "Save change: Ok to save, cancel to ignore"}));
}

TEST_F(AoiJobSetup, PatternChoiceIsStoredByItsMacroCommand)
{
    cmd_macro_exec(state, 10556, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(aoi_sr_manual(), 1);
    cmd_macro_exec(state, 10556, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(aoi_sr_manual(), 0);
}

}  // namespace
