// Where steps land: relations of step-and-repeat images, placements of the
// chosen step and of nested images (PCB and panel), cycles and the cap on
// placements, and a panel's board images as the panel editor's step images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "odb/odb_step.h"
#include "odb/odb_text.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "odb_test_util.h"

namespace {

// Step lists are built in memory, placed with odb_place_steps, and the resulting placements
// compared with origins worked out by hand. A test adds steps to an OdbStepJob, links them by name
// through repeats, and only then calls place(), which builds both the parent and child relations
// and the placements. The job also owns the error log and the four lists that placements point to.
// Panel images are a second stage: make_panel_images runs after place() and fills a separate panel
// model.
struct OdbStepImageSpec {
    const char* name;
    double x, y, dx, dy;
    // Image (i, j) sits at x + i * dx, y + j * dy, so one repeat stands for nx * ny images.
    int nx, ny;
    // Degrees clockwise, as ODB++ counts them.
    int angle = 0;
    int mirror = 0;
};

// A job's step list built by hand.
struct OdbStepJob {
    OdbRecordList steps;
    OdbErrorLog log;
    // These stay empty; the tests compare only their addresses, to see which pair a placement was
    // given.
    ListHead design_items{}, design_pads{}, panel_items{}, panel_pads{};

    // Datums are in inches. The returned pointer is the one held in the list, so a test can still
    // inspect the step after placing.
    OdbStep* add(const char* name, double datum_x = 0, double datum_y = 0)
    {
        auto* step = new OdbStep(name);
        step->header.x_datum = datum_x;
        step->header.y_datum = datum_y;
        steps.Add(step);
        return step;
    }
    // The repeat names its step as text, so that step may be added before or after this call, as
    // long as it is there when place() runs.
    static void repeat(OdbStep* step, const OdbStepImageSpec& spec)
    {
        auto* r = new OdbStepRepeat;
        r->name.assign(spec.name);
        r->x = spec.x;
        r->y = spec.y;
        r->dx = spec.dx;
        r->dy = spec.dy;
        r->nx = spec.nx;
        r->ny = spec.ny;
        r->angle = spec.angle;
        r->mirror = std::uint8_t(spec.mirror);
        step->header.repeats.Add(r);
    }
    // The order matters, as the braces fill the fields by position: design items and pads, then
    // panel items and pads.
    OdbPlaceTargets targets() { return {&design_items, &design_pads, &panel_items, &panel_pads}; }
    // An empty name suits a job with a single step; a nonzero panel keeps the chosen board out of
    // the flattened panel.
    int place(const char* chosen, int panel) { return odb_place_steps(&steps, chosen, panel, targets(), &log); }
};

struct OdbStepPlaced {
    // The origin in inches, not in database units.
    double x, y;
    // In the flattened cases here target 1 is the design, kind 1 the chosen step itself and kind 2
    // an image reached through a repeat.
    int target, kind, mirror, rotation;
};

std::vector<OdbStepPlaced> odb_step_placed(const OdbStep* step)
{
    std::vector<OdbStepPlaced> out;
    for (const OdbPlacement* p = step->first_placement(); p; p = OdbStep::next_placement(p))
        out.push_back({p->origin[0], p->origin[1], p->target, p->kind, p->mirror, p->rotation});
    return out;
}

// Order counts as well as position. A size mismatch leaves only this helper, not the calling test,
// and keeps the loop from indexing past the shorter list.
void odb_step_expect_origins(const OdbStep* step, const std::vector<std::pair<double, double>>& expected)
{
    const std::vector<OdbStepPlaced> placed = odb_step_placed(step);
    ASSERT_EQ(expected.size(), placed.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(expected[k].first, placed[k].x, 1e-9);
        EXPECT_NEAR(expected[k].second, placed[k].y, 1e-9);
    }
}

}  // namespace

TEST(OdbStepPlace, OneStepLandsAtItsDatum)
{
    OdbStepJob job;
    OdbStep* only = job.add("pcb", 0.25, 0.5);
    // The origin is set apart from the datum to show that they go to different places: the datum
    // becomes the placement's origin, while the step's origin enters the transform negated.
    only->header.x_origin = 1;
    EXPECT_EQ(1, job.place("", 0));
    ASSERT_EQ(1, only->placements.count());
    const OdbPlacement* p = only->first_placement();
    EXPECT_DOUBLE_EQ(0.25, p->origin[0]);
    EXPECT_EQ(to_db(0.5), p->origin_y);
    EXPECT_EQ(1, p->target);
    EXPECT_EQ(1, p->kind);
    EXPECT_EQ(&job.design_items, p->items);
    EXPECT_EQ(&job.design_pads, p->pads);
    EXPECT_EQ(-12700000, p->transform->dx);  // the negated origin
    EXPECT_TRUE(only->is_placed());
    EXPECT_FALSE(only->is_panel_placed());
}

TEST(OdbStepPlace, PanelFlattenedPlacesSixBoards)
{
    OdbStepJob job;
    OdbStep* panel = job.add("panel");
    OdbStep* pcb = job.add("pcb");
    OdbStep* spare = job.add("coupon");
    // The repeat says PCB and the step is pcb, and below Panel chooses panel, so names must match
    // without regard to case.
    OdbStepJob::repeat(panel, {"PCB", 0.5, 0.5, 1, 2, 2, 3});
    EXPECT_EQ(1, job.place("Panel", 0));
    // Relations count repeats, not images: one repeat of 2 by 3 images makes one parent and one
    // child entry.
    ASSERT_EQ(1, pcb->parents.count());
    ASSERT_EQ(1, panel->children.count());
    odb_step_expect_origins(panel, {{0, 0}});
    // The y index runs fastest. The last image is at 0.5 + 1 * 1 = 1.5 and 0.5 + 2 * 2 = 4.5.
    odb_step_expect_origins(pcb, {{0.5, 0.5}, {0.5, 2.5}, {0.5, 4.5}, {1.5, 0.5}, {1.5, 2.5}, {1.5, 4.5}});
    for (const OdbStepPlaced& p : odb_step_placed(pcb)) {
        EXPECT_EQ(1, p.target);
        EXPECT_EQ(2, p.kind);
    }
    // a step nothing places gets a placement without target
    ASSERT_EQ(1, spare->placements.count());
    EXPECT_FALSE(spare->is_placed());
    EXPECT_EQ(nullptr, spare->first_placement()->items);
}

TEST(OdbStepPlace, PanelModeKeepsTheBoardOutAndMakesStepImages)
{
    OdbStepJob job;
    OdbStep* panel = job.add("panel", 0, 0);
    OdbStep* pcb = job.add("pcb", 0.1, 0.2);
    OdbStepJob::repeat(panel, {"pcb", 0.5, 0.5, 1, 2, 2, 3});
    EXPECT_EQ(1, job.place("pcb", 1));
    // the board once in the design, at its negated datum; not flattened into the panel
    odb_step_expect_origins(pcb, {{-0.1, -0.2}});
    EXPECT_EQ(1, pcb->first_placement()->target);
    EXPECT_TRUE(panel->is_panel_placed());
    EXPECT_EQ(&job.panel_items, panel->first_placement()->items);
    EXPECT_TRUE(pcb->is_board_in_panel());

    PanelModel* model = pnl_model_new(nullptr);
    ASSERT_NE(nullptr, model);
    // Needs the panel relation that place() has just set up; the repeat's six images become six
    // step images, though the board itself was placed once.
    EXPECT_EQ(1, make_panel_images(nullptr, model, pcb, &job.log));
    ASSERT_EQ(6, pnl_image_count(model));
    EXPECT_EQ(1, model->images_changed);
    // the board's datum lands on each image position
    const double xs[] = {0.5, 0.5, 0.5, 1.5, 1.5, 1.5};
    const double ys[] = {0.5, 2.5, 4.5, 0.5, 2.5, 4.5};
    // The count asserted above keeps k inside the two arrays of six.
    int k = 0;
    for (StepImage* image = pnl_first_image(model); image; image = image->next, ++k) {
        SCOPED_TRACE(k);
        // The image location is where the board's zero point goes, so the datum is subtracted: 0.5
        // - 0.1 = 0.4 inch for the first image.
        EXPECT_EQ(to_db(xs[k] - 0.1), image->loc_x);
        EXPECT_EQ(to_db(ys[k] - 0.2), image->loc_y);
        EXPECT_EQ(0, image->mirror);
        EXPECT_DOUBLE_EQ(0, image->angle);
    }
    pnl_model_free(model);
}

TEST(OdbStepPlace, TurnedImageLandsItsDatumOnThePosition)
{
    OdbStepJob job;
    OdbStep* panel = job.add("panel");
    OdbStep* pcb = job.add("pcb", 1, 0);
    OdbStepJob::repeat(panel, {"pcb", 2, 0, 0, 0, 1, 1, 90});
    EXPECT_EQ(1, job.place("panel", 0));
    ASSERT_EQ(1, pcb->placements.count());
    const OdbPlacement* p = pcb->first_placement();
    // The clockwise 90 is stored as its counterclockwise equal, 360 - 90 = 270.
    EXPECT_EQ(270, p->rotation);
    // the datum (1, 0) mapped by the transform, plus the origin, is (2, 0)
    const DbPoint datum = p->transform->apply(DbPoint{to_db(1), 0}, DbPoint{p->origin_x, p->origin_y});
    EXPECT_EQ(to_db(2), datum.x);
    EXPECT_EQ(0, datum.y);
    // clockwise ODB++ angles: (1, 0) turns to (0, -1)
    const DbPoint unit = p->transform->apply(DbPoint{100, 0});
    EXPECT_EQ(0, unit.x);
    EXPECT_EQ(-100, unit.y);
}

TEST(OdbStepPlace, ThreeLevelsAndMirroredImagesInMirroredPlacements)
{
    OdbStepJob job;
    OdbStep* panel = job.add("panel");
    OdbStep* sub = job.add("sub");
    OdbStep* pcb = job.add("pcb");
    // Two mirrored sub-panels, at x = 0 and x = 5.
    OdbStepJob::repeat(panel, {"sub", 0, 0, 5, 0, 2, 1, 0, 1});
    // Within a sub-panel the boards are at x = 1, and the sub-panel's mirror turns that into -1:
    // the boards land at 0 - 1 = -1 and 5 - 1 = 4, with y = 0, 1, 2 unchanged.
    OdbStepJob::repeat(sub, {"pcb", 1, 0, 0, 1, 1, 3, 0, 1});
    EXPECT_EQ(1, job.place("panel", 0));
    const std::vector<OdbStepPlaced> subs = odb_step_placed(sub);
    ASSERT_EQ(2u, subs.size());
    EXPECT_EQ(1, subs[0].mirror);
    const std::vector<OdbStepPlaced> boards = odb_step_placed(pcb);
    ASSERT_EQ(6u, boards.size());  // once per image of every level
    for (const OdbStepPlaced& b : boards) {
        EXPECT_EQ(0, b.mirror);  // mirrored twice
        EXPECT_EQ(2, b.kind);
    }
    // inside the mirrored sub-panel, x runs the other way
    odb_step_expect_origins(pcb, {{-1, 0}, {-1, 1}, {-1, 2}, {4, 0}, {4, 1}, {4, 2}});
}

TEST(OdbStepPlace, StepReachedThroughTwoParentsIsPlacedOncePerPath)
{
    OdbStepJob job;
    OdbStep* panel = job.add("panel");
    OdbStep* left = job.add("left");
    OdbStep* right = job.add("right");
    OdbStep* pcb = job.add("pcb");
    OdbStepJob::repeat(panel, {"left", 0, 0, 0, 0, 1, 1});
    OdbStepJob::repeat(panel, {"right", 10, 0, 0, 0, 1, 1});
    OdbStepJob::repeat(left, {"pcb", 1, 1, 0, 0, 1, 1});
    OdbStepJob::repeat(right, {"pcb", 2, 2, 0, 0, 1, 1});
    EXPECT_EQ(1, job.place("panel", 0));
    // Offsets add up along each path: (0, 0) + (1, 1) through left, and (10, 0) + (2, 2) = (12, 2)
    // through right.
    odb_step_expect_origins(pcb, {{1, 1}, {12, 2}});
}

TEST(OdbStepPlace, CycleAndHugeArraysEndWithALoggedError)
{
    {
        OdbStepJob job;
        OdbStep* a = job.add("a");
        OdbStep* b = job.add("b");
        OdbStepJob::repeat(a, {"b", 1, 0, 0, 0, 1, 1});
        OdbStepJob::repeat(b, {"a", 0, 1, 0, 0, 1, 1});
        // Following b back to a would never end, so placing reports failure, with one logged error
        // and a single placement left on each step.
        EXPECT_EQ(0, job.place("a", 0));
        EXPECT_EQ(1, job.log.error_count());
        EXPECT_EQ(1, a->placements.count());
        EXPECT_EQ(1, b->placements.count());
    }
    {
        OdbStepJob job;
        OdbStep* self = job.add("panel");
        job.add("pcb");
        // The shortest cycle, a step that repeats itself.
        OdbStepJob::repeat(self, {"panel", 0, 0, 1, 1, 2, 2});
        EXPECT_EQ(0, job.place("panel", 0));
        EXPECT_EQ(1, job.log.error_count());
        EXPECT_EQ(1, self->placements.count());
    }
    {
        OdbStepJob job;
        OdbStep* panel = job.add("panel");
        OdbStep* pcb = job.add("pcb");
        // 100000 * 100000 is ten billion images, more than a 32-bit count can hold.
        OdbStepJob::repeat(panel, {"pcb", 0, 0, 1, 1, 100000, 100000});
        EXPECT_EQ(0, job.place("panel", 0));
        EXPECT_EQ(1, job.log.error_count());
        EXPECT_EQ(1, pcb->placements.count());  // only the placement without target
        EXPECT_FALSE(pcb->is_placed());
        PanelModel* model = pnl_model_new(nullptr);
        // A log of its own, so the error counted below comes from make_panel_images and not from
        // the earlier place().
        OdbErrorLog log;
        EXPECT_EQ(0, make_panel_images(nullptr, model, pcb, &log));
        // The refusal is complete: no part of the array is left in the model.
        EXPECT_EQ(0, pnl_image_count(model));
        EXPECT_EQ(1, log.error_count());
        pnl_model_free(model);
    }
}
