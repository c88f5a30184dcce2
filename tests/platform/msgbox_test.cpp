// Message boxes: every button set with each default button, and Escape,
// answered through the test script; batch answers and reporting.
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// A row pairs one button set with the result wanted for each way of answering it. The name is also
// passed as the caption, which is what expect_box matches, so it has to be unique enough to tell
// the rows apart.
struct BoxCase {
    const char* name;
    UINT type;
    // Indexed by the same d that picks the MB_DEFBUTTON flag. A default button beyond the end of
    // the set falls back to the first one: MB_OKCANCEL with MB_DEFBUTTON3 gives IDOK.
    int defaults[3];  // result of Enter with MB_DEFBUTTON1, 2, 3
    int escape;       // 0: Escape does nothing
};

const BoxCase kBoxes[] = {
    {"ok", MB_OK, {IDOK, IDOK, IDOK}, IDOK},
    {"ok cancel", MB_OKCANCEL, {IDOK, IDCANCEL, IDOK}, IDCANCEL},
    {"abort retry ignore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
    {"yes no cancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {"yes no", MB_YESNO, {IDYES, IDNO, IDYES}, 0},
    {"retry cancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL, IDRETRY}, IDCANCEL},
};

class BoxTest : public UiTest {};

// Each row is answered four times, three times by its default button and once by Escape. The
// script entry is queued before the call because MessageBox does not return until it has been
// answered.
TEST_F(BoxTest, DefaultButtonAndEscapeGiveThePlatformsResults)
{
    const UINT defbutton[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
    for (const BoxCase& c : kBoxes) {
        for (int d = 0; d < 3; ++d) {
            expect_box(c.name, kDefaultButton);
            EXPECT_EQ(MessageBox(nullptr, "text", c.name, c.type | defbutton[d] | MB_TASKMODAL), c.defaults[d])
                << c.name << " default " << d + 1;
        }
        expect_box(c.name, kEscape);
        EXPECT_EQ(MessageBox(nullptr, "text", c.name, c.type | MB_ICONQUESTION), c.escape) << c.name;
        if (!c.escape) {  // the box stays open: a script that presses Escape there is wrong
            EXPECT_NE(unexpected_report().find("Escape does nothing"), std::string::npos) << c.name;
        }
        // Starts the next row with a clean script; the rows where Escape does nothing have just
        // left an unexpected-box report behind.
        test_begin();
    }
}

// Answers are given in the order the boxes appear. The first entry matches a caption, the second
// matches only the text, since that box's caption is "Save".
TEST_F(BoxTest, ScriptPressesANamedButtonAndFindsTheBoxByCaptionOrText)
{
    expect_box("Delete layer?", IDNO);
    expect_box("already exists", IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Layer 3 is not empty.", "Delete layer?", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "out.gbr already exists.", "Save", MB_YESNOCANCEL), IDYES);
    // The log ends each line with the numeric button ID: 7 is IDNO and 6 is IDYES.
    EXPECT_EQ(ui_log_text(), "box \"Delete layer?\": Layer 3 is not empty. -> 7\n"
                             "box \"Save\": out.gbr already exists. -> 6\n");
}

// No expect_box comes first, so the box has no answer. It returns 0, which is no button's ID, and
// leaves a report that is read here before test_begin.
TEST_F(BoxTest, UnexpectedBoxFailsTheTestAndReturnsZero)
{
    EXPECT_EQ(MessageBox(nullptr, "Disk full", "Error", MB_OK | MB_ICONHAND), 0);
    EXPECT_EQ(unexpected_report(), "unexpected box \"Error\": Disk full");
    test_begin();
}

// What owner_proc sees while the box is up. It is a global because a window procedure has no other
// route back to the test, which must reset it before creating the window.
struct OwnerLog {
    int cancel_modes = 0;
    int clicks = 0;
    int posted = 0;
    bool timer_ran = false;
    bool disabled_in_box = false;
    bool focus_in_box = false;
};
OwnerLog owner_log;

// Counts what reaches the owner. WM_CANCELMODE is counted and still goes on to DefWindowProc,
// which releases the mouse capture; returning 0 there would leave the capture in place.
LRESULT owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CANCELMODE:
        ++owner_log.cancel_modes;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        ++owner_log.clicks;
        return 0;
    case WM_USER + 1:
        ++owner_log.posted;
        return 0;
    case WM_TIMER: {
        // Stopped on its first tick, so the owner's state is sampled once, while the box's own
        // message loop is dispatching.
        KillTimer(h, wp);
        owner_log.timer_ran = true;
        owner_log.disabled_in_box = !IsWindowEnabled(h);
        char caption[32] = "";
        // The focus should be on a button inside the box, so the button's parent is the box and
        // its caption is "Question".
        GetWindowText(GetParent(GetFocus()), caption, sizeof caption);
        owner_log.focus_in_box = std::string(caption) == "Question";
        return 0;
    }
    }
    return DefWindowProc(h, msg, wp, lp);
}

TEST_F(BoxTest, BoxIsModalOverItsOwnerWhileMessagesAndTimersRun)
{
    owner_log = OwnerLog();
    WNDCLASS wc;
    wc.lpfnWndProc = owner_proc;
    wc.lpszClassName = "BoxOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("BoxOwner", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
    SetFocus(owner);
    SetCapture(owner);
    input_mouse(owner, WM_LBUTTONDOWN, 10, 10);  // clicks already queued when the box comes up
    input_mouse(owner, WM_LBUTTONUP, 10, 10);
    PostMessage(owner, WM_USER + 1, 0, 0);
    SetTimer(owner, 7, 10, nullptr);
    // Moves the clock past the timer's 10 ms period, so the timer is already due when the box
    // starts to pump messages.
    clock_advance(20);
    expect_box("Question", IDNO);
    EXPECT_EQ(MessageBox(owner, "Go on?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_GE(owner_log.cancel_modes, 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(owner_log.posted, 1);
    EXPECT_TRUE(owner_log.timer_ran);
    EXPECT_TRUE(owner_log.disabled_in_box);
    EXPECT_TRUE(owner_log.focus_in_box);
    // The two clicks queued before the box must be dropped, while the posted message queued after
    // them is still delivered once.
    EXPECT_EQ(owner_log.clicks, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
}

// A field checked as it loses the focus: a box shown from there keeps the
// dialog open, although the OK click that moved the focus caused it.
constexpr int kField = 300;
std::vector<std::string> field_log;

// Checks the field when it loses the focus and ends the dialog on OK. The text is read for every
// command, so both branches work on the current value: "x" converts to 0 and raises the box, "12"
// passes and becomes the dialog's result.
LRESULT validating_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp), code = HIWORD(wp);
    char buf[32] = "";
    GetDlgItemText(d, kField, buf, sizeof buf);
    if (id == kField && code == EN_KILLFOCUS) {
        field_log.push_back(std::string("check ") + buf);
        if (std::atoi(buf) <= 0) {
            MessageBox(d, "Enter a positive number.", "Width", MB_OK | MB_ICONEXCLAMATION);
            // Returns the user to the field to correct it; the scripted call checks for this
            // before typing again.
            SetFocus(GetDlgItem(d, kField));
        }
    }
    if (id == IDOK && code == BN_CLICKED) {
        field_log.push_back("ok");
        EndDialog(d, std::atoi(buf));
    }
    return TRUE;
}

TEST_F(BoxTest, BoxDuringFieldValidationKeepsTheDialogOpenAndTheFocusOnTheField)
{
    field_log.clear();
    DialogTemplate t;
    t.name = "WIDTHDLG";
    t.items = {{kField, "EDIT", "", 5, 5, 60, 12, WS_TABSTOP},
               {IDOK, "BUTTON", "OK", 5, 25, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    register_dialog_template(t);
    bool field_focused = false;
    // The first OK click takes the focus from the field holding "x", which raises the box. The
    // dialog must survive that click, so the script can type "12" and click OK again.
    expect_dialog("WIDTHDLG", {ui::type(kField, "x"), ui::click(IDOK),
                               ui::call([&](HWND d) { field_focused = GetFocus() == GetDlgItem(d, kField); }),
                               ui::type(kField, "12"), ui::click(IDOK)});
    expect_box("positive number", IDOK);
    EXPECT_EQ(DialogBoxParam(nullptr, "WIDTHDLG", nullptr, validating_proc, 0), 12);
    EXPECT_TRUE(field_focused);
    // There is one "ok" only: the click interrupted by the box never arrives as BN_CLICKED.
    EXPECT_EQ(field_log, (std::vector<std::string>{"check x", "check 12", "ok"}));
}

// In batch mode no script is needed. The default button answers, here IDNO through MB_DEFBUTTON2,
// and only the error icon changes the exit status from 0 to 1.
TEST(BoxBatch, BatchAnswersTheDefaultReportsOnStandardErrorAndErrorBoxesSetTheExitStatus)
{
    batch_begin();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Keep going?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(exit_status(), 0);
    EXPECT_EQ(MessageBox(nullptr, "Cannot open x.pcb", "Error", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question: Keep going?\nError: Cannot open x.pcb\n");
    EXPECT_EQ(exit_status(), 1);
    test_begin();
}

}  // namespace
