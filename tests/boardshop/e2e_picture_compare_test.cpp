// The picture comparison the end-to-end tests use, on small pictures drawn
// by ImageMagick: what counts as dark, the difference and its erosion by a
// pixel, and the dark pixels farther than two pixels from the other's.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

TEST(E2ePictureCompare, DifferenceErosionAndFarPixelsOfSmallPictures)
{
    if (!e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    frame_test::TempDir dir;
    // a 40 x 30 white picture with the drawing commands given, as PNG
    auto picture = [&](const std::string& name, const std::string& draw, const std::string& size = "40x30") {
        const std::string path = dir.file(name + ".png");
        EXPECT_EQ(e2e_system("'" KORVEL_MAGICK "' -size " + size + " xc:white " + draw + " '" + path + "'"), 0);
        return path;
    };
    const std::string square = picture("square", "-fill black -draw 'rectangle 10,10 19,19'");
    const struct {
        const char* name;
        std::string other;
        double differing, eroded;
        long first_only, second_only;
    } rows[] = {
        {"the same picture", square, 0, 0, 0, 0},
        // a square one pixel to the right: two columns of ten differ, thin
        {"shifted by a pixel", picture("shifted", "-fill black -draw 'rectangle 11,10 20,19'"), 20, 0, 0, 0},
        // a 4 x 4 block only in the second: its inner 2 x 2 survive the
        // erosion, and all of it lies farther than two pixels from the square
        {"a block of its own", picture("block", "-fill black -draw 'rectangle 10,10 19,19 rectangle 30,10 33,13'"), 16,
         4, 0, 16},
        // a one-pixel line far off: gone after erosion, but far
        {"a thin far line", picture("line", "-fill black -draw 'rectangle 10,10 19,19 line 30,2 30,27'"), 26, 0, 0, 26},
        // not quite white is dark
        {"an off-white pixel", picture("offwhite", "-fill black -draw 'rectangle 10,10 19,19' -fill '#FEFFFF' "
                                                   "-draw 'point 35,25'"),
         1, 0, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const E2ePictureDiff d = e2e_compare_pictures(square, row.other);
        ASSERT_TRUE(d.read) << d.counts;
        EXPECT_EQ(d.first_dark, 100);
        EXPECT_EQ(d.differing, row.differing);
        EXPECT_EQ(d.eroded, row.eroded);
        EXPECT_EQ(d.first_only, row.first_only);
        EXPECT_EQ(d.second_only, row.second_only);
        EXPECT_EQ(d.agree(), row.eroded == 0 && row.first_only == 0 && row.second_only == 0);
    }
    // a difference along the picture's edge keeps its edge row through the
    // erosion, as the pixels beyond the edge repeat it
    const std::string edge = picture("edge", "-fill black -draw 'rectangle 0,0 39,2'");
    const E2ePictureDiff e = e2e_compare_pictures(picture("blank", ""), edge);
    ASSERT_TRUE(e.read) << e.counts;
    EXPECT_EQ(e.differing, 120);
    EXPECT_EQ(e.eroded, 80);
    // pictures of other sizes are not compared, and say why
    const E2ePictureDiff s = e2e_compare_pictures(square, picture("small", "", "20x30"));
    EXPECT_FALSE(s.read);
    EXPECT_NE(s.counts.find("40 x 30 and 20 x 30"), std::string::npos) << s.counts;
    EXPECT_FALSE(e2e_compare_pictures(square, dir.file("none.png")).read);
}

}  // namespace
