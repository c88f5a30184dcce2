// Spin Image and Convert CAP to Polygons: a click on no step image turns
// nothing, the right button with nothing selected ends the command; an
// empty custom aperture only says so.
#include "edit/edit.h"
#include "frame/cmd.h"
#include "plat/plat.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

class EditSpin : public design_test::StartedDesign {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
    }
    void TearDown() override
    {
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        design_test::StartedDesign::TearDown();
    }
};

TEST_F(EditSpin, ClickBesideImagesDoesNothingAndRightButtonEnds)
{
    cmd_start(state, 389);
    CommandState* c = state->command;
    ASSERT_EQ(c->id, 389);
    EXPECT_EQ(c->done, 0);
    cmd_event(state, 1000, 1000, kEventPoint);
    EXPECT_EQ(c->sub_state, 0);
    EXPECT_EQ(state->selection->first, nullptr);
    EXPECT_EQ(app_is_modified(state, state->current_editor), 0);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(c->done, 1);
}

TEST_F(EditSpin, EmptyCustomApertureIsNotConverted)
{
    plat::expect_box("No CAP to convert!", plat::IDOK);
    EXPECT_EQ(edit_cap_to_polygons(state), 1);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace
