// File Merge end to end: the program run headless on the sample board
// exports its Top, merges a copy of the same board six inches to the right
// ("file_merge@", the placement rotation set to 0 first) and exports Top
// again. gerbv's picture of the merged Top
// must equal the original picture darkened with the original shifted by the
// merge offset: the whole board once more, nothing lost, nothing added.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

constexpr double kMgOffsetInches = 6.0;

class E2eMerge : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new frame_test::TempDir;
        const std::string board = frame_test::read_file(e2e_source("examples/demo.pcb"));
        frame_test::write_file(dir_->file("board.pcb"), board);
        frame_test::write_file(dir_->file("copy.pcb"), board);
        frame_test::write_file(dir_->file("merge.mac"), "exportPCBgbrfile@ 0, -1, 0, 0, 0, \"top.gbr\"\n"
                                                        "setrotationangle@ 0\n"
                                                        "file_merge@ 6000, 0, \"copy.pcb\"\n"
                                                        "exportPCBgbrfile@ 0, -1, 0, 0, 0, \"merged.gbr\"\n");
        status_ = e2e_run_program(dir_->path(), "/M merge.mac board.pcb");
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string file(const std::string& name) { return dir_->file(name); }

    static frame_test::TempDir* dir_;
    static int status_;
};

frame_test::TempDir* E2eMerge::dir_ = nullptr;
int E2eMerge::status_ = -1;

TEST_F(E2eMerge, MergedTopIsTheBoardAndItsShiftedCopy)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    ASSERT_EQ(status_, 0) << frame_test::read_file(file("stderr.txt"));
    const double x0 = -0.5, y0 = -0.5, w = 12.5, h = 5.0;
    const int dpi = 100;
    e2e_gerbv_png(file("top.gbr"), file("top.png"), file("top.err"), dpi, x0, y0, w, h);
    // the window moved left by the offset shows the board moved right by it
    e2e_gerbv_png(file("top.gbr"), file("shifted.png"), file("shifted.err"), dpi, x0 - kMgOffsetInches, y0, w, h);
    e2e_gerbv_png(file("merged.gbr"), file("merged.png"), file("merged.err"), dpi, x0, y0, w, h);
    for (const char* err : {"top.err", "shifted.err", "merged.err"})
        EXPECT_EQ(frame_test::read_file(file(err)), "") << err;
    ASSERT_EQ(e2e_system("'" KORVEL_MAGICK "' '" + file("top.png") + "' '" + file("shifted.png") +
                         "' -compose darken -composite '" + file("both.png") + "'"),
              0);
    const E2ePictureDiff d = e2e_compare_pictures(file("merged.png"), file("both.png"));
    ASSERT_TRUE(d.read) << d.counts;
    EXPECT_GT(d.first_dark, 1000) << "the merged picture shows the boards";
    EXPECT_TRUE(d.agree()) << "differing " << d.differing << ", after erosion " << d.eroded << ", merged only "
                           << d.first_only << ", expected only " << d.second_only;
}

}  // namespace
