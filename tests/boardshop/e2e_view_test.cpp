// The board view in a real window (Xvfb, driven with xdotool) after view
// commands and edits shows what a fresh redraw shows. Each sequence starts
// the program afresh on the sample board and compares the view's pixels
// after every step with a picture drawn anew: the headless run's picture of
// its main window where the step ends in the view the program starts with
// (View All), else the picture the program draws after a full redraw of the
// same view (key R), which a first check holds against the headless one.
// Tolerance: one pixel in a thousand of the view (its cursor cross and pick
// square lie at different places in the two pictures). Skips where Xvfb,
// xdotool, xwd or ImageMagick is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../platform/xvfb_util.h"
#include "e2e_util.h"
#include "plat/plat.h"

namespace {

using e2e_test::e2e_source;

// The headless screen is 1024 x 768: an X screen of that size gives the
// main window the same maximised rectangle, so both runs draw one view.
constexpr int kE2vWidth = 1024;
constexpr int kE2vHeight = 768;
constexpr int kE2vFrame = 4;      // the main window's sizing frame, off the screen's edges
constexpr int kE2vBarTop = 19;    // the menu bar's top on the screen
constexpr int kE2vBarRow = 19;
constexpr int kE2vMenuRow = 18;   // a popup's row, after a 2-pixel edge
constexpr int kE2vViewTop = 40;   // the view below the menu bar
constexpr long kE2vTolerance = long(kE2vWidth) * (kE2vHeight - kE2vViewTop) / 1000;

std::string e2v_xy(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

std::string e2v_view_geometry()
{
    return std::to_string(kE2vWidth) + "x" + std::to_string(kE2vHeight - kE2vViewTop) + "+0+" +
           std::to_string(kE2vViewTop);
}

bool e2v_crop(const std::string& from, const std::string& geometry, const std::string& to)
{
    return e2e_test::e2e_system("convert '" + from + "' -crop " + geometry + " +repage '" + to + "'") == 0;
}

// A screenshot once the screen has stopped changing (three equal dumps in a
// row, 200 ms apart: a slow program may show nothing new for a while before
// it paints again), as PNG.
bool e2v_settled_shot(const xvfb_test::XvfbSession& x, const std::string& png, const std::string& scratch)
{
    const std::string a = scratch + ".a.xwd", b = scratch + ".b.xwd";
    if (x.run("xwd -root -silent >'" + a + "'") != 0)
        return false;
    int equal = 0;
    for (int i = 0; i < 150; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (x.run("xwd -root -silent >'" + b + "'") != 0)
            return false;
        if (e2e_test::e2e_system("cmp -s '" + a + "' '" + b + "'") != 0)
            equal = 0;
        else if (++equal == 2)
            return e2e_test::e2e_system("convert xwd:'" + a + "' '" + png + "'") == 0;
        if (std::rename(b.c_str(), a.c_str()) != 0)
            return false;
    }
    return false;
}

// Centre of the menu bar's item at index, on the screen: items follow each
// other from 4 pixels into the bar, each its text's width plus 14.
int e2v_bar_item_x(std::size_t index)
{
    using namespace plat;
    static const char* const kLabels[] = {"File", "View", "Info", "Tools", "Tables", "Settings", "Help", "Edit"};
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = 4, centre = 0;
    for (std::size_t i = 0; i <= index && i < std::size(kLabels); ++i) {
        SIZE sz{};
        GetTextExtentPoint32(dc, kLabels[i], int(std::string(kLabels[i]).size()), &sz);
        const int w = int(sz.cx) + 14;
        centre = x + w / 2;
        x += w;
    }
    DeleteDC(dc);
    return centre;
}

constexpr std::size_t kE2vViewMenu = 1;
constexpr std::size_t kE2vEditMenu = 7;
// Rows of the Edit menu (its Change submenu leads it)
constexpr int kE2vEditUndo = 1, kE2vEditRedo = 2, kE2vEditMove = 3;

// The program on an X server of its own, started afresh on the sample
// board, with the headless picture of its first view beside it.
class E2vSession {
public:
    E2vSession() : x_(kE2vWidth, kE2vHeight) {}
    ~E2vSession()
    {
        if (!d_.empty())
            e2e_test::e2e_system("cd '" + d_ + "' && test ! -s x_status.txt && test -s x_pid.txt && kill $(cat x_pid.txt)");
    }
    E2vSession(const E2vSession&) = delete;
    E2vSession& operator=(const E2vSession&) = delete;

    bool ready() const { return x_.ready(); }
    const std::string& skip_reason() const { return x_.skip_reason(); }

    // Runs the headless program for its picture, then starts the program on
    // the display and waits until its view shows that picture.
    ::testing::AssertionResult start()
    {
        d_ = dir_.file("");
        const std::string board = e2e_source("/examples/demo.pcb");
        if (e2e_test::e2e_run_program(d_, "'" + board + "'", "export KORVEL_SNAPSHOT='" + d_ + "headless.png';") != 0)
            return ::testing::AssertionFailure() << frame_test::read_file(d_ + "stderr.txt");
        const std::string screen = std::to_string(kE2vWidth) + "x" + std::to_string(kE2vHeight) + "+" +
                                   std::to_string(kE2vFrame) + "+" + std::to_string(kE2vFrame);
        if (!e2v_crop(d_ + "headless.png", screen, d_ + "headless_screen.png") ||
            !e2v_crop(d_ + "headless_screen.png", e2v_view_geometry(), d_ + "headless_view.png"))
            return ::testing::AssertionFailure() << "cannot crop the headless picture";
        const std::string start = "cd '" + d_ + "' && mkdir xhome && (env -u KORVEL_HEADLESS -u KORVEL_SNAPSHOT -u KORVEL_PRINT_DIR KORVEL='" +
                                  d_ + "xhome' '" KORVEL_BIN_DIR "/boardshop' '" + board +
                                  "' >x_out.txt 2>x_err.txt & echo $! >x_pid.txt; wait $!; echo $? >x_status.txt) &";
        if (x_.run(start) != 0)
            return ::testing::AssertionFailure() << "cannot start the program";
        if (!xvfb_test::xvfb_wait_for(x_, "xdotool search --name 'demo.pcb'", 40))
            return ::testing::AssertionFailure() << "no main window";
        // the start-up banner (three seconds) goes, the view stays
        long differ = -1;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
             std::chrono::steady_clock::now() < end;) {
            if (!view_shot("start.png"))
                return ::testing::AssertionFailure() << "no screenshot";
            differ = xvfb_test::xvfb_differing_pixels(d_ + "start.png", d_ + "headless_view.png");
            if (differ >= 0 && differ <= kE2vTolerance)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return ::testing::AssertionFailure() << "the first view differs from the headless picture in " << differ
                                             << " pixels";
    }

    bool act(const std::string& xdotool_args) const { return x_.run("xdotool " + xdotool_args) == 0; }

    // Chooses row `row` of the menu bar's item `item`, once the program has
    // shown what came before and then the menu (a busy program opens it late).
    bool menu(std::size_t item, int row) const
    {
        const int bar_y = kE2vBarTop + kE2vBarRow / 2;
        const int row_y = kE2vBarTop + kE2vBarRow + 2 + kE2vMenuRow * row + kE2vMenuRow / 2;
        const int x = e2v_bar_item_x(item);
        if (!e2v_settled_shot(x_, d_ + "menu_before.png", d_ + "scratch.png") ||
            !act("mousemove " + e2v_xy(x, bar_y) + " click 1"))
            return false;
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!e2v_settled_shot(x_, d_ + "menu_open.png", d_ + "scratch.png"))
                return false;
            if (xvfb_test::xvfb_differing_pixels(d_ + "menu_before.png", d_ + "menu_open.png", "0%") > 200)
                return act("mousemove " + e2v_xy(x, row_y) + " click 1");
        }
        return false;
    }

    // The view's pixels once the screen has settled, as `name` in the folder.
    bool view_shot(const std::string& name) const
    {
        return e2v_settled_shot(x_, d_ + "screen.png", d_ + "scratch.png") &&
               e2v_crop(d_ + "screen.png", e2v_view_geometry(), d_ + name);
    }

    // The view now against the headless picture of the first view.
    ::testing::AssertionResult same_as_headless(const std::string& step) const
    {
        if (!view_shot("now.png"))
            return ::testing::AssertionFailure() << step << ": no screenshot";
        return within(step, xvfb_test::xvfb_differing_pixels(d_ + "now.png", d_ + "headless_view.png"));
    }

    // The view now against the same view after a full redraw (key R, or
    // the xdotool action given); the pointer stays where it is.
    ::testing::AssertionResult same_as_redraw(const std::string& step, const std::string& redraw = "key r") const
    {
        if (!view_shot("now.png"))
            return ::testing::AssertionFailure() << step << ": no screenshot";
        if (!act(redraw) || !view_shot("redrawn.png"))
            return ::testing::AssertionFailure() << step << ": no redraw";
        return within(step, xvfb_test::xvfb_differing_pixels(d_ + "now.png", d_ + "redrawn.png"));
    }

    // How many pixels of a rectangle of the screen have the colour (an
    // ImageMagick colour), -1 when the screen cannot be read.
    long colour_count(int left, int top, int w, int h, const std::string& colour) const
    {
        const std::string g = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(left) + "+" +
                              std::to_string(top);
        if (!e2v_settled_shot(x_, d_ + "screen.png", d_ + "scratch.png"))
            return -1;
        FILE* f = popen(("convert '" + d_ + "screen.png' -crop " + g + " +repage -fill black +opaque '" + colour +
                         "' -fill white -opaque '" + colour + "' -format '%[fx:int(mean*w*h+0.5)]' info:")
                            .c_str(),
                        "r");
        if (!f)
            return -1;
        long n = -1;
        if (std::fscanf(f, "%ld", &n) != 1)
            n = -1;
        pclose(f);
        return n;
    }

private:
    static ::testing::AssertionResult within(const std::string& step, long differ)
    {
        if (differ >= 0 && differ <= kE2vTolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << step << ": " << differ << " pixels differ (tolerance "
                                             << kE2vTolerance << ")";
    }

    xvfb_test::XvfbSession x_;
    xvfb_test::XvfbTempDir dir_;
    std::string d_;
};

#define E2V_START(s)                           \
    E2vSession s;                              \
    if (!s.ready())                            \
        GTEST_SKIP() << s.skip_reason();       \
    ASSERT_TRUE(s.start())

}  // namespace

// Zooming in and out at the pointer, View All and the redraw command draw the
// new picture on an erased view.
TEST(E2eView, ZoomAtThePointerAllAndRedrawEraseTheOldPicture)
{
    E2V_START(s);
    ASSERT_TRUE(s.act("mousemove 600 420"));
    ASSERT_TRUE(s.act("key KP_Add"));
    EXPECT_TRUE(s.same_as_redraw("zoom in"));
    ASSERT_TRUE(s.act("key KP_Subtract"));
    EXPECT_TRUE(s.same_as_redraw("zoom out"));
    ASSERT_TRUE(s.act("key KP_Subtract"));
    EXPECT_TRUE(s.same_as_redraw("zoom out again"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_headless("Home"));
    ASSERT_TRUE(s.act("key KP_Add"));
    ASSERT_TRUE(s.act("key r"));
    ASSERT_TRUE(s.menu(kE2vViewMenu, 1));  // View > All
    EXPECT_TRUE(s.same_as_headless("zoom in, R, View > All"));
    ASSERT_TRUE(s.menu(kE2vViewMenu, 2));  // View > Redraw
    EXPECT_TRUE(s.same_as_headless("View > Redraw"));
}

// Panning to the pointer, once near the view's corner so that the plane is
// cut on two sides, and a view window drawn with a rubber band.
TEST(E2eView, PanToThePointerAndViewWindowDrawTheClippedPlaneWhole)
{
    E2V_START(s);
    ASSERT_TRUE(s.act("mousemove 700 450 key Insert"));
    EXPECT_TRUE(s.same_as_redraw("pan to 700,450"));
    ASSERT_TRUE(s.act("mousemove 250 200 key Insert"));
    EXPECT_TRUE(s.same_as_redraw("pan to 250,200"));
    ASSERT_TRUE(s.act("mousemove 1015 755 key Insert"));
    EXPECT_TRUE(s.same_as_redraw("pan near the lower right corner"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_headless("Home after the pans"));
    // View > Window: first corner, a rubber band, second corner, then the
    // right button ends the command
    ASSERT_TRUE(s.menu(kE2vViewMenu, 0));
    ASSERT_TRUE(s.act("mousemove 300 250 click 1"));
    ASSERT_TRUE(s.act("mousemove 500 400 sleep 0.3 mousemove 520 420"));
    ASSERT_TRUE(s.act("mousemove 700 500 click 1"));
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("view window"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_headless("Home after the view window"));
}

// Edit > Move of a pad and of a track onto the plane: the moved object
// follows the pointer between the two clicks, the view then shows what a
// redraw shows, Undo gives the first picture back and Redo the moved one.
TEST(E2eView, MoveOfAPadAndATrackFollowsThePointerAndUndoRedoRedraw)
{
    E2V_START(s);
    const int pad_x = 222, pad_y = 251, to_x = 452, to_y = 522;
    // the moved pad's outline, drawn exclusive-or in light grey over the
    // blue plane, follows the pointer
    const std::string outline = "rgb(192,192,63)";
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditMove));  // Edit > Move
    ASSERT_TRUE(s.act("mousemove " + e2v_xy(pad_x, pad_y) + " click 1"));
    EXPECT_EQ(s.colour_count(to_x - 30, to_y - 30, 60, 60, outline), 0);
    ASSERT_TRUE(s.act("mousemove " + e2v_xy(to_x - 2, to_y - 2) + " sleep 0.3 mousemove " + e2v_xy(to_x, to_y)));
    EXPECT_GT(s.colour_count(to_x - 30, to_y - 30, 60, 60, outline), 20) << "nothing follows the pointer";
    ASSERT_TRUE(s.act("click 1"));
    ASSERT_TRUE(s.act("click 3"));  // drops the selection: the outline goes
    EXPECT_EQ(s.colour_count(to_x - 30, to_y - 30, 60, 60, outline), 0);
    EXPECT_TRUE(s.same_as_redraw("pad moved"));
    ASSERT_TRUE(s.act("click 3"));  // ends the command
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditUndo));  // Edit > Undo
    EXPECT_TRUE(s.same_as_headless("undo of the pad's move"));
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditRedo));  // Edit > Redo
    EXPECT_TRUE(s.same_as_redraw("redo of the pad's move"));
    // a track under the first resistor
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditMove));
    ASSERT_TRUE(s.act("mousemove 222 305 click 1"));
    ASSERT_TRUE(s.act("mousemove 600 600 sleep 0.3 mousemove 602 602 click 1"));
    ASSERT_TRUE(s.act("click 3"));
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("track moved"));
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditUndo));
    EXPECT_TRUE(s.same_as_redraw("undo of the track's move"));
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditUndo));
    EXPECT_TRUE(s.same_as_headless("undo of both moves"));
}

// The layer bar: all layers off, then one on, then all on, each followed by
// the bar's Redraw, which draws on an erased view.
TEST(E2eView, LayerBarAllOffOneOnAllOnAndItsRedraw)
{
    E2V_START(s);
    ASSERT_TRUE(s.menu(kE2vViewMenu, 11));  // View > Layer Bar, at the view's left
    // the bar's buttons, 20 pixels high from its top, and its rows of layers
    const std::string bar_redraw = "mousemove 32 48 click 1", all_on = "mousemove 32 88 click 1",
                      all_off = "mousemove 32 108 click 1", layer2_on = "mousemove 55 167 click 1";
    const std::string blue = "rgb(0,0,255)";  // the Bottom layer's plane
    const int view_w = kE2vWidth - 70, view_h = kE2vHeight - kE2vViewTop;
    ASSERT_TRUE(s.act(bar_redraw));
    EXPECT_TRUE(s.same_as_redraw("layer bar shown", bar_redraw));
    EXPECT_GT(s.colour_count(70, kE2vViewTop, view_w, view_h, blue), 100000);
    ASSERT_TRUE(s.act(all_off));
    ASSERT_TRUE(s.act(bar_redraw));
    EXPECT_LT(s.colour_count(70, kE2vViewTop, view_w, view_h, blue), 100) << "the plane stays after all off";
    EXPECT_TRUE(s.same_as_redraw("all layers off", bar_redraw));
    ASSERT_TRUE(s.act(layer2_on));
    ASSERT_TRUE(s.act(bar_redraw));
    EXPECT_GT(s.colour_count(70, kE2vViewTop, view_w, view_h, blue), 100000) << "no plane with its layer on";
    EXPECT_TRUE(s.same_as_redraw("the Bottom layer on", bar_redraw));
    ASSERT_TRUE(s.act(all_on));
    ASSERT_TRUE(s.act(bar_redraw));
    EXPECT_TRUE(s.same_as_redraw("all layers on", bar_redraw));
}

#undef E2V_START
