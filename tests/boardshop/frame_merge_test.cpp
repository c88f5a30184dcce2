// File Merge: a file that is not there is reported under "File Merge" and
// nothing is read or placed.
#include "frame_ui_fixture.h"

#include <string>

#include "frame/file_cmds.h"
#include "model/model.h"

namespace {

class FrameMerge : public frame_ui::Fixture {};

TEST_F(FrameMerge, MissingFileIsReportedAndNothingChanges)
{
    const std::string missing = home.file("nothere.cam");
    plat::expect_box("File Merge", plat::kDefaultButton);
    const int recording = undo_recording();
    EXPECT_EQ(file_merge(state, 100, 200, 11, missing.c_str()), 0);
    EXPECT_EQ(undo_recording(), recording);
    EXPECT_EQ(state->settings->modified[kEditorCam], 0);
    bool reported = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box" && e.caption == "File Merge")
            reported = e.text == missing + "\nThis file cannot be found.\n"
                                           "Make sure that the correct path and filename are given.";
    EXPECT_TRUE(reported);
}

}  // namespace
