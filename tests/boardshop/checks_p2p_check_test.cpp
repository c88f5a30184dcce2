// The part-to-part spacing check on a small design: two parts whose square
// outline lines (on "TopPartOutLine") stand 8 or 12 mil apart under a 10
// mil outline rule, rotations matched within 0.001 degree, a rerun that
// finds the same errors again, and the extents used without outline lines.
#include <cstring>

#include "checks/checks.h"
#include "design/footprint.h"
#include "fabrules/fabrules.h"
#include "model/records.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kPcTestMil = 12700;

class ChkP2pCheck : public design_test::StartedDesign {
protected:
    FootprintDef footprint{};
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* outline = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        err_free_all(state);
        std::strcpy(footprint.name, "SQ");
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        outline = lyr_find(state->current_list, 2);
        top->type = 0;
        bottom->type = 3;
        outline->type = 4;
        lyr_change_name(outline, "TopPartOutLine");
    }
    void TearDown() override
    {
        err_free_all(state);
        drc_part_spacing_clear(dsn_p2p_rules(state));
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a part at x whose outline is a 20 mil square line on the outline layer
    Component* part(std::int32_t x, double rotation, bool with_outline = true)
    {
        ListHead graphics{};
        DrawAttr attr{outline, -1, 0, 0};
        const std::int32_t h = 10 * kPcTestMil;
        if (with_outline) {
            ListHead* v = vtx_list_new();
            vtx_append(v, -h, -h, 0);
            vtx_append(v, h, -h, 0);
            vtx_append(v, h, h, 0);
            vtx_append(v, -h, h, 0);
            vtx_append(v, -h, -h, 0);
            itm_line_append(&graphics, v, &attr);
        }
        ListHead pins{};
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, x, 0, rotation, 0, &pins,
                                  with_outline ? &graphics : nullptr);
        while (graphics.first) {
            Item* it = static_cast<Item*>(graphics.first);
            itm_list_unlink(&graphics, it, nullptr, nullptr);
            itm_free(it);
        }
        return c;
    }
    int run() { return drc_part_spacing_check(state, dsn_component_list(state), 1, top, bottom); }
};

TEST_F(ChkP2pCheck, OutlinesCloserThanTheClearance)
{
    PartSpacingCheck* rule = drc_part_spacing_new(dsn_p2p_rules(state));
    ASSERT_EQ(rule->clearance, 10 * kPcTestMil);
    part(0, 0.0);
    part(28 * kPcTestMil, 0.0);  // 8 mil between the outlines
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err_count(9), 1);
    ErrorListHead* list = err_list_head(9);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(run(), 1) << "a rerun clears the old errors first";
    EXPECT_EQ(err_count(9), 1);
}

TEST_F(ChkP2pCheck, TwelveMilApartIsClear)
{
    drc_part_spacing_new(dsn_p2p_rules(state));
    part(0, 0.0);
    part(32 * kPcTestMil, 0.0);
    EXPECT_EQ(run(), 0);
}

TEST_F(ChkP2pCheck, RotationsWithinAThousandthOfADegree)
{
    const struct {
        double rotation;
        std::uint32_t bits;
        int errors;
    } rows[] = {
        {90.0005, 2, 1}, {89.99, 2, 0}, {360.0, 1, 0}, {360.0, 0, 1}, {270.0, 8, 1},
    };
    for (const auto& r : rows) {
        PartSpacingCheck* rule = drc_part_spacing_new(dsn_p2p_rules(state));
        rule->angles1 = r.bits;
        rule->angles2 = r.bits;
        part(0, r.rotation);
        part(28 * kPcTestMil, r.rotation);
        EXPECT_EQ(run(), r.errors) << r.rotation << " with bits " << r.bits;
        drc_part_spacing_clear(dsn_p2p_rules(state));
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        err_free_all(state);
    }
}

TEST_F(ChkP2pCheck, WithoutOutlineLinesTheExtentsAreTheOutline)
{
    Component* a = part(0, 0.0, false);
    ListHead* o = drc_part_outline(state, a, outline);
    EXPECT_EQ(vtx_count(o), 5);
    vtx_list_free(o, 1);
    Component* b = part(0, 0.0);
    o = drc_part_outline(state, b, outline);
    ASSERT_EQ(vtx_count(o), 5);
    VertexNode* v = vtx_first(o);
    EXPECT_EQ(v->x, -10 * kPcTestMil);
    EXPECT_EQ(v->y, -10 * kPcTestMil);
    vtx_list_free(o, 1);
}

TEST_F(ChkP2pCheck, TheMeterShowsAboveFiftyParts)
{
    drc_part_spacing_new(dsn_p2p_rules(state));
    auto meters = [] {
        int n = 0;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.name == "MeterDlgBox")
                ++n;
        return n;
    };
    for (int i = 0; i < 50; ++i)
        part(i * 100 * kPcTestMil, 0.0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(meters(), 0) << "50 parts";
    part(50 * 100 * kPcTestMil, 0.0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(meters(), 1) << "51 parts";
}

}  // namespace
