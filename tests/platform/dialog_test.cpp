// Dialogs from templates run under the test script: notifications in order,
// final control states, unexpected dialogs, nesting and the dialog keyboard.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "plat/display.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"
#include "xvfb_util.h"

namespace {

using namespace plat;

// The numbers themselves appear in the expected logs, such as "101 EN_SETFOCUS", so renumbering a
// control means changing those strings too. The ids of kRadioA and kRadioB must stay adjacent and
// in this order, because CheckRadioButton works on the id range between them.
constexpr int kEdit = 101, kCheck = 102, kRadioA = 103, kRadioB = 104, kList = 105, kMulti = 106, kCombo = 107;
constexpr int kOpenInner = 200;

// Shared by the dialog procedures and the tests. Captureless lambdas can append to it because it
// lives at namespace scope. It outlives a test, so DialogTest::SetUp empties it.
std::vector<std::string> seen;

// A snapshot that test_proc takes when OK arrives, since the controls can no longer be asked once
// DialogBoxParam has returned. The -1 in list and combo is also what LB_GETCURSEL and CB_GETCURSEL
// give for no selection.
struct Result {
    std::string text;
    UINT check = 0, radio_a = 0, radio_b = 0;
    LRESULT list = -1, combo = -1;
    std::vector<int> multi;
};
Result result;

// Called by the fixture's SetUp, and directly by the GetDlgItemInt test, which does not use the
// fixture.
void register_templates()
{
    DialogTemplate t;
    t.name = "TESTDLG";
    t.caption = "Test Settings";
    t.cx = 200;
    t.cy = 160;
    // The order of the items is the order of the Tab key. WS_GROUP on kRadioA opens the radio
    // group and WS_GROUP on kList closes it, so checking B clears A and touches nothing else. B
    // has no WS_TABSTOP, which the Tab tests depend on.
    t.items = {
        {kEdit, "EDIT", "", 10, 10, 60, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {kCheck, "BUTTON", "Check", 10, 26, 60, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
        {kRadioA, "BUTTON", "A", 10, 40, 30, 10, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
        {kRadioB, "BUTTON", "B", 40, 40, 30, 10, BS_AUTORADIOBUTTON},
        {kList, "LISTBOX", "", 10, 54, 60, 40, WS_TABSTOP | WS_GROUP | LBS_NOTIFY | WS_VSCROLL},
        {kMulti, "LISTBOX", "", 80, 54, 60, 40, WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL},
        {kCombo, "COMBOBOX", "", 80, 10, 60, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
        {kOpenInner, "BUTTON", "More...", 10, 100, 50, 14, WS_TABSTOP},
        {IDOK, "BUTTON", "OK", 80, 140, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "BUTTON", "Cancel", 140, 140, 50, 14, WS_TABSTOP},
    };
    register_dialog_template(t);
    DialogTemplate inner;
    inner.name = "INNERDLG";
    inner.caption = "Inner";
    inner.cx = 100;
    inner.cy = 50;
    // Reuses the id kEdit, which is no clash: ids are looked up within one dialog, and this one's
    // notifications go to inner_proc instead of test_proc.
    inner.items = {{kEdit, "EDIT", "", 5, 5, 60, 12, WS_TABSTOP},
                   {IDOK, "BUTTON", "OK", 5, 30, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
                   {IDCANCEL, "BUTTON", "Cancel", 50, 30, 40, 14, WS_TABSTOP}};
    register_dialog_template(inner);
}

// Turns a notification code into the name used in the expected logs. The control has to be known
// first, because the classes share numbers: code 4 is LBN_SETFOCUS from a list box but
// CBN_KILLFOCUS from a combo box. A code without a name in its table is logged as its number.
std::string code_name(int id, int code)
{
    static const std::pair<int, const char*> names[] = {
        {EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"}, {EN_CHANGE, "EN_CHANGE"},
        {EN_UPDATE, "EN_UPDATE"},     {EN_MAXTEXT, "EN_MAXTEXT"},
    };
    if (id == kEdit)
        for (auto [c, n] : names)
            if (c == code)
                return n;
    if (id == kList || id == kMulti) {
        // Indexed by the code itself, with an empty slot for 0. The range check on the next line
        // has to match the table's length, so a new name needs both changed.
        static const char* lbn[] = {"", "LBN_SELCHANGE", "LBN_DBLCLK", "LBN_SELCANCEL", "LBN_SETFOCUS", "LBN_KILLFOCUS"};
        return code >= 1 && code <= 5 ? lbn[code] : std::to_string(code);
    }
    if (id == kCombo) {
        static const char* cbn[] = {"", "CBN_SELCHANGE", "CBN_DBLCLK", "CBN_SETFOCUS", "CBN_KILLFOCUS", "CBN_EDITCHANGE",
                                    "CBN_EDITUPDATE", "CBN_DROPDOWN", "CBN_CLOSEUP", "CBN_SELENDOK"};
        // A code past the table is written as digits: CBN_SELENDCANCEL, which is 10, would show up
        // as "10" and fail a log comparison visibly.
        return code >= 1 && code <= 9 ? cbn[code] : std::to_string(code);
    }
    return code == BN_CLICKED ? "BN_CLICKED" : std::to_string(code);
}

// Gives the typed number as the dialog's result, so a test can tell from the return value alone
// how the dialog ended. Several tests borrow it as a plain procedure that closes on Escape.
LRESULT inner_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        char buf[32];
        GetDlgItemText(dlg, kEdit, buf, sizeof buf);
        // OK with "17" typed ends the dialog with 17, and an empty field gives 0. Cancel gives -5,
        // which differs from the -1 of a missing template and from the 0 of an empty field.
        EndDialog(dlg, LOWORD(wp) == IDOK ? std::atoi(buf) : -5);
        return TRUE;
    }
    return FALSE;
}

// Logs the initialisation and each WM_COMMAND, then acts on three ids: the More button opens the
// inner dialog, OK records the control states and ends with 42, Cancel ends with 0.
LRESULT test_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        seen.push_back("WM_INITDIALOG " + std::to_string(lp));
        // Typing "1234567" therefore leaves "12345", and the last two characters show up as
        // EN_MAXTEXT instead of an update and a change.
        SendDlgItemMessage(dlg, kEdit, EM_LIMITTEXT, 5, 0);
        // None of the three controls has a sort style, so the strings keep this order and index 2
        // is "blue" in each of them.
        for (const char* s : {"red", "green", "blue"}) {
            SendDlgItemMessage(dlg, kList, LB_ADDSTRING, 0, LPARAM(s));
            SendDlgItemMessage(dlg, kMulti, LB_ADDSTRING, 0, LPARAM(s));
            SendDlgItemMessage(dlg, kCombo, CB_ADDSTRING, 0, LPARAM(s));
        }
        // Checking A also decides where Tab enters the group: the checked button holds the stop,
        // so the keyboard tests expect kRadioA after the check box.
        CheckRadioButton(dlg, kRadioA, kRadioB, kRadioA);
        // TRUE leaves the first focus to the dialog manager, which puts it on kEdit. That is why
        // "101 EN_SETFOCUS" follows the initialisation in the log.
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        // Logged before anything is done about it, so "200 BN_CLICKED" precedes whatever the
        // nested dialog causes.
        seen.push_back(std::to_string(id) + " " + code_name(id, code));
        // The nested dialog runs its whole loop while the argument is being built, and the entry
        // is appended after it has ended. Commands that reach this dialog in the meantime, such as
        // a focus change, are logged ahead of "inner 17".
        if (id == kOpenInner && code == BN_CLICKED)
            seen.push_back("inner " + std::to_string(DialogBoxParam(nullptr, "INNERDLG", dlg, inner_proc, 0)));
        // Everything is read before EndDialog, while the controls still exist.
        if (id == IDOK) {
            char buf[32];
            GetDlgItemText(dlg, kEdit, buf, sizeof buf);
            result.text = buf;
            result.check = IsDlgButtonChecked(dlg, kCheck);
            result.radio_a = IsDlgButtonChecked(dlg, kRadioA);
            result.radio_b = IsDlgButtonChecked(dlg, kRadioB);
            result.list = SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0);
            result.combo = SendDlgItemMessage(dlg, kCombo, CB_GETCURSEL, 0, 0);
            // The capacity of 8 is repeated as the message's WPARAM, which bounds what the list
            // box writes. The list holds three strings.
            int items[8];
            int n = int(SendDlgItemMessage(dlg, kMulti, LB_GETSELITEMS, 8, LPARAM(items)));
            // LB_GETSELITEMS answers LB_ERR, which is -1, on failure. Without the clamp the end of
            // the range would lie before its start.
            result.multi.assign(items, items + std::max(n, 0));
            // 42 is neither a control id nor another result used here, so a test that receives it
            // knows this branch ran.
            EndDialog(dlg, 42);
        }
        // A dialog the driver had to cancel also ends here, which is why the tests of missing or
        // incomplete scripts expect 0.
        if (id == IDCANCEL)
            EndDialog(dlg, 0);
        return TRUE;
    }
    }
    return FALSE;
}

// Gives each test the two templates, an empty log and a default Result. The base SetUp runs first,
// so the templates are registered in an environment that is already prepared.
class DialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        register_templates();
        seen.clear();
        result = Result();
    }
};

TEST_F(DialogTest, ScriptedDialogSeesNotificationsInPlatformOrderAndEndsWithControlStates)
{
    // The script is queued before the dialog is opened, because DialogBoxParam does not return
    // until the dialog has ended. The same holds for the other modal tests.
    expect_dialog("TESTDLG", {ui::type(kEdit, "1234567"), ui::check(kCheck), ui::check(kRadioB), ui::select(kList, 2),
                              ui::select_many(kMulti, {0, 2}), ui::select(kCombo, 1), ui::click(IDOK)});
    LRESULT r = DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 77);
    EXPECT_EQ(r, 42);
    // Seven typed characters against a limit of 5 give five pairs of EN_UPDATE and EN_CHANGE, then
    // two EN_MAXTEXT. Choosing items 0 and 2 gives two LBN_SELCHANGE. The buttons lack BS_NOTIFY,
    // so they report clicks but no focus changes, and each control's loss of focus is logged
    // before the next one's entries.
    std::vector<std::string> want = {
        "WM_INITDIALOG 77", "101 EN_SETFOCUS",
        "101 EN_UPDATE", "101 EN_CHANGE", "101 EN_UPDATE", "101 EN_CHANGE", "101 EN_UPDATE", "101 EN_CHANGE",
        "101 EN_UPDATE", "101 EN_CHANGE", "101 EN_UPDATE", "101 EN_CHANGE", "101 EN_MAXTEXT", "101 EN_MAXTEXT",
        "101 EN_KILLFOCUS", "102 BN_CLICKED", "104 BN_CLICKED",
        "105 LBN_SETFOCUS", "105 LBN_SELCHANGE",
        "105 LBN_KILLFOCUS", "106 LBN_SETFOCUS", "106 LBN_SELCHANGE", "106 LBN_SELCHANGE",
        "106 LBN_KILLFOCUS", "107 CBN_SETFOCUS", "107 CBN_DROPDOWN", "107 CBN_SELCHANGE", "107 CBN_SELENDOK",
        "107 CBN_CLOSEUP", "107 CBN_KILLFOCUS", "1 BN_CLICKED"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(result.text, "12345");  // the limit stops typing
    EXPECT_EQ(result.check, BST_CHECKED);
    EXPECT_EQ(result.radio_a, BST_UNCHECKED);
    EXPECT_EQ(result.radio_b, BST_CHECKED);
    EXPECT_EQ(result.list, 2);
    EXPECT_EQ(result.combo, 1);
    EXPECT_EQ(result.multi, (std::vector<int>{0, 2}));
    EXPECT_EQ(ui_log_text(), "dialog TESTDLG \"Test Settings\" -> 0\n");
}

TEST_F(DialogTest, UnscriptedDialogFailsTheTestWithItsTemplateName)
{
    // Nothing was queued for this dialog. It is still initialised and then cancelled through its
    // own procedure, so the log holds the command of IDCANCEL, whose value is 2.
    LRESULT r = DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 0);
    EXPECT_EQ(r, 0);  // cancelled: the procedure's Cancel ran
    EXPECT_NE(unexpected_report().find("TESTDLG"), std::string::npos);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "2 BN_CLICKED"), seen.end());
    EXPECT_EQ(seen.back(), "101 EN_KILLFOCUS");  // the focus leaves the closing dialog
    test_begin();  // the failure was the point of this test
}

TEST_F(DialogTest, ScriptThatLeavesTheDialogOpenIsReported)
{
    // Names the dialog by its caption instead of its template name; either one matches. The script
    // checks a box and stops without closing anything.
    expect_dialog("Test Settings", {ui::check(kCheck)});
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 0), 0);
    EXPECT_NE(unexpected_report().find("still open"), std::string::npos);
    // Comes after the report has been read, so that the failure provoked on purpose does not count
    // against this test.
    test_begin();
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne)
{
    // -1 is the platform's result for a dialog that could not be created, distinct from the 0 of a
    // cancelled one.
    EXPECT_EQ(DialogBoxParam(nullptr, "NOSUCH", nullptr, test_proc, 0), -1);
    EXPECT_NE(unexpected_report().find("NOSUCH"), std::string::npos);
    test_begin();
}

TEST_F(DialogTest, ModalOpenedFromModalReturnsToItsOwnerFirst)
{
    // The click on More does not finish until the inner dialog has ended, so the second
    // expectation is used up in the middle of this script, and its click on OK comes afterwards.
    expect_dialog("TESTDLG", {ui::click(kOpenInner), ui::click(IDOK)});
    // Return presses the inner dialog's default button. inner_proc turns "17" into the result 17,
    // and test_proc logs it as "inner 17".
    expect_dialog("INNERDLG", {ui::type(kEdit, "17"), ui::key(VK_RETURN)});
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 0), 42);
    auto at = std::find(seen.begin(), seen.end(), "inner 17");
    ASSERT_NE(at, seen.end());
    EXPECT_EQ(seen.back(), "1 BN_CLICKED");
    // The log is in the order of opening, not of closing: the outer dialog stands first although
    // the inner one ended first.
    EXPECT_EQ(ui_log_text(), "dialog TESTDLG \"Test Settings\" -> 0\ndialog INNERDLG \"Inner\" -> 0\n");
}

// Runs the same dialog twice, once given the top-level window and once given its child. In both
// runs the top-level window has to be disabled inside and enabled afterwards.
TEST_F(DialogTest, OwnerIsDisabledWhileTheModalRuns)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OwnerClass";
    RegisterClass(&wc);
    HWND owner = CreateWindow("OwnerClass", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
    HWND child = CreateWindow("OwnerClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, owner, nullptr, nullptr, nullptr);
    for (HWND given : {owner, child}) {  // a child given as owner stands for its top-level window
        // Starts as false, so a script that never ran would fail the check below instead of
        // passing unnoticed.
        bool disabled_inside = false;
        expect_dialog("INNERDLG", {ui::call([&](HWND) { disabled_inside = !IsWindowEnabled(owner); }),
                                   ui::key(VK_ESCAPE)});
        EXPECT_EQ(DialogBoxParam(nullptr, "INNERDLG", given, inner_proc, 0), -5);
        EXPECT_TRUE(disabled_inside);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_TRUE(IsWindowEnabled(child));
        // The focus returns to the very window that was handed in, so in the second pass it is the
        // child and not its top-level window.
        EXPECT_EQ(GetFocus(), given);
    }
}

TEST_F(DialogTest, DialogEndedDuringInitialisationIsNeverShownOrExpected)
{
    // A lambda without captures converts to a plain function pointer, which is what the dialog
    // call takes. Procedures elsewhere in these tests that need outside data reach it through
    // static variables for this reason.
    auto proc = [](HWND d, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG)
            EndDialog(d, 13);
        return FALSE;
    };
    // No expectation is queued. The result 13 and the empty log together show that a dialog ended
    // this early needs none and leaves no entry.
    EXPECT_EQ(DialogBoxParam(nullptr, "INNERDLG", nullptr, proc, 0), 13);
    EXPECT_EQ(ui_log_text(), "");
}

TEST_F(DialogTest, TabMovesThroughEnabledTabStopsAndEnterPressesTheDefaultButton)
{
    std::vector<int> focus_path;
    // One action used three times in the script. It holds focus_path by reference, and the vector
    // outlives the dialog because DialogBoxParam returns before the test does.
    auto note_focus = ui::call([&](HWND) { focus_path.push_back(GetDlgCtrlID(GetFocus())); });
    // The check box is disabled by the script, after the focus has settled on kEdit. The first Tab
    // goes from 101 past the disabled 102 to 103; the second passes 104, which is no tab stop, and
    // reaches 105. Return is then pressed in a list box, so it falls to the default button and
    // ends with 42.
    expect_dialog("TESTDLG", {ui::call([](HWND d) { EnableWindow(GetDlgItem(d, kCheck), FALSE); }), note_focus,
                              ui::key(VK_TAB), note_focus, ui::key(VK_TAB), note_focus, ui::key(VK_RETURN)});
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 0), 42);
    // The disabled check box is skipped; the checked radio button holds its group's stop.
    EXPECT_EQ(focus_path, (std::vector<int>{kEdit, kRadioA, kList}));
}

// A procedure that disables the first tab stop while it sets the dialog up
// gets the focus on the first one still enabled, or on the dialog itself when
// none is: either way Escape reaches the dialog.
TEST_F(DialogTest, FocusSkipsTabStopsDisabledDuringInitialisation)
{
    struct Case {
        const char* name;
        std::vector<int> disabled;
        int focus;  // control id, 0 for the dialog itself
    };
    const Case cases[] = {
        {"first disabled", {kEdit}, IDOK},
        {"all disabled", {kEdit, IDOK, IDCANCEL}, 0},
    };
    for (const Case& c : cases) {
        // Static so that the captureless procedure below can reach it. It is set again for each
        // case and points into cases, which outlives the dialog.
        static const std::vector<int>* disabled;
        disabled = &c.disabled;
        // Disables the controls first and then lets inner_proc answer TRUE, so the dialog manager
        // picks the first focus with the controls already in their final state.
        auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == WM_INITDIALOG)
                for (int id : *disabled)
                    EnableWindow(GetDlgItem(d, id), FALSE);
            return inner_proc(d, msg, wp, lp);
        };
        int focus = -1;  // the focus control's id, 0 for the dialog, -1 for another window
        expect_dialog("INNERDLG", {ui::call([&](HWND d) {
                                       HWND f = GetFocus();
                                       // The dialog is tested first because it is not a child of
                                       // itself. A null focus ends as -1, as does a window outside
                                       // the dialog, so neither can pass for the 0 that stands for
                                       // the dialog.
                                       focus = f == d ? 0 : f && IsChild(d, f) ? GetDlgCtrlID(f) : -1;
                                   }),
                                   ui::key(VK_ESCAPE)});
        // Escape yields -5 in both cases, in the second even though the Cancel button is disabled.
        EXPECT_EQ(DialogBoxParam(nullptr, "INNERDLG", nullptr, proc, 0), -5) << c.name;
        EXPECT_EQ(focus, c.focus) << c.name;
    }
}

TEST_F(DialogTest, TabSearchStartsFromAFocusedControlThatIsNoTabStop)
{
    expect_dialog("TESTDLG", {ui::call([](HWND d) {
                                  HWND b = GetDlgItem(d, kRadioB);  // unchecked: its group's stop is on A
                                  // Forward from B the next stop is the list. Backward it is A,
                                  // which belongs to the same group and holds its stop because it
                                  // is checked.
                                  struct {
                                      BOOL previous;
                                      int want;
                                  } rows[] = {{FALSE, kList}, {TRUE, kRadioA}};
                                  for (auto r : rows)
                                      EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(d, b, r.previous)), r.want);
                                  // The rows above ask the search function directly; from here the
                                  // Tab key itself has to reach the same control.
                                  SetFocus(b);
                              }),
                              ui::key(VK_TAB),
                              ui::call([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, kList)); }),
                              ui::click(IDCANCEL)});
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 0), 0);
}

TEST_F(DialogTest, ModelessDialogRunsItsProcedureAndIsDrivenWhenTheLoopIsIdle)
{
    // Returns at once with the window, so the test works on the dialog directly and ends it with
    // DestroyWindow, not EndDialog. No expectation is queued, yet the opening is logged, marked as
    // modeless.
    HWND dlg = CreateDialogParam(nullptr, "INNERDLG", nullptr, inner_proc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(IsWindow(dlg));
    SetDlgItemText(dlg, kEdit, "12");
    BOOL ok = FALSE;
    EXPECT_EQ(GetDlgItemInt(dlg, kEdit, &ok, TRUE), 12u);
    EXPECT_TRUE(ok);
    DestroyWindow(dlg);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(ui_log_text(), "modeless INNERDLG \"Inner\" -> 0\n");
}

TEST_F(DialogTest, FocusComesBackToTheClickedControlAfterANestedDialog)
{
    HWND more = nullptr;
    // Typing first puts the focus on the edit, so a wrong restore after the nested dialog would
    // have somewhere else to go. The click on More then moves it, and it has to be on More when
    // the inner dialog is gone.
    expect_dialog("TESTDLG", {ui::type(kEdit, "1"), ui::click(kOpenInner),
                              ui::call([&](HWND d) { more = GetDlgItem(d, kOpenInner); EXPECT_EQ(GetFocus(), more); }),
                              ui::click(IDOK)});
    expect_dialog("INNERDLG", {ui::key(VK_ESCAPE)});
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", nullptr, test_proc, 0), 42);
    // The edit gets and loses the focus once: the nested dialog does not hand it back to the edit.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "101 EN_SETFOCUS"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "101 EN_KILLFOCUS"), 1);
}

TEST_F(DialogTest, OwnerIsDisabledBeforeTheDialogIsMade)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OwnerClass";
    RegisterClass(&wc);
    // Both are static because the procedure below cannot capture. They keep their values between
    // runs, hence the explicit reset of enabled_at_init; -1 would mean the procedure never saw
    // WM_INITDIALOG.
    static HWND owner;
    static int enabled_at_init;
    owner = CreateWindow("OwnerClass", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                         nullptr, nullptr);
    enabled_at_init = -1;
    auto proc = [](HWND d, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            // Samples the owner during initialisation, which shows that it is disabled before the
            // dialog is set up and not merely once its loop runs.
            enabled_at_init = IsWindowEnabled(owner);
            EndDialog(d, 3);
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParam(nullptr, "INNERDLG", owner, proc, 0), 3);
    EXPECT_EQ(enabled_at_init, FALSE);
    EXPECT_TRUE(IsWindowEnabled(owner));  // enabled again although the dialog never ran
}

TEST_F(DialogTest, ListBoxReportsFocusChangesWithoutTheNotifyStyle)
{
    DialogTemplate t;
    t.name = "PLAINLIST";
    t.items = {{kEdit, "EDIT", "", 5, 5, 60, 12, WS_TABSTOP},
               {kList, "LISTBOX", "", 5, 20, 60, 40, WS_TABSTOP},  // no LBS_NOTIFY
               {IDOK, "BUTTON", "OK", 5, 65, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    register_dialog_template(t);
    // Logs the list box's codes and no others, so the edit's focus notifications do not mix into
    // the comparison.
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, LPARAM("one"));
            SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, LPARAM("two"));
            return TRUE;
        }
        if (msg == WM_COMMAND && LOWORD(wp) == kList)
            seen.push_back(code_name(kList, HIWORD(wp)));
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK)
            EndDialog(d, IDOK);
        return FALSE;
    };
    expect_dialog("PLAINLIST", {ui::select(kList, 1), ui::double_click(kList), ui::click(IDOK)});
    EXPECT_EQ(DialogBoxParam(nullptr, "PLAINLIST", nullptr, proc, 0), IDOK);
    // The selection and the double click were both carried out, but without LBS_NOTIFY neither is
    // reported. The focus leaves the list when OK is clicked.
    EXPECT_EQ(seen, (std::vector<std::string>{"LBN_SETFOCUS", "LBN_KILLFOCUS"}));
}

SIZE drawn_extent;  // "Hello world" measured in an owner-drawn button's device context

// Measures in the device context exactly as it is handed over, selecting no font, so the result
// shows which font the button had put there. 11 is the length of the text.
LRESULT font_proc(HWND, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_DRAWITEM)
        GetTextExtentPoint32(reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hDC, "Hello world", 11, &drawn_extent);
    return msg == WM_INITDIALOG;
}

TEST_F(DialogTest, TemplateFontIsGivenToEveryControlAndSetsTheDialogUnits)
{
    DialogTemplate t;
    t.name = "FONTDLG";
    // The dialog has to be visible for UpdateWindow to make the owner-drawn button paint, which is
    // what fills drawn_extent.
    t.style |= WS_VISIBLE;
    t.font = "MS Sans Serif";
    t.font_size = 8;
    t.items = {{50, "STATIC", "Hello world", 5, 5, 60, 8, 0},
               {kEdit, "EDIT", "", 5, 15, 60, 12, WS_TABSTOP},
               {51, "BUTTON", "", 5, 30, 40, 14, BS_OWNERDRAW},
               {IDOK, "BUTTON", "OK", 50, 30, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    register_dialog_template(t);
    // Cleared because it is at namespace scope; a button that never painted would otherwise leave
    // an older measurement to compare with.
    drawn_extent = SIZE{0, 0};
    HWND dlg = CreateDialogParam(nullptr, "FONTDLG", nullptr, font_proc, 0);
    ASSERT_NE(dlg, nullptr);
    auto font = reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    for (int id : {50, kEdit, 51, IDOK})
        EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessage(dlg, id, WM_GETFONT, 0, 0)), font) << id;

    HDC dc = GetDC(dlg);
    SIZE system{0, 0}, hello{0, 0}, letters{0, 0};
    GetTextExtentPoint32(dc, "Hello world", 11, &system);  // a fresh device context has the system font
    // The previous object is kept and selected back before the context is released, so the
    // dialog's font does not stay selected in it.
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32(dc, "Hello world", 11, &hello);
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    EXPECT_EQ(system.cy, 16);
    EXPECT_EQ(hello.cy, 13);  // 8 points is 11 pixels of character height
    EXPECT_GT(hello.cx, 45);
    EXPECT_LT(hello.cx, 65);
    EXPECT_LT(hello.cx, system.cx);

    // Owner drawing measures with the control's font.
    UpdateWindow(GetDlgItem(dlg, 51));
    EXPECT_EQ(drawn_extent.cx, hello.cx);
    EXPECT_EQ(drawn_extent.cy, hello.cy);

    // Dialog units: a quarter of the letters' average width, an eighth of
    // the cell height, in the face the template's name resolves to (the
    // texts of this missing face are drawn narrower in the same cell).
    HFONT named = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    // The letters are measured a second time, now in the face the template names, and this
    // overwrites the measurement made in the drawing font. The expected units below rest on the
    // second one.
    dc = GetDC(dlg);
    old = SelectObject(dc, named);
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    TEXTMETRIC named_tm;
    GetTextMetrics(dc, &named_tm);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    // Deleted after it has been deselected, since a font must not be deleted while a device
    // context still holds it.
    DeleteObject(named);
    EXPECT_EQ(named_tm.tmHeight, tm.tmHeight);
    // Four horizontal and eight vertical dialog units make exactly one base unit each way, so the
    // mapped corner can be compared with the base units directly.
    RECT r{0, 0, 4, 8};
    MapDialogRect(dlg, &r);
    // The width of 52 letters divided by 52 and rounded, in integer steps. With 338 pixels, 338 /
    // 26 is 13, plus 1 is 14, halved is 7, the rounded value of 6.5.
    EXPECT_EQ(r.right, (letters.cx / 26 + 1) / 2);
    EXPECT_EQ(r.bottom, tm.tmHeight);
    RECT item;
    GetWindowRect(GetDlgItem(dlg, kEdit), &item);
    // The edit is 12 units high, and adding 4 before dividing by 8 rounds to the nearest pixel.
    // With the cell of 13 this is (156 + 4) / 8 = 20.
    EXPECT_EQ(item.bottom - item.top, (12 * tm.tmHeight + 4) / 8);
    DestroyWindow(dlg);

    // The same items under a new name and at 12 points. Larger units in both directions show that
    // the size comes from the template and is not fixed.
    t.name = "BIGFONTDLG";
    t.font_size = 12;
    register_dialog_template(t);
    dlg = CreateDialogParam(nullptr, "BIGFONTDLG", nullptr, font_proc, 0);
    RECT big{0, 0, 4, 8};
    MapDialogRect(dlg, &big);
    EXPECT_GT(big.right, r.right);
    EXPECT_GT(big.bottom, r.bottom);
    DestroyWindow(dlg);
}

// A template's dialog units follow the faces installed when the dialog is
// made: a face added or removed in between changes them.
TEST_F(DialogTest, DialogUnitsFollowAFaceAddedAndRemoved)
{
    DialogTemplate t;
    t.name = "ADDEDFACEDLG";
    t.font = "Korvel Test Sans";
    t.font_size = 30;
    t.items = {{IDOK, "BUTTON", "OK", 5, 5, 40, 14, WS_TABSTOP}};
    register_dialog_template(t);
    // Creates the dialog anew for each question, because the units belong to the dialog and are
    // settled when it is made.
    auto units = [] {
        HWND dlg = CreateDialogParam(nullptr, "ADDEDFACEDLG", nullptr, font_proc, 0);
        RECT r{0, 0, 4, 8};
        MapDialogRect(dlg, &r);
        DestroyWindow(dlg);
        return std::pair<LONG, LONG>(r.right, r.bottom);
    };
    // Works out the same two numbers without a dialog. The height of -40 is the template's 30
    // points at 96 pixels per inch, 30 * 96 / 72; the minus sign asks for character height instead
    // of cell height.
    auto measured = [] {
        HFONT f = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Korvel Test Sans");
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, f);
        SIZE letters{0, 0};
        TEXTMETRIC tm;
        GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(f);
        return std::pair<LONG, LONG>((letters.cx / 26 + 1) / 2, tm.tmHeight);
    };
    const std::string file = std::string(KORVEL_TEST_DATA) + "/font_ttf/korvel-test-sans.ttf";
    const auto without = units();
    // While the face is absent, its name resolves to some other face, and the dialog and a plain
    // font have to resolve it alike.
    EXPECT_EQ(without, measured());
    ASSERT_EQ(AddFontResourceEx(file.c_str(), FR_PRIVATE, nullptr), 1);
    const auto with = measured();
    // Makes sure the added face really changes the numbers; if it did not, the checks around it
    // would prove nothing. These are EXPECT and not ASSERT, so a failure still goes on to the line
    // that removes the font.
    EXPECT_NE(with, without);
    EXPECT_EQ(units(), with);
    EXPECT_TRUE(RemoveFontResourceEx(file.c_str(), FR_PRIVATE, nullptr));
    EXPECT_EQ(units(), without);
}

TEST(DialogItems, GetDlgItemIntFollowsThePlatform)
{
    test_begin();
    register_templates();
    HWND dlg = CreateDialogParam(nullptr, "INNERDLG", nullptr, inner_proc, 0);
    // The rows cover the edges: blanks around a number are accepted, a trailing letter and an
    // empty text are not. "-7" is refused as unsigned, 4294967295 is the largest unsigned value,
    // and 2147483648 is one more than a signed result can hold. A refused text gives 0.
    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL ok;
        UINT value;
    } cases[] = {
        {" 42 ", TRUE, TRUE, 42}, {"-7", TRUE, TRUE, UINT(-7)}, {"-7", FALSE, FALSE, 0}, {"12a", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},     {"4294967295", FALSE, TRUE, 4294967295u}, {"2147483648", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dlg, kEdit, c.text);
        // 7 is neither TRUE nor FALSE, so a call that left the flag untouched would fail in every
        // row.
        BOOL ok = 7;
        EXPECT_EQ(GetDlgItemInt(dlg, kEdit, &ok, c.is_signed), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    test_begin();
}

}  // namespace

// A letter typed where the focus takes no characters presses the button
// whose text underlines it, searched from the control after the focus; a
// label's letter moves the focus to the field after it, and a field then
// takes the letters as text.
TEST(DialogLetters, ButtonsAnswerTheirUnderlinedLetters)
{
    test_begin();
    constexpr int kName = 301, kLabel = 302;
    DialogTemplate t;
    t.name = "LETTERSDLG";
    t.caption = "Letters";
    t.cx = 180;
    t.cy = 60;
    // The label stands directly before the edit because its letter, the m in "Na&me:", goes to the
    // next control that can take the focus. In the last item SS_NOPREFIX turns the ampersands into
    // plain text, so Z belongs to nobody.
    t.items = {
        {kLabel, "STATIC", "Na&me:", 5, 5, 30, 10, SS_LEFT},
        {kName, "EDIT", "", 40, 5, 60, 12, WS_TABSTOP},
        {IDYES, "BUTTON", "&Yes", 5, 30, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDNO, "BUTTON", "&No", 50, 30, 40, 14, WS_TABSTOP},
        {IDCANCEL, "BUTTON", "&Cancel", 95, 30, 40, 14, WS_TABSTOP},
        {-1, "STATIC", "&Zero & more", 5, 48, 60, 10, SS_LEFT | SS_NOPREFIX},
    };
    register_dialog_template(t);
    // Static for the captureless procedure, which stores the field's text here before it ends the
    // dialog.
    static std::string typed;
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            // Returning FALSE tells the dialog manager to keep this focus. With TRUE it would go
            // to the edit, the first tab stop, and the letters would be typed there instead of
            // pressing buttons.
            SetFocus(GetDlgItem(d, IDYES));
            return FALSE;
        }
        if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
            char buf[32] = "";
            GetDlgItemText(d, kName, buf, sizeof buf);
            typed = buf;
            EndDialog(d, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    };
    struct Case {
        const char* name;
        std::vector<int> keys;
        int result;
        std::string typed;
    };
    // In the label's row M moves the focus to the field, N and O are typed there as "no", Tab goes
    // on to Yes, and the second N presses No. In the row with Q the unmatched letter changes
    // nothing, so N still works from Yes.
    const Case cases[] = {
        {"n on Yes", {'N'}, IDNO, ""},
        {"y", {'Y'}, IDYES, ""},
        {"c", {'C'}, IDCANCEL, ""},
        {"a letter no control has, then n", {'Q', 'N'}, IDNO, ""},
        {"a label's letter, then the field types", {'M', 'N', 'O', VK_TAB, 'N'}, IDNO, "no"},
        {"a letter of a label without marks does nothing", {'Z', 'C'}, IDCANCEL, ""},
    };
    for (const Case& c : cases) {
        // Each case starts with a fresh driver, and the template is registered again right after
        // it.
        test_begin();
        register_dialog_template(t);
        typed.clear();
        std::vector<UiAction> acts;
        for (int k : c.keys)
            acts.push_back(ui::key(k));
        expect_dialog("LETTERSDLG", acts);
        EXPECT_EQ(DialogBoxParam(nullptr, "LETTERSDLG", nullptr, proc, 0), c.result) << c.name;
        EXPECT_EQ(typed, c.typed) << c.name;
    }
}

// A field reached with Tab has its whole text selected, and the picture of
// the dialog shows it highlighted; without the focus no highlight shows.
TEST_F(DialogTest, TabIntoAFieldShowsItsWholeTextSelected)
{
    xvfb_test::XvfbTempDir tmp;
    // Both start at 9, which is neither 0 nor 3, so the checks below cannot pass on values that
    // were never written.
    DWORD a = 9, b = 9;
    long selected = -1, unfocused = -1;
    auto pixel_under_text = [&](HWND d, const std::string& png) {
        // the bottom row of the text line, below the letters' baseline
        HWND e = GetDlgItem(d, kEdit);
        RECT frame{}, field{};
        GetWindowRect(d, &frame);
        GetWindowRect(e, &field);
        EXPECT_TRUE(window_image_save(d, png.c_str()));
        // The picture begins at the corner of the dialog's window, so the screen position of the
        // field is reduced by that of the frame. The 4 and 12 then lead to the sampled point
        // inside the field.
        return xvfb_test::xvfb_pixel(png, int(field.left - frame.left) + 4, int(field.top - frame.top) + 12);
    };
    expect_dialog("INNERDLG", {ui::call([&](HWND d) {
                                   // None of these letters reaches below the baseline, so the
                                   // sampled pixel shows the background and no ink.
                                   SetDlgItemText(d, kEdit, "ace");
                                   // Takes the focus off the edit for the first picture. OK is the
                                   // next tab stop after the edit, so Shift+Tab leads straight
                                   // back into it.
                                   SetFocus(GetDlgItem(d, IDOK));
                                   unfocused = pixel_under_text(d, tmp.file("before.png"));
                               }),
                               ui::key(VK_TAB, kShift),
                               ui::call([&](HWND d) {
                                   EXPECT_EQ(GetFocus(), GetDlgItem(d, kEdit));
                                   SendDlgItemMessage(d, kEdit, EM_GETSEL, WPARAM(&a), LPARAM(&b));
                                   selected = pixel_under_text(d, tmp.file("after.png"));
                               }),
                               ui::key(VK_ESCAPE)});
    EXPECT_EQ(DialogBoxParam(nullptr, "INNERDLG", nullptr, inner_proc, 0), -5);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);
    // Placed after the checks of the focus and the selection, so those still count where no
    // picture can be read. A negative colour means that no pixel was obtained.
    if (unfocused < 0 || selected < 0)
        GTEST_SKIP() << "ImageMagick's convert reads no picture here";
    EXPECT_EQ(unfocused, 0xFFFFFF);
    EXPECT_EQ(selected, 0x000080);
}

// A button's face shows its letter underlined, below the letter's baseline;
// a label marked SS_NOPREFIX keeps its ampersand and underlines nothing.
TEST_F(DialogTest, ButtonFacesUnderlineTheirLetters)
{
    xvfb_test::XvfbTempDir tmp;
    DialogTemplate t;
    t.name = "UNDERLINEDLG";
    t.caption = "Underline";
    t.cx = 120;
    t.cy = 60;
    // The two captions look the same apart from the mark, so the same calculation finds the middle
    // of the N in both faces.
    t.items = {{IDNO, "BUTTON", "&No", 10, 10, 50, 14, WS_TABSTOP | BS_PUSHBUTTON},
               {IDOK, "BUTTON", "No", 10, 30, 50, 14, WS_TABSTOP | BS_PUSHBUTTON}};
    register_dialog_template(t);
    long marked = -1, plain = -1;
    expect_dialog("UNDERLINEDLG", {ui::call([&](HWND d) {
                                       const std::string png = tmp.file("underline.png");
                                       ASSERT_TRUE(window_image_save(d, png.c_str()));
                                       // where the face's text row is, in the dialog's font
                                       HDC dc = CreateCompatibleDC(nullptr);
                                       // The memory context starts with the system font; the
                                       // dialog's own font has to be selected or the sampled point
                                       // would miss the text row.
                                       HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(d, WM_GETFONT, 0, 0)));
                                       TEXTMETRIC tm{};
                                       GetTextMetrics(dc, &tm);
                                       SIZE no{}, n{};
                                       GetTextExtentPoint32(dc, "No", 2, &no);
                                       GetTextExtentPoint32(dc, "N", 1, &n);
                                       SelectObject(dc, old);
                                       DeleteDC(dc);
                                       RECT frame{};
                                       GetWindowRect(d, &frame);
                                       auto under_n = [&](int id) {
                                           RECT b{};
                                           GetWindowRect(GetDlgItem(d, id), &b);
                                           const int w = int(b.right - b.left), h = int(b.bottom - b.top);
                                           // The caption is centred, so its left edge is half the
                                           // free width, and half an N further lies the middle of
                                           // that letter. With a face 90 wide, "No" 14 wide and
                                           // "N" 8 wide, this is 38 + 4 = 42 from the button's
                                           // left.
                                           const int x = int(b.left - frame.left) + (w - int(no.cx)) / 2 + int(n.cx) / 2;
                                           // The top of the centred text row plus the ascent is
                                           // the baseline, and one more pixel reaches the row of
                                           // the underline.
                                           const int y = int(b.top - frame.top) + (h - int(tm.tmHeight)) / 2 +
                                                         int(tm.tmAscent) + 1;
                                           return xvfb_test::xvfb_pixel(png, x, y);
                                       };
                                       marked = under_n(IDNO);
                                       plain = under_n(IDOK);
                                   }),
                                   ui::click(IDOK)});
    EXPECT_EQ(DialogBoxParam(nullptr, "UNDERLINEDLG", nullptr, inner_proc, 0), 0);
    if (marked < 0 || plain < 0)
        GTEST_SKIP() << "ImageMagick's convert reads no picture here";
    EXPECT_EQ(marked, 0x000000);
    EXPECT_EQ(plain, 0xD4D0C8);
}

namespace {

// A font's dialog base units as the platform takes them: the average width
// of the 52 letters, rounded, and the cell height.
POINT letter_units(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    SIZE ext{};
    TEXTMETRIC tm{};
    GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext);
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    return POINT{(ext.cx / 26 + 1) / 2, tm.tmHeight};
}

// For dialogs that are created modeless and removed with DestroyWindow: it accepts the default
// focus and handles nothing else.
LRESULT quiet_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

// A template in a Windows face this platform lacks keeps the dialog units of
// the face its name resolves to (so its size), and its texts are drawn in
// the narrow dialog text face of the same cell, whose letters are the width
// of the Windows dialog font's (base units 6 x 13 at 8 points); a face that
// is installed is drawn as named.
TEST_F(DialogTest, TextsOfAMissingWindowsFaceAreDrawnNarrowInTheDialogsOwnUnits)
{
    struct Case {
        const char* face;
        int points;
        const char* drawn;
    } const cases[] = {
        {"MS Sans Serif", 8, "DejaVu Sans Condensed"},
        {"Helv", 8, "DejaVu Sans Condensed"},
        {"Arial", 10, "DejaVu Sans Condensed"},
        {"DejaVu Sans Mono", 8, "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        DialogTemplate t;
        t.name = "FACEDLG";
        t.font = c.face;
        t.font_size = c.points;
        t.cx = 100;
        t.cy = 40;
        t.items = {{kEdit, "STATIC", "Thermal Round", 4, 4, 90, 9, SS_LEFT}};
        // Takes the template itself, so nothing is registered and each pass can use the same name.
        HWND d = CreateDialogIndirectParam(nullptr, &t, nullptr, quiet_proc, 0);
        ASSERT_NE(d, nullptr);
        HFONT drawn = reinterpret_cast<HFONT>(SendDlgItemMessage(d, kEdit, WM_GETFONT, 0, 0));
        LOGFONT lf{};
        ASSERT_NE(GetObject(drawn, int(sizeof lf), &lf), 0);
        EXPECT_STREQ(lf.lfFaceName, c.drawn);
        // the units: the named face as it resolves, at the template's size
        HFONT named = CreateFont(-(c.points * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
        // The font was made at the template's size in pixels, where adding 36 before dividing by
        // 72 rounds: 8 points give 804 / 72 = 11, and 10 points give 996 / 72 = 13.
        const POINT units = letter_units(named);
        DeleteObject(named);
        RECT r{0, 0, 4, 8};
        MapDialogRect(d, &r);
        EXPECT_EQ(r.right, units.x);
        EXPECT_EQ(r.bottom, units.y);
        const POINT own = letter_units(drawn);
        EXPECT_EQ(own.y, units.y);  // the same cell: every text row as high as before
        // The exact widths are pinned for the replaced faces at 8 points: the layout counts 7
        // pixels per base unit while the letters average 6. The other rows are left to the general
        // comparisons above.
        if (std::string(c.drawn) != c.face && c.points == 8) {
            EXPECT_EQ(units.x, 7);
            EXPECT_EQ(own.x, 6);
        }
        DestroyWindow(d);
    }
}

// Left, centred and right labels break their lines between words to their
// width, as a person sees them; a label that does not wrap keeps one line.
TEST_F(DialogTest, LabelsBreakTheirLinesBetweenWordsToTheirWidth)
{
    xvfb_test::XvfbTempDir tmp;
    struct Case {
        DWORD style;
        bool second_line;
    } const cases[] = {{SS_LEFT, true}, {SS_CENTER, true}, {SS_RIGHT, true}, {SS_LEFTNOWORDWRAP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        DialogTemplate t;
        t.name = "WRAPDLG";
        t.cx = 100;
        t.cy = 40;
        // The text is longer than 60 units, and the height of 18 leaves room for two rows of 8, so
        // a broken line has a visible second row to land in.
        t.items = {{kEdit, "STATIC", "alpha beta gamma delta epsilon zeta", 4, 4, 60, 18, c.style}};
        HWND d = CreateDialogIndirectParam(nullptr, &t, nullptr, quiet_proc, 0);
        ASSERT_NE(d, nullptr);
        ShowWindow(d, SW_SHOW);
        const std::string png = tmp.file("wrap.png");
        ASSERT_TRUE(window_image_save(d, png.c_str()));
        RECT frame{}, label{};
        GetWindowRect(d, &frame);
        GetWindowRect(GetDlgItem(d, kEdit), &label);
        // The row's height serves twice below, as the crop's offset from the label's top and as
        // its height. With a cell of 13 the crop covers rows 13 to 25, the second line.
        const POINT row = letter_units(reinterpret_cast<HFONT>(SendDlgItemMessage(d, kEdit, WM_GETFONT, 0, 0)));
        // the darkest grey of the label's second text row (1: white)
        const std::string cmd = "convert '" + png + "' -crop " + std::to_string(label.right - label.left) + "x" +
                                std::to_string(row.y) + "+" + std::to_string(label.left - frame.left) + "+" +
                                std::to_string(label.top - frame.top + row.y) +
                                " +repage -colorspace gray -format '%[fx:minima]' info:";
        FILE* f = popen(cmd.c_str(), "r");
        ASSERT_NE(f, nullptr);
        double darkest = -1;
        const int got = std::fscanf(f, "%lf", &darkest);
        pclose(f);
        DestroyWindow(d);
        // Without a number from convert the case cannot be judged. The pipe and the window are
        // already closed at this point, so leaving here keeps nothing open.
        if (got != 1)
            GTEST_SKIP() << "ImageMagick's convert reads no picture here";
        // Below half brightness there is ink in the second row. The style that does not wrap
        // leaves that row to the background, which is light.
        EXPECT_EQ(darkest < 0.5, c.second_line) << darkest;
    }
}

namespace {

// The colour of a pixel of a control's face in the dialog's picture, at a
// point of the control's window.
long face_pixel(HWND d, const std::string& png, int id, int x, int y)
{
    RECT frame{}, c{};
    GetWindowRect(d, &frame);
    GetWindowRect(GetDlgItem(d, id), &c);
    return xvfb_test::xvfb_pixel(png, int(c.left - frame.left) + x, int(c.top - frame.top) + y);
}

}  // namespace

// Faces show the state a person acts on: a disabled check box stands grey,
// the focused push button is drawn as the default (Return presses it) with
// a dotted focus mark, and a focused list combo shows its choice lit.
TEST_F(DialogTest, FacesShowDisabledBoxesTheFocusAndTheDefaultReturnPresses)
{
    xvfb_test::XvfbTempDir tmp;
    DialogTemplate t;
    t.name = "FACESDLG";
    t.cx = 160;
    t.cy = 80;
    // The two boxes have no text and differ in WS_DISABLED, so the same point in each compares
    // their states. The id kRadioA is simply borrowed for the enabled one.
    t.items = {{kCheck, "BUTTON", "", 10, 10, 12, 10, WS_TABSTOP | BS_AUTOCHECKBOX | WS_DISABLED},
               {kRadioA, "BUTTON", "", 30, 10, 12, 10, WS_TABSTOP | BS_AUTOCHECKBOX},
               {kCombo, "COMBOBOX", "", 50, 8, 60, 60, WS_TABSTOP | CBS_DROPDOWNLIST},
               {IDOK, "BUTTON", "OK", 10, 50, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
               {IDCANCEL, "BUTTON", "Cancel", 80, 50, 50, 14, WS_TABSTOP}};
    HWND d = CreateDialogIndirectParam(nullptr, &t, nullptr, quiet_proc, 0);
    ASSERT_NE(d, nullptr);
    SendDlgItemMessage(d, kCombo, CB_ADDSTRING, 0, LPARAM("Top"));
    SendDlgItemMessage(d, kCombo, CB_SETCURSEL, 0, 0);
    ShowWindow(d, SW_SHOW);
    // Moves the focus before taking the picture, since both the default button and the lit choice
    // depend on it.
    auto picture = [&](HWND focus, const char* name) {
        SetFocus(focus);
        const std::string png = tmp.file(name);
        EXPECT_TRUE(window_image_save(d, png.c_str()));
        return png;
    };
    RECT ok{}, cancel{};
    GetClientRect(GetDlgItem(d, IDOK), &ok);
    GetClientRect(GetDlgItem(d, IDCANCEL), &cancel);
    // the focus on Cancel: Cancel has the default's inner ring and the mark
    std::string png = picture(GetDlgItem(d, IDCANCEL), "cancel.png");
    // This first pixel also serves as the probe for whether pictures can be read at all, so the
    // later ones need no such check.
    const long disabled_box = face_pixel(d, png, kCheck, 6, 6);
    if (disabled_box < 0)
        GTEST_SKIP() << "ImageMagick's convert reads no picture here";
    EXPECT_EQ(disabled_box, 0xD4D0C8) << "a disabled box is drawn as an enabled one";
    EXPECT_EQ(face_pixel(d, png, kRadioA, 6, 6), 0xFFFFFF);
    // One pixel in from the left edge, at half height, lies the inner ring of a default button.
    // The focused Cancel has it, and OK shows the plain face there despite its BS_DEFPUSHBUTTON.
    EXPECT_EQ(face_pixel(d, png, IDCANCEL, 1, int(cancel.bottom) / 2), 0x404040);
    EXPECT_EQ(face_pixel(d, png, IDOK, 1, int(ok.bottom) / 2), 0xD4D0C8);
    const long mark_a = face_pixel(d, png, IDCANCEL, 3, int(cancel.bottom) / 2);
    const long mark_b = face_pixel(d, png, IDCANCEL, 3, int(cancel.bottom) / 2 + 1);
    // Of two neighbouring pixels on a dotted line exactly one is black, whichever dot comes first.
    // A solid line or no line at all would fail.
    EXPECT_TRUE((mark_a == 0) != (mark_b == 0)) << std::hex << mark_a << " " << mark_b;
    EXPECT_EQ(face_pixel(d, png, kCombo, 3, 10), 0xFFFFFF);
    // the focus on the combo: OK is the default again, the choice lit
    png = picture(GetDlgItem(d, kCombo), "combo.png");
    // The combo is no push button, so the default returns to the one the template marks, and the
    // ring moves from Cancel to OK.
    EXPECT_EQ(face_pixel(d, png, IDOK, 1, int(ok.bottom) / 2), 0x404040);
    EXPECT_EQ(face_pixel(d, png, IDCANCEL, 1, int(cancel.bottom) / 2), 0xD4D0C8);
    EXPECT_EQ(face_pixel(d, png, kCombo, 30, 12), 0x000080);
    DestroyWindow(d);
}

// Dialog texts are drawn with their face's grey levels, as a desktop draws
// them: a label's letters hold many shades between ink and the face, its
// darkest pixels near black.
TEST_F(DialogTest, LabelsAreDrawnWithTheirFacesGreyLevels)
{
    xvfb_test::XvfbTempDir tmp;
    DialogTemplate t;
    t.name = "GREYDLG";
    t.cx = 120;
    t.cy = 40;
    t.items = {{kEdit, "STATIC", "Thru Hole Bottom", 4, 4, 100, 10, SS_LEFT}};
    HWND d = CreateDialogIndirectParam(nullptr, &t, nullptr, quiet_proc, 0);
    ASSERT_NE(d, nullptr);
    ShowWindow(d, SW_SHOW);
    const std::string png = tmp.file("grey.png");
    ASSERT_TRUE(window_image_save(d, png.c_str()));
    RECT frame{}, label{};
    GetWindowRect(d, &frame);
    GetWindowRect(GetDlgItem(d, kEdit), &label);
    // the shades of the label's pixels, as "count: (r,g,b)" lines of a histogram
    const std::string cmd = "convert '" + png + "' -crop " + std::to_string(label.right - label.left) + "x" +
                            std::to_string(label.bottom - label.top) + "+" + std::to_string(label.left - frame.left) +
                            "+" + std::to_string(label.top - frame.top) +
                            " +repage -colorspace gray -format %c histogram:info:-";
    FILE* f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // lines counts what convert printed at all and shades the entries in the middle range, so an
    // absent picture can be told from a label without grey levels.
    int shades = 0, lines = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        ++lines;
        int r = -1, g = -1, b = -1;
        const char* open = std::strchr(line, '(');
        // Each histogram line stands for one distinct colour, so this counts shades and not
        // pixels. The picture is grey, so the first channel is enough. The bounds leave out the
        // ink at the dark end and the face at the light end, where 0xD4D0C8 is far above 0xB0.
        if (open && std::sscanf(open, "(%d,%d,%d", &r, &g, &b) >= 1 && r > 0x30 && r < 0xB0)
            ++shades;
    }
    pclose(f);
    DestroyWindow(d);
    if (lines == 0)
        GTEST_SKIP() << "ImageMagick's convert reads no picture here";
    EXPECT_GE(shades, 6) << "the letters are drawn in ink alone, without the face's grey levels";
}
