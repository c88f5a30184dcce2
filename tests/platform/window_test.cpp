// Windows: creation and destruction messages, window words, subclassing,
// geometry with frames and menu bars, focus and capture.
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

std::vector<std::string> events;

// Logs life-cycle and focus messages with the window's title, and sizes as "size", wParam and
// width x height. Everything goes on to DefWindowProc.
LRESULT tracing_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    char name[32] = "";
    // GetWindowText itself sends these two messages to the window, so asking for the title while
    // handling them would recurse without end.
    if (msg != WM_GETTEXT && msg != WM_GETTEXTLENGTH)
        GetWindowText(h, name, sizeof name);
    if (msg == WM_CREATE || msg == WM_DESTROY || msg == WM_NCDESTROY || msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        static const std::pair<UINT, const char*> names[] = {{WM_CREATE, "create"}, {WM_DESTROY, "destroy"},
                                                             {WM_NCDESTROY, "ncdestroy"}, {WM_SETFOCUS, "setfocus"},
                                                             {WM_KILLFOCUS, "killfocus"}};
        for (auto [m, n] : names)
            if (m == msg)
                events.push_back(std::string(n) + " " + name);
    }
    if (msg == WM_SIZE)
        events.push_back("size " + std::to_string(wp) + " " + std::to_string(LOWORD(std::uintptr_t(lp))) + "x" +
                         std::to_string(HIWORD(std::uintptr_t(lp))));
    return DefWindowProc(h, msg, wp, lp);
}

class WindowTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        events.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = tracing_proc;
        wc.cbWndExtra = 4;
        wc.lpszClassName = "Korvel";
        RegisterClass(&wc);
    }
    // The id travels in the menu parameter, which CreateWindow reads as a control id only for
    // WS_CHILD windows; for the others it must stay 0, meaning no menu. "korvel" against the
    // registered "Korvel" relies on class names ignoring case.
    HWND make(const char* name, DWORD style, HWND parent = nullptr, int id = 0)
    {
        return CreateWindow("korvel", name, style, 10, 20, 300, 200, parent,
                            reinterpret_cast<HMENU>(std::intptr_t(id)), nullptr, nullptr);
    }
};

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesParentFirstThenChildren)
{
    HWND main = make("main", WS_OVERLAPPEDWINDOW);
    HWND child = make("child", WS_CHILD | WS_VISIBLE, main, 5);
    events.clear();
    EXPECT_TRUE(DestroyWindow(main));
    // A window gets WM_DESTROY before its children and WM_NCDESTROY after them, so a parent can
    // still reach its children in the first and has none left by the last.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy main", "destroy child", "ncdestroy child", "ncdestroy main"}));
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(main));
}

TEST_F(WindowTest, WindowWordsHoldPointersAndTheClassNameIgnoresCase)
{
    HWND main = make("main", WS_OVERLAPPEDWINDOW);
    ASSERT_NE(main, nullptr);
    int record = 0;
    EXPECT_EQ(SetWindowLong(main, 0, LONG_PTR(&record)), 0);
    // A pointer must come back whole from offset 0 even where it is wider than the 4 bytes asked
    // for in cbWndExtra.
    EXPECT_EQ(GetWindowLong(main, 0), LONG_PTR(&record));
    EXPECT_EQ(GetWindowLong(main, 4), 0);  // beyond the 4 extra bytes
    SetWindowLong(main, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLong(main, GWL_USERDATA), 1234);
    // WS_CAPTION is two style bits, so the masked value is compared with the whole constant, not
    // with zero.
    EXPECT_EQ(GetWindowLong(main, GWL_STYLE) & WS_CAPTION, LONG_PTR(WS_CAPTION));
    EXPECT_EQ(FindWindow("KORVEL", "main"), main);
}

// Windows made and destroyed in a mixed order, many more than fit the
// handle table at first: each live one is still found with its own record,
// and none destroyed is found again.
TEST_F(WindowTest, HandlesStayFoundThroughManyCreationsAndDestructions)
{
    std::vector<std::pair<HWND, std::string>> live, gone;
    unsigned seed = 12345;
    // The fixed seed gives the same sequence on each run. The unsigned product wraps by
    // definition, and bits 16 to 30 are used because the low bits of such a generator repeat
    // quickly.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 1500; ++i) {
        std::string name = "w" + std::to_string(i);
        HWND h = make(name.c_str(), WS_POPUP);
        ASSERT_NE(h, nullptr);
        live.emplace_back(h, name);
        if (next() % 3 == 0) {
            // live is never empty here, since this pass has just added a window, so the remainder
            // is defined.
            std::size_t pick = next() % live.size();
            ASSERT_TRUE(DestroyWindow(live[pick].first));
            gone.push_back(live[pick]);
            live.erase(live.begin() + std::ptrdiff_t(pick));
        }
    }
    char text[32];
    for (auto& [h, name] : live) {
        ASSERT_TRUE(IsWindow(h)) << name;
        GetWindowText(h, text, sizeof text);
        EXPECT_EQ(name, text);
    }
    // Checked after the last creation: a handle value given out again to a later window would make
    // IsWindow true here.
    for (auto& [h, name] : gone)
        EXPECT_FALSE(IsWindow(h)) << name;
    for (auto& [h, name] : live)
        DestroyWindow(h);
}

// Reads the old procedure from the window's "previous" property on every message, so the property
// must be set before the next message arrives.
LRESULT subclass_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetProp(h, "previous"));
    if (msg == WM_USER)
        events.push_back("hover");
    return CallWindowProc(previous, h, msg, wp, lp);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedureAndChainsToTheOldOne)
{
    HWND main = make("main", WS_OVERLAPPEDWINDOW);
    HWND button = CreateWindow("BUTTON", "Z", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, main, reinterpret_cast<HMENU>(1310),
                               nullptr, nullptr);
    LONG_PTR old = SetWindowLong(button, GWL_WNDPROC, LONG_PTR(subclass_proc));
    SetProp(button, "previous", reinterpret_cast<void*>(old));
    SendMessage(button, WM_USER, 0, 0);
    SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(events.back(), "hover");
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0);  // a push button has no check state
    SetWindowLong(button, GWL_WNDPROC, old);
    EXPECT_EQ(GetDlgItem(main, 1310), button);
    EXPECT_EQ(GetDlgCtrlID(button), 1310);
}

TEST_F(WindowTest, ClientAreaLosesFrameCaptionAndMenuBar)
{
    HWND main = make("main", WS_OVERLAPPEDWINDOW);
    RECT rc, wr;
    GetClientRect(main, &rc);
    GetWindowRect(main, &wr);
    int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    // The frame takes both sides, but the caption comes off the height only.
    EXPECT_EQ(rc.right, 300 - 2 * frame);
    EXPECT_EQ(rc.bottom, 200 - 2 * frame - caption);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 100, "&File");
    events.clear();
    // Adding the bar takes SM_CYMENU from the client height and so sends WM_SIZE, whose wParam 0
    // means neither minimised nor maximised.
    SetMenu(main, bar);
    GetClientRect(main, &rc);
    EXPECT_EQ(rc.bottom, 200 - 2 * frame - caption - GetSystemMetrics(SM_CYMENU));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().rfind("size 0 ", 0), 0u);
    POINT p{0, 0};
    ClientToScreen(main, &p);
    EXPECT_EQ(p.x, wr.left + frame);
    EXPECT_EQ(p.y, wr.top + frame + caption + GetSystemMetrics(SM_CYMENU));
}

TEST_F(WindowTest, MaximiseFillsTheScreenAndRestoreGoesBack)
{
    HWND main = make("main", WS_OVERLAPPEDWINDOW);
    events.clear();
    ShowWindow(main, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(main));
    RECT rc;
    GetClientRect(main, &rc);
    EXPECT_EQ(rc.right, GetSystemMetrics(SM_CXSCREEN));
    // The 2 is SIZE_MAXIMIZED; minimising below gives 1, SIZE_MINIMIZED, with an empty client
    // area.
    EXPECT_EQ(events.back().rfind("size 2 ", 0), 0u);
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_EQ(events.back(), "size 1 0x0");
    // From minimised the window returns to the rectangle it was created with, 10 to 10 + 300, not
    // to the maximised one before it.
    ShowWindow(main, SW_RESTORE);
    RECT wr;
    GetWindowRect(main, &wr);
    EXPECT_EQ(wr.left, 10);
    EXPECT_EQ(wr.right, 310);
}

TEST_F(WindowTest, FocusMovesWithKillThenSetAndDisablingDropsIt)
{
    HWND main = make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND one = make("one", WS_CHILD | WS_VISIBLE, main, 1);
    HWND two = make("two", WS_CHILD | WS_VISIBLE, main, 2);
    SetFocus(one);
    events.clear();
    // SetFocus returns the window that had the focus, and the loser hears of it before the winner.
    EXPECT_EQ(SetFocus(two), one);
    EXPECT_EQ(events, (std::vector<std::string>{"killfocus one", "setfocus two"}));
    EnableWindow(two, FALSE);  // the disabled window itself loses the focus
    EXPECT_EQ(GetFocus(), nullptr);
    EnableWindow(two, TRUE);
    SetFocus(two);
    EnableWindow(main, FALSE);  // a child keeps it until the activation moves on (a modal dialog's owner)
    EXPECT_EQ(GetFocus(), two);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(SetCapture(two), nullptr);
    EXPECT_EQ(GetCapture(), two);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, MovingTheCursorSendsAMouseMoveToTheWindowUnderIt)
{
    HWND main = make("main", WS_POPUP | WS_VISIBLE);
    SetCursorPos(50, 70);
    MSG m;
    // The range passes over other messages the new visible window may have queued, such as its
    // paint.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(m.hwnd, main);
    // The popup lies at 10, 20 with no frame, so screen 50, 70 is client 40, 50.
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 40);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 50);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 50);
}

}  // namespace
