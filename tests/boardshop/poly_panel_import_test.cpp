// An older design's step-and-repeat table turned into step images after a
// read: the number with the most offsets becomes the images, untagged data
// the panel's own; the panel flattened into the design; and an aperture's
// engine shape moved to a flash point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "pe_geom.h"
#include "plat/testdriver.h"

#include "panel_fixture.h"

namespace {

using panel_test::kInch;
// One mil in database units; the test tracks are 10 * kPiMil wide, which is 127000.
constexpr std::int32_t kPiMil = 12700;

// The import changes the film box in the settings and empties a step-and-repeat table that is
// reached without a panel or state. Both outlive a test body, so the film box is saved before each
// test and put back after it, and the table is freed.
class PanelImport : public panel_test::PanelFixture {
protected:
    LayerRec* top = nullptr;
    std::int32_t saved_film[4] = {0, 0, 0, 0};

    void SetUp() override
    {
        panel_test::PanelFixture::SetUp();
        top = lyr_find(state->current_list, 0);
        std::copy(state->settings->film_box, state->settings->film_box + 4, saved_film);
    }
    void TearDown() override
    {
        // Done before the base class tears down, while state->settings can still be written.
        app_sr_free_all();
        std::copy(saved_film, saved_film + 4, state->settings->film_box);
        panel_test::PanelFixture::TearDown();
    }
    // Adds a two-point line to the design on layer top. sr is the step-and-repeat number, with 0
    // for untagged data; it is kept in 8 bits, so 256 would turn into 0.
    Item* track(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int sr)
    {
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, y1, 0);
        vtx_append(v, x2, y2, 0);
        DrawAttr attr{top, -1, 0x80, 10 * kPiMil};
        Item* it = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        if (it)
            it->sr = std::uint8_t(sr);
        return it;
    }
    // Compares pointers, so a copy of the item in the list does not count as the item.
    static bool holds(ListHead* list, Item* item)
    {
        for (Item* it = itm_first(list); it; it = itm_next(it))
            if (it == item)
                return true;
        return false;
    }
};

TEST_F(PanelImport, TheNumberWithMostOffsetsBecomesTheImagesAndUntaggedDataThePanels)
{
    // Number 1 gets three offsets and number 2 five, so number 2 supplies the images. The original
    // position counts as well, which makes six.
    for (int k = 1; k <= 3; ++k)
        ASSERT_NE(app_sr_add_offset(state, 1, k * kInch, 0), nullptr);
    for (int k = 1; k <= 5; ++k)
        ASSERT_NE(app_sr_add_offset(state, 2, 0, k * 2 * kInch), nullptr);
    Item* board = track(0, 0, kInch, kInch / 2, 2);
    Item* frame = track(-3 * kInch, -3 * kInch, 9 * kInch, -3 * kInch, 0);
    PadNode* fiducial = pad_create_plain(state, dsn_pad_list(state), -2 * kInch, -2 * kInch, top, 10);
    ASSERT_TRUE(board && frame && fiducial);
    // The anchor, the setup mark and the film box are cleared so that the values checked below
    // must come from the import.
    state->design->anchor_set = 0;
    panel->params->setup_done = 0;
    std::fill(state->settings->film_box, state->settings->film_box + 4, 0);

    ASSERT_EQ(pnl_import_step_repeat(state), 1);
    EXPECT_EQ(app_sr_count(), 0) << "the table is freed";
    ASSERT_EQ(pnl_image_count(panel), 6);
    std::vector<DbPoint> at;
    for (StepImage* im = pnl_first_image(panel); im; im = pnl_image_next(im))
        at.push_back({im->loc_x, im->loc_y});
    // The board's own position comes first, then the offsets in the order they were added, 2
    // inches apart in y.
    const std::vector<DbPoint> want = {{0, 0},          {0, 2 * kInch}, {0, 4 * kInch},
                                       {0, 6 * kInch}, {0, 8 * kInch}, {0, 10 * kInch}};
    ASSERT_EQ(at.size(), want.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(at[i].x, want[i].x) << i;
        EXPECT_EQ(at[i].y, want[i].y) << i;
    }
    EXPECT_TRUE(state->design->anchor_set);
    EXPECT_EQ(state->design->anchor_x, 0);
    // the untagged track and pad are the panel's, the tagged track board data without its number
    EXPECT_TRUE(holds(pnl_items(panel), frame));
    EXPECT_FALSE(holds(dsn_item_list(state), frame));
    EXPECT_EQ(frame->layer, top);
    // An item moved to the panel keeps its layer pointer but is no longer registered in the
    // layer's index.
    EXPECT_EQ(itm_index_node(frame), nullptr);
    EXPECT_EQ(pad_first(pnl_pads(panel)), fiducial);
    EXPECT_EQ(pad_first(dsn_pad_list(state)), nullptr);
    EXPECT_TRUE(holds(dsn_item_list(state), board));
    EXPECT_EQ(board->sr, 0);
    // the boxes are the board data's extents; the panel 4,000 mil larger, the film box on it
    const PanelParams* p = panel->params;
    // The track runs from 0 to 1 inch and its 10 mil line reaches 5 mil past each end, hence the
    // extra 10 mil.
    EXPECT_EQ(p->image_w, kInch + 10 * kPiMil);
    EXPECT_EQ(p->outline_w, p->image_w);
    EXPECT_EQ(p->width, p->image_w + 4 * kInch);
    EXPECT_EQ(p->height, p->image_h + 4 * kInch);
    EXPECT_EQ(p->setup_done, 1);
    // Entry 2 of the film box is the right edge and entry 1 the top, so width and height are not
    // neighbours in x, y order.
    EXPECT_EQ(state->settings->film_box[2], p->width);
    EXPECT_EQ(state->settings->film_box[1], p->height);
    EXPECT_EQ(state->settings->output.filmbox_origin, 1);
}

TEST_F(PanelImport, EqualCountsKeepTheFirstNumberAndASetUpPanelKeepsItsSize)
{
    EXPECT_EQ(pnl_import_step_repeat(state), 0) << "no table, nothing to do";
    EXPECT_EQ(pnl_image_count(panel), 0);
    // Both numbers get two offsets: number 1 at 1 and 2 inches, number 2 at 2 and 4. The last
    // image at 2 inches therefore shows that number 1 won the tie; number 2 would give 4.
    for (int n = 1; n <= 2; ++n)
        for (int k = 1; k <= 2; ++k)
            ASSERT_NE(app_sr_add_offset(state, n, k * kInch * n, 0), nullptr);
    ASSERT_NE(track(0, 0, kInch, 0, 1), nullptr);
    // With setup_done set, the import must leave the size alone. Otherwise this track would give a
    // width of about 5 inches, its own inch plus 4, instead of 7.
    panel->params->setup_done = 1;
    panel->params->width = 7 * kInch;
    ASSERT_EQ(pnl_import_step_repeat(state), 1);
    ASSERT_EQ(pnl_image_count(panel), 3);
    EXPECT_EQ(pnl_last_image(panel)->loc_x, 2 * kInch) << "number 1's offsets";
    EXPECT_EQ(panel->params->width, 7 * kInch);
}

TEST_F(PanelImport, AFlashShapeIsACopyOfTheAperturesShapeAtThePoint)
{
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 12, 3, 40 * kPiMil, 20 * kPiMil, 0.0, nullptr, nullptr),
              12);
    // The 40 by 20 mil shape is centred on the point: x runs from 100 - 20 to 100 + 20 and y from
    // -50 - 10 to -50 + 10.
    PEGeom* g = pnl_flash_geometry_at(state, 12, 100 * kPiMil, -50 * kPiMil);
    ASSERT_NE(g, nullptr);
    const GmBbox box = g->Bounds();
    EXPECT_EQ(box.left, 80 * kPiMil);
    EXPECT_EQ(box.right, 120 * kPiMil);
    EXPECT_EQ(box.bottom, -60 * kPiMil);
    EXPECT_EQ(box.top, -40 * kPiMil);
    // The sign of an area depends on the direction of the outline, so only its size is compared,
    // within a millionth of 800 square mil.
    EXPECT_NEAR(std::fabs(g->GetArea()), 40.0 * 20 * kPiMil * kPiMil, 1e-6 * 800 * kPiMil * kPiMil);
    // the aperture keeps its own shape where it was
    const GmBbox own = apt_pe_outline(apt_table_get(state->apertures, 12))->Bounds();
    EXPECT_EQ(own.left, -20 * kPiMil);
    // The returned shape belongs to the caller, who has to delete it.
    pe_delete_geom(g);
    EXPECT_EQ(pnl_flash_geometry_at(state, -1, 0, 0), nullptr) << "no aperture at that index";
    apt_table_reset(state->apertures);
}

TEST_F(PanelImport, FindStepImageDrawsOnlyAnImageThatExists)
{
    StepImage* im = image_at(0, 0, kInch, kInch);
    ASSERT_NE(im, nullptr);
    app_change_step_image_set(state, im->id);
    EXPECT_EQ(pnl_find_step_highlight_draw(state), 1);
    // The only image has another id, so nothing is found and nothing drawn.
    app_change_step_image_set(state, im->id + 7);
    EXPECT_EQ(pnl_find_step_highlight_draw(state), 0);
    EXPECT_EQ(pnl_find_step_highlight_draw(nullptr), 0);
}

TEST_F(PanelImport, FlatteningMakesTheImagesAndThePanelsOwnDataTheDesign)
{
    // the board: a track, a pad and a drill hit; the panel: two images and a frame
    Item* board = track(0, 0, kInch, 0, 0);
    ASSERT_NE(board, nullptr);
    // The pad below refers to aperture 10 by index, so the aperture is defined first.
    ASSERT_EQ(apt_table_set_from_params(state->apertures, 10, 1, 20 * kPiMil, 0, 0.0, nullptr, nullptr), 10);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, kInch / 2, top, 10, nullptr, 1), nullptr);
    ListHead* v = vtx_list_new();
    vtx_append(v, -kInch, -kInch, 0);
    vtx_append(v, 5 * kInch, -kInch, 0);
    DrawAttr attr{top, -1, 0x80, 10 * kPiMil};
    ASSERT_NE(itm_add_line(state, pnl_items(panel), v, &attr, nullptr, 0), nullptr);
    LayerRec* nc = lyr_find(state->current_list, 2);
    ASSERT_NE(nc, nullptr);
    // The layer is turned into a drill layer for this test only; its old type is kept to be put
    // back at the end.
    const int was_type = nc->type;
    nc->type = 21;
    // The table is made in a local list and unlinked before the layer gets it, so that the layer's
    // table is not tied to a list that ends with this function.
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(nc, table);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 20 * kPiMil);
    NcPath* drill = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(nc), drill);
    nc_drill_add_hit(state, drill, kInch / 4, kInch / 4);
    // The second image lies 2 inches to the right, so each piece of board data must turn up twice,
    // at its own x and at x + 2 inches.
    ASSERT_NE(image_at(0, 0, kInch, kInch), nullptr);
    ASSERT_NE(image_at(2 * kInch, 0, kInch, kInch), nullptr);
    // Cleared so that the 1 checked at the end shows that flattening marks the design as changed.
    state->settings->modified[kEditorCam] = 0;

    ASSERT_EQ(pnl_flatten_replace_design(panel), 1);
    EXPECT_EQ(pnl_image_count(panel), 0);
    EXPECT_EQ(pnl_items(panel)->first, nullptr);
    // two tracks (one per image) and the frame, registered on their layer
    std::vector<std::int32_t> starts;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        EXPECT_NE(itm_index_node(it), nullptr);
        starts.push_back(vtx_location(vtx_first(it->u.line.vertices)).x);
    }
    // Sorted because only the set of positions matters, not the list order. The frame appears
    // once, at -1 inch, since panel data is not repeated for the images.
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<std::int32_t>{-kInch, 0, 2 * kInch}));
    int pads = 0;
    for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p)) {
        ++pads;
        EXPECT_NE(p->layer_ref, nullptr);
    }
    EXPECT_EQ(pads, 2);
    // the drill path once per image, as board paths
    std::vector<std::int32_t> hits;
    int paths = 0;
    for (NcPath* p = nc_layer_first_pcb_path(nc); p; p = nc_path_next_pcb(lyr_nc_paths(nc), p)) {
        ++paths;
        // The x coordinate is the low 32 bits of the packed location; the last cast makes it
        // signed again, so a negative x would survive.
        for (NcLoc* loc = nc_path_first_loc(p); loc; loc = nc_loc_next(loc))
            hits.push_back(std::int32_t(std::uint32_t(std::uint64_t(nc_loc_xy(loc)))));
    }
    EXPECT_EQ(paths, 2);
    // The copies must be board paths, with no panel path left on the layer.
    EXPECT_EQ(nc_layer_first_panel_path(nc), nullptr);
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, (std::vector<std::int32_t>{kInch / 4, 2 * kInch + kInch / 4}));
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    // The paths go first, then the layer lets go of the table, and only then is the table freed,
    // so the layer never points to freed memory.
    nc_path_list_release(state, nc, lyr_nc_paths(nc));
    lyr_put_tool_table(nc, nullptr);
    nc_tbl_free(&table);
    nc->type = was_type;
    apt_table_reset(state->apertures);
}

}  // namespace
