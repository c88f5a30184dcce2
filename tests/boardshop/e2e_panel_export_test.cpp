// The sample board stepped 2 x 3 over a panel in the Panel editor and the
// panel's outputs written there, as the Panel editor's File > Export posts
// them: the top copper in RS-274-X with step and repeat, the NC drill layer
// and the rout layer with the panel flag on. The same run first writes the
// one-up board's files in the CAM editor; gerbv draws the panel's drill
// program as six of the board's (as many holes, six times the drilled
// pixels, those off the copper six times the board's mounting holes), and
// the rout program runs the board's route once per image. Skips where gerbv
// or ImageMagick is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e_util.h"
#include "frame_test_util.h"

namespace {

using e2e_test::e2e_source;

// gerbv windows in inches over the panel (12 x 13) and over the board's
// data (within 6 x 5), drawn at 100 dots per inch
struct E2pWindow {
    double x, y, w, h;
};
constexpr E2pWindow kE2pPanel{-0.2, -0.2, 12.4, 13.4};
constexpr E2pWindow kE2pBoard{-1.0, -1.0, 7.0, 6.0};

class E2ePanelExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        d_ = dir_.path();
        frame_test::write_file(d_ + "demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
        frame_test::write_file(d_ + "panel.mac",
                               "' the one-up board's files, in the CAM editor\n"
                               "set_plotsteprepeat@ 1\n"
                               "exportgbrfile@ 0, -1, 0, 0, 0, \"board-top.gbr\"\n"
                               "drill_out@ 7, \"board.drl\"\n"
                               "mill_out@ 8, \"board.rou\"\n"
                               "' the panel: 2 x 3 copies, 200 mil apart, inside half-inch borders\n"
                               "util_paneled@\n"
                               "set_panel_dimensions@ 12000, 13000\n"
                               "set_panel_border_spacing@ 500, 500, 500, 500\n"
                               "set_panel_use_spacebetween@ 1\n"
                               "set_panel_image_spacing@ 200, 200\n"
                               "set_panel_compute_copies@ 0\n"
                               "set_panel_image_copies@ 2, 3\n"
                               "set_panel_use_autocalc@ 1\n"
                               "do_panel_autocalc@\n"
                               "exportgbrfile@ 0, -1, 0, 0, 0, \"panel-top.gbr\"\n"
                               "drill_out@ 7, \"panel.drl\"\n"
                               "mill_out@ 8, \"panel.rou\"\n");
        status_ = e2e_test::e2e_run_program(d_, "/M panel.mac demo.pcb");
    }

    std::string text(const std::string& name) const { return frame_test::read_file(d_ + name); }

    // gerbv's picture of a file over a window: black on white
    std::string picture(const std::string& name, const E2pWindow& w) const
    {
        const std::string png = d_ + name + ".png";
        e2e_test::e2e_gerbv_png(d_ + name, png, d_ + name + ".gerbv.err", 100, w.x, w.y, w.w, w.h);
        return png;
    }

    long count(const std::string& magick_args) const
    {
        return std::atol(e2e_test::e2e_capture("'" KORVEL_MAGICK "' " + magick_args +
                                               " -format '%[fx:round(mean*w*h)]' info:")
                             .c_str());
    }
    // the drilled pixels of a drill picture
    long drilled(const std::string& drill) const { return count("'" + drill + "' -threshold 50% -negate"); }
    // the drilled pixels where the copper picture is bare
    long off_copper(const std::string& drill, const std::string& copper) const
    {
        return count("'" + drill + "' -threshold 50% -negate '" + copper +
                     "' -threshold 50% -compose multiply -composite");
    }
    // the holes: the connected areas of drilled pixels
    long holes(const std::string& drill) const
    {
        const std::string out = e2e_test::e2e_capture(
            "'" KORVEL_MAGICK "' '" + drill +
            "' -threshold 50% -negate -define connected-components:verbose=true -connected-components 8 null: "
            "| grep -c 'gray(255)\\|srgb(255,255,255)'");
        return std::atol(out.c_str());
    }

    frame_test::TempDir dir_;
    std::string d_;
    int status_ = -1;
};

TEST_F(E2ePanelExport, TheGerberStepsTheBoardTwoByThreeAndTheDrillAndRoutRepeatIt)
{
    ASSERT_EQ(status_, 0) << text("stderr.txt");
    // RS-274-X: one step-and-repeat block of 2 x 3 around the board's data
    const std::string gbr = text("panel-top.gbr");
    EXPECT_NE(gbr.find("%SRX2Y3I"), std::string::npos) << gbr.substr(0, 2000);
    EXPECT_NE(gbr.find("%SRX1Y1I0J0*%"), std::string::npos);
    EXPECT_EQ(text("board-top.gbr").find("%SRX2"), std::string::npos) << "the one-up board is stepped";
    if (!e2e_test::e2e_picture_tools_present())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    const std::string panel_top = picture("panel-top.gbr", kE2pPanel), board_top = picture("board-top.gbr", kE2pBoard);
    EXPECT_EQ(text("panel-top.gbr.gerbv.err"), "");
    const std::string panel_drill = picture("panel.drl", kE2pPanel), board_drill = picture("board.drl", kE2pBoard);
    const long board_holes = holes(board_drill), board_drilled = drilled(board_drill);
    ASSERT_GT(board_holes, 20);
    EXPECT_EQ(holes(panel_drill), 6 * board_holes);
    EXPECT_NEAR(double(drilled(panel_drill)), 6.0 * double(board_drilled), 0.02 * 6 * double(board_drilled));
    // the holes on their pads: only the four mounting holes (3.2 mm, some
    // 125 pixels each), which have none, lie off the copper, six times as
    // many pixels as on the board
    const long board_off = off_copper(board_drill, board_top);
    EXPECT_GT(board_off, 3 * 125);
    EXPECT_LT(board_off, 4 * 135);
    EXPECT_NEAR(double(off_copper(panel_drill, panel_top)), 6.0 * double(board_off), 0.05 * 6 * double(board_off));
    // the rout program: the board's plunges once per image
    const auto plunges = [&](const std::string& name) {
        const std::string t = text(name);
        long n = 0;
        for (std::size_t at = t.find("M15"); at != std::string::npos; at = t.find("M15", at + 1))
            ++n;
        return n;
    };
    ASSERT_GT(plunges("board.rou"), 0);
    EXPECT_EQ(plunges("panel.rou"), 6 * plunges("board.rou"));
}

}  // namespace
