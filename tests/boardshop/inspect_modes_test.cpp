// The job set-up's definition modes on the working data of a layer set-up:
// scan areas drawn, refused when they overlap, deleted, undone and redone,
// and the alignment frame moved; exclusion zones copied into the repeated
// images and removed with them; a region of interest turned into zones;
// "Mesh EZ" against shapely; the registration pin picked on a via, with the
// object snap given back; and, through the command dispatch, the view
// commands a layer's orientation starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_layerdlg.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tables.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "plat/plat.h"

#include "design_fixture.h"
#include "inspect_test_util.h"

namespace {

using aoi_test::box;
using aoi_test::kMil;

// Design units per mil. The tests think in mils and multiply by this at each call.
constexpr std::int32_t kAoiMil = kMil;

// A loaded set-up with its working layer (1000 dpi, frames of 1000 x 1000
// pixels: one mil per pixel) and no job set-up command around it.
class AoiModes : public design_test::StartedDesign {
protected:
    // The order matters: the machine file has to be on disk before aoi_tables_load reads it, and
    // the state is reset before the working data is fetched, so that d belongs to this test.
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Switched off for the length of the test and on again in TearDown, as the setting would
        // otherwise carry over to later tests. The set-up's own undo and done lists are separate
        // from it.
        undo_set_recording(0);
        aoi_setup_state_reset();
        state->current_editor = kEditorCam;
        frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\nFRAME_WIDTH = 1000\n"
                                                        "FRAME_HEIGHT = 1000\n"
                                                        "[Resolutions-Magnifications]\nMAG_10 = 1000\n");
        ASSERT_EQ(aoi_tables_load(), 1);
        d = aoi_setup_data();
        ASSERT_NE(d, nullptr);
        d->layer->number = 1;
        d->layer->design_layer = 0;
        // Goes with the MAG_10 entry written above, which gives 1000 dpi, so a frame of 1000
        // pixels covers 1000 mils.
        d->layer->resolution = 10;
        state->command->id = 0;
        state->command->done = 0;
    }
    void TearDown() override
    {
        aoi_tables_free();
        aoi_setup_state_reset();
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a toolbar button's request, applied when the mode resumes
    void request(int (*mode)(AppState*, int, int, int), int value)
    {
        cmd_macro_exec(state, 10552, value, 0, 0, 0, 0, nullptr);
        mode(state, kEventResume, 0, 0);
    }
    // Collects the message boxes logged from the given position on. The log grows through the
    // whole test, so a test that checks one step notes its size first and passes it here.
    std::vector<std::string> boxes(std::size_t from = 0)
    {
        std::vector<std::string> v;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "box")
                v.push_back(log[i].caption + ": " + log[i].text);
        return v;
    }
    std::string prompt() { return state->settings->prompt; }
    // Counts from 0, unlike aoi_job_layer_at, and gives null past the end.
    static AoiScanArea* area_at(const ListHead* areas, int n)
    {
        int i = 0;
        AOI_FOR_EACH(AoiScanArea, a, areas)
            if (i++ == n)
                return a;
        return nullptr;
    }
    // Besides returning the areas' numbers it checks that each frame carries its area's number.
    // Deletion and undo renumber the areas, and the frames have to follow.
    static std::vector<int> numbers(const ListHead* areas)
    {
        std::vector<int> v;
        AOI_FOR_EACH(AoiScanArea, a, areas) {
            v.push_back(a->number);
            AOI_FOR_EACH(AoiFrame, f, a->frames)
                EXPECT_EQ(f->area, a->number);
        }
        return v;
    }
    // One (column, row) pair for each area, in list order; (0, 0) means that the area has no
    // alignment frame.
    static std::vector<std::pair<int, int>> aligns(const ListHead* areas)
    {
        std::vector<std::pair<int, int>> v;
        AOI_FOR_EACH(AoiScanArea, a, areas)
            v.emplace_back(a->align_frame[0], a->align_frame[1]);
        return v;
    }
    // draws a scan area by its two corners, in mils
    void add_area(int x1, int y1, int x2, int y2)
    {
        aoi_mode_scan_area(state, kEventPoint, x1 * kAoiMil, y1 * kAoiMil);
        aoi_mode_scan_area(state, kEventPoint, x2 * kAoiMil, y2 * kAoiMil);
    }
    // Borrowed from the set-up state, which TearDown resets; it is not freed here.
    AoiSetupData* d = nullptr;
};

// Follows the working list through drawing, undo, redo and a refused overlap, and then through the
// copy into the layer.
TEST_F(AoiModes, ScanAreasAreAddedUndoneRedoneAndRefusedWhenTheyOverlap)
{
    aoi_mode_scan_area(state, kEventStart, 0, 0);
    EXPECT_EQ(prompt(), "Defining Scan Area...Left mouse for 1st corner, Right mouse to exit");
    aoi_mode_scan_area(state, kEventPoint, 0, 0);
    EXPECT_EQ(prompt(), "Defining Scan Area...Left mouse for 2nd corner, Right mouse to exit");
    aoi_mode_scan_area(state, kEventPoint, 1500 * kAoiMil, 1500 * kAoiMil);
    add_area(2000, 0, 3500, 1500);
    add_area(5500, 1500, 4000, 0);  // corners in any order
    EXPECT_EQ(numbers(d->areas), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(area_at(d->areas, 2)->rect.minx, 4000 * kAoiMil);
    // Two frames a side make 2 by 2, so 4.
    EXPECT_EQ(area_at(d->areas, 0)->frames->count, 4);  // 1500 mils: two frames a side
    // only the first area drawn gets the alignment frame
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}, {0, 0}}));

    // Undone twice and redone once, three areas become one and then two. The one that returns is
    // the second drawn, at 2000 mils: redo takes up the latest undo first.
    request(aoi_mode_scan_area, kAoiActUndo);
    request(aoi_mode_scan_area, kAoiActUndo);
    request(aoi_mode_scan_area, kAoiActRedo);
    EXPECT_EQ(numbers(d->areas), (std::vector<int>{1, 2}));
    EXPECT_EQ(area_at(d->areas, 1)->rect.minx, 2000 * kAoiMil);
    // Both the action and the request are back to none, so one button press acts once and not
    // again at the next resume.
    EXPECT_EQ(aoi_action(), kAoiActNone);
    EXPECT_EQ(aoi_requested_action(), kAoiActNone);

    // one unit into the first area is refused; its edge may be shared
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Invalid scan area", plat::IDOK);
    // The first corner lies one design unit left of the first area's right edge. That is enough to
    // overlap, and the area count stays at 2.
    aoi_mode_scan_area(state, kEventPoint, 1500 * kAoiMil - 1, 0);
    aoi_mode_scan_area(state, kEventPoint, 1800 * kAoiMil, 1000 * kAoiMil);
    EXPECT_EQ(d->areas->count, 2);
    EXPECT_EQ(boxes(from), (std::vector<std::string>{"Invalid scan area: Overlapped scan area is not allowed. \n"
                                                     "To proceed, please delete the unwanted scan area(s) first"}));
    // Starts exactly on the edge at 1500 and is accepted. It also shows that after the refusal the
    // mode is waiting for a first corner again.
    add_area(1500, 1500, 1800, 1000);
    EXPECT_EQ(numbers(d->areas), (std::vector<int>{1, 2, 3}));

    // leaving with OK stores a copy and marks the areas as defined
    plat::expect_box("Save change", plat::IDOK);
    // The right mouse button ends the mode and asks. The expected box has to be registered
    // beforehand, because it is answered while this call runs.
    aoi_mode_scan_area(state, kEventBack, 0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    // The layer now has the areas, while the working list and its undo history are emptied, so
    // nothing of this session reaches the next one.
    EXPECT_EQ(numbers(d->layer->scan_areas), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d->layer->scan_area_defined, 1);
    EXPECT_EQ(d->areas->count, 0);
    EXPECT_EQ(d->undo->count, 0);
    EXPECT_EQ(aoi_state(), kAoiStateDialogs);
    EXPECT_EQ(aoi_dialog_mode(), 2);
}

// A machine file whose overlap leaves no step refuses the tiling with its own
// message; the area is still added, and no memory message follows.
TEST_F(AoiModes, ATilingRefusedByTheMachineFileShowsOnlyItsOwnMessage)
{
    // Frames of 1000 with a minimum overlap of 1200 would step by 1000 - 1200 = -200, so no tiling
    // can advance. The tables were loaded before this write, so the overlap has to be read from
    // the file after that.
    frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\nFRAME_WIDTH = 1000\n"
                                                    "FRAME_HEIGHT = 1000\nOVERLAP_X_MINIMUM = 1200\n"
                                                    "[Resolutions-Magnifications]\nMAG_10 = 1000\n");
    aoi_mode_scan_area(state, kEventStart, 0, 0);
    // Taken before the drawing, so the comparison below sees each box the attempt raises and would
    // catch a second one.
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Error", plat::IDOK);
    add_area(0, 0, 1500, 1500);
    EXPECT_EQ(d->areas->count, 1);
    EXPECT_EQ(boxes(from),
              (std::vector<std::string>{"Error: The minimum frame overlap of camtek.ini is not smaller than the frame."}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Takes the single alignment frame through selection, an ambiguous click, deletion, undo and redo,
// then checks that a change of tool drops the history and that ending the mode by event keeps the
// working list.
TEST_F(AoiModes, AlignFrameAndDeletionKeepOneAlignmentFrame)
{
    aoi_mode_scan_area(state, kEventStart, 0, 0);
    add_area(0, 0, 1500, 1500);
    add_area(2000, 0, 3500, 1500);
    request(aoi_mode_scan_area, kAoiSubAlign);
    EXPECT_EQ(prompt(), "Selecting align frame...Left mouse to select, Right mouse to exit");
    // the frame that alone holds the point, found independently
    AoiScanArea* second = area_at(d->areas, 1);
    // Chosen near the right edge of the second area, 2000..3500. The loop below counts the frames
    // that hold it, borders included, without asking the mode's own lookup.
    const std::int32_t px = 3400 * kAoiMil, py = 100 * kAoiMil;
    const AoiFrame* holder = nullptr;
    int holders = 0;
    AOI_FOR_EACH(AoiFrame, f, second->frames)
        if (px >= f->rect.minx && px <= f->rect.maxx && py >= f->rect.miny && py <= f->rect.maxy) {
            holder = f;
            ++holders;
        }
    // If the point were in no frame or in several, the expectation below would rest on a null or
    // arbitrary holder.
    ASSERT_EQ(holders, 1);
    aoi_mode_scan_area(state, kEventPoint, px, py);
    // Choosing a frame in the second area takes the mark from the first, so a single area has one.
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{0, 0}, {holder->col, holder->row}}));
    // in the overlap of two frames none is chosen
    const AoiFrame* a = static_cast<AoiFrame*>(static_cast<PtrNode*>(second->frames->first)->record);
    const AoiFrame* b = static_cast<AoiFrame*>(static_cast<PtrNode*>(second->frames->first)->next->record);
    // The common part of two neighbouring frames, in the member order minx, maxy, maxx, miny: the
    // larger of the minima and the smaller of the maxima. The assertions that follow make sure it
    // has an inside to click in.
    const Box both{std::max(a->rect.minx, b->rect.minx), std::min(a->rect.maxy, b->rect.maxy),
                   std::min(a->rect.maxx, b->rect.maxx), std::max(a->rect.miny, b->rect.miny)};
    ASSERT_LT(both.minx, both.maxx);
    ASSERT_LT(both.miny, both.maxy);
    const std::int32_t ox = (both.minx + both.maxx) / 2, oy = (both.miny + both.maxy) / 2;
    aoi_mode_scan_area(state, kEventPoint, ox, oy);
    // An ambiguous click does more than nothing: the earlier choice is cleared, and no area has an
    // alignment frame.
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
    // outside every area: nothing changes
    area_at(d->areas, 0)->align_frame[0] = 2;
    area_at(d->areas, 0)->align_frame[1] = 1;
    // x = 1800 lies in the gap between the areas, 1500 to 2000. Unlike the ambiguous click, this
    // one leaves the mark alone.
    aoi_mode_scan_area(state, kEventPoint, 1800 * kAoiMil, 100 * kAoiMil);
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{2, 1}, {0, 0}}));

    // deleting the area with the alignment frame gives (1, 1) to the new
    // first area
    request(aoi_mode_scan_area, kAoiSubDelete);
    EXPECT_EQ(prompt(), "Defining Scan Area...Left mouse to delete, Right mouse to exit");
    // Hits the area at 0..1500. The other one moves up to be the first, gets number 1 and the
    // default frame.
    aoi_mode_scan_area(state, kEventPoint, 500 * kAoiMil, 1000 * kAoiMil);
    EXPECT_EQ(numbers(d->areas), (std::vector<int>{1}));
    EXPECT_EQ(area_at(d->areas, 0)->rect.minx, 2000 * kAoiMil);
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{1, 1}}));
    // undo brings it back last, and only the last area keeps its frame
    request(aoi_mode_scan_area, kAoiActUndo);
    EXPECT_EQ(numbers(d->areas), (std::vector<int>{1, 2}));
    EXPECT_EQ(area_at(d->areas, 1)->rect.minx, 0);
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}}));
    // redo deletes it again
    request(aoi_mode_scan_area, kAoiActRedo);
    EXPECT_EQ(aligns(d->areas), (std::vector<std::pair<int, int>>{{1, 1}}));

    // a switch from delete to add forgets the history: undo does nothing
    request(aoi_mode_scan_area, kAoiSubAdd);
    EXPECT_EQ(d->undo->count, 0);
    add_area(5000, 0, 6000, 1000);
    // This switch also clears the history, so the undo that follows cannot take back the area just
    // added.
    request(aoi_mode_scan_area, kAoiSubDelete);
    request(aoi_mode_scan_area, kAoiActUndo);
    EXPECT_EQ(numbers(d->areas), (std::vector<int>{1, 2}));

    // "Mesh EZ" belongs to the zone modes: here it changes nothing
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(kAoiModeScanArea);
    app_sr_add_offset(state, 1, 100 * kAoiMil, 0);
    cmd_macro_exec(state, 10558, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(area_at(d->areas, 0)->zones->count, 0);
    EXPECT_EQ(d->areas->count, 2);
    // This event ends the mode without a question and without storing: the layer still has no
    // areas.
    aoi_mode_scan_area(state, kEventEnd, 0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(d->areas->count, 2);  // the end keeps the working list
    EXPECT_EQ(d->layer->scan_areas->count, 0);
}

// Goes through the ways of leaving with the right mouse button. The question comes only if
// something changed and at least one area is left, and only OK replaces the layer's areas.
TEST_F(AoiModes, LeavingScanAreasAsksOnlyAfterAChangeWithAreasLeft)
{
    // a layer area of its own, to see whether it is replaced
    AoiScanArea* kept = aoi_area_new();
    kept->rect = box(0, 100 * kAoiMil, 100 * kAoiMil, 0);
    plist_push(d->layer->scan_areas, kept);
    struct Case {
        const char* label;
        std::function<void()> work;
        int answer;  // 0: no question expected
        int layer_areas_after;
    };
    // The cases share the layer and run in order. The OK case stands last because it is the one
    // that changes the layer's list.
    const Case cases[] = {
        {"no change", [] {}, 0, 1},
        {"Cancel", [this] { add_area(0, 0, 1500, 1500); }, plat::IDCANCEL, 1},
        {"every area deleted",
         [this] {
             add_area(0, 0, 1500, 1500);
             request(aoi_mode_scan_area, kAoiSubDelete);
             aoi_mode_scan_area(state, kEventPoint, 10 * kAoiMil, 10 * kAoiMil);
         },
         0, 1},
        {"OK",
         [this] {
             add_area(0, 0, 1500, 1500);
             add_area(2000, 0, 2500, 500);
         },
         plat::IDOK, 2},
    };
    for (const Case& c : cases) {
        const std::size_t from = plat::ui_log().size();
        aoi_mode_scan_area(state, kEventStart, 0, 0);
        c.work();
        if (c.answer)
            plat::expect_box("Save change", c.answer);
        aoi_mode_scan_area(state, kEventBack, 0, 0);
        EXPECT_EQ(boxes(from).size(), c.answer ? 1u : 0u) << c.label;
        EXPECT_EQ(int(d->layer->scan_areas->count), c.layer_areas_after) << c.label;
        // The working list is emptied whichever way the mode was left, so each case starts with
        // none.
        EXPECT_EQ(d->areas->count, 0) << c.label;
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

// ---- exclusion zones and ROI ------------------------------------------------

// A master (0, 0)-(1000, 1000) mils with its reference point at (100, 100),
// images at (2100, 100) and (4100, 100), and one working scan area holding
// them all.
class AoiZoneModes : public AoiModes {
protected:
    // Sets up the job's step-and-repeat on top of the base. The images stand at their reference
    // points, so 2100 - 100 puts the first at 2000..3000 and the second at 4000..5000. The area
    // leaves a margin of 100 mils all round them.
    void SetUp() override
    {
        AoiModes::SetUp();
        sr = aoi_job()->step_repeat;
        sr->master = box(0, 1000 * kAoiMil, 1000 * kAoiMil, 0);
        sr->ref_x = sr->ref_y = 100 * kAoiMil;
        aoi_sr_add_image(sr, 2100 * kAoiMil, 100 * kAoiMil, 0.0);
        aoi_sr_add_image(sr, 4100 * kAoiMil, 100 * kAoiMil, 0.0);
        area = aoi_area_new();
        area->rect = box(-100 * kAoiMil, 1100 * kAoiMil, 5100 * kAoiMil, -100 * kAoiMil);
        // The working list owns the area from here on; the member is a borrowed pointer for the
        // checks.
        plist_push(d->areas, area);
    }
    // Two clicks at opposite corners. As with add_area, the mode has to be adding and waiting for
    // a first corner.
    void zone(int x1, int y1, int x2, int y2)
    {
        aoi_mode_zones(state, kEventPoint, x1 * kAoiMil, y1 * kAoiMil);
        aoi_mode_zones(state, kEventPoint, x2 * kAoiMil, y2 * kAoiMil);
    }
    void roi(int x1, int y1, int x2, int y2)
    {
        aoi_mode_roi(state, kEventPoint, x1 * kAoiMil, y1 * kAoiMil);
        aoi_mode_roi(state, kEventPoint, x2 * kAoiMil, y2 * kAoiMil);
    }
    // the area's zones as "flag: minx maxy maxx miny" in mils
    std::vector<std::string> zones() const
    {
        std::vector<std::string> v;
        AOI_FOR_EACH(AoiZone, z, area->zones)
            v.push_back(std::to_string(z->flag) + ": " + std::to_string(z->rect.minx / kAoiMil) + " " +
                        std::to_string(z->rect.maxy / kAoiMil) + " " + std::to_string(z->rect.maxx / kAoiMil) + " " +
                        std::to_string(z->rect.miny / kAoiMil));
        return v;
    }
    AoiStepRepeat* sr = nullptr;
    // Valid only while the working list holds it: leaving with the right mouse button empties that
    // list, and the tests then look at the layer's copy.
    AoiScanArea* area = nullptr;
};

using AoiLines = std::vector<std::string>;

TEST_F(AoiZoneModes, AZoneInTheMasterFollowsTheImages)
{
    aoi_mode_zones(state, kEventStart, 0, 0);
    // Starting the mode turns on both the display of the images and the copying into them.
    EXPECT_EQ(aoi_show_sr(), 1);
    EXPECT_EQ(aoi_replicate(), 1);
    zone(200, 200, 400, 300);
    // The offsets are 2000 and 4000, so 200..400 becomes 2200..2400 and 4200..4400. The copies
    // stand before the drawn zone, which has to stay last, because undo takes the last zone.
    const AoiLines copied = {"1: 2200 300 2400 200", "1: 4200 300 4400 200", "0: 200 300 400 200"};
    EXPECT_EQ(zones(), copied);
    // a copy cannot be deleted; the zone takes its copies with it
    request(aoi_mode_zones, kAoiSubDelete);
    EXPECT_EQ(prompt(), "Defining Exclusion Zone...Left mouse to delete, Right mouse to exit");
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Error", plat::IDOK);
    // Hits the first copy, 2200..2400 by 200..300. It is refused with a message, and the list does
    // not change.
    aoi_mode_zones(state, kEventPoint, 2300 * kAoiMil, 250 * kAoiMil);
    EXPECT_EQ(boxes(from), (AoiLines{"Error: This is a step&repeated exclusion zone"}));
    EXPECT_EQ(zones(), copied);
    // Hits the drawn zone, which goes together with both copies.
    aoi_mode_zones(state, kEventPoint, 300 * kAoiMil, 250 * kAoiMil);
    EXPECT_EQ(zones(), AoiLines{});
    // undone with Step&Repeat still on, the copies come back
    request(aoi_mode_zones, kAoiActUndo);
    EXPECT_EQ(zones(), copied);
    request(aoi_mode_zones, kAoiActRedo);
    EXPECT_EQ(zones(), AoiLines{});

    // Step&Repeat off: one zone only
    request(aoi_mode_zones, kAoiSubAdd);
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(kAoiModeZone);
    // Turns the copying off, so the zone drawn next in the master gives one entry instead of
    // three.
    cmd_macro_exec(state, 10554, 0, 0, 0, 0, 0, nullptr);
    zone(500, 500, 600, 600);
    EXPECT_EQ(zones(), (AoiLines{"0: 500 600 600 500"}));
    // outside every scan area
    plat::expect_box("Invalid Exclusion Zone", plat::IDOK);
    // Begins inside the area but runs to 5200, past its right edge at 5100. A zone has to lie
    // wholly inside one area.
    zone(5000, 0, 5200, 100);
    EXPECT_EQ(zones().size(), 1u);
    plat::expect_box("Save change", plat::IDOK);
    aoi_mode_zones(state, kEventBack, 0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(d->layer->scan_areas->count, 1);
    // Read through the layer's list, since the working area was dropped when the mode closed.
    EXPECT_EQ(area_at(d->layer->scan_areas, 0)->zones->count, 1);
    EXPECT_EQ(d->areas->count, 0);
}

// After a redo the zone must still be its area's last zone, so that the next
// undo takes the zone (and its copies), not one of its copies.
TEST_F(AoiZoneModes, UndoAfterRedoTakesTheZoneWithItsCopies)
{
    aoi_mode_zones(state, kEventStart, 0, 0);
    zone(200, 200, 400, 300);
    request(aoi_mode_zones, kAoiActUndo);
    EXPECT_EQ(zones(), AoiLines{});
    request(aoi_mode_zones, kAoiActRedo);
    EXPECT_EQ(zones().size(), 3u);
    request(aoi_mode_zones, kAoiActUndo);
    EXPECT_EQ(zones(), AoiLines{});
    // and so for a deletion undone and redone
    request(aoi_mode_zones, kAoiActRedo);
    request(aoi_mode_zones, kAoiSubDelete);
    aoi_mode_zones(state, kEventPoint, 300 * kAoiMil, 250 * kAoiMil);
    request(aoi_mode_zones, kAoiActUndo);
    request(aoi_mode_zones, kAoiActRedo);
    EXPECT_EQ(zones(), AoiLines{});
    // Ending the mode by event clears both the undo and the redo history.
    aoi_mode_zones(state, kEventEnd, 0, 0);
    EXPECT_EQ(d->undo->count, 0);
    EXPECT_EQ(d->done->count, 0);
}

// Follows the mode's sub state: 0 waits for the first corner, 1 for the second, and 2 means
// converted, after which further points are refused until the zones are erased.
TEST_F(AoiZoneModes, ARegionOfInterestLeavesTheRestOfItsImageExcluded)
{
    aoi_mode_roi(state, kEventStart, 0, 0);
    EXPECT_EQ(prompt(), "Left mouse to define ROI(Region of interest) rectangle, Right mouse to exit");
    // a second corner outside the image is refused; the first stays
    plat::expect_box("Info", plat::IDOK);
    // The first corner lies in the image 2000..3000, but the second, at 3200, does not. Only the
    // second has to be picked again.
    roi(2400, 300, 3200, 700);
    EXPECT_EQ(state->command->sub_state, 1);
    // With the kept corner (2400, 300) this gives the region 2400..2600 by 300..700. The image
    // less that region falls into four zones: below, above, left and right. They keep flag 0 and
    // are not copied, as the region is not in the master.
    aoi_mode_roi(state, kEventPoint, 2600 * kAoiMil, 700 * kAoiMil);
    EXPECT_EQ(zones(), (AoiLines{"0: 2000 300 3000 0", "0: 2000 1000 3000 700", "0: 2000 700 2400 300",
                              "0: 2600 700 3000 300"}));
    plat::expect_box("Info", plat::IDOK);
    // The conversion is done, so this point only brings up the message.
    aoi_mode_roi(state, kEventPoint, 2500 * kAoiMil, 500 * kAoiMil);
    // "Erase All": Cancel keeps the zones, OK clears them and allows a new ROI
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(kAoiModeRoi);
    plat::expect_box("Warning", plat::IDCANCEL);
    cmd_macro_exec(state, 10559, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(zones().size(), 4u);
    plat::expect_box("Warning", plat::IDOK);
    cmd_macro_exec(state, 10559, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(zones(), AoiLines{});
    EXPECT_EQ(state->command->sub_state, 0);
    // an image covered completely gives no zone
    roi(4000, 0, 5000, 1000);
    EXPECT_EQ(zones(), AoiLines{});
    EXPECT_EQ(state->command->sub_state, 2);
    // a ROI in the master is copied into the images
    plat::expect_box("Warning", plat::IDOK);
    cmd_macro_exec(state, 10559, 1, 0, 0, 0, 0, nullptr);
    // The lower half of the master is the region, so its upper half, 500..1000, becomes the zone
    // and is repeated at offsets 2000 and 4000, again with the copies first.
    roi(0, 0, 1000, 500);
    EXPECT_EQ(zones(), (AoiLines{"1: 2000 1000 3000 500", "1: 4000 1000 5000 500", "0: 0 1000 1000 500"}));
    plat::expect_box("Save change", plat::IDCANCEL);
    aoi_mode_roi(state, kEventBack, 0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    const std::string erase = "Warning: This command will erase all your exclusion zones.";
    // The whole log of the test in order. The erase warning appears three times, once cancelled
    // and twice confirmed.
    EXPECT_EQ(boxes(), (AoiLines{"Info: ROI(Region Of Interest) must be inside of step&repeated images.",
                              "Info: You already done a conversion from ROI to Exclusion zones.", erase, erase,
                              erase, "Save change: Ok to save, cancel to ignore"}));
    // Cancelled at the question, so the layer still has no areas.
    EXPECT_EQ(d->layer->scan_areas->count, 0);
}

TEST_F(AoiZoneModes, RoiIsRefusedOutsideTheAreasAndWithoutStepAndRepeat)
{
    // An empty area in the layer makes it visible whether leaving the mode replaces the list.
    plist_push(d->layer->scan_areas, aoi_area_new());
    aoi_sr_reset(sr);
    aoi_mode_roi(state, kEventStart, 0, 0);
    plat::expect_box("Info", plat::IDOK);
    // This point is inside the scan area but no image exists, and the message speaks of the
    // images. The next point, at 6000, is outside the area and gets the other message, so the area
    // is tested first.
    aoi_mode_roi(state, kEventPoint, 300 * kAoiMil, 300 * kAoiMil);
    plat::expect_box("Info", plat::IDOK);
    aoi_mode_roi(state, kEventPoint, 6000 * kAoiMil, 300 * kAoiMil);
    EXPECT_EQ(state->command->sub_state, 0);
    // Erase All, then right mouse: no question, the layer keeps its areas
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(kAoiModeRoi);
    plat::expect_box("Warning", plat::IDOK);
    cmd_macro_exec(state, 10559, 1, 0, 0, 0, 0, nullptr);
    // No box is registered for this event, so a question would turn up in the unexpected report.
    aoi_mode_roi(state, kEventBack, 0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(boxes(), (AoiLines{"Info: ROI(Region Of Interest) must be inside of step&repeated images.",
                              "Info: ROI(Region Of Interest) must be inside of scan area.",
                              "Warning: This command will erase all your exclusion zones."}));
    EXPECT_EQ(d->layer->scan_areas->count, 1);
}

// The zones "Mesh EZ" adds cover exactly the scan area outside the master
// and its images (one of them turned a quarter), as shapely measures it.
TEST_F(AoiZoneModes, MeshEzExcludesEverythingOutsideTheImages)
{
    // Relative to its reference point the master spans -100..900 both ways. Turned left that is
    // -900..100 by -100..900, so this image covers 700..1700 by 2000..3000 and overlaps none of
    // the others.
    aoi_sr_add_image(sr, 1600 * kAoiMil, 2100 * kAoiMil, 90.0);
    // Enlarged to 6000 by 4000 mils so that it holds the turned image too. The four images take 4
    // million of its 24 million square mils, which leaves 20 million to be excluded.
    area->rect = box(-500 * kAoiMil, 3500 * kAoiMil, 5500 * kAoiMil, -500 * kAoiMil);
    aoi_mode_zones(state, kEventStart, 0, 0);
    zone(200, 200, 400, 300);  // forgotten with the history
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(kAoiModeZone);
    // Cleared after the zone was drawn, so that the 1 read below comes from the macro.
    aoi_set_changed(0);
    cmd_macro_exec(state, 10558, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(aoi_changed(), 1);
    EXPECT_EQ(d->done->count, 0);
    std::vector<Box> mesh;
    double sum = 0;
    // Turns true once the drawn zone, the first with flag 0, has been passed. This relies on its
    // copies standing before it and the mesh being appended after it.
    bool after_drawn = false;
    AOI_FOR_EACH(AoiZone, z, area->zones) {
        if (after_drawn) {
            EXPECT_EQ(z->flag, 0);
            mesh.push_back(z->rect);
            // Multiplied as doubles, because the areas in design units can exceed the integer
            // range.
            sum += double(z->rect.maxx - z->rect.minx) * double(z->rect.maxy - z->rect.miny);
        }
        after_drawn = after_drawn || z->flag == 0;
    }
    ASSERT_FALSE(mesh.empty());
    // Row 1 is the scan area, row 2 the master and row 3 the reference point. Then come the image
    // rows, which end in 1, and after them the mesh. The script reads images as long as the fourth
    // column is 1 and takes all remaining rows as zones.
    std::string in = aoi_test::rect_lines({area->rect, sr->master});
    in += std::to_string(sr->ref_x) + " " + std::to_string(sr->ref_y) + " 0 0\n";
    AOI_FOR_EACH(AoiSrImage, image, sr->images)
        in += std::to_string(image->x) + " " + std::to_string(image->y) + " " + std::to_string(image->angle) + " 1\n";
    in += aoi_test::rect_lines(mesh);
    const char* script = R"(import sys
from shapely.geometry import box
from shapely.ops import unary_union
from shapely import affinity
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
def rect(r): return box(float(r[0]), float(r[3]), float(r[2]), float(r[1]))
scan, master = rect(rows[0]), rect(rows[1])
rx, ry = float(rows[2][0]), float(rows[2][1])
images, i = [master], 3
while rows[i][3] == '1':
    x, y, a = float(rows[i][0]), float(rows[i][1]), float(rows[i][2])
    images.append(affinity.rotate(affinity.translate(master, x - rx, y - ry), a, origin=(x, y)))
    i += 1
zones = [rect(r) for r in rows[i:]]
outside = scan.difference(unary_union(images))
union = unary_union(zones)
print(outside.area, union.area, union.symmetric_difference(outside).area)
)";
    const std::vector<double> got = aoi_test::oracle(script, in);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(sum, got[0], got[0] * 1e-9);       // the zones' own areas
    EXPECT_NEAR(got[1], got[0], got[0] * 1e-9);    // they do not overlap
    EXPECT_NEAR(got[2], 0.0, got[0] * 1e-9);       // and cover exactly that
    aoi_mode_zones(state, kEventEnd, 0, 0);

    // without step-and-repeat Mesh EZ does nothing
    aoi_sr_reset(sr);
    aoi_zones_clear(area->zones);
    aoi_mode_zones(state, kEventStart, 0, 0);
    aoi_set_state(kAoiStateDefining);
    cmd_macro_exec(state, 10558, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(area->zones->count, 0);
    // The flag was 1 before the mode was left, so 0 here shows both that ending and starting again
    // clears it and that the macro did not set it.
    EXPECT_EQ(aoi_changed(), 0);
    aoi_mode_zones(state, kEventEnd, 0, 0);
}

// ---- registration pin ---------------------------------------------------------

TEST_F(AoiModes, RegistrationPinSnapsToAViaAndGivesTheObjectSnapBack)
{
    Via* via = via_create(state, dsn_via_list(state), 1000 * kAoiMil, 2000 * kAoiMil, nullptr, nullptr);
    ASSERT_NE(via, nullptr);
    d->layer->reg_pin->x = 5 * kAoiMil;
    d->layer->reg_pin->y = 6 * kAoiMil;
    d->layer->reg_pin->format = 4;
    // Off beforehand, so the mode has to switch it on itself and off again at the end.
    app_snap_object_apply(state, 0);
    struct Case {
        const char* label;
        // 0 when no question is expected.
        int answer;      // at "Save change"
        int end_event;   // right mouse, or another command
        std::int32_t x, y;  // the layer's pin afterwards
    };
    // Run in order on the same layer. The OK case comes last because it overwrites the old pin
    // that the first two expect to find.
    const Case cases[] = {
        {"Cancel keeps the old pin", plat::IDCANCEL, kEventBack, 5 * kAoiMil, 6 * kAoiMil},
        {"another command", 0, kEventEnd, 5 * kAoiMil, 6 * kAoiMil},
        {"OK stores the via's centre", plat::IDOK, kEventBack, 1000 * kAoiMil, 2000 * kAoiMil},
    };
    for (const Case& c : cases) {
        // Copies the layer's pin into the working one by hand, since no layer dialog is running to
        // do it.
        d->pin->x = d->layer->reg_pin->x;
        d->pin->y = d->layer->reg_pin->y;
        aoi_mode_reg_pin(state, kEventStart, 0, 0);
        EXPECT_EQ(app_snap_object_on(state), 1) << c.label;
        EXPECT_EQ(prompt(), "Defining Registration Pin...Left mouse to select one, right mouse to exit");
        // Half the snap distance in x and in y is about 0.71 of it along the diagonal, so the
        // click is off the via's centre but still within reach.
        const std::int32_t near = app_snap_distance(state) / 2;
        ASSERT_GT(near, 0);
        // nothing there
        plat::expect_box("Info", plat::IDOK);
        aoi_mode_reg_pin(state, kEventPoint, 3000 * kAoiMil, 3000 * kAoiMil);
        EXPECT_EQ(d->pin->x, d->layer->reg_pin->x) << c.label;
        aoi_mode_reg_pin(state, kEventPoint, 1000 * kAoiMil + near, 2000 * kAoiMil - near);
        // The pin gets the via's centre and not the clicked point, and the cursor is moved there
        // as well.
        EXPECT_EQ(d->pin->x, 1000 * kAoiMil) << c.label;
        EXPECT_EQ(d->pin->y, 2000 * kAoiMil) << c.label;
        EXPECT_EQ(state->session->cursor_x, 1000 * kAoiMil) << c.label;
        EXPECT_EQ(state->session->cursor_y, 2000 * kAoiMil) << c.label;
        if (c.answer)
            plat::expect_box("Save change", c.answer);
        aoi_mode_reg_pin(state, c.end_event, 0, 0);
        EXPECT_EQ(plat::unexpected_report(), "") << c.label;
        EXPECT_EQ(app_snap_object_on(state), 0) << c.label;
        EXPECT_EQ(d->layer->reg_pin->x, c.x) << c.label;
        EXPECT_EQ(d->layer->reg_pin->y, c.y) << c.label;
        // Storing a new position leaves the pin's format alone.
        EXPECT_EQ(d->layer->reg_pin->format, 4) << c.label;
    }
    // Three misses, one for each case, but only two questions: ending by another command does not
    // ask.
    EXPECT_EQ(boxes(), (AoiLines{"Info: Registration pin must be on either pad or via, please pick again.",
                              "Save change: Ok to save, cancel to ignore",
                              "Info: Registration pin must be on either pad or via, please pick again.",
                              "Info: Registration pin must be on either pad or via, please pick again.",
                              "Save change: Ok to save, cancel to ignore"}));
}

// ---- through the command dispatch ---------------------------------------------

std::vector<int> g_aoi_started;  // the commands started, in order

// Stands in for the command switch, notes the id at each start event and passes everything on to
// cmd_switch_a. The note is made before the call, so a command that starts others is listed ahead
// of them.
int aoi_logging_switch(AppState* s, int x, int y, int event)
{
    if (event == kEventStart)
        g_aoi_started.push_back(s->command->id);
    return cmd_switch_a(s, x, y, event);
}

class AoiModeCommand : public AoiModes {
protected:
    // Replaces the bare working data with what a real run of the job set-up needs: a design file
    // name, a machine file, a settings file with existing folders, named layers and an item on the
    // first one.
    void SetUp() override
    {
        AoiModes::SetUp();
        aoi_tables_free();
        // The names are joined without a separator, so home.path() has to end in one.
        const std::string pcb = home.path() + "panel.pcb";
        std::strcpy(state->file_names[kEditorCam], pcb.c_str());
        frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\n");
        jobs = home.path() + "jobs/";
        std::string s = "[Camtek]\ncamtek_sharename=\\\\aoi\\share\ncamtek_def_layup=foil\n"
                        "camtek_def_machinetype=artwork\n";
        // Keys and folder names belong together by position. Each folder is created before its
        // path goes into the settings.
        const char* keys[] = {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir", "camtek_output_dir"};
        const char* dirs[] = {"aoi", "jobs", "pcb", "out"};
        for (int i = 0; i < 4; ++i) {
            const std::string dir = home.path() + dirs[i];
            path_create_dir(dir.c_str());
            s += std::string(keys[i]) + "=" + dir + "\n";
        }
        frame_test::write_file(path_settings_file(), s);
        for (int n = 0; n < 2; ++n)
            lyr_change_name(lyr_find(state->current_list, n), n ? "Bottom" : "Top");
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 4000 * kAoiMil, 3000 * kAoiMil, 0);
        DrawAttr attr{lyr_find(state->current_list, 0), -1, 0, 0};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
        // Marks the last command as finished, so that cmd_start can begin a new one; while a mode
        // of the job set-up is open, done reads 0.
        state->command->id = 0;
        state->command->done = 1;
        // The list is global and would otherwise still hold the commands of an earlier test.
        g_aoi_started.clear();
        cmd_dispatch_reset();
        cmd_route_set_switches(aoi_logging_switch, nullptr);
    }
    void TearDown() override
    {
        // The switch is global as well. It is taken out before the base class shuts the design
        // down, so later tests do not run through the logger.
        cmd_route_set_switches(nullptr, nullptr);
        cmd_dispatch_reset();
        AoiModes::TearDown();
    }
    // New Job, the pin mode of job layer 1 with the given orientation
    void enter_pin_mode(int rotation, int mirror)
    {
        plat::expect_file("Create a job", {jobs + "panel.job"});
        plat::expect_dialog("JOB_SETUP", {plat::ui::call([=](plat::HWND) {
                                              AoiLayer* l = aoi_job_layer_at(aoi_job(), 1);
                                              l->scan_area_defined = 1;
                                              l->rotation = rotation;
                                              l->mirror = mirror;
                                          }),
                                          plat::ui::click(103)});
        plat::expect_dialog("SEL_LAYER_SETUP", {plat::ui::select(402, 0), plat::ui::click(403)});
        plat::expect_dialog("LAYER_SETUP", {plat::ui::click(113)});
        cmd_start(state, 670);
    }
    // Keeps only the ids that the cases compare, 418 and 431 to 433, in the order they were
    // started, and so leaves out the job set-up's own 670.
    std::vector<int> view_commands() const
    {
        std::vector<int> v;
        for (int id : g_aoi_started)
            if (id == 418 || (id >= 431 && id <= 433))
                v.push_back(id);
        return v;
    }
    std::string jobs;
};

// Enters the pin mode with two orientations, checks the commands that turn the view, then leaves
// and checks that the view is straight again.
TEST_F(AoiModeCommand, TheModeTurnsTheViewAndLeavingTurnsItBack)
{
    struct Case {
        const char* label;
        int rotation, mirror;
        std::vector<int> commands;
        int view_rotation;
    };
    // The first case turns by 90 degrees and mirrors. The second has no rotation of its own, but
    // an X mirror is shown as a half turn plus the same mirror, which is why 432 comes before 418
    // and the view stands at 180.
    const Case cases[] = {
        {"90 Rot, Y Mirror", 2, 2, {431, 418}, 90},
        {"0 Rot, X Mirror", 0, 1, {432, 418}, 180},
    };
    for (const Case& c : cases) {
        g_aoi_started.clear();
        enter_pin_mode(c.rotation, c.mirror);
        EXPECT_EQ(plat::unexpected_report(), "") << c.label;
        ASSERT_EQ(aoi_mode(), kAoiModeRegPin) << c.label;
        EXPECT_EQ(aoi_state(), kAoiStateDefining) << c.label;
        EXPECT_EQ(view_commands(), c.commands) << c.label;
        EXPECT_EQ(state->settings->view_rotation, c.view_rotation) << c.label;
        EXPECT_EQ(state->settings->view_mirror, 1) << c.label;
        // The view commands ran in between; the job set-up is the current command again and still
        // open.
        EXPECT_EQ(state->command->id, 670) << c.label;
        EXPECT_EQ(state->command->done, 0) << c.label;
        // right mouse without a change: back to the layer dialog
        plat::expect_dialog("JOB_SETUP", {plat::ui::click(107)});
        // The check runs inside the dialog, so the view has to be turned back before the dialog
        // appears and not just when the command ends.
        plat::expect_dialog("LAYER_SETUP", {plat::ui::call([&](plat::HWND) {
                                                EXPECT_EQ(state->settings->view_rotation, 0) << c.label;
                                                EXPECT_EQ(state->settings->view_mirror, 0) << c.label;
                                            }),
                                            plat::ui::click(116)});
        plat::expect_dialog("CAMTEK_EXIT", {plat::ui::check(703), plat::ui::click(701)});
        cmd_event(state, 0, 0, kEventBack);
        EXPECT_EQ(plat::unexpected_report(), "") << c.label;
        // The set-up has to be closed completely, or the next case could not start it again.
        EXPECT_EQ(aoi_setup_idle(), 1) << c.label;
    }
}

// The snap is off before the mode and on during it. Being ended from outside has to restore it
// too, and has to unlock the menu and leave the set-up idle.
TEST_F(AoiModeCommand, AnotherCommandEndingThePinModeRestoresTheObjectSnap)
{
    app_snap_object_apply(state, 0);
    enter_pin_mode(0, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(aoi_mode(), kAoiModeRegPin);
    EXPECT_EQ(app_snap_object_on(state), 1);
    // a command that is not transparent ends the job set-up
    cmd_start(state, 189);  // a command with nothing to do
    EXPECT_EQ(app_snap_object_on(state), 0);
    EXPECT_EQ(aoi_setup_idle(), 1);
    EXPECT_EQ(state->settings->menu_locked, 0);
}


// The scan-area steps of a scripted job set-up: points and toolbar buttons
// through the command dispatch, "Save change", the layer dialog's OK and
// "Save current job."; the job file read back by python's configparser.
TEST_F(AoiModeCommand, ScanAreasOfAScriptedJobSetupReachTheJobFile)
{
    frame_test::write_file(home.file("camtek.ini"), "[Runtime Parameters]\na=[N]5,6\n[Frame Parameters]\n"
                                                    "FRAME_WIDTH = 1000\nFRAME_HEIGHT = 1000\n"
                                                    "[Resolutions-Magnifications]\nMAG7 = 1000\n");
    plat::expect_file("Create a job", {jobs + "panel.job"});
    plat::expect_dialog("JOB_SETUP", {plat::ui::click(103)});
    plat::expect_dialog("SEL_LAYER_SETUP", {plat::ui::select(402, 0), plat::ui::click(403)});
    plat::expect_dialog("LAYER_SETUP", {plat::ui::click(111)});
    cmd_start(state, 670);
    // The command stays open in this mode; if another one were active, the points below would go
    // astray.
    ASSERT_EQ(aoi_mode(), kAoiModeScanArea);
    auto point = [&](int x, int y) { cmd_event(state, x * kAoiMil, y * kAoiMil, kEventPoint); };
    auto area = [&](int x1, int y1, int x2, int y2) {
        point(x1, y1);
        point(x2, y2);
    };
    // the toolbar's buttons post their macro command with the mode set aside
    auto button = [&](int value) { ui_toolbar_post(state, 10552, value, 0, 0, 0, 0, nullptr, 1); };
    // Two undos and one redo leave the first two of these three areas; the one at 2000 in y does
    // not return.
    area(0, 0, 1500, 1500);
    area(2000, 0, 3500, 1500);
    area(0, 2000, 1500, 3000);
    button(kAoiActUndo);
    button(kAoiActUndo);
    button(kAoiActRedo);
    plat::expect_box("Invalid scan area", plat::IDOK);
    // Begins one mil inside the second area, 2000..3500, and is refused. The next one begins at
    // 3500, on the edge, and is accepted as the third.
    area(3499, 1000, 3800, 1200);  // into the second area
    area(3500, 1000, 3800, 1200);  // on its edge
    button(kAoiSubAlign);
    // The third area is only 300 by 200 mils, so one frame covers it, and the click makes column
    // 1, row 1 the alignment frame.
    point(3700, 1100);
    std::vector<int> aligned;
    // Packs column and row into one number: (1, 1) gives 11, and no alignment frame gives 0.
    AOI_FOR_EACH(AoiScanArea, a, aoi_setup_data()->areas)
        aligned.push_back(a->align_frame[0] * 10 + a->align_frame[1]);
    EXPECT_EQ(aligned, (std::vector<int>{0, 0, 11}));
    button(kAoiSubDelete);
    point(3700, 1100);  // the area with the alignment frame
    // Copied out before the mode is left, because the working list is emptied then.
    std::vector<Box> drawn;
    AOI_FOR_EACH(AoiScanArea, a, aoi_setup_data()->areas)
        drawn.push_back(a->rect);
    ASSERT_EQ(drawn.size(), 2u);
    plat::expect_box("Save change", plat::IDOK);
    plat::expect_dialog("JOB_SETUP", {plat::ui::click(107)});
    plat::expect_dialog("LAYER_SETUP", {plat::ui::click(114)});
    plat::expect_dialog("CAMTEK_EXIT", {plat::ui::click(701)});
    plat::expect_box("File save", plat::IDOK);  // the design's path is the machine's
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);

    // The input file holds only the job file's path. The job file's first line is skipped, as
    // configparser reads from the second. The output is the number of shapes, then six numbers for
    // each of the two shapes: four for the rectangle and two for the alignment frame, 13 in all.
    const char* script = R"(import sys, configparser
lines = open(sys.argv[1]).read().splitlines()
text = open(lines[0].strip()).read().splitlines()
c = configparser.ConfigParser()
c.optionxform = str
c.read_string('\n'.join(text[1:]))
print(c['LAYER1']['NumShapes'])
for m in (1, 2):
    s = c['LAYER1SHAPE%d' % m]
    print(' '.join(s['Shape Rect'].split(',')), s['AlignFrameX'], s['AlignFrameY'])
)";
    const std::vector<double> got = aoi_test::oracle(script, jobs + "panel.job\n");
    // Built in the same order as the script prints: minx, maxy, maxx, miny, then the alignment
    // frame. Deleting the aligned third area gave the mark back to the first, so that one has 1, 1
    // and the second 0, 0.
    std::vector<double> want = {2};
    for (std::size_t m = 0; m < 2; ++m) {
        for (std::int32_t v : {drawn[m].minx, drawn[m].maxy, drawn[m].maxx, drawn[m].miny})
            want.push_back(v);
        want.push_back(m == 0 ? 1 : 0);
        want.push_back(m == 0 ? 1 : 0);
    }
    EXPECT_EQ(got, want);
    // the two areas left are the first two drawn
    EXPECT_EQ(drawn[0].minx, 0);
    EXPECT_EQ(drawn[1].minx, 2000 * kAoiMil);
}


// The scripted job set-up on the sample board: Board Setup cancelled and
// then set to Panel and Core, scan areas of layer 1 drawn and saved, the
// layer dialog confirmed, layer 2's set-up copied to layers 1 and 3, and the
// job saved. The job file, read by python's configparser from its second
// line (the design's path masked), equals the golden dump.
TEST_F(AoiModeCommand, ScriptedJobSetupOnTheSampleBoardWritesTheGoldenJob)
{
    // the runtime parameters run to the end of the file
    frame_test::write_file(home.file("camtek.ini"), "[Frame Parameters]\nFRAME_WIDTH = 1000\nFRAME_HEIGHT = 1000\n"
                                                    "[Resolutions-Magnifications]\nMAG7 = 2000\nMAG10 = 1000\n"
                                                    "[Runtime Parameters]\na=[N]5,6\n");
    const std::string board = home.path() + "demo.pcb";
    // The board is copied into the test's own folder, so the source tree's example is not the file
    // being worked on.
    frame_test::write_file(board, frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb"));
    ASSERT_EQ(file_open_design(state, board.c_str()), 1);
    // Opening the design is over; the command state is put back to finished, as SetUp left it,
    // before the job set-up starts.
    state->command->id = 0;
    state->command->done = 1;
    using plat::ui::call;
    using plat::ui::check;
    using plat::ui::click;
    using plat::ui::select;
    struct Before {
        int machine_type, layup, resolution;
    };
    // Filled by the first step of the job dialog and read by its later steps. It is captured by
    // reference, which holds because these steps run inside cmd_start below.
    std::vector<Before> before;
    // Takes a snapshot of the three values that Board Setup can change, for each layer of the
    // current job.
    auto layers = [] {
        std::vector<Before> v;
        AOI_FOR_EACH(AoiLayer, l, aoi_job()->layers)
            v.push_back({l->machine_type, l->layup, l->resolution});
        return v;
    };
    plat::expect_file("Create a job", {jobs + "demo.job"});
    // The dialog's steps alternate with Board Setup, which 102 opens twice. After the first,
    // cancelled run the machine types must equal the snapshot. After the second each layer has
    // machine type 1 and layup 1, and a resolution different from before.
    plat::expect_dialog("JOB_SETUP", {call([&](plat::HWND) { before = layers(); }), click(102),
                                      call([&](plat::HWND) {
                                          const std::vector<Before> now = layers();
                                          // A failed ASSERT leaves only this lambda, not the test.
                                          // It is here to keep the loop from indexing past the
                                          // snapshot.
                                          ASSERT_EQ(now.size(), before.size());
                                          for (std::size_t i = 0; i < now.size(); ++i)
                                              EXPECT_EQ(now[i].machine_type, before[i].machine_type) << i;
                                      }),
                                      click(102), call([&](plat::HWND) {
                                          const std::vector<Before> now = layers();
                                          ASSERT_GE(now.size(), 3u);
                                          for (std::size_t i = 0; i < now.size(); ++i) {
                                              EXPECT_EQ(now[i].machine_type, 1) << i;
                                              EXPECT_EQ(now[i].layup, 1) << i;
                                              EXPECT_NE(now[i].resolution, before[i].resolution) << i;
                                          }
                                      }),
                                      click(103)});
    // Makes the same choices as the next run but closes with 806, which discards them; the second
    // run closes with 805 and applies them.
    plat::expect_dialog("GENERAL_JOB_SETUP", {check(802), check(804), click(806)});
    plat::expect_dialog("GENERAL_JOB_SETUP", {check(802), check(804), click(805)});
    plat::expect_dialog("SEL_LAYER_SETUP", {select(402, 0), click(403)});
    plat::expect_dialog("LAYER_SETUP", {click(111)});
    cmd_start(state, 670);
    EXPECT_EQ(plat::unexpected_report(), "");
    ASSERT_EQ(aoi_mode(), kAoiModeScanArea);

    auto point = [&](int x, int y) { cmd_event(state, x * kAoiMil, y * kAoiMil, kEventPoint); };
    auto area = [&](int x1, int y1, int x2, int y2) {
        point(x1, y1);
        point(x2, y2);
    };
    auto button = [&](int value) { ui_toolbar_post(state, 10552, value, 0, 0, 0, 0, nullptr, 1); };
    // From here the drawing repeats the steps of the test above and again leaves the first two
    // areas, with the alignment frame in the first.
    area(0, 0, 1500, 1500);
    area(2000, 0, 3500, 1500);
    area(0, 2000, 1500, 3000);
    button(kAoiActUndo);
    button(kAoiActUndo);
    button(kAoiActRedo);
    plat::expect_box("Invalid scan area", plat::IDOK);
    area(3499, 1000, 3800, 1200);  // into the second area
    area(3500, 1000, 3800, 1200);  // on its edge
    button(kAoiSubAlign);
    point(3700, 1100);
    button(kAoiSubDelete);
    point(3700, 1100);  // the area with the alignment frame
    // The answers for everything that follows the right mouse button are registered before the
    // event, because the whole chain up to the saved file runs inside that one cmd_event call.
    plat::expect_box("Save change", plat::IDOK);
    // These steps run after the layer dialog has been confirmed, as the setup_confirmed check
    // needs. Only then does 105 open the copying of set-ups, and 107 goes on to the exit.
    plat::expect_dialog("JOB_SETUP", {call([&](plat::HWND) {
                                          // layer 1 as confirmed, before layer 2's set-up replaces it
                                          const AoiLayer* l = aoi_job_layer_at(aoi_job(), 1);
                                          EXPECT_EQ(numbers(l->scan_areas), (std::vector<int>{1, 2}));
                                          EXPECT_EQ(l->scan_area_defined, 1);
                                          EXPECT_EQ(l->setup_confirmed, 1);
                                      }),
                                      click(105), click(107)});
    // Looks at the layer the dialog is editing: the areas saved from the mode are already in it,
    // with the alignment frame in the first only.
    plat::expect_dialog("LAYER_SETUP", {call([&](plat::HWND) {
                                            const ListHead* a = aoi_layer_dialog_layer()->scan_areas;
                                            EXPECT_EQ(numbers(a), (std::vector<int>{1, 2}));
                                            EXPECT_EQ(aligns(a), (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
                                        }),
                                        click(114)});
    // Entry 1 of the source list, counted from 0, is layer 2.
    plat::expect_dialog("COPY_SETUP_SOURCE", {select(202, 1), click(203)});
    // the targets 1 and 3: the first two entries of the list without 2
    plat::expect_dialog("COPY_SETUP_TARGET", {click(306), call([](plat::HWND dlg) {
                                                  for (int i : {0, 1})
                                                      plat::SendDlgItemMessage(dlg, 303, plat::LB_SETSEL, 1, i);
                                              }),
                                              click(301)});
    plat::expect_dialog("CAMTEK_EXIT", {click(701)});
    plat::expect_box("File save", plat::IDOK);  // the design's path is the machine's
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(aoi_setup_idle(), 1);

    // Opened with newline='' and split at CRLF, so the check depends on the job file's real line
    // ends. Interpolation is off so that a percent sign in a value is read as it stands. The
    // folder of PCB_PATH is masked because it lies in the test's own folder. The dump is written
    // next to the job file, and the section count is printed only to give the oracle a number.
    const char* script = R"(import sys, configparser
path = open(sys.argv[1]).read().split('\n')[0]
text = open(path, newline='').read().split('\r\n')
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c.read_string('\n'.join(text[1:]))
out = open(path + '.dump', 'w')
for section in c.sections():
    for key, value in c[section].items():
        if key == 'PCB_PATH':
            value = '<pcb folder>\\' + value.split('\\')[-1]
        out.write('%s.%s=%s\n' % (section, key, value))
print(len(c.sections()))
)";
    const std::vector<double> got = aoi_test::oracle(script, jobs + "demo.job\n");
    // One number means the script reached its end, so the dump read next is complete.
    ASSERT_EQ(got.size(), 1u);
    const std::string dump = frame_test::read_file(jobs + "demo.job.dump");
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/inspect/scripted_job.txt";
    // KORVEL_AOI_GOLDEN names a folder to write a new dump into, for review
    if (const char* dir = std::getenv("KORVEL_AOI_GOLDEN"))
        frame_test::write_file(std::string(dir) + "/scripted_job.txt", dump);
    // Compared as whole text, so the order of sections and keys counts as well as the values. The
    // comparison also runs when a new dump has been written out.
    EXPECT_EQ(dump, frame_test::read_file(golden));
}

}  // namespace
