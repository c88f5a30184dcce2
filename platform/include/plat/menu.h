// Menus: bars and popups built from resource data or by calls; check, enable,
// grey, insert, append, delete by identifier or position. A window's menu bar
// is opened by the test driver (menu_choose), which sends WM_INITMENU and
// WM_INITMENUPOPUP as a person opening the menus would cause.
#pragma once

#include <string>
#include <vector>

#include "plat/window.h"

namespace plat {

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_CHECKED = MF_CHECKED;

// Resource data: an item with a text and an identifier, a separator (flags
// MF_SEPARATOR) or a popup (non-empty items).
struct MenuItemData {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuItemData> items;
};
struct MenuTemplate {
    std::string name;
    std::vector<MenuItemData> items;
};
void register_menu_template(const MenuTemplate& t);
HMENU LoadMenu(HINSTANCE inst, const char* name);

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// For MF_POPUP the identifier is the popup's HMENU.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text);
BOOL InsertMenu(HMENU menu, UINT where, UINT flags, UINT_PTR id, const char* text);
BOOL ModifyMenu(HMENU menu, UINT where, UINT flags, UINT_PTR id, const char* text);
BOOL DeleteMenu(HMENU menu, UINT where, UINT flags);  // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT where, UINT flags);  // keeps it
// Previous state (MF_CHECKED or MF_UNCHECKED; MF_ENABLED/GRAYED/DISABLED), or -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // -1 when there is no such item
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);  // -1 for a popup or no item
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuString(HMENU menu, UINT item, char* buf, int size, UINT flags);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DrawMenuBar(HWND hwnd);
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;
// Headless: a popup shown at a point is answered by the test script like a
// dialog (its name is "popup menu"); unanswered it returns 0.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* r);

// What a person choosing the item with the given identifier from the window's
// menu bar causes: WM_INITMENU, WM_INITMENUPOPUP for each popup on the way,
// then WM_COMMAND (posted) when the item is enabled. Returns whether the
// command was posted.
bool menu_choose(HWND hwnd, UINT id);
// A key pressed while the window's menu is open (F1 asks for help on the
// highlighted item): the message-filter hook sees WM_KEYDOWN then WM_KEYUP
// with MSGF_MENU.
void menu_key(HWND hwnd, int vk);
// How many times the menu bar of the window was redrawn (DrawMenuBar).
int menu_bar_redraw_count(HWND hwnd);

}  // namespace plat
