// New job from the open design: the job layer count and layers of a design
// with a composite and an NC data layer, the table-fit questions answered
// by script, the default set-up of each layer, and the refresh of an older
// job's layers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_newjob.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_sr.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

#include "design_fixture.h"
#include "inspect_test_util.h"

namespace {

using aoi_test::kMil;

// Starts each test with four named layers, of which Top and Inner form composite 0 and Drill
// carries NC data, and with the inspection mode on. The job itself is left to the tests, after
// they have drawn a board.
class AoiNewJob : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        // The current editor picks the entry of file_names that the job takes its design name
        // from, so both lines use kEditorCam.
        state->current_editor = kEditorCam;
        std::strcpy(state->file_names[kEditorCam], "/tmp/panel.pcb");
        // The two entries of this section come back as the counts of 2 for the job's params and
        // for a layer's learn_params.
        frame_test::write_file(std::string(path_program_dir()) + "camtek.ini",
                               "[Runtime Parameters]\na=[N]5,6\nb=[L]fine,coarse\n");
        settings("camtek_def_calib=C3\ncamtek_def_machinetype=artwork\ncamtek_pcbfiles_dir=d:\\pcb\n");
        const char* names[] = {"Top", "Inner", "Bottom", "Drill"};
        for (int n = 0; n < 4; ++n) {
            LayerRec* l = lyr_find(state->current_list, n);
            ASSERT_NE(l, nullptr);
            lyr_change_name(l, names[n]);
        }
        // Type 21 marks the layer as NC data. It then no longer counts as a job layer but can be
        // chosen as a layer's nc_layer.
        lyr_put_type(lyr_find(state->current_list, 3), 21);
        ASSERT_EQ(comp_edit(state, 0, 0, 0, 1, "Outer"), 1);
        ASSERT_EQ(comp_edit(state, 0, 1, 1, 1, nullptr), 1);
        // The mode is begun after the design is complete, and the job name is filled in once it is
        // on.
        ASSERT_EQ(aoi_mode_begin(), 1);
        std::strcpy(aoi_job_name(), "panel.job");
    }
    void TearDown() override
    {
        // The mode ends while the design still exists; the base class takes the design down
        // afterwards.
        aoi_mode_end();
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Replaces the whole settings file. A test that calls this again loses the calibration,
    // machine type and path given in SetUp.
    void settings(const std::string& keys)
    {
        frame_test::write_file(path_settings_file(), "[Camtek]\n" + keys);
    }
    // data from (0, 0) to (w, h) mils on the top layer
    void board(int w_mils, int h_mils)
    {
        // One diagonal line is enough, because its two end points span the board's extent. Sizes
        // are in mils and kMil turns them into database units.
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, w_mils * kMil, h_mils * kMil, 0);
        DrawAttr attr{lyr_find(state->current_list, 0), -1, 0, 0};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
};

TEST_F(AoiNewJob, LayersOfADesignWithACompositeAndNcData)
{
    board(4000, 3000);
    EXPECT_EQ(lyr_count(state->current_list), 4);
    // Four layers, less one for NC data, plus one composite in place of its two members: 4 - 1 + 1
    // - 2 = 2.
    EXPECT_EQ(aoi_job_layer_count(state), 4 - 1 + (1 - 2));
    ASSERT_EQ(aoi_job_new(state), 1);
    AoiJob* job = aoi_job();
    EXPECT_STREQ(job->description, "New Job");
    EXPECT_STREQ(job->pcb_name, "panel.pcb");
    // The path joins camtek_pcbfiles_dir with the bare file name; the directory /tmp of the design
    // is dropped.
    EXPECT_STREQ(job->pcb_path, "d:\\pcb\\panel.pcb");
    EXPECT_EQ(job->layer_count, 2);
    EXPECT_EQ(job->params->count, 2);
    ASSERT_EQ(job->layers->count, 2);
    AoiLayer* outer = aoi_job_layer_at(job, 1);
    AoiLayer* bottom = aoi_job_layer_at(job, 2);
    // The composite is called "Outer", but the job layer bears the name of its first member.
    EXPECT_STREQ(outer->name, "Top");
    EXPECT_EQ(outer->is_composite, 1);
    EXPECT_EQ(outer->composite_id, 0);
    EXPECT_EQ(outer->design_layer, 0);
    EXPECT_STREQ(bottom->name, "Bottom");
    EXPECT_EQ(bottom->is_composite, 0);
    // Design layers count from 0 and job layers from 1. Layers 0 and 1 went into the composite, so
    // design layer 2 becomes job layer 2.
    EXPECT_EQ(bottom->design_layer, 2);
    EXPECT_EQ(bottom->number, 2);
    EXPECT_EQ(bottom->layer_pair, 1);
    // "Not selected" means that the design has an NC data layer and none is chosen yet; without
    // such a layer the text is "None", as checked at the end.
    EXPECT_STREQ(bottom->nc_layer, "Not selected");
    EXPECT_STREQ(bottom->calibration, "C3");
    EXPECT_EQ(bottom->machine_type, 0);
    EXPECT_EQ(bottom->resolution, 7);
    EXPECT_EQ(bottom->learn_params->count, 2);
    ASSERT_EQ(bottom->scan_areas->count, 1);
    // The list nodes hold untyped record pointers, hence the two casts.
    auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(bottom->scan_areas->first)->record);
    EXPECT_EQ(area->min_line, 10);
    EXPECT_EQ(area->align_frame[0], 1);
    EXPECT_GT(area->frames->count, 1);
    EXPECT_EQ(area->rect.minx, 0);  // grown from the corner (R, B)
    EXPECT_EQ(area->rect.miny, 0);

    lyr_put_type(lyr_find(state->current_list, 3), 0);  // no NC layer: "None"
    ASSERT_EQ(aoi_job_new(state), 1);
    EXPECT_STREQ(aoi_job_layer_at(aoi_job(), 1)->nc_layer, "None");
}

TEST_F(AoiNewJob, TableQuestions)
{
    // table 24000 x 18000 mils
    board(16000, 22000);
    // Unturned, 22000 mils exceed the table's 18000. Turned, the board is 22000 x 16000 and fits
    // into 24000 x 18000, so turning is offered.
    plat::expect_box("Change default orientation to fit AOI table?", plat::IDOK);
    ASSERT_EQ(aoi_job_new(state), 1);
    AOI_FOR_EACH(AoiLayer, l, aoi_job()->layers)
        EXPECT_EQ(l->rotation, 2);

    plat::expect_box("Change default orientation to fit AOI table?", plat::IDCANCEL);
    plat::expect_box("PCB exceeds the size of AOI table, OK to ignore, Cancel to exit", plat::IDCANCEL);
    // Declining the turn leads to the size warning, and cancelling that gives up the job. The
    // layers of the job made just before are gone as well.
    EXPECT_EQ(aoi_job_new(state), 0);
    EXPECT_EQ(aoi_job()->layers->count, 0);
}

TEST_F(AoiNewJob, OversizeWarnsWithoutAsking)
{
    // Neither way fits: 22000 is over 18000 unturned, and turned the 20000 side is over it. So no
    // turn is offered and the rotation stays 0.
    board(20000, 22000);
    plat::expect_box("PCB exceeds the size of AOI table, OK to ignore, Cancel to exit", plat::IDOK);
    ASSERT_EQ(aoi_job_new(state), 1);
    EXPECT_EQ(aoi_job_layer_at(aoi_job(), 1)->rotation, 0);
}

TEST_F(AoiNewJob, TurnedDefaultAsksTheOtherQuestion)
{
    settings("camtek_def_rotation=-90\n");
    // With the default of -90 the 20000 side would lie along the table's 18000. Unturned, 20000 x
    // 10000 fits, so the question offers to go back to 0.
    board(20000, 10000);
    plat::expect_box("Change default orientaion to fit AOI table?", plat::IDOK);
    // Starts at a value that is no orientation, so that the 0 below must have been written by the
    // call.
    int orientation = -1;
    EXPECT_EQ(aoi_table_fit(state, &orientation), 1);
    EXPECT_EQ(orientation, 0);
}

TEST_F(AoiNewJob, NoDesignFileNoJob)
{
    board(100, 100);
    state->file_names[kEditorCam][0] = '\0';
    EXPECT_EQ(aoi_job_new(state), 0);
}

TEST_F(AoiNewJob, RefreshKeepsSetupsByName)
{
    board(4000, 3000);
    ASSERT_EQ(aoi_job_new(state), 1);
    AoiJob* job = aoi_job();
    // Two different marks show which set-up each layer has after the refresh.
    aoi_job_layer_at(job, 2)->thickness = 77;  // Bottom
    aoi_job_layer_at(job, 1)->thickness = 55;  // Top (the composite)
    // Set-ups are matched by name. "Front" finds no old layer and gets defaults, although it is
    // still the same design layer.
    lyr_change_name(lyr_find(state->current_list, 0), "Front");
    ASSERT_EQ(aoi_job_refresh_layers(state, job), 1);
    ASSERT_EQ(job->layers->count, 2);
    EXPECT_STREQ(aoi_job_layer_at(job, 1)->name, "Front");
    EXPECT_EQ(aoi_job_layer_at(job, 1)->thickness, 0);  // defaults: Top's set-up is gone
    EXPECT_STREQ(aoi_job_layer_at(job, 2)->name, "Bottom");
    EXPECT_EQ(aoi_job_layer_at(job, 2)->thickness, 77);
    EXPECT_EQ(aoi_job_layer_at(job, 2)->number, 2);
}

// Step and repeat on the design: a master of 100 x 100 mils with its point
// at (10, 10), guides 200 mils to the right and up, and a diagonal line from
// (0, 0) to (400, 400) under every reference point of a 2 x 2 grid.
class AoiPattern : public AoiNewJob {
protected:
    void SetUp() override
    {
        AoiNewJob::SetUp();
        board(400, 400);
        sr = aoi_sr_new();
        // The fields run left, top, right, bottom, so this is the square from (0, 0) to (100, 100)
        // mils.
        sr->master = Box{0, 100 * kMil, 100 * kMil, 0};
        sr->ref_x = sr->ref_y = 10 * kMil;
    }
    void TearDown() override
    {
        // The record belongs to the fixture, and its images are freed along with it before the
        // design goes.
        aoi_sr_free(sr);
        AoiNewJob::TearDown();
    }
    // Gives the reference points in whole mils and in list order, so the order in which images
    // were added is compared too.
    std::vector<std::pair<int, int>> images()
    {
        std::vector<std::pair<int, int>> v;
        AOI_FOR_EACH(AoiSrImage, i, sr->images)
            v.emplace_back(i->x / kMil, i->y / kMil);
        return v;
    }
    AoiStepRepeat* sr = nullptr;
};

TEST_F(AoiPattern, TwoByTwoAddsOnlyTheFarCorner)
{
    aoi_sr_add_image(sr, 210 * kMil, 10 * kMil, 0.0);
    aoi_sr_add_image(sr, 10 * kMil, 210 * kMil, 0.0);
    // The guides give steps of 200 mils in x and y. The master and both guides already fill three
    // places of the grid, and the image at (210, 210) is appended behind them.
    aoi_sr_apply_pattern(state, sr);
    EXPECT_EQ(images(), (std::vector<std::pair<int, int>>{{210, 10}, {10, 210}, {210, 210}}));
}

TEST_F(AoiPattern, RefusalsOfThePattern)
{
    // Both images have the master's x of 10, so no step in x can be derived and the list stays as
    // it was.
    aoi_sr_add_image(sr, 10 * kMil, 210 * kMil, 0.0);
    aoi_sr_add_image(sr, 10 * kMil, 310 * kMil, 0.0);  // both level with the master in x: step 0
    plat::expect_box("level with the master's reference point", plat::IDOK);
    aoi_sr_apply_pattern(state, sr);
    EXPECT_EQ(sr->images->count, 2);
    // A usable guide to the right does not help now: with three images in the list the pattern is
    // refused, because it wants exactly two.
    aoi_sr_add_image(sr, 210 * kMil, 10 * kMil, 0.0);
    plat::expect_box("Two guiding SR images, one in X-direction and one in Y-direction, are needed", plat::IDOK);
    aoi_sr_apply_pattern(state, sr);
    EXPECT_EQ(sr->images->count, 3);
}

TEST_F(AoiPattern, ImageChecks)
{
    aoi_sr_add_image(sr, 210 * kMil, 10 * kMil, 0.0);
    // This image would cover 200 to 300 mils both ways. The existing one covers 200 to 300 by 0 to
    // 100, which leaves a gap of 100 mils.
    EXPECT_EQ(aoi_sr_image_ok(state, sr, 210 * kMil, 210 * kMil, 0.0, 0), 1);
    EXPECT_EQ(aoi_sr_image_ok(state, sr, 300 * kMil, 10 * kMil, 0.0, 1), 0);  // no object there
    // (110, 110): its image touches the other image's corner and the master's
    plat::expect_box("S&R images must not overlap with each other.", plat::IDOK);
    // The image would cover 100 to 200 mils both ways. It meets the other image at (200, 100) and
    // the master at (100, 100), and a shared corner already counts as overlap. The other images
    // are checked before the master.
    EXPECT_EQ(aoi_sr_image_ok(state, sr, 110 * kMil, 110 * kMil, 0.0, 0), 0);
    // With the other image gone, the same spot now fails on the master alone, which gives the
    // second message.
    aoi_sr_drop_last_image(sr);
    plat::expect_box("Master image must not overlap with S&R image.", plat::IDOK);
    EXPECT_EQ(aoi_sr_image_ok(state, sr, 110 * kMil, 110 * kMil, 0.0, 0), 0);
}

}  // namespace
