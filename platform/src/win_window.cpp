// Windows: the handle table, creation and destruction, window words, the
// tree, title, show/enable, focus, activation, capture and default
// processing. Handles are never reused, so a stale handle is simply no window.
#include <algorithm>
#include <cstring>

#include "handle_table.h"
#include "internal.h"
#include "plat/gdi.h"
#include "plat/menu.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

// The one record of which windows exist and which of them hold the focus, the activation and the
// capture. The table owns the Window records, while index and top only refer to them, so creating
// or removing a window has to change all three together.
struct Manager {
    std::map<HWND, std::unique_ptr<Window>> table;
    HandleMap<HWND, Window*> index;  // the same windows, to find one by its handle
    std::vector<HWND> top;  // top-level windows in creation order
    // Grows by 4 for each window made. reset_windows leaves it alone, so a handle kept from before
    // a reset does not match a later window either.
    std::uintptr_t next = 0x10000;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // the last window looked up: drawing asks for the same window many
    // thousand times a second; cleared when that window leaves the table
    HWND last = nullptr;
    // Belongs to last and means something only while last is not null; the two are set and cleared
    // as a pair.
    Window* last_win = nullptr;
};

Manager& mgr()
{
    static Manager m;
    return m;
}

// Climbs from h through the parent links until it meets root. A window counts as part of its own
// subtree, a null or dead h gives false, and owner links are not followed: a dialog is not in the
// subtree of the window that owns it.
bool in_subtree(HWND root, HWND h)
{
    for (Window* w = win(h); w; w = win(w->parent))
        if (w->self == root)
            return true;
    return false;
}

// Takes the window out of the list that holds it. This reads w->parent to pick the list, so it
// must run before that field changes and before the record is freed.
void unlink(Window* w)
{
    auto erase_from = [&](std::vector<HWND>& v) { v.erase(std::remove(v.begin(), v.end(), w->self), v.end()); };
    if (Window* p = win(w->parent))
        erase_from(p->children);
    else
        erase_from(mgr().top);
}

// Sends WM_DESTROY to the window before its children go and WM_NCDESTROY after, then removes every
// trace of the handle and frees the record. The caller sets destroying first, which makes a
// DestroyWindow call from one of these handlers return at once.
void destroy_tree(HWND h)
{
    Window* w = win(h);
    if (!w)
        return;
    SendMessage(h, WM_DESTROY, 0, 0);
    // The handler may have run any code, so the pointer is looked up again rather than trusted to
    // be alive.
    w = win(h);
    if (!w)
        return;
    // A copy, because each child that is destroyed unlinks itself from w->children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = win(c);
        // A child already marked is being destroyed by a call further up the stack, which will
        // finish it.
        if (cw && !cw->destroying) {
            cw->destroying = true;
            destroy_tree(c);
        }
    }
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = win(h);
    if (!w)
        return;
    // Only a window without WS_CHILD owns its menu; for a child the same creation argument was its
    // identifier.
    if (!(w->style & WS_CHILD) && w->menu)
        DestroyMenu(w->menu);
    // Cleaned up after the last message, since the WM_NCDESTROY handler could still set a timer or
    // post to this handle.
    timers_forget(h);
    drop_messages_for(h);
    gdi_forget_window(h);
    Manager& m = mgr();
    if (m.focus == h)
        m.focus = nullptr;
    if (m.capture == h)
        m.capture = nullptr;
    // Activation passes to the owner, or to none, without a WM_ACTIVATE message.
    if (m.active == h)
        m.active = w->owner;
    unlink(w);
    // Comes after the last lookup in this function, because win() fills this pair again, and a
    // pointer left here would outlive the record.
    if (m.last == h) {
        m.last = nullptr;
        m.last_win = nullptr;
    }
    // A window that goes with its paint still pending must give back its count, or queue_take
    // would keep searching the windows for a paint that nobody waits for.
    if (w->update_pending)
        --windows_awaiting_paint();
    m.index.erase(h);
    // Frees the record; w must not be used after this.
    m.table.erase(h);
}

}  // namespace

// Asks the one-entry cache first and then the index. A failed lookup leaves the cache as it was.
// The pointer holds only until the window is destroyed, which any message handler can do, so
// callers look the handle up again after SendMessage before they use the record.
Window* win(HWND hwnd)
{
    Manager& m = mgr();
    if (hwnd && hwnd == m.last)
        return m.last_win;
    Window** found = m.index.find(hwnd);
    if (!found)
        return nullptr;
    m.last = hwnd;
    m.last_win = *found;
    return m.last_win;
}

std::vector<HWND> all_windows() { return mgr().top; }
const std::vector<HWND>& top_windows() { return mgr().top; }

int& windows_awaiting_paint()
{
    static int count = 0;
    return count;
}

// Compares the class record's address, not its name, over all windows, children included.
bool class_in_use(const WindowClass* c)
{
    for (auto& [h, w] : mgr().table)
        if (w->cls == c)
            return true;
    return false;
}

// The drawing layer is told of each handle while the table still lists them; then the table, its
// index, the paint count and the cache are emptied together, since any one left behind would speak
// of freed windows.
void reset_windows()
{
    Manager& m = mgr();
    for (auto& [h, w] : m.table)
        gdi_forget_window(h);
    m.table.clear();
    m.index.clear();
    windows_awaiting_paint() = 0;
    m.last = nullptr;
    m.last_win = nullptr;
    m.top.clear();
    m.focus = m.active = m.capture = nullptr;
}

void notify_parent(HWND ctl, WORD code)
{
    Window* w = win(ctl);
    if (!w || !w->parent)
        return;
    // The identifier is cut to its low 16 bits to share wParam with the code: an id of 0x10005
    // arrives as 5.
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->id), code), LPARAM(ctl));
}

LRESULT notify_parent(HWND ctl, NMHDR* hdr)
{
    Window* w = win(ctl);
    if (!w || !w->parent)
        return 0;
    // Sender and identifier are filled in here, so the caller's record needs only its code and
    // whatever follows the header.
    hdr->hwndFrom = ctl;
    hdr->idFrom = UINT_PTR(w->id);
    return SendMessage(w->parent, WM_NOTIFY, WPARAM(w->id), LPARAM(hdr));
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

// Builds the record, enters it in the lists and only then sends WM_NCCREATE, WM_CREATE, WM_SIZE
// and WM_MOVE, in that order, before showing the window. Returns null for an unknown class, a
// parent that is no window, a refusal by the window procedure, or a window that was destroyed by
// one of its own handlers on the way.
HWND CreateWindowEx(DWORD exstyle, const char* cls_name, const char* title, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param)
{
    const WindowClass* cls = find_class(cls_name);
    if (!cls)
        return nullptr;
    bool child = (style & WS_CHILD) != 0;
    if (child && !win(parent))
        return nullptr;
    if (parent && !win(parent))
        return nullptr;
    Manager& m = mgr();
    auto owned = std::make_unique<Window>();
    // Stays good when the unique_ptr moves into the table, as the Window itself does not move.
    Window* w = owned.get();
    HWND h = reinterpret_cast<HWND>(m.next);
    m.next += 4;
    w->self = h;
    w->cls = cls;
    w->class_name = cls->name;
    w->proc = cls->wc.lpfnWndProc;
    // Visibility is held back until ShowWindow at the end, so the creation messages find a hidden
    // window; the CREATESTRUCT still carries the style as asked for.
    w->style = style & ~WS_VISIBLE;
    w->exstyle = exstyle;
    w->instance = inst;
    w->text = title ? title : "";
    // Extra bytes are rounded up to cells of four: a cbWndExtra of 10 gives (10 + 3) / 4 = 3
    // words, at offsets 0, 4 and 8.
    w->words.assign(std::size_t((cls->wc.cbWndExtra + 3) / 4), 0);
    // A default x sets y as well, whatever y was given.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    // A default width decides the height too: three quarters of the screen for a top-level window,
    // nothing for a child. On a screen 1024 wide that is 768.
    if (cx == CW_USEDEFAULT) {
        cx = child ? 0 : GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        cy = child ? 0 : GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
    w->rect = RECT{x, y, x + cx, y + cy};
    if (child) {
        w->parent = parent;
        w->id = LONG_PTR(menu_or_id);
        win(parent)->children.push_back(h);
    } else {
        HWND owner = parent;
        // An owner must be a top-level window, so a control given as parent is replaced by the
        // window at the top of its chain. With no parent the loop ends at once and the owner is
        // null.
        while (Window* o = win(owner)) {
            if (!o->parent)
                break;
            owner = o->parent;
        }
        w->owner = owner;
        w->menu = menu_or_id;
        // The class menu is used only when the caller gave none.
        if (!w->menu && cls->wc.lpszMenuName)
            w->menu = LoadMenu(inst, cls->wc.lpszMenuName);
        m.top.push_back(h);
    }
    // Must come before the first message, because SendMessage finds the procedure through this
    // index.
    m.index.put(h, w);
    m.table.emplace(h, std::move(owned));

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menu_or_id;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = LONG(style);
    cs.lpszName = title;
    cs.lpszClass = cls_name;
    cs.dwExStyle = exstyle;
    // WM_NCCREATE refuses with 0. The handle is checked as well, since the handler may have
    // destroyed the window and still answered nonzero; DestroyWindow on a dead handle just returns
    // FALSE.
    if (!SendMessage(h, WM_NCCREATE, 0, LPARAM(&cs)) || !win(h)) {
        DestroyWindow(h);
        return nullptr;
    }
    // WM_CREATE refuses with -1, so the 0 that DefWindowProc gives for it means success.
    if (SendMessage(h, WM_CREATE, 0, LPARAM(&cs)) == -1 || !win(h)) {
        DestroyWindow(h);
        return nullptr;
    }
    RECT rc;
    GetClientRect(h, &rc);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(rc.right), WORD(rc.bottom)));
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(x), WORD(y)));
    if (!win(h))
        return nullptr;
    // Reads the argument, not the record, whose WS_VISIBLE bit was taken out above.
    if (style & WS_VISIBLE)
        ShowWindow(h, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return win(h) ? h : nullptr;
}

HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int w, int h, HWND parent, HMENU menu,
                  HINSTANCE inst, void* param)
{
    return CreateWindowEx(0, cls, title, style, x, y, w, h, parent, menu, inst, param);
}

// Owned top-level windows go first, then focus and capture are taken from the subtree, then the
// tree itself is destroyed. A call for a window already on its way out returns TRUE and does
// nothing, so handlers may call it freely.
BOOL DestroyWindow(HWND h)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    Manager& m = mgr();
    // Collected first, because each destruction changes the list being walked.
    std::vector<HWND> owned;
    for (HWND t : m.top)
        if (win(t) && win(t)->owner == h)
            owned.push_back(t);
    for (HWND t : owned)
        DestroyWindow(t);
    w = win(h);
    if (!w)
        return TRUE;
    w->style &= ~WS_VISIBLE;
    // The focus is cleared before the message, so a handler that asks GetFocus gets null rather
    // than a dying window. No other window is given the focus here.
    if (m.focus && in_subtree(h, m.focus)) {
        HWND old = m.focus;
        m.focus = nullptr;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    if (m.capture && in_subtree(h, m.capture))
        m.capture = nullptr;
    destroy_tree(h);
    return TRUE;
}

BOOL IsWindow(HWND h) { return win(h) ? TRUE : FALSE; }

// The search starts at the window's parent, so a window is not its own child, while descendants at
// any depth are.
BOOL IsChild(HWND parent, HWND h)
{
    Window* w = win(h);
    return w && w->parent && in_subtree(parent, w->parent) ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return proc ? proc(h, msg, wp, lp) : 0;
}

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* w = win(h);
    if (!w)
        return 0;
    switch (msg) {
    // Creation fails on 0, so a procedure that passes this message on depends on this answer.
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        w->text = lp ? reinterpret_cast<const char*>(lp) : "";
        return TRUE;
    case WM_GETTEXT: {
        if (wp == 0 || !lp)
            return 0;
        // wp is the buffer size with room for the terminator: "Hello" with wp 4 copies three
        // characters and returns 3. The test for wp 0 above keeps wp - 1 from wrapping round.
        std::size_t n = std::min<std::size_t>(w->text.size(), wp - 1);
        std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
        reinterpret_cast<char*>(lp)[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are no part of the command: 0xF063 is handled as 0xF060.
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            // Goes through WM_CLOSE so that the window's own handler can refuse or ask first.
            SendMessage(h, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(h, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(h, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(h, SW_RESTORE);
            break;
        }
        return 0;
    case WM_PAINT:
        // Clears the update area; left pending, the queue would produce WM_PAINT for this window
        // again and again.
        ValidateRect(h, nullptr);
        return 0;
    case WM_ERASEBKGND: {
        // The class background fills what the DC may paint (the update
        // area during a paint), in device pixels whatever the DC's mapping
        // and clip rectangle.
        HBRUSH brush = w->cls ? w->cls->wc.hbrBackground : nullptr;
        HDC dc = reinterpret_cast<HDC>(wp);
        // Without a class brush the answer 0 says that the background was not erased.
        if (!brush)
            return 0;
        if (dc) {
            // The program's mapping, origins and clip region are put back by RestoreDC after the
            // fill.
            int saved = SaveDC(dc);
            SetMapMode(dc, MM_TEXT);
            SetWindowOrgEx(dc, 0, 0, nullptr);
            SetViewportOrgEx(dc, 0, 0, nullptr);
            SelectClipRgn(dc, nullptr);
            RECT client;
            GetClientRect(h, &client);
            FillRect(dc, &client, brush);
            RestoreDC(dc, saved);
        }
        return 1;
    }
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wp);
        return 0;
    case WM_GETFONT:
        return LRESULT(w->font);
    case WM_MOUSEACTIVATE:
        // MA_ACTIVATE: the click activates the window and is still delivered.
        return 1;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:  // a child that does not take the wheel passes it to its parent
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessage(w->parent, msg, wp, lp);
        return 0;
    case WM_CANCELMODE:
        if (mgr().capture == h)
            ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}

// For a dialog, the DWL_ indexes are answered from its DialogState before the extra words are
// considered. Negative indexes name fields of the window; the others are byte offsets into the
// extra words. 0 is returned for a dead handle or bad offset and can also be a stored value.
LONG_PTR GetWindowLong(HWND h, int index)
{
    Window* w = win(h);
    if (!w)
        return 0;
    if (w->dialog && index >= 0 && index <= DWL_USER) {
        if (index == DWL_MSGRESULT)
            return w->dialog->msgresult;
        if (index == DWL_DLGPROC)
            return LONG_PTR(w->dialog->proc);
        if (index == DWL_USER)
            return w->dialog->user;
    }
    switch (index) {
    case GWL_WNDPROC:
        return LONG_PTR(w->proc);
    case GWL_HINSTANCE:
        return LONG_PTR(w->instance);
    case GWL_HWNDPARENT:
        return LONG_PTR(w->parent ? w->parent : w->owner);
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exstyle);
    case GWL_USERDATA:
        return w->userdata;
    }
    // Offset 8 is words[2]. With three words, offset 12 is past the end and offset 6 is no
    // multiple of 4, so both give 0.
    if (index < 0 || index % 4 != 0 || std::size_t(index / 4) >= w->words.size())
        return 0;
    return w->words[std::size_t(index / 4)];
}

LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value)
{
    Window* w = win(h);
    if (!w)
        return 0;
    // Read before anything is stored, and through the same index rules, so it is the value about
    // to be replaced.
    LONG_PTR old = GetWindowLong(h, index);
    if (w->dialog && index >= 0 && index <= DWL_USER) {
        if (index == DWL_MSGRESULT)
            w->dialog->msgresult = value;
        else if (index == DWL_DLGPROC)
            w->dialog->proc = reinterpret_cast<DLGPROC>(value);
        else if (index == DWL_USER)
            w->dialog->user = value;
        // Ends here for the dialog's own slots, so the value is not written into the extra words
        // as well.
        if (index % 4 == 0)
            return old;
    }
    switch (index) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    // Changes the owner of a top-level window only; a child keeps its parent, which SetParent
    // changes along with the lists.
    case GWL_HWNDPARENT:
        if (!w->parent)
            w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWL_ID:
        w->id = value;
        return old;
    case GWL_STYLE:
        // Only the bits are stored: no message is sent and nothing is shown, hidden or repainted
        // by this.
        w->style = DWORD(value);
        return old;
    case GWL_EXSTYLE:
        w->exstyle = DWORD(value);
        return old;
    case GWL_USERDATA:
        w->userdata = value;
        return old;
    }
    if (index < 0 || index % 4 != 0 || std::size_t(index / 4) >= w->words.size())
        return 0;
    w->words[std::size_t(index / 4)] = value;
    return old;
}

LONG_PTR GetWindowLongPtr(HWND h, int index) { return GetWindowLong(h, index); }
LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) { return SetWindowLong(h, index, value); }

// Names are compared exactly, case included, and an existing entry is replaced. The window keeps
// the bare pointer and never frees what it points to.
BOOL SetProp(HWND h, const char* name, void* value)
{
    Window* w = win(h);
    if (!w || !name)
        return FALSE;
    w->props[name] = value;
    return TRUE;
}

void* GetProp(HWND h, const char* name)
{
    Window* w = win(h);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

// Hands the value back so that the caller can free it; null means no such entry or a stored null.
void* RemoveProp(HWND h, const char* name)
{
    Window* w = win(h);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end())
        return nullptr;
    void* v = it->second;
    w->props.erase(it);
    return v;
}

// An owner is reported only for a WS_POPUP window; for other top-level windows the result is null,
// though GetWindow with GW_OWNER still names it.
HWND GetParent(HWND h)
{
    Window* w = win(h);
    if (!w)
        return nullptr;
    if (w->parent)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND h, HWND parent)
{
    Window* w = win(h);
    // A window may not be put under itself or a descendant: the parent links would form a ring,
    // and walks up them, such as in_subtree, would never end.
    if (!w || (parent && !win(parent)) || in_subtree(h, parent))
        return nullptr;
    HWND old = w->parent;
    // Before the new parent is stored, since unlink finds the old list through w->parent.
    unlink(w);
    w->parent = parent;
    if (parent) {
        win(parent)->children.push_back(h);
        w->owner = nullptr;
    } else {
        mgr().top.push_back(h);
    }
    return old;
}

// Neighbours follow the order of the list, which is creation order until BringWindowToTop or
// SetParent moves a window to the end.
HWND GetWindow(HWND h, UINT cmd)
{
    Window* w = win(h);
    if (!w)
        return nullptr;
    const std::vector<HWND>& sibs = w->parent ? win(w->parent)->children : mgr().top;
    auto it = std::find(sibs.begin(), sibs.end(), h);
    switch (cmd) {
    case GW_HWNDFIRST:
        return sibs.empty() ? nullptr : sibs.front();
    case GW_HWNDLAST:
        return sibs.empty() ? nullptr : sibs.back();
    case GW_HWNDNEXT:
        return (it == sibs.end() || it + 1 == sibs.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == sibs.begin() || it == sibs.end()) ? nullptr : *(it - 1);
    case GW_OWNER:
        return w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    }
    return nullptr;
}

HWND GetTopWindow(HWND h)
{
    // The end of the list counts as the top: new windows are added there and BringWindowToTop
    // moves them there.
    if (!h)
        return mgr().top.empty() ? nullptr : mgr().top.back();
    Window* w = win(h);
    return w && !w->children.empty() ? w->children.front() : nullptr;
}

HWND GetDesktopWindow() { return nullptr; }

// A null class or title matches anything. The class is compared without regard to case, the title
// exactly, and the first match in list order wins; children are not searched.
HWND FindWindow(const char* cls, const char* title)
{
    for (HWND h : mgr().top) {
        Window* w = win(h);
        if (cls && !same_name(w->class_name, resource_key(cls)))
            continue;
        if (title && w->text != title)
            continue;
        return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND h)
{
    Window* w = win(h);
    return w && w->parent ? int(w->id) : 0;
}

// Looks at direct children only; when several share an identifier, the earliest in the list is
// returned.
HWND GetDlgItem(HWND parent, int id)
{
    Window* p = win(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (Window* w = win(c); w && int(w->id) == id)
            return c;
    return nullptr;
}

// Visits each child before that child's own children and stops when the callback returns FALSE. It
// walks a copy, so the callback may destroy windows; those gone by their turn are skipped.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp)
{
    Window* p = win(parent);
    if (!p || !proc)
        return FALSE;
    std::vector<HWND> kids = p->children;
    for (HWND c : kids) {
        if (!win(c))
            continue;
        if (!proc(c, lp))
            return FALSE;
        // The nested call also returns FALSE when the callback has destroyed c itself. That must
        // not end the walk, so it stops only if c is still a window with children.
        if (!EnumChildWindows(c, proc, lp) && win(c) && !win(c)->children.empty())
            return FALSE;
    }
    return TRUE;
}

BOOL SetWindowText(HWND h, const char* text)
{
    // Sent as a message, not stored directly, so that a window procedure with its own text
    // handling takes part.
    return win(h) ? BOOL(SendMessage(h, WM_SETTEXT, 0, LPARAM(text ? text : ""))) : FALSE;
}

int GetWindowText(HWND h, char* buf, int size)
{
    if (!buf || size <= 0)
        return 0;
    // Leaves an empty string when the handle is dead or the window does not answer.
    buf[0] = 0;
    return win(h) ? int(SendMessage(h, WM_GETTEXT, WPARAM(size), LPARAM(buf))) : 0;
}

int GetWindowTextLength(HWND h) { return win(h) ? int(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)) : 0; }

// The window and all its parents must have WS_VISIBLE; a hidden owner makes no difference.
BOOL IsWindowVisible(HWND h)
{
    for (Window* w = win(h); w; w = win(w->parent))
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    // The loop also falls through for a dead handle, which is told apart here.
    return win(h) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) { return win(h) && win(h)->maximized ? TRUE : FALSE; }
BOOL IsIconic(HWND h) { return win(h) && win(h)->minimized ? TRUE : FALSE; }

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND h, BOOL enable)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // No change, no messages: enabling a window that was not disabled compares true with true and
    // returns FALSE.
    if (bool(enable) == !was_disabled)
        return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // A disabled window loses the focus it holds itself; a focused child
        // keeps it until activation moves on (a dialog saves it then).
        SendMessage(h, WM_CANCELMODE, 0, 0);
        if (!(w = win(h)))
            return was_disabled;
        // Set before the focus and capture are given up, so handlers that run for those already
        // find the window disabled.
        w->style |= WS_DISABLED;
        if (mgr().focus == h)
            SetFocus(nullptr);
        // Unlike the focus, a capture held by any descendant is released too.
        if (mgr().capture && in_subtree(h, mgr().capture))
            ReleaseCapture();
    }
    SendMessage(h, WM_ENABLE, WPARAM(enable ? 1 : 0), 0);
    // The platform's controls draw their state in their faces and repaint
    // for it, as the system's do; the client of any other window is its
    // program's drawing, which being enabled or not leaves as it is (a
    // progress meter that disables the main window while it paints must not
    // ask for another paint of it).
    w = win(h);
    if (w && w->cls && w->cls->builtin && !w->dialog && !same_name(w->cls->name, "#32770"))
        InvalidateRect(h, nullptr, TRUE);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND h)
{
    Window* w = win(h);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// The window's top-level window is activated first (which may itself move
// the focus, as a dialog restoring its saved control does); then the focus
// moves from wherever it is now.
HWND SetFocus(HWND h)
{
    Manager& m = mgr();
    if (h && !win(h))
        return nullptr;
    // The value returned is the focus at the time of the call, even if activation moves it before
    // the change below.
    HWND old = m.focus;
    if (old == h)
        return old;
    if (h) {
        HWND top = h;
        while (win(top)->parent)
            top = win(top)->parent;
        if (m.active != top)
            SetActiveWindow(top);
        // The activation handlers may have destroyed the window.
        if (!win(h))
            return old;
    }
    HWND from = m.focus;
    // Activation has already put the focus here, and its messages were sent then.
    if (from == h)
        return old;
    // The focus is already the new window while the old one hears of its
    // loss; when that handler moves the focus elsewhere (a box during field
    // validation, say), the new window is not told it ever had it.
    m.focus = h;
    if (from && win(from)) {
        SendMessage(from, WM_KILLFOCUS, WPARAM(h), 0);
        if (m.focus != h)
            return old;
    }
    if (h && !win(h)) {
        m.focus = nullptr;
        return old;
    }
    if (h)
        SendMessage(h, WM_SETFOCUS, WPARAM(from), 0);
    return old;
}

HWND GetFocus() { return win(mgr().focus) ? mgr().focus : nullptr; }

HWND SetActiveWindow(HWND h)
{
    Manager& m = mgr();
    HWND old = m.active;
    if (old == h || (h && !win(h)))
        return old;
    // Stored before either message, so a handler that calls SetFocus inside this window finds it
    // active and does not start the activation again. The old window hears of it first.
    m.active = h;
    if (old && win(old))
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, LPARAM(h));
    if (h && win(h))
        SendMessage(h, WM_ACTIVATE, WA_ACTIVE, LPARAM(old));
    return old;
}

HWND GetActiveWindow() { return win(mgr().active) ? mgr().active : nullptr; }
BOOL SetForegroundWindow(HWND h) { return SetActiveWindow(h), win(h) ? TRUE : FALSE; }
HWND GetForegroundWindow() { return GetActiveWindow(); }

// Moves the window to the end of its list. For a child this also makes it last in tab order.
BOOL BringWindowToTop(HWND h)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    std::vector<HWND>& sibs = w->parent ? win(w->parent)->children : mgr().top;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), h), sibs.end());
    sibs.push_back(h);
    return TRUE;
}

HWND SetCapture(HWND h)
{
    HWND old = mgr().capture;
    // Null or a dead handle leaves the capture where it is; ReleaseCapture is what gives it up.
    if (win(h))
        mgr().capture = h;
    return old;
}

HWND GetCapture() { return win(mgr().capture) ? mgr().capture : nullptr; }

BOOL ReleaseCapture()
{
    HWND old = mgr().capture;
    // Cleared before the message, so the handler sees no capture and may take it anew.
    mgr().capture = nullptr;
    if (old && win(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// One fixed, non-null value for the program, whatever module name is asked for.
HINSTANCE GetModuleHandle(const char*) { return reinterpret_cast<HINSTANCE>(std::uintptr_t(0x400000)); }
// There is a single thread as far as programs can tell; PostThreadMessage ignores the number
// accordingly.
DWORD GetCurrentThreadId() { return 1; }

}  // namespace plat
