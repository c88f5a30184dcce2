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
#include "stacked_dialogs.h"

namespace {

using namespace plat;

HWND mi_main = nullptr;
bool mi_inner_is_box = false;

// A click (press and release) on a control of another window, as the
// display posts it: to the control at its centre.
void mi_click(HWND ctl)
{
    RECT r{};
    GetClientRect(ctl, &r);
    input_mouse(ctl, WM_LBUTTONDOWN, r.right / 2, r.bottom / 2);
    input_mouse(ctl, WM_LBUTTONUP, r.right / 2, r.bottom / 2);
}

LRESULT mi_main_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

class ModalInputTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        stacked::register_dialogs();
        stacked::state().on_open = [](HWND outer) {
            // a person's click on Cancel arrives while the window opened
            // next runs: it waits in the queue for that window's loop
            mi_click(GetDlgItem(outer, IDCANCEL));
            if (mi_inner_is_box)
                MessageBox(mi_main, "Map the layers?", "Mapping", MB_OK);
            else
                stacked::open_mapping(mi_main);
        };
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
        stacked::state().outer_cancels = 0;
        stacked::state().outer_was_disabled = false;
        bool back_active = false;
        expect_dialog("STACKED_OUTER", {ui::click(stacked::kOpen), ui::call([&](HWND d) {
                                       back_active = IsWindowEnabled(d) && GetActiveWindow() == d;
                                   }),
                                   ui::click(IDOK)});
        if (box)
            expect_box("Map the layers?", kDefaultButton);
        else
            expect_dialog("STACKED_INNER", {ui::click(IDOK)});
        EXPECT_EQ(DialogBoxParam(nullptr, "STACKED_OUTER", mi_main, stacked::outer_proc, 0), IDOK);
        EXPECT_EQ(stacked::state().outer_cancels, 0) << "the click on Cancel beneath acted when the window over it closed";
        if (!box)
            EXPECT_TRUE(stacked::state().outer_was_disabled);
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
        stacked::state().list_ends_on_double = c.ends_on_double;
        stacked::state().beneath_clicks = 0;
        stacked::state().list_result = -1;
        std::vector<UiAction> on_list;
        for (UINT m : c.on_list)
            on_list.push_back(ui::mouse(stacked::kRows, m, 20, 22));
        std::vector<UiAction> outer = {ui::click(stacked::kPick)};
        // the point of the list's second row, in the button's client area
        // (the list box, with its border, lies 10 and 5 pixels into it)
        const POINT row{10 + 1 + 20, 5 + 1 + 22};
        for (UINT m : c.beneath)
            outer.push_back(ui::mouse(stacked::kBeneath, m, int(row.x), int(row.y)));
        outer.push_back(ui::call(
            [&](HWND) { EXPECT_EQ(stacked::state().beneath_clicks, 0) << "the button beneath was pressed"; }));
        // a click of its own, after the double-click time, presses it
        outer.push_back(ui::advance(600));
        outer.push_back(ui::call([&](HWND) { mi_click(GetDlgItem(stacked::state().outer, stacked::kBeneath)); }));
        outer.push_back(ui::call([&](HWND) { EXPECT_EQ(stacked::state().beneath_clicks, 1); }));
        outer.push_back(ui::click(IDOK));
        expect_dialog("STACKED_OUTER", outer);
        expect_dialog("STACKED_LIST", on_list);
        EXPECT_EQ(DialogBoxParam(nullptr, "STACKED_OUTER", mi_main, stacked::outer_proc, 0), IDOK);
        EXPECT_EQ(stacked::state().list_result, stacked::kPicked + 1);
    }
}

}  // namespace
