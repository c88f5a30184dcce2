// The board view in a real window (Xvfb, driven with xdotool) after view
// commands and edits shows what a fresh redraw shows. Each sequence starts
// the program afresh on the sample board and compares the view's pixels
// after every step with a picture drawn anew: the headless run's picture of
// its main window where the step ends in the view the program starts with
// (View All), else the picture the program draws after a full redraw of the
// same view (key R), which a first check holds against the headless one.
// Tolerance: 745 pixels, for the cursor cross and the pick square, which
// lie at different places in the two pictures; the status bar below the
// view is left out. The picture comparisons run in the optimised build
// only. Skips where Xvfb, xdotool, xwd or ImageMagick is missing.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "e2e_util.h"
#include "e2e_window_util.h"
#include "frame/cmd.h"
#include "plat/plat.h"

namespace {

using e2e_test::e2e_source;
using e2e_window::Spot;
using e2e_window::xy;

// The X screen is 1920 x 1080 and the headless run is given a screen of
// that size (KORVEL_SCREEN): the main window gets the same maximised
// rectangle in both, so both runs draw one view.
constexpr int kE2vWidth = 1920;
constexpr int kE2vHeight = 1080;
constexpr const char* kE2vScreen = "1920x1080";
constexpr int kE2vFrame = 4;      // the main window's sizing frame, off the screen's edges
constexpr int kE2vBarTop = 19;    // the menu bar's top on the screen
constexpr int kE2vBarRow = 19;
constexpr int kE2vMenuRow = 18;   // a popup's row, after a 2-pixel edge
constexpr int kE2vViewTop = 40;   // the view below the menu bar
constexpr int kE2vStatusBar = 22; // the status bar at the screen's foot
constexpr int kE2vViewHeight = kE2vHeight - kE2vViewTop - kE2vStatusBar;
constexpr long kE2vTolerance = 745;
// During a drag the pointer's neighbourhood is left out of the comparison,
// and with it the cursor: what remains must be the same.
constexpr long kE2vDragTolerance = 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kE2vSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kE2vSanitized = true;
#else
constexpr bool kE2vSanitized = false;
#endif
#else
constexpr bool kE2vSanitized = false;
#endif

std::string e2v_view_geometry()
{
    return std::to_string(kE2vWidth) + "x" + std::to_string(kE2vViewHeight) + "+0+" + std::to_string(kE2vViewTop);
}

// A screenshot once the screen has stopped changing (three equal dumps in a
// row, 200 ms apart: a slow program may show nothing new for a while before
// it paints again), as PNG, of the whole screen or of a part (an ImageMagick
// geometry); none when `png` is empty.
bool e2v_settled_shot(const xvfb_test::XvfbSession& x, const std::string& png, const std::string& scratch,
                      const std::string& geometry = "")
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
            return png.empty() ||
                   e2e_test::e2e_system("convert xwd:'" + a + "' " +
                                        (geometry.empty() ? "" : "-crop " + geometry + " +repage ") + "'" + png +
                                        "'") == 0;
        if (std::rename(b.c_str(), a.c_str()) != 0)
            return false;
    }
    return false;
}

// Centre of the menu bar's item at index, on the screen.
int e2v_bar_item_x(std::size_t index)
{
    static const std::vector<std::string> kLabels = {"File", "View", "Info",  "Tools", "Tables",  "Settings",
                                                     "Help", "Edit", "Add",   "Macro", "Analysis"};
    return e2e_window::bar_item_x(kLabels, index);
}

// Where a menu bar item's popup opens below the bar: a part of the screen
// that shows whether it has opened.
std::string e2v_popup_geometry(int item_x)
{
    return "200x300+" + std::to_string(item_x > 40 ? item_x - 40 : 0) + "+" + std::to_string(kE2vBarTop + kE2vBarRow + 2);
}

// The keys that choose command `id` from the bar of that menu resource
// (e.g. "PANELEDMENU") by the items' underlined letters, as xdotool
// arguments: Alt and the bar item's letter, then each level's letter.
// Empty when the command is in no menu or a letter on its path is not its
// level's own.
std::string e2v_menu_keys(const char* bar, unsigned id)
{
    using namespace plat;
    const auto letter = [](HMENU m, int i) {
        char text[256] = "";
        GetMenuString(m, UINT(i), text, int(sizeof text), MF_BYPOSITION);
        const char* amp = std::strchr(text, '&');
        return amp && amp[1] && amp[1] != '&' ? char(std::tolower(static_cast<unsigned char>(amp[1]))) : '\0';
    };
    // the letters of the path to id below m, from m's level down
    std::function<bool(HMENU, std::string*)> find = [&](HMENU m, std::string* path) {
        for (int i = 0, n = GetMenuItemCount(m); i < n; ++i) {
            HMENU sub = GetSubMenu(m, i);
            if (!sub && GetMenuItemID(m, i) != id)
                continue;
            std::string below;
            if (sub && !find(sub, &below))
                continue;
            const char c = letter(m, i);
            int sharing = 0;
            for (int k = 0; k < n; ++k)
                sharing += letter(m, k) == c;
            if (!c || sharing != 1)
                return false;
            *path = std::string(1, c) + below;
            return true;
        }
        return false;
    };
    static const bool registered = [] {
        cmd_register_menus();
        return true;
    }();
    (void)registered;
    HMENU menu = LoadMenu(nullptr, bar);
    std::string path;
    const bool found = menu && find(menu, &path);
    if (menu)
        DestroyMenu(menu);
    if (!found)
        return "";
    std::string keys = "key alt+" + path.substr(0, 1);
    for (std::size_t i = 1; i < path.size(); ++i)
        keys += std::string(" sleep 0.4 key ") + path[i];
    return keys;
}

constexpr std::size_t kE2vViewMenu = 1;
constexpr std::size_t kE2vEditMenu = 7;
constexpr std::size_t kE2vAnalysisMenu = 10;
constexpr int kE2vAnalysisNetCheck = 6, kE2vAnalysisDrc = 9;
// Rows of the Edit menu (its Change submenu leads it)
constexpr int kE2vEditUndo = 1, kE2vEditRedo = 2, kE2vEditMove = 3;

// The program on an X server of its own, started afresh on the sample
// board, with the headless picture of its first view beside it.
class E2vSession {
public:
    E2vSession() : x_(kE2vWidth, kE2vHeight) {}
    // the program is stopped and has ended before its folder goes
    ~E2vSession() { e2e_window::stop_program(d_); }
    E2vSession(const E2vSession&) = delete;
    E2vSession& operator=(const E2vSession&) = delete;

    bool ready() const { return x_.ready(); }
    const std::string& skip_reason() const { return x_.skip_reason(); }

    // Runs the headless program for its picture, then starts the program on
    // the display and waits until its view shows that picture. The sample
    // board's text may be given a line in place of one (`from` by `to`).
    // Unless `as_shipped`, the board is given a record that closes the
    // command toolbar the program shows at start (the places the sequences
    // click were taken from the view without it).
    ::testing::AssertionResult start(const std::string& from = "", const std::string& to = "",
                                     bool as_shipped = false)
    {
        d_ = dir_.file("");
        // a copy of the sample board in the run's folder, where whatever the
        // program writes beside the design lands
        const std::string board = d_ + "demo.pcb";
        std::string text = frame_test::read_file(e2e_source("/examples/demo.pcb"));
        const std::string status_bar = "\nSTATUSBAR 1\n";
        if (!as_shipped) {
            const std::size_t at = text.find(status_bar);
            if (at == std::string::npos)
                return ::testing::AssertionFailure() << "the sample board says nothing of its bars";
            text.insert(at + status_bar.size(), "TOOLBAR 0 \n");
        }
        if (!from.empty()) {
            const std::size_t at = text.find(from);
            if (at == std::string::npos)
                return ::testing::AssertionFailure() << "the sample board holds no '" << from << "'";
            text.replace(at, from.size(), to);
        }
        frame_test::write_file(board, text);
        board_ = text;
        if (e2e_test::e2e_run_program(d_, "'" + board + "'",
                                      "export KORVEL_SNAPSHOT='" + d_ + "headless.png' KORVEL_SCREEN=" + kE2vScreen +
                                          ";") != 0)
            return ::testing::AssertionFailure() << frame_test::read_file(d_ + "stderr.txt");
        const std::string screen = std::to_string(kE2vWidth) + "x" + std::to_string(kE2vHeight) + "+" +
                                   std::to_string(kE2vFrame) + "+" + std::to_string(kE2vFrame);
        if (!e2e_window::crop(d_ + "headless.png", screen, d_ + "headless_screen.png") ||
            !e2e_window::crop(d_ + "headless_screen.png", e2v_view_geometry(), d_ + "headless_view.png"))
            return ::testing::AssertionFailure() << "cannot crop the headless picture";
        // the text editor, for a file the program shows, notes that it ran
        const std::string start = e2e_window::program_command(d_, "'" + board + "'",
                                                              "VISUAL='sh -c \"echo ran >editor_ran.txt\"'");
        if (x_.run(start) != 0)
            return ::testing::AssertionFailure() << "cannot start the program";
        // the start-up banner, a box without a title in the screen's middle,
        // is closed with Return as a user does rather than waited out (three
        // seconds); the design opens after it, then the view stays
        if (xvfb_test::xvfb_wait_for(x_,
                                     "(for w in $(xdotool search --onlyvisible --name '^$'); do "
                                     "eval $(xdotool getwindowgeometry --shell $w); "
                                     "test $WIDTH -lt 1000 && test $((2 * X + WIDTH)) -ge 1900 && "
                                     "test $((2 * X + WIDTH)) -le 1940 && test $((2 * Y + HEIGHT)) -ge 1060 && "
                                     "test $((2 * Y + HEIGHT)) -le 1100 && exit 0; done; exit 1)",
                                     10))
            act("key Return");
        if (!xvfb_test::xvfb_wait_for(x_, "xdotool search --name 'demo.pcb'", 90))
            return ::testing::AssertionFailure() << "no main window; the program's exit status: '"
                                                 << frame_test::read_file(d_ + "x_status.txt") << "', its errors: '"
                                                 << frame_test::read_file(d_ + "x_err.txt") << "'";
        long differ = -1;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
             std::chrono::steady_clock::now() < end;) {
            if (!view_shot("start.png"))
                return ::testing::AssertionFailure() << "no screenshot";
            differ = xvfb_test::xvfb_differing_pixels(d_ + "start.png", d_ + "headless_view.png");
            if (differ >= 0 && differ <= kE2vTolerance)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return ::testing::AssertionFailure() << "the first view differs from the headless picture in " << differ
                                             << " pixels";
    }

    bool act(const std::string& xdotool_args) const { return x_.run("xdotool " + xdotool_args) == 0; }

    // Clicks at (x, y) from the origin of the shown window of that title: a
    // place in a dialog, wherever the dialog opened.
    bool click_in(const std::string& title, int x, int y) const { return click_in_matching("^" + title + "$", x, y); }
    // The same in the shown window whose title matches the pattern (xdotool's).
    bool click_in_matching(const std::string& pattern, int x, int y) const
    {
        return e2e_window::click_in(x_, d_ + "geometry.txt", pattern, {x, y}, "click 1", true);
    }

    // Chooses row `row` of the menu bar's item `item`, once the program has
    // shown what came before and then the menu (a busy program opens it late).
    bool menu(std::size_t item, int row) const
    {
        const int bar_y = kE2vBarTop + kE2vBarRow / 2;
        const int row_y = kE2vBarTop + kE2vBarRow + 2 + kE2vMenuRow * row + kE2vMenuRow / 2;
        const int x = e2v_bar_item_x(item);
        if (!e2v_settled_shot(x_, d_ + "menu_before.png", d_ + "scratch.png", e2v_popup_geometry(x)) ||
            !act("mousemove " + xy(x, bar_y) + " click 1"))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (!e2v_settled_shot(x_, d_ + "menu_open.png", d_ + "scratch.png", e2v_popup_geometry(x)))
                return false;
            if (xvfb_test::xvfb_differing_pixels(d_ + "menu_before.png", d_ + "menu_open.png", "0%") > 200)
                return act("mousemove " + xy(x, row_y) + " click 1");
        }
        return false;
    }

    // Opens the menu bar's item `item` as menu() does, then chooses the
    // entry of that underlined letter with its key.
    bool menu_letter(std::size_t item, const std::string& letter) const
    {
        const int bar_y = kE2vBarTop + kE2vBarRow / 2;
        const int x = e2v_bar_item_x(item);
        if (!e2v_settled_shot(x_, d_ + "menu_before.png", d_ + "scratch.png", e2v_popup_geometry(x)) ||
            !act("mousemove " + xy(x, bar_y) + " click 1"))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (!e2v_settled_shot(x_, d_ + "menu_open.png", d_ + "scratch.png", e2v_popup_geometry(x)))
                return false;
            if (xvfb_test::xvfb_differing_pixels(d_ + "menu_before.png", d_ + "menu_open.png", "0%") > 200)
                return act("key " + letter);
        }
        return false;
    }

    // A file of the session's folder: its full name, and its text.
    std::string path(const std::string& name) const { return d_ + name; }
    std::string text(const std::string& name) const { return frame_test::read_file(d_ + name); }

    // The program has ended within 30 seconds with that exit status.
    bool exited_with(const std::string& status) const
    {
        for (int i = 0; i < 300; ++i) {
            const std::string got = frame_test::read_file(d_ + "x_status.txt");
            if (!got.empty())
                return got == status + "\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // The view's pixels once the screen has settled, as `name` in the folder.
    bool view_shot(const std::string& name) const
    {
        return e2v_settled_shot(x_, d_ + name, d_ + "scratch.png", e2v_view_geometry());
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

    // The view now against the same view after View > Redraw, for a view
    // whose keyboard focus may be elsewhere (a modeless window).
    ::testing::AssertionResult same_as_menu_redraw(const std::string& step) const
    {
        if (!view_shot("now.png"))
            return ::testing::AssertionFailure() << step << ": no screenshot";
        if (!menu(kE2vViewMenu, 2) || !view_shot("redrawn.png"))
            return ::testing::AssertionFailure() << step << ": no redraw";
        return within(step, xvfb_test::xvfb_differing_pixels(d_ + "now.png", d_ + "redrawn.png"));
    }

    // While a command draws its feedback at the pointer (x, y): the view
    // but for a square of side 2 * reach about the pointer against the same
    // view after a full redraw (key R, a command that leaves the running one
    // set aside, then puts its feedback back), within `tolerance`.
    ::testing::AssertionResult same_as_redraw_away_from(const std::string& step, int x, int y, int reach,
                                                        long tolerance) const
    {
        if (!view_shot("now.png"))
            return ::testing::AssertionFailure() << step << ": no screenshot";
        if (!act("key r") || !view_shot("redrawn.png"))
            return ::testing::AssertionFailure() << step << ": no redraw";
        const std::string box = "-fill black -draw 'rectangle " + xy(x - reach, y - kE2vViewTop - reach) + " " +
                                xy(x + reach, y - kE2vViewTop + reach) + "'";
        if (e2e_test::e2e_system("convert '" + d_ + "now.png' " + box + " '" + d_ + "now_masked.png'") != 0 ||
            e2e_test::e2e_system("convert '" + d_ + "redrawn.png' " + box + " '" + d_ + "redrawn_masked.png'") != 0)
            return ::testing::AssertionFailure() << step << ": cannot mask the pictures";
        const long differ = xvfb_test::xvfb_differing_pixels(d_ + "now_masked.png", d_ + "redrawn_masked.png");
        if (differ >= 0 && differ <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << step << ": " << differ << " pixels differ away from the pointer (tolerance "
                                             << tolerance << ")";
    }

    bool file_exists(const std::string& name) const { return !frame_test::read_file(d_ + name).empty(); }

    // Once a file of the session's folder holds something (a minute at most).
    bool file_written(const std::string& name) const
    {
        return xvfb_test::xvfb_wait_for(x_, "test -s '" + d_ + name + "'", 60);
    }

    // The program's working folder (with a slash at its end).
    const std::string& dir() const { return d_; }

    // The text of the board the session started on.
    const std::string& board() const { return board_; }

    // Once a window whose title matches the pattern (xdotool's) shows.
    bool title_shown(const std::string& pattern) const
    {
        return xvfb_test::xvfb_wait_for(x_, "xdotool search --onlyvisible --name '" + pattern + "'", 90) && settled();
    }

    // Once a window of that title shows, Return pressed in it (its default
    // button, or the text typed into it taken).
    bool returned_in(const std::string& title) const { return window_shown(title) && act("key Return"); }

    // Once the screen has stopped changing (a dialog or box has opened).
    bool settled() const { return e2v_settled_shot(x_, "", d_ + "scratch.png"); }

    // Once a window of that title shows (a dialog or a box; a long command
    // may run before it opens) and the screen has settled.
    bool window_shown(const std::string& title) const
    {
        return xvfb_test::xvfb_wait_for(x_, "xdotool search --onlyvisible --name '^" + title + "$'", 90) && settled();
    }

    // How many pixels of a rectangle of the screen have the colour (an
    // ImageMagick colour), -1 when the screen cannot be read.
    long colour_count(int left, int top, int w, int h, const std::string& colour) const
    {
        const std::string g = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(left) + "+" +
                              std::to_string(top);
        if (!e2v_settled_shot(x_, d_ + "part.png", d_ + "scratch.png", g))
            return -1;
        FILE* f = popen(("convert '" + d_ + "part.png' -fill black +opaque '" + colour +
                         "' -fill white -opaque '" + colour + "' -format '%[fx:int(mean*w*h+0.5)]' info:")
                            .c_str(),
                        "r");
        if (!f)
            return -1;
        // ImageMagick writes a count of a million or more with an exponent
        double n = -1;
        if (std::fscanf(f, "%lf", &n) != 1)
            n = -1;
        pclose(f);
        return long(n);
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
    std::string board_;
};

#define E2V_START_WITH(s, ...)                                                \
    if (kE2vSanitized)                                                        \
        GTEST_SKIP() << "a picture comparison in a window: run in the optimised build"; \
    E2vSession s;                                                             \
    if (!s.ready())                                                           \
        GTEST_SKIP() << s.skip_reason();                                      \
    ASSERT_TRUE(s.start(__VA_ARGS__))
#define E2V_START(s) E2V_START_WITH(s, )
// the sample board as it is shipped: the command toolbar stays shown
#define E2V_START_SHIPPED(s) E2V_START_WITH(s, "", "", true)

// The hits of an Excellon program: its lines after the header that begin
// with a coordinate.
int e2v_drill_hits(const std::string& program)
{
    int n = 0;
    const std::size_t body = program.find("\n%");
    for (const std::string& line : e2e_test::e2e_lines(body == std::string::npos ? "" : program.substr(body + 2)))
        n += !line.empty() && (line[0] == 'X' || line[0] == 'Y');
    return n;
}

// Tools > Panel Editor from the CAM editor, its box about the anchor
// answered with Return, once the screen has settled.
void e2v_enter_the_panel_editor(const E2vSession& s)
{
    const std::string panel = e2v_menu_keys("CAMEDMENU", 607);
    ASSERT_FALSE(panel.empty());
    ASSERT_TRUE(s.act(panel));
    ASSERT_TRUE(s.title_shown("^Anchor set$"));
    ASSERT_TRUE(s.act("key Return"));
    ASSERT_TRUE(s.settled());
}

// The steps of a CAM engineer's job, each over a running session and each
// ending in a view compared with a redraw: the one-session job runs them in
// turn. A step ends on the first failed assertion; the caller wraps it in
// ASSERT_NO_FATAL_FAILURE.

// The layer bar: all layers off, then one on, then all on, each followed by
// the bar's Redraw, which draws on an erased view; then the bar closed.
void e2v_layer_bar_all_off_one_on_all_on(const E2vSession& s)
{
    ASSERT_TRUE(s.menu(kE2vViewMenu, 11));  // View > Layer Bar, at the view's left
    // the bar's buttons, 20 pixels high from its top, and its rows of layers
    const std::string bar_redraw = "mousemove 32 48 click 1", all_on = "mousemove 32 88 click 1",
                      all_off = "mousemove 32 108 click 1", layer2_on = "mousemove 55 167 click 1";
    const std::string blue = "rgb(0,0,255)";  // the Bottom layer's plane
    const int view_w = kE2vWidth - 70, view_h = kE2vViewHeight;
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
    ASSERT_TRUE(s.menu(kE2vViewMenu, 11));  // the bar closed again
    EXPECT_TRUE(s.same_as_redraw("layer bar closed"));
}

// Query on a pad and Measure between two vias show their rows, then a zoom
// onto U1 and back to all.
void e2v_query_a_pad_measure_two_vias_and_zoom_to_u1(const E2vSession& s)
{
    const int rows_left = 10, rows_top = kE2vViewTop + 32, rows_w = 150, rows_h = 40;
    const long area = long(rows_w) * rows_h;
    const std::string white = "rgb(255,255,255)";
    ASSERT_TRUE(s.act("mousemove 1274 900 key q sleep 0.3 click 1"));
    EXPECT_GT(s.colour_count(rows_left, rows_top, rows_w, rows_h, white), area / 2) << "Query shows no rows";
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("query ended"));
    ASSERT_TRUE(s.act("key alt+i sleep 0.3 key m sleep 0.3 key p"));
    ASSERT_TRUE(s.act("mousemove 636 980 sleep 0.3 click 1 sleep 0.3 mousemove 756 980 sleep 0.3 click 1"));
    EXPECT_GT(s.colour_count(rows_left, rows_top, rows_w, rows_h, white), area / 2) << "Measure shows no rows";
    // the right button steps back: to the first point, to none, then ends
    ASSERT_TRUE(s.act("click 3 sleep 0.3 click 3 sleep 0.3 click 3"));
    EXPECT_TRUE(s.same_as_redraw("measure ended"));
    EXPECT_LT(s.colour_count(rows_left, rows_top, rows_w, rows_h, white), area / 10) << "Measure left its window";

    ASSERT_TRUE(s.act("mousemove 1274 900 key KP_Add"));
    EXPECT_TRUE(s.same_as_redraw("zoomed in at U1"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_headless("View All"));
}

// The top copper and the drill layer exported from the menus, each read
// back by gerbv.
void e2v_export_the_top_copper_and_the_drill_layer(const E2vSession& s)
{
    // File > Export > Gerber Data: Top ticked for export beside the design,
    // OK; gerbv reads the top copper back without a complaint
    ASSERT_TRUE(s.menu_letter(0, "e"));
    ASSERT_TRUE(s.act("sleep 0.5 key g"));
    ASSERT_TRUE(s.window_shown("Export Gerber: Layers"));
    ASSERT_TRUE(s.click_in("Export Gerber: Layers", 586, 128));  // row 1's Exp
    ASSERT_TRUE(s.click_in("Export Gerber: Layers", 222, 484));  // OK
    ASSERT_TRUE(s.settled());
    const std::string top = s.text("Layer_1.gbr");
    ASSERT_FALSE(top.empty()) << "no top copper written";
    EXPECT_NE(top.find("M02*"), std::string::npos);
    EXPECT_EQ(e2e_test::e2e_system(std::string(KORVEL_GERBV) + " -x png -D 50 -o '" + s.path("top.png") + "' '" +
                                   s.path("Layer_1.gbr") + "' 2>'" + s.path("gerbv.err") + "'"),
              0);
    EXPECT_EQ(s.text("gerbv.err"), "");
    EXPECT_TRUE(s.file_exists("top.png"));
    // File > Export > Drill Data: the NC drill layer (row 8) ticked, OK, in
    // Excellon, which gerbv opens as a drill file
    ASSERT_TRUE(s.menu_letter(0, "e"));
    ASSERT_TRUE(s.act("sleep 0.5 key d"));
    ASSERT_TRUE(s.window_shown("Export Drill Data"));
    ASSERT_TRUE(s.click_in("Export Drill Data", 426, 214));  // row 8's Export
    ASSERT_TRUE(s.click_in("Export Drill Data", 554, 412));  // OK
    ASSERT_TRUE(s.settled());
    const std::string drill = s.text("Layer_8.drl");
    ASSERT_FALSE(drill.empty()) << "no drill program written";
    EXPECT_NE(drill.find("M30"), std::string::npos);
    EXPECT_EQ(e2e_test::e2e_system(std::string(KORVEL_GERBV) + " -x png -D 50 -o '" + s.path("drill.png") + "' '" +
                                   s.path("Layer_8.drl") + "' 2>'" + s.path("gerbv_drill.err") + "'"),
              0);
    EXPECT_TRUE(s.file_exists("drill.png"));
    // every tool defined in the header (the sample's drilled circle is a
    // canned cycle gerbv does not draw, which it says)
    EXPECT_EQ(s.text("gerbv_drill.err").find("without being defined"), std::string::npos) << s.text("gerbv_drill.err");
    EXPECT_TRUE(s.same_as_redraw("the exports"));
}

// R1's first pad: its square around its centre in the top mask's colour.
constexpr int kE2vPadX = 547, kE2vPadY = 331;
long e2v_pad_area(const E2vSession& s)
{
    return s.colour_count(kE2vPadX - 25, kE2vPadY - 25, 50, 50, "rgb(255,255,0)");
}

// Edit > Change > Dcode on R1's first pad, D19 (Square 141.7) typed.
void e2v_change_the_pads_dcode(const E2vSession& s)
{
    EXPECT_LT(e2v_pad_area(s), 1000) << "the pad is not round";
    ASSERT_TRUE(s.menu(kE2vEditMenu, 0));  // Edit > Change >
    ASSERT_TRUE(s.act("sleep 0.5 mousemove 465 176 click 1"));  // Dcode
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act("mousemove " + xy(kE2vPadX, kE2vPadY) + " click 1 sleep 0.5 click 3"));
    ASSERT_TRUE(s.window_shown("Change Dcode"));
    ASSERT_TRUE(s.act("type 19"));
    ASSERT_TRUE(s.act("sleep 0.3 key Return"));
    ASSERT_TRUE(s.settled());
    EXPECT_GT(e2v_pad_area(s), 1000) << "the pad is not square";
    EXPECT_TRUE(s.same_as_redraw("D-code changed"));
}

// Analysis > Net Check: shorts too, all nets; its report goes to the text
// editor, its marks into the view.
void e2v_net_check(const E2vSession& s)
{
    ASSERT_TRUE(s.menu(kE2vAnalysisMenu, kE2vAnalysisNetCheck));
    ASSERT_TRUE(s.window_shown("Net Check"));
    ASSERT_TRUE(s.click_in("Net Check", 30, 98));   // Check Net Shorts
    ASSERT_TRUE(s.click_in("Net Check", 104, 212));  // OK
    ASSERT_TRUE(s.file_written("editor_ran.txt")) << "the report was not shown";
    EXPECT_NE(s.text("netcheck.err").find("short"), std::string::npos) << s.text("netcheck.err");
    EXPECT_TRUE(s.same_as_redraw("net check"));
}

// Tables > Layers (key y): the top copper renamed by typing over its name,
// SilkTop turned off with its status button and Top made the top layer; OK
// draws what a redraw draws (no silk, the top copper over the bottom plane).
void e2v_layer_table_renames_top_turns_the_silk_off_and_sets_the_top(const E2vSession& s)
{
    const std::string silk = "rgb(128,128,192)", top = "rgb(0,255,0)";
    EXPECT_GT(s.colour_count(0, kE2vViewTop, kE2vWidth, kE2vViewHeight, silk), 10000);
    EXPECT_LT(s.colour_count(0, kE2vViewTop, kE2vWidth, kE2vViewHeight, top), 20000) << "the plane does not hide Top";
    ASSERT_TRUE(s.act("mousemove 1100 600 key y"));
    ASSERT_TRUE(s.window_shown("Layer Table"));
    // the first name has the keys, its text selected
    ASSERT_TRUE(s.act("type --delay 20 TopCopper"));
    ASSERT_TRUE(s.click_in("Layer Table", 439, 106));  // row 3's status: Off
    ASSERT_TRUE(s.click_in("Layer Table", 545, 57));   // row 1's Top
    ASSERT_TRUE(s.click_in("Layer Table", 460, 460));  // OK
    ASSERT_TRUE(s.settled());
    EXPECT_EQ(s.colour_count(0, kE2vViewTop, kE2vWidth, kE2vViewHeight, silk), 0) << "the silk stays";
    EXPECT_GT(s.colour_count(0, kE2vViewTop, kE2vWidth, kE2vViewHeight, top), 100000)
        << "Top is not drawn over the plane";
    EXPECT_TRUE(s.same_as_redraw("the layer table's changes"));
}

// File > Save As, the full name typed; the title then names it.
void e2v_save_as(const E2vSession& s, const std::string& saved)
{
    ASSERT_TRUE(s.menu_letter(0, "a"));
    ASSERT_TRUE(s.window_shown("Save As"));
    ASSERT_TRUE(s.act("type --delay 20 '" + saved + "'"));
    ASSERT_TRUE(s.act("key Return"));
    ASSERT_TRUE(s.title_shown(" - " + saved + "$")) << "not saved";
}

// File > Open, the names typed: the sample as it was (the first view), then
// the saved design, its pad on the square D-code.
void e2v_open_the_sample_then_the_saved_design(const E2vSession& s, const std::string& saved)
{
    ASSERT_TRUE(s.menu_letter(0, "o"));
    ASSERT_TRUE(s.window_shown("Open"));
    ASSERT_TRUE(s.act("type --delay 20 '" + s.path("demo.pcb") + "'"));
    ASSERT_TRUE(s.act("key Return"));
    ASSERT_TRUE(s.title_shown(" - " + s.path("demo.pcb") + "$"));
    EXPECT_TRUE(s.same_as_headless("the sample opened again"));
    ASSERT_TRUE(s.menu_letter(0, "o"));
    ASSERT_TRUE(s.window_shown("Open"));
    ASSERT_TRUE(s.act("type --delay 20 '" + saved + "'"));
    ASSERT_TRUE(s.act("key Return"));
    ASSERT_TRUE(s.title_shown(" - " + saved + "$"));
    EXPECT_GT(e2v_pad_area(s), 1000) << "the saved design's pad is not square";
    EXPECT_TRUE(s.same_as_redraw("the saved design opened"));
}

// In Move: the track under the first resistor picked, dragged and put
// down, the command ended, and the move undone, each drawn as a redraw.
void e2v_move_the_track_and_undo(const E2vSession& s)
{
    ASSERT_TRUE(s.act("mousemove 547 405 click 1"));
    ASSERT_TRUE(s.act("mousemove 1100 800 sleep 0.3 mousemove 1102 802"));
    EXPECT_TRUE(s.same_as_redraw_away_from("dragging the track", 1102, 802, 150, kE2vDragTolerance));
    ASSERT_TRUE(s.act("click 1"));
    ASSERT_TRUE(s.act("click 3"));
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("track moved"));
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditUndo));
    EXPECT_TRUE(s.same_as_redraw("undo of the track's move"));
}

// The violations of the newest report in a DRC error file: the sum of its
// checks' "Number of violations" lines before its closing banner; the
// number of its violation lines (the clearance checks' "Distance:<")
// beside it, for a check of the sum.
int e2v_report_violations(const std::string& report, int* lines)
{
    const std::string newest = report.substr(0, report.find(">>>>>>>>>>>> END report file"));
    const std::string label = "Number of violations : ";
    int n = 0;
    for (std::size_t at = newest.find(label); at != std::string::npos; at = newest.find(label, at + 1))
        n += std::atoi(newest.c_str() + at + label.size());
    *lines = 0;
    for (std::size_t at = newest.find("Distance:<"); at != std::string::npos; at = newest.find("Distance:<", at + 1))
        ++*lines;
    return n;
}

// A DRC pass over the whole board, its error file shown in the text editor,
// then Find DRC's First and Next in the violation browser through every
// violation the error file counts, and Next once more: it wraps to the
// first, as it stood after First (its position 1 in the browser's text).
// Each step zooms onto another violation: its view (left of the browser,
// the violation in the middle) differs from the step before and from the
// first; the first, a middle and the last step each leave the view a
// redraw draws (the violations' objects in the foreground colour, the
// current one marked).
void e2v_drc_pass_then_find_first_and_next(const E2vSession& s)
{
    std::remove(s.path("editor_ran.txt").c_str());
    ASSERT_TRUE(s.menu(kE2vAnalysisMenu, kE2vAnalysisDrc));  // Analysis > DRC
    ASSERT_TRUE(s.window_shown("DRC"));
    // the DRC dialog: Track-Track, Track-Pad and Pad-Pad on, then Run
    for (const char* check : {"637 430", "637 454", "637 476"})
        ASSERT_TRUE(s.act(std::string("mousemove ") + check + " click 1 sleep 0.2"));
    ASSERT_TRUE(s.act("mousemove 848 811 click 1"));
    // the area: two corners around the whole board, with a rubber band between
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act("mousemove 100 80 click 1"));
    ASSERT_TRUE(s.act("mousemove 1000 600 sleep 0.3 mousemove 1800 1030 click 1"));
    // "View Error File ...?": Yes
    ASSERT_TRUE(s.window_shown("DRC"));
    ASSERT_TRUE(s.act("mousemove 914 574 click 1"));
    ASSERT_TRUE(s.settled());
    EXPECT_TRUE(s.file_exists("editor_ran.txt")) << "the error file was not shown";
    EXPECT_TRUE(s.same_as_menu_redraw("DRC pass and its error file"));
    int lines = 0;
    const int count = e2v_report_violations(s.text("errors.drc"), &lines);
    ASSERT_EQ(count, lines) << s.text("errors.drc");
    ASSERT_GE(count, 3) << s.text("errors.drc");
    // the browser at the view's upper right: First, whose place Next then
    // takes; its text ("Error: 1 of 4") above the button
    const int button_x = 1774, button_y = 129;
    const std::string first_or_next = "mousemove " + xy(button_x, button_y) + " click 1";
    const std::string left = std::to_string(kE2vWidth - 600) + "x" + std::to_string(kE2vViewHeight) + "+0+0",
                      text = "160x14+" + std::to_string(button_x - 46) + "+" +
                                         std::to_string(button_y - kE2vViewTop - 34);
    const auto shot_of = [&](int step, const char* part) {
        return s.path("step" + std::to_string(step) + part + ".png");
    };
    for (int step = 1; step <= count + 1; ++step) {
        const std::string name = step == 1       ? "Find DRC First"
                                 : step <= count ? "Find DRC Next to violation " + std::to_string(step) + " of " +
                                                       std::to_string(count)
                                                 : "Find DRC Next after the last";
        ASSERT_TRUE(s.act(first_or_next));
        const std::string shot = shot_of(step, "");
        if (step == 1 || step == (count + 1) / 2 || step == count) {
            // the browser gives the keys back to the main window
            EXPECT_TRUE(s.same_as_redraw(name));
            ASSERT_EQ(std::rename(s.path("now.png").c_str(), shot.c_str()), 0) << name;
        } else {
            ASSERT_TRUE(s.view_shot("step" + std::to_string(step) + ".png")) << name;
        }
        ASSERT_TRUE(e2e_window::crop(shot, text, shot_of(step, "_text"))) << name;
        if (step == count + 1) {
            const long differ = xvfb_test::xvfb_differing_pixels(shot, shot_of(1, ""));
            EXPECT_TRUE(differ >= 0 && differ <= kE2vTolerance)
                << name << ": not the first violation as First showed it (" << differ << " pixels differ)";
            EXPECT_EQ(xvfb_test::xvfb_differing_pixels(shot_of(step, "_text"), shot_of(1, "_text")), 0)
                << name << ": the browser's text is not First's";
            continue;
        }
        ASSERT_TRUE(e2e_window::crop(shot, left, shot_of(step, "_left"))) << name;
        if (step == 1)
            continue;
        EXPECT_GT(xvfb_test::xvfb_differing_pixels(shot_of(step, "_text"), shot_of(step - 1, "_text")), 0)
            << name << ": the browser's text stays";
        EXPECT_GT(xvfb_test::xvfb_differing_pixels(shot_of(step, "_left"), shot_of(step - 1, "_left")), kE2vTolerance)
            << name << ": the view of the violation before";
        if (step > 2)
            EXPECT_GT(xvfb_test::xvfb_differing_pixels(shot_of(step, "_left"), shot_of(1, "_left")), kE2vTolerance)
                << name << ": the view of the first violation";
    }
}

// File > Exit with the changes unsaved: No, the default button, ends the
// program without saving.
void e2v_exit_answering_no(const E2vSession& s)
{
    ASSERT_TRUE(s.menu_letter(0, "x"));
    ASSERT_TRUE(s.window_shown("File Exit"));
    ASSERT_TRUE(s.act("key Return"));
    EXPECT_TRUE(s.exited_with("0"));
}

}  // namespace

// The cases stand in an order that gives the window shards (each takes
// every sixth case of the filter, the suite E2eViewDesign after E2eView)
// about equal times: the one-session job, the longest by far, shares its
// shard with the headless screen's sizes only.

// Zooming in and out at the pointer, View All and the redraw command draw the
// new picture on an erased view.
TEST(E2eView, ZoomAtThePointerAllAndRedrawEraseTheOldPicture)
{
    E2V_START(s);
    ASSERT_TRUE(s.act("mousemove 1100 600"));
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
    ASSERT_TRUE(s.act("mousemove 1300 700 key Insert"));
    EXPECT_TRUE(s.same_as_redraw("pan to 1300,700"));
    ASSERT_TRUE(s.act("mousemove 450 300 key Insert"));
    EXPECT_TRUE(s.same_as_redraw("pan to 450,300"));
    ASSERT_TRUE(s.act("mousemove 1905 1045 key Insert"));
    EXPECT_TRUE(s.same_as_redraw("pan near the lower right corner"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_headless("Home after the pans"));
    // View > Window: first corner, a rubber band, second corner, then the
    // right button ends the command
    ASSERT_TRUE(s.menu(kE2vViewMenu, 0));
    ASSERT_TRUE(s.act("mousemove 500 400 click 1"));
    ASSERT_TRUE(s.act("mousemove 800 600 sleep 0.3 mousemove 820 620"));
    ASSERT_TRUE(s.act("mousemove 1200 800 click 1"));
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("view window"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_headless("Home after the view window"));
}

// The headless screen takes the size a test gives it, so that the headless
// picture and the window under Xvfb show one view; a size out of form or
// out of range keeps 1024 x 768. The main window is maximised on it, its
// sizing frame off the screen's edges.
TEST(E2eView, HeadlessScreenTakesTheSizeATestGivesIt)
{
    struct Case {
        const char* name;
        const char* screen;
        int w, h;
    };
    const Case cases[] = {
        {"full HD", "1920x1080", 1928, 1088},
        {"none", "", 1032, 776},
        {"no height", "1920x", 1032, 776},
        {"trailing text", "1920x1080x24", 1032, 776},
        {"too large", "100000x1080", 1032, 776},
        {"beyond any number", "99999999999999999999x1080", 1032, 776},
        {"signed", "+1920x1080", 1032, 776},
    };
    for (const Case& c : cases) {
        xvfb_test::XvfbTempDir dir;
        const std::string d = dir.file("");
        const std::string setup = std::string("export KORVEL_SNAPSHOT='") + d + "shot.png' KORVEL_SCREEN='" + c.screen + "';";
        ASSERT_EQ(e2e_test::e2e_run_program(d, "'" + e2e_source("/examples/demo.pcb") + "'", setup), 0) << c.name;
        int w = 0, h = 0;
        e2e_test::e2e_png_size(d + "shot.png", &w, &h);
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

// Edit > Move of a pad and of a track onto the plane: the moved object
// follows the pointer between the two clicks, the view then shows what a
// redraw shows, Undo gives the first picture back and Redo the moved one;
// File > Exit then asks about the unsaved changes.
TEST(E2eView, MoveOfAPadAndATrackFollowsThePointerAndUndoRedoRedraw)
{
    E2V_START(s);
    const int pad_x = 547, pad_y = 331, to_x = 900, to_y = 750;
    // the moved pad's outline, drawn exclusive-or in light grey over the
    // blue plane, follows the pointer
    const std::string outline = "rgb(192,192,63)";
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditMove));  // Edit > Move
    ASSERT_TRUE(s.act("mousemove " + xy(pad_x, pad_y) + " click 1"));
    EXPECT_EQ(s.colour_count(to_x - 30, to_y - 30, 60, 60, outline), 0);
    ASSERT_TRUE(s.act("mousemove " + xy(to_x - 2, to_y - 2) + " sleep 0.3 mousemove " + xy(to_x, to_y)));
    EXPECT_GT(s.colour_count(to_x - 30, to_y - 30, 60, 60, outline), 20) << "nothing follows the pointer";
    // nothing of the feedback stays behind it: not at the pad's place, not
    // where the cursor was before the command began
    EXPECT_TRUE(s.same_as_redraw_away_from("dragging the pad", to_x, to_y, 60, kE2vDragTolerance));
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
    e2v_move_the_track_and_undo(s);
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditUndo));
    EXPECT_TRUE(s.same_as_headless("undo of both moves"));
    // File > Exit answered No leaves the design as it was
    ASSERT_NO_FATAL_FAILURE(e2v_exit_answering_no(s));
    EXPECT_EQ(s.text("demo.pcb"), s.board());
}

// The sample board opened with transparency on (its view mode line): Move
// of a pad and then of a track, each drawn as a redraw draws it once the
// selection is given up (the highlight merged over the layers beneath must
// go), and the undo; then the toolbar shown for its buttons (the view laid
// out below it at once), Copy of a pad placed at a point, a track copied to
// Bottom ("To Layers") and another moved there ("Move To Layer"), a
// deletion cancelled, and in the Panel editor a step image placed and spun,
// then the toolbar hidden: each draws what a redraw draws, the objects
// merged with the layers beneath them.
TEST(E2eView, EditsWithTransparencyOnDrawWhatARedrawDraws)
{
    E2V_START_WITH(s, "VIEWMODE 1 0", "VIEWMODE 1 1");
    EXPECT_TRUE(s.same_as_redraw("opened"));
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditMove));
    ASSERT_TRUE(s.act("mousemove 547 331 click 1"));
    ASSERT_TRUE(s.act("mousemove 898 748 sleep 0.3 mousemove 900 750"));
    EXPECT_TRUE(s.same_as_redraw_away_from("dragging the pad", 900, 750, 60, kE2vDragTolerance));
    ASSERT_TRUE(s.act("click 1"));
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("pad moved"));
    // the track under the first resistor, in the same command
    e2v_move_the_track_and_undo(s);
    ASSERT_TRUE(s.act("click 3"));  // ends Move

    // View > Tool Bar, over the view's top: the view laid out anew below it
    ASSERT_TRUE(s.menu(kE2vViewMenu, 9));
    EXPECT_TRUE(s.same_as_redraw("the toolbar shown"));
    // the first resistor's second pad (its first one was moved) and the
    // track below it, and the toolbar's button after L90 (To Layers in
    // Copy, Move To Layer in Move)
    const std::string pad = "mousemove 554 390 click 1", track = "mousemove 554 425 click 1";
    // where the pad's copy lands (drawn white over the layers), and the
    // tracks of the first two resistors in the plane's void, green on Top
    // alone (merged with what lies beneath on Bottom)
    const std::string white = "rgb(255,255,255)", green = "rgb(0,255,0)";
    const auto copy_area = [&] { return s.colour_count(980, 830, 40, 40, white); };
    const auto track_r1 = [&] { return s.colour_count(544, 402, 20, 24, green); };
    const auto track_r2 = [&] { return s.colour_count(668, 402, 20, 24, green); };
    EXPECT_EQ(copy_area(), 0);
    const std::string copy = e2v_menu_keys("CAMEDMENU", 303), move = e2v_menu_keys("CAMEDMENU", 302);
    ASSERT_FALSE(copy.empty());
    ASSERT_FALSE(move.empty());
    ASSERT_TRUE(s.act(copy + " sleep 0.5"));
    ASSERT_TRUE(s.act(pad));
    ASSERT_TRUE(s.act("mousemove 998 848 sleep 0.3 mousemove 1000 850 click 1 sleep 0.3 mousemove 1300 750"));
    EXPECT_GT(copy_area(), 400) << "no copy of the pad";
    EXPECT_TRUE(s.same_as_redraw_away_from("a copy of the pad placed", 1300, 750, 60, kE2vDragTolerance));
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("the pad's copy let go"));
    // To Layers: Bottom's Copy box ticked, OK
    EXPECT_GT(track_r1(), 40);
    ASSERT_TRUE(s.act(track));
    ASSERT_TRUE(s.act("mousemove 262 52 click 1"));
    ASSERT_TRUE(s.window_shown("Copy To Layers"));
    ASSERT_TRUE(s.act("mousemove 1088 418 click 1 sleep 0.3 mousemove 1010 746 click 1"));
    EXPECT_TRUE(s.same_as_redraw("the track copied to Bottom"));
    EXPECT_EQ(track_r1(), 0) << "no copy on Bottom";
    ASSERT_TRUE(s.act("click 3"));  // ends Copy
    // Move To Layer: Bottom's row chosen with the keys, Return
    ASSERT_TRUE(s.act(move + " sleep 0.5"));
    EXPECT_GT(track_r2(), 40);
    ASSERT_TRUE(s.act("mousemove 677 425 click 1"));
    ASSERT_TRUE(s.act("mousemove 190 52 click 1"));
    ASSERT_TRUE(s.window_shown("Layer List"));
    ASSERT_TRUE(s.act("key Home Down Down Return"));  // "No Layer", Top, Bottom
    EXPECT_TRUE(s.same_as_redraw("a track moved to Bottom"));
    EXPECT_EQ(track_r2(), 0) << "the track stays on Top";
    ASSERT_TRUE(s.act("click 3"));  // ends Move
    // Delete: the first resistor's track (on Top, over its copy on Bottom)
    // picked in window mode (W, two corners), the box's Cancel: the
    // selection drawn back as a redraw draws it; W again leaves window mode
    const std::string del = e2v_menu_keys("CAMEDMENU", 306);
    ASSERT_FALSE(del.empty());
    ASSERT_TRUE(s.act(del + " sleep 0.5 key w sleep 0.3"));
    ASSERT_TRUE(s.act("mousemove 540 385 click 1 sleep 0.3 mousemove 618 720 click 1 sleep 0.3 click 3"));
    ASSERT_TRUE(s.window_shown("Delete"));
    ASSERT_TRUE(s.act("key Escape"));
    EXPECT_TRUE(s.same_as_redraw("a deletion cancelled"));
    ASSERT_TRUE(s.act("key w sleep 0.3 click 3"));  // ends Delete

    // Tools > Panel Editor (its box about the anchor answered), Add > Step
    // Image placed with a click, then Edit > Spin Image on it
    const std::string add = e2v_menu_keys("PANELEDMENU", 266), spin = e2v_menu_keys("PANELEDMENU", 389);
    ASSERT_FALSE(add.empty());
    ASSERT_FALSE(spin.empty());
    ASSERT_NO_FATAL_FAILURE(e2v_enter_the_panel_editor(s));
    ASSERT_TRUE(s.act(add + " sleep 0.5"));
    ASSERT_TRUE(s.act("mousemove 700 500 click 1 sleep 0.5 click 3"));
    EXPECT_TRUE(s.same_as_redraw("a step image placed"));
    ASSERT_EQ(std::rename(s.path("redrawn.png").c_str(), s.path("placed.png").c_str()), 0);
    ASSERT_TRUE(s.act(spin + " sleep 0.5"));
    ASSERT_TRUE(s.act("mousemove 750 450 click 1"));
    EXPECT_TRUE(s.same_as_redraw("the step image spun"));
    EXPECT_GT(xvfb_test::xvfb_differing_pixels(s.path("redrawn.png"), s.path("placed.png")), 100000)
        << "the image did not turn";
    ASSERT_TRUE(s.act("click 3"));  // ends Spin Image
    EXPECT_TRUE(s.same_as_redraw("Spin Image ended"));
    // View > Tool Bar once more: the view laid out anew for the area the
    // toolbar gives back
    const std::string toolbar = e2v_menu_keys("PANELEDMENU", 409);
    ASSERT_FALSE(toolbar.empty());
    ASSERT_TRUE(s.act(toolbar));
    EXPECT_TRUE(s.same_as_redraw("the toolbar hidden"));
}

// Tools > Panel Editor (its box about the anchor answered), the panel's
// view zoomed out twice with the keypad, then Tools > CAM Editor: the CAM
// view comes back as it was, drawn as a fresh start draws it (its pads at
// the CAM view's scale, not the panel view's) and as a redraw draws it.
TEST(E2eView, BackFromThePanelEditorTheCamViewIsDrawnAsBefore)
{
    E2V_START(s);
    const std::string cam = e2v_menu_keys("PANELEDMENU", 600);
    ASSERT_FALSE(cam.empty());
    ASSERT_NO_FATAL_FAILURE(e2v_enter_the_panel_editor(s));
    ASSERT_TRUE(s.act("mousemove 960 540 sleep 0.3 key KP_Subtract sleep 1 key KP_Subtract"));
    EXPECT_TRUE(s.same_as_redraw("the panel zoomed out"));
    ASSERT_TRUE(s.act(cam));
    EXPECT_TRUE(s.same_as_headless("back in the CAM editor"));
    EXPECT_TRUE(s.same_as_redraw("back in the CAM editor"));
}

// The times a text holds a word.
long e2v_count(const std::string& text, const std::string& word)
{
    long n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// A 2 x 3 panel laid out and exported from the Panel editor's menus: the
// editor's first image sits on the board's lower-left corner; Add > Step
// Image places five more, their corners typed into the status bar's
// coordinate entry 5 inches apart across and 4 up; File > Export > Gerber
// Data with Step & Repeat ticked writes the top copper with one 2 x 3
// step-and-repeat block, which gerbv reads; File > Export > Drill Data and
// Mill Data write the board's holes and route once per image (six times
// those of the board's own programs, written headless). Back in the CAM
// editor the view is the first view.
TEST(E2eView, APanelOfTwoByThreeExportedFromThePanelEditorsMenusStepsSixBoards)
{
    E2V_START(s);
    // the board's own drill and rout programs, headless, for the counts
    frame_test::TempDir board_dir;
    const std::string b = board_dir.file("");
    frame_test::write_file(b + "demo.pcb", s.board());
    frame_test::write_file(b + "board.mac", "drill_out@ 7, \"board.drl\"\nmill_out@ 8, \"board.rou\"\n");
    ASSERT_EQ(e2e_test::e2e_run_program(b, "/M board.mac demo.pcb"), 0) << frame_test::read_file(b + "stderr.txt");
    const long board_holes = e2v_drill_hits(frame_test::read_file(b + "board.drl"));
    const long board_plunges = e2v_count(frame_test::read_file(b + "board.rou"), "M15");
    ASSERT_GT(board_holes, 0);
    ASSERT_GT(board_plunges, 0);
    // the first image's corner: the panel origin less the data's lower left
    // (the header's DB_EXT), in inches
    const std::size_t ext = s.board().find("DB_EXT ");
    ASSERT_NE(ext, std::string::npos);
    double left = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(s.board().c_str() + ext, "DB_EXT %lf %lf", &left, &bottom), 2);
    const double x0 = -left / 12700000.0, y0 = -bottom / 12700000.0;
    const auto inches = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.8f", v);
        return std::string(text);
    };

    const std::string add = e2v_menu_keys("PANELEDMENU", 266), gerber = e2v_menu_keys("PANELEDMENU", 130),
                      drill = e2v_menu_keys("PANELEDMENU", 137), mill = e2v_menu_keys("PANELEDMENU", 138),
                      cam = e2v_menu_keys("PANELEDMENU", 600);
    for (const std::string* keys : {&add, &gerber, &drill, &mill, &cam})
        ASSERT_FALSE(keys->empty());
    ASSERT_NO_FATAL_FAILURE(e2v_enter_the_panel_editor(s));
    ASSERT_TRUE(s.act("mousemove 960 540 sleep 0.3 key KP_Subtract sleep 1 key KP_Subtract"));
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act(add + " sleep 0.5"));
    // the coordinate readout at the status bar's left opens the entry, its
    // X field holding the keys; Return takes X, then Y and the point
    const std::string entry = "^<Enter> to Accept Coord";  // its title goes on with a quoted '@'
    ASSERT_TRUE(s.act("mousemove 80 1066 click 1"));
    ASSERT_TRUE(s.title_shown(entry));
    const double at[][2] = {{5, 0}, {0, 4}, {5, 4}, {0, 8}, {5, 8}};
    for (const auto& p : at) {
        ASSERT_TRUE(s.act("key ctrl+a type " + inches(x0 + p[0])));
        ASSERT_TRUE(s.act("key Return sleep 0.3 key ctrl+a type " + inches(y0 + p[1])));
        ASSERT_TRUE(s.act("key Return sleep 0.8"));
    }
    ASSERT_TRUE(s.click_in_matching(entry, 313, 104));  // Close
    ASSERT_TRUE(s.act("mousemove 1400 900 click 3 sleep 0.5 key Home"));
    EXPECT_TRUE(s.same_as_redraw("six images on the panel"));

    // File > Export > Gerber Data: Step & Repeat and the top copper ticked
    // besides what the dialog ticks, OK
    ASSERT_TRUE(s.act(gerber));
    ASSERT_TRUE(s.window_shown("Export Gerber: Layers"));
    for (const Spot spot : {Spot{447, 36}, Spot{586, 128}, Spot{222, 485}})
        ASSERT_TRUE(s.click_in("Export Gerber: Layers", spot.x, spot.y));
    ASSERT_TRUE(s.file_written("Layer_1.gbr")) << s.text("x_err.txt");
    ASSERT_TRUE(s.settled());
    const std::string top = s.text("Layer_1.gbr");
    EXPECT_NE(top.find("%SRX2Y3I5J4*%"), std::string::npos) << top.substr(0, 2000);
    EXPECT_NE(top.find("%SRX1Y1I0J0*%"), std::string::npos) << "the block is not closed";
    EXPECT_EQ(e2e_window::gerbv_complaints(s.path("Layer_1.gbr"), s.dir()), "");
    // File > Export > Drill Data (the NC drill row) and Mill Data (the rout
    // row), each OK: the board's holes and plunges once per image
    ASSERT_TRUE(s.act(drill));
    ASSERT_TRUE(s.window_shown("Export Drill Data"));
    for (const Spot spot : {Spot{429, 215}, Spot{555, 413}})
        ASSERT_TRUE(s.click_in("Export Drill Data", spot.x, spot.y));
    ASSERT_TRUE(s.file_written("Layer_8.drl")) << s.text("x_err.txt");
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act(mill));
    ASSERT_TRUE(s.window_shown("Export Mill Data"));
    for (const Spot spot : {Spot{429, 235}, Spot{555, 413}})
        ASSERT_TRUE(s.click_in("Export Mill Data", spot.x, spot.y));
    ASSERT_TRUE(s.file_written("Layer_9.rou")) << s.text("x_err.txt");
    ASSERT_TRUE(s.settled());
    EXPECT_EQ(e2v_drill_hits(s.text("Layer_8.drl")), 6 * board_holes);
    EXPECT_EQ(e2e_window::gerbv_complaints(s.path("Layer_8.drl"), s.dir()).find("used without being defined"),
              std::string::npos);
    EXPECT_EQ(e2v_count(s.text("Layer_9.rou"), "M15"), 6 * board_plunges);
    EXPECT_TRUE(s.same_as_redraw("the panel's exports"));
    // back in the CAM editor: the first view
    ASSERT_TRUE(s.act(cam));
    EXPECT_TRUE(s.same_as_headless("back in the CAM editor"));
}

// Add > Step Image in the Panel editor placed five times, the box of the
// design's extents following the pointer between the clicks: the view but
// for the pointer's neighbourhood is a redraw's after each placement, and
// the whole view once the command ends; then the view commands (in, out,
// all, redraw) on the panel.
TEST(E2eView, StepImagesPlacedLeaveNoBoxOnThePanelView)
{
    E2V_START(s);
    const std::string add = e2v_menu_keys("PANELEDMENU", 266);
    ASSERT_FALSE(add.empty());
    ASSERT_NO_FATAL_FAILURE(e2v_enter_the_panel_editor(s));
    ASSERT_TRUE(s.act(add + " sleep 0.5"));
    const int at[][2] = {{500, 300}, {900, 300}, {1300, 300}, {500, 700}, {900, 700}};
    for (const auto& p : at) {
        ASSERT_TRUE(s.act("mousemove " + xy(p[0] - 2, p[1] - 2) + " sleep 0.3 mousemove " + xy(p[0], p[1]) +
                          " click 1 sleep 0.5 mousemove " + xy(1500, 950) + " sleep 0.5"));
        EXPECT_TRUE(s.same_as_redraw_away_from("a step image placed at " + xy(p[0], p[1]), 1500, 950, 420,
                                               kE2vDragTolerance));
    }
    ASSERT_TRUE(s.act("click 3"));
    EXPECT_TRUE(s.same_as_redraw("Add > Step Image ended"));
    ASSERT_TRUE(s.act("mousemove 900 500 sleep 0.3 key KP_Add"));
    EXPECT_TRUE(s.same_as_redraw("the panel zoomed in"));
    ASSERT_TRUE(s.act("key KP_Subtract"));
    EXPECT_TRUE(s.same_as_redraw("the panel zoomed out"));
    ASSERT_TRUE(s.act("key Home"));
    EXPECT_TRUE(s.same_as_redraw("the whole panel"));
}

// Every other editor but the Cap editor entered from the CAM editor's
// Tools menu (the Symbol editor from the Panel editor's), its view zoomed
// in and out at the pointer with the keypad and shown whole (Home), each
// drawn as a redraw
// (View > Redraw of that editor's bar, or its key R) draws it; then the
// CAM editor again.
TEST(E2eView, EveryEditorsViewCommandsDrawWhatARedrawDraws)
{
    E2V_START(s);
    const struct {
        const char* name;
        const char* from_bar;
        unsigned enter;
        const char* bar;
        const char* notice;  // a box entering it shows, answered with Return
    } editors[] = {
        {"NC", "CAMEDMENU", 605, "NCEDMENU", nullptr},
        {"Part", "CAMEDMENU", 601, "PARTEDMENU", nullptr},
        {"flying probe", "CAMEDMENU", 603, "FPEDMENU", nullptr},
        {"bed of nails", "CAMEDMENU", 604, "BNEDMENU", nullptr},
        {"Panel", "CAMEDMENU", 607, "PANELEDMENU", "^Anchor set$"},
        {"Symbol", "PANELEDMENU", 606, "SYMBOLEDMENU", nullptr},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.name);
        const std::string enter = e2v_menu_keys(e.from_bar, e.enter);
        // View > Redraw where the bar has it, else its key
        std::string redraw = e2v_menu_keys(e.bar, 400);
        if (redraw.empty())
            redraw = "key r";
        ASSERT_FALSE(enter.empty());
        ASSERT_TRUE(s.act(enter));
        if (e.notice) {
            ASSERT_TRUE(s.title_shown(e.notice));
            ASSERT_TRUE(s.act("key Return"));
        }
        ASSERT_TRUE(s.settled());
        EXPECT_TRUE(s.same_as_redraw(std::string(e.name) + " editor entered", redraw));
        ASSERT_TRUE(s.act("mousemove 900 500 sleep 0.3 key KP_Add"));
        EXPECT_TRUE(s.same_as_redraw(std::string(e.name) + ": zoomed in", redraw));
        ASSERT_TRUE(s.act("key KP_Subtract sleep 0.5 key KP_Subtract"));
        EXPECT_TRUE(s.same_as_redraw(std::string(e.name) + ": zoomed out", redraw));
        ASSERT_TRUE(s.act("key Home"));
        EXPECT_TRUE(s.same_as_redraw(std::string(e.name) + ": all", redraw));
        if (std::string(e.name) == "Panel")
            continue;  // the Symbol editor is entered from it
        const std::string back = e2v_menu_keys(e.bar, 600);
        ASSERT_FALSE(back.empty());
        ASSERT_TRUE(s.act(back));
        ASSERT_TRUE(s.settled());
        EXPECT_TRUE(s.same_as_redraw(std::string("back from the ") + e.name + " editor"));
    }
}

// An NC job from a fresh start on the sample board as shipped: the command
// toolbar is shown, Tools > NC Editor, the toolbar's layer list makes
// NCRout current, Add > Mill Path draws a new route, Add > Mill Tab breaks
// it where it is clicked, and Info > Show > Mill Machine Moves draws the
// moves, which a redraw keeps and the command's end takes off; each step
// drawn as a redraw draws it.
TEST(E2eView, AnNcJobAddsATabToANewRouteAndShowsTheMachineMoves)
{
    E2V_START_SHIPPED(s);
    const std::string nc = e2v_menu_keys("CAMEDMENU", 605), path = e2v_menu_keys("NCEDMENU", 1210),
                      tab = e2v_menu_keys("NCEDMENU", 1213), moves = e2v_menu_keys("NCEDMENU", 1256);
    ASSERT_FALSE(nc.empty());
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(tab.empty());
    ASSERT_FALSE(moves.empty());
    ASSERT_TRUE(s.act(nc));
    ASSERT_TRUE(s.title_shown("^NC Editor +V "));
    // the toolbar's layer list (below the menu bar), its last row L9:NCRout
    ASSERT_TRUE(s.act("mousemove 340 51 click 1 sleep 0.8 mousemove 310 199 click 1 sleep 0.8"));
    ASSERT_TRUE(s.settled());
    EXPECT_TRUE(s.same_as_redraw("NCRout current"));
    // a closed route of four corners, snapped to what lies near them
    ASSERT_TRUE(s.act(path + " sleep 0.5"));
    for (const char* at : {"1000 780", "1400 780", "1400 900", "1000 900", "1000 780"})
        ASSERT_TRUE(s.act(std::string("mousemove ") + at + " sleep 0.3 click 1 sleep 0.5"));
    ASSERT_TRUE(s.act("click 3 sleep 0.5"));
    EXPECT_TRUE(s.same_as_redraw("the route added"));
    // the route's colour where the tab goes, before and after
    const std::string route = "rgb(127,0,0)";
    const auto at_tab = [&] { return s.colour_count(1197, 774, 6, 16, route); };
    const long before_tab = at_tab();
    EXPECT_GT(before_tab, 60) << "no route where the tab goes";
    ASSERT_TRUE(s.act(tab + " sleep 0.5"));
    ASSERT_TRUE(s.act("mousemove 1200 784 sleep 0.3 click 1 sleep 0.5 mousemove 700 300 sleep 0.5"));
    EXPECT_TRUE(s.same_as_redraw_away_from("the tab placed", 700, 300, 60, kE2vDragTolerance));
    ASSERT_TRUE(s.act("click 3 sleep 0.5"));
    EXPECT_TRUE(s.same_as_redraw("Add > Mill Tab ended"));
    EXPECT_LT(at_tab(), before_tab / 2) << "no break in the route";
    // the moves drawn over the view, kept by a redraw, taken off at the end
    ASSERT_TRUE(s.view_shot("before_moves.png"));
    ASSERT_TRUE(s.act(moves + " sleep 1"));
    ASSERT_TRUE(s.view_shot("moves.png"));
    EXPECT_GT(xvfb_test::xvfb_differing_pixels(s.path("before_moves.png"), s.path("moves.png")), 300)
        << "no machine moves drawn";
    EXPECT_TRUE(s.same_as_redraw("the machine moves shown"));
    EXPECT_GT(xvfb_test::xvfb_differing_pixels(s.path("before_moves.png"), s.path("redrawn.png")), 300)
        << "the redraw lost the machine moves";
    ASSERT_TRUE(s.act("click 3 sleep 0.5"));
    EXPECT_TRUE(s.same_as_redraw("the machine moves ended"));
    EXPECT_LE(xvfb_test::xvfb_differing_pixels(s.path("before_moves.png"), s.path("redrawn.png")), kE2vTolerance);
}

// A fixture job from a fresh start on the sample as shipped, no setting
// changed by hand: Tools > Bed Of Nails Editor; the toolbar's Test Pt, its
// filter's OK; File > Config > Load of the sample's fixture set-up; the
// toolbar's Drop Pins with its preference as it comes; Drill, whose drill
// table is made from the fixture's holes as its dialog offers them (>>>
// twice, OK); File > Export > Plate Drills with the two plate layers
// ticked. Each plate's drill program lands beside the design, defines the
// tools it uses and holds a hole for every probe (the same number in both
// plates), and gerbv reads it; the view equals a redraw after each step.
TEST(E2eView, AFixtureJobDropsPinsDrillsThePlatesAndExportsTheirDrills)
{
    E2V_START_SHIPPED(s);
    frame_test::write_file(s.path("fixture.job"), frame_test::read_file(e2e_source("/examples/fixture.job")));
    const std::string bned = e2v_menu_keys("CAMEDMENU", 604), load = e2v_menu_keys("BNEDMENU", 1105),
                      plates = e2v_menu_keys("BNEDMENU", 1111);
    ASSERT_FALSE(bned.empty());
    ASSERT_FALSE(load.empty());
    ASSERT_FALSE(plates.empty());
    ASSERT_TRUE(s.act(bned));
    ASSERT_TRUE(s.title_shown("^Bed Of Nails Editor +V "));
    EXPECT_TRUE(s.same_as_redraw("the bed-of-nails editor"));
    // the toolbar below the menu bar: Test Pt, Drop Pins and Drill
    const std::string test_pt = "mousemove 198 50 click 1", drop_pins = "mousemove 258 50 click 1",
                      drill = "mousemove 364 50 click 1";
    ASSERT_TRUE(s.act(test_pt));
    ASSERT_TRUE(s.window_shown("Test Point Selection Filter"));
    ASSERT_TRUE(s.click_in("Test Point Selection Filter", 226, 400));  // OK
    ASSERT_TRUE(s.settled());
    EXPECT_TRUE(s.same_as_redraw("the test points made"));
    ASSERT_TRUE(s.act(load));
    ASSERT_TRUE(s.window_shown("Open"));
    ASSERT_TRUE(s.act("type --delay 20 '" + s.path("fixture.job") + "'"));
    ASSERT_TRUE(s.act("key Return"));
    ASSERT_TRUE(s.settled());
    EXPECT_TRUE(s.same_as_redraw("the fixture set-up loaded"));
    ASSERT_TRUE(s.act(drop_pins));
    ASSERT_TRUE(s.returned_in("Drop Pin Preference"));
    ASSERT_TRUE(s.returned_in("Drop Pin Summary"));
    ASSERT_TRUE(s.settled());
    EXPECT_TRUE(s.same_as_redraw("the pins dropped"));
    // Drill: no drill table yet, so its holes' sizes are offered
    ASSERT_TRUE(s.act(drill));
    ASSERT_TRUE(s.returned_in("Info"));
    ASSERT_TRUE(s.window_shown("Add drill sizes from undrilled holes"));
    for (const Spot at : {Spot{321, 82}, Spot{415, 82}, Spot{245, 355}})
        ASSERT_TRUE(s.click_in("Add drill sizes from undrilled holes", at.x, at.y));  // >>>, >>>, OK
    ASSERT_TRUE(s.returned_in("Info"));  // the plate layers made
    ASSERT_TRUE(s.settled());
    // the test points no probe reaches are listed apart; that list closed
    if (s.window_shown("Unprobed Test Points"))
        ASSERT_TRUE(s.click_in("Unprobed Test Points", 245, 88));  // Close
    ASSERT_TRUE(s.act("mousemove 1100 600"));
    EXPECT_TRUE(s.same_as_redraw("the plates drilled"));
    // File > Export > Plate Drills: the check's box, then the two plate
    // layers (rows 10 and 11) ticked and OK
    ASSERT_TRUE(s.act(plates));
    ASSERT_TRUE(s.returned_in("Top Fixture"));
    ASSERT_TRUE(s.window_shown("Export Drill Data"));
    for (const Spot at : {Spot{429, 255}, Spot{429, 275}, Spot{555, 413}})
        ASSERT_TRUE(s.click_in("Export Drill Data", at.x, at.y));
    ASSERT_TRUE(s.file_written("TFTPLATE_2.drl")) << s.text("x_err.txt");
    ASSERT_TRUE(s.file_written("TFTPLATE_4.drl")) << s.text("x_err.txt");
    ASSERT_TRUE(s.settled());
    EXPECT_TRUE(s.same_as_redraw("the plate drills exported"));
    int holes = -1;
    for (const char* name : {"TFTPLATE_2.drl", "TFTPLATE_4.drl"}) {
        SCOPED_TRACE(name);
        const std::string program = s.text(name);
        EXPECT_EQ(program.rfind("M48\r\nINCH", 0), 0u) << program.substr(0, 200);
        EXPECT_NE(program.find("T01C"), std::string::npos) << program.substr(0, 200);
        EXPECT_NE(program.find("M30"), std::string::npos);
        const int n = e2v_drill_hits(program);
        EXPECT_GT(n, 20) << "a hole for each probe";
        if (holes >= 0)
            EXPECT_EQ(n, holes) << "every probe passes through both plates";
        holes = n;
        EXPECT_EQ(e2e_window::gerbv_complaints(s.path(name), s.dir()).find("used without being defined"),
                  std::string::npos);
    }
}

// The DRC dialog's Error File field edited with the mouse and the keys: a
// click into it, Ctrl+A and a new path typed over the old one; the pass then
// writes its error file there, and the box that offers to show it is
// answered by its letter.
TEST(E2eView, DrcWritesTheErrorFileTypedOverTheFieldsText)
{
    E2V_START(s);
    ASSERT_TRUE(s.menu(kE2vAnalysisMenu, kE2vAnalysisDrc));  // Analysis > DRC
    ASSERT_TRUE(s.window_shown("DRC"));
    for (const char* check : {"637 430", "637 454", "637 476"})
        ASSERT_TRUE(s.act(std::string("mousemove ") + check + " click 1 sleep 0.2"));
    const std::string typed = s.dir() + "mine.drc";
    ASSERT_TRUE(s.act("mousemove 1100 362 click 1 sleep 0.2 key ctrl+a sleep 0.1 type '" + typed + "'"));
    ASSERT_TRUE(s.act("mousemove 848 811 click 1"));  // Run
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act("mousemove 100 80 click 1"));
    ASSERT_TRUE(s.act("mousemove 1000 600 sleep 0.3 mousemove 1800 1030 click 1"));
    ASSERT_TRUE(s.window_shown("DRC"));  // "View Error File: ...?"
    ASSERT_TRUE(s.act("key n"));
    ASSERT_TRUE(s.settled());
    EXPECT_FALSE(s.file_exists("editor_ran.txt")) << "No showed the error file";
    EXPECT_NE(frame_test::read_file(typed).find("Track"), std::string::npos) << "no error file at " << typed;
    EXPECT_FALSE(s.file_exists("errors.drc")) << "the pass wrote the old path";
}

// File > Open: a double click on the folder "examples" opens it, one on
// "demo.pcb" there opens the design.
TEST(E2eView, OpenDialogOpensAFolderAndADesignOnDoubleClicks)
{
    E2V_START(s);
    ASSERT_EQ(e2e_test::e2e_system("mkdir -p '" + s.dir() + "examples' && cp '" + e2e_source("/examples/demo.pcb") +
                                   "' '" + s.dir() + "examples/'"),
              0);
    ASSERT_TRUE(s.menu(0, 1));  // File > Open
    ASSERT_TRUE(s.window_shown("Open"));
    // the dialog over the main window: the folder list's rows "..",
    // "examples", "xhome"; then the file list's first row
    ASSERT_TRUE(s.act("mousemove 990 484 click --repeat 2 --delay 40 1"));
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act("mousemove 770 471 click --repeat 2 --delay 40 1"));
    EXPECT_TRUE(s.title_shown(" - " + s.dir() + "examples/demo.pcb$")) << "the design did not open";
}

// A design read in the test's own process, to look at what the window did.
class E2eViewDesign : public design_test::StartedDesign {
protected:
    // Each via's place and its padstack's D-code on every layer, a line per via.
    std::string via_dcodes(const std::string& path)
    {
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (!f)
            return "";
        app_job_reset(state);
        const int read = dsn_read(state, 0, f);
        std::fclose(f);
        if (read != 1)
            return "";
        // the vias of no net, then each net's
        std::vector<ListHead*> lists{dsn_via_list(state)};
        for (NetRec* net = net_first(state); net; net = net_next(net))
            lists.push_back(net_vias(net));
        std::string s;
        for (ListHead* vias : lists)
            for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next) {
                s += std::to_string(v->x) + "," + std::to_string(v->y) + ":";
                for (LayerRec* l = lyr_first(state->current_list); l && v->padstack; l = lyr_next(l))
                    s += " " + std::to_string(pst_dcode_of_layer(v->padstack, l));
                s += "\n";
            }
        return s;
    }
};

// Edit > Change > Dcode on a via: the dialog takes the digits typed at once
// and Return; the design saved afterwards has that via, and only it, on D14.
TEST_F(E2eViewDesign, ChangeDcodeOnAViaTakesTheDigitsTypedAndReturn)
{
    E2V_START(s);
    ASSERT_TRUE(s.menu(kE2vEditMenu, 0));  // Edit > Change >
    ASSERT_TRUE(s.act("sleep 0.5 mousemove 465 176 click 1"));  // Dcode
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.act("mousemove 802 607 click 1 sleep 0.5 click 3"));  // the bottom row's first via, then done
    ASSERT_TRUE(s.window_shown("Change Dcode"));
    ASSERT_TRUE(s.act("type 14"));
    ASSERT_TRUE(s.act("sleep 0.3 key Return"));
    ASSERT_TRUE(s.settled());
    ASSERT_TRUE(s.menu(0, 3));  // File > Save As
    ASSERT_TRUE(s.window_shown("Save As"));
    const std::string saved = s.dir() + "changed.pcb";
    ASSERT_TRUE(s.act("type '" + saved + "'"));
    ASSERT_TRUE(s.act("sleep 0.3 key Return"));
    ASSERT_TRUE(s.title_shown(" - " + saved + "$")) << "not saved";
    const std::string before = via_dcodes(e2e_source("/examples/demo.pcb")), after = via_dcodes(saved);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    // the lines that differ: the one via changed
    std::vector<std::string> a, b;
    for (std::size_t at = 0, nl; (nl = before.find('\n', at)) != std::string::npos; at = nl + 1)
        a.push_back(before.substr(at, nl - at));
    for (std::size_t at = 0, nl; (nl = after.find('\n', at)) != std::string::npos; at = nl + 1)
        b.push_back(after.substr(at, nl - at));
    ASSERT_EQ(a.size(), b.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed.push_back(b[i]);
    ASSERT_EQ(changed.size(), 1u) << after;
    EXPECT_NE((changed[0] + " ").find(" " + std::to_string(apt_index_of_dcode(14)) + " "), std::string::npos)
        << changed[0];
}

// A CAM engineer's job in one session, with the mouse and the keys only:
// layers off and on from the layer bar, Query on a pad, Measure between two
// vias, a zoom onto U1, the top copper and the drill layer exported, a pad's
// D-code changed, the net check, Save As, the sample and then the saved
// design opened, the layer table's changes saved under another name, a
// track moved and the move undone, a DRC pass stepped through, File > Exit
// answered No. After every step the view is what a redraw draws; the saved
// designs, read back here, hold the pad on its new D-code and the layer
// table's changes.
TEST_F(E2eViewDesign, ACamJobInOneSessionWithTheMouseAndTheKeys)
{
    E2V_START(s);
    ASSERT_NO_FATAL_FAILURE(e2v_layer_bar_all_off_one_on_all_on(s));
    ASSERT_NO_FATAL_FAILURE(e2v_query_a_pad_measure_two_vias_and_zoom_to_u1(s));
    ASSERT_NO_FATAL_FAILURE(e2v_export_the_top_copper_and_the_drill_layer(s));
    ASSERT_NO_FATAL_FAILURE(e2v_change_the_pads_dcode(s));
    ASSERT_NO_FATAL_FAILURE(e2v_net_check(s));
    const std::string saved = s.path("job-saved.pcb");
    ASSERT_NO_FATAL_FAILURE(e2v_save_as(s, saved));
    const std::string text = s.text("job-saved.pcb");
    ASSERT_NO_FATAL_FAILURE(e2v_open_the_sample_then_the_saved_design(s, saved));
    // the layer table's changes, saved under another name (a design opened
    // with SilkTop off shows View All of the other layers: another view)
    ASSERT_NO_FATAL_FAILURE(e2v_layer_table_renames_top_turns_the_silk_off_and_sets_the_top(s));
    ASSERT_NO_FATAL_FAILURE(e2v_save_as(s, s.path("layers.pcb")));
    const std::string layers = s.text("layers.pcb");
    ASSERT_TRUE(s.menu(kE2vEditMenu, kE2vEditMove));
    ASSERT_NO_FATAL_FAILURE(e2v_move_the_track_and_undo(s));
    ASSERT_NO_FATAL_FAILURE(e2v_drc_pass_then_find_first_and_next(s));
    ASSERT_NO_FATAL_FAILURE(e2v_exit_answering_no(s));
    EXPECT_EQ(s.text("layers.pcb"), layers) << "the exit saved the design";

    // the layers: the first save's as they were; the second's with Top
    // renamed and SilkTop off, every other one as it was
    const std::string original = frame_test::read_file(e2e_source("/examples/demo.pcb"));
    EXPECT_NE(layers.find("\n0 TopCopper 0  2  2 0 0 0 0\n"), std::string::npos);
    EXPECT_NE(layers.find("\n2 SilkTop 7 15 15 1 0 0 0\n"), std::string::npos);
    const std::size_t from = original.find("*LAYERSWID4\n") + 12;
    for (const std::string& line : e2e_test::e2e_lines(original.substr(from, original.find("*END_LAYERS") - from))) {
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line;
        if (line.rfind("0 ", 0) != 0 && line.rfind("2 ", 0) != 0)
            EXPECT_NE(layers.find("\n" + line + "\n"), std::string::npos) << line;
    }
    // the pad's flash: on D19 now, where it was on D22
    ASSERT_FALSE(via_dcodes(saved).empty());
    const std::string before = "\n8000000 33000000 3 " + std::to_string(apt_index_of_dcode(22)) + " 0 2\n",
                      after = "\n8000000 33000000 3 " + std::to_string(apt_index_of_dcode(19)) + " 0 2\n";
    EXPECT_NE(original.find(before), std::string::npos);
    EXPECT_EQ(text.find(before), std::string::npos);
    EXPECT_NE(text.find(after), std::string::npos);
}

#undef E2V_START_WITH
#undef E2V_START
#undef E2V_START_SHIPPED
