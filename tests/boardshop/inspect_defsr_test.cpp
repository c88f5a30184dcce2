// Defining the job's step-and-repeat set-up on a panel of six board images
// (3 columns 1500 mils apart, 2 rows 1500 mils apart, each a diagonal line
// from its lower-left corner): the master and its reference point, guides and
// "Matrix", undo, the refusals, the T key, the save question, and the
// choice of method in DEFINE_SR from the job set-up dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "inspect/aoi_defsr.h"
#include "inspect/aoi_sr.h"
#include "inspect_run_fixture.h"

namespace {

using aoi_test::kMil;
using plat::ui::call;
using plat::ui::check;
using plat::ui::click;

class AoiDefineSr : public aoi_run_test::Job {
protected:
    void SetUp() override
    {
        aoi_run_test::Job::SetUp();
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 2; ++row)
                line(col * 1500, row * 1500, col * 1500 + 1000, row * 1500 + 1000);
        ASSERT_EQ(aoi_tables_load(), 1);
        state->command->done = 0;
    }
    void TearDown() override
    {
        if (started)
            aoi_sr_command(state, kEventEnd, 0, 0);
        aoi_run_test::Job::TearDown();
    }
    void start(int mode)
    {
        aoi_set_state(kAoiStateDefining);
        aoi_request_mode(mode);
        aoi_sr_command(state, kEventStart, 0, 0);
        started = true;
    }
    void click_at(int x_mils, int y_mils) { aoi_sr_command(state, kEventPoint, x_mils * kMil, y_mils * kMil); }
    // the right mouse button; answer is the "Save change" reply when asked
    void finish(int answer = 0)
    {
        if (answer)
            plat::expect_box("Save change", answer);
        aoi_sr_command(state, kEventBack, 0, 0);
        started = false;
    }
    void master_and_reference()
    {
        click_at(0, 0);
        click_at(1000, 1000);
        click_at(0, 0);
    }
    static std::vector<std::pair<int, int>> images(const AoiStepRepeat* sr)
    {
        std::vector<std::pair<int, int>> v;
        AOI_FOR_EACH(const AoiSrImage, i, sr ? sr->images : nullptr)
            v.push_back({i->x / kMil, i->y / kMil});
        return v;
    }
    static AoiStepRepeat* job_sr() { return aoi_job()->step_repeat; }
    std::string status() { return state->settings->prompt; }
    bool started = false;
};

using Images = std::vector<std::pair<int, int>>;

TEST_F(AoiDefineSr, MatrixFillsTheGridFromTwoGuidesAndUndoTakesItBackWhole)
{
    start(kAoiModeSrMatrix);
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(state->settings->menu_locked, 1);
    master_and_reference();
    EXPECT_EQ(state->command->sub_state, 3);
    click_at(1500, 0);
    click_at(0, 1500);
    // a third image is refused with pattern automation
    plat::expect_box("Info", plat::IDOK);
    click_at(1500, 1500);
    EXPECT_EQ(images(aoi_sr_scratch()), (Images{{1500, 0}, {0, 1500}}));
    cmd_macro_exec(state, 10550, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(images(aoi_sr_scratch()), (Images{{1500, 0}, {0, 1500}, {1500, 1500}, {3000, 0}, {3000, 1500}}));
    // "Undo" takes the pattern back whole, then one guide
    cmd_macro_exec(state, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(images(aoi_sr_scratch()), (Images{{1500, 0}, {0, 1500}}));
    cmd_macro_exec(state, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(images(aoi_sr_scratch()), (Images{{1500, 0}}));
    // the job's set-up changes only at "Save change"
    EXPECT_EQ(images(job_sr()), Images{});
    finish(plat::IDOK);
    EXPECT_EQ(images(job_sr()), (Images{{1500, 0}}));
    EXPECT_EQ(job_sr()->master.minx, 0);
    EXPECT_EQ(job_sr()->master.maxx, 1000 * kMil);
    EXPECT_EQ(job_sr()->master.maxy, 1000 * kMil);
    EXPECT_EQ(aoi_state(), kAoiStateDialogs);
    EXPECT_EQ(state->settings->menu_locked, 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Info: Only 2 guiding images are needed, click on Matrix to apply pattern.",
                           "Save change: Ok to save, cancel to ignore"}));
}

TEST_F(AoiDefineSr, RefusedPointsAndUndoOfTheReferenceAndTheMaster)
{
    start(kAoiModeSr);
    click_at(0, 0);
    EXPECT_EQ(state->command->sub_state, 1);
    click_at(1000, 1000);
    EXPECT_EQ(state->command->sub_state, 2);
    plat::expect_box("Info", plat::IDOK);
    click_at(1200, 1200);  // open space
    plat::expect_box("Info", plat::IDOK);
    click_at(1500, 0);  // on data, outside the master
    EXPECT_EQ(state->command->sub_state, 2);
    click_at(0, 0);
    EXPECT_EQ(state->command->sub_state, 3);
    // an image touching the master is refused by the model's check
    plat::expect_box("Error", plat::IDOK);
    click_at(1000, 1000);
    EXPECT_EQ(images(aoi_sr_scratch()), Images{});
    // by hand there is no limit of two
    click_at(1500, 0);
    click_at(3000, 0);
    click_at(0, 1500);
    EXPECT_EQ(images(aoi_sr_scratch()).size(), 3u);
    for (int i = 0; i < 3; ++i)
        cmd_macro_exec(state, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(images(aoi_sr_scratch()), Images{});
    cmd_macro_exec(state, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(state->command->sub_state, 2);
    EXPECT_EQ(aoi_sr_scratch()->ref_x, 0);
    cmd_macro_exec(state, 10557, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(aoi_sr_scratch()->master.maxx, 0);
    // "Save change" cancelled keeps the job's set-up
    finish(plat::IDCANCEL);
    EXPECT_EQ(images(job_sr()), Images{});
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Info: Reference pt can not be defined on open space.",
                                                 "Info: Reference pt must be defined inside of master image",
                                                 "Error: Master image must not overlap with S&R image.",
                                                 "Save change: Ok to save, cancel to ignore"}));
}

// The T key reaches the command through macro command 10549, whose binding
// passes the application state as an integer.
TEST_F(AoiDefineSr, TheTKeyTurnsTheLastImageByHandOnly)
{
    state->session->angles[0] = 90.0;
    start(kAoiModeSr);
    master_and_reference();
    cmd_macro_exec(state, 10549, 0, 0, 0, 0, 0, nullptr);  // no image yet: nothing
    click_at(1500, 0);
    click_at(3000, 0);
    cmd_macro_exec(state, 10549, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(state, 10549, 0, 0, 0, 0, 0, nullptr);
    std::vector<double> angles;
    AOI_FOR_EACH(const AoiSrImage, i, aoi_sr_scratch()->images)
        angles.push_back(i->angle);
    EXPECT_EQ(angles, (std::vector<double>{0.0, 180.0}));
    for (int i = 0; i < 2; ++i)
        cmd_macro_exec(state, 10549, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(static_cast<AoiSrImage*>(static_cast<PtrNode*>(aoi_sr_scratch()->images->last)->record)->angle, 0.0);
    finish(plat::IDOK);
    // with pattern automation the T key does nothing
    start(kAoiModeSrMatrix);
    EXPECT_EQ(state->command->sub_state, 3);  // the saved master is valid
    EXPECT_EQ(images(aoi_sr_scratch()), Images{});  // the guides are picked again
    click_at(1500, 0);
    cmd_macro_exec(state, 10549, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(static_cast<AoiSrImage*>(static_cast<PtrNode*>(aoi_sr_scratch()->images->last)->record)->angle, 0.0);
    finish(plat::IDCANCEL);
}

TEST_F(AoiDefineSr, AMasterOnOneLineIsSavedAsAnEmptySetUp)
{
    aoi_sr_add_image(job_sr(), 5 * kMil, 5 * kMil, 0.0);
    job_sr()->master = Box{0, 9 * kMil, 9 * kMil, 0};
    start(kAoiModeSr);
    // the job's valid master starts the command at the images; Erase All
    // starts over
    EXPECT_EQ(state->command->sub_state, 3);
    cmd_macro_exec(state, 10551, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(state->command->sub_state, 0);
    click_at(0, 0);
    click_at(1000, 0);
    const Box m = aoi_sr_scratch()->master;
    EXPECT_EQ(m.maxy, 0);
    EXPECT_EQ(m.miny, 0);
    EXPECT_EQ(m.maxx, 1000 * kMil);
    click_at(0, 0);
    finish(plat::IDOK);
    EXPECT_EQ(images(job_sr()), Images{});
    EXPECT_EQ(job_sr()->master.maxx, 0);
    EXPECT_EQ(job_sr()->ref_x, 0);
}

TEST_F(AoiDefineSr, EndingWithoutAClickAsksNothingAndCancelFreesTheScratch)
{
    aoi_sr_add_image(job_sr(), 5 * kMil, 5 * kMil, 0.0);
    const int snap = state->settings->object_snap[kEditorCam];
    start(kAoiModeSr);
    EXPECT_NE(aoi_sr_scratch(), nullptr);
    finish();
    EXPECT_EQ(images(job_sr()), (Images{{5, 5}}));
    EXPECT_EQ(aoi_sr_scratch(), nullptr);
    EXPECT_EQ(state->settings->object_snap[kEditorCam], snap);
    // another command ends it: nothing is asked or saved
    start(kAoiModeSr);
    click_at(0, 0);
    aoi_sr_command(state, kEventEnd, 0, 0);
    started = false;
    EXPECT_EQ(aoi_sr_scratch(), nullptr);
    EXPECT_EQ(state->settings->menu_locked, 0);
    EXPECT_EQ(images(job_sr()), (Images{{5, 5}}));
    EXPECT_EQ(boxes(), std::vector<std::string>{});
    // Undo outside the command does nothing
    EXPECT_EQ(aoi_sr_undo(state), 0);
}

// S&R setup: DEFINE_SR's choice goes through macro command 10556, the job
// set-up closes and the command starts in the mode of the choice.
TEST_F(AoiDefineSr, DefineSrChoosesTheModeFromTheJobSetupDialog)
{
    aoi_tables_free();
    const std::size_t from = plat::ui_log().size();
    expect_new_job();
    plat::expect_dialog("JOB_SETUP", {click(aoi_run_test::kJobSr)});
    plat::expect_dialog("DEFINE_SR", {call([&](plat::HWND dlg) {
                                          EXPECT_TRUE(checked(dlg, 2002));
                                          EXPECT_FALSE(checked(dlg, 2001));
                                      }),
                                      click(2001), click(2003)});
    event(kEventStart);
    started = true;
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_state(), kAoiStateDefining);
    EXPECT_EQ(aoi_mode(), kAoiModeSr);
    EXPECT_NE(aoi_sr_scratch(), nullptr);
    std::vector<std::string> macros;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            macros.push_back(plat::ui_log()[i].text);
    ASSERT_FALSE(macros.empty());
    EXPECT_NE(std::find(macros.begin(), macros.end(), std::string("10556")), macros.end())
        << ::testing::PrintToString(macros);
    EXPECT_EQ(aoi_sr_manual(), 1);
    EXPECT_EQ(status(), "Defining 1st corner of master region...Right mouse to exit command");
    // the right mouse button returns to the job set-up dialog, opened anew
    plat::expect_dialog("JOB_SETUP", {click(aoi_run_test::kJobClose)});
    plat::expect_dialog("CAMTEK_EXIT", {check(aoi_run_test::kExitNoSave), click(aoi_run_test::kExitOk)});
    event(kEventBack);
    started = false;
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);
}

}  // namespace
