// Misuse the program may commit: messages to handles that are no (longer)
// windows, and controls destroyed by their parent while they notify it.
#include <string>
#include <utility>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

HWND victim = nullptr;  // destroyed by the parent at its next notification

void destroy_victim()
{
    // The global is cleared before the window is destroyed, because destruction can itself send
    // the parent a message such as WM_DELETEITEM. With victim still set, that would start a second
    // destruction inside the first.
    HWND v = victim;
    victim = nullptr;
    DestroyWindow(v);
}

// Destroys the armed control while that control is still inside the call that notifies its parent,
// so the control's code resumes after its own window is gone. With no victim set it behaves as a
// plain window.
LRESULT destroying_parent(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (victim && (msg == WM_COMMAND || msg == WM_NOTIFY || msg == WM_DELETEITEM || msg == WM_MEASUREITEM ||
                   msg == WM_DRAWITEM))
        destroy_victim();
    return DefWindowProc(h, msg, wp, lp);
}

class MisuseTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = destroying_parent;
        wc.lpszClassName = "Destroyer";
        RegisterClass(&wc);
        parent = CreateWindow("Destroyer", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    }
    // Creates a control with identifier 10 and sends it the fill messages of list box, combo box
    // and list view alike, whatever its class, so that those which hold items have some to select
    // or delete.
    HWND make(const char* cls, DWORD style)
    {
        HWND h = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, parent,
                              reinterpret_cast<HMENU>(std::intptr_t(10)), nullptr, nullptr);
        SendMessage(h, LB_ADDSTRING, 0, LPARAM("abc"));
        SendMessage(h, CB_ADDSTRING, 0, LPARAM("abc"));
        char text[] = "x";
        LVITEM it;
        it.mask = LVIF_TEXT;
        it.pszText = text;
        SendMessage(h, LVM_INSERTITEM, 0, LPARAM(&it));
        it.iItem = 1;
        SendMessage(h, LVM_INSERTITEM, 0, LPARAM(&it));
        return h;
    }
    HWND parent = nullptr;
};

TEST_F(MisuseTest, StaleAndBogusHandlesAreNoWindows)
{
    HWND bogus = reinterpret_cast<HWND>(std::uintptr_t(0x12345));
    for (const char* cls : {"EDIT", "LISTBOX", "COMBOBOX", "BUTTON", "STATIC", "SCROLLBAR", WC_LISTVIEW}) {
        HWND gone = make(cls, 0);
        DestroyWindow(gone);
        for (HWND h : {gone, bogus})
            for (UINT m = 0; m < 0x1100; ++m) {
                EXPECT_EQ(SendMessage(h, m, 0, 0), 0);
                EXPECT_FALSE(PostMessage(h, m, 0, 0));
            }
    }
    EXPECT_FALSE(SetTimer(bogus, 1, 10, nullptr));
    EXPECT_FALSE(EndDialog(bogus, 1));
    MSG msg;
    // The message names a handle that is no window, while the dialog argument below is a real one.
    msg.hwnd = bogus;
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(IsDialogMessage(parent, &msg));
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST_F(MisuseTest, ControlDestroyedByItsParentWhileNotifyingLeavesNothingBehind)
{
    const std::pair<const char*, DWORD> kinds[] = {
        {"EDIT", 0},           {"EDIT", ES_MULTILINE},          {"LISTBOX", LBS_NOTIFY},
        {"LISTBOX", LBS_NOTIFY | LBS_MULTIPLESEL},              {"LISTBOX", LBS_OWNERDRAWVARIABLE},
        {"COMBOBOX", CBS_DROPDOWN},                             {"COMBOBOX", CBS_DROPDOWNLIST},
        {"BUTTON", BS_AUTOCHECKBOX}, {"BUTTON", BS_AUTORADIOBUTTON}, {"STATIC", SS_NOTIFY},
        {"SCROLLBAR", 0},      {WC_LISTVIEW, LVS_REPORT}};
    const UINT messages[] = {WM_CHAR,     WM_KEYDOWN,      WM_LBUTTONDOWN, WM_LBUTTONUP,    WM_LBUTTONDBLCLK,
                             WM_SETFOCUS, WM_KILLFOCUS,    WM_PAINT,       WM_SETTEXT,      LB_ADDSTRING,
                             LB_DELETESTRING, LB_RESETCONTENT, CB_SHOWDROPDOWN, BM_CLICK,   LVM_DELETEITEM,
                             LVM_DELETEALLITEMS, LVM_SETITEMSTATE};
    // Each pair of kind and message gets a new control, as the one before may have been destroyed.
    // Nothing is asserted: the test passes by running to the end.
    for (auto [cls, style] : kinds) {
        for (UINT m : messages) {
            HWND h = make(cls, style);
            LVITEM state;
            state.state = state.stateMask = LVIS_SELECTED;
            WPARAM wp = m == WM_CHAR ? 'a' : m == WM_KEYDOWN ? VK_DOWN : m == CB_SHOWDROPDOWN ? 1 : 0;
            LPARAM lp = m == WM_SETTEXT || m == LB_ADDSTRING ? LPARAM("q") : m == LVM_SETITEMSTATE ? LPARAM(&state) : 0;
            // For this message an index of -1 means all items.
            if (m == LVM_SETITEMSTATE)
                wp = WPARAM(-1);
            // Armed only after make has filled the control, since filling can already notify the
            // parent, as with WM_MEASUREITEM for the owner-drawn list.
            victim = h;
            SendMessage(h, m, wp, lp);
            // Disarmed in case the message caused no notification; the control is then still there
            // and is destroyed below. Otherwise that call gets a stale handle.
            victim = nullptr;
            DestroyWindow(h);
        }
    }
}

}  // namespace
