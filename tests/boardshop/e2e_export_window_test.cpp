// File > Export in a real window (Xvfb, driven with xdotool) as a new user
// does it: a fresh settings folder, the program started from a folder other
// than the design's, Drill Data with only the NC drill row ticked and OK,
// Gerber Data with the top copper and mask ticked besides what the dialog
// ticks and OK. Every file lands beside the design, and gerbv reads each
// without an undefined tool or D-code; the drill program defines its tools
// with their sizes and its unit. Skips where Xvfb, xdotool, xwd or
// ImageMagick is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "e2e_window_util.h"

namespace {

using e2e_test::e2e_source;
using e2e_window::Spot;

constexpr int kE2xWidth = 1920;
constexpr int kE2xHeight = 1080;

// Places of controls in the two export dialogs, in pixels from the dialog
// window's origin as xdotool gives it (the templates fix them).
constexpr Spot kE2xDrillRow8Export{429, 215};
constexpr Spot kE2xDrillOk{555, 413};
constexpr Spot kE2xGerberRow1Exp{586, 128};
constexpr Spot kE2xGerberRow4Exp{586, 192};
constexpr Spot kE2xGerberOk{222, 485};

TEST(E2eDisplay, ExportsWithTheirDefaultsLandBesideTheDesignComplete)
{
    xvfb_test::XvfbSession x(kE2xWidth, kE2xHeight);
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    xvfb_test::XvfbTempDir dir;
    const std::string d = dir.file("");
    ASSERT_EQ(::mkdir((d + "boards").c_str(), 0777), 0);
    frame_test::write_file(d + "boards/demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    ASSERT_EQ(x.run(e2e_window::program_command(d, "boards/demo.pcb")), 0);
    e2e_window::ProgramStop stop(d);
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --name 'demo.pcb'", 90)) << "no main window";
    // the start-up banner closes on Return
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(x.run("xdotool key Return"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // File > Export > Drill Data: the NC drill row ticked, OK
    ASSERT_EQ(x.run("xdotool key alt+f sleep 0.7 key e sleep 0.7 key d"), 0);
    const std::string scratch = d + "geometry.txt";
    ASSERT_TRUE(e2e_window::click_in(x, scratch, "^Export Drill Data$", kE2xDrillRow8Export))
        << "no Export Drill Data dialog";
    ASSERT_TRUE(e2e_window::click_in(x, scratch, "^Export Drill Data$", kE2xDrillOk));
    const std::string drill = d + "boards/NCDrill.drl";
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "test -s '" + drill + "'", 20))
        << "no drill program beside the design:\n" << frame_test::read_file(d + "x_err.txt");

    // File > Export > Gerber Data: Top and MaskTop ticked too, OK
    ASSERT_EQ(x.run("xdotool key alt+f sleep 0.7 key e sleep 0.7 key g"), 0);
    ASSERT_TRUE(e2e_window::click_in(x, scratch, "^Export Gerber: Layers$", kE2xGerberRow1Exp))
        << "no Export Gerber dialog";
    ASSERT_TRUE(e2e_window::click_in(x, scratch, "^Export Gerber: Layers$", kE2xGerberRow4Exp));
    ASSERT_TRUE(e2e_window::click_in(x, scratch, "^Export Gerber: Layers$", kE2xGerberOk));
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "test -s '" + d + "boards/Layer_7.gbr'", 30))
        << "no Gerber files beside the design:\n" << frame_test::read_file(d + "x_err.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // the drill program: its unit and each tool's size before the body
    const std::string program = frame_test::read_file(drill);
    EXPECT_EQ(program.rfind("M48\r\nINCH", 0), 0u) << program.substr(0, 200);
    EXPECT_NE(program.find("T01C"), std::string::npos) << program.substr(0, 200);
    EXPECT_EQ(e2e_window::gerbv_complaints(drill, d).find("used without being defined"), std::string::npos);
    EXPECT_FALSE(frame_test::read_file(d + "boards/NCDrill.err").size()) << "a missing-tools report";
    // a Gerber of every data layer ticked: Top, Bottom, SilkTop, MaskTop,
    // MaskBottom, Border, DrillDrawing; each read by gerbv without a word
    for (int n = 1; n <= 7; ++n) {
        const std::string gbr = d + "boards/Layer_" + std::to_string(n) + ".gbr";
        ASSERT_FALSE(frame_test::read_file(gbr).empty()) << gbr;
        EXPECT_EQ(e2e_window::gerbv_complaints(gbr, d), "") << gbr;
    }
    // nothing of the export in the folder the program was started from
    for (const std::string& name : e2e_test::e2e_names(d))
        EXPECT_TRUE(name == "boards" || name == "xhome" || name.rfind("x_", 0) == 0 || name.rfind("gerbv", 0) == 0 ||
                    name == "geometry.txt")
            << name << " in the working folder";
}

}  // namespace
