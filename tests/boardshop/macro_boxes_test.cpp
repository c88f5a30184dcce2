// The macro language's own boxes, driven headless: the message box's button
// sets, default button, icon, Escape and its size from the font's metrics;
// the input box; the open and save dialogs' filter and flags; the recording
// window and its Stop button.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frame/dialogs.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "cmd_test_util.h"
#include "macro_test_util.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

using mac_test::Sandbox;
using plat::ui::call;
using plat::ui::click;
using plat::ui::key;
using plat::ui::type;

std::string mboxt_text(plat::HWND dlg, int id)
{
    char text[600] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// The visible buttons, left to right, as (control, caption).
std::vector<std::pair<int, std::string>> mboxt_row(plat::HWND dlg)
{
    // The left edge comes first in the nested pair because the sort below compares that member
    // before the others; the control id only settles a tie.
    std::vector<std::pair<int, std::pair<int, std::string>>> row;
    for (int id = 1002; id <= 1004; ++id) {
        plat::HWND b = plat::GetDlgItem(dlg, id);
        if (!plat::IsWindowVisible(b))
            continue;
        plat::RECT r{};
        plat::GetWindowRect(b, &r);
        row.push_back({r.left, {id, mboxt_text(dlg, id)}});
    }
    std::sort(row.begin(), row.end());
    std::vector<std::pair<int, std::string>> out;
    for (auto& p : row)
        out.push_back(p.second);
    return out;
}

// Pixels of a length in dialog units across (x) or down.
int mboxt_du(plat::HWND dlg, int units, bool across)
{
    // The same number goes into both far edges, because a unit across and a unit down are scaled
    // by different measures of the dialog font; the caller picks one.
    plat::RECT r{0, 0, units, units};
    plat::MapDialogRect(dlg, &r);
    return across ? r.right : r.bottom;
}

// The height of one line of text in the control's font.
int mboxt_line_height(plat::HWND control)
{
    plat::HDC dc = plat::GetDC(control);
    // WM_GETFONT gives null for a control that draws in the system font. Nothing is selected then,
    // and the font the device context starts with is measured.
    auto font = reinterpret_cast<plat::HGDIOBJ>(plat::SendMessage(control, plat::WM_GETFONT, 0, 0));
    plat::HGDIOBJ old = font ? plat::SelectObject(dc, font) : nullptr;
    plat::TEXTMETRIC tm{};
    plat::GetTextMetrics(dc, &tm);
    if (old)
        plat::SelectObject(dc, old);
    plat::ReleaseDC(control, dc);
    return tm.tmHeight + tm.tmExternalLeading;
}

plat::RECT mboxt_rect(plat::HWND dlg, int id)
{
    plat::RECT r{};
    ui_dlg_item_rect(dlg, id, &r);
    return r;
}

// A test that opens a box queues the expected steps first and then makes the call, since a modal
// box returns only after those steps have closed it. The lambdas store what they see in locals of
// the test, which are checked after the call.
class MacroBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window of its own: the shared one goes with each test's reset.
        app = cmd_test::make_state("MacroBoxesWindow");
        res_register_macro_templates();
        main = app->window->main;
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::unused_expectations().front();
        plat::test_begin();
    }
    // Runs the lines with file 1 open on "out.txt" and returns what they wrote.
    std::string mboxt_output(const Sandbox& box, const std::string& lines)
    {
        mac_test::run(box, "open \"out.txt\" for output as #1\n" + lines + "\nclose #1\n", app);
        return box.read("out.txt");
    }
    AppState* app = nullptr;
    plat::HWND main = nullptr;
};

// Control 1002 goes with the default button and not with a place in the row: flags 1 + 256 make
// Cancel the default, so Cancel has id 1002 and OK, to its left, has 1003. With 4 + 512 there is
// no third button to be the default, and the first one takes it. Set 9 isn't among the known ones
// and falls back to a single OK.
TEST_F(MacroBoxes, ButtonSetsDefaultButtonsAndEscape)
{
    struct Case {
        int flags;
        std::vector<std::pair<int, std::string>> row;
        // In each case this is the result of the rightmost button: 2 where the row ends in Cancel,
        // otherwise 1 for OK, 5 for Ignore and 7 for No.
        int escape_result;
    };
    const Case cases[] = {
        {0, {{1002, "OK"}}, 1},
        {1, {{1002, "OK"}, {1003, "Cancel"}}, 2},
        {1 + 256, {{1003, "OK"}, {1002, "Cancel"}}, 2},
        {2, {{1002, "&Abort"}, {1003, "&Retry"}, {1004, "&Ignore"}}, 5},
        {3 + 32 + 512, {{1003, "&Yes"}, {1004, "&No"}, {1002, "Cancel"}}, 2},
        {3 + 256, {{1003, "&Yes"}, {1002, "&No"}, {1004, "Cancel"}}, 2},
        {4 + 512, {{1002, "&Yes"}, {1003, "&No"}}, 7},
        {5, {{1002, "&Retry"}, {1003, "Cancel"}}, 2},
        {9, {{1002, "OK"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::vector<std::pair<int, std::string>> row;
        plat::expect_dialog("SBMessageBox", {call([&](plat::HWND dlg) { row = mboxt_row(dlg); }),
                                             key(plat::VK_ESCAPE)});
        EXPECT_EQ(mac_message_box(main, "Text", "Title", c.flags), c.escape_result);
        EXPECT_EQ(row, c.row);
        // Each button answers with its own result.
        for (std::size_t i = 0; i < c.row.size(); ++i) {
            plat::expect_dialog("SBMessageBox", {click(c.row[i].first)});
            int r = mac_message_box(main, "Text", "Title", c.flags);
            // Columns follow the buttons from left to right, as c.row does, so the result depends
            // on the place in the set and not on the control id. For flags 3 + 256, i = 1 clicks
            // control 1002, &No, and expects 7. Short rows are padded with zeros that the loop
            // doesn't reach.
            static const int kResults[6][3] = {{1}, {1, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7}, {4, 2}};
            // The low four bits choose the set, so 3 + 32 + 512 = 547 gives 3, while 9 is above 5
            // and gives 0.
            int set = (c.flags & 15) <= 5 ? (c.flags & 15) : 0;
            EXPECT_EQ(r, kResults[set][i]);
        }
    }
}

// The flags 547 are 3 + 32 + 512: three buttons, the question icon and the third button, Cancel,
// as the default. Escape does more here than answer the box: it ends the macro, so the print after
// it isn't reached.
TEST_F(MacroBoxes, QuestionIconEscapeStopsTheMacro)
{
    Sandbox box;
    bool icon_hidden = false;
    std::string title, text;
    plat::expect_dialog("SBMessageBox", {call([&](plat::HWND dlg) {
                                             icon_hidden = !plat::IsWindowVisible(plat::GetDlgItem(dlg, 1005));
                                             char caption[64] = "";
                                             plat::GetWindowText(dlg, caption, sizeof caption);
                                             title = caption;
                                             text = mboxt_text(dlg, 1000);
                                         }),
                                         key(plat::VK_ESCAPE)});
    // Stopped without the question the settings switch off.
    box.write("boardshop.ini", "[Show Messages]\nMacro Interrupt=No\n");
    // The environment belongs to the whole process, so this and the program path are undone after
    // the run, or later tests would still look into this sandbox.
    setenv("KORVEL", box.path("").c_str(), 1);
    path_init_program(box.path("boardshop").c_str());
    mac_test::run(box,
                  "open \"out.txt\" for output as #1\n"
                  "messagebox \"Go on?\", \"Ask\", 547, r\n"
                  "print #1, r\n"
                  "close #1\n",
                  app);
    EXPECT_TRUE(icon_hidden);
    EXPECT_EQ(title, "Ask");
    EXPECT_EQ(text, "Go on?");
    path_reset_for_test();
    unsetenv("KORVEL");
    EXPECT_EQ(box.read("out.txt"), "");
}

// Both boxes share one template name, so the expectations are used up in the order they are
// queued: the first for print without a file number, the second for ok_cancel.
TEST_F(MacroBoxes, PrintAndOkCancelUseTheirTitlesAndFlags)
{
    Sandbox box;
    std::vector<std::pair<int, std::string>> row;
    std::string title;
    plat::expect_dialog("SBMessageBox", {call([&](plat::HWND dlg) {
                                             char caption[64] = "";
                                             plat::GetWindowText(dlg, caption, sizeof caption);
                                             title = caption;
                                         }),
                                         click(1002)});
    plat::expect_dialog("SBMessageBox", {call([&](plat::HWND dlg) { row = mboxt_row(dlg); }), click(1002)});
    std::string out = mboxt_output(box, "print \"hello\"\nok_cancel \"Sure?\", k\nprint #1, k");
    EXPECT_EQ(title, "PRINT");
    EXPECT_EQ(row, (std::vector<std::pair<int, std::string>>{{1002, "&Yes"}, {1003, "&No"}}));
    // Yes arrives in k as 1, whereas a messagebox with the same two buttons answers 6 for it.
    EXPECT_EQ(out, "1\n");
}

TEST_F(MacroBoxes, HeightFollowsTheLinesAndWidthTheButtons)
{
    struct Seen {
        int client_h = 0, client_w = 0, text_w = 0, text_h = 0, line_h = 0, button_w = 0, icon_top = 0;
        int text_left = 0, icon_h = 0;
    };
    // Builds a step that measures the open box into *s. It keeps the pointer, so the Seen object
    // has to live until the box has closed.
    auto look = [](Seen* s) {
        return call([s](plat::HWND dlg) {
            plat::RECT c{};
            plat::GetClientRect(dlg, &c);
            s->client_h = c.bottom;
            s->client_w = c.right;
            plat::RECT t = mboxt_rect(dlg, 1000);
            s->text_w = t.right - t.left;
            s->text_h = t.bottom - t.top;
            s->text_left = t.left;
            s->line_h = mboxt_line_height(plat::GetDlgItem(dlg, 1000));
            s->button_w = mboxt_du(dlg, 55, true);
            s->icon_top = mboxt_rect(dlg, 1005).top;
            s->icon_h = mboxt_du(dlg, 20, false);
        });
    };
    Seen one, three, wide;
    plat::expect_dialog("SBMessageBox", {look(&one), click(1002)});
    mac_message_box(main, "x", "T", 3 + 64);
    plat::expect_dialog("SBMessageBox", {look(&three), click(1002)});
    mac_message_box(main, "a\r\nb\nc", "T", 3 + 64);
    plat::expect_dialog("SBMessageBox", {look(&wide), click(1002)});
    mac_message_box(main, std::string(400, 'W').c_str(), "T", 0);

    EXPECT_EQ(one.text_h, one.line_h);
    EXPECT_EQ(three.text_h, 3 * three.line_h);
    EXPECT_EQ(three.client_h - one.client_h, 2 * one.line_h);
    // A short text is widened to the row of three buttons and their gaps.
    int bw = one.button_w, gap = (bw + 1) / 10;
    // Four gaps for three buttons, one at each end of the row included. A button of 110 pixels
    // gives a gap of 111 / 10 = 11 and a text width of 44 + 330 = 374.
    EXPECT_EQ(one.text_w, gap * 4 + 3 * bw);
    // The icon place moves down by half of what the text is taller.
    int moved = three.text_h > three.icon_h ? (three.text_h - three.icon_h + 1) / 2 : 0;
    // Half is rounded up: a text 7 pixels taller than the icon moves it by (7 + 1) / 2 = 4. The
    // one-line box serves as the unmoved position, which holds while a line is no taller than the
    // icon.
    EXPECT_EQ(three.icon_top - one.icon_top, moved);
    // A single long word is not wrapped: the text keeps the template's
    // width, widened by the margin without an icon.
    EXPECT_EQ(wide.text_h, wide.line_h);
    EXPECT_EQ(wide.text_left, wide.client_w - (wide.text_left + wide.text_w));
}

// Clicking OK with nothing typed is a valid answer and gives an empty string. Escape makes
// mac_input return 0 and drops what was typed.
TEST_F(MacroBoxes, InputBoxAnswersAndEscape)
{
    Sandbox box;
    plat::expect_dialog("INPUT_DLG", {type(1000, "typed text"), click(plat::IDOK)});
    plat::expect_dialog("INPUT_DLG", {click(plat::IDOK)});
    std::string out = mboxt_output(box,
                                          "line input \"Name?\", a$\n"
                                          "line input \"Again?\", b$\n"
                                          "print #1, \"[\"; a$; \"][\"; b$; \"]\"");
    EXPECT_EQ(out, "[typed text][]\n");

    std::string prompt;
    plat::expect_dialog("INPUT_DLG", {call([&](plat::HWND dlg) { prompt = mboxt_text(dlg, 1001); }),
                                      type(1000, "lost"), key(plat::VK_ESCAPE)});
    // Filled beforehand, so the check below can tell a cleared buffer from one left alone.
    char answer[600] = "x";
    EXPECT_EQ(mac_input(app, "Which?", answer, sizeof answer), 0);
    EXPECT_STREQ(answer, "");
    EXPECT_EQ(prompt, "Which?");
}

TEST_F(MacroBoxes, InputBoxGrowsForATallAndWidePrompt)
{
    int entry_below = 0, entry_gap_template = 0, entry_right_margin = 0, client_w = 0, prompt_right = 0;
    plat::expect_dialog("INPUT_DLG", {call([&](plat::HWND dlg) {
                                          plat::RECT p = mboxt_rect(dlg, 1001);
                                          plat::RECT e = mboxt_rect(dlg, 1000);
                                          plat::RECT c{};
                                          plat::GetClientRect(dlg, &c);
                                          entry_below = e.top - p.bottom;
                                          // The two positions are converted one by one and then
                                          // subtracted, because converting the 5 units between
                                          // them in one go could round to a different pixel.
                                          entry_gap_template = mboxt_du(dlg, 30, false) - mboxt_du(dlg, 25, false);
                                          entry_right_margin = c.right - e.right;
                                          client_w = c.right;
                                          prompt_right = p.right;
                                      }),
                                      click(plat::IDOK)});
    std::string prompt = "1\n2\n3\n4\n5\n" + std::string(120, 'M');
    char answer[16];
    mac_input(app, prompt.c_str(), answer, sizeof answer);
    EXPECT_EQ(entry_below, entry_gap_template);
    EXPECT_EQ(client_w - prompt_right, entry_right_margin);
}

// The result is a list of label and pattern pairs, each string ended by a NUL and the list by one
// more. An empty label is made from the pattern, and an empty pattern drops its pair even when a
// label is given. The s suffix keeps the embedded NULs, where a conversion from a plain literal
// would stop at the first one.
TEST_F(MacroBoxes, FileFilter)
{
    using namespace std::string_literals;
    EXPECT_EQ(mac_file_filter("*.txt", ""), "(*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(mac_file_filter("*.txt", "Text"), "Text\0*.txt\0All Files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(mac_file_filter("", "Text"), "All Files (*.*)\0*.*\0\0"s);
}

// Each flag keyword changes its bit of the dialog's defaults, without regard
// to case; a keyword of the other dialog is no flag and changes nothing.
TEST_F(MacroBoxes, FileFlagKeywordsChangeTheDefaults)
{
    const plat::DWORD open = plat::OFN_PATHMUSTEXIST | plat::OFN_FILEMUSTEXIST;
    const plat::DWORD save = plat::OFN_OVERWRITEPROMPT;
    struct Row {
        const char* name;
        bool save;
        const char* word;
        int known;
        plat::DWORD flags;
    };
    const Row rows[] = {
        {"open, file need not exist", false, "nofilemustexist", 1, plat::OFN_PATHMUSTEXIST},
        {"open, path need not exist", false, "NoPathMustExist", 1, plat::OFN_FILEMUSTEXIST},
        {"open, folder kept", false, "NOCHANGEDIR", 1, open | plat::OFN_NOCHANGEDIR},
        {"open, a save keyword", false, "NoOverWritePrompt", 0, open},
        {"open, no keyword", false, "NoSuchFlag", 0, open},
        {"save, no overwrite prompt", true, "NoOverWritePrompt", 1, 0},
        {"save, path must exist", true, "pathmustexist", 1, save | plat::OFN_PATHMUSTEXIST},
        {"save, folder kept", true, "NoChangeDir", 1, save | plat::OFN_NOCHANGEDIR},
        {"save, an open keyword", true, "NoFileMustExist", 0, save},
    };
    MacroInterp* in = mac_interp_new();
    ASSERT_NE(in, nullptr);
    for (const Row& row : rows) {
        plat::DWORD flags = 0;
        if (row.save)
            mac_file_save_defaults(&flags);
        else
            mac_file_open_defaults(&flags);
        // The flag functions take their keyword from the interpreter's current token, so placing
        // it there stands in for running a statement.
        mac_copy(in->token_text, row.word, sizeof in->token_text);
        int known = row.save ? mac_file_save_flag(in, &flags) : mac_file_open_flag(in, &flags);
        EXPECT_EQ(known, row.known) << row.name;
        EXPECT_EQ(flags, row.flags) << row.name;
    }
    mac_interp_free(in);
}

// The save statement asks before replacing a file unless NoOverWritePrompt
// is given.
TEST_F(MacroBoxes, SaveStatementAsksBeforeReplacingUnlessTold)
{
    Sandbox box;
    std::string there = box.write("there.txt", "old");
    plat::expect_file("save", {there});
    // Answering No drops the chosen name: savenameok() is 0 and a$ stays empty. No second box is
    // queued, so a question from the second statement would count as unexpected.
    plat::expect_box("already exists", plat::IDNO);
    plat::expect_file("save", {there});
    std::string out = mboxt_output(box,
                                   "a$ = \"\"\nb$ = \"\"\n"
                                   "getsavefilename a$, \"txt\", \"*.txt\", \"Text\"\n"
                                   "print #1, savenameok(); \"|\"; a$\n"
                                   "getsavefilename b$, \"txt\", \"*.txt\", \"Text\", NoOverWritePrompt\n"
                                   "print #1, savenameok(); \"|\"; b$");
    EXPECT_EQ(out, "0|\n1|" + there + "\n");
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// A cancelled dialog leaves the variable as it was, hence "keep" in g$. The flag words are
// accepted in any mix of case, one after the other.
TEST_F(MacroBoxes, FileDialogsFromStatements)
{
    Sandbox box;
    std::string chosen = box.path("chosen.txt");
    plat::expect_file("open", {chosen});
    plat::expect_cancel("save");
    std::string out = mboxt_output(box,
                                          "f$ = \"start\"\ng$ = \"keep\"\n"
                                          "getopenfilename f$, \"*.txt\", \"\", NOFILEMUSTEXIST, noChangeDir\n"
                                          "getsavefilename g$, \"txt\", \"*.txt\"\n"
                                          "print #1, f$; \"|\"; g$");
    EXPECT_EQ(out, chosen + "|keep\n");
    // An unknown flag word is a syntax error.
    mac_test::run(box, "getopenfilename f$, \"*.txt\", \"T\", NoSuchFlag\n", app);
    EXPECT_EQ(box.read("basic.err").rfind("ERROR (0)", 0), 0u) << box.read("basic.err");
}

TEST_F(MacroBoxes, RecordingWindowShowsAndItsStopEndsTheRecording)
{
    Sandbox box;
    res_register_macro_templates();
    if (!app->deferred_run)
        app_deferred_create(app);
    plat::ShowWindow(main, plat::SW_SHOW);
    std::string path = box.path("rec.scr");
    plat::expect_file("save", {path});
    plat::expect_dialog("MACRO_STOP_DLG", {click(1000)});
    cmd_macro_record(app);
    // The Stop click is queued but hasn't taken effect yet: the recording goes on after the
    // command returns and ends in the message loop below.
    ASSERT_TRUE(mac_is_recording());
    bool shown = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.name == "MACRO_STOP_DLG")
            shown = true;
    EXPECT_TRUE(shown);
    plat::MSG msg;
    // At most 20 rounds, each emptying the queue, so a Stop that has no effect fails the check
    // below and doesn't hang the test.
    for (int i = 0; i < 20 && mac_is_recording(); ++i)
        while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
            // The modeless recording window gets the first look at a message. One it has handled
            // must not be dispatched again.
            if (!ui_modeless_dispatch(&msg)) {
                plat::TranslateMessage(&msg);
                plat::DispatchMessage(&msg);
            }
        }
    EXPECT_FALSE(mac_is_recording());
    EXPECT_TRUE(box.exists("rec.scr"));
}

}  // namespace
