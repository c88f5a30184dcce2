// Word 15 of the NC editor's add settings: the from-Panel flag that the NC
// command switch sets.
#include <gtest/gtest.h>

#include "inspect/inspect.h"
#include "nced/nced.h"

#include "frame_ui_fixture.h"

namespace {

class RecWord15 : public frame_ui::Fixture {};

TEST_F(RecWord15, StoresTheFromPanelFlagAndIgnoresAMissingRecord)
{
    NcEditorState* settings = nc_add_settings(state);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(rec_set_word15(settings, 1), settings);
    EXPECT_EQ(nc_entered_from_panel(state), 1);
    EXPECT_EQ(rec_set_word15(settings, 0), settings);
    EXPECT_EQ(nc_entered_from_panel(state), 0);
    EXPECT_EQ(rec_set_word15(nullptr, 1), nullptr);
}

}  // namespace
