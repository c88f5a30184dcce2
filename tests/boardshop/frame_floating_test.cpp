// The floating windows of the frame: the progress meter on the virtual
// clock, the flash window, the modeless dialog list, the status bar with its
// toggles and hover help, the status-cancel window and the suspend dialog.
#include "frame/cmd.h"
#include "frame_ui_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using frame_ui::item_text;
using plat::ui::call;
using plat::ui::click;
using plat::ui::key;
using plat::ui::mouse;

// One log for floating_switch and floating_trace_macro, so the order between command events and
// macro calls can be checked.
std::vector<std::string> g_events;

// Logs "id:event" for a running command. With id 0 it logs nothing, so events that arrive while
// the command is set aside leave no entry.
int floating_switch(AppState* s, int, int, int event)
{
    if (s->command->id)
        g_events.push_back(std::to_string(s->command->id) + ":" + std::to_string(event));
    return 1;
}

// Fills the second place of cmd_route_set_switches; the tests need nothing from it.
void floating_switch_b(AppState*, int, int) {}

// Notes which command counts as running and which is set aside at the moment the macro command
// runs, for example "macro 10008(1) running 0 aside 211".
void floating_trace_macro(AppState* s, int id, int a1, const char*)
{
    g_events.push_back("macro " + std::to_string(id) + "(" + std::to_string(a1) + ") running " +
                       std::to_string(s->command->id) + " aside " + std::to_string(cmd_suspended_id()));
}

// Tests may leave a meter or status bar open and callbacks installed; TearDown clears them, also
// when an assertion ended the test early.
class FrameFloating : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        g_events.clear();
    }
    void TearDown() override
    {
        // The callbacks go first, so closing the windows below cannot reach them. The windows go
        // before the base TearDown, while the state they use is still there.
        cmd_macro_set_trace(nullptr);
        cmd_route_set_switches(nullptr, nullptr);
        ui_progress_close();
        if (state->window->status_bar)
            ui_statbar_destroy(state);
        frame_ui::Fixture::TearDown();
    }
    // The percentages the main window's title showed, repeats folded.
    std::vector<int> title_percents() const
    {
        std::vector<int> out;
        for (const std::string& t : frame_ui::titles()) {
            std::size_t close = t.find("%)");
            if (close == std::string::npos)
                continue;
            // rfind looks back from the "%)" to its own bracket, so an earlier bracket in the
            // title does no harm. For "x (35%)" atoi starts at the 3 and stops at the percent
            // sign, giving 35.
            int p = std::atoi(t.c_str() + t.rfind('(', close) + 1);
            // Folds neighbouring repeats only; a percentage that came back later would show up
            // again.
            if (out.empty() || out.back() != p)
                out.push_back(p);
        }
        return out;
    }
};

// ---- progress meter ---------------------------------------------------------------------------

TEST_F(FrameFloating, FastOperationStillShowsFivePercentStepsOverHalfASecond)
{
    // Times here are on the virtual clock, so the test itself does not wait.
    std::uint64_t before = plat::clock_now();
    EXPECT_EQ(ui_progress("Loading", 0), 1);
    ASSERT_NE(state->window->progress, nullptr);
    EXPECT_FALSE(plat::IsWindowEnabled(main));
    // One jump from 0 to 100 must still pass through all twenty steps of five percent. Spread over
    // the 400 to 500 milliseconds allowed below, that is 20 to 25 for each step.
    EXPECT_EQ(ui_progress(nullptr, 100), 1);
    EXPECT_EQ(ui_progress(nullptr, -1), 1);
    std::vector<int> expected;
    for (int p = 5; p <= 100; p += 5)
        expected.push_back(p);
    EXPECT_EQ(title_percents(), expected);
    std::uint64_t took = plat::clock_now() - before;
    EXPECT_GE(took, 400u);
    EXPECT_LE(took, 500u);
    EXPECT_EQ(state->window->progress, nullptr);
    EXPECT_TRUE(plat::IsWindowEnabled(main));
    EXPECT_EQ(frame_ui::titles().back().find('%'), std::string::npos);  // the normal title again

    // A slow operation is never held back.
    before = plat::clock_now();
    ui_progress("Slow", 0);
    // 600 milliseconds is already past the half second the meter is paced to, so the jump to 100
    // must add nothing and the total stays exactly 600.
    plat::clock_advance(600);
    ui_progress(nullptr, 100);
    EXPECT_EQ(plat::clock_now() - before, 600u);
    ui_progress(nullptr, -1);
}

TEST_F(FrameFloating, MeterShowsThePercentBesideTheBar)
{
    ui_progress("Counting", 0);
    plat::HWND meter = state->window->progress;
    ASSERT_NE(meter, nullptr);
    plat::clock_advance(600);  // no pacing in between
    // Values that are not multiples of five are included, because the text shows the exact
    // percentage while the bar moves in blocks.
    for (int p : {1, 9, 37, 100}) {
        ui_progress(nullptr, p);
        EXPECT_EQ(item_text(meter, 1001), std::to_string(p) + "%");
    }
    ui_progress(nullptr, -1);
}

// The bar shows a block for every five percent, blocks edge to edge inside
// its frame, in the highlight colour.
TEST_F(FrameFloating, MeterBarShowsABlockForEveryFivePercent)
{
    ui_progress("Counting", 0);
    plat::HWND meter = state->window->progress;
    ASSERT_NE(meter, nullptr);
    plat::RECT bar{};
    plat::GetWindowRect(plat::GetDlgItem(meter, 1000), &bar);
    // GetWindowRect answers in screen coordinates, while the pixels below are counted from the
    // meter's own corner, so both corners are converted.
    plat::POINT tl{bar.left, bar.top}, br{bar.right, bar.bottom};
    plat::ScreenToClient(meter, &tl);
    plat::ScreenToClient(meter, &br);
    // Twenty blocks share the bar. For a bar 203 wide and 15 high this gives (203 - 23) / 20 + 1 =
    // 10 wide and 12 high. With this rounding twenty blocks take at most the bar's width less 3,
    // so the full bar stays inside its frame.
    const int block_w = (br.x - tl.x - 2 - 21) / 20 + 1, block_h = br.y - tl.y - 3;
    ASSERT_GT(block_w, 0);
    plat::clock_advance(600);  // no pacing in between
    const plat::COLORREF highlight = plat::GetSysColor(plat::COLOR_HIGHLIGHT);
    // An ASSERT returns from the function it stands in, which must return void. Here it leaves
    // just the lambda, and the loop below goes on.
    auto expect_blocks = [&](int p, const char* when) {
        plat::HBITMAP pixels = plat::GetWindowBitmap(meter);
        plat::BITMAP info;
        ASSERT_TRUE(plat::GetObject(pixels, sizeof info, &info));
        // lit counts highlighted pixels in the whole meter, row those in one line within the
        // expected span. The first catches colour outside the bar, the second a gap between
        // blocks. At 35 percent with blocks of 10 by 12, row is 70 and lit 840.
        int lit = 0, row = 0;
        for (int y = 0; y < info.bmHeight; ++y)
            for (int x = 0; x < info.bmWidth; ++x)
                if (plat::GetBitmapPixel(pixels, x, y) == highlight) {
                    ++lit;
                    row += y == tl.y + 2 && x >= tl.x + 2 && x < tl.x + 2 + p / 5 * block_w;
                }
        EXPECT_EQ(lit, p / 5 * block_w * block_h) << p << when;
        EXPECT_EQ(row, p / 5 * block_w) << p << when;
    };
    for (int p = 5; p <= 100; p += 5) {
        ui_progress(nullptr, p);
        expect_blocks(p, "");
        // a repaint (the meter uncovered) shows the same bar
        if (p % 35 == 0 || p == 100) {
            // Done at 35, 70 and 100 percent. The whole meter is marked for painting and the poll
            // lets the paint happen, so the bar must be drawn from the kept percentage and not
            // just added to.
            plat::InvalidateRect(meter, nullptr, plat::TRUE);
            ui_progress_poll();
            expect_blocks(p, " repainted");
        }
    }
    ui_progress(nullptr, -1);
}

TEST_F(FrameFloating, CancelAndEscapeStopEveryReportUntilTheNextOpening)
{
    struct Case {
        const char* name;
        // Both meters are driven through the same signature, so one table covers the form with a
        // Cancel button and the one without.
        int (*report)(const char*, int);
        const char* templ;
        plat::UiAction act;
    };
    const Case cases[] = {
        {"cancel button", ui_progress, "MeterDlgBox", click(plat::IDCANCEL)},
        {"escape", ui_progress, "MeterDlgBox", key(plat::VK_ESCAPE)},
        {"escape without a cancel button", ui_progress_nocancel, "MeterNoCancelDlgBox", key(plat::VK_ESCAPE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::expect_dialog(c.templ, {c.act});
        c.report("Working", 0);
        // The scripted click or key takes effect during this report, which is the first to answer
        // 0. From then on reports, polls and even the closing -1 answer 0; a new start at 0
        // percent clears the cancelled state.
        EXPECT_EQ(c.report(nullptr, 10), 0);
        EXPECT_EQ(state->window->progress, nullptr);  // closed through the deferred close
        EXPECT_TRUE(plat::IsWindowEnabled(main));
        EXPECT_EQ(c.report(nullptr, 50), 0);
        EXPECT_EQ(ui_progress_poll(), 0);
        EXPECT_EQ(state->window->progress, nullptr);  // not reopened
        EXPECT_EQ(c.report(nullptr, -1), 0);
        EXPECT_EQ(c.report("Again", 0), 1);
        EXPECT_NE(state->window->progress, nullptr);
        // The same closing call answers 1 here, because the second run was not cancelled.
        EXPECT_EQ(c.report(nullptr, -1), 1);
    }
}

TEST_F(FrameFloating, InnerOperationShareTheOneMeter)
{
    ui_progress("Outer", 0);
    ui_progress(nullptr, 40);
    plat::HWND meter = state->window->progress;
    // A second start while the meter is open makes no new window: the handle stays the same and
    // the percentage returns to 0.
    ui_progress("Inner", 0);  // back to 0 % under the outer title
    EXPECT_EQ(state->window->progress, meter);
    EXPECT_EQ(item_text(meter, 1001), "0%");
    ui_progress_text(std::string(600, 'x').c_str());
    // The line holds 436 characters: 8 for "Outer : " and 428 of the 600 given. The title is still
    // the outer one.
    EXPECT_EQ(item_text(meter, 1002), "Outer : " + std::string(428, 'x'));
    // Starts are not counted, so a single end closes the meter. The outer operation may go on
    // reporting; its calls answer 1 and open nothing.
    EXPECT_EQ(ui_progress(nullptr, -1), 1);  // the inner end closes it
    EXPECT_EQ(state->window->progress, nullptr);
    EXPECT_EQ(ui_progress(nullptr, 60), 1);  // ignored: no meter
    EXPECT_EQ(state->window->progress, nullptr);
    ui_progress_text("");
}

// ---- flash window -----------------------------------------------------------------------------

TEST_F(FrameFloating, FlashLinesAndBoundedText)
{
    // Registers the window class, which has to exist before the first flash window can be created.
    flash_register_class(nullptr);
    struct Case {
        const char* text;
        int lines;
    };
    // A carriage return does not count as a line, and two line feeds in a row make one break:
    // "a\n\nb\nc" has 3 lines, not 4.
    const Case cases[] = {{"one", 1}, {"a\nb", 2}, {"a\r\nb", 2}, {"a\n\nb\nc", 3}};
    plat::HDC dc = plat::GetDC(main);
    plat::TEXTMETRIC tm{};
    plat::GetTextMetrics(dc, &tm);
    plat::ReleaseDC(main, dc);
    for (const Case& c : cases) {
        // The text goes in as an argument of "%s", since the second parameter is a format.
        ui_flash(state, "%s", c.text);
        ASSERT_NE(state->window->flash, nullptr);
        plat::RECT r{};
        plat::GetWindowRect(state->window->flash, &r);
        // Caption and both borders are taken off the window's height, so what is left is the room
        // for the text and can be compared with whole line heights.
        int frame = plat::GetSystemMetrics(plat::SM_CYCAPTION) + 2 * plat::GetSystemMetrics(plat::SM_CYFRAME);
        EXPECT_EQ(r.bottom - r.top - frame, c.lines * tm.tmHeight) << c.text;
        ui_flash_close(state);
        EXPECT_EQ(state->window->flash, nullptr);
    }
    // The text is cut to 2047 characters after formatting: "Loading " takes 8 of them, so 2039 of
    // the 5000 letters remain.
    std::string name(5000, 'n');
    ui_flash(state, "Loading %s", name.c_str());
    EXPECT_EQ(std::string(ui_flash_last()), ("Loading " + name).substr(0, 2047));
    ui_flash_close(state);
}

// ---- modeless dialog list ----------------------------------------------------------------------

std::vector<std::string> g_dialog_log;

// Logs each command as "caption:control id". Both dialogs use the same template and procedure, so
// the caption is what tells them apart.
plat::LRESULT logging_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    if (msg == plat::WM_INITDIALOG)
        return 1;
    if (msg == plat::WM_COMMAND) {
        char caption[32];
        plat::GetWindowText(dlg, caption, sizeof caption);
        g_dialog_log.push_back(std::string(caption) + ":" + std::to_string(plat::LOWORD(wp)));
        return 1;
    }
    return 0;
}

TEST_F(FrameFloating, ModelessListNewestFirstDeferredCloseAndDestroyedDialogsDropOut)
{
    g_dialog_log.clear();
    plat::HWND older = ui_modeless_create(nullptr, "StatusCancelDlg", main, logging_proc);
    plat::SetWindowText(older, "older");
    plat::HWND newer = ui_modeless_create(nullptr, "StatusCancelDlg", main, logging_proc);
    plat::SetWindowText(newer, "newer");
    ASSERT_TRUE(older && newer);
    // Without a dialog procedure no dialog is made and the answer is null.
    EXPECT_EQ(ui_modeless_create(nullptr, "StatusCancelDlg", main, nullptr), nullptr);

    plat::MSG m;
    // The key is aimed at the Cancel button inside the newer dialog, as a real key press would be.
    // Dispatch has to find the dialog it belongs to and turn Escape into the Cancel command, whose
    // id is 2.
    m.hwnd = plat::GetDlgItem(newer, plat::IDCANCEL);
    m.message = plat::WM_KEYDOWN;
    m.wParam = plat::VK_ESCAPE;
    EXPECT_EQ(ui_modeless_dispatch(&m), 1);
    EXPECT_EQ(g_dialog_log, std::vector<std::string>{"newer:2"});

    // A close request for a dialog not in the list leaves it open.
    plat::HWND stranger = plat::CreateDialogParam(nullptr, "StatusCancelDlg", main, logging_proc, 0);
    // This dialog was created directly and not through ui_modeless_create, so the list does not
    // know it.
    ui_modeless_close_later(state, stranger);
    ui_pump_messages(state);
    EXPECT_TRUE(plat::IsWindow(stranger));
    plat::DestroyWindow(stranger);

    // Asking for the close does not destroy the dialog; that happens in the next message pump. The
    // entry goes with it, so taking it out by hand finds nothing and answers 0.
    ui_modeless_close_later(state, older);
    EXPECT_TRUE(plat::IsWindow(older));  // later, not now
    ui_pump_messages(state);
    EXPECT_FALSE(plat::IsWindow(older));
    EXPECT_EQ(ui_modeless_unregister(older), 0);

    // Destroyed without the close command: its entry goes with it.
    plat::DestroyWindow(newer);
    EXPECT_EQ(ui_modeless_unregister(newer), 0);
    // Both dialogs are gone and the message is for the main window, so dispatch answers 0 and
    // leaves it unhandled.
    m.hwnd = main;
    EXPECT_EQ(ui_modeless_dispatch(&m), 0);
}

// ---- status bar --------------------------------------------------------------------------------

TEST_F(FrameFloating, StatusBarToggleGoesThroughTheMacroCommandWithTheCommandSetAside)
{
    // Queued before the status bar is created. The clicks are not played until messages are pumped
    // below, after the switches, trace and command are in place.
    plat::expect_dialog("STATBAR_DLG", {click(1310), click(1311)});
    ui_statbar_toggle(state, 0);
    ASSERT_NE(state->window->status_bar, nullptr);
    cmd_route_set_switches(floating_switch, floating_switch_b);
    cmd_dispatch_reset();
    cmd_macro_set_trace(floating_trace_macro);
    // Puts command 211 in the running state, so there is something to set aside when a toggle is
    // clicked.
    state->command->id = 211;
    state->command->done = 0;
    int e = state->current_editor;
    // The snaps start in opposite states, so the two macros carry opposite arguments: object snap
    // goes from 0 to 1, grid snap from 1 to 0.
    state->settings->object_snap[e] = 0;
    state->settings->grid_snap[e] = 1;
    ui_pump_messages(state);
    // Each click gives the same three steps: 211 gets event 5, the macro command runs with no
    // command active and 211 set aside, then 211 gets event 6. The second click starts after the
    // first is finished.
    EXPECT_EQ(g_events, (std::vector<std::string>{"211:5", "macro 10008(1) running 0 aside 211", "211:6", "211:5",
                                                  "macro 10006(0) running 0 aside 211", "211:6"}));
    EXPECT_EQ(state->command->id, 211);
}

TEST_F(FrameFloating, NarrowMainWindowLeavesTheMessageLineAtZeroWidth)
{
    ui_statbar_toggle(state, 0);
    plat::HWND bar = state->window->status_bar;
    ASSERT_NE(bar, nullptr);
    plat::RECT client{};
    // Below zero means not yet measured. The distance is taken at width 800 and must be the same
    // at 150.
    int anchor = -1;
    for (int width : {800, 150}) {
        plat::MoveWindow(main, 0, 0, width, 400, plat::TRUE);
        // Called after the resize so that the bar and its fields are placed for the new width
        // before they are measured.
        ui_statbar_layout(state);
        plat::GetClientRect(main, &client);
        plat::RECT line{}, last{}, first{};
        ui_dlg_item_rect(bar, 1106, &line);
        ui_dlg_item_rect(bar, 1314, &last);
        ui_dlg_item_rect(bar, 1310, &first);
        plat::RECT bar_rect{};
        plat::GetClientRect(bar, &bar_rect);
        EXPECT_EQ(bar_rect.right, client.right);
        if (width == 150) {
            // The toggles take up the room here, and the line must stop at zero and not get a
            // negative width.
            EXPECT_EQ(line.right - line.left, 0);
        } else {
            EXPECT_GT(line.right - line.left, 100);
            EXPECT_LT(line.right, first.left);
        }
        // The toggles stay anchored to the right edge.
        if (anchor < 0)
            anchor = client.right - last.left;
        EXPECT_EQ(client.right - last.left, anchor);
        EXPECT_GT(anchor, 0);
    }
}

TEST_F(FrameFloating, HoverHelpSwapsAndRestoresTheTitle)
{
    state->settings->toolbar_help = 1;
    std::string during;
    // The first move lands on the toggle at 2, 2 and brings up the help, the call reads the title
    // while it shows, and the move to 300, 300 is outside the toggle and ends it.
    plat::expect_dialog("STATBAR_DLG", {mouse(1310, plat::WM_MOUSEMOVE, 2, 2), call([&](plat::HWND) {
                                            char t[200];
                                            plat::GetWindowText(main, t, sizeof t);
                                            during = t;
                                        }),
                                        mouse(1310, plat::WM_MOUSEMOVE, 300, 300)});
    ui_statbar_toggle(state, 0);
    // Set after the bar is open but before the first scripted move, so this is the title that
    // hovering has to save and put back.
    plat::SetWindowText(main, "Saved Title");
    for (int i = 0; i < 3; ++i)  // one scripted action at each idle look
        ui_pump_messages(state);
    EXPECT_EQ(during, "Object Snap. Hot Key = Z");
    char t[200];
    plat::GetWindowText(main, t, sizeof t);
    EXPECT_STREQ(t, "Saved Title");
    // Leaving the toggle must also release the mouse capture, or further mouse input would keep
    // going to it.
    EXPECT_EQ(plat::GetCapture(), nullptr);
}

TEST_F(FrameFloating, StatusMessageKeepsSeventyNineCharacters)
{
    ui_statbar_toggle(state, 0);
    state->settings->status_field_mode = 0;
    // 21 characters more than the line keeps, so the cut shows.
    std::string text(100, 'm');
    ui_status_message(state, text.c_str());
    EXPECT_EQ(item_text(state->window->status_bar, 1106), std::string(79, 'm'));
    ui_status_message(state, nullptr);  // refresh only
    EXPECT_EQ(item_text(state->window->status_bar, 1106), std::string(79, 'm'));
}

TEST_F(FrameFloating, GraphicsOffBoxClosesOnEscapeTheDeferredWay)
{
    ui_graphics_off_show(state);
    // Kept in a local because the state's own handle is cleared as soon as the box is cancelled,
    // while the window lives until the next pump.
    plat::HWND box = state->window->graphics_off;
    ASSERT_NE(box, nullptr);
    ui_graphics_off_show(state);
    EXPECT_EQ(state->window->graphics_off, box);  // one box
    plat::RECT area{}, r{};
    ui_drawing_area(state, &area);
    plat::GetWindowRect(box, &r);
    // The drawing area is given relative to the main window and GetWindowRect answers in screen
    // coordinates, so the corner is converted before comparing.
    plat::POINT p{area.left, area.top};
    plat::ClientToScreen(main, &p);
    EXPECT_EQ(r.left, p.x);
    EXPECT_EQ(r.top, p.y);
    plat::SendMessage(box, plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_EQ(state->window->graphics_off, nullptr);
    EXPECT_TRUE(plat::IsWindow(box));
    ui_pump_messages(state);
    EXPECT_FALSE(plat::IsWindow(box));
}

TEST_F(FrameFloating, BannerShowsTheLogoAndClosesAfterThreeSeconds)
{
    std::uint64_t before = plat::clock_now();
    plat::COLORREF corner = 0;
    bool picture_hidden = false;
    std::string name, version;
    // The banner closes by itself, so no button is scripted. The checks are collected while it is
    // open, then the virtual clock is moved on by three seconds.
    plat::expect_dialog("BannerDlg", {call([&](plat::HWND dlg) {
                                          // Forces the painting now; otherwise the pixel could be
                                          // read before the logo is drawn. The picture control
                                          // itself is hidden and serves to mark where the logo
                                          // goes.
                                          plat::UpdateWindow(dlg);
                                          plat::RECT area{};
                                          ui_dlg_item_rect(dlg, 1001, &area);
                                          plat::HDC dc = plat::GetDC(dlg);
                                          corner = plat::GetPixel(dc, area.left, area.top);
                                          plat::ReleaseDC(dlg, dc);
                                          picture_hidden = !plat::IsWindowVisible(plat::GetDlgItem(dlg, 1001));
                                          name = item_text(dlg, 1002);
                                          version = item_text(dlg, 1003);
                                      }),
                                      plat::ui::advance(3000)});
    ui_banner_show(main, nullptr);
    EXPECT_EQ(corner, plat::RGB(20, 40, 128));  // the logo's top-left pixel
    EXPECT_TRUE(picture_hidden);
    char editor[64];
    EXPECT_EQ(name, ui_title_editor_name(state, editor));
    EXPECT_EQ(version, std::string("Version ") + state->settings->version_text);
    // No time may pass beyond the scripted three seconds, and no timer may be left waiting after
    // the banner has closed.
    EXPECT_EQ(plat::clock_now() - before, 3000u);
    EXPECT_EQ(plat::clock_next_timer(), -1);
}

TEST_F(FrameFloating, ToolbarHelpSwitchIsRemembered)
{
    struct Case {
        const char* stored;
        int on;
    };
    // Only "off", in either case, switches the help off; a value that is not understood, such as
    // "maybe", counts as on. That case comes last, so the first toggle below starts from on and
    // stores "Off".
    for (Case c : {Case{"off", 0}, Case{"Off", 0}, Case{"On", 1}, Case{"maybe", 1}}) {
        ini_write("ViewSettings", "HelpButtonState", c.stored);
        ui_toolbar_help_load(state);
        EXPECT_EQ(ui_toolbar_help_state(state), c.on) << c.stored;
    }
    cmd_toolbar_help(state);
    char value[16];
    ini_read("ViewSettings", "HelpButtonState", "", value, sizeof value);
    EXPECT_STREQ(value, "Off");
    EXPECT_EQ(ui_toolbar_help_state(state), 0);
    cmd_toolbar_help(state);
    ini_read("ViewSettings", "HelpButtonState", "", value, sizeof value);
    EXPECT_STREQ(value, "On");
}

TEST_F(FrameFloating, StatusCancelPollReturnsOneAfterCancel)
{
    plat::expect_dialog("StatusCancelDlg", {click(plat::IDCANCEL)});
    ui_status_cancel_open(state, "Busy");
    // The first check finds the Cancel click, closes the window and answers 1. The second has no
    // window left and answers 0, and the main window must be usable again.
    EXPECT_EQ(ui_status_cancel_check(state), 1);
    EXPECT_EQ(ui_status_cancel_check(state), 0);  // closed by the poll that found Cancel
    EXPECT_TRUE(plat::IsWindowEnabled(main));
}

TEST_F(FrameFloating, SuspendDialogResumesOrEnds)
{
    struct Case {
        int button;
        int expected;
    };
    for (Case c : {Case{1998, 1}, Case{1999, 0}}) {
        // Starts at a value the function is not expected to return, so a dialog that never opened
        // would fail the check for 1.
        int active = -1;
        plat::expect_dialog("SuspendDlg", {call([&](plat::HWND dlg) {
                                               active = ui_macro_suspend_active();
                                               EXPECT_EQ(item_text(dlg, 2000), "Paused");
                                           }),
                                           click(c.button)});
        EXPECT_EQ(ui_macro_suspend(state, "Paused"), c.expected);
        EXPECT_EQ(active, 1);
        EXPECT_EQ(ui_macro_suspend_active(), 0);
    }

    // Three lines grow the dialog by their height and one line more; the
    // buttons stay centred as a pair.
    plat::RECT one{}, three{};
    // Declared outside the lambda because both runs write to them. After the second run they hold
    // the layout of the three-line dialog, which is the one checked for centring.
    int pair_left = 0, pair_right = 0, client_w = 0;
    auto measure = [&](plat::RECT* into) {
        // The parameter is captured by value, because the action runs long after measure has
        // returned and a reference to it would then be invalid. The variables captured by
        // reference belong to the test and outlive both dialogs.
        return call([&, into](plat::HWND dlg) {
            plat::GetWindowRect(dlg, into);
            plat::RECT a{}, b{}, c{};
            ui_dlg_item_rect(dlg, 1998, &a);
            ui_dlg_item_rect(dlg, 1999, &b);
            plat::GetClientRect(dlg, &c);
            pair_left = a.left;
            pair_right = b.right;
            client_w = c.right;
        });
    };
    plat::expect_dialog("SuspendDlg", {measure(&one), click(1998)});
    ui_macro_suspend(state, "x");
    plat::expect_dialog("SuspendDlg", {measure(&three), click(1998)});
    ui_macro_suspend(state, "x\ny\nz");
    EXPECT_GT(three.bottom - three.top, one.bottom - one.top);
    // The space left of the first button must equal the space right of the second. One pixel of
    // difference is allowed, since an odd remainder cannot be split evenly: 101 spare pixels
    // become 50 and 51.
    EXPECT_LE(std::abs(pair_left - (client_w - pair_right)), 1);
}

// A message of several lines gets a text field of their height and one line
// more: with a line's height taken from one more line of message, the
// field of n lines is n + 1 lines high.
TEST_F(FrameFloating, SuspendDialogAddsALineForAMessageOfSeveralLines)
{
    // The dialog is modal, so the scripted call has stored the height by the time ui_macro_suspend
    // returns, and the reference to the local is still valid.
    auto field_height = [&](const char* message) {
        int height = 0;
        plat::expect_dialog("SuspendDlg", {call([&](plat::HWND dlg) {
                                               plat::RECT r{};
                                               ui_dlg_item_rect(dlg, 2000, &r);
                                               height = r.bottom - r.top;
                                           }),
                                           click(1998)});
        ui_macro_suspend(state, message);
        return height;
    };
    const int four = field_height("a\nb\nc\nd");
    const int five = field_height("a\nb\nc\nd\ne");
    // One more line of message adds one line's height, so the font need not be known. With a line
    // of 16, four lines give 80 and five give 96.
    const int line = five - four;
    // Stops the test if the field did not grow, since the products below would then be compared
    // with a line height of zero.
    ASSERT_GT(line, 0);
    EXPECT_EQ(four, 5 * line);
    EXPECT_EQ(five, 6 * line);
}

}  // namespace
