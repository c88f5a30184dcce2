// The program in a real window: boardshop started on an X server of its own
// (Xvfb) shows the sample board as its headless run draws it, opens File >
// Open through the menu bar, follows the pointer in the status bar, zooms on
// its key and ends with status 0 when its window is closed. Skips where
// Xvfb, xdotool, xwd or ImageMagick is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e_window_util.h"

namespace {

using e2e_test::e2e_source;
using e2e_window::xy;

// The headless screen is 1024 x 768: the X screen of the same size gives
// the main window the same maximised rectangle, so both runs draw one view.
constexpr int kE2dWidth = 1024;
constexpr int kE2dHeight = 768;
constexpr int kE2dFrame = 4;     // the main window's sizing frame, off the screen's edges
constexpr int kE2dBarTop = 19;   // the menu bar's top on the screen (below the caption)
constexpr int kE2dBarRow = 19;
constexpr int kE2dMenuRow = 18;  // a popup's row, after a 2-pixel edge

// A screenshot once the screen has stopped changing (two equal in a row).
bool e2d_settled_shot(const xvfb_test::XvfbSession& x, const std::string& png, const std::string& scratch)
{
    if (!x.screenshot(png))
        return false;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (!x.screenshot(scratch))
            return false;
        if (xvfb_test::xvfb_differing_pixels(png, scratch, "0%") == 0)
            return true;
        if (std::rename(scratch.c_str(), png.c_str()) != 0)
            return false;
    }
    return false;
}

// ImageMagick's geometry of a rectangle: "WxH+X+Y".
std::string e2d_geometry(int w, int h, int x, int y)
{
    return std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
}

// Waits up to seconds for the region of the screen (a geometry) to differ
// from the picture `before` in more than `least` pixels; the last count.
// A slow redraw (a sanitizer build on a busy machine) may take a while.
long e2d_wait_change(const xvfb_test::XvfbSession& x, const std::string& before, const std::string& geometry,
                     const std::string& dir, long least, int seconds)
{
    const std::string shot = dir + "change.png", region = dir + "change_region.png";
    long differ = -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!x.screenshot(shot) || !e2e_window::crop(shot, geometry, region))
            return -1;
        differ = xvfb_test::xvfb_differing_pixels(before, region);
        if (differ > least)
            return differ;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return differ;
}

TEST(E2eDisplay, BoardShowsInAWindowAndAnswersMenuPointerKeysAndClose)
{
    xvfb_test::XvfbSession x(kE2dWidth, kE2dHeight);
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    xvfb_test::XvfbTempDir dir;
    const std::string d = dir.file("");
    const std::string board = e2e_source("/examples/demo.pcb");

    // the headless run's picture of its main window, as it closes it
    ASSERT_EQ(e2e_test::e2e_run_program(d, "'" + board + "'", "export KORVEL_SNAPSHOT='" + d + "headless.png';"), 0)
        << frame_test::read_file(d + "stderr.txt");
    ASSERT_TRUE(e2e_window::crop(d + "headless.png", e2d_geometry(kE2dWidth, kE2dHeight, kE2dFrame, kE2dFrame),
                         d + "headless_screen.png"));

    // the interactive run, with a fresh home as the headless one had
    ASSERT_EQ(x.run(e2e_window::program_command(d, "'" + board + "'")), 0);
    e2e_window::ProgramStop stop(d);
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --name 'demo.pcb'", 90)) << "no main window";
    const std::string shot = d + "screen.png", scratch = d + "scratch.png";

    // the board view is drawn and equals the headless picture, once the
    // start-up banner (three seconds) has gone
    const long tolerance = kE2dWidth * kE2dHeight / 1000;
    long differ = -1;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end;) {
        ASSERT_TRUE(e2d_settled_shot(x, shot, scratch));
        differ = xvfb_test::xvfb_differing_pixels(shot, d + "headless_screen.png");
        if (differ >= 0 && differ <= tolerance)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_GE(differ, 0);
    EXPECT_LE(differ, tolerance) << "the window differs from the headless picture";
    FILE* f = popen(("convert '" + shot + "' -format %k info:").c_str(), "r");
    ASSERT_TRUE(f);
    int colours = 0;
    EXPECT_EQ(std::fscanf(f, "%d", &colours), 1);
    pclose(f);
    EXPECT_GE(colours, 6) << "the screen shows no board";

    const std::vector<std::string> bar = {"File", "View"};
    const int bar_y = kE2dBarTop + kE2dBarRow / 2;
    auto popup_row = [&](int k) { return kE2dBarTop + kE2dBarRow + 2 + kE2dMenuRow * k + kE2dMenuRow / 2; };

    // File > Open: its dialog appears; Escape cancels it
    ASSERT_EQ(x.run("xdotool mousemove " + xy(e2e_window::bar_item_x(bar, 0), bar_y) + " click 1"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_EQ(x.run("xdotool mousemove " + xy(40, popup_row(1)) + " click 1"), 0);
    EXPECT_TRUE(xvfb_test::xvfb_wait_for(x, "xdotool search --name '^Open$'", 20)) << "no Open dialog";
    ASSERT_EQ(x.run("xdotool key Escape"), 0);
    EXPECT_TRUE(xvfb_test::xvfb_wait_for(x, "! xdotool search --name '^Open$'", 20)) << "the Open dialog stays";

    // the status bar is along the bottom from the start; View > Status Bar
    // (the menu's eleventh row) hides it, and a second time shows it again
    const std::string strip = e2d_geometry(kE2dWidth, 20, 0, kE2dHeight - 20);
    for (const char* what : {"the status bar stays", "no status bar appeared"}) {
        ASSERT_TRUE(e2d_settled_shot(x, shot, scratch));
        ASSERT_TRUE(e2e_window::crop(shot, strip, d + "strip_before.png"));
        ASSERT_EQ(x.run("xdotool mousemove " + xy(e2e_window::bar_item_x(bar, 1), bar_y) + " click 1"), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ASSERT_EQ(x.run("xdotool mousemove " + xy(e2e_window::bar_item_x(bar, 0) + 60, popup_row(10)) + " click 1"),
                  0);
        EXPECT_GT(e2d_wait_change(x, d + "strip_before.png", strip, d, 1000, 20), 1000) << what;
    }

    // the coordinates follow the pointer over the view
    ASSERT_EQ(x.run("xdotool mousemove 300 300 sleep 0.3 mousemove 310 305"), 0);
    ASSERT_TRUE(e2d_settled_shot(x, shot, scratch));
    ASSERT_TRUE(e2e_window::crop(shot, strip, d + "strip_a.png"));
    ASSERT_EQ(x.run("xdotool mousemove 700 450 sleep 0.3 mousemove 710 455"), 0);
    EXPECT_GT(e2d_wait_change(x, d + "strip_a.png", strip, d, 0, 20), 0) << "the status bar did not follow the pointer";

    // zoom in on the view command's key: the view changes
    const std::string view = e2d_geometry(kE2dWidth, 600, 0, 60);
    ASSERT_TRUE(e2d_settled_shot(x, shot, scratch));
    ASSERT_TRUE(e2e_window::crop(shot, view, d + "view_before.png"));
    ASSERT_EQ(x.run("xdotool key KP_Add"), 0);
    EXPECT_GT(e2d_wait_change(x, d + "view_before.png", view, d, 10000, 30), 10000) << "the view did not zoom";
    ASSERT_TRUE(e2d_settled_shot(x, shot, scratch));

    // the caption's close box ends the program with status 0
    const int close_x = (kE2dWidth + 2 * kE2dFrame) - kE2dFrame - 2 - 8 - kE2dFrame;  // the box's centre
    ASSERT_EQ(x.run("xdotool mousemove " + xy(close_x, 9) + " click 1"), 0);
    ASSERT_TRUE(xvfb_test::xvfb_wait_for(x, "test -s '" + d + "x_status.txt'", 30)) << "the program did not end";
    EXPECT_EQ(frame_test::read_file(d + "x_status.txt"), "0\n") << frame_test::read_file(d + "x_err.txt");
}

}  // namespace
