// The message queue: peeking with ranges and filters, removal, the quit
// message ending loops (also from inside a modal dialog), the test clock
// and timers, and the message-filter hook.
#include <algorithm>
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// Log shared by the window procedure and the timer callback. Messages are written in decimal as
// "message:wParam", so WM_USER (0x400) with 1 reads "1024:1".
std::vector<std::string> handled;

LRESULT recording_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_USER || msg == WM_TIMER || msg == WM_COMMAND)
        handled.push_back(std::to_string(msg) + ":" + std::to_string(wp));
    if (msg == WM_COMMAND && wp == 99)
        PostQuitMessage(7);
    return DefWindowProc(h, msg, wp, lp);
}

class QueueTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        handled.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = recording_proc;
        wc.lpszClassName = "Recorder";
        RegisterClass(&wc);
        a = CreateWindow("Recorder", "a", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        b = CreateWindow("Recorder", "b", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    HWND a = nullptr, b = nullptr;
};

TEST_F(QueueTest, PeekHonoursRangesWindowsAndRemoval)
{
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(b, WM_USER + 5, 2, 0);
    PostMessage(a, WM_KEYDOWN, VK_F1, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));  // still there
    EXPECT_EQ(m.message, WM_KEYDOWN);
    // The window filter skips a's older WM_USER + 1 and takes b's message, though it was posted
    // second. The range 0, 0 sets no limit on the message number.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 5);
    EXPECT_FALSE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_LT(GetKeyState(VK_F1), 0);  // the key state follows what the program took
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

// WM_USER 2 is still queued when command 99 calls PostQuitMessage, yet it is handled before the
// loop ends: the quit waits until the posted messages have run out. The log shows it, with 273 for
// WM_COMMAND between the two 1024 entries.
TEST_F(QueueTest, QuitEndsTheLoopAfterEarlierMessagesWithItsCode)
{
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(a, WM_COMMAND, 99, 0);
    PostMessage(a, WM_USER, 2, 0);
    MSG m;
    // GetMessage returns zero for WM_QUIT but still fills m, which is why the exit code can be
    // read from m.wParam after the loop.
    while (GetMessage(&m, nullptr, 0, 0))
        DispatchMessage(&m);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(handled, (std::vector<std::string>{"1024:1", "273:99", "1024:2"}));
}

TEST_F(QueueTest, QuitInsideAModalDialogEndsTheDialogAndTheOuterLoop)
{
    DialogTemplate t;
    t.name = "QUITDLG";
    t.items = {{IDOK, "BUTTON", "OK", 5, 5, 40, 14, WS_TABSTOP}};
    register_dialog_template(t);
    // The first step posts the quit while the dialog's loop runs; the second fails the test if the
    // dialog outlives it.
    expect_dialog("QUITDLG", {ui::call([](HWND) { PostQuitMessage(3); }), ui::call([](HWND) { ADD_FAILURE(); })});
    auto proc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return FALSE; };
    EXPECT_EQ(DialogBoxParam(nullptr, "QUITDLG", a, proc, 0), IDCANCEL);
    MSG m;
    // The dialog's loop must not swallow the quit: the next GetMessage outside it still returns
    // zero, with the same code 3.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(unused_expectations().size(), 0u);
}

TEST_F(QueueTest, QuitIsTakenWhateverTheRange)
{
    PostMessage(a, WM_USER, 1, 0);
    PostQuitMessage(4);
    // -1 as the window filter asks for messages that belong to the thread rather than to a window.
    HWND threads = reinterpret_cast<HWND>(std::intptr_t(-1));
    // The rows share one queue, so their order matters. The two PM_NOREMOVE rows leave the quit
    // pending, the WM_USER row takes the posted message, the mouse row then takes the quit, and
    // the last row finds nothing left.
    struct {
        HWND filter;
        UINT first, last, remove, want;  // want 0: nothing
    } rows[] = {
        {nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE, WM_QUIT},  // the range does not hide it
        {threads, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE, WM_QUIT},
        {a, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE, 0},  // no window's message
        {nullptr, WM_USER, WM_USER, PM_REMOVE, WM_USER},  // posted messages of the range come first
        {nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE, WM_QUIT},
        {nullptr, 0, 0, PM_REMOVE, 0},  // taken once
    };
    for (auto r : rows) {
        MSG m;
        EXPECT_EQ(PeekMessage(&m, r.filter, r.first, r.last, r.remove), r.want != 0);
        if (r.want) {
            EXPECT_EQ(m.message, r.want);
        }
    }
}

TEST_F(QueueTest, WaitMessageEndsOnlyForWhatWasPostedSinceTheLastLook)
{
    PostMessage(a, WM_USER, 1, 0);
    EXPECT_TRUE(WaitMessage());  // new since the program last looked
    // A loop waiting for input beside a message it has already seen ends
    // instead of spinning: nothing new can come, which is a failure in a test.
    int waits = 0;
    MSG m;
    // The peek finds no key but counts as a look at the queued WM_USER, so WaitMessage has nothing
    // new and returns false before the body runs once. The limit of 100 keeps a wait that wrongly
    // succeeds from looping forever.
    while (!PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) && WaitMessage() && waits < 100)
        ++waits;
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(unexpected_report(), "message loop idle with nothing to wait for");
    test_begin();
}

TEST_F(QueueTest, TimersFireOnlyAsTheTestClockAdvances)
{
    EXPECT_EQ(SetTimer(a, 100, 1000, nullptr), 100u);
    DWORD start = GetTickCount();
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    clock_advance(999);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    clock_advance(1);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 100u);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // From 1000 to 4500 the timer falls due at 2000, 3000 and 4000, and these merge into one
    // WM_TIMER.
    Sleep(3500);  // waiting is time passing: one message however many periods went by
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&m);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // One entry, not two: the first WM_TIMER was taken from the queue but not dispatched.
    EXPECT_EQ(handled, (std::vector<std::string>{"275:100"}));
    KillTimer(a, 100);
    clock_advance(5000);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

// Logs a form of its own, so the test can tell a direct call from a WM_TIMER that reached a window
// procedure.
void count_timer(HWND, UINT, UINT_PTR id, DWORD) { handled.push_back("proc:" + std::to_string(id)); }

TEST_F(QueueTest, ThreadTimerCallsItsProcedureWhenDispatched)
{
    // With no window the id passed in is ignored and a new one is returned, so the expected text
    // is built from the result.
    UINT_PTR id = SetTimer(nullptr, 0, 50, count_timer);
    EXPECT_NE(id, 0u);
    clock_advance(50);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&m);
    EXPECT_EQ(handled, (std::vector<std::string>{"proc:" + std::to_string(id)}));
}

// Kept at namespace scope because filter_hook needs the handle to pass on what it does not take.
HHOOK hook = nullptr;
std::vector<UINT> filtered;

// Takes F1 presses meant for a dialog and passes the rest down the chain. For this kind of hook lp
// points to the MSG, and a nonzero result means the message has been dealt with.
LRESULT filter_hook(int code, WPARAM wp, LPARAM lp)
{
    const MSG* m = reinterpret_cast<const MSG*>(lp);
    if (code == MSGF_DIALOGBOX && m->message == WM_KEYDOWN && m->wParam == WPARAM(VK_F1)) {
        filtered.push_back(m->message);
        return 1;  // taken: the dialog never sees it
    }
    return CallNextHookEx(hook, code, wp, lp);
}

TEST_F(QueueTest, MessageFilterHookSeesDialogMessagesFirst)
{
    filtered.clear();
    hook = SetWindowsHookEx(WH_MSGFILTER, filter_hook, nullptr, GetCurrentThreadId());
    DialogTemplate t;
    t.name = "HOOKDLG";
    t.items = {{IDOK, "BUTTON", "OK", 5, 5, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    register_dialog_template(t);
    // F1 goes no further than the hook; Return gets past it and presses the default button, which
    // sends IDOK and ends the dialog.
    expect_dialog("HOOKDLG", {ui::key(VK_F1), ui::key(VK_RETURN)});
    auto proc = [](HWND d, UINT msg, WPARAM wp, LPARAM) -> LRESULT {
        if (msg == WM_COMMAND)
            EndDialog(d, LOWORD(wp));
        return msg == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBoxParam(nullptr, "HOOKDLG", nullptr, proc, 0), IDOK);
    EXPECT_EQ(filtered, (std::vector<UINT>{WM_KEYDOWN}));
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(QueueTest, InvalidatedVisibleWindowGetsPaintUntilValidated)
{
    // Showing the window brings its own paint, which the loop clears so that the rectangle below
    // is the whole update region.
    ShowWindow(a, SW_SHOW);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);  // default processing validates
    RECT r{10, 10, 20, 20};
    InvalidateRect(a, &r, TRUE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(a, &u, FALSE));
    EXPECT_TRUE(EqualRect(&u, &r));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));  // not removed until validated
    ValidateRect(a, nullptr);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

// A paint that pumps messages (a progress meter inside it) and meanwhile
// has its window invalidated again: the window is not painted inside its
// own paint, through the queue or UpdateWindow, and the invalidation waits
// for the paint in progress to end rather than being lost.
int g_paints = 0;
// Number of WM_PAINT calls now on the stack. g_paint_deepest keeps its peak, so 1 means no paint
// ran inside another.
int g_paint_depth = 0;
int g_paint_deepest = 0;
// Set for one paint only: pumping_paint_proc clears it before it invalidates, or each paint would
// ask for another without end.
bool g_paint_pumps = false;

LRESULT pumping_paint_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_PAINT)
        return DefWindowProc(h, msg, wp, lp);
    ++g_paints;
    g_paint_deepest = std::max(g_paint_deepest, ++g_paint_depth);
    PAINTSTRUCT ps;
    // BeginPaint validates the old update region, so the InvalidateRect below starts a new one
    // that EndPaint must leave in place.
    BeginPaint(h, &ps);
    if (g_paint_pumps) {
        g_paint_pumps = false;
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
        MSG m;
        for (int i = 0; i < 10 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
            DispatchMessage(&m);
    }
    EndPaint(h, &ps);
    --g_paint_depth;
    return 0;
}

TEST_F(QueueTest, AWindowIsNotPaintedInsideItsOwnPaint)
{
    WNDCLASS wc;
    wc.lpfnWndProc = pumping_paint_proc;
    wc.lpszClassName = "PumpingPainter";
    RegisterClass(&wc);
    HWND p = CreateWindow("PumpingPainter", "p", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    g_paints = g_paint_depth = g_paint_deepest = 0;
    g_paint_pumps = true;
    InvalidateRect(p, nullptr, TRUE);
    int dispatched = 0;
    while (dispatched < 20 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&m);
        ++dispatched;
    }
    EXPECT_EQ(g_paint_deepest, 1);
    EXPECT_EQ(g_paints, 2) << "the area invalidated during the paint is painted after it";
    EXPECT_FALSE(GetUpdateRect(p, nullptr, FALSE));
    DestroyWindow(p);
}

// Enabling or disabling a window does not invalidate its client, which its
// program draws; the platform's controls, whose faces show the state,
// repaint themselves.
TEST_F(QueueTest, EnablingInvalidatesControlsOnly)
{
    ShowWindow(a, SW_SHOW);
    HWND button = CreateWindow("BUTTON", "b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20, a, nullptr,
                               nullptr, nullptr);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    // Both windows start enabled, so FALSE comes first to make each call a real change of state.
    for (BOOL enable : {FALSE, TRUE}) {
        EnableWindow(a, enable);
        EXPECT_EQ(IsWindowEnabled(a), enable);
        EXPECT_FALSE(GetUpdateRect(a, nullptr, FALSE)) << enable;
        EnableWindow(button, enable);
        EXPECT_TRUE(GetUpdateRect(button, nullptr, FALSE)) << enable;
        // Without this the region left by disabling would satisfy the check after enabling.
        ValidateRect(button, nullptr);
    }
}

}  // namespace

namespace {

struct WheelSeen {
    HWND at;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<WheelSeen> wheel_seen;

// Records the wheel message and then defers to DefWindowProc, so one turn sent to the child is
// logged twice, first by the child and then by its parent.
LRESULT wheel_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL)
        wheel_seen.push_back({h, msg, wp, lp});
    return DefWindowProc(h, msg, wp, lp);
}

// The wheel goes to the focus window with its turn, keys and screen point;
// a child that leaves it to DefWindowProc passes it on to its parent.
TEST_F(QueueTest, WheelGoesToTheFocusAndUnhandledUpToTheParent)
{
    wheel_seen.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = wheel_proc;
    wc.lpszClassName = "WheelRecorder";
    RegisterClass(&wc);
    HWND top = CreateWindow("WheelRecorder", "top", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
    HWND child = CreateWindow("WheelRecorder", "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 100, top, nullptr, nullptr,
                              nullptr);
    ASSERT_TRUE(top && child);
    SetFocus(child);
    set_key_down(VK_SHIFT, true);
    input_wheel(top, -2 * WHEEL_DELTA, 40, 30);
    // Shift is released before the loop below runs, yet the first turn is expected to carry
    // MK_SHIFT: the keys are read when the wheel input is made.
    set_key_down(VK_SHIFT, false);
    // The point 5, 6 lies outside the child, which starts at 10, 20, but the child has the focus
    // and gets the turn first. The last argument makes the wheel horizontal.
    input_wheel(top, WHEEL_DELTA, 5, 6, true);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    // top is a popup at 100, 50 with no frame, so the points become 140, 80 and 105, 56 on the
    // screen.
    POINT p1{40, 30}, p2{5, 6};
    ClientToScreen(top, &p1);
    ClientToScreen(top, &p2);
    ASSERT_EQ(wheel_seen.size(), 4u);
    // The high word holds the turn and the low word the keys. WORD(-240) is 0xFF10; without the
    // cast a negative turn would spread its sign into the upper bits of a 64-bit WPARAM.
    const WheelSeen want[] = {
        {child, WM_MOUSEWHEEL, (WPARAM(WORD(-240)) << 16) | MK_SHIFT, MAKELPARAM(WORD(p1.x), WORD(p1.y))},
        {top, WM_MOUSEWHEEL, (WPARAM(WORD(-240)) << 16) | MK_SHIFT, MAKELPARAM(WORD(p1.x), WORD(p1.y))},
        {child, WM_MOUSEHWHEEL, WPARAM(120) << 16, MAKELPARAM(WORD(p2.x), WORD(p2.y))},
        {top, WM_MOUSEHWHEEL, WPARAM(120) << 16, MAKELPARAM(WORD(p2.x), WORD(p2.y))},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wheel_seen[i].at, want[i].at) << i;
        EXPECT_EQ(wheel_seen[i].msg, want[i].msg) << i;
        EXPECT_EQ(wheel_seen[i].wp, want[i].wp) << i;
        EXPECT_EQ(wheel_seen[i].lp, want[i].lp) << i;
    }
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(want[0].wp), -240);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(want[0].wp), MK_SHIFT);
}

}  // namespace
