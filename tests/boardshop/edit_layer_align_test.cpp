// CAM > Edit > Layers > Align: a base point snapped to a picked pad, one
// object per layer picked and committed, and on OK every pad and drawn item
// of each picked object's layer moved so that the object lands on the base
// point, outside the undo journal.
#include <string>

#include "aperture/aperture.h"
#include "design/design.h"
#include "tools/tools.h"

#include "edit_add_fixture.h"

namespace {

using edit_add_test::kMil;
constexpr int kCmdLayerAlign = 324;
constexpr int kAlignRound = 41;

class EditLayerAlign : public edit_add_test::Fixture {
protected:
    LayerRec* second = nullptr;
    PadNode* base_pad = nullptr;  // on the top layer
    PadNode* target = nullptr;    // on the second layer, to be aligned
    PadNode* other = nullptr;     // on the second layer too
    // the job's own selection: only the run's first job is given one
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kAlignRound, 1, 10 * kMil, 0, 0.0, nullptr, nullptr),
                  kAlignRound);
        second = lyr_find(state->current_list, 1);
        lyr_put_type(second, 3);
        second->status = 0;
        second->flash_visible = second->draw_visible = 1;
        undo_set_recording(0);
        base_pad = pad_create(state, design_pads(state), 100 * kMil, 100 * kMil, top, kAlignRound, nullptr, 1);
        target = pad_create(state, design_pads(state), 300 * kMil, 260 * kMil, second, kAlignRound, nullptr, 1);
        other = pad_create(state, design_pads(state), 1000 * kMil, 1000 * kMil, second, kAlignRound, nullptr, 1);
        undo_set_recording(1);
        ASSERT_TRUE(base_pad && target && other);
    }
    // the design outlives the test: its pads go with it
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        undo_set_recording(0);
        for (PadNode* pad : {base_pad, target, other})
            if (pad)
                sel_pad_apply(state, design_pads(state), pad, 4);
        undo_set_recording(1);
        edit_add_test::Fixture::TearDown();
    }
    int selected() { return ref_list_count(state->selection); }
};

TEST_F(EditLayerAlign, OkMovesThePickedObjectsLayerOntoTheBasePoint)
{
    cmd_start(state, kCmdLayerAlign);
    // the base point is the picked pad's centre, not the click
    click(101 * kMil, 99 * kMil, kEventPoint);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 0);
    click(1000 * kMil, 1000 * kMil, kEventPoint);
    EXPECT_EQ(selected(), 1);
    // a new pick replaces a candidate not yet committed
    click(300 * kMil, 260 * kMil, kEventPoint);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(state->attr->layer, second);
    cmd_event(state, 0, 0, kEventBack);
    // the committed layer can no longer be picked
    click(1000 * kMil, 1000 * kMil, kEventPoint);
    EXPECT_EQ(selected(), 1);
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Layers Align", plat::IDOK);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    std::string asked;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        asked += plat::ui_log()[i].text;
    const std::string question =
        std::string("NOT UNDO-able! Align layer: 2 To base pt: ") + unit_format_xy_cur(state, 100 * kMil, 100 * kMil);
    EXPECT_NE(asked.find(question), std::string::npos) << asked;
    EXPECT_EQ(target->x, 100 * kMil);
    EXPECT_EQ(target->y, 100 * kMil);
    EXPECT_EQ(other->x, 800 * kMil);
    EXPECT_EQ(other->y, 840 * kMil);
    EXPECT_EQ(base_pad->x, 100 * kMil);
    EXPECT_EQ(selected(), 0);
    // the move is not in the journal
    undo_take_back(state);
    EXPECT_EQ(target->x, 100 * kMil);
    EXPECT_EQ(other->y, 840 * kMil);
}

TEST_F(EditLayerAlign, TheMacroDecidesAndCancelMovesNothing)
{
    play("layer_align@\naxy@ 100, 100\nback@\naxy@ 300, 260\nback@\nback@\nlayer_aligncancel@\n");
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(target->x, 300 * kMil);
    EXPECT_EQ(other->x, 1000 * kMil);
    play("layer_align@\naxy@ 100, 100\nback@\naxy@ 1000, 1000\nback@\nback@\nlayer_alignok@\n");
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(other->x, 100 * kMil);
    EXPECT_EQ(other->y, 100 * kMil);
    EXPECT_EQ(target->x, -600 * kMil);
    EXPECT_EQ(target->y, -640 * kMil);
    // an object already on the base point moves nothing, wherever it is
    // clicked
    play("layer_align@\naxy@ 100, 100\nback@\naxy@ 102, 98\nback@\nback@\nlayer_alignok@\n");
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(base_pad->x, 100 * kMil);
    EXPECT_EQ(other->x, 100 * kMil);
    EXPECT_EQ(target->x, -600 * kMil);
    // the right button with no base point ends the command
    cmd_start(state, kCmdLayerAlign);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace
