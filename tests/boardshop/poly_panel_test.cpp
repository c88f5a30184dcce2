// The panel model: the panel box and the step-array calculation, step
// images (transform, boxes, outline, display items, ids, the journal), the
// array builder and auto-calculation, and the "*PE_SETTINGS" section and
// "Defaults.pan".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design_fixture.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

// Coordinates count 12700000 units to the inch, so 50 mil, the smallest step used by the
// calculations below, is 635000 units.
constexpr std::int32_t kPnlInch = 12700000;

// Starts from the defaults of pnl_params_init, which the tests rely on: the spacing is a gap
// between images, the counts are calculated from it, and one border applies to the four sides.
PanelParams pnl_test_params(std::int32_t w, std::int32_t h)
{
    PanelParams p{};
    pnl_params_init(&p);
    p.width = w;
    p.height = h;
    return p;
}

// Prints left, top, right, bottom, the same order as a Box initialiser, so an expected text can be
// compared with a Box literal directly.
std::string pnl_box_text(const Box& b)
{
    return std::to_string(b.minx) + "," + std::to_string(b.maxy) + "," + std::to_string(b.maxx) + "," +
           std::to_string(b.miny);
}

TEST(PanelParamsCalc, PanelBoxIsAtTheOriginUnlessTooLargeThenCentred)
{
    // A side of 715000000 or more centres the box on both axes, even if the other side is small.
    // Halving drops the odd unit: a height of 801 gives 400 and -400, so the centred box is 800
    // high.
    struct Row {
        const char* name;
        std::int32_t w, h;
        const char* box;
    } rows[] = {
        {"empty panel", 0, 0, "0,0,0,0"},
        {"ten by eight", 1000, 800, "0,800,1000,0"},
        {"width at the limit", 715000000, 801, "-357500000,400,357500000,-400"},
        {"height above the limit", 1001, 715000001, "-500,357500000,500,-357500000"},
    };
    for (const Row& r : rows) {
        const PanelParams p = pnl_test_params(r.w, r.h);
        EXPECT_EQ(pnl_box_text(pnl_panel_box(&p)), r.box) << r.name;
    }
    // A null parameter block gives an empty box and is not an error.
    EXPECT_EQ(pnl_box_text(pnl_panel_box(nullptr)), "0,0,0,0");
}

TEST(PanelParamsCalc, BordersAreUniformUntilTheyDiffer)
{
    PanelParams p = pnl_test_params(1000, 800);
    p.border = 10;
    p.border_left = 1;
    p.border_top = 2;
    p.border_right = 3;
    p.border_bottom = 4;
    // With the uniform border of 10 the four separate values are ignored: 1000 - 10 = 990 on the
    // right and 800 - 10 = 790 at the top.
    EXPECT_EQ(pnl_box_text(pnl_inner_box(&p)), "10,790,990,10");
    EXPECT_EQ(pnl_border_sums(&p).x, 20);
    // The flag switches to the separate borders. The right edge becomes 1000 - 3 = 997 and the top
    // 800 - 2 = 798; the sums are left plus right, 1 + 3 = 4, and top plus bottom, 2 + 4 = 6.
    p.borders_differ = 1;
    EXPECT_EQ(pnl_box_text(pnl_border_margins(&p)), "1,2,3,4");
    EXPECT_EQ(pnl_box_text(pnl_inner_box(&p)), "1,798,997,4");
    EXPECT_EQ(pnl_border_sums(&p).x, 4);
    EXPECT_EQ(pnl_border_sums(&p).y, 6);
}

// The counts follow from the spacing.
TEST(PanelParamsCalc, ComputedCopies)
{
    // With use_space_between the spacing is a gap: two 3 in images and a 1 in gap take 7 in, and a
    // third would need 11. Without it the spacing is the pitch itself: (10 - 3) / 2 + 1 = 4.5, so
    // 4 images fit, overlapping each other.
    struct Row {
        const char* name;
        std::int32_t panel, image, spacing;
        int use_space_between, rotation;
        std::int32_t outline_w;
        std::int32_t nx, ny;
    } rows[] = {
        {"3 in images on a 10 in panel", 10 * kPnlInch, 3 * kPnlInch, 0, 1, 0, 3 * kPnlInch, 3, 3},
        {"a gap of 1 in", 10 * kPnlInch, 3 * kPnlInch, kPnlInch, 1, 0, 3 * kPnlInch, 2, 2},
        {"a pitch of 2 in", 10 * kPnlInch, 3 * kPnlInch, 2 * kPnlInch, 0, 0, 3 * kPnlInch, 4, 4},
        // a zero step leaves one image on its axis
        {"a zero step", 10 * kPnlInch, 3 * kPnlInch, 0, 0, 0, 3 * kPnlInch, 1, 1},
        // a pitch of one unit: far more images than the panel holds, the
        // image already above 50 mil: the largest count (10 in / 50 mil + 1)
        {"a pitch of one unit", 10 * kPnlInch, 3 * kPnlInch, 1, 0, 0, 3 * kPnlInch, 201, 201},
        // an image 1 unit wide steps as 50 mil across: 200 across
        {"a tiny image", 10 * kPnlInch, kPnlInch, 0, 1, 0, 1, 200, 10},
        // a turned image steps by its height across
        {"a turned 1 by 3 in image", 10 * kPnlInch, 3 * kPnlInch, 0, 1, 1, kPnlInch, 3, 10},
        {"no room", kPnlInch, 3 * kPnlInch, 0, 1, 0, 3 * kPnlInch, 0, 0},
    };
    for (const Row& r : rows) {
        PanelParams p = pnl_test_params(r.panel, r.panel);
        p.outline_w = r.outline_w;
        // The row's image value is the height; outline_w is separate so that the tiny and the
        // turned rows can have an oblong image. Turned, the 1 by 3 in image takes 3 in across and
        // 1 in up, hence 3 by 10.
        p.outline_h = r.image;
        p.spacing_x = p.spacing_y = r.spacing;
        p.use_space_between = std::uint8_t(r.use_space_between);
        p.rotation = r.rotation;
        ASSERT_EQ(pnl_compute_copies(&p), 1) << r.name;
        EXPECT_EQ(p.copies_x, r.nx) << r.name;
        EXPECT_EQ(p.copies_y, r.ny) << r.name;
        // copies_x_exact keeps the fraction, 4.5 in the 2 in pitch row, and cutting it off must
        // give the same count as copies_x.
        EXPECT_EQ(std::int32_t(p.copies_x_exact), r.nx) << r.name;
    }
}

// The spacing follows from the counts.
TEST(PanelParamsCalc, ComputedSpacing)
{
    PanelParams p = pnl_test_params(10 * kPnlInch, 10 * kPnlInch);
    // With compute_copies off, pnl_autocalc keeps the counts and works out the spacing instead.
    p.compute_copies = 0;
    p.outline_w = p.outline_h = 3 * kPnlInch;
    p.copies_x = 3;
    p.copies_y = 2;
    ASSERT_EQ(pnl_autocalc(&p), 1);
    // Three 3 in images leave 1 in of the 10, shared by two gaps: 1/2 in. Two images leave 4 in
    // for a single gap.
    EXPECT_EQ(p.spacing_x, kPnlInch / 2);
    EXPECT_EQ(p.spacing_y, 4 * kPnlInch);
    EXPECT_EQ(pnl_pitch(&p).x, 3 * kPnlInch + kPnlInch / 2);
    // The spacing now means the pitch, so the same layout is stored as 3 + 1/2 in where it was 1/2
    // in before. The pitch itself does not change between the two modes.
    p.use_space_between = 0;
    ASSERT_EQ(pnl_compute_spacing(&p), 1);
    EXPECT_EQ(p.spacing_x, 3 * kPnlInch + kPnlInch / 2);
    EXPECT_EQ(pnl_pitch(&p).x, 3 * kPnlInch + kPnlInch / 2);
    // a count above the largest becomes the largest less one: a largest
    // count of 1 gives no copy and a gap of the width less the borders
    PanelParams small = pnl_test_params(600000, 600000);
    small.compute_copies = 0;
    small.border = 100;
    small.copies_x = 5;
    small.copies_y = 1;
    // The panel's 600000 units are less than one 50 mil step of 635000, so the largest count is 0
    // + 1 = 1 and the 5 copies asked for are too many.
    ASSERT_EQ(pnl_max_copies(&small).x, 1);
    ASSERT_EQ(pnl_compute_spacing(&small), 1);
    EXPECT_EQ(small.copies_x, 0);
    EXPECT_EQ(small.spacing_x, 600000 - 200);
}

TEST(PanelParamsCalc, TheArrayIsCentredInTheInnerBox)
{
    PanelParams p = pnl_test_params(10 * kPnlInch, 8 * kPnlInch);
    p.border = kPnlInch;
    p.outline_w = p.outline_h = 3 * kPnlInch;
    p.copies_x = 2;
    p.copies_y = 1;
    p.spacing_x = p.spacing_y = kPnlInch / 2;
    // the inner box is 8 by 6 in; two images and a gap are 6.5 in wide
    const DbPoint o = pnl_array_origin(&p);
    // The 1 in border and half of the 1.5 in left over put the array at 1.75 in across. A single
    // row has no gap, so it starts at 1 + (6 - 3) / 2 = 2.5 in up.
    EXPECT_EQ(o.x, kPnlInch + (8 * kPnlInch - 13 * kPnlInch / 2) / 2);
    EXPECT_EQ(o.y, kPnlInch + (6 * kPnlInch - 3 * kPnlInch) / 2);
}

// Fixture for step images on the started design's own panel. It begins with an empty journal and
// recording off, and saves the design's anchor, which the tests move because each image's
// transform depends on it.
class PanelImages : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_init(state);
        // Recording stays off unless a test turns it on, so setting up images leaves no steps in
        // the journal.
        undo_set_recording(0);
        panel = state->panel;
        ASSERT_NE(panel, nullptr);
        saved_anchor[0] = state->design->anchor_set;
        saved_anchor[1] = state->design->anchor_x;
        saved_anchor[2] = state->design->anchor_y;
    }
    void TearDown() override
    {
        // The panel is emptied while recording is still off. The anchor is then put back and
        // recording turned on again for whatever uses the design next.
        pnl_model_reset(panel);
        undo_init(state);
        state->design->anchor_set = saved_anchor[0];
        state->design->anchor_x = saved_anchor[1];
        state->design->anchor_y = saved_anchor[2];
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Sets the design point that images are placed and turned by. Tests call it before adding
    // images, so that their expected coordinates do not depend on the design's own anchor.
    void anchor(std::int32_t x, std::int32_t y)
    {
        state->design->anchor_set = 1;
        state->design->anchor_x = x;
        state->design->anchor_y = y;
    }
    // The ids in list order, so that one comparison checks the numbering, the order and the links
    // from node to node.
    std::vector<std::int32_t> ids() const
    {
        std::vector<std::int32_t> out;
        for (StepImage* im = pnl_first_image(panel); im; im = pnl_image_next(im))
            out.push_back(im->id);
        return out;
    }
    PanelModel* panel = nullptr;
    std::int32_t saved_anchor[3] = {0, 0, 0};
};

TEST_F(PanelImages, AModelIsMadeWithItsDefaults)
{
    const PanelParams* p = panel->params;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->reserved, 2);
    EXPECT_EQ(p->use_space_between, 1);
    EXPECT_EQ(p->compute_copies, 1);
    // The default image is a square of 63500000 units, 5 in, at the origin, and outline_w matches
    // its width.
    EXPECT_EQ(pnl_box_text(p->image_box), "0,63500000,63500000,0");
    EXPECT_EQ(p->outline_w, 63500000);
    EXPECT_EQ(panel->images.next_id, 1);
    EXPECT_EQ(panel->images.owner, state);
    // A panel without images does not count as unrotated, so callers cannot take 1 for granted on
    // an empty list.
    EXPECT_EQ(pnl_images_unrotated(panel), 0);
    EXPECT_EQ(pnl_image_count(nullptr), 0);
    EXPECT_EQ(pnl_first_image(nullptr), nullptr);
}

TEST_F(PanelImages, AppendedIdsAndTheNextId)
{
    // Images follow the same rule as any list with a next id: 0 takes the next one, and a given 7
    // moves it to 8, which the third image then gets.
    for (std::int32_t id : {0, 7, 0})
        if (StepImage* im = pnl_image_new(state)) {
            im->id = id;
            pnl_images_append(&panel->images, im);
        }
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 7, 8}));
    EXPECT_EQ(pnl_image_count(panel), 3);
    EXPECT_EQ(pnl_image_by_id(panel, 7), pnl_image_next(pnl_first_image(panel)));
    EXPECT_EQ(pnl_image_by_id(panel, 9), nullptr);
    // a copy takes a fresh id, so that the id commands reach one image
    StepImage* copy = pnl_image_add_copy(state, pnl_image_by_id(panel, 7));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 9);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 7, 8, 9}));
    // Deleting returns the image that followed the deleted one. Number 8 stood just before the
    // copy, so the copy comes back; the other ids are not renumbered.
    EXPECT_EQ(pnl_image_delete(state, pnl_image_by_id(panel, 8)), copy);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 7, 9}));
    EXPECT_EQ(pnl_last_image(panel), copy);
}

TEST_F(PanelImages, TheTransformPutsTheAnchorOnTheLocationAndTurnsAboutIt)
{
    anchor(1000, 2000);
    // An image's location is where the design's anchor lands on the panel, not the corner of its
    // box. The anchor point itself must therefore map to 50000, 60000 whatever the angle.
    StepImage* im = pnl_image_add_at(state, 50000, 60000, 90.0);
    ASSERT_NE(im, nullptr);
    DbPoint p{1000, 2000};
    EXPECT_EQ(pnl_image_apply(im, &p), 1);
    EXPECT_EQ(p.x, 50000);
    EXPECT_EQ(p.y, 60000);
    p = DbPoint{1010, 2003};  // 10 right, 3 up of the anchor: 3 left, 10 up when turned
    pnl_image_map_point(im, &p);
    EXPECT_EQ(p.x, 49997);
    EXPECT_EQ(p.y, 60010);
    // The anchor offset is the location less the anchor, 50000 - 1000 and 60000 - 2000, with the
    // rotation left out.
    EXPECT_EQ(pnl_image_anchor_offset(im).x, 49000);
    EXPECT_EQ(pnl_image_anchor_offset(im).y, 58000);
    // an angle below a millionth of a degree is a pure translation
    pnl_image_rotate(state, im, 0.0000005);
    // The first two entries of an exact identity rotation are 1 and 0, and the third is the shift
    // across, 50000 - 1000 = 49000. Exact values matter here, as a sine of a tiny angle would
    // leave m[1] slightly off zero.
    EXPECT_EQ(im->transform.m[0], 1.0);
    EXPECT_EQ(im->transform.m[1], 0.0);
    EXPECT_EQ(im->transform.m[2], 49000.0);
    // the display's transform turns whatever the angle
    Matrix3 m{};
    pnl_image_transform_into(im, &m);
    // The same tiny angle gives a non-zero sine here, so the two transforms of one image can
    // differ below the threshold.
    EXPECT_NE(m.m[1], 0.0);
    EXPECT_EQ(pnl_image_offset(nullptr).x, 0);
    EXPECT_EQ(pnl_image_angle(nullptr), 0.0);
}

TEST_F(PanelImages, BoxesAreMappedAndWithoutABoardOutlineTheOutlineIsTheBox)
{
    anchor(0, 0);
    StepImage* im = pnl_image_add_at(state, 100, 200, 90.0);
    ASSERT_NE(im, nullptr);
    // A box 50 wide and 30 high in design coordinates. With the anchor at 0,0 a quarter turn takes
    // x, y to 100 - y, 200 + x, so width and height change places on the panel.
    const Box box{0, 30, 50, 0};
    pnl_image_set_boxes(im, &box);
    // turned a quarter: x from 100 - 30 to 100, y from 200 to 250
    EXPECT_EQ(pnl_box_text(pnl_image_placed_box(im)), "70,250,100,200");
    EXPECT_EQ(pnl_box_text(pnl_image_placed_outline_box(im)), "70,250,100,200");
    Box b{};
    EXPECT_EQ(pnl_image_box(im, &b), 1);
    EXPECT_EQ(pnl_box_text(b), "70,250,100,200");
    ListHead* outline = pnl_image_outline_vertices(im, 1);
    ASSERT_NE(outline, nullptr);
    std::string text;
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
        text += std::to_string(v->x) + " " + std::to_string(v->y) + ";";
    // The outline starts at the lower-left corner, goes up first and repeats its first point at
    // the end: five vertices for four sides.
    EXPECT_EQ(text, "70 200;70 250;100 250;100 200;70 200;");
    // The vertex list belongs to the caller, who has to free it together with its vertices.
    vtx_list_free(outline, 1);
}

TEST_F(PanelImages, TheIdLabelNeedsAnImageOfAnInch)
{
    anchor(0, 0);
    // The label depends on the image's own height, so turning a 1 in image does not take it away.
    // The limit is inclusive: exactly 1 in is labelled and 0.9 in is not.
    struct Row {
        const char* name;
        std::int32_t h;
        double angle;
        int texts;
    } rows[] = {
        {"0.9 in high", kPnlInch * 9 / 10, 0.0, 0},
        {"1 in high", kPnlInch, 0.0, 1},
        {"1 in high, turned", kPnlInch, 30.0, 1},
    };
    for (const Row& r : rows) {
        StepImage* im = pnl_image_add_at(state, 0, 0, r.angle);
        ASSERT_NE(im, nullptr);
        const Box box{0, r.h, 2 * kPnlInch, 0};
        pnl_image_set_boxes(im, &box);
        ListHead* items = pnl_image_display_items(im);
        ASSERT_NE(items, nullptr) << r.name;
        int lines = 0, texts = 0;
        for (Item* it = static_cast<Item*>(items->first); it; it = it->next) {
            // The outline is one line item with several vertices, which is why one line is
            // expected and not four.
            lines += itm_kind(it) == kItemLine;
            if (itm_kind(it) == kItemText) {
                ++texts;
                EXPECT_EQ(std::string(it->u.text.string), std::to_string(im->id)) << r.name;
                // The label is the image's id at a third of the image height, 4233333 units for 1
                // in, turned along with the image.
                EXPECT_EQ(it->u.text.style->height, r.h / 3) << r.name;
                EXPECT_DOUBLE_EQ(it->u.text.style->angle, r.angle) << r.name;
            }
        }
        EXPECT_EQ(lines, 1) << r.name;
        EXPECT_EQ(texts, r.texts) << r.name;
        // rebuilt on demand: the same content again
        EXPECT_EQ(pnl_image_display_items(im)->count, items ? lines + texts : 0) << r.name;
        pnl_image_delete(state, im);
    }
}

TEST_F(PanelImages, AThreeByTwoArrayTurnedAQuarterRunsRowByRowFromTheLowerLeft)
{
    anchor(1000, 2000);
    const Box design{500, 9000, 7500, 1500};  // L, T, R, B
    const DbPoint origin{100000, 200000}, pitch{20000, 30000};
    // The rotation argument counts quarter turns: 1 gives images at 90 degrees. The origin is
    // where the lower-left corner of the first turned box goes, so the builder has to convert it
    // into an anchor location.
    ASSERT_EQ(pnl_images_build_array(&panel->images, state, 1, &design, 3, 2, origin, pitch), 1);
    ASSERT_EQ(pnl_image_count(panel), 6);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    // Turned about the anchor, the design's top at 9000 becomes the left edge, 9000 - 2000 = 7000
    // left of the location, so x0 is 107000. Its left side at 500 becomes the bottom, 500 below
    // the location, so y0 is 200500.
    const std::int32_t x0 = origin.x + (9000 - 1500) + 1500 - 2000, y0 = origin.y + 1000 - 500;
    int i = 0;
    for (StepImage* im = pnl_first_image(panel); im; im = pnl_image_next(im), ++i) {
        EXPECT_EQ(im->angle, 90.0) << i;
        // The remainder gives the column and the quotient the row. Image 4, the fifth, is in
        // column 1 of row 1, at 107000 + 20000 and 200500 + 30000.
        EXPECT_EQ(im->loc_x, x0 + (i % 3) * pitch.x) << i;
        EXPECT_EQ(im->loc_y, y0 + (i / 3) * pitch.y) << i;
        // the turned design box's lower-left corner on the origin
        if (i == 0) {
            EXPECT_EQ(pnl_image_placed_box(im).minx, origin.x);
            EXPECT_EQ(pnl_image_placed_box(im).miny, origin.y);
        }
    }
    // no rows, no images
    pnl_images_clear(&panel->images);
    // An array without rows is still a success: the call returns 1 and leaves the list empty.
    ASSERT_EQ(pnl_images_build_array(&panel->images, state, 0, &design, 3, 0, origin, pitch), 1);
    EXPECT_EQ(pnl_image_count(panel), 0);
}

TEST_F(PanelImages, AutoCalculationLaysOutTheArrayCentred)
{
    anchor(0, 0);
    PanelParams* p = panel->params;
    p->width = p->height = 10 * kPnlInch;
    // The box, the outline box and the outline size are set to the same 3 in square, so that the
    // counting and the placing work from one size.
    p->image_box = Box{0, 3 * kPnlInch, 3 * kPnlInch, 0};
    p->outline_box = p->image_box;
    p->outline_w = p->outline_h = 3 * kPnlInch;
    // One call does the whole chain: it works out the counts, centres the array and makes the
    // images, 3 by 3 of them.
    ASSERT_EQ(pnl_do_autocalc(state), 1);
    EXPECT_EQ(p->copies_x, 3);
    EXPECT_EQ(p->copies_y, 3);
    ASSERT_EQ(pnl_image_count(panel), 9);
    // the 9 x 9 in block in the 10 x 10 in panel: half an inch all round
    const Box all = pnl_images_placed_extents(panel);
    EXPECT_EQ(pnl_box_text(all), pnl_box_text(Box{kPnlInch / 2, 19 * kPnlInch / 2, 19 * kPnlInch / 2, kPnlInch / 2}));
    EXPECT_EQ(pnl_images_unrotated(panel), 1);
    // The switch alone is not enough. Bit copying also needs every image unrotated, so turning one
    // of the nine images makes it unusable although the switch stays on.
    panel->bitblt_images = 1;
    EXPECT_EQ(pnl_bitblt_usable(panel), 1);
    pnl_image_rotate(state, pnl_last_image(panel), 90.0);
    EXPECT_EQ(pnl_images_unrotated(panel), 0);
    EXPECT_EQ(pnl_bitblt_usable(panel), 0);
}

TEST_F(PanelImages, ClearingWhileRecordingLeavesTheImagesToTheJournal)
{
    anchor(0, 0);
    for (int i = 0; i < 3; ++i)
        pnl_image_add_at(state, i * 1000, 0, 0.0);
    StepImage* first = pnl_first_image(panel);
    // Recording starts after the three images exist, so the step holds the clearing alone and the
    // undo stops at three images.
    undo_set_recording(1);
    undo_begin_step(state);
    pnl_images_clear(&panel->images);
    EXPECT_EQ(pnl_image_count(panel), 0);
    // Clearing starts the numbering again at 1, also when the images themselves live on in the
    // journal.
    EXPECT_EQ(panel->images.next_id, 1);
    undo_replay_back(state);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));
    // The undo must bring back the same objects and not copies, since other code may still hold
    // pointers to them.
    EXPECT_EQ(pnl_first_image(panel), first);
    EXPECT_EQ(pnl_image_count(panel), 3);
    undo_replay_forward(state);
    EXPECT_EQ(pnl_image_count(panel), 0);
    // Recording is turned off and the journal emptied before the last part, so that the image
    // added next has no connection with the recorded step.
    undo_set_recording(0);
    undo_clear_current(state);
    // with recording off they are freed at once (the sanitizer sees a leak
    // or a double free otherwise)
    pnl_image_add_at(state, 0, 0, 0.0);
    pnl_images_clear(&panel->images);
    EXPECT_EQ(pnl_first_image(panel), nullptr);
}

TEST_F(PanelImages, AnAppendIsUndoneAndRedone)
{
    anchor(0, 0);
    pnl_image_add_at(state, 0, 0, 0.0);
    undo_set_recording(1);
    // The step begins after the first image was added, so the undo takes out the second one and
    // leaves the first.
    undo_begin_step(state);
    StepImage* second = pnl_image_add_at(state, 5000, 0, 0.0);
    undo_replay_back(state);
    EXPECT_EQ(pnl_image_count(panel), 1);
    // The neighbour's link has to be undone too. A left-over next pointer would lead from the list
    // to an image that is no longer in it.
    EXPECT_EQ(pnl_first_image(panel)->next, nullptr);
    undo_replay_forward(state);
    EXPECT_EQ(pnl_image_count(panel), 2);
    // The redo puts the same image back at the end, and the list's last pointer follows it.
    EXPECT_EQ(pnl_last_image(panel), second);
    undo_set_recording(0);
}

// ---- "*PE_SETTINGS" and "Defaults.pan" -----------------------------------------------------------

std::FILE* pnl_text_stream(const std::string& text)
{
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    return f;
}

// Rewinds first, so it can be called straight after a writer; it leaves the stream at its end and
// open.
std::string pnl_stream_text(std::FILE* f)
{
    std::rewind(f);
    std::string out;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += char(c);
    return out;
}

TEST(PanelSettingsSection, AUniformBorderIsWrittenFourTimesAndDifferingBordersReadBack)
{
    PanelParams p = pnl_test_params(1000, 2000);
    p.border = 254000;
    p.setup_done = 1;
    p.min_spacing_x = 5;
    p.min_spacing_y = 6;
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_settings_write(&p, f), 0);
    EXPECT_EQ(pnl_stream_text(f), "*PE_SETTINGS\nPESETUPDONE 1\nPANELDIMENSION 1000 2000\n"
                                  "BORDERSPACING 254000 254000 254000 254000\nMINIMAGESPACING 5 6\n"
                                  "*END_PE_SETTINGS\n\n");
    std::fclose(f);
    // The texts start after "*PE_SETTINGS", as the reader expects. Four equal values set the
    // uniform border and leave the flag off; with 1 1 1 2 the flag goes on and border still gets
    // 1. An unknown word and its value are passed over up to the end marker.
    struct Row {
        const char* name;
        const char* text;
        int differ;
        std::int32_t border;
    } rows[] = {
        {"equal", "BORDERSPACING 7 7 7 7 *END_PE_SETTINGS", 0, 7},
        {"bottom differs", "BORDERSPACING 1 1 1 2 *END_PE_SETTINGS", 1, 1},
        {"unknown words skipped", "COLOUR red BORDERSPACING 3 3 3 3 PESETUPDONE 0 *END_PE_SETTINGS", 0, 3},
    };
    for (const Row& r : rows) {
        PanelParams q = pnl_test_params(0, 0);
        q.setup_done = 1;
        std::FILE* in = pnl_text_stream(r.text);
        EXPECT_EQ(pnl_settings_read(&q, in), 1) << r.name;
        std::fclose(in);
        EXPECT_EQ(q.borders_differ, r.differ) << r.name;
        EXPECT_EQ(q.border, r.border) << r.name;
    }
}

TEST(PanelSettingsFile, TheVersionDecides)
{
    // The body begins by closing the header, so each row below supplies what stands before that
    // point.
    const std::string body = " *END_HEADER *PE_SETTINGS PANELDIMENSION 11 12 *END_PE_SETTINGS "
                             "*PE_SYMBOLS *END_PE_SYMBOLS *END_PANELSETTINGSFILE";
    // A version is accepted up to 1.0 and refused at 1.5. A missing version, a version outside a
    // header and a different opening word are refused as well.
    struct Row {
        const char* name;
        std::string text;
        int accepted;
    } rows[] = {
        {"version 1.0", "*PANELSETTINGSFILE *HEADER VERSION 1.0" + body, 1},
        {"version 0.9", "*PANELSETTINGSFILE *HEADER VERSION 0.9" + body, 1},
        {"version 1.5", "*PANELSETTINGSFILE *HEADER VERSION 1.5" + body, 0},
        {"no version", "*PANELSETTINGSFILE *HEADER" + body, 0},
        {"no header", "*PANELSETTINGSFILE VERSION 1.0" + body, 0},
        {"another file", "*PCB_FILE *HEADER VERSION 1.0" + body, 0},
    };
    for (const Row& r : rows) {
        PanelParams p = pnl_test_params(1, 2);
        PanelSymbolList symbols{};
        std::FILE* f = pnl_text_stream(r.text);
        EXPECT_EQ(pnl_settings_file_read(nullptr, f, &p, &symbols), r.accepted) << r.name;
        std::fclose(f);
        // A refused file must leave the parameters as they were, 1 by 2, even though the text goes
        // on to give a size of 11 by 12.
        EXPECT_EQ(p.width, r.accepted ? 11 : 1) << r.name;
        EXPECT_EQ(p.height, r.accepted ? 12 : 2) << r.name;
    }
}

// ---- the panel block ------------------------------------------------------------------------------

TEST(PanelParametersSection, AutoCalculateIsSavedAsTheManualFlagsNegation)
{
    PanelParams p = pnl_test_params(0, 0);
    // The file stores the opposite of the field, so manual = 1 is written as AUTOCALCULATE 0.
    p.manual = 1;
    p.rotation = 3;
    p.spacing_x = 10;
    p.spacing_y = 20;
    p.copies_x = 4;
    p.copies_y = 5;
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_parameters_write(&p, f), 0);
    EXPECT_EQ(pnl_stream_text(f), "*PE_PARAMETERS\nPEDEFAULTDONE 0\nAUTOCALCULATE 0\nUSESPACEBETWEEN 1\n"
                                  "COMPUTECOPIES 1\nIMAGEROTATION 3\nIMAGESPACING 10 20\nIMAGECOPIES 4 5\n"
                                  "*END_PE_PARAMETERS\n\n");
    std::fclose(f);
    // Reading negates again: 0 sets manual, and any other number, here 5, clears it. Without the
    // word the field keeps the value it had, so the last row stays at 1.
    struct Row {
        const char* text;
        int manual;
    } rows[] = {
        {"AUTOCALCULATE 0 *END_PE_PARAMETERS", 1},
        {"AUTOCALCULATE 5 *END_PE_PARAMETERS", 0},
        {"IMAGECOPIES 7 8 *END_PE_PARAMETERS", 1},
    };
    for (const Row& r : rows) {
        PanelParams q = pnl_test_params(0, 0);
        q.manual = 1;
        std::FILE* in = pnl_text_stream(r.text);
        EXPECT_EQ(pnl_parameters_read(&q, in), 1) << r.text;
        std::fclose(in);
        EXPECT_EQ(q.manual, r.manual) << r.text;
    }
}

TEST_F(PanelImages, ImagesReadBackWithTheirIdsAndTwoDecimalAngles)
{
    anchor(0, 0);
    StepImage* a = pnl_image_add_at(state, 100, 200, 12.3456);
    StepImage* b = pnl_image_add_at(state, 300, 400, 0.0);
    ASSERT_TRUE(a && b);
    // The ids are set after the append, which leaves the list's next id behind them. Gaps and high
    // numbers must come back from the file as they are.
    a->id = 4;
    b->id = 9;
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_images_write(&panel->images, f), 0);
    const std::string text = pnl_stream_text(f);
    // The angle is written with two decimals, so 12.3456 becomes 12.35. The loss happens once:
    // reading and writing again gives 12.35.
    EXPECT_NE(text.find("*PE_IMAGE 4\nIMAGELOC 100 200\nIMAGEANGLE 12.35\nIMAGEMIRROR 0\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 16), "*END_PE_IMAGES\n\n") << text;
    pnl_images_clear(&panel->images);
    // The opening line is cut off because the reader starts behind it.
    std::FILE* in = pnl_text_stream(text.substr(std::string("*PE_IMAGES\n").size()));
    EXPECT_EQ(pnl_images_read(state, &panel->images, in), 1);
    std::fclose(in);
    std::fclose(f);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{4, 9}));
    EXPECT_DOUBLE_EQ(pnl_first_image(panel)->angle, 12.35);
    EXPECT_EQ(pnl_last_image(panel)->loc_y, 400);
    // the next image takes an id no image has
    StepImage* c = pnl_image_add_at(state, 0, 0, 0.0);
    ASSERT_NE(c, nullptr);
    // Reading moves the next id past the highest one read, 9, although the clearing had set it
    // back to 1.
    EXPECT_EQ(c->id, 10);
}

TEST_F(PanelImages, TheBlockReadsBackToTheSameBytes)
{
    anchor(0, 0);
    PanelParams* p = panel->params;
    p->width = 1000000;
    p->height = 800000;
    p->border = 254000;
    p->setup_done = 1;
    p->rotation = 1;
    // The panel is first written without images, to have the bare block to compare with.
    std::FILE* empty = std::tmpfile();
    ASSERT_EQ(pnl_sections_write(panel, empty), 0);
    const std::string bare = pnl_stream_text(empty);
    std::fclose(empty);
    // a panel without images, symbols or vents writes none of their sections
    EXPECT_EQ(bare.find("*PE_IMAGES"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("*PE_SYMBOLS"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("*PE_VENTS"), std::string::npos) << bare;
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // checks how the block begins.
    EXPECT_EQ(bare.rfind("\n*BEGIN_PANEL\n*PE_SETTINGS\n", 0), 0u) << bare;
    EXPECT_NE(bare.find("BORDERSPACING 254000 254000 254000 254000\n"), std::string::npos) << bare;
    // A size, a border and finished settings do not make a panel; adding images below does.
    EXPECT_EQ(pnl_has_panel(state), 0);

    pnl_image_add_at(state, 5000, 6000, 90.0);
    pnl_image_add_at(state, 9000, 6000, 0.0);
    const Box box{0, 3000, 2000, 0};
    // The box is given in design coordinates and saved beside its placed form: image 2 at 9000,
    // 6000 turns 0, 3000, 2000, 0 into 9000, 9000, 11000, 6000.
    pnl_images_set_boxes(&panel->images, &box);
    EXPECT_EQ(pnl_has_panel(state), 1);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(pnl_sections_write(panel, f), 0);
    const std::string first = pnl_stream_text(f);
    std::fclose(f);
    EXPECT_NE(first.find("*PE_IMAGE 2\nIMAGELOC 9000 6000\nIMAGEANGLE 0.00\nIMAGEMIRROR 0\n"
                         "IMAGEBBOX 0 3000 2000 0\nIMAGEBBOXOFFSET 9000 9000 11000 6000\n*END_PE_IMAGE\n\n"),
              std::string::npos)
        << first;
    EXPECT_EQ(first.substr(first.size() - 12), "*END_PANEL\n\n") << first;

    // The images and the parameters are both wiped, so whatever is found after the reading came
    // from the text.
    pnl_model_reset(panel);
    *p = pnl_test_params(0, 0);
    std::FILE* in = pnl_text_stream(first);
    char word[64] = "";
    // The caller reads the block's first word and passes it on, so that the reader can decide
    // whether the block is its own.
    ASSERT_EQ(std::fscanf(in, "%63s", word), 1);
    // A word that does not open the block is answered with 0 and nothing is consumed, so the next
    // call can still read from the same place.
    EXPECT_EQ(pnl_sections_read(panel, in, "*PE_SETTINGS", nullptr), 0);
    EXPECT_EQ(pnl_sections_read(panel, in, word, nullptr), 1);
    std::fclose(in);
    EXPECT_EQ(p->width, 1000000);
    EXPECT_EQ(p->rotation, 1);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2}));
    std::FILE* again = std::tmpfile();
    ASSERT_EQ(pnl_sections_write(panel, again), 0);
    // Comparing the whole text covers the fields that are not checked one by one, such as the
    // boxes and the angles of 90.00 and 0.00.
    EXPECT_EQ(pnl_stream_text(again), first);
    std::fclose(again);
}

TEST_F(PanelImages, EnteringSetsAMissingAnchorAndMakesAFirstImageOnTheDesignsBox)
{
    state->settings->symbols_loaded = 1;  // the library question is not asked here
    // No anchor is set, which makes entering the panel choose 0,0 and show its warning.
    state->design->anchor_set = 0;
    LayerRec* layer = lyr_find(state->current_list, 0);
    ASSERT_NE(layer, nullptr);
    DrawAttr attr{layer, -1, 0, 0};
    ListHead* v = vtx_list_new();
    // The design needs some extent for the first image to be placed by, here one line from 1000,
    // 2000 to 51000, 32000.
    vtx_append(v, 1000, 2000, 0);
    vtx_append(v, 51000, 32000, 0);
    Item* line = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
    ASSERT_NE(line, nullptr);
    // The setting is written explicitly, since an earlier "No" would suppress the message this
    // test waits for.
    ini_write("Show Messages", "Panelization_Anchor_Set_Warning", "Yes");
    std::string text;
    using namespace plat::ui;
    // the box's "Show this message again" cleared
    plat::expect_dialog("ZemMessageBox", {call([&](plat::HWND dlg) { text = frame_ui::item_text(dlg, 1000); }),
                                          click(1001), click(1002)});
    // Taking the change mark also clears it. Done here, it makes sure that the 1 read after
    // entering comes from entering.
    pnl_images_changed_take(panel);
    EXPECT_EQ(pnl_enter(panel), 1);
    EXPECT_EQ(text, "No Panelization Anchor was set in PCB so setting Panelization Anchor to (0,0)");
    EXPECT_EQ(state->design->anchor_set, 1);
    EXPECT_EQ(state->design->anchor_x, 0);
    ASSERT_EQ(pnl_image_count(panel), 1);
    EXPECT_EQ(pnl_images_changed_take(panel), 1);
    EXPECT_EQ(pnl_images_changed_take(panel), 0);
    // the design's lower-left corner on the panel's origin
    const Box data = panel->params->image_box;
    // The box is checked as a bound and not for equality, because it may reach beyond the line's
    // end points.
    EXPECT_LE(data.minx, 1000);
    EXPECT_GE(data.maxx, 51000);
    StepImage* first = pnl_first_image(panel);
    // With the anchor at 0,0 the location is simply the shift that brings the box's lower-left
    // corner to the origin.
    EXPECT_EQ(first->loc_x, -data.minx);
    EXPECT_EQ(first->loc_y, -data.miny);
    EXPECT_EQ(pnl_image_placed_box(first).minx, 0);
    EXPECT_EQ(pnl_image_placed_box(first).miny, 0);
    char value[16] = "";
    ini_read("Show Messages", "Panelization_Anchor_Set_Warning", "", value, int(sizeof value));
    // Clearing the check box is remembered in the settings as "No", and the second entry depends
    // on it.
    EXPECT_STREQ(value, "No");
    // the warning switched off: the anchor is set again without a word, and
    // the image stays the only one
    state->design->anchor_set = 0;
    EXPECT_EQ(pnl_enter(panel), 1);
    EXPECT_EQ(state->design->anchor_set, 1);
    EXPECT_EQ(pnl_image_count(panel), 1);
    // No dialog was announced for the second entry, so one that appeared would be listed in this
    // report.
    EXPECT_EQ(plat::unexpected_report(), "");
    // The line was added to the shared design and has to be taken out again.
    itm_delete(state, dsn_item_list(state), line, 1);
}

// Uses the settings home of its base class, so the file and the preference written here stay in
// the test's own folder.
class PanelDefaultsFile : public frame_test::KorvelHomeTest {};

TEST_F(PanelDefaultsFile, AResetReadsDefaultsPanFromTheSettingsFolder)
{
    const std::string folder = home.path();
    frame_test::write_file(folder + "/Defaults.pan", "*PANELSETTINGSFILE\n*HEADER\nVERSION 1.0\n*END_HEADER\n"
                                                     "*PE_SETTINGS\nPANELDIMENSION 3000 4000\n"
                                                     "BORDERSPACING 5 5 5 5\n*END_PE_SETTINGS\n"
                                                     "*END_PANELSETTINGSFILE\n");
    ini_write("Preferences", "Panel_Settings_Lib_Path", folder.c_str());
    // The model is made without a design, as reading the defaults needs the parameters and the
    // settings folder.
    PanelModel* panel = pnl_model_new(nullptr);
    ASSERT_NE(panel, nullptr);
    // Making a model does not read the file, though the folder is already set. The values arrive
    // with the explicit load.
    EXPECT_EQ(panel->params->width, 0);
    EXPECT_EQ(pnl_load_defaults_file(panel), 1);
    EXPECT_EQ(panel->params->width, 3000);
    EXPECT_EQ(panel->params->height, 4000);
    EXPECT_EQ(panel->params->border, 5);
    // a folder without the file changes nothing
    ini_write("Preferences", "Panel_Settings_Lib_Path", (home.path() + "none").c_str());
    // The width of 1 is a marker: a failed load returns 0 and must not reset it or bring back the
    // 3000 read before.
    panel->params->width = 1;
    EXPECT_EQ(pnl_load_defaults_file(panel), 0);
    EXPECT_EQ(panel->params->width, 1);
    // This model does not belong to a design, so the test frees it.
    pnl_model_free(panel);
}

}  // namespace
