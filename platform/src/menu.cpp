// Menus: bars and popups as records behind handles, built from registered
// resource data or by calls, and the test driver's way of choosing an item.
#include <cstring>
#include <list>

#include "display_internal.h"
#include "drv_internal.h"
#include "plat/menu.h"
#include "plat/queue.h"

namespace plat::detail {

namespace {

// Keeps menus as records in one static table and hands out numeric handles; a handle is looked up
// on use, so one that has been destroyed simply finds nothing. Registered templates are turned
// into live menus through the same AppendMenu that programs call. Items are addressed by position
// in one menu or by identifier through its submenus, and identifier lookups are remembered until
// the items change. TrackPopupMenu and menu_choose send the init messages first, look the item up
// afterwards, and report an enabled choice as a posted WM_COMMAND.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

struct MenuItem {
    std::string text;
    UINT id = 0;
    UINT flags = 0;
    HMENU popup = nullptr;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Where an item sits; a null menu means not found. The pointer aims into a std::map node, so
// adding other menus leaves it valid, but erasing that menu ends it and inserting or erasing items
// makes the index stale. Look the item up again after sending messages, since a handler can change
// menus.
struct Found {
    Menu* menu = nullptr;
    std::size_t index = 0;
};

struct Menus {
    std::map<HMENU, Menu> table;
    // Items found by identifier below a menu (none found included), kept
    // until any menu's items change.
    std::map<std::pair<HMENU, UINT>, Found> by_command;
    // Value of the next handle. It starts above zero, so a null handle matches no menu.
    std::uintptr_t next = 0x20000;
    std::map<HWND, int> redraws;
    std::map<HWND, HMENU> system;
};

Menus& menus()
{
    static Menus m;
    return m;
}

std::list<MenuTemplate>& menu_templates()
{
    static std::list<MenuTemplate> all;
    return all;
}

// The record behind a handle, or null for a null, unknown or destroyed handle. The other functions
// rely on this test rather than keeping pointers.
Menu* menu(HMENU h)
{
    auto it = menus().table.find(h);
    return it == menus().table.end() ? nullptr : &it->second;
}

// Every change to the items or to the table of menus forgets the items found.
void changed()
{
    menus().by_command.clear();
}

// Handles go up in steps of 4: the first menu gets 0x20000, the second 0x20004. Destroying a menu
// does not give its value back.
HMENU make(bool popup)
{
    HMENU h = reinterpret_cast<HMENU>(menus().next);
    menus().next += 4;
    menus().table[h].popup = popup;
    return h;
}

// The first item with the identifier below the menu, depth first.
Found find_command(Menu* m, UINT id)
{
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // An item that opens a popup is searched through but is not itself matched by identifier.
        // If its submenu has been destroyed, the search goes on with the next item.
        if (it.popup) {
            if (Menu* sub = menu(it.popup)) {
                Found f = find_command(sub, id);
                if (f.menu)
                    return f;
            }
        } else if (it.id == id && !(it.flags & MF_SEPARATOR)) {
            return {m, i};
        }
    }
    return {};
}

// An item by position, or by identifier anywhere below the menu.
Found find(HMENU h, UINT where, UINT flags)
{
    Menu* m = menu(h);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION)
        return where < m->items.size() ? Found{m, where} : Found{};
    // A new entry starts as an empty Found and is filled in below. The iterator stays good during
    // the search because find_command does not touch by_command.
    auto [it, made] = menus().by_command.try_emplace({h, where});
    if (made)
        it->second = find_command(m, where);
    return it->second;
}

MenuItem make_item(UINT flags, UINT_PTR id, const char* text)
{
    MenuItem it;
    // Bits that say how or where to apply a call are dropped, so what stays in the item describes
    // the item itself.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument carries the submenu's handle, so such an item keeps
        // identifier 0. The submenu is marked as a popup even if it came from CreateMenu.
        it.popup = reinterpret_cast<HMENU>(id);
        if (Menu* p = menu(it.popup))
            p->popup = true;
    } else {
        it.id = UINT(id);
    }
    // For separators, bitmaps and owner-drawn items the last argument need not point to
    // characters, so it must not be read as a string.
    if (text && !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)))
        it.text = text;
    return it;
}

// Turns template entries into items, depth first. An entry with children becomes a submenu that is
// filled before it is attached; one without children is appended with its own flags and
// identifier.
void build(HMENU h, const std::vector<MenuItemData>& items)
{
    for (const MenuItemData& d : items) {
        if (!d.items.empty()) {
            HMENU sub = make(true);
            build(sub, d.items);
            // Just the state bits of the entry pass through; MF_POPUP is added here because the
            // third argument is now a handle, not an identifier.
            AppendMenu(h, (d.flags & kStateBits) | MF_POPUP, UINT_PTR(sub), d.text.c_str());
        } else {
            AppendMenu(h, d.flags, d.id, d.text.c_str());
        }
    }
}

// The popups from the bar down to the item with the identifier, each with
// its position in its parent.
bool path_to(HMENU h, UINT id, std::vector<std::pair<HMENU, int>>* path)
{
    Menu* m = menu(h);
    if (!m)
        return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.popup) {
            // The popup is pushed before its items are searched and popped if the search fails, so
            // on success the path holds just the chain to the item. With item 100 inside the first
            // popup of the bar, the path is that popup with position 0; an item directly on the
            // bar gives an empty path.
            path->push_back({it.popup, int(i)});
            if (path_to(it.popup, id, path))
                return true;
            path->pop_back();
        } else if (it.id == id && !(it.flags & MF_SEPARATOR)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Forgets the menus and what is kept per window. The handle counter runs on, so a handle from
// before the reset does not name a menu made later, and the registered templates stay.
void menus_reset()
{
    Menus& m = menus();
    m.table.clear();
    m.by_command.clear();
    m.redraws.clear();
    m.system.clear();
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

void register_menu_template(const MenuTemplate& t)
{
    // A second registration under the same name replaces the first in place, so LoadMenu finds one
    // template for a name.
    for (MenuTemplate& have : menu_templates())
        if (same_name(have.name, t.name)) {
            have = t;
            return;
        }
    menu_templates().push_back(t);
}

HMENU LoadMenu(HINSTANCE, const char* name)
{
    std::string key = resource_key(name);
    for (const MenuTemplate& t : menu_templates()) {
        if (!same_name(t.name, key))
            continue;
        // Each load builds a separate menu, so changes to one copy do not reach the template or
        // other copies.
        HMENU h = make(false);
        build(h, t.items);
        return h;
    }
    return nullptr;
}

HMENU CreateMenu() { return make(false); }
HMENU CreatePopupMenu() { return make(true); }
BOOL IsMenu(HMENU h) { return menu(h) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU h)
{
    Menu* m = menu(h);
    if (!m)
        return FALSE;
    // The submenu handles are copied first because erasing the menu frees its items. Erasing
    // before the recursion also ends it if a submenu leads back here, since the second visit finds
    // no record.
    std::vector<HMENU> subs;
    for (const MenuItem& it : m->items)
        if (it.popup)
            subs.push_back(it.popup);
    menus().table.erase(h);
    changed();
    for (HMENU s : subs)
        DestroyMenu(s);
    return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR id, const char* text)
{
    Menu* m = menu(h);
    if (!m)
        return FALSE;
    m->items.push_back(make_item(flags, id, text));
    changed();
    return TRUE;
}

BOOL InsertMenu(HMENU h, UINT where, UINT flags, UINT_PTR id, const char* text)
{
    Menu* m = menu(h);
    if (!m)
        return FALSE;
    // A position at or past the end, or -1, appends. find() would refuse such a position, so this
    // is handled before the lookup.
    if ((flags & MF_BYPOSITION) && (where == UINT(-1) || where >= m->items.size())) {
        m->items.push_back(make_item(flags, id, text));
        changed();
        return TRUE;
    }
    Found f = find(h, where, flags);
    if (!f.menu)
        return FALSE;
    // By identifier the new item goes into whichever submenu holds the item found, which need not
    // be h. It lands in front of that item.
    f.menu->items.insert(f.menu->items.begin() + std::ptrdiff_t(f.index), make_item(flags, id, text));
    changed();
    return TRUE;
}

BOOL ModifyMenu(HMENU h, UINT where, UINT flags, UINT_PTR id, const char* text)
{
    Found f = find(h, where, flags);
    if (!f.menu)
        return FALSE;
    // The item is replaced whole: text, identifier and state all come from this call, so a check
    // mark is lost unless flags include MF_CHECKED.
    f.menu->items[f.index] = make_item(flags, id, text);
    changed();
    return TRUE;
}

// Takes the item out but leaves a submenu it opened alive, so its handle can be attached
// elsewhere. DeleteMenu destroys the submenu too.
BOOL RemoveMenu(HMENU h, UINT where, UINT flags)
{
    Found f = find(h, where, flags);
    if (!f.menu)
        return FALSE;
    f.menu->items.erase(f.menu->items.begin() + std::ptrdiff_t(f.index));
    changed();
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT where, UINT flags)
{
    Found f = find(h, where, flags);
    if (!f.menu)
        return FALSE;
    // Read before the erase; afterwards the same index names the following item or lies past the
    // end.
    HMENU sub = f.menu->items[f.index].popup;
    f.menu->items.erase(f.menu->items.begin() + std::ptrdiff_t(f.index));
    changed();
    if (sub)
        DestroyMenu(sub);
    return TRUE;
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT flags)
{
    Found f = find(h, item, flags);
    if (!f.menu)
        return DWORD(-1);
    MenuItem& it = f.menu->items[f.index];
    DWORD before = it.flags & MF_CHECKED;
    // Flags change but positions do not, so the remembered lookups stay valid and changed() is not
    // needed. The result is the earlier check state, or -1 when there is no such item.
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return before;
}

BOOL EnableMenuItem(HMENU h, UINT item, UINT flags)
{
    Found f = find(h, item, flags);
    if (!f.menu)
        return -1;
    MenuItem& it = f.menu->items[f.index];
    BOOL before = BOOL(it.flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are cleared and then set from flags, so passing neither enables the item. The
    // earlier bits are returned, which makes 0 mean it was enabled and -1 that it was not found.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return before;
}

BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags)
{
    bool any = false;
    // The range includes last, and numbers without an item are skipped. With first 10, last 12 and
    // check 11, item 11 gets the mark while 10 and 12 lose it.
    for (UINT i = first; i <= last; ++i) {
        Found f = find(h, i, flags);
        if (!f.menu)
            continue;
        any = true;
        UINT& fl = f.menu->items[f.index].flags;
        fl = i == check ? (fl | MF_CHECKED) : (fl & ~MF_CHECKED);
    }
    return any ? TRUE : FALSE;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags)
{
    Found f = find(h, item, flags);
    if (!f.menu)
        return UINT(-1);
    const MenuItem& it = f.menu->items[f.index];
    UINT state = it.flags & (kStateBits | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK);
    if (it.popup) {
        Menu* sub = menu(it.popup);
        // For a popup the item count goes above the low byte: a submenu of 3 items adds 0x300 to
        // the state bits. A destroyed submenu counts as 0.
        state |= MF_POPUP | (UINT(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

int GetMenuItemCount(HMENU h)
{
    Menu* m = menu(h);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int pos)
{
    Menu* m = menu(h);
    if (!m || pos < 0 || std::size_t(pos) >= m->items.size() || m->items[std::size_t(pos)].popup)
        return UINT(-1);
    return m->items[std::size_t(pos)].id;
}

HMENU GetSubMenu(HMENU h, int pos)
{
    Menu* m = menu(h);
    if (!m || pos < 0 || std::size_t(pos) >= m->items.size())
        return nullptr;
    return m->items[std::size_t(pos)].popup;
}

int GetMenuString(HMENU h, UINT item, char* buf, int size, UINT flags)
{
    Found f = find(h, item, flags);
    if (!f.menu)
        return 0;
    const std::string& t = f.menu->items[f.index].text;
    if (!buf || size <= 0)
        return int(t.size());
    // The size includes the closing zero, so with size 5 the text "Options" is copied as "Opti"
    // and 4 is returned. Without a buffer the full length was returned above.
    std::size_t n = std::min<std::size_t>(t.size(), std::size_t(size - 1));
    std::memcpy(buf, t.data(), n);
    buf[n] = 0;
    return int(n);
}

BOOL SetMenu(HWND hwnd, HMENU h)
{
    Window* w = win(hwnd);
    // Child windows cannot have a menu bar. A null menu is accepted and takes the bar away.
    if (!w || (w->style & WS_CHILD) || (h && !menu(h)))
        return FALSE;
    RECT before, after;
    GetClientRect(hwnd, &before);
    // The client area is measured on both sides of this assignment, so WM_SIZE goes out only when
    // the bar's coming or going changed the height. The menu that was there before is not
    // destroyed.
    w->menu = h;
    GetClientRect(hwnd, &after);
    if (after.bottom != before.bottom)  // the client area changes with the bar
        SendMessage(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(WORD(after.right), WORD(after.bottom)));
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    Window* w = win(hwnd);
    // A menu destroyed while still attached is reported as none.
    return w && !(w->style & WS_CHILD) && menu(w->menu) ? w->menu : nullptr;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!win(hwnd))
        return nullptr;
    auto& sys = menus().system;
    if (revert) {
        if (sys.count(hwnd))
            DestroyMenu(sys[hwnd]);
        sys.erase(hwnd);
        return nullptr;
    }
    // The menu is made on first request and kept for the window, so changes the program makes to
    // it last. If the program destroyed it, a fresh one is built; a call with revert drops it so
    // that the next request builds the standard items.
    if (!sys.count(hwnd) || !menu(sys[hwnd])) {
        HMENU m = CreatePopupMenu();
        AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING, SC_CLOSE, "&Close");
        sys[hwnd] = m;
    }
    return sys[hwnd];
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!win(hwnd))
        return FALSE;
    ++menus().redraws[hwnd];
    return TRUE;
}

int menu_bar_redraw_count(HWND hwnd)
{
    auto it = menus().redraws.find(hwnd);
    return it == menus().redraws.end() ? 0 : it->second;
}

BOOL TrackPopupMenu(HMENU h, UINT flags, int x, int y, int, HWND hwnd, const RECT*)
{
    if (!menu(h) || !win(hwnd))
        return FALSE;
    UINT id = 0;
    if (display_on()) {
        id = display_track_popup(h, x, y, hwnd);
    } else {
        SendMessage(hwnd, WM_INITMENUPOPUP, WPARAM(h), MAKELPARAM(0, FALSE));
        id = driver_popup_menu();
    }
    // Looked up after the choice, because the WM_INITMENUPOPUP handler may have added, removed or
    // disabled items. Identifier 0 means nothing was chosen.
    Found f = find(h, id, MF_BYCOMMAND);
    if (!id || !f.menu || (f.menu->items[f.index].flags & (MF_GRAYED | MF_DISABLED)))
        return 0;
    // With TPM_RETURNCMD the identifier itself is the result and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD)
        return BOOL(id);
    PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
    return TRUE;
}

void menu_key(HWND hwnd, int vk)
{
    for (UINT msg : {WM_KEYDOWN, WM_KEYUP}) {
        MSG m;
        m.hwnd = hwnd;
        m.message = msg;
        m.wParam = WPARAM(vk);
        // Key-data bits as in a real key message: repeat count 1 for the press, and for the
        // release also the two top bits, for a key that was down and is going up.
        m.lParam = msg == WM_KEYDOWN ? 1 : LPARAM(0xC0000001u);
        m.time = GetMessageTime();
        GetCursorPos(&m.pt);
        // The key is shown to the message filter as menu input and is not dispatched to the
        // window.
        CallMsgFilter(&m, MSGF_MENU);
    }
}

bool menu_choose(HWND hwnd, UINT id)
{
    HMENU bar = GetMenu(hwnd);
    std::vector<std::pair<HMENU, int>> path;
    if (!bar || !path_to(bar, id, &path))
        return false;
    SendMessage(hwnd, WM_INITMENU, WPARAM(bar), 0);
    // Popups get their message from the outermost inwards, as if opened one after another. A
    // handler may destroy the window or a menu, hence the test on each turn.
    for (auto [popup, pos] : path)
        if (IsWindow(hwnd) && menu(popup))
            SendMessage(hwnd, WM_INITMENUPOPUP, WPARAM(popup), MAKELPARAM(WORD(pos), FALSE));
    // The bar is fetched again because the handlers may have replaced it or changed the item's
    // state. A disabled item is logged with 0 and not posted.
    Found f = find(GetMenu(hwnd), id, MF_BYCOMMAND);
    bool enabled = f.menu && !(f.menu->items[f.index].flags & (MF_GRAYED | MF_DISABLED));
    driver_log("menu", "", f.menu ? f.menu->items[f.index].text : "", "", enabled ? id : 0);
    if (enabled)
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
    return enabled;
}

}  // namespace plat
