// Walking the DRC violations: next and previous wrap, kinds and Off layers
// filter, zoom boxes, deleting, the message for a kind without violations,
// copying onto a layer, and the macro commands.
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "checks_drc_util.h"

namespace {

using drc_test::kMil;

class ChkDrcFind : public drc_test::DrcDesign {
  protected:
    void SetUp() override
    {
        drc_test::DrcDesign::SetUp();
        // named: not free for a DRC layer
        str_copy_n(top->name, "TOP", int(sizeof top->name));
        str_copy_n(inner->name, "INNER", int(sizeof inner->name));
    }
    void TearDown() override
    {
        drc_find_set_type(state, 0);
        drc_test::DrcDesign::TearDown();
    }
    // A drill mark of `size` at (x, y) on the layer, as a violation's end.
    DrcViolationEnd end(LayerRec* on, std::int32_t x, std::int32_t y, std::int32_t size)
    {
        DrcViolationEnd e{};
        e.layer = on;
        e.marker = drc_drill_mark_add(drc_marker_drills(), x, y, size, size);
        e.marker_kind = 46;
        return e;
    }
    // a two-object violation between marks at x0 and x1 (y = 0) of a size
    DrcViolation* pair(std::uint32_t kind, std::int32_t x0, std::int32_t x1, std::int32_t size = 4 * kMil,
                       LayerRec* on = nullptr)
    {
        const std::int32_t where[4] = {x0, 0, x1, 0};
        const DrcViolationEnd a = end(on ? on : top, x0, 0, size), b = end(on ? on : top, x1, 0, size);
        return drc_violation_add(state, kind, 0, 5 * kMil, x1 - x0, where, &a, &b);
    }
    DrcViolation* single(std::uint32_t kind, std::int32_t x, std::int32_t size)
    {
        const std::int32_t where[4] = {x, 0, 0, 0};
        const DrcViolationEnd a = end(top, x, 0, size);
        return drc_violation_add(state, kind, 0, 5 * kMil, 2 * kMil, where, &a, nullptr);
    }
    int pads_on(LayerRec* l)
    {
        int n = 0;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            n += p->layer == l ? 1 : 0;
        return n;
    }
};

// A, B, C matching, current C: next gives A and previous from A gives C; a
// violation of another kind or on an Off layer is passed over; one alone
// stays current both ways.
TEST_F(ChkDrcFind, NextAndPreviousWrapOverMatchingViolations)
{
    DrcViolation* a = pair(DRCF_TRKTRK, 0, 10 * kMil);
    pair(DRCF_MINTRK, 20 * kMil, 30 * kMil);
    DrcViolation* b = pair(DRCF_TRKTRK, 40 * kMil, 50 * kMil);
    pair(DRCF_TRKTRK, 60 * kMil, 70 * kMil, 4 * kMil, inner);
    DrcViolation* c = pair(DRCF_TRKTRK, 80 * kMil, 90 * kMil);
    inner->status = 1;  // Off
    drc_find_set_type(state, DRCF_TRKTRK);
    drc_find_last(state);
    EXPECT_EQ(drc_current(state), c);
    drc_find_next(state);
    EXPECT_EQ(drc_current(state), a);
    drc_find_prev(state);
    EXPECT_EQ(drc_current(state), c);
    drc_find_prev(state);
    EXPECT_EQ(drc_current(state), b);
    drc_find_first(state);
    EXPECT_EQ(drc_current(state), a);
    drc_find_next(state);
    EXPECT_EQ(drc_current(state), b);

    drc_find_set_type(state, DRCF_MINTRK);
    EXPECT_EQ(drc_current(state), nullptr);
    drc_find_next(state);
    DrcViolation* only = drc_current(state);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->kind, DRCF_MINTRK);
    drc_find_next(state);
    EXPECT_EQ(drc_current(state), only);
    drc_find_prev(state);
    EXPECT_EQ(drc_current(state), only);
}

// A single violation's box of 10 x 4 mils is shown as 20 x 8; several
// whose united box is 1000 x 400 mils grow by 20 mils on every side.
TEST_F(ChkDrcFind, ZoomBoxes)
{
    // marks of 4 mils at 0 and 6 mils: the box is -2..8 by -2..2 mils
    pair(DRCF_TRKTRK, 0, 6 * kMil);
    drc_find_set_type(state, DRCF_TRKTRK);
    drc_find_first(state);
    Box b{};
    ASSERT_EQ(drc_find_zoom_box(state, &b), 1);
    EXPECT_EQ(b.maxx - b.minx, 20 * kMil);
    EXPECT_EQ(b.maxy - b.miny, 8 * kMil);
    EXPECT_EQ(b.minx, -7 * kMil);
    EXPECT_EQ(b.miny, -4 * kMil);
    ASSERT_EQ(drc_find_zoom_all_box(state, &b), 1);
    EXPECT_EQ(b.maxx - b.minx, 20 * kMil) << "one violation: grown by half its size";
    drc_find_zoom(state);
    ViewRecord view{};
    view_save(state, &view);
    EXPECT_EQ(view.cx, 3 * kMil);
    EXPECT_EQ(view.cy, 0);

    // 1000 x 400 mils: marks of 400 mils from x = 200 to x = 800 mils
    drc_violations_clear(state);
    pair(DRCF_TRKTRK, 200 * kMil, 500 * kMil, 400 * kMil);
    pair(DRCF_TRKTRK, 300 * kMil, 800 * kMil, 400 * kMil);
    ASSERT_EQ(drc_find_zoom_all_box(state, &b), 2);
    EXPECT_EQ(b.minx, -20 * kMil);
    EXPECT_EQ(b.maxx, 1020 * kMil);
    EXPECT_EQ(b.miny, -220 * kMil);
    EXPECT_EQ(b.maxy, 220 * kMil);
    drc_find_zoom_all(state);
    EXPECT_EQ(drc_current(state), nullptr);
}

// Deleting moves to the next matching violation; deleting the last one
// leaves none current; delete all removes only the matching kind.
TEST_F(ChkDrcFind, DeletingOneAndAll)
{
    DrcViolation* a = pair(DRCF_TRKTRK, 0, 10 * kMil);
    DrcViolation* b = pair(DRCF_TRKTRK, 20 * kMil, 30 * kMil);
    single(DRCF_MINTRK, 50 * kMil, 10 * kMil);
    drc_find_set_type(state, DRCF_TRKTRK);
    drc_find_first(state);
    ASSERT_EQ(drc_current(state), a);
    drc_find_delete(state);
    EXPECT_EQ(drc_current(state), b);
    EXPECT_EQ(drc_violations_count(state, 0), 2);
    drc_find_delete(state);
    EXPECT_EQ(drc_current(state), nullptr);
    EXPECT_EQ(drc_violations_count(state, DRCF_TRKTRK), 0);

    pair(DRCF_TRKTRK, 0, 10 * kMil);
    pair(DRCF_TRKTRK, 20 * kMil, 30 * kMil);
    drc_find_first(state);
    drc_find_delete_all(state);
    EXPECT_EQ(drc_current(state), nullptr);
    EXPECT_EQ(drc_violations_count(state, DRCF_TRKTRK), 0);
    EXPECT_EQ(drc_violations_count(state, DRCF_MINTRK), 1);
    drc_find_set_type(state, 0);
    drc_find_delete_all(state);
    EXPECT_EQ(drc_violations_count(state, 0), 0);
}

// A kind without violations is said so (not while a macro runs) and leaves
// none current; a kind with some goes to the first.
TEST_F(ChkDrcFind, ChoosingAKind)
{
    DrcViolation* a = single(DRCF_MINTRK, 0, 10 * kMil);
    plat::expect_box("NO Drills w/o Pads Violations!", plat::kDefaultButton);
    drc_find_type(state, DRCF_DRILLWOPAD);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_EQ(drc_current(state), nullptr);
    EXPECT_EQ(drc_find_kind(), DRCF_DRILLWOPAD);
    EXPECT_EQ(drc_draw_kind(), DRCF_DRILLWOPAD);
    state->command->macro_running = 1;
    drc_find_type(state, DRCF_PADWODRILL);
    EXPECT_EQ(plat::unexpected_report(), "") << "no message while a macro runs";
    drc_find_type(state, DRCF_MINTRK);
    EXPECT_EQ(drc_current(state), a);
}

// Make Layer copies the matching violations' objects onto a new Graphic
// layer that is On; a second time the layer is emptied first.
TEST_F(ChkDrcFind, MakeLayerCopiesOntoANewOrEmptiedLayer)
{
    pair(DRCF_TRKTRK, 0, 10 * kMil);
    pair(DRCF_TRKTRK, 20 * kMil, 30 * kMil);
    single(DRCF_MINTRK, 50 * kMil, 10 * kMil);
    drc_find_set_type(state, DRCF_TRKTRK);
    ASSERT_EQ(drc_find_make_layer(state, "DRC"), 1);
    LayerRec* l = lyr_find_by_name(state->current_list, "DRC");
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l, top);
    EXPECT_EQ(l->type, 4);
    EXPECT_EQ(l->status, 0);
    EXPECT_EQ(pads_on(l), 4);
    ASSERT_EQ(drc_find_make_layer(state, "DRC"), 1);
    EXPECT_EQ(lyr_find_by_name(state->current_list, "DRC"), l);
    EXPECT_EQ(pads_on(l), 4) << "emptied before the copies";
    EXPECT_EQ(drc_violations_count(state, 0), 3) << "the violations outlive the emptying";
    EXPECT_EQ(drc_find_make_layer(state, ""), 0);
}

// The macro commands walk as the functions do.
TEST_F(ChkDrcFind, MacroCommandsWalkTheList)
{
    DrcViolation* a = pair(DRCF_TRKTRK, 0, 10 * kMil);
    DrcViolation* b = pair(DRCF_TRKTRK, 20 * kMil, 30 * kMil);
    state->command->macro_running = 1;
    struct Step {
        int id, a1;
        DrcViolation* current;
    };
    const Step steps[] = {{10212, DRCF_TRKTRK, a}, {10214, 0, b}, {10214, 0, a}, {10215, 0, b},
                          {10213, 0, a},           {10216, 0, b}, {10219, 0, b}};
    for (const Step& s : steps) {
        cmd_macro_post(state, s.id, s.a1, 0, 0, 0, 0, "");
        EXPECT_EQ(drc_current(state), s.current) << s.id;
    }
    cmd_macro_post(state, 10218, 0, 0, 0, 0, 0, "DRC");
    LayerRec* l = lyr_find_by_name(state->current_list, "DRC");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(pads_on(l), 2);
    cmd_macro_post(state, 10217, 0, 0, 0, 0, 0, "");
    EXPECT_EQ(drc_violations_count(state, 0), 0);
}

}  // namespace
