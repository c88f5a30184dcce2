// Forms and wizards built by macros: filling from variables, entry checks,
// the button sets and what they write back, Escape, the layout from the
// dialog font's metrics, a form too large for the window, a wizard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd_test_util.h"
#include "macro/macro.h"
#include "macro_test_util.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

using mac_test::Sandbox;
using namespace plat::ui;

std::string mformt_text(plat::HWND dlg, int id)
{
    char text[1100] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

struct MformtMetrics {
    int char_w, char_h, ave_w;
    int x(int n) const { return char_w * n / 4; }
    int y(int n) const { return char_h * n / 8; }
};

MformtMetrics mformt_metrics(plat::HWND dlg)
{
    plat::HDC dc = plat::GetDC(dlg);
    plat::HFONT font = reinterpret_cast<plat::HFONT>(plat::SendMessage(dlg, plat::WM_GETFONT, 0, 0));
    plat::HGDIOBJ old = plat::SelectObject(dc, font);
    plat::TEXTMETRIC tm;
    plat::GetTextMetrics(dc, &tm);
    plat::SelectObject(dc, old);
    plat::ReleaseDC(dlg, dc);
    return MformtMetrics{int(tm.tmAveCharWidth) + 1, int(tm.tmHeight), int(tm.tmAveCharWidth)};
}

// Rectangle of a child in the dialog's client coordinates.
plat::RECT mformt_rect(plat::HWND dlg, plat::HWND child)
{
    plat::RECT r{};
    plat::GetWindowRect(child, &r);
    plat::POINT a{r.left, r.top}, b{r.right, r.bottom};
    plat::ScreenToClient(dlg, &a);
    plat::ScreenToClient(dlg, &b);
    return plat::RECT{a.x, a.y, b.x, b.y};
}

// The first child with this text.
plat::HWND mformt_child(plat::HWND dlg, const std::string& text)
{
    for (plat::HWND c = plat::GetWindow(dlg, plat::GW_CHILD); c; c = plat::GetWindow(c, plat::GW_HWNDNEXT)) {
        char buf[1100] = "";
        plat::GetWindowText(c, buf, sizeof buf);
        if (text == buf)
            return c;
    }
    return nullptr;
}

class MacroForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = cmd_test::make_state("MacroFormWindow");
        plat::MoveWindow(app->window->main, 0, 0, 1000, 800, 0);
        res_register_macro_templates();
    }
    void TearDown() override { EXPECT_EQ(plat::unexpected_report(), ""); }
    // Runs the lines with file 1 open on "out.txt"; what was written.
    std::string run(const std::string& lines)
    {
        std::string text = "open \"out.txt\" for output as #1\n" + lines + "\nclose #1\n";
        mac_run_file(app, box.write("main.mac", text).c_str(), 0, 0, 0, 0);
        return box.read("out.txt");
    }

    AppState* app = nullptr;
    Sandbox box;
};

TEST_F(MacroForm, IntegerFieldShowsTheValueLimitedToItsRange)
{
    std::string shown;
    plat::expect_dialog("SBFormDlg", {call([&](plat::HWND d) { shown = mformt_text(d, 101); }), click(1999)});
    std::string out = run("x% = 15\nopenform 1, 200, 60, \"Range\", PIXEL, OKCANCEL\n"
                          "addform 1, 0, 0, \"Number\", INPUT, x%, 1 TO 10\ndisplayform 1\n"
                          "print #1, x%; formcancel(1)");
    EXPECT_EQ(shown, "10");
    EXPECT_EQ(out, "151\n");  // Cancel writes nothing back
}

TEST_F(MacroForm, SignedEntryWithLeadingZerosIsShownPlainAndWrittenBack)
{
    std::string shown;
    plat::expect_dialog("SBFormDlg", {type(101, "+007"), key(plat::VK_TAB),
                                      call([&](plat::HWND d) { shown = mformt_text(d, 101); }), click(1998)});
    std::string out = run("x% = 1\nopenform 1, 200, 60, \"Sign\", PIXEL, OKCANCEL\n"
                          "addform 1, 0, 0, \"\", INPUT, x%\naddform 1, 0, 20, \"\", INPUT, y%\ndisplayform 1\n"
                          "print #1, x%; formok(1)");
    EXPECT_EQ(shown, "7");
    EXPECT_EQ(out, "71\n");
}

TEST_F(MacroForm, InvalidEntriesAreRefusedWithTheirMessages)
{
    struct Case {
        const char* typed;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"12a", "Entry must be an integer number\ne.g. -123 or +456 or 789", "5"},
        {"12", "Invalid entry: (12).\nValid entries are in the range: 1 to 10!", "5"},
        {"99999999999", "Entry must be an integer number\ne.g. -123 or +456 or 789", "5"},
        {"1.5.", "Entry must be a real number\ne.g. -123.456 or +456.789 or 789", "2.000000"},
        {"7.5", "Invalid entry: (7.500000).\nValid entries are in the range: 0.000000 to 5.000000!", "2.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        plat::test_begin();
        app = cmd_test::make_state("MacroFormWindow");
        plat::MoveWindow(app->window->main, 0, 0, 1000, 800, 0);
        bool real = std::string(c.message).find("real") != std::string::npos ||
                    std::string(c.message).find("0.000000") != std::string::npos;
        int id = real ? 102 : 101;
        std::string shown;
        plat::expect_dialog("SBFormDlg", {type(id, c.typed), key(plat::VK_TAB),
                                          call([&](plat::HWND d) { shown = mformt_text(d, id); }), click(1999)});
        plat::expect_box(c.message, plat::kDefaultButton);
        run("x% = 5\nr# = 2\nopenform 1, 300, 60, \"Check\", PIXEL, OKCANCEL\n"
            "addform 1, 0, 0, \"\", INPUT, x%, 1 TO 10\naddform 1, 0, 20, \"\", INPUT, r#, 0 TO 5\ndisplayform 1");
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
    }
}

TEST_F(MacroForm, EqualMinimumAndMaximumAcceptAnyInteger)
{
    plat::expect_dialog("SBFormDlg", {type(101, "-12345"), key(plat::VK_TAB), click(1998)});
    EXPECT_EQ(run("x% = 3\nopenform 1, 200, 60, \"Any\", PIXEL, OK\n"
                  "addform 1, 0, 0, \"\", INPUT, x%, 4 TO 4\nadd% = 0\ndisplayform 1\nprint #1, x%"),
              "-12345\n");
}

TEST_F(MacroForm, YesNoClosedWithNoKeepsTheVariables)
{
    plat::expect_dialog("SBFormDlg", {type(101, "42"), click(7)});
    std::string out = run("x% = 3\nopenform 1, 200, 60, \"Ask\", PIXEL, YESNO\n"
                          "addform 1, 0, 0, \"Value\", INPUT, x%\ndisplayform 1\n"
                          "print #1, x%; formno(1); formyes(1)");
    EXPECT_EQ(out, "310\n");
    plat::expect_dialog("SBFormDlg", {type(101, "42"), click(6)});
    EXPECT_EQ(run("x% = 3\nopenform 1, 200, 60, \"Ask\", PIXEL, YESNO\n"
                  "addform 1, 0, 0, \"Value\", INPUT, x%\ndisplayform 1\nprint #1, x%; formyes(1)"),
              "421\n");
}

TEST_F(MacroForm, EscapeStopsTheMacroAfterTheDisplay)
{
    // The interrupt is taken without asking.
    path_init_program(box.path("boardshop").c_str());
    ini_write("Show Messages", "Macro Interrupt", "No");
    plat::expect_dialog("SBFormDlg", {key(plat::VK_ESCAPE)});
    std::string out = run("print #1, \"before\"\nopenform 1, 200, 60, \"Esc\", PIXEL, OKCANCEL\n"
                          "displayform 1\nprint #1, \"after\"");
    ini_write("Show Messages", "Macro Interrupt", "Yes");
    EXPECT_EQ(out, "before\n");
}

TEST_F(MacroForm, ChoiceOutOfRangeSelectsTheFirstOrLastOption)
{
    for (int value : {0, 1, 2, 9}) {
        SCOPED_TRACE(value);
        plat::test_begin();
        app = cmd_test::make_state("MacroFormWindow");
        plat::MoveWindow(app->window->main, 0, 0, 1000, 800, 0);
        std::vector<int> checked;
        plat::expect_dialog("SBFormDlg", {call([&](plat::HWND d) {
                                              for (int id = 101; id <= 103; ++id)
                                                  checked.push_back(int(plat::IsDlgButtonChecked(d, id)));
                                          }),
                                          click(1998)});
        std::string out = run("c% = " + std::to_string(value) +
                              "\nopenform 1, 200, 100, \"Pick\", PIXEL, OK\n"
                              "addform 1, 0, 0, \"Group\", CHOICE, c%, \"one\", \"two\", \"three\"\n"
                              "displayform 1\nprint #1, c%");
        int expect = value < 1 ? 1 : value > 3 ? 3 : value;
        std::vector<int> want = {expect == 1, expect == 2, expect == 3};
        EXPECT_EQ(checked, want);
        EXPECT_EQ(out, std::to_string(expect) + "\n");
    }
}

TEST_F(MacroForm, CheckBoxAndTextFieldWriteBack)
{
    plat::expect_dialog("SBFormDlg", {check(101, true), type(102, "  a&b  "),
                                      call([](plat::HWND d) { EXPECT_NE(mformt_child(d, "Tick && go"), nullptr); }),
                                      click(1998)});
    EXPECT_EQ(run("k% = 0\nt$ = \"x\"\nopenform 1, 300, 60, \"Texts\", PIXEL, OK\n"
                  "addform 1, 0, 0, \"Tick & go\", CHECK, k%\naddform 1, 0, 20, \"Name\", INPUT, t$, 10\n"
                  "displayform 1\nprint #1, k%; \"[\"; t$; \"]\""),
              "1[a&b]\n");
}

TEST_F(MacroForm, ArrayElementsAreBoundWithTheirSubscripts)
{
    std::string shown;
    plat::expect_dialog("SBFormDlg", {call([&](plat::HWND d) { shown = mformt_text(d, 101); }), type(101, "9"),
                                      click(1998)});
    EXPECT_EQ(run("dim a%(3)\na%(1) = 4\na%(2) = 5\nopenform 1, 200, 60, \"Array\", PIXEL, OK\n"
                  "addform 1, 0, 0, \"\", INPUT, a%(2)\ndisplayform 1\nprint #1, a%(1); a%(2)"),
              "49\n");
    EXPECT_EQ(shown, "5");
}

TEST_F(MacroForm, ButtonsAndSizeFollowTheFontMetrics)
{
    plat::RECT ok{}, cancel{}, client{};
    MformtMetrics m{};
    plat::expect_dialog("SBFormDlg", {call([&](plat::HWND d) {
                                          m = mformt_metrics(d);
                                          ok = mformt_rect(d, plat::GetDlgItem(d, 1998));
                                          cancel = mformt_rect(d, plat::GetDlgItem(d, 1999));
                                          plat::GetClientRect(d, &client);
                                      }),
                                      click(1999)});
    run("openform 1, 40, 4, \"Chars\", CHARACTER, OKCANCEL\ndisplayform 1");
    int W = 40 * m.ave_w, H = 4 * m.y(14);
    int bw = m.x(50), bh = m.y(14);
    if (W < 2 * bw + m.x(2))
        W = 2 * bw + m.x(2);
    int mx = m.x(5), my = m.y(5);
    EXPECT_EQ(client.right, W + 2 * mx);
    EXPECT_EQ(client.bottom, H + my + m.y(2) + bh + my);
    int g = (W - 2 * bw) / 3;
    EXPECT_EQ(ok.left, mx + g);
    EXPECT_EQ(cancel.left, mx + g + bw + g);
    EXPECT_EQ(ok.top, my + H + m.y(2));
    EXPECT_EQ(ok.right - ok.left, bw);
    EXPECT_EQ(ok.bottom - ok.top, bh);
}

TEST_F(MacroForm, PrintTextWrapsAtBlanksAndCutsLongWords)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word" + std::to_string(i % 10) + " ";
    text += std::string(60, 'L');
    plat::RECT r{};
    MformtMetrics m{};
    plat::expect_dialog("SBFormDlg", {call([&](plat::HWND d) {
                                          m = mformt_metrics(d);
                                          r = mformt_rect(d, mformt_child(d, text));
                                      }),
                                      click(1998)});
    run("openform 1, 200, 200, \"Wrap\", PIXEL, OK\naddform 1, 0, 0, \"" + text + "\", PRINT\ndisplayform 1");
    int wrap = 200;  // the room of a control at x 0
    int per = wrap / m.char_w;
    // Recount the lines as a person would break them.
    int lines = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++lines;
        std::size_t end = at + std::size_t(per);
        if (end >= text.size())
            break;
        std::size_t blank = text.rfind(' ', end - 1);
        if (blank != std::string::npos && blank >= at)
            end = blank + 1;
        at = end;
    }
    EXPECT_GT(lines, 2);
    EXPECT_EQ(r.right - r.left, wrap);
    EXPECT_EQ(r.bottom - r.top, lines * m.y(8));
    EXPECT_EQ(r.left, m.x(5));
}

TEST_F(MacroForm, FormWiderThanTheMainWindowRaisesSeventyFive)
{
    plat::expect_dialog("SBFormDlg", {});
    std::string out = run("openform 1, 2000, 50, \"Wide\", PIXEL, OK\ndisplayform 1\nprint #1, \"after\"");
    EXPECT_EQ(out, "");
    EXPECT_NE(mac_test::error_reports().find("ERROR (75)"), std::string::npos) << mac_test::error_reports();
}

TEST_F(MacroForm, ThreeFormWizardGoesBackAndForth)
{
    plat::expect_dialog("SBFormDlg", {click(1989)});
    plat::expect_dialog("SBFormDlg", {click(1988)});
    plat::expect_dialog("SBFormDlg", {click(1989)});
    plat::expect_dialog("SBFormDlg", {click(1989)});
    plat::expect_dialog("SBFormDlg", {click(1990)});
    std::string out = run("openform 1, 200, 40, \"Step 1\", PIXEL, NEXTCANCEL\n"
                          "openform 2, 200, 40, \"Step 2\", PIXEL, PREVNEXT\n"
                          "openform 3, 200, 40, \"Step 3\", PIXEL, PREVFINISH\n"
                          "f% = 1\ndo\n displayform f%\n print #1, f%;\n"
                          " if formnext(f%) then\n  f% = f% + 1\n elseif formprev(f%) then\n  f% = f% - 1\n"
                          " else\n  f% = 0\n end if\nloop until f% = 0\nprint #1, \"\"\nprint #1, formfinish(3)");
    EXPECT_EQ(out, "12123\n1\n") << mac_test::error_reports();
}

TEST_F(MacroForm, ControlIdsMayNotReachTheButtonIds)
{
    std::string lines = "openform 1, 200, 40, \"Many\", PIXEL, OK\n";
    lines += "for i% = 1 to 1887\naddform 1, 0, 0, \"\", CHECK, k%\nnext\nprint #1, \"fits\"\n";
    lines += "addform 1, 0, 0, \"\", CHECK, k%\nprint #1, \"no\"";
    EXPECT_EQ(run(lines), "fits\n");
    EXPECT_NE(mac_test::error_reports().find("ERROR (46)"), std::string::npos) << mac_test::error_reports();
}

TEST_F(MacroForm, KeywordsIgnoreCaseAndUnknownOnesRaiseTheirErrors)
{
    plat::expect_dialog("SBFormDlg", {click(1999)});
    EXPECT_EQ(run("openform 1, 200, 60, \"Case\", pixel, okCancel\naddform 1, 0, 0, \"\", check, k%\n"
                  "displayform 1, upperLeft\nprint #1, formcancel(1)"),
              "1\n")
        << mac_test::error_reports();
    struct Row {
        const char* lines;
        const char* error;
    };
    const Row rows[] = {
        {"openform 1, 200, 60, \"K\", POINT, OK", "ERROR (70)"},
        {"openform 1, 200, 60, \"K\", PIXEL, MAYBE", "ERROR (71)"},
        {"openform 1, 200, 60, \"K\", PIXEL, OK\naddform 1, 0, 0, \"\", SLIDER, k%", "ERROR (73)"},
        {"openform 1, 200, 60, \"K\", PIXEL, OK\ndisplayform 1, MIDDLE", "ERROR (74)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        plat::test_begin();
        app = cmd_test::make_state("MacroFormWindow");
        EXPECT_EQ(run(std::string(row.lines) + "\nprint #1, \"after\""), "");
        EXPECT_NE(mac_test::error_reports().find(row.error), std::string::npos) << mac_test::error_reports();
    }
}

TEST_F(MacroForm, PositionKeywordsPlaceTheFormOnTheDrawingArea)
{
    const char* const places[] = {"", ", CENTER", ", UPPERLEFT", ", UPPERRIGHT", ", LOWERLEFT", ", LOWERRIGHT"};
    std::vector<plat::RECT> at;
    for (const char* place : places) {
        plat::RECT r{};
        plat::expect_dialog("SBFormDlg", {call([&](plat::HWND d) { plat::GetWindowRect(d, &r); }), click(1998)});
        run(std::string("openform 1, 100, 40, \"Place\", PIXEL, OK\ndisplayform 1") + place);
        at.push_back(r);
    }
    const plat::RECT &none = at[0], &centre = at[1], &ul = at[2], &ur = at[3], &ll = at[4], &lr = at[5];
    EXPECT_EQ(none.left, centre.left);
    EXPECT_EQ(none.top, centre.top);
    EXPECT_EQ(ul.left, ll.left);
    EXPECT_EQ(ur.left, lr.left);
    EXPECT_EQ(ul.top, ur.top);
    EXPECT_EQ(ll.top, lr.top);
    EXPECT_LT(ul.left, centre.left);
    EXPECT_LT(centre.left, ur.left);
    EXPECT_LT(ul.top, centre.top);
    EXPECT_LT(centre.top, ll.top);
}

TEST_F(MacroForm, FileControlsBrowseWithTheirDialogsAndFlags)
{
    std::string in = box.write("in.txt", "x");
    std::string there = box.write("there.txt", "old");
    const std::string form = "f$ = \"\"\ng$ = \"\"\nopenform 1, 400, 80, \"Files\", PIXEL, OK\n"
                             "addform 1, 0, 0, \"In\", GETOPENFILENAME, f$, \"*.txt\", \"Text\"\n"
                             "addform 1, 0, 30, \"Out\", GETSAVEFILENAME, g$, \"txt\", \"*.txt\", \"Text\"";
    // The save control asks before replacing a file: No keeps its entry.
    plat::expect_dialog("SBFormDlg", {click(102), click(104), click(1998)});
    plat::expect_file("open", {in});
    plat::expect_file("save", {there});
    plat::expect_box("already exists", plat::IDNO);
    EXPECT_EQ(run(form + "\ndisplayform 1\nprint #1, f$; \"|\"; g$"), in + "|\n");
    EXPECT_TRUE(plat::unused_expectations().empty());
    // Unless told not to.
    plat::expect_dialog("SBFormDlg", {click(104), click(1998)});
    plat::expect_file("save", {there});
    EXPECT_EQ(run(form + ", NoOverWritePrompt\ndisplayform 1\nprint #1, f$; \"|\"; g$"), "|" + there + "\n");
    EXPECT_TRUE(plat::unused_expectations().empty());
}

}  // namespace
