// The job set-up command of New Job and Old Job driven by script: its
// start and its refusals, the job set-up dialog and its steps (board
// settings, layer list, copy of a layer's set-up, the end of the job), the
// routing of events back to the dialogs, and the steps every definition
// mode shares.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tables.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "plat/plat.h"

#include "design_fixture.h"
#include "inspect_run_fixture.h"
#include "inspect_test_util.h"

namespace {

using aoi_test::kMil;
using plat::ui::call;
using plat::ui::check;
using plat::ui::click;
using plat::ui::key;
using plat::ui::select;
using plat::ui::type;

// Adds a composite and some data to the base fixture's design. The job then has two layers: the
// composite, listed as "C1: Outer", and the plain layer Bottom. Many cases below rely on that
// order.
class AoiJobSetup : public aoi_run_test::Job {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the calls below already work on its state.
        aoi_run_test::Job::SetUp();
        ASSERT_EQ(comp_edit(state, 0, 0, 0, 1, "Outer"), 1);
        ASSERT_EQ(comp_edit(state, 0, 1, 1, 1, nullptr), 1);
        // data of 4000 x 3000 mils on the top layer: it fits the table
        line(0, 0, 4000, 3000);
    }
};

using aoi_run_test::kExitNoSave;
using aoi_run_test::kExitOk;
using aoi_run_test::kExitRestart;
using aoi_run_test::kExitStatus;
using aoi_run_test::kJobClose;
using aoi_run_test::kJobLayer;
// Control numbers of the JOB_SETUP dialog. The constants ending in Mark are the check boxes that
// show which steps are done; the others are the buttons and the description field.
constexpr int kJobBoard = 102, kJobCopy = 105, kJobBoardMark = 108, kJobLayerMark = 109, kJobCopyMark = 111,
              kJobDescription = 123;

// Four refused starts run one after the other on the same state. Each has to leave the job set-up
// idle, or the next start event would not begin afresh.
TEST_F(AoiJobSetup, RefusedStartsLeaveNoJobSetupRunning)
{
    // no design: only the message, the command finishes
    state->file_names[kEditorCam][0] = '\0';
    // Boxes and dialogs are scripted before the event, since they open and are answered while the
    // event is being handled.
    plat::expect_box("Missing Pcb", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);
    // a failed installation check starts nothing
    std::strcpy(state->file_names[kEditorCam], pcb.c_str());
    // The design name is back in place, so the missing ini file is the one reason left for a
    // refusal.
    frame_test::run("rm '" + home.file("camtek.ini") + "'");
    plat::expect_box("Missing file", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(aoi_setup_idle(), 1);
    // Old Job of a file that reads as no job
    frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\n");
    // The header is right, but PCB_PATH stands in a section [JOB] instead of [PCB], and the layers
    // are missing, so the file opens and is then refused.
    frame_test::write_file(jobs + "old.job", "CAMTEK JOB FILE\n[JOB]\nPCB_PATH=" + home.path() + "gone.pcb\n");
    plat::expect_file("Open a job", {jobs + "old.job"});
    plat::expect_box("Error", plat::IDOK);
    // The argument 1 makes this start an Old Job; without it the event starts a New Job.
    event(kEventStart, 1);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);
    // a cancelled job file dialog
    plat::expect_cancel("Create a job");
    event(kEventStart);
    EXPECT_EQ(aoi_setup_idle(), 1);
    // Four refusals but three messages: cancelling the file dialog ends the command silently.
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Missing Pcb: To define new job, a PCB file needs to be loaded",
                           "Missing file: Please have camtek.ini in the same directory of boardshop",
                           "Error: failed to load the job file",
                       }));
}

TEST_F(AoiJobSetup, BoardSetupLayerListAndCloseWithoutSaving)
{
    expect_new_job();
    // The JOB_SETUP script stays open while its clicks open other dialogs, whose scripts follow
    // below. Two scripts for the same dialog name are used in the order they were added, so the
    // first click on the board button meets the one that cancels.
    plat::expect_dialog(
        "JOB_SETUP",
        {call([&](plat::HWND dlg) {
             EXPECT_EQ(frame_ui::item_text(dlg, 101), "panel.job");
             EXPECT_EQ(frame_ui::item_text(dlg, kJobDescription), "New Job");
             EXPECT_FALSE(checked(dlg, kJobBoardMark));
             // While the dialog is open the command is still running, so done must be 0.
             EXPECT_EQ(state->command->done, 0);
             EXPECT_EQ(aoi_state(), kAoiStateDialogs);
         }),
         type(kJobDescription, "Front panel"), key(plat::VK_TAB),
         // Cancel changes nothing, OK with Panel and Core changes both
         click(kJobBoard),
         call([&](plat::HWND) { EXPECT_EQ(aoi_job_layer_at(aoi_job(), 1)->machine_type, 0); }),
         click(kJobBoard),
         call([&](plat::HWND dlg) {
             // The mark was clear at the opening and appears once the board settings have been
             // accepted with OK. Both layers get the new values, since machine type and layup hold
             // for the whole job.
             EXPECT_TRUE(checked(dlg, kJobBoardMark));
             for (int n : {1, 2}) {
                 const AoiLayer* l = aoi_job_layer_at(aoi_job(), n);
                 EXPECT_EQ(l->machine_type, 1) << n;
                 EXPECT_EQ(l->layup, 1) << n;
             }
             // The description was typed before the board steps; leaving the field with Tab has
             // already stored it in the job.
             EXPECT_STREQ(aoi_job()->description, "Front panel");
         }),
         click(kJobLayer), click(kJobClose)});
    // First visit: the old choices 801 and 803 are still set. The script picks 802 and 804 and
    // leaves with 806, which is Cancel, so the job must keep machine type 0.
    plat::expect_dialog("GENERAL_JOB_SETUP",
                        {call([&](plat::HWND dlg) {
                             EXPECT_TRUE(checked(dlg, 801));
                             EXPECT_TRUE(checked(dlg, 803));
                         }),
                         check(802), check(804), click(806)});
    // Second visit: the same choices, this time with OK (805).
    plat::expect_dialog("GENERAL_JOB_SETUP", {check(802), check(804), click(805)});
    // The list shows both job layers and is closed without a choice, so no LAYER_SETUP dialog
    // follows.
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
    // Empty when no box or dialog came up without a script. Checked first, because an unexpected
    // window would explain the failures after it.
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);  // the tables went with the job set-up
    // Closing without saving must leave neither a job file nor a design file on disk.
    EXPECT_FALSE(path_exists((jobs + "panel.job").c_str()));
    EXPECT_FALSE(path_exists(pcb.c_str()));
}

// Copies layer 2 to layer 1, then shows that "restart" in the exit dialog returns to JOB_SETUP
// with its marks kept.
TEST_F(AoiJobSetup, CopySetupReplacesTheTargetsAndRestartKeepsTheDialog)
{
    expect_new_job();
    plat::expect_dialog("JOB_SETUP",
                        {call([&](plat::HWND) {
                             // The source gets an unusual etch and loses its scan areas, so the
                             // copy can be told from the target's former values and an empty list
                             // is copied as well.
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
                             // Number and composite flag are what the target is, not how it is set
                             // up, so they stay: layer 1 is still the composite although its
                             // source is a plain layer.
                             EXPECT_EQ(target->number, 1);
                             EXPECT_EQ(target->is_composite, 1);
                         }),
                         click(kJobClose),
                         call([&](plat::HWND dlg) { EXPECT_TRUE(checked(dlg, kJobCopyMark)); }),
                         click(kJobClose)});
    // Row 1 is the second one, since list rows count from 0: layer 2, Bottom.
    plat::expect_dialog("COPY_SETUP_SOURCE", {select(202, 1), click(203)});
    // The source is missing from the list of targets. The single row left is already selected, so
    // the script can press OK at once.
    plat::expect_dialog("COPY_SETUP_TARGET", {call([&](plat::HWND dlg) {
                                                  EXPECT_EQ(frame_ui::item_text(dlg, 304), "2 -> L3:Bottom");
                                                  EXPECT_EQ(lines(dlg, 303),
                                                            (std::vector<std::string>{"1 -> C1: Outer"}));
                                                  EXPECT_EQ(plat::SendDlgItemMessage(dlg, 303, plat::LB_GETSEL, 0, 0),
                                                            1);
                                              }),
                                              click(301)});
    // The two exit scripts belong to the two clicks on Close: the first restarts, the second
    // leaves without saving.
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
    // No choice is made before OK, so this also shows that saving is the choice the exit dialog
    // opens with.
    plat::expect_dialog("CAMTEK_EXIT", {click(kExitOk)});
    // the design goes to the job's pcb_path, a path on the machine's side
    // ("<pcb folder>\panel.pcb"), which this host cannot write: the failure
    // is told and the job file is written all the same
    plat::expect_box("File save", plat::IDOK);
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
    const std::string job = frame_test::read_file(jobs + "panel.job");
    // The whole text is added to the message, so a failure shows what was written instead.
    EXPECT_EQ(job.rfind("CAMTEK JOB FILE", 0), 0u) << job;
    EXPECT_NE(job.find("New Job"), std::string::npos) << job;
}

// Step and repeat taken from the design cannot be edited in the job, and it is read again at each
// opening of the dialog, not just at the start.
TEST_F(AoiJobSetup, DesignStepAndRepeatGreysSrSetupAndIsTakenAtEveryOpening)
{
    app_sr_add_offset(state, 1, 100 * kMil, 0);
    app_sr_add_offset(state, 1, 200 * kMil, 0);
    constexpr int kJobSr = 121, kJobSrMark = 122;
    expect_new_job();
    // Asks aoi_job() at the moment of the call, so the same lambda works inside and after the
    // dialogs.
    auto images = [] { return aoi_job()->step_repeat->images->count; };
    plat::expect_dialog("JOB_SETUP", {call([&](plat::HWND dlg) {
                                          EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kJobSr)));
                                          EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kJobSrMark)));
                                          EXPECT_EQ(images(), 2);
                                          // gone by the next opening
                                          aoi_sr_reset(aoi_job()->step_repeat);
                                          // Setting the state before closing the dialog imitates
                                          // the start of a definition mode: JOB_SETUP goes away,
                                          // but the job set-up stays alive.
                                          aoi_set_state(kAoiStateDefining);
                                          plat::EndDialog(dlg, 1);
                                      })});
    event(kEventStart);
    // Still 0 after the event, so nothing refills the images while no dialog is open; the 2 seen
    // next comes from the opening itself.
    EXPECT_EQ(images(), 0);
    plat::expect_dialog("JOB_SETUP", {call([&](plat::HWND) { EXPECT_EQ(images(), 2); }), click(kJobClose)});
    plat::expect_dialog("CAMTEK_EXIT", {check(kExitNoSave), click(kExitOk)});
    // With the state on defining but no mode running, a point event brings the dialogs back.
    event(kEventPoint);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
    // The offsets were added to the application and not to the job, so the end of the job set-up
    // does not remove them and the case does it.
    app_sr_free_all();
}

// An event while defining with no mode sends the user back to the dialogs;
// another command ending the job set-up ends it.
TEST_F(AoiJobSetup, EventsWithoutAModeReturnToTheDialogs)
{
    expect_new_job();
    // The action is used twice: it leaves JOB_SETUP in the defining state without a mode, which is
    // the situation under test.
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
    // The end event closes the job set-up directly; no exit dialog is scripted, and the tables are
    // gone afterwards.
    event(kEventEnd);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(aoi_job(), nullptr);
}

TEST_F(AoiJobSetup, ModeStepsShareMenusViewAndTheSaveQuestion)
{
    // No start event runs in this case, so the tables that the mode steps work on are loaded by
    // hand.
    ASSERT_EQ(aoi_tables_load(), 1);
    aoi_setup_data()->layer->rotation = 2;  // "90 Rot"
    aoi_setup_data()->layer->mirror = 2;    // "Y Mirror"
    // A value other than 0, so that the reset by the common start can be seen.
    state->command->sub_state = 3;
    // The log may already hold entries from the set-up; remembering its size limits the search to
    // what the start adds.
    const std::size_t from = plat::ui_log().size();
    aoi_mode_start_common(state);
    EXPECT_EQ(state->settings->menu_locked, 1);
    EXPECT_EQ(state->command->sub_state, 0);
    std::vector<std::string> macros;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            macros.push_back(plat::ui_log()[i].text);
    // Rotation comes before mirroring. The index 2 of rotation turns into the angle 90, and a
    // mirror setting of 2 into the backside view.
    EXPECT_EQ(macros, (std::vector<std::string>{"view_rotate@ 90", "view_backside@ 1"}));

    aoi_set_state(kAoiStateDefining);
    // Any value other than 2 would do: the common end has to leave it alone, while the common exit
    // sets 2, the return mode.
    aoi_set_dialog_mode(1);
    aoi_mode_end_common(state);  // another command: state and dialog mode kept
    EXPECT_EQ(state->settings->menu_locked, 0);
    EXPECT_EQ(state->settings->view_mirror, 0);
    EXPECT_EQ(aoi_state(), kAoiStateDefining);
    EXPECT_EQ(aoi_dialog_mode(), 1);
    // Started again so that the exit, too, has a locked menu to release.
    aoi_mode_start_common(state);
    aoi_mode_exit_common(state);
    EXPECT_EQ(state->settings->menu_locked, 0);
    EXPECT_EQ(aoi_state(), kAoiStateDialogs);
    EXPECT_EQ(aoi_dialog_mode(), 2);

    // the question only after a change; OK saves
    aoi_set_changed(0);
    // No box is scripted here: without a change the question is not asked and the answer is 0, the
    // same as after Cancel. Callers cannot tell the two apart.
    EXPECT_EQ(aoi_mode_ask_save(state), 0);
    aoi_set_changed(1);
    plat::expect_box("Save change", plat::IDOK);
    EXPECT_EQ(aoi_mode_ask_save(state), 1);
    plat::expect_box("Save change", plat::IDCANCEL);
    EXPECT_EQ(aoi_mode_ask_save(state), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Save change: Ok to save, cancel to ignore",
                                                 "Save change: Ok to save, cancel to ignore"}));
}

// The first argument of the macro is the choice itself; both values are run so that the second
// call proves the first is not just kept.
TEST_F(AoiJobSetup, PatternChoiceIsStoredByItsMacroCommand)
{
    cmd_macro_exec(state, 10556, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(aoi_sr_manual(), 1);
    cmd_macro_exec(state, 10556, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(aoi_sr_manual(), 0);
}

// ---- the layer parameter dialog ---------------------------------------------

constexpr int kEtch = 101, kXstretch = 102, kThickness = 104, kNcLayer = 108, kRotation = 106, kLearn = 110,
              kScanArea = 111, kZone = 112, kRegPin = 113, kLayerOk = 114, kLayerCancel = 116, kDefined = 119;

// Reads a combo box row by row through messages. CB_GETLBTEXT is given no buffer size, so rows
// must stay below 128 characters. A count of 0 or less gives an empty vector.
std::vector<std::string> combo_lines(plat::HWND dlg, int id)
{
    std::vector<std::string> v;
    const int n = int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(i), plat::LPARAM(text));
        v.push_back(text);
    }
    return v;
}

// New Job, Layer setup of the job's second layer (Bottom) with the given
// actions, then Close without saving.
class AoiLayerSetup : public AoiJobSetup {
protected:
    // Scripts the whole way into LAYER_SETUP and out again. layer_actions run inside that dialog;
    // after runs in JOB_SETUP once it has closed, which is where stored results can be checked;
    // boxes lists the refusals in the order they come. Changes to defined or to camtek.ini must be
    // made before the call.
    void run(std::vector<plat::UiAction> layer_actions, std::vector<plat::UiAction> after = {},
             const std::vector<std::string>& boxes = {})
    {
        expect_new_job();
        // The layer is marked while JOB_SETUP is open because the job does not exist before the
        // start event.
        std::vector<plat::UiAction> job = {call([this](plat::HWND) { real()->scan_area_defined = defined; }),
                                           click(kJobLayer)};
        job.insert(job.end(), after.begin(), after.end());
        job.push_back(click(kJobClose));
        plat::expect_dialog("JOB_SETUP", job);
        plat::expect_dialog("SEL_LAYER_SETUP", {select(402, 1), click(403)});
        plat::expect_dialog("LAYER_SETUP", layer_actions);
        for (const std::string& b : boxes)
            plat::expect_box(b, plat::IDOK);
        plat::expect_dialog("CAMTEK_EXIT", {check(kExitNoSave), click(kExitOk)});
        event(kEventStart);
    }
    // The layer stored in the job. Edits reach it with OK; until then they live in the working
    // copy that work() returns.
    static AoiLayer* real() { return aoi_job_layer_at(aoi_job(), 2); }
    int defined = 0;  // the layer's scan areas count as defined (shown for editing)
    static AoiLayer* work() { return aoi_setup_data()->layer; }
};

// A field is checked when the focus leaves it. A refused text is replaced by the last accepted
// value, so the order of the cases matters: the exponent case gets back the -0.5 of the case
// before it.
TEST_F(AoiLayerSetup, EditsAreTakenOrRefusedWhenLeft)
{
    struct Case {
        const char* label;
        int id;
        const char* text;
        const char* refusal;  // "" when taken
        const char* shown;    // the control's text afterwards
    };
    // Accepted text stays as typed, as "12 " shows, while a restored value is formatted anew: -0.5
    // returns as -0.500000 and the thickness as 12.
    const Case cases[] = {
        {"negative etch", kEtch, "-0.5", "", "-0.5"},
        {"exponent", kEtch, "1e3", "Invalid Input for etch factor!", "-0.500000"},
        {"negative Xstretch", kXstretch, "-0.5", "Invalid Input for Xstretch factor!", "1.000000"},
        {"trailing blank", kThickness, "12 ", "", "12 "},
        {"negative thickness", kThickness, "-3", "Invalid Input for Thickness!", "12"},
    };
    std::vector<std::string> refusals;
    std::vector<plat::UiAction> actions = {call([&](plat::HWND dlg) {
        char title[128] = "";
        plat::GetWindowText(dlg, title, sizeof title);
        EXPECT_STREQ(title, "CAMTEK parameters setup for Layer 2");
        EXPECT_EQ(combo_lines(dlg, kRotation), (std::vector<std::string>{"0 Rot", "90 Rot", "-90 Rot"}));
        EXPECT_EQ(combo_lines(dlg, kNcLayer), (std::vector<std::string>{"Drill", "Not selected"}));
        EXPECT_EQ(frame_ui::item_text(dlg, kNcLayer), "Not selected");
        // the system-defined area is not shown; zones and pin wait for areas
        EXPECT_EQ(work()->scan_areas->count, 0);
        EXPECT_FALSE(checked(dlg, kDefined));
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kZone)));
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kRegPin)));
        // Gives the working copy a known value, so the refused Xstretch can be expected back as
        // 1.000000.
        work()->xstretch = 1.0f;
    })};
    // The lambdas keep a reference to the case and run much later, inside run. That holds because
    // c refers to an element of the array, which lives until the test ends.
    for (const Case& c : cases) {
        actions.push_back(type(c.id, c.text));
        if (c.refusal[0])
            refusals.push_back(c.refusal);
        // Tab moves the focus away, and that triggers the check of the typed text.
        actions.push_back(key(plat::VK_TAB));
        actions.push_back(call([&c](plat::HWND dlg) { EXPECT_EQ(frame_ui::item_text(dlg, c.id), c.shown) << c.label; }));
    }
    actions.push_back(call([&](plat::HWND) {
        EXPECT_FLOAT_EQ(work()->etch, -0.5f);
        EXPECT_FLOAT_EQ(work()->xstretch, 1.0f);
        EXPECT_EQ(work()->thickness, 12);
        // Layer 1 has not been touched and serves as the measure for what layer 2 held before.
        EXPECT_EQ(real()->thickness, aoi_job_layer_at(aoi_job(), 1)->thickness);  // not stored yet
    }));
    actions.push_back(click(kLayerOk));
    run(actions, {call([&](plat::HWND) {
            EXPECT_EQ(real()->thickness, 12);
            EXPECT_FLOAT_EQ(real()->etch, -0.5f);
            EXPECT_EQ(real()->setup_confirmed, 1);
            // OK made the whole-board area again, with the alignment frame
            ASSERT_EQ(real()->scan_areas->count, 1);
            auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(real()->scan_areas->first)->record);
            EXPECT_EQ(area->align_frame[0], 1);
            EXPECT_EQ(area->align_frame[1], 1);
        })},
        refusals);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The second learn type has kind D, which makes it read only: a double click on it brings a
// message instead of an editor.
TEST_F(AoiLayerSetup, CancelLeavesTheLayerAndReadOnlyLearnTypesRefuse)
{
    frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\nb=[D]7\n");
    // Filled while the dialog is open and compared after Cancel; -1 would show that the first
    // action did not run.
    int thickness = -1;
    run({call([&](plat::HWND dlg) {
             thickness = real()->thickness;
             EXPECT_EQ(lines(dlg, kLearn).size(), 2u);
             // Selecting by message sends no notification to the dialog, so the double click is
             // sent separately.
             plat::SendDlgItemMessage(dlg, kLearn, plat::LB_SETCURSEL, 1, 0);
         }),
         notify(kLearn, plat::LBN_DBLCLK), type(kThickness, "40"), key(plat::VK_TAB), click(kLayerCancel)},
        {call([&](plat::HWND) {
            EXPECT_EQ(real()->thickness, thickness);
            EXPECT_EQ(real()->setup_confirmed, 0);
        })},
        {"This field is read only!"});
    EXPECT_EQ(boxes(), (std::vector<std::string>{": This field is read only!"}));
}

TEST_F(AoiLayerSetup, OldFileConventionRefusesScanAreas)
{
    frame_test::write_file(home.file("camtek.ini"),
                           "[Runtime Parameters]\na=[N]5,6\n[Station Parameters]\nFILE_CONVENTION=1\n");
    // The refusal leaves the state on dialogs and LAYER_SETUP open, so the script still has to
    // cancel it.
    run({click(kScanArea), call([](plat::HWND) { EXPECT_EQ(aoi_state(), kAoiStateDialogs); }),
         click(kLayerCancel)},
        {}, {"Only one scan area is allowed for old CAMTEK file convention"});
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(AoiLayerSetup, ResolutionChoiceRetilesTheAreas)
{
    // The number behind MAG is the resolution stored in the layer, and the text is what the list
    // shows, in the order of the file. "fine" is MAG7, the artwork default, so it is selected at
    // the opening.
    frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\n"
                                                    "[Resolution LUT Artwork]\nMAG7=fine\nMAG3=coarse\n"
                                                    "[Resolutions-Magnifications]\nMAG7=2000\nMAG3=1000\n");
    // Needed for the working copy to show its area; with 0 the list would be empty and there would
    // be nothing to tile.
    defined = 1;
    int frames = 0;
    auto area_frames = [] {
        auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(work()->scan_areas->first)->record);
        return area->frames ? area->frames->count : 0;
    };
    run({call([&](plat::HWND dlg) {
             EXPECT_EQ(combo_lines(dlg, 107), (std::vector<std::string>{"fine", "coarse"}));
             EXPECT_EQ(frame_ui::item_text(dlg, 107), "fine");
             ASSERT_EQ(work()->scan_areas->count, 1);
             frames = area_frames();
             // The selection alone does not reach the dialog's code; the choice is taken when the
             // combo box loses the focus, which the next action imitates.
             plat::SendDlgItemMessage(dlg, 107, plat::CB_SETCURSEL, 1, 0);
         }),
         notify(107, plat::CBN_KILLFOCUS), call([&](plat::HWND) {
             EXPECT_EQ(work()->resolution, 3);
             // pixels twice the size: a quarter of the frames, give or take an edge
             EXPECT_LT(area_frames(), frames);
             EXPECT_GT(area_frames(), 0);
         }),
         click(kLayerCancel)},
        {});
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(AoiLayerSetup, ResetRefillsFromDefaultsAndTheShownLayerComesBack)
{
    defined = 1;
    // Starts from layer 1, so that the switch to Bottom during the dialog and the way back after
    // it are both visible.
    lyr_make_current(state, 1);
    constexpr int kReset = 115;
    run({call([&](plat::HWND) { EXPECT_EQ(lyr_current_number(state), 2); }),  // Bottom, shown alone
         type(kEtch, "3.25"), key(plat::VK_TAB), call([&](plat::HWND) {
             EXPECT_FLOAT_EQ(work()->etch, 3.25f);
             EXPECT_EQ(work()->scan_areas->count, 1);
         }),
         click(kReset), call([&](plat::HWND dlg) {
             // Layer 1 still has the default etch, so it stands in for the value that the reset
             // has to restore.
             EXPECT_FLOAT_EQ(work()->etch, aoi_job_layer_at(aoi_job(), 1)->etch);
             char etch[32];
             // The field shows six decimals; formatting the value the same way lets the texts be
             // compared.
             std::snprintf(etch, sizeof etch, "%f", double(work()->etch));
             EXPECT_EQ(frame_ui::item_text(dlg, kEtch), etch);
             // The reset drops the areas, but the number and the design layer tell which layer
             // this is and must outlast it.
             EXPECT_EQ(work()->scan_areas->count, 0);
             EXPECT_EQ(work()->number, 2);
             EXPECT_EQ(work()->design_layer, 2);
         }),
         click(kLayerCancel)},
        {call([&](plat::HWND) { EXPECT_EQ(lyr_current_number(state), 1); })});
    EXPECT_EQ(plat::unexpected_report(), "");
}

// "&Scan Area" closes both dialogs and starts the mode on a copy of the
// layer's areas; leaving the mode reopens the layer dialog on the working
// copy the mode left.
TEST_F(AoiLayerSetup, ScanAreaModeReturnsToTheLayerDialog)
{
    expect_new_job();
    plat::expect_dialog("JOB_SETUP", {call([](plat::HWND) {
                                          // Marks the areas as defined, so the mode starts with
                                          // one area to work on.
                                          AoiLayer* l = aoi_job_layer_at(aoi_job(), 2);
                                          l->scan_area_defined = 1;
                                      }),
                                      click(kJobLayer)});
    plat::expect_dialog("SEL_LAYER_SETUP", {select(402, 1), click(403)});
    plat::expect_dialog("LAYER_SETUP", {type(kEtch, "2.5"), key(plat::VK_TAB), click(kScanArea)});
    event(kEventStart);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_state(), kAoiStateDefining);
    EXPECT_EQ(aoi_mode(), kAoiModeScanArea);
    EXPECT_EQ(aoi_mode_pending(), 0);  // the mode was started
    EXPECT_EQ(aoi_setup_data()->areas->count, 1);
    // The 2.5 typed before the mode exists in the working copy alone; the stored layer still
    // agrees with the untouched layer 1.
    EXPECT_EQ(aoi_job_layer_at(aoi_job(), 2)->etch, aoi_job_layer_at(aoi_job(), 1)->etch);

    // the mode is left (right mouse): the dialogs again, in return mode
    aoi_mode_exit_common(state);
    // The script just closes JOB_SETUP: in return mode LAYER_SETUP opens by itself, without a
    // click on the layer button or the layer list.
    plat::expect_dialog("JOB_SETUP", {click(kJobClose)});
    plat::expect_dialog("LAYER_SETUP", {call([](plat::HWND dlg) {
                                            // The etch typed before the mode is back, now
                                            // formatted from the working copy instead of as typed.
                                            EXPECT_EQ(frame_ui::item_text(dlg, kEtch), "2.500000");
                                            EXPECT_TRUE(checked(dlg, kDefined));
                                            // Zones need an area. The button is enabled here
                                            // because the copy has one; in the first layer case,
                                            // without areas, it was grey.
                                            EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, kZone)));
                                        }),
                                        click(kLayerOk)});
    plat::expect_dialog("CAMTEK_EXIT", {check(kExitNoSave), click(kExitOk)});
    event(kEventBack);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
}

}  // namespace
