// Menus from resource data: states by identifier and position, insert and
// delete, and choosing an item as a person would.
#include <string>
#include <vector>

#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

namespace {

using namespace plat;

// A log of what frame_proc received, in order. It is global because a window procedure is a plain
// function with no access to the fixture.
std::vector<std::string> g_menuSeen;

LRESULT frame_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITMENUPOPUP) {
        // The low word of lp is the popup's position on the bar, so opening &View logs "popup 1".
        g_menuSeen.push_back("popup " + std::to_string(LOWORD(std::uintptr_t(lp))));
        // The program greys items as the popup opens.
        EnableMenuItem(reinterpret_cast<HMENU>(wp), 408, MF_BYCOMMAND | MF_GRAYED);
    }
    if (msg == WM_INITMENU)
        g_menuSeen.push_back("menu");
    if (msg == WM_COMMAND)
        g_menuSeen.push_back("command " + std::to_string(LOWORD(wp)));
    return DefWindowProc(h, msg, wp, lp);
}

class MenuTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The log outlives a single test, so entries of the one before must go.
        g_menuSeen.clear();
        register_menu_template(MenuTemplate{"CAMEdMenu",
                                            {{"&File", 0, 0, {{"&Open...", 101, 0, {}}, {"", 0, MF_SEPARATOR, {}}, {"E&xit", 102, 0, {}}}},
                                             {"&View", 0, 0, {{"&Composite", 408, 0, {}}, {"&Status Bar", 410, MF_CHECKED, {}}}}}});
        WNDCLASS wc;
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "Frame";
        RegisterClass(&wc);
        main = CreateWindow("Frame", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        // The name differs in case from the registered "CAMEdMenu": templates are found without
        // regard to case.
        bar = LoadMenu(nullptr, "camedmenu");
        SetMenu(main, bar);
    }
    HWND main = nullptr;
    HMENU bar = nullptr;
};

TEST_F(MenuTest, ItemStatesByIdentifierReachIntoPopups)
{
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    // The return value is the state before the call. Item 410 is checked in the template, so
    // MF_CHECKED comes back although the call unchecks it.
    EXPECT_EQ(CheckMenuItem(bar, 410, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(GetMenuState(bar, 410, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(EnableMenuItem(bar, 101, MF_GRAYED), BOOL(MF_ENABLED));
    EXPECT_EQ(GetMenuState(bar, 101, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), DWORD(-1));
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemID(file, 2), 102u);
    // An item that opens a popup has no command identifier, and -1 says so.
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));
    char text[32];
    GetMenuString(bar, 102, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "E&xit");
}

TEST_F(MenuTest, InsertAppendAndDeleteByIdentifierOrPosition)
{
    HMENU file = GetSubMenu(bar, 0);
    // The call names the bar, but the new item lands in the popup that holds 102, just before it.
    // The popup is then 101, separator, 103, 102.
    EXPECT_TRUE(InsertMenu(bar, 102, MF_BYCOMMAND | MF_STRING, 103, "&Recent"));
    EXPECT_EQ(GetMenuItemID(file, 2), 103u);
    EXPECT_TRUE(AppendMenu(file, MF_STRING, 104, "Last"));
    EXPECT_EQ(GetMenuItemID(file, 4), 104u);
    EXPECT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemID(file, 0), 0u);  // the separator moved up
    EXPECT_TRUE(DeleteMenu(bar, 104, MF_BYCOMMAND));
    // The first call removed the item, so a second finds nothing and reports failure.
    EXPECT_FALSE(DeleteMenu(bar, 104, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 3);
    DrawMenuBar(main);
    // The count covers the one DrawMenuBar call; setting the menu and editing it above add
    // nothing.
    EXPECT_EQ(menu_bar_redraw_count(main), 1);
}

// An item found by identifier once (and one not found) is found again where
// each change of the menus leaves it: the lookups repeat for every undo
// record, so their answers are kept, and must follow every change.
TEST_F(MenuTest, ItemsFoundByIdentifierFollowEveryChangeOfTheMenus)
{
    struct Case {
        const char* what;
        void (*change)(HMENU bar);
        UINT id;
        bool found;
        const char* text;  // the item's text when found
    };
    // The cases cover both directions: a found item that moves, is hidden by an earlier twin or
    // disappears, and the missing 999 that comes into being. With two items of one identifier, the
    // first in menu order is the answer.
    const Case cases[] = {
        {"an item inserted before it", [](HMENU b) { InsertMenu(b, 102, MF_BYCOMMAND | MF_STRING, 103, "New"); }, 102,
         true, "E&xit"},
        {"an earlier item of its id inserted", [](HMENU b) { InsertMenu(b, 101, MF_BYCOMMAND | MF_STRING, 102, "Twin"); },
         102, true, "Twin"},
        {"it removed", [](HMENU b) { RemoveMenu(b, 102, MF_BYCOMMAND); }, 102, false, ""},
        {"it deleted by position", [](HMENU b) { DeleteMenu(GetSubMenu(b, 0), 2, MF_BYPOSITION); }, 102, false, ""},
        {"it changed into another id", [](HMENU b) { ModifyMenu(b, 102, MF_BYCOMMAND | MF_STRING, 105, "Quit"); }, 102,
         false, ""},
        {"another changed into its id", [](HMENU b) { ModifyMenu(b, 101, MF_BYCOMMAND | MF_STRING, 999, "Late"); }, 999,
         true, "Late"},
        {"it appended", [](HMENU b) { AppendMenu(GetSubMenu(b, 1), MF_STRING, 999, "Added"); }, 999, true, "Added"},
        {"its popup deleted", [](HMENU b) { DeleteMenu(b, 0, MF_BYPOSITION); }, 101, false, ""},
        {"its popup destroyed", [](HMENU b) { DestroyMenu(GetSubMenu(b, 1)); }, 410, false, ""},
        {"a popup holding it inserted", [](HMENU b) {
             HMENU p = CreatePopupMenu();
             AppendMenu(p, MF_STRING, 999, "In popup");
             InsertMenu(b, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(p), "&Edit");
         }, 999, true, "In popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh menu for each case keeps the changes of one from reaching the next.
        HMENU b = LoadMenu(nullptr, "camedmenu");
        for (UINT id : {101u, 102u, 410u, 999u})  // each looked up before the change
            GetMenuState(b, id, MF_BYCOMMAND);
        c.change(b);
        char text[32] = "";
        // The result is the length of the text copied, so it can stand for "found" only because
        // each expected text is non-empty.
        EXPECT_EQ(GetMenuString(b, c.id, text, sizeof text, MF_BYCOMMAND) > 0, c.found);
        EXPECT_STREQ(text, c.text);
        // The previous state is returned, or -1 when there is no such item. This checks that a
        // changing call finds the same item as the reading call above.
        EXPECT_EQ(EnableMenuItem(b, c.id, MF_BYCOMMAND | MF_GRAYED), c.found ? BOOL(MF_ENABLED) : BOOL(-1));
        if (c.found)
            EXPECT_EQ(GetMenuState(b, c.id, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
        DestroyMenu(b);
    }
}

TEST_F(MenuTest, ChoosingAnItemOpensItsPopupThenPostsTheCommand)
{
    EXPECT_TRUE(menu_choose(main, 410));
    MSG m;
    // The command is posted, not sent, so it reaches the log only once the queue is emptied.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    EXPECT_EQ(g_menuSeen, (std::vector<std::string>{"menu", "popup 1", "command 410"}));
    g_menuSeen.clear();
    // Opening the popup makes frame_proc grey 408 before the choice is made, so the choice fails
    // and, as the next check shows, no command is posted.
    EXPECT_FALSE(menu_choose(main, 408));  // greyed when its popup opened
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_FALSE(menu_choose(main, 555));
}

std::vector<std::string> hooked;

LRESULT menu_hook(int code, WPARAM, LPARAM lp)
{
    // For this kind of hook lp points to the message about to be handled; returning 0 lets it go
    // on.
    auto* m = reinterpret_cast<const MSG*>(lp);
    hooked.push_back(std::to_string(code) + " " + std::to_string(m->message) + " " + std::to_string(m->wParam));
    return 0;
}

TEST_F(MenuTest, KeyInAnOpenMenuReachesTheMessageFilterHook)
{
    hooked.clear();
    HHOOK h = SetWindowsHookEx(WH_MSGFILTER, menu_hook, nullptr, GetCurrentThreadId());
    menu_key(main, VK_F1);
    // The hook is removed before the check, so that it does not stay installed for later tests.
    UnhookWindowsHookEx(h);
    // Each entry is hook code, message and key: 2 is MSGF_MENU, 256 and 257 are WM_KEYDOWN and
    // WM_KEYUP, and 112 is VK_F1.
    EXPECT_EQ(hooked, (std::vector<std::string>{"2 256 112", "2 257 112"}));
}

TEST_F(MenuTest, PopupMenuIsAnsweredByTheScript)
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 7, "Seven");
    // The answer must be scripted first, because TrackPopupMenu returns only when the choice is
    // made. TPM_RETURNCMD makes the chosen identifier its result.
    expect_popup_menu(7);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, main, nullptr), 7);
    DestroyMenu(popup);
    EXPECT_FALSE(IsMenu(popup));
}

}  // namespace
