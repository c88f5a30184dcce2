// Input goes only where the person points: a modal dialog or box opened
// over another dialog, with the main window as its owner, keeps clicks from
// the dialog beneath until it is closed; a click whose press closed a list
// dialog acts with its release on nothing beneath, nor does the second
// click of a double click that closed one. Headless: the mouse messages are
// posted as the display backend posts them.
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

constexpr int kMiOpen = 310, kMiBeneath = 311, kMiList = 312, kMiPickList = 313, kMiPicked = 100;

HWND mi_main = nullptr;
HWND mi_outer = nullptr;
int mi_outer_cancels = 0;
int mi_beneath_clicks = 0;
bool mi_inner_is_box = false;
bool mi_outer_was_disabled = false;
bool mi_list_ends_on_double = false;
int mi_list_result = -1;  // the list dialog ends on a double click, else on the press that selects

void mi_templates()
{
    DialogTemplate outer;
    outer.name = "MI_OUTER";
    outer.caption = "Import";
    outer.cx = 200;
    outer.cy = 120;
    outer.items = {
        {kMiOpen, "BUTTON", "Mapping...", 5, 5, 60, 14, WS_TABSTOP},
        {kMiPickList, "BUTTON", ">>>", 70, 5, 30, 14, WS_TABSTOP},
        {kMiBeneath, "BUTTON", "Beneath", 5, 25, 190, 60, WS_TABSTOP},
        {IDOK, "BUTTON", "OK", 40, 100, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "BUTTON", "Cancel", 110, 100, 50, 14, WS_TABSTOP},
    };
    register_dialog_template(outer);
    DialogTemplate inner;
    inner.name = "MI_INNER";
    inner.caption = "Mapping";
    inner.cx = 80;
    inner.cy = 40;
    inner.items = {{IDOK, "BUTTON", "OK", 5, 20, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    register_dialog_template(inner);
    DialogTemplate list;
    list.name = "MI_LIST";
    list.caption = "Layer List";
    list.cx = 100;
    list.cy = 60;
    list.items = {{kMiList, "LISTBOX", "", 5, 5, 90, 40, WS_TABSTOP | WS_BORDER | LBS_NOTIFY}};
    register_dialog_template(list);
}

// A click (press and release) on a control of another window, as the
// display posts it: to the control at its centre.
void mi_click(HWND ctl)
{
    RECT r{};
    GetClientRect(ctl, &r);
    input_mouse(ctl, WM_LBUTTONDOWN, r.right / 2, r.bottom / 2);
    input_mouse(ctl, WM_LBUTTONUP, r.right / 2, r.bottom / 2);
}

LRESULT mi_inner_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG)
        mi_outer_was_disabled = !IsWindowEnabled(mi_outer);
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
        EndDialog(d, IDOK);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

LRESULT mi_list_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        for (const char* row : {"Top", "Bottom", "Border"})
            SendDlgItemMessage(d, kMiList, LB_ADDSTRING, 0, LPARAM(row));
        // the list lies over the button beneath, as a list dialog opened
        // over a row of the dialog that opened it does
        RECT b{};
        GetWindowRect(GetDlgItem(mi_outer, kMiBeneath), &b);
        RECT l{};
        GetWindowRect(GetDlgItem(d, kMiList), &l);
        RECT w{};
        GetWindowRect(d, &w);
        SetWindowPos(d, nullptr, int(b.left + 10 - (l.left - w.left)), int(b.top + 5 - (l.top - w.top)), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == kMiList) {
        const WORD ends_on = mi_list_ends_on_double ? LBN_DBLCLK : LBN_SELCHANGE;
        if (HIWORD(wp) == ends_on)
            EndDialog(d, kMiPicked + SendDlgItemMessage(d, kMiList, LB_GETCURSEL, 0, 0));
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        EndDialog(d, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

LRESULT mi_outer_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        mi_outer = d;
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kMiPickList:
        mi_list_result = int(DialogBoxParam(nullptr, "MI_LIST", d, mi_list_proc, 0));
        return TRUE;
    case kMiOpen:
        // a person's click on Cancel arrives while the window opened next
        // runs: it waits in the queue for that window's loop
        mi_click(GetDlgItem(d, IDCANCEL));
        // opened, as the program's mapping dialogs are, with the main window as owner
        if (mi_inner_is_box)
            MessageBox(mi_main, "Map the layers?", "Mapping", MB_OK);
        else
            DialogBoxParam(nullptr, "MI_INNER", mi_main, mi_inner_proc, 0);
        return TRUE;
    case kMiBeneath:
        ++mi_beneath_clicks;
        return TRUE;
    case IDOK:
        EndDialog(d, IDOK);
        return TRUE;
    case IDCANCEL:
        ++mi_outer_cancels;
        EndDialog(d, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT mi_main_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

class ModalInputTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mi_templates();
        mi_outer = nullptr;
        mi_outer_cancels = 0;
        mi_beneath_clicks = 0;
        WNDCLASS wc;
        wc.lpfnWndProc = mi_main_proc;
        wc.lpszClassName = "ModalInputMain";
        RegisterClass(&wc);
        mi_main = CreateWindow("ModalInputMain", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_TRUE(mi_main);
    }
};

TEST_F(ModalInputTest, AModalWindowOverAnotherDialogKeepsItsClicksFromThatDialog)
{
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "a message box" : "a dialog");
        mi_inner_is_box = box;
        mi_outer_cancels = 0;
        mi_outer_was_disabled = false;
        bool back_active = false;
        expect_dialog("MI_OUTER", {ui::click(kMiOpen), ui::call([&](HWND d) {
                                       back_active = IsWindowEnabled(d) && GetActiveWindow() == d;
                                   }),
                                   ui::click(IDOK)});
        if (box)
            expect_box("Map the layers?", kDefaultButton);
        else
            expect_dialog("MI_INNER", {ui::click(IDOK)});
        EXPECT_EQ(DialogBoxParam(nullptr, "MI_OUTER", mi_main, mi_outer_proc, 0), IDOK);
        EXPECT_EQ(mi_outer_cancels, 0) << "the click on Cancel beneath acted when the window over it closed";
        if (!box)
            EXPECT_TRUE(mi_outer_was_disabled);
        EXPECT_TRUE(back_active) << "the dialog beneath is enabled and active again";
        EXPECT_TRUE(IsWindowEnabled(mi_main));
    }
}

// The mouse messages of a person's clicks at the list's second row, the
// list dialog lying over the button beneath: what reaches the list box while
// it is there, then what reaches the button beneath once it closed (the
// display sends each event to the window under the pointer).
struct MiGesture {
    const char* name;
    bool ends_on_double;
    std::vector<UINT> on_list;
    std::vector<UINT> beneath;  // at the same point, no time passing
};

TEST_F(ModalInputTest, TheRestOfAClickThatClosedAListActsOnNothingBeneath)
{
    const MiGesture cases[] = {
        {"a press that closes: its release", false, {WM_LBUTTONDOWN}, {WM_LBUTTONUP}},
        {"a press that closes: a double click's second click", false, {WM_LBUTTONDOWN},
         {WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"a press that closes, its release still on the list: the second click", false,
         {WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"a double click that closes: its release", true, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
         {WM_LBUTTONUP}},
    };
    for (const MiGesture& c : cases) {
        SCOPED_TRACE(c.name);
        mi_list_ends_on_double = c.ends_on_double;
        mi_beneath_clicks = 0;
        mi_list_result = -1;
        std::vector<UiAction> on_list;
        for (UINT m : c.on_list)
            on_list.push_back(ui::mouse(kMiList, m, 20, 22));
        std::vector<UiAction> outer = {ui::click(kMiPickList)};
        // the point of the list's second row, in the button's client area
        // (the list box, with its border, lies 10 and 5 pixels into it)
        const POINT row{10 + 1 + 20, 5 + 1 + 22};
        for (UINT m : c.beneath)
            outer.push_back(ui::mouse(kMiBeneath, m, int(row.x), int(row.y)));
        outer.push_back(ui::call([&](HWND) { EXPECT_EQ(mi_beneath_clicks, 0) << "the button beneath was pressed"; }));
        // a click of its own, after the double-click time, presses it
        outer.push_back(ui::advance(600));
        outer.push_back(ui::call([&](HWND) { mi_click(GetDlgItem(mi_outer, kMiBeneath)); }));
        outer.push_back(ui::call([&](HWND) { EXPECT_EQ(mi_beneath_clicks, 1); }));
        outer.push_back(ui::click(IDOK));
        expect_dialog("MI_OUTER", outer);
        expect_dialog("MI_LIST", on_list);
        EXPECT_EQ(DialogBoxParam(nullptr, "MI_OUTER", mi_main, mi_outer_proc, 0), IDOK);
        EXPECT_EQ(mi_list_result, kMiPicked + 1);
    }
}

}  // namespace
