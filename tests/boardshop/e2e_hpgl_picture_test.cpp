// The HPGL import end to end against an independent renderer: the program
// run headless imports tests/data/hpgl/picture.plt (lines, relative moves,
// an arc, a circle, an edged and a filled rectangle, a wedge, a filled
// polygon with a void) onto the top layer of an empty board and prints the
// layer's page at 1:1; hp2xx draws the same file at the page's resolution.
// Both pictures are cut to their dark pixels' box and compared pixel by
// pixel, forgiving the pens' different widths along the edges.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using namespace e2e_test;

constexpr int kHpPageDpi = 150;  // the page printer's resolution at 1:1

// `png` cut to the box of its dark pixels
void hp_trim(const std::string& png, const std::string& out)
{
    e2e_system("'" KORVEL_MAGICK "' '" + png + "' -fill black +opaque white -trim +repage '" + out + "'");
}

// `png` widened with white to w by h pixels about its centre (the pens'
// widths differ, so the boxes differ by a pixel or two on every side)
void hp_extend(const std::string& png, int w, int h)
{
    e2e_system("'" KORVEL_MAGICK "' '" + png + "' -background white -gravity Center -extent " + std::to_string(w) +
               "x" + std::to_string(h) + " '" + png + "'");
}

TEST(E2eHpglPicture, TheImportedLayerLooksLikeTheIndependentRenderersPicture)
{
    if (!e2e_picture_tools_present() || std::string(KORVEL_HP2XX).empty())
        GTEST_SKIP() << "ImageMagick or hp2xx missing";
    frame_test::TempDir dir;
    frame_test::write_file(dir.file("board.pcb"), frame_test::read_file(e2e_source("tests/data/design/add_draw.pcb")));
    frame_test::write_file(dir.file("pic.plt"), frame_test::read_file(e2e_source("tests/data/hpgl/picture.plt")));
    frame_test::write_file(dir.file("pic.mac"), frame_test::read_file(e2e_source("tests/data/macro/hpgl_picture.mac")));
    ASSERT_EQ(e2e_run_program(dir.path(), "/M pic.mac board.pcb"), 0) << frame_test::read_file(dir.file("stderr.txt"));

    // hp2xx at the page's resolution, true size, pens 0.3 mm wide
    const std::string theirs = dir.file("hp2xx.png");
    e2e_system("'" KORVEL_HP2XX "' -q -m png -t -d " + std::to_string(kHpPageDpi) + " -p 3 -f '" + theirs + "' '" +
               dir.file("pic.plt") + "'");
    const std::string ours_cut = dir.file("ours.png"), theirs_cut = dir.file("theirs.png");
    hp_trim(dir.file("print/job0001-page001.png"), ours_cut);
    hp_trim(theirs, theirs_cut);
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    e2e_png_size(ours_cut, &w0, &h0);
    e2e_png_size(theirs_cut, &w1, &h1);
    // 5,000 by 4,000 plotter units (125 by 100 mm) at 150 dpi, pen widths on top
    EXPECT_NEAR(w0, 738, 4);
    EXPECT_NEAR(h0, 591, 4);
    EXPECT_NEAR(w1, w0, 3);
    EXPECT_NEAR(h1, h0, 3);
    const int w = std::max(w0, w1), h = std::max(h0, h1);
    hp_extend(ours_cut, w, h);
    hp_extend(theirs_cut, w, h);

    const E2ePictureDiff d = e2e_compare_pictures(ours_cut, theirs_cut);
    ASSERT_TRUE(d.read) << d.counts;
    // the filled areas make most of the dark pixels; the drawn lines differ
    // by their pens' widths (0.275 mm here, 0.3 mm there) and their ends
    EXPECT_GT(d.first_dark, 20000L);
    EXPECT_NEAR(double(d.first_dark), double(d.second_dark), 0.15 * double(d.second_dark));
    // no dark pixel of either picture lies farther than two pixels from one
    // of the other, and what differs after a one-pixel erosion is under
    // half a percent of the picture
    EXPECT_EQ(d.first_only, 0L) << d.counts;
    EXPECT_EQ(d.second_only, 0L) << d.counts;
    EXPECT_LT(d.eroded, 0.005 * w * h) << d.counts;
}

}  // namespace
