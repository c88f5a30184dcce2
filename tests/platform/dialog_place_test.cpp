// Where dialogs and message boxes appear: the template's position counts
// from the owner's client area, DS_CENTER centres on the screen,
// DS_ABSALIGN takes screen coordinates, a dialog stays on the screen; a
// message box is centred over its owner (on the screen without one), and a
// task-modal box without an owner keeps the program's windows from input.
#include <string>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

RECT dpl_seen{};          // the dialog's or box's window rectangle while it was open
bool dpl_owner_enabled = true;  // the owner's state while the box was open

LRESULT dpl_dialog_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(d, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

bool dpl_open_dialog = false;  // the timer opens a dialog owned by the owner first
std::string dpl_focus_after;  // the caption of the focus's dialog once that dialog had ended

// A timer of the owner fires inside the box's loop and looks at the box.
LRESULT dpl_owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_TIMER) {
        KillTimer(h, wp);
        if (dpl_open_dialog) {
            DialogBoxParam(nullptr, "DPLDLG", h, dpl_dialog_proc, 0);
            char caption[32] = "";
            GetWindowText(GetParent(GetFocus()), caption, sizeof caption);
            dpl_focus_after = caption;
        }
        dpl_owner_enabled = IsWindowEnabled(h) != FALSE;
        GetWindowRect(GetParent(GetFocus()), &dpl_seen);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class DialogPlaceTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        set_screen_size(1024, 768);
        WNDCLASS wc;
        wc.lpfnWndProc = dpl_owner_proc;
        wc.lpszClassName = "DplOwner";
        RegisterClass(&wc);
        owner = CreateWindow("DplOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 600, 400, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    // The window rectangle of the template's dialog, opened over the owner.
    RECT place(int x, int y, DWORD style, HWND over)
    {
        DialogTemplate t;
        t.name = "DPLDLG";
        t.caption = "Placed";
        t.x = x;
        t.y = y;
        t.cx = 200;
        t.cy = 100;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | style;
        t.items = {{IDOK, "BUTTON", "OK", 10, 80, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
        register_dialog_template(t);
        RECT r{};
        expect_dialog("DPLDLG", {ui::call([&](HWND d) { GetWindowRect(d, &r); }), ui::click(IDOK)});
        EXPECT_EQ(DialogBoxParam(nullptr, "DPLDLG", over, dpl_dialog_proc, 0), IDOK);
        return r;
    }
    HWND owner = nullptr;
};

TEST_F(DialogPlaceTest, TemplatePositionAndStylesPlaceTheDialog)
{
    RECT client{};
    GetClientRect(owner, &client);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    RECT probe = place(0, 0, 0, owner);
    const int w = probe.right - probe.left, h = probe.bottom - probe.top;
    ASSERT_GT(w, 200);
    ASSERT_GT(h, 100);
    // the dialog unit of the template's font, from the dialog's own mapping
    RECT unit{0, 0, 40, 80};
    {
        DialogTemplate t;
        t.name = "DPLUNIT";
        t.cx = 50;
        t.cy = 50;
        t.items = {{IDOK, "BUTTON", "OK", 5, 5, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
        register_dialog_template(t);
        expect_dialog("DPLUNIT", {ui::call([&](HWND d) { MapDialogRect(d, &unit); }), ui::click(IDOK)});
        DialogBoxParam(nullptr, "DPLUNIT", nullptr, dpl_dialog_proc, 0);
    }
    const int dx = unit.right / 10, dy = unit.bottom / 10;  // pixels of 4 and 8 dialog units
    struct Case {
        const char* what;
        int x, y;
        DWORD style;
        bool owned;
        POINT expected;
    };
    const Case cases[] = {
        {"no position: centred over the owner", 0, 0, 0, true, POINT{100 + (600 - w) / 2, 50 + (400 - h) / 2}},
        {"no position, no owner: the screen's origin", 0, 0, 0, false, POINT{0, 0}},
        {"at the template's offset in it", 40, 24, 0, true, POINT{origin.x + 10 * dx, origin.y + 3 * dy}},
        {"centred on the screen", 40, 24, DS_CENTER, true, POINT{(1024 - w) / 2, (768 - h) / 2}},
        {"screen coordinates with DS_ABSALIGN", 40, 24, DS_ABSALIGN, true, POINT{10 * dx, 3 * dy}},
        {"screen coordinates without an owner", 40, 24, 0, false, POINT{10 * dx, 3 * dy}},
        {"kept on the screen", 4000, 4000, 0, true, POINT{1024 - w, 768 - h}},
        {"kept on the screen at the top left", -400, -400, 0, false, POINT{0, 0}},
    };
    for (const Case& c : cases) {
        RECT r = place(c.x, c.y, c.style, c.owned ? owner : nullptr);
        EXPECT_EQ(r.left, c.expected.x) << c.what;
        EXPECT_EQ(r.top, c.expected.y) << c.what;
        EXPECT_EQ(r.right - r.left, w) << c.what;
    }
}

TEST_F(DialogPlaceTest, MessageBoxIsCentredOverItsOwnerOrTheScreen)
{
    struct Case {
        const char* what;
        HWND over;
        UINT type;
        POINT centre;
        bool owner_enabled;
    };
    const Case cases[] = {
        {"over its owner", owner, MB_OK, POINT{100 + 300, 50 + 200}, false},
        {"on the screen without an owner", nullptr, MB_OK, POINT{512, 384}, true},
        {"task-modal: the program's windows wait", nullptr, MB_OK | MB_TASKMODAL, POINT{512, 384}, false},
    };
    dpl_open_dialog = false;
    for (const Case& c : cases) {
        dpl_seen = RECT{};
        dpl_owner_enabled = true;
        SetTimer(owner, 5, 10, nullptr);
        clock_advance(20);
        expect_box("Placed box", IDOK);
        EXPECT_EQ(MessageBox(c.over, "Some text\nof two lines", "Placed box", c.type), IDOK) << c.what;
        ASSERT_GT(dpl_seen.right, dpl_seen.left) << c.what << ": the box was not seen";
        EXPECT_NEAR((dpl_seen.left + dpl_seen.right) / 2, c.centre.x, 1) << c.what;
        EXPECT_NEAR((dpl_seen.top + dpl_seen.bottom) / 2, c.centre.y, 1) << c.what;
        EXPECT_EQ(dpl_owner_enabled, c.owner_enabled) << c.what;
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what << ": enabled again";
    }
    // an owner near the screen's corner: the box stays on the screen
    MoveWindow(owner, -300, -200, 400, 300, TRUE);
    dpl_seen = RECT{};
    SetTimer(owner, 5, 10, nullptr);
    clock_advance(20);
    expect_box("Placed box", IDOK);
    MessageBox(owner, "Some text", "Placed box", MB_OK);
    EXPECT_EQ(dpl_seen.left, 0);
    EXPECT_EQ(dpl_seen.top, 0);
}

// A dialog of the (disabled) owner that comes and goes while a task-modal
// box waits gives the activation back to the box, not to the owner: the
// box's button keeps the keys (Enter answers it).
TEST_F(DialogPlaceTest, DialogEndingUnderATaskModalBoxLeavesTheFocusInTheBox)
{
    place(0, 0, 0, owner);  // registers the dialog's template
    dpl_open_dialog = true;
    dpl_focus_after.clear();
    SetFocus(owner);
    SetTimer(owner, 5, 10, nullptr);
    clock_advance(20);
    expect_dialog("DPLDLG", {ui::click(IDOK)});
    expect_box("Placed box", IDOK);
    EXPECT_EQ(MessageBox(nullptr, "File not found", "Placed box", MB_OK | MB_TASKMODAL), IDOK);
    dpl_open_dialog = false;
    EXPECT_EQ(dpl_focus_after, "Placed box");
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
