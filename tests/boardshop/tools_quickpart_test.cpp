// QuickPart's pick list: an entry per picked pad or via in pick order, a
// second pick renaming it, names cut to seven characters, apart from the part
// builder's labels; the pin pattern made from it relative to the origin.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "model/model.h"
#include "model/records.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kQpMil = 12700;

class ToolsQuickPartPicks : public design_test::StartedDesign {
protected:
    std::vector<std::pair<LayerRec*, int>> saved_types;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    Padstack stack{};
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            saved_types.emplace_back(l, l->type);
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        ASSERT_TRUE(top && bottom);
        top->type = 0;
        bottom->type = 3;
        qp_pick_free();
        pinlbl_clear();
    }
    void TearDown() override
    {
        qp_pick_free();
        pinlbl_clear();
        via_list_delete_all(state, dsn_via_list(state));
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        for (auto& [l, t] : saved_types)
            l->type = t;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    PadNode* pad(LayerRec* l, std::int32_t x, std::int32_t y, int dcode)
    {
        return pad_create(state, dsn_pad_list(state), x, y, l, dcode, nullptr, 1);
    }
    Via* via(std::int32_t x, std::int32_t y)
    {
        return via_create(state, dsn_via_list(state), x, y, &stack, nullptr);
    }
};

TEST_F(ToolsQuickPartPicks, ASecondPickRenamesAndNamesAreCutToSeven)
{
    PadNode* a = pad(top, 0, 0, 3);
    Via* v = via(0, 0);
    ASSERT_TRUE(a && v);
    qp_pick_add(6, nullptr, a, "1");
    qp_pick_add(7, v, nullptr, "2");
    EXPECT_EQ(qp_pick_count(), 2);
    qp_pick_add(6, nullptr, a, "PIN_NUMBER_12");
    EXPECT_EQ(qp_pick_count(), 2);
    EXPECT_STREQ(qp_pick_name(6, nullptr, a), "PIN_NUM");
    EXPECT_STREQ(qp_pick_name(7, v, nullptr), "2");
    // a pad and a via at one place are two entries, each by its kind
    EXPECT_EQ(qp_pick_name(7, nullptr, a), nullptr);
    EXPECT_EQ(qp_pick_name(6, nullptr, nullptr), nullptr);
    // the part builder's labels are another list
    EXPECT_EQ(pinlbl_count(), 0);
    pinlbl_set(6, nullptr, a, "B");
    EXPECT_STREQ(qp_pick_name(6, nullptr, a), "PIN_NUM");
    qp_pick_free();
    EXPECT_EQ(qp_pick_count(), 0);
    EXPECT_EQ(pinlbl_count(), 1);
}

TEST_F(ToolsQuickPartPicks, PatternPinsLieRelativeToTheOriginInPickOrder)
{
    PadNode* first = pad(top, 100 * kQpMil, 50 * kQpMil, 4);
    PadNode* under = pad(bottom, 150 * kQpMil, 40 * kQpMil, 7);
    Via* v = via(80 * kQpMil, 90 * kQpMil);
    ASSERT_TRUE(first && under && v);
    qp_pick_add(6, nullptr, first, "1");
    qp_pick_add(7, v, nullptr, "2");
    qp_pick_add(6, nullptr, under, "3");
    qp_pick_add(6, nullptr, first, "A1");  // renamed, keeps its place
    FootprintDef* fp = lib_fp_create(dsn_footprint_list(state, 0), "3smt.1");
    ASSERT_NE(fp, nullptr);
    const DbPoint origin{100 * kQpMil, 50 * kQpMil};
    ASSERT_EQ(qp_pattern_pins(state, fp, &origin, 1), 1);
    struct Want {
        const char* name;
        std::int32_t x, y;
        int kind, side, dcode;
        Padstack* padstack;
    };
    const Want want[] = {
        {"A1", 0, 0, 1, 0, 4, nullptr},
        {"2", -20 * kQpMil, 40 * kQpMil, 2, 0, -1, &stack},
        {"3", 50 * kQpMil, -10 * kQpMil, 1, 1, 7, nullptr},
    };
    std::size_t i = 0;
    for (auto* p = static_cast<CompPin*>(lib_fp_pins(fp)->first); p; p = p->next, ++i) {
        ASSERT_LT(i, std::size(want));
        const Want& w = want[i];
        EXPECT_STREQ(p->name, w.name) << i;
        EXPECT_EQ(p->x, w.x) << i;
        EXPECT_EQ(p->y, w.y) << i;
        EXPECT_EQ(p->kind, w.kind) << i;
        EXPECT_EQ(p->side, w.side) << i;
        EXPECT_EQ(p->smt_dcode, w.dcode) << i;
        EXPECT_EQ(p->padstack, w.padstack) << i;
    }
    EXPECT_EQ(i, std::size(want));
    // the list is left as it was: freeing it is the caller's
    EXPECT_EQ(qp_pick_count(), 3);
}

}  // namespace
