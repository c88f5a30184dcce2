// The display backend under an X server of its own: windows show what they
// drew, xdotool's mouse and keys arrive as the messages the headless driver
// posts, the menu bar opens popups whose items post WM_COMMAND, and a
// message box over a window keeps clicks from it until it is answered.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "plat/display.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"
#include "stacked_dialogs.h"
#include "xvfb_util.h"

namespace {

using namespace plat;

struct DxtSeen {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<DxtSeen> dxt_seen;
int dxt_box_result = -1;
int dxt_clicks_during_box = 0;
bool dxt_in_box = false;

constexpr UINT kDxtAskBox = WM_USER + 7;
constexpr UINT_PTR kDxtLookTimer = 77;
constexpr UINT_PTR kDxtGiveUpTimer = 78;  // a dialog the person's actions left open is cancelled, and the test fails
// Run once on the active window (a modal dialog the test has opened) by the
// look timer: it starts the person's actions with the dialog's geometry known.
std::function<void(HWND)> dxt_look;
std::string dxt_look_caption;  // the dialog's caption

LRESULT dxt_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all;
        GetClientRect(h, &all);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT r{10, 10, 110, 60};
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    }
    case kDxtAskBox:
        dxt_in_box = true;
        dxt_box_result = MessageBox(h, "Proceed?", "Question", MB_OKCANCEL);
        dxt_in_box = false;
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        if (wp == kDxtLookTimer) {
            KillTimer(h, kDxtLookTimer);
            if (dxt_look)
                dxt_look(FindWindow("#32770", dxt_look_caption.c_str()));
            return 0;
        }
        if (wp == kDxtGiveUpTimer) {
            KillTimer(h, kDxtGiveUpTimer);
            HWND open = FindWindow("#32770", dxt_look_caption.c_str());
            if (open) {
                ADD_FAILURE() << "the person's actions left the dialog open";
                PostMessage(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
            return 0;
        }
        break;
    default:
        break;
    }
    if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
        msg == WM_COMMAND) {
        if (dxt_in_box && msg == WM_LBUTTONDOWN)
            ++dxt_clicks_during_box;
        if (msg != WM_MOUSEMOVE)
            dxt_seen.push_back({msg, wp, lp});
    }
    return DefWindowProc(h, msg, wp, lp);
}

class DisplayX11Test : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        dxt_seen.clear();
        dxt_box_result = -1;
        dxt_look = nullptr;
        dxt_clicks_during_box = 0;
        if (!x.ready())
            GTEST_SKIP() << x.skip_reason();
        setenv("DISPLAY", x.display().c_str(), 1);
        ASSERT_TRUE(display_begin());
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = dxt_proc;
        wc.lpszClassName = "DisplayX11Test";
        RegisterClass(&wc);
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 101, "&New");
        AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Open...");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING, 103, "E&xit");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        HMENU view = CreatePopupMenu();
        HMENU zoom = CreatePopupMenu();
        AppendMenu(zoom, MF_STRING, 201, "&In\t+");
        AppendMenu(zoom, MF_STRING, 202, "&Out\t-");
        AppendMenu(view, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), "&Zoom");
        AppendMenu(view, MF_STRING | MF_CHECKED, 203, "&Status Bar");
        AppendMenu(view, MF_STRING, 204, "&Save");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
        main = CreateWindow("DisplayX11Test", "Display test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                            nullptr, bar, nullptr, nullptr);
        ASSERT_TRUE(main);
        SetFocus(main);
        pump(300);
    }
    void TearDown() override
    {
        display_end();
        UiTest::TearDown();
    }

    // Dispatches what arrives for about ms milliseconds of real time, and
    // shows the windows.
    void pump(int ms)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
            display_flush();
            usleep(5000);
        }
    }
    // Where a client point of the main window is on the screen.
    POINT screen_of(int cx, int cy)
    {
        POINT p{cx, cy};
        ClientToScreen(main, &p);
        return p;
    }
    std::string at(int cx, int cy)
    {
        POINT p = screen_of(cx, cy);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    LPARAM screen_lp(int cx, int cy)
    {
        POINT p = screen_of(cx, cy);
        return MAKELPARAM(WORD(p.x), WORD(p.y));
    }
    // The screen centre of a control of a dialog, as xdotool's "X Y".
    static std::string centre_of(HWND dlg, int id, int dy = 0)
    {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2 + dy);
    }
    // Once the dialog the test opens next is up, the person's xdotool
    // commands (made from its window) run in the background.
    void act_in_dialog(const char* caption, std::function<std::string(HWND)> commands)
    {
        dxt_look_caption = caption;
        dxt_look = [this, commands](HWND dlg) {
            // the person acts once the dialog's window is on the screen
            std::string script = "(xdotool search --sync --onlyvisible --name '^" + dxt_look_caption + "$'; " +
                                 commands(dlg) + ") >/dev/null 2>&1 &";
            EXPECT_EQ(x.run(script), 0);
        };
        SetTimer(main, kDxtLookTimer, 500, nullptr);
        SetTimer(main, kDxtGiveUpTimer, 60000, nullptr);
    }
    bool saw(UINT msg, WPARAM wp, LPARAM lp)
    {
        for (const DxtSeen& s : dxt_seen)
            if (s.msg == msg && s.wp == wp && s.lp == lp)
                return true;
        return false;
    }

    xvfb_test::XvfbSession x{800, 600};
    xvfb_test::XvfbTempDir tmp;
    HWND main = nullptr;
};

TEST_F(DisplayX11Test, ShowsWhatTheWindowDrewAtItsClientArea)
{
    xvfb_test::XvfbTempDir dir;
    std::string shot = dir.file("screen.png");
    ASSERT_TRUE(x.screenshot(shot));
    POINT inside = screen_of(60, 35), outside = screen_of(200, 200);
    EXPECT_EQ(xvfb_test::xvfb_pixel(shot, inside.x, inside.y), 0xFF0000L);
    EXPECT_EQ(xvfb_test::xvfb_pixel(shot, outside.x, outside.y), 0xFFFFFFL);
    // the window draws again after an invalidation of its own
    RECT r{10, 10, 110, 60};
    InvalidateRect(main, &r, TRUE);
    pump(100);
    ASSERT_TRUE(x.screenshot(shot));
    EXPECT_EQ(xvfb_test::xvfb_pixel(shot, inside.x, inside.y), 0xFF0000L);
}

// The pictures sent through memory shared with the server show on the
// screen exactly as the ones sent over the connection do: the whole window,
// and a band of rows changed in its middle, sent alone.
TEST_F(DisplayX11Test, PicturesInSharedMemoryShowAsThoseSentOverTheConnection)
{
    xvfb_test::XvfbTempDir dir;
    HDC dc = GetDC(main);
    RECT client{};
    GetClientRect(main, &client);
    // a colour of its own for every row, and columns in every eighth pixel
    auto paint = [&](int top, int bottom, int shift) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < client.right; x += 8)
                SetPixel(dc, x, y, RGB((y * 7 + shift) & 0xFF, (x * 3) & 0xFF, (y + x + shift) & 0xFF));
    };
    paint(0, client.bottom, 0);
    const bool was = display_shared_memory(true);
    const std::uint64_t shared = display_shared_updates();
    display_flush(true);
    const std::string whole_shared = dir.file("whole-shared.png");
    ASSERT_TRUE(x.screenshot(whole_shared));
    // a band of rows alone, changed and sent as the rows that changed
    paint(150, 170, 90);
    display_flush();
    const std::string band_shared = dir.file("band-shared.png");
    ASSERT_TRUE(x.screenshot(band_shared));
    ASSERT_GE(display_shared_updates(), shared + 2) << "no picture went through shared memory";

    display_shared_memory(false);
    const std::uint64_t sent_shared = display_shared_updates();
    paint(150, 170, 0);
    display_flush(true);
    const std::string whole_sent = dir.file("whole-sent.png");
    ASSERT_TRUE(x.screenshot(whole_sent));
    paint(150, 170, 90);
    display_flush();
    const std::string band_sent = dir.file("band-sent.png");
    ASSERT_TRUE(x.screenshot(band_sent));
    EXPECT_EQ(display_shared_updates(), sent_shared);
    display_shared_memory(was);
    ReleaseDC(main, dc);

    EXPECT_EQ(xvfb_test::xvfb_differing_pixels(whole_shared, whole_sent, "0%"), 0);
    EXPECT_EQ(xvfb_test::xvfb_differing_pixels(band_shared, band_sent, "0%"), 0);
    EXPECT_GT(xvfb_test::xvfb_differing_pixels(whole_shared, band_shared, "0%"), 0) << "the band did not change";
    POINT p = screen_of(40, 160);
    EXPECT_EQ(xvfb_test::xvfb_pixel(band_shared, p.x, p.y), long((160 * 7 + 90) & 0xFF) << 16 | long(120) << 8 |
                                                                 long((160 + 40 + 90) & 0xFF));
}

// A command that polls for input while it draws shows its windows first
// 200 ms after the program stopped waiting, then at most every 100 ms: a
// short redraw shows only its finished picture, not the view it had just
// erased, and pays for no partial picture just before its last.
TEST_F(DisplayX11Test, APollingCommandShowsItsPictureOnlyOnceItRunsLong)
{
    pump(100);
    // idle in the message loop for longer than the showing interval, until
    // a key comes
    ASSERT_EQ(x.run("(sleep 0.3; xdotool key a) >/dev/null 2>&1 &"), 0);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0 && m.message != WM_KEYDOWN) DispatchMessage(&m);
    ASSERT_EQ(m.message, UINT(WM_KEYDOWN));
    const std::uint64_t before = display_updates();
    HDC dc = GetDC(main);
    RECT r{0, 0, 50, 50};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, blue);
    auto poll_for = [&](int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            PeekMessage(&m, main, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE);
            usleep(2000);
        }
    };
    poll_for(20);
    EXPECT_EQ(display_updates(), before) << "shown at the command's first polls";
    poll_for(130);
    EXPECT_EQ(display_updates(), before) << "shown within 200 ms of the wait's end";
    poll_for(150);
    const std::uint64_t first = display_updates();
    EXPECT_GT(first, before) << "a long command never showed its picture";
    // from then on its progress shows every 100 ms
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    poll_for(150);
    EXPECT_GT(display_updates(), first) << "a long command's progress was not shown again";
    ReleaseDC(main, dc);
    DeleteObject(blue);
    DeleteObject(red);
}

// What a person does with xdotool, and the message each must post.
TEST_F(DisplayX11Test, MouseAndKeysArriveAsTheirMessages)
{
    struct Case {
        const char* name;
        std::string action;  // xdotool arguments
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    const Case cases[] = {
        {"left click", "mousemove " + at(30, 40) + " click 1", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40)},
        {"left release", "mousemove " + at(31, 40) + " click 1", WM_LBUTTONUP, 0, MAKELPARAM(31, 40)},
        {"right click", "mousemove " + at(300, 200) + " click 3", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 200)},
        {"double click", "mousemove " + at(100, 100) + " click --repeat 2 --delay 80 1", WM_LBUTTONDBLCLK,
         MK_LBUTTON, MAKELPARAM(100, 100)},
        {"letter key", "key a", WM_KEYDOWN, 'A', 1},
        {"letter as character", "key a", WM_CHAR, 'a', 1},
        {"shifted character", "key shift+b", WM_CHAR, 'B', 1},
        {"function key", "key F5", WM_KEYDOWN, VK_F5, 1},
        {"escape", "key Escape", WM_KEYDOWN, VK_ESCAPE, 1},
        {"arrow", "key Left", WM_KEYDOWN, VK_LEFT, 1},
        {"keypad plus", "key KP_Add", WM_KEYDOWN, VK_ADD, 1},
        // the wheel: its turn in the high word, the keys held in the low, the screen point
        {"wheel away", "mousemove " + at(200, 150) + " click 4", WM_MOUSEWHEEL, WPARAM(WHEEL_DELTA) << 16,
         screen_lp(200, 150)},
        {"wheel towards with ctrl", "mousemove " + at(210, 150) + " keydown ctrl click 5 keyup ctrl", WM_MOUSEWHEEL,
         (WPARAM(WORD(-WHEEL_DELTA)) << 16) | MK_CONTROL, screen_lp(210, 150)},
        {"wheel left with shift", "mousemove " + at(220, 150) + " keydown shift click 6 keyup shift", WM_MOUSEHWHEEL,
         (WPARAM(WORD(-WHEEL_DELTA)) << 16) | MK_SHIFT, screen_lp(220, 150)},
        {"wheel right", "mousemove " + at(230, 150) + " click 7", WM_MOUSEHWHEEL, WPARAM(WHEEL_DELTA) << 16,
         screen_lp(230, 150)},
    };
    for (const Case& c : cases) {
        dxt_seen.clear();
        ASSERT_EQ(x.run("xdotool " + c.action), 0) << c.name;
        pump(250);
        EXPECT_TRUE(saw(c.msg, c.wp, c.lp)) << c.name;
    }
}

// The program's own cursor move (the arrow keys' grid steps) moves the
// pointer the person holds: the next click lands there.
TEST_F(DisplayX11Test, ACursorMovedByTheProgramIsWhereTheNextClickLands)
{
    ASSERT_EQ(x.run("xdotool mousemove " + at(20, 20)), 0);
    pump(250);
    const POINT to = screen_of(150, 120);
    dxt_seen.clear();
    ASSERT_TRUE(SetCursorPos(int(to.x), int(to.y)));
    pump(250);
    ASSERT_EQ(x.run("xdotool click 1"), 0);
    pump(250);
    EXPECT_TRUE(saw(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 120)));
}

TEST_F(DisplayX11Test, MenuBarItemPostsItsCommandAndGreyItemsDoNot)
{
    // the bar's first item sits at the bar's left, just above the client area;
    // the popup opens below it with rows of 18 pixels after a 2-pixel edge
    POINT bar = screen_of(12, -10);
    auto row = [&](int k) { return std::to_string(bar.x + 20) + " " + std::to_string(bar.y + 10 + 2 + 18 * k + 9); };
    std::string open_file = "xdotool mousemove " + std::to_string(bar.x) + " " + std::to_string(bar.y) + " click 1";
    // the popup's tracking runs inside the click's handling: the person's
    // choice must already be on its way
    std::string script = "(sleep 0.6; xdotool mousemove " + row(0) + " click 1) >/dev/null 2>&1 &";
    ASSERT_EQ(x.run(script), 0);
    ASSERT_EQ(x.run(open_file), 0);
    pump(1500);
    EXPECT_TRUE(saw(WM_COMMAND, 101, 0));
    dxt_seen.clear();
    script = "(sleep 0.6; xdotool mousemove " + row(1) + " click 1; sleep 0.3; xdotool key Escape) >/dev/null 2>&1 &";
    ASSERT_EQ(x.run(script), 0);
    ASSERT_EQ(x.run(open_file), 0);
    pump(1800);
    EXPECT_FALSE(saw(WM_COMMAND, 102, 0));
}

// Alt with a menu bar's letter opens that menu; a letter in it picks its
// item, a grey one nothing; the arrows start from the first item, Left and
// Right go to the bar's neighbouring menus and in and out of submenus.
TEST_F(DisplayX11Test, AltMnemonicsOpenTheMenuAndLettersPickItsItems)
{
    struct Case {
        const char* name;
        const char* keys;  // typed once the menu is open
        UINT id;           // the command posted, 0 for none
        const char* open = "alt+f";
    };
    const Case cases[] = {
        {"letter of an item", "n", 101},
        {"letter after an ampersand inside the text", "x", 103},
        {"grey item's letter", "o Escape", 0},
        {"arrows from the first item", "Down Down Return", 103},
        {"a letter no item has", "q Escape", 0},
        {"Right to the bar's next menu, Right into a submenu", "Right Right Return", 201},
        {"Left back to the menu before", "Right Left Return", 101},
        {"Left from the first menu to the last", "Left Down Return", 203},
        {"Escape closes the submenu only", "Right Right Down Escape Down Return", 203},
        {"a letter two items share lights the next of them", "Right s s Return", 204},
        {"a submenu's letter opens it", "Right z o", 202},
        {"Alt alone opens the first menu", "Down Down Return", 103, "alt"},
        {"Alt alone, then the arrows to the next menu", "Right Down Return", 203, "alt"},
    };
    for (const Case& c : cases) {
        dxt_seen.clear();
        std::string script = std::string("(sleep 0.6; xdotool key --delay 120 ") + c.keys + ") >/dev/null 2>&1 &";
        ASSERT_EQ(x.run(script), 0) << c.name;
        ASSERT_EQ(x.run(std::string("xdotool key ") + c.open), 0) << c.name;
        pump(1500);
        bool any = false;
        for (const DxtSeen& m : dxt_seen)
            if (m.msg == WM_COMMAND) {
                any = true;
                EXPECT_EQ(m.wp, WPARAM(c.id)) << c.name;
            }
        EXPECT_EQ(any, c.id != 0) << c.name;
    }
}

// An open popup describes itself on its window: the lit row, then each
// item's state and text with its mnemonic mark and hint.
TEST_F(DisplayX11Test, OpenPopupDescribesItsItemsOnItsWindow)
{
    const std::string dir = tmp.file("");
    std::string script = "(sleep 0.6; xdotool key Right Right; sleep 0.6; for l in 0 1; do "
                         "xprop -notype -id $(xdotool search --name \"^popup menu $l$\") _KORVEL_MENU >>'" +
                         dir + "menu.txt'; done; xdotool key Escape Escape) >/dev/null 2>&1 &";
    ASSERT_EQ(x.run(script), 0);
    ASSERT_EQ(x.run("xdotool key alt+f"), 0);
    pump(2200);
    std::FILE* f = std::fopen((dir + "menu.txt").c_str(), "r");
    ASSERT_TRUE(f) << "no description read";
    std::string text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f))
        text += buf;
    std::fclose(f);
    EXPECT_EQ(text, "_KORVEL_MENU = \"hot 0\\np|&Zoom\\nc|&Status Bar\\n|&Save\"\n"
                    "_KORVEL_MENU = \"hot 0\\n|&In\\t+\\n|&Out\\t-\"\n");
    EXPECT_FALSE(saw(WM_COMMAND, 201, 0));
}

// A drop-down list's box opens its list below it on a click, F4 or Alt+Down;
// a click on an item, the arrows, Home or a letter with Enter choose; Escape
// cancels. The notifications are the ones the headless driver's choice sends.
TEST_F(DisplayX11Test, ComboBoxListDropsDownAndTakesMouseAndKeys)
{
    constexpr int kCombo = 50;
    HWND cb = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 300, 20, 150, 200,
                           main, reinterpret_cast<HMENU>(std::uintptr_t(kCombo)), nullptr, nullptr);
    ASSERT_TRUE(cb);
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta"})
        SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(cb, CB_SETCURSEL, 0, 0);
    pump(200);
    const std::string face = "mousemove " + at(320, 30) + " click 1";
    auto row = [&](int k) { return at(340, 20 + 21 + 1 + 16 * k + 8); };
    struct Case {
        const char* name;
        std::string open;  // xdotool arguments that drop the list
        std::string then;  // and what the person does in it
        int selected;
        std::vector<WORD> codes;  // the box's drop, selection and close notifications
    };
    const std::vector<WORD> chose = {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
    const Case cases[] = {
        {"click on an item", face, "mousemove " + row(2) + " click 1", 2, chose},
        {"arrow and enter", face, "key Up Return", 1, chose},
        {"escape cancels", face, "key Escape", 1, {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
        {"the same item again", face, "key Return", 1, {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}},
        {"F4 and home", "key F4", "key Home Return", 0, chose},
        {"alt+down and a letter", "key alt+Down", "key g Return", 2, chose},
        {"a click elsewhere cancels", face, "mousemove " + at(100, 300) + " click 1", 2,
         {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
    };
    for (const Case& c : cases) {
        dxt_seen.clear();
        std::string script = "(sleep 0.7; xdotool " + c.then + ") >/dev/null 2>&1 &";
        ASSERT_EQ(x.run(script), 0) << c.name;
        ASSERT_EQ(x.run("xdotool " + c.open), 0) << c.name;
        pump(1600);
        std::vector<WORD> codes;
        for (const DxtSeen& m : dxt_seen)
            if (m.msg == WM_COMMAND && LOWORD(m.wp) == kCombo && HIWORD(m.wp) != CBN_SETFOCUS &&
                HIWORD(m.wp) != CBN_KILLFOCUS)
                codes.push_back(HIWORD(m.wp));
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), c.selected) << c.name;
        EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0)) << c.name;
    }
    // a box with an edit field: a click on the field only gives it the
    // focus, its arrow drops the list
    HWND ed = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 300, 250, 150, 200, main,
                           reinterpret_cast<HMENU>(std::uintptr_t(kCombo + 1)), nullptr, nullptr);
    ASSERT_TRUE(ed);
    for (const char* item : {"Alpha", "Beta"})
        SendMessage(ed, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    pump(200);
    dxt_seen.clear();
    ASSERT_EQ(x.run("xdotool mousemove " + at(320, 260) + " click 1"), 0);
    pump(800);
    EXPECT_TRUE(GetFocus() == ed);
    for (const DxtSeen& m : dxt_seen)
        EXPECT_FALSE(m.msg == WM_COMMAND && m.wp == MAKEWPARAM(kCombo + 1, CBN_DROPDOWN));
    ASSERT_EQ(x.run("(sleep 0.7; xdotool mousemove " + at(340, 250 + 21 + 1 + 16 + 8) + " click 1) >/dev/null 2>&1 &"), 0);
    ASSERT_EQ(x.run("xdotool mousemove " + at(300 + 150 - 8, 260) + " click 1"), 0);
    pump(1600);
    EXPECT_EQ(SendMessage(ed, CB_GETCURSEL, 0, 0), 1);
    char text[32] = {};
    GetWindowText(ed, text, int(sizeof text));
    EXPECT_STREQ(text, "Beta");
}

// The colour dialog: a basic colour's box clicked, added to the custom
// colours, OK; the fields typed; Escape leaves everything as it was.
TEST_F(DisplayX11Test, ColorDialogIsAWindowThatTakesBoxesFieldsAndEscape)
{
    struct Case {
        const char* name;
        std::function<std::string(HWND)> person;
        BOOL result;
        COLORREF colour;
        COLORREF custom0;
    };
    const Case cases[] = {
        {"basic box, added, OK",
         [](HWND dlg) {
             return "sleep 0.3; xdotool mousemove " + centre_of(dlg, 1008) + " click 1 sleep 0.3 mousemove " +
                    centre_of(dlg, 712) + " click 1 sleep 0.3 mousemove " + centre_of(dlg, IDOK) + " click 1";
         },
         TRUE, RGB(255, 0, 0), RGB(255, 0, 0)},
        {"fields typed, Enter",
         [](HWND dlg) {
             return "sleep 0.3; xdotool mousemove " + centre_of(dlg, 706) +
                    " click 1 key End BackSpace BackSpace BackSpace type 10; xdotool key Tab type 20; "
                    "xdotool key Tab type 30; xdotool key Return";
         },
         TRUE, RGB(10, 20, 30), RGB(7, 7, 7)},
        {"escape", [](HWND) { return std::string("sleep 0.3; xdotool mousemove 5 5 key Escape"); }, FALSE,
         RGB(1, 2, 3), RGB(7, 7, 7)},
        // typed while the program is busy (it waits for xdotool here): the
        // keys arrive together, and those after a Tab go to the next field
        {"fields typed at once, Enter",
         [this](HWND dlg) {
             EXPECT_EQ(x.run("timeout 10 xdotool search --sync --onlyvisible --name '^Color$' >/dev/null 2>&1; "
                             "xdotool mousemove " +
                             centre_of(dlg, 706) +
                             " click 1 key End BackSpace BackSpace BackSpace type 40; xdotool key Tab type 50; "
                             "xdotool key Tab type 60; xdotool key Return"),
                       0);
             return std::string("true");
         },
         TRUE, RGB(40, 50, 60), RGB(7, 7, 7)},
    };
    for (const Case& c : cases) {
        COLORREF custom[16] = {RGB(7, 7, 7)};
        CHOOSECOLOR cc;
        cc.hwndOwner = main;
        cc.rgbResult = RGB(1, 2, 3);
        cc.lpCustColors = custom;
        cc.Flags = CC_RGBINIT;
        act_in_dialog("Color", c.person);
        EXPECT_EQ(ChooseColor(&cc), c.result) << c.name;
        EXPECT_EQ(cc.rgbResult, c.colour) << c.name;
        EXPECT_EQ(custom[0], c.custom0) << c.name;
        EXPECT_TRUE(IsWindowEnabled(main)) << c.name;
    }
}

int dxt_start_in(HWND dlg, UINT msg, LPARAM, LPARAM data)
{
    if (msg == BFFM_INITIALIZED)
        SendMessage(dlg, BFFM_SETSELECTION, TRUE, data);
    return 0;
}

// The folder dialog lists the folder the caller starts it in; a double
// click opens a subfolder and OK chooses it; a name typed in its field is
// chosen too; Escape chooses nothing.
TEST_F(DisplayX11Test, FolderDialogIsAWindowToBrowseAndChooseIn)
{
    xvfb_test::XvfbTempDir dir;
    std::string root = dir.file("tree");
    std::filesystem::create_directories(root + "/alpha");
    std::filesystem::create_directories(root + "/beta");
    // rows: "..", "alpha", "beta"
    auto row = [](HWND dlg, int k) {
        int h = int(SendDlgItemMessage(dlg, 1121, LB_GETITEMHEIGHT, 0, 0));
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, 1121), &r);
        return std::to_string(r.left + 30) + " " + std::to_string(r.top + 2 + h * k + h / 2);
    };
    struct Case {
        const char* name;
        UINT flags;
        std::function<std::string(HWND)> person;
        std::string chosen;  // "" for none
    };
    const Case cases[] = {
        {"name typed", BIF_EDITBOX,
         [&](HWND) {
             // Tab from the list selects the field's text; the name typed replaces it
             return std::string("sleep 0.3; xdotool key Tab; sleep 0.2; xdotool type alpha; xdotool key Return");
         },
         root + "/alpha"},
        {"double click and OK", 0,
         [&](HWND dlg) {
             return "sleep 0.3; xdotool mousemove " + row(dlg, 2) + " click --repeat 2 --delay 80 1 sleep 0.4 " +
                    "mousemove " + centre_of(dlg, IDOK) + " click 1";
         },
         root + "/beta"},
        {"escape", 0, [](HWND dlg) { return "sleep 0.3; xdotool mousemove " + centre_of(dlg, 1121) + " key Escape"; },
         ""},
    };
    for (const Case& c : cases) {
        char display[260] = {};
        BROWSEINFO bi{};
        bi.hwndOwner = main;
        bi.lpszTitle = "Pick a folder";
        bi.ulFlags = BIF_RETURNONLYFSDIRS | c.flags;
        bi.pszDisplayName = display;
        bi.lpfn = dxt_start_in;
        bi.lParam = reinterpret_cast<LPARAM>(root.c_str());
        act_in_dialog("Browse for Folder", c.person);
        LPITEMIDLIST id = SHBrowseForFolder(&bi);
        char path[260] = {};
        if (id) {
            SHGetPathFromIDList(id, path);
            CoTaskMemFree(id);
        }
        EXPECT_EQ(std::string(path), c.chosen) << c.name;
        if (!c.chosen.empty())
            EXPECT_EQ(std::string(display), std::filesystem::path(c.chosen).filename().string()) << c.name;
    }
}

// Print set-up: the printers in a list that drops down; the one chosen is
// the device the dialog gives back; Escape keeps the caller's.
TEST_F(DisplayX11Test, PrintSetupIsAWindowChoosingThePrinter)
{
    struct Case {
        const char* name;
        std::string keys;
        BOOL result;
        std::string device;
    };
    const Case cases[] = {
        {"another printer", "key F4 sleep 0.4 key m sleep 0.2 key Return sleep 0.4 key Return", TRUE,
         "Mono Page Printer"},
        {"escape", "key Escape", FALSE, ""},
    };
    for (const Case& c : cases) {
        PRINTDLG pd;
        pd.hwndOwner = main;
        pd.Flags = PD_PRINTSETUP;
        act_in_dialog("Print Setup", [&](HWND) { return "sleep 0.3; xdotool " + c.keys; });
        EXPECT_EQ(PrintDlg(&pd), c.result) << c.name;
        std::string device;
        if (pd.hDevNames) {
            const BYTE* b = static_cast<const BYTE*>(GlobalLock(pd.hDevNames));
            DEVNAMES dn;
            std::memcpy(&dn, b, sizeof dn);
            device = reinterpret_cast<const char*>(b + dn.wDeviceOffset);
            GlobalUnlock(pd.hDevNames);
            GlobalFree(pd.hDevNames);
        }
        if (pd.hDevMode)
            GlobalFree(pd.hDevMode);
        EXPECT_EQ(device, c.device) << c.name;
    }
}

TEST_F(DisplayX11Test, MessageBoxKeepsClicksFromItsOwnerUntilAnswered)
{
    // the box opens centred over its owner: the click lands on the owner
    // far from it, then Enter answers the box with its default button
    std::string script = "(sleep 1.0; xdotool mousemove " + at(550, 330) +
                         " click 1; sleep 0.5; xdotool key Return) >/dev/null 2>&1 &";
    ASSERT_EQ(x.run(script), 0);
    PostMessage(main, kDxtAskBox, 0, 0);
    pump(2500);
    EXPECT_EQ(dxt_box_result, IDOK);
    EXPECT_EQ(dxt_clicks_during_box, 0);
    EXPECT_TRUE(IsWindowEnabled(main));
    // answered, the owner takes clicks again
    dxt_seen.clear();
    ASSERT_EQ(x.run("xdotool mousemove " + at(550, 330) + " click 1"), 0);
    pump(250);
    EXPECT_TRUE(saw(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(550, 330)));
}

TEST_F(DisplayX11Test, TimersRunOnTheRealClock)
{
    DWORD before = GetTickCount();
    UINT_PTR id = SetTimer(main, 5, 50, nullptr);
    ASSERT_NE(id, 0u);
    int ticks = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < end) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_TIMER)
            ++ticks;
        else
            usleep(2000);
    }
    KillTimer(main, 5);
    DWORD passed = GetTickCount() - before;
    EXPECT_GE(passed, 390u);
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 9);
}

// A window's picture is composed into the buffer of its last one, filling
// grey only what the client bitmap leaves: after every change of frame,
// menu bar, size and children it shows exactly what the general way shows
// (the whole frame filled grey first, the client copied over it).
TEST_F(DisplayX11Test, PicturesComposedOverTheLastOneShowAsComposedAfresh)
{
    xvfb_test::XvfbTempDir dir;
    HMENU bar = GetMenu(main);
    HWND child = nullptr;
    auto paint = [&](int shift) {
        HDC dc = GetDC(main);
        RECT client{};
        GetClientRect(main, &client);
        for (int y = 0; y < client.bottom; y += 3)
            for (int x = 0; x < client.right; x += 5)
                SetPixel(dc, x, y, RGB((y + shift) & 0xFF, (x * 3) & 0xFF, (x + y) & 0xFF));
        ReleaseDC(main, dc);
    };
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"the client painted", [&] { paint(0); }},
        {"the menu bar taken away", [&] { SetMenu(main, nullptr); }},
        {"caption and frame taken away", [&] { SetWindowLong(main, GWL_STYLE, LONG_PTR(WS_POPUP | WS_VISIBLE)); }},
        {"caption, frame and menu bar back",
         [&] {
             SetWindowLong(main, GWL_STYLE, LONG_PTR(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
             SetMenu(main, bar);
         }},
        {"smaller", [&] { MoveWindow(main, 0, 0, 500, 300, TRUE); }},
        {"larger, with a bordered child",
         [&] {
             MoveWindow(main, 0, 0, 640, 480, TRUE);
             child = CreateWindow("BUTTON", "Child", WS_CHILD | WS_VISIBLE | WS_BORDER | BS_PUSHBUTTON, 20, 20, 120,
                                  40, main, nullptr, nullptr, nullptr);
             paint(60);
         }},
    };
    int n = 0;
    for (const auto& step : steps) {
        step.apply();
        pump(60);
        const std::string fast = dir.file("fast" + std::to_string(n) + ".png");
        ASSERT_TRUE(x.screenshot(fast)) << step.change;
        const bool was = display_compose_general_only(true);
        display_flush(true);
        const std::string general = dir.file("general" + std::to_string(n) + ".png");
        ASSERT_TRUE(x.screenshot(general)) << step.change;
        display_compose_general_only(was);
        EXPECT_EQ(xvfb_test::xvfb_differing_pixels(fast, general, "0%"), 0) << step.change;
        ++n;
    }
    if (child)
        DestroyWindow(child);
}

// The test server keeps serving between clients: a program started while
// the test's short-lived tools (xdotool, xwd) come and go must always get
// its connection, or it would run headless and the test wait in vain.
TEST(DisplayX11Server, AClientConnectingWhileOthersComeAndGoIsAlwaysServed)
{
    xvfb_test::XvfbSession x{320, 240};
    if (!x.ready())
        GTEST_SKIP() << x.skip_reason();
    const int failed = x.run("(for i in $(seq 300); do xdotool getmouselocation >/dev/null 2>&1; done) & "
                             "n=0; for i in $(seq 300); do xprop -root _KORVEL_NONE >/dev/null 2>&1 || n=$((n+1)); done; "
                             "wait; exit $((n > 100 ? 100 : n))");
    EXPECT_EQ(failed, 0) << "connections refused";
}

}  // namespace

namespace {

// A dialog of one field (its text given at opening) and one list (three
// rows); OK gives the field's text back, a double click on a row ends the
// dialog with that row's number.
constexpr int kDxtField = 301, kDxtList = 302;
std::string dxt_field_text, dxt_field_start;

LRESULT dxt_hands_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        SetDlgItemText(d, kDxtField, dxt_field_start.c_str());
        for (const char* row : {"alpha", "beta", "gamma"})
            SendDlgItemMessage(d, kDxtList, LB_ADDSTRING, 0, LPARAM(row));
        SetFocus(GetDlgItem(d, IDOK));
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    if (LOWORD(wp) == kDxtList && HIWORD(wp) == LBN_DBLCLK) {
        EndDialog(d, 100 + SendDlgItemMessage(d, kDxtList, LB_GETCURSEL, 0, 0));
        return TRUE;
    }
    if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        char buf[128] = "";
        GetDlgItemText(d, kDxtField, buf, sizeof buf);
        dxt_field_text = buf;
        EndDialog(d, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

void dxt_register_hands_dialog()
{
    DialogTemplate t;
    t.name = "DXTHANDS";
    t.caption = "Hands";
    t.cx = 200;
    t.cy = 110;
    t.items = {
        {kDxtField, "EDIT", "", 10, 10, 180, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {kDxtList, "LISTBOX", "", 10, 30, 100, 50, WS_TABSTOP | WS_BORDER | LBS_NOTIFY},
        {IDOK, "BUTTON", "OK", 40, 90, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "BUTTON", "Cancel", 110, 90, 50, 14, WS_TABSTOP},
    };
    register_dialog_template(t);
}

// The screen point of a list box row, as xdotool's "X Y".
std::string dxt_row(HWND dlg, int id, int k)
{
    int h = int(SendDlgItemMessage(dlg, id, LB_GETITEMHEIGHT, 0, 0));
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    return std::to_string(r.left + 30) + " " + std::to_string(r.top + 2 + h * k + h / 2);
}

// The screen point a little right of the left edge of a field, and past its text.
std::string dxt_field_at(HWND dlg, int id, bool left)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    return std::to_string(left ? r.left + 3 : r.right - 6) + " " + std::to_string((r.top + r.bottom) / 2);
}

}  // namespace

// A person edits a filled field with the mouse and the keys: the text
// selected by each way is replaced by what is typed.
TEST_F(DisplayX11Test, FieldTextIsSelectedByMouseAndKeysAndReplacedByTyping)
{
    dxt_register_hands_dialog();
    struct Case {
        const char* name;
        std::function<std::string(HWND)> person;
        std::string after;
    };
    const Case cases[] = {
        {"click, ctrl+a, type",
         [](HWND d) {
             return "sleep 0.3; xdotool mousemove " + dxt_field_at(d, kDxtField, false) +
                    " click 1 sleep 0.2 key ctrl+a type /new/e.drc; xdotool key Return";
         },
         "/new/e.drc"},
        {"click, end, shift+home, type",
         [](HWND d) {
             return "sleep 0.3; xdotool mousemove " + dxt_field_at(d, kDxtField, false) +
                    " click 1 sleep 0.2 key End shift+Home type x; xdotool key Return";
         },
         "x"},
        {"drag over the text, type",
         [](HWND d) {
             return "sleep 0.3; xdotool mousemove " + dxt_field_at(d, kDxtField, true) + " mousedown 1 sleep 0.1 " +
                    "mousemove " + dxt_field_at(d, kDxtField, false) + " sleep 0.1 mouseup 1 sleep 0.2 type y; " +
                    "xdotool key Return";
         },
         "y"},
        {"click at the start, type",
         [](HWND d) {
             return "sleep 0.3; xdotool mousemove " + dxt_field_at(d, kDxtField, true) +
                    " click 1 sleep 0.2 type z; xdotool key Return";
         },
         "z/old/errors.drc"},
    };
    for (const Case& c : cases) {
        dxt_field_start = "/old/errors.drc";
        dxt_field_text.clear();
        act_in_dialog("Hands", c.person);
        EXPECT_EQ(DialogBoxParam(nullptr, "DXTHANDS", main, dxt_hands_proc, 0), IDOK) << c.name;
        EXPECT_EQ(dxt_field_text, c.after) << c.name;
    }
}

// Two clicks on a list row within the double-click time reach the dialog
// as LBN_DBLCLK; one click only selects.
TEST_F(DisplayX11Test, ListBoxTellsItsDialogOfADoubleClick)
{
    dxt_register_hands_dialog();
    struct Case {
        const char* name;
        std::string clicks;  // xdotool's click arguments
        std::intptr_t result;
    };
    const Case cases[] = {
        {"at once", "click --repeat 2 --delay 1 1", 101},
        {"30 ms apart", "click --repeat 2 --delay 30 1", 101},
        {"80 ms apart", "click --repeat 2 --delay 80 1", 101},
        {"one click, then Escape", "click 1 sleep 0.3 key Escape", IDCANCEL},
    };
    for (const Case& c : cases) {
        act_in_dialog("Hands", [&](HWND d) {
            return "sleep 0.3; xdotool mousemove " + dxt_row(d, kDxtList, 1) + " " + c.clicks;
        });
        EXPECT_EQ(DialogBoxParam(nullptr, "DXTHANDS", main, dxt_hands_proc, 0), c.result) << c.name;
    }
}

// In the open dialog a double click on a folder opens it and one on a file
// chooses that file.
TEST_F(DisplayX11Test, OpenDialogOpensFoldersAndFilesOnADoubleClick)
{
    xvfb_test::XvfbTempDir dir;
    std::string root = dir.file("job");
    std::filesystem::create_directories(root + "/examples");
    std::filesystem::create_directories(root + "/later");
    { std::FILE* f = std::fopen((root + "/examples/demo.pcb").c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
    char path[512] = "";
    OPENFILENAME ofn;
    ofn.hwndOwner = main;
    ofn.lpstrFilter = "Design Files(*.CAM;*.PCB)\0*.cam;*.pcb\0All Files(*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = root.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // folder rows: "..", "examples", "later"; then the file row "demo.pcb"
    act_in_dialog("Open", [](HWND d) {
        return "sleep 0.3; xdotool mousemove " + dxt_row(d, 1121, 1) + " click --repeat 2 --delay 40 1 sleep 0.5 " +
               "mousemove " + dxt_row(d, 1120, 0) + " click --repeat 2 --delay 40 1";
    });
    EXPECT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(path), root + "/examples/demo.pcb");
}


// A dialog opened over another one with the main window as its owner keeps
// the person's click on the one beneath from acting, then or later.
TEST_F(DisplayX11Test, ADialogOverAnotherKeepsClicksFromTheOneBeneath)
{
    stacked::register_dialogs();
    act_in_dialog("Import", [](HWND) { return std::string("true"); });
    // once the mapping is up: Cancel of the dialog beneath clicked, the
    // mapping closed with Return, then OK of the dialog beneath clicked
    std::string cancel, ok;
    dxt_look = [&](HWND d) {
        cancel = centre_of(d, IDCANCEL);
        ok = centre_of(d, IDOK);
        std::string script = "(xdotool search --sync --onlyvisible --name '^Import$'; sleep 0.3; xdotool mousemove " +
                             centre_of(d, stacked::kOpen) + " click 1; xdotool search --sync --onlyvisible --name '^Mapping$'; " +
                             "sleep 0.5; xdotool mousemove " + cancel + " click 1 sleep 0.5 key Return sleep 0.8 mousemove " +
                             ok + " click 1) >/dev/null 2>&1 &";
        EXPECT_EQ(x.run(script), 0);
    };
    EXPECT_EQ(DialogBoxParam(nullptr, "STACKED_OUTER", main, stacked::outer_proc, 0), IDOK);
    EXPECT_EQ(stacked::state().outer_cancels, 0);
}

// The rest of a click or double click that closed a list dialog falls on
// the button beneath the list, and presses nothing there.
TEST_F(DisplayX11Test, AClickThatClosesAListPressesNothingBeneath)
{
    stacked::register_dialogs();
    struct Case {
        const char* name;
        bool ends_on_double;
        const char* clicks;
    };
    const Case cases[] = {
        {"a double click, the list closing on its first press", false, "click --repeat 2 --delay 80 1"},
        {"a double click, the list closing on it", true, "click --repeat 2 --delay 80 1"},
        {"one click, the list closing on its press", false, "click 1"},
    };
    for (const Case& c : cases) {
        stacked::state().list_ends_on_double = c.ends_on_double;
        stacked::state().beneath_clicks = 0;
        stacked::state().outer_cancels = 0;
        act_in_dialog("Import", [](HWND) { return std::string("true"); });
        dxt_look = [&](HWND d) {
            // the list's second row, where the list lies over the button beneath
            RECT b{};
            GetWindowRect(GetDlgItem(d, stacked::kBeneath), &b);
            const std::string row = std::to_string(b.left + 10 + 30) + " " + std::to_string(b.top + 5 + 22);
            std::string script = "(xdotool search --sync --onlyvisible --name '^Import$'; sleep 0.3; xdotool mousemove " +
                                 centre_of(d, stacked::kPick) + " click 1; xdotool search --sync --onlyvisible --name " +
                                 "'^Layer List$'; sleep 0.5; xdotool mousemove " + row + " " + c.clicks +
                                 " sleep 1 key Escape) >/dev/null 2>&1 &";
            EXPECT_EQ(x.run(script), 0);
        };
        EXPECT_EQ(DialogBoxParam(nullptr, "STACKED_OUTER", main, stacked::outer_proc, 0), IDCANCEL) << c.name;
        EXPECT_EQ(stacked::state().beneath_clicks, 0) << c.name;
    }
}

// A message box answers the underlined letter of a button.
TEST_F(DisplayX11Test, MessageBoxAnswersItsButtonsLetters)
{
    struct Case {
        const char* key;
        int result;
    };
    const Case cases[] = {{"n", IDNO}, {"y", IDYES}, {"shift+n", IDNO}};
    for (const Case& c : cases) {
        std::string script = std::string("(xdotool search --sync --onlyvisible --name '^Exit$'; sleep 0.3; xdotool key ") +
                             c.key + "; sleep 1; xdotool key Escape) >/dev/null 2>&1 &";
        ASSERT_EQ(x.run(script), 0);
        EXPECT_EQ(MessageBox(main, "Save changes before exiting?", "Exit", MB_YESNOCANCEL | MB_ICONQUESTION), c.result)
            << c.key;
        pump(1200);  // the script's Escape, left over when the letter answered, goes to the main window
    }
}

// The other program of the clipboard test speaks to the X server itself.
#include <X11/Xlib.h>

// On a display, fields cut, copy and paste through the X clipboard: another
// program reads what a field copied, and a paste takes what another program
// holds there.
TEST_F(DisplayX11Test, FieldsCopyAndPasteThroughTheDisplaysClipboard)
{
    HWND ed = CreateWindow("EDIT", "copied text", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 100, 200, 20, main,
                           reinterpret_cast<HMENU>(std::intptr_t(5)), nullptr, nullptr);
    ASSERT_TRUE(ed);
    SendMessage(ed, EM_SETSEL, 0, 6);
    SendMessage(ed, WM_COPY, 0, 0);
    // the other program: a connection of its own with a window to receive in
    ::Display* other = XOpenDisplay(x.display().c_str());
    ASSERT_NE(other, nullptr);
    ::Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom clip = XInternAtom(other, "CLIPBOARD", False), utf8 = XInternAtom(other, "UTF8_STRING", False),
               prop = XInternAtom(other, "DXT_PASTE", False);
    XConvertSelection(other, clip, utf8, prop, w, CurrentTime);
    XFlush(other);
    std::string got = "(no answer)";
    for (int i = 0; i < 200; ++i) {
        pump(20);
        XEvent ev;
        if (XCheckTypedWindowEvent(other, w, SelectionNotify, &ev)) {
            got = "(refused)";
            Atom type;
            int format = 0;
            unsigned long n = 0, left = 0;
            unsigned char* data = nullptr;
            if (ev.xselection.property != None &&
                XGetWindowProperty(other, w, prop, 0, 4096, True, AnyPropertyType, &type, &format, &n, &left, &data) ==
                    Success &&
                data) {
                got.assign(reinterpret_cast<const char*>(data), n);
                XFree(data);
            }
            break;
        }
    }
    EXPECT_EQ(got, "copied");
    // the other program takes the clipboard; it answers the paste's request
    XSetSelectionOwner(other, clip, w, CurrentTime);
    XFlush(other);
    pump(100);
    std::thread answer([&] {
        for (int i = 0; i < 1000; ++i) {
            XEvent ev;
            if (XCheckTypedWindowEvent(other, w, SelectionRequest, &ev)) {
                const XSelectionRequestEvent& r = ev.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                reply.property = r.property;
                const std::string text = "pasted";
                XChangeProperty(other, r.requestor, r.property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
                XEvent out{};
                out.xselection = reply;
                XSendEvent(other, r.requestor, False, NoEventMask, &out);
                XFlush(other);
                return;
            }
            usleep(5000);
        }
    });
    SendMessage(ed, EM_SETSEL, 0, -1);
    SendMessage(ed, WM_PASTE, 0, 0);
    answer.join();
    char buf[64] = "";
    GetWindowText(ed, buf, sizeof buf);
    EXPECT_STREQ(buf, "pasted");
    XDestroyWindow(other, w);
    XCloseDisplay(other);
}

// The X headers' plain names go no further than this test (the unity build
// puts other tests after it).
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always
