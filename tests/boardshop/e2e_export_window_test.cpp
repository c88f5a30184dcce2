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

#include "../platform/xvfb_util.h"
#include "e2e_util.h"

namespace {

using e2e_test::e2e_source;

constexpr int kE2xWidth = 1920;
constexpr int kE2xHeight = 1080;

// Places of controls in the two export dialogs, in pixels from the dialog
// window's origin as xdotool gives it (the templates fix them).
struct E2xSpot {
    int x, y;
};
constexpr E2xSpot kE2xDrillRow8Export{429, 215};
constexpr E2xSpot kE2xDrillOk{555, 413};
constexpr E2xSpot kE2xGerberRow1Exp{586, 128};
constexpr E2xSpot kE2xGerberRow4Exp{586, 192};
constexpr E2xSpot kE2xGerberOk{222, 485};

// The origin of the first window whose name matches, waiting for it.
bool e2x_window_origin(const xvfb_test::XvfbSession& x, const std::string& dir, const std::string& name, int* ox,
                       int* oy)
{
    const std::string out = dir + "geometry.txt";
    if (!xvfb_test::xvfb_wait_for(x, "xdotool search --name '" + name + "'", 20))
        return false;
    if (x.run("xdotool search --name '" + name + "' getwindowgeometry --shell %@ > '" + out + "'") != 0)
        return false;
    const std::string text = frame_test::read_file(out);
    const std::size_t at_x = text.find("X="), at_y = text.find("Y=");
    if (at_x == std::string::npos || at_y == std::string::npos)
        return false;
    *ox = std::atoi(text.c_str() + at_x + 2);
    *oy = std::atoi(text.c_str() + at_y + 2);
    return true;
}

bool e2x_click(const xvfb_test::XvfbSession& x, int ox, int oy, E2xSpot s)
{
    return x.run("xdotool mousemove " + std::to_string(ox + s.x) + " " + std::to_string(oy + s.y) +
                 " sleep 0.2 click 1 sleep 0.3") == 0;
}

// gerbv's complaints about a file it renders ("" when it has none)
std::string e2x_gerbv_complaints(const std::string& file, const std::string& dir)
{
    const std::string err = dir + "gerbv.err";
    e2e_test::e2e_system(std::string(KORVEL_GERBV) + " -x png -o '" + dir + "gerbv.png' '" + file + "' 2> '" + err +
                         "'");
    return frame_test::read_file(err);
}

TEST(E2eDisplay, ExportsWithTheirDefaultsLandBesideTheDesignComplete)
{
    xvfb_test::XvfbSession x(kE2xWidth, kE2xHeight);
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    xvfb_test::XvfbTempDir dir;
    const std::string d = dir.file("");
    ASSERT_EQ(::mkdir((d + "boards").c_str(), 0777), 0);
    frame_test::write_file(d + "boards/demo.pcb", frame_test::read_file(e2e_source("examples/demo.pcb")));
    const std::string start = "cd '" + d + "' && mkdir xhome && (env -u KORVEL_HEADLESS -u KORVEL_SNAPSHOT -u KORVEL_PRINT_DIR KORVEL='" +
                              d + "xhome' '" KORVEL_BIN_DIR "/boardshop' boards/demo.pcb" +
                              " >x_out.txt 2>x_err.txt & echo $! >x_pid.txt; wait $!; echo $? >x_status.txt) &";
    ASSERT_EQ(x.run(start), 0);
    struct E2xStop {  // the program is stopped when the test ends
        std::string dir;
        ~E2xStop() { e2e_test::e2e_system("cd '" + dir + "' && test -s x_pid.txt && kill $(cat x_pid.txt) 2>/dev/null"); }
    } stop{d};
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --name 'demo.pcb'", 90)) << "no main window";
    // the start-up banner closes on Return
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(x.run("xdotool key Return"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // File > Export > Drill Data: the NC drill row ticked, OK
    ASSERT_EQ(x.run("xdotool key alt+f sleep 0.7 key e sleep 0.7 key d"), 0);
    int ox = 0, oy = 0;
    ASSERT_TRUE(e2x_window_origin(x, d, "^Export Drill Data$", &ox, &oy)) << "no Export Drill Data dialog";
    ASSERT_TRUE(e2x_click(x, ox, oy, kE2xDrillRow8Export));
    ASSERT_TRUE(e2x_click(x, ox, oy, kE2xDrillOk));
    const std::string drill = d + "boards/NCDrill.drl";
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "test -s '" + drill + "'", 20))
        << "no drill program beside the design:\n" << frame_test::read_file(d + "x_err.txt");

    // File > Export > Gerber Data: Top and MaskTop ticked too, OK
    ASSERT_EQ(x.run("xdotool key alt+f sleep 0.7 key e sleep 0.7 key g"), 0);
    ASSERT_TRUE(e2x_window_origin(x, d, "^Export Gerber: Layers$", &ox, &oy)) << "no Export Gerber dialog";
    ASSERT_TRUE(e2x_click(x, ox, oy, kE2xGerberRow1Exp));
    ASSERT_TRUE(e2x_click(x, ox, oy, kE2xGerberRow4Exp));
    ASSERT_TRUE(e2x_click(x, ox, oy, kE2xGerberOk));
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "test -s '" + d + "boards/Layer_7.gbr'", 30))
        << "no Gerber files beside the design:\n" << frame_test::read_file(d + "x_err.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // the drill program: its unit and each tool's size before the body
    const std::string program = frame_test::read_file(drill);
    EXPECT_EQ(program.rfind("M48\r\nINCH", 0), 0u) << program.substr(0, 200);
    EXPECT_NE(program.find("T01C"), std::string::npos) << program.substr(0, 200);
    EXPECT_EQ(e2x_gerbv_complaints(drill, d).find("used without being defined"), std::string::npos);
    EXPECT_FALSE(frame_test::read_file(d + "boards/NCDrill.err").size()) << "a missing-tools report";
    // a Gerber of every data layer ticked: Top, Bottom, SilkTop, MaskTop,
    // MaskBottom, Border, DrillDrawing; each read by gerbv without a word
    for (int n = 1; n <= 7; ++n) {
        const std::string gbr = d + "boards/Layer_" + std::to_string(n) + ".gbr";
        ASSERT_FALSE(frame_test::read_file(gbr).empty()) << gbr;
        EXPECT_EQ(e2x_gerbv_complaints(gbr, d), "") << gbr;
    }
    // nothing of the export in the folder the program was started from
    for (const std::string& name : e2e_test::e2e_names(d))
        EXPECT_TRUE(name == "boards" || name == "xhome" || name.rfind("x_", 0) == 0 || name.rfind("gerbv", 0) == 0 ||
                    name == "geometry.txt")
            << name << " in the working folder";
}

}  // namespace
