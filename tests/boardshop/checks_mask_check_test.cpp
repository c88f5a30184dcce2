// The silkscreen-to-mask and mask-to-trace checks on a small design: 20 mil
// round openings on the mask layer, 10 mil silkscreen lines and texts, and
// copper traces with or without a pad under the opening. The gaps are laid
// out by hand: the edge of a line at height y above an opening at the
// origin stands y - 15 mil from the opening.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "plat/dialog.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kMkTestMil = 12700;
constexpr int kMkRoundIndex = 10;   // 20 mil round
constexpr int kMkSquareIndex = 40;  // 20 mil round too, another D-code

class ChkMaskCheck : public design_test::StartedDesign {
protected:
    LayerRec* copper = nullptr;
    LayerRec* mask = nullptr;
    LayerRec* silk = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        err_free_all(state);
        chk_lyrch_free();
        copper = layer(0, 0);
        mask = layer(1, 11);
        silk = layer(2, 7);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kMkRoundIndex, 1, 20 * kMkTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kMkRoundIndex);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kMkSquareIndex, 1, 20 * kMkTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kMkSquareIndex);
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        err_free_all(state);
        chk_lyrch_free();
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    void opening(std::int32_t x, int index = kMkRoundIndex)
    {
        ASSERT_NE(pad_create(state, dsn_pad_list(state), x, 0, mask, index, nullptr, 1), nullptr);
    }
    // a 10 mil horizontal line from x0 to x1 at height y (mils)
    void line(LayerRec* on, std::int32_t x0, std::int32_t x1, std::int32_t y, std::int32_t width = 10 * kMkTestMil)
    {
        DrawAttr attr{on, -1, 0x80, width};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y, 0);
        vtx_append(v, x1, y, 0);
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    // the centres of the live errors of a (circular) list, by x
    std::vector<std::int32_t> error_xs(int list)
    {
        std::vector<std::int32_t> xs;
        ErrorRec* first = err_list_head(list)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                xs.push_back((e->min_x + e->max_x) / 2);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    int silk_check(std::int32_t clearance, int remove_old = 0, const char* dcodes = "")
    {
        return chk_check_silk(state, 2, 1, clearance, remove_old, dcodes);
    }
    int trace_check(std::int32_t clearance, int remove_old = 0)
    {
        return chk_check_mask_trace(state, 0, 1, clearance, remove_old, "");
    }
};

constexpr std::int32_t kMkApart = 200 * kMkTestMil;  // openings along x

TEST_F(ChkMaskCheck, SilkWithinTheClearanceOfAnOpening)
{
    const struct {
        std::int32_t gap;  // mils between the line's edge and the opening
        bool error;
    } rows[] = {{4, true}, {5, true}, {6, false}, {-3, true}};
    std::vector<std::int32_t> expected;
    for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const std::int32_t x = std::int32_t(i) * kMkApart;
        opening(x);
        line(silk, x - 30 * kMkTestMil, x + 30 * kMkTestMil, (15 + rows[i].gap) * kMkTestMil);
        if (rows[i].error)
            expected.push_back(x);
    }
    EXPECT_EQ(silk_check(5 * kMkTestMil), int(expected.size()));
    EXPECT_EQ(error_xs(7), expected);
    ErrorRec* first = err_list_head(7)->first;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, mask) << "errors are on the mask layer";
    EXPECT_EQ(first->detail, 1) << "the id of {silk layer, 5 mil}";
    // the box: the clearance round the opening grown by its aperture
    EXPECT_EQ(first->max_x - first->min_x, 2 * 15 * kMkTestMil);
    EXPECT_EQ(err_count(8), 0);
}

TEST_F(ChkMaskCheck, TextOverAnOpeningIsFound)
{
    opening(0);
    opening(kMkApart);
    DrawAttr attr{silk, -1, 0x80, 2 * kMkTestMil};
    ASSERT_NE(itm_add_text(state, dsn_item_list(state), "AB", -5 * kMkTestMil, -5 * kMkTestMil, 0, 0,
                           &state->settings->text_style, &attr, nullptr, 1),
              nullptr);
    EXPECT_EQ(silk_check(2 * kMkTestMil), 1);
    EXPECT_EQ(error_xs(7), std::vector<std::int32_t>{0});
}

TEST_F(ChkMaskCheck, RerunsIdsAndRemovingOldErrors)
{
    opening(0);
    line(silk, -30 * kMkTestMil, 30 * kMkTestMil, 18 * kMkTestMil);  // 3 mil
    EXPECT_EQ(silk_check(5 * kMkTestMil), 1);
    EXPECT_EQ(silk_check(5 * kMkTestMil), 0) << "a rerun adds no duplicate";
    EXPECT_EQ(err_count(7), 1);
    EXPECT_EQ(chk_lyrch_id(2, 5 * kMkTestMil), 1);
    EXPECT_EQ(silk_check(4 * kMkTestMil, 1), 1) << "old errors removed first";
    EXPECT_EQ(err_count(7), 1);
    EXPECT_EQ(err_list_head(7)->first->detail, 2) << "another clearance, another record";
    EXPECT_EQ(chk_lyrch_id(2, 4 * kMkTestMil), 2);
    EXPECT_EQ(chk_lyrch_layer(2), 2);
    EXPECT_EQ(chk_check_silk(state, 2, 9, 5 * kMkTestMil, 0, ""), 0) << "a missing layer does nothing";
    EXPECT_EQ(chk_lyrch_layer(3), -1);
}

TEST_F(ChkMaskCheck, TheDcodeFilterSelectsOpenings)
{
    opening(0, kMkRoundIndex);
    opening(kMkApart, kMkSquareIndex);
    line(silk, -30 * kMkTestMil, kMkApart + 30 * kMkTestMil, 18 * kMkTestMil);
    char only_square[32];
    std::snprintf(only_square, sizeof only_square, "%d:%d", apt_dcode_of_index(kMkSquareIndex) - 5,
                  apt_dcode_of_index(kMkSquareIndex) + 5);
    EXPECT_EQ(silk_check(5 * kMkTestMil, 0, only_square), 1);
    EXPECT_EQ(error_xs(7), std::vector<std::int32_t>{kMkApart});
    EXPECT_EQ(silk_check(5 * kMkTestMil, 1, ""), 2) << "blank: every opening";
}

// A trace into the opening that touches the pad under it belongs to the
// pad; one crossing an opening without a pad, or passing within the
// clearance without touching, is an error.
TEST_F(ChkMaskCheck, TracesAgainstOpenings)
{
    opening(0);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, copper, kMkRoundIndex, nullptr, 1), nullptr);
    line(copper, 0, 0 + 60 * kMkTestMil, 0);  // into the pad

    const std::int32_t x1 = kMkApart;  // crossing, no pad under it
    opening(x1);
    line(copper, x1 - 30 * kMkTestMil, x1 + 30 * kMkTestMil, 0);

    const std::int32_t x2 = 2 * kMkApart;  // a pad, a trace 3 mil off the opening
    opening(x2);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), x2, 0, copper, kMkRoundIndex, nullptr, 1), nullptr);
    line(copper, x2 - 30 * kMkTestMil, x2 + 30 * kMkTestMil, 18 * kMkTestMil);

    const std::int32_t x3 = 3 * kMkApart;  // a pad; a trace crossing the opening but missing it
    opening(x3);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), x3, 0, copper, kMkRoundIndex, nullptr, 1), nullptr);
    line(copper, x3 - 30 * kMkTestMil, x3 + 30 * kMkTestMil, 12 * kMkTestMil, 2 * kMkTestMil);

    EXPECT_EQ(trace_check(5 * kMkTestMil), 3);
    EXPECT_EQ(error_xs(8), (std::vector<std::int32_t>{x1, x2, x3}));
    EXPECT_EQ(err_count(7), 0);
    EXPECT_EQ(trace_check(5 * kMkTestMil), 0);
}

TEST_F(ChkMaskCheck, MessagesUnlessAMacroRuns)
{
    state->command->macro_running = 0;
    opening(0);
    line(silk, -30 * kMkTestMil, 30 * kMkTestMil, 18 * kMkTestMil);
    plat::expect_box("Found 1 new Silk to Solder errors!", plat::IDOK);
    EXPECT_EQ(silk_check(5 * kMkTestMil), 1);
    plat::expect_box("Found no new Silk to Solder errors!", plat::IDOK);
    EXPECT_EQ(silk_check(5 * kMkTestMil), 0);
    plat::expect_box("Found no new Solder to Trace errors!", plat::IDOK);
    EXPECT_EQ(trace_check(5 * kMkTestMil), 0);
}

}  // namespace
