// File Merge: a file that is not there is reported under "File Merge" and
// nothing is read or placed; a footprint that exists is placed again in
// mode 11 without reading; a read that fails leaves no empty part behind in
// mode 11 and the old contents in place in mode 10.
#include "frame_ui_fixture.h"

#include <string>

#include "design/design.h"
#include "design/footprint.h"
#include "frame/file_cmds.h"
#include "model/model.h"
#include "model/records.h"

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

// A design of its own: a component list and the design's part library, on
// a window the placed components are drawn into.
class FrameMergeDesign : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->window->dc = plat::GetDC(main);
        saved_design = state->design;
        components = lst_new_counted();
        library = lib_list_new("Footprints");
        design.words[5] = components;
        design.words[15] = library;
        state->design = &design;
    }
    void TearDown() override
    {
        cmp_list_delete_all(state, components, 0);
        lst_free_head(components);
        lib_fp_list_free(state, library);
        state->design = saved_design;
        plat::ReleaseDC(main, state->window->dc);
        state->window->dc = nullptr;
        frame_ui::Fixture::TearDown();
    }
    // a design file on disk and the footprint name File Merge gives it
    std::string merge_file(const char* file_name, std::string* part)
    {
        const std::string path = home.file(file_name);
        frame_test::write_file(path, "not read by these tests\n");
        char name[kPathSize];
        path_name_ext(path.c_str(), name);
        fp_name_cut(name);
        *part = name;
        return path;
    }
    int placed_count(FootprintDef* fp) const
    {
        int n = 0;
        for (auto* c = static_cast<Component*>(components->first); c; c = c->next)
            n += c->footprint == fp;
        return n;
    }
    static int boxes(const char* caption, const char* text)
    {
        int n = 0;
        for (const plat::UiLogEntry& e : plat::ui_log())
            n += e.kind == "box" && e.caption == caption && e.text == text;
        return n;
    }

    Design design{};
    Design* saved_design = nullptr;
    ListHead* components = nullptr;
    LibList* library = nullptr;
};

TEST_F(FrameMergeDesign, ExistingFootprintIsPlacedAgainInMode11)
{
    std::string part;
    const std::string path = merge_file("via.pcb", &part);
    FootprintDef* fp = lib_fp_create(library, part.c_str());
    ASSERT_NE(fp, nullptr);
    const int recording = undo_recording();
    EXPECT_EQ(file_merge(state, 1000, 2000, 11, path.c_str()), 1);
    EXPECT_EQ(file_merge(state, 3000, 4000, 11, path.c_str()), 1);
    EXPECT_EQ(placed_count(fp), 2);
    EXPECT_EQ(lib_footprint_find(library, part.c_str()), fp);
    EXPECT_EQ(library->first, library->last);  // nothing else was made
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
    EXPECT_EQ(undo_recording(), recording);
}

// The read of a new part fails: the box, nothing placed, and no empty part
// left in the library for the next merge of the file to place unread.
TEST_F(FrameMergeDesign, FailedReadOfANewPartLeavesNoPart)
{
    std::string part;
    const std::string path = merge_file("pad.pcb", &part);
    plat::expect_box("Merge Aborted", plat::kDefaultButton);
    plat::expect_box("File Merge", plat::kDefaultButton);
    EXPECT_EQ(file_merge(state, 1000, 2000, 11, path.c_str()), 0);
    EXPECT_EQ(boxes("File Merge", "Failed on Reading PCB file, Operation aborted"), 1);
    EXPECT_EQ(lib_footprint_find(library, part.c_str()), nullptr);
    EXPECT_EQ(library->first, nullptr);
    EXPECT_EQ(components->first, nullptr);
    EXPECT_EQ(state->settings->modified[kEditorCam], 1);
}

// Mode 10 reads the file again into the part; when that fails the part
// keeps its old contents and its own name, and is not placed.
TEST_F(FrameMergeDesign, FailedRefreshKeepsTheOldContents)
{
    std::string part;
    const std::string path = merge_file("conn.pcb", &part);
    FootprintDef* fp = lib_fp_create(library, part.c_str());
    ASSERT_NE(fp, nullptr);
    fp->shared = 1;
    fp->anchor_x = 1234;
    fp->height = 77;
    ListHead* graphics = fp->graphics;
    plat::expect_box("Merge Aborted", plat::kDefaultButton);
    plat::expect_box("File Merge", plat::kDefaultButton);
    EXPECT_EQ(file_merge(state, 0, 0, 10, path.c_str()), 0);
    EXPECT_EQ(boxes("File Merge", "Failed on Reading PCB file, Operation aborted"), 1);
    EXPECT_EQ(lib_footprint_find(library, part.c_str()), fp);
    EXPECT_EQ(fp->anchor_x, 1234);
    EXPECT_EQ(fp->height, 77);
    EXPECT_EQ(fp->shared, 1);
    EXPECT_EQ(fp->graphics, graphics);
    EXPECT_EQ(placed_count(fp), 0);
}

}  // namespace
