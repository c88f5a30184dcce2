// List box: single, multiple and extended selection, sorted, owner-drawn
// (fixed or variable height, with or without strings). Selection change,
// double-click and select-cancel go to the parent only with LBS_NOTIFY, as
// on the platform; focus changes always do.
#include <algorithm>
#include <cstring>

#include "ctl_internal.h"

namespace plat::detail {

namespace {

constexpr UINT kCtlListboxItemHeight = 13;  // pixels, the dialog font's line

struct ListBoxState : ControlState {
    ListItems list;
    std::vector<UINT> heights;  // variable owner-drawn heights, per item
    int cursel = -1;            // single selection
    int caret = 0;
    int anchor = 0;
    int top = 0;
    UINT item_height = kCtlListboxItemHeight;
    int horizontal_extent = 0;
    bool measured = false;
};

DWORD ctl_listbox_style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
bool multi(HWND h) { return (ctl_listbox_style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool owner_drawn(HWND h) { return (ctl_listbox_style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

void notify(HWND h, WORD code)
{
    if (ctl_listbox_style(h) & LBS_NOTIFY)
        control_notify(h, code);
}

ListBoxState* ctl_listbox_state(HWND h)
{
    Window* w = win(h);
    bool fresh = !w->control;
    auto* s = control_state<ListBoxState>(h);
    if (fresh) {
        s->list.has_strings = !owner_drawn(h) || (ctl_listbox_style(h) & LBS_HASSTRINGS);
        s->list.sorted = (ctl_listbox_style(h) & LBS_SORT) != 0;
    }
    return s;
}

UINT measure(HWND h, int index, UINT_PTR data)
{
    MEASUREITEMSTRUCT mi;
    mi.CtlType = ODT_LISTBOX;
    mi.CtlID = UINT(GetDlgCtrlID(h));
    mi.itemID = UINT(index);
    mi.itemHeight = kCtlListboxItemHeight;
    RECT rc;
    GetClientRect(h, &rc);
    mi.itemWidth = UINT(rc.right);
    mi.itemData = data;
    SendMessage(GetParent(h), WM_MEASUREITEM, WPARAM(mi.CtlID), LPARAM(&mi));
    return mi.itemHeight;
}

int insert(HWND h, int index, LPARAM lp)
{
    ListBoxState* s = ctl_listbox_state(h);
    auto by_parent = [h](UINT_PTR data, int k) {
        return compare_item(h, ODT_LISTBOX, data, k, ctl_listbox_state(h)->list.items[std::size_t(k)].data);
    };
    int at = s->list.insert(index, lp, by_parent);
    if (!IsWindow(h))
        return int(LB_ERR);
    s = ctl_listbox_state(h);
    if (at < 0)
        return int(LB_ERR);
    if (s->cursel >= at)
        ++s->cursel;
    if (ctl_listbox_style(h) & LBS_OWNERDRAWVARIABLE) {
        UINT height = measure(h, at, s->list.items[std::size_t(at)].data);
        if (!IsWindow(h))
            return int(LB_ERR);
        s->heights.insert(s->heights.begin() + at, height);
    }
    InvalidateRect(h, nullptr, TRUE);
    return at;
}

int erase(HWND h, int index)
{
    ListBoxState* s = ctl_listbox_state(h);
    if (!s->list.valid(index))
        return int(LB_ERR);
    if (owner_drawn(h)) {
        DELETEITEMSTRUCT del{ODT_LISTBOX, UINT(GetDlgCtrlID(h)), UINT(index), h, s->list.items[std::size_t(index)].data};
        SendMessage(GetParent(h), WM_DELETEITEM, WPARAM(del.CtlID), LPARAM(&del));
        if (!IsWindow(h))
            return int(LB_ERR);
        s = ctl_listbox_state(h);
    }
    s->list.items.erase(s->list.items.begin() + index);
    if (index < int(s->heights.size()))
        s->heights.erase(s->heights.begin() + index);
    if (s->cursel == index)
        s->cursel = -1;
    else if (s->cursel > index)
        --s->cursel;
    InvalidateRect(h, nullptr, TRUE);
    return s->list.count();
}

bool selected(ListBoxState* s, bool is_multi, int i)
{
    return is_multi ? s->list.items[std::size_t(i)].selected : i == s->cursel;
}

void ctl_listbox_paint(HWND h)
{
    paint_control(h, WM_CTLCOLORLISTBOX);
    ListBoxState* s = ctl_listbox_state(h);
    if (owner_drawn(h) && s->list.count() > 0) {
        RECT rc;
        GetClientRect(h, &rc);
        int y = 0;
        bool is_multi = multi(h);
        for (int i = std::max(0, s->top); i < s->list.count() && y < rc.bottom; ++i) {
            UINT ht = i < int(s->heights.size()) ? s->heights[std::size_t(i)] : s->item_height;
            DRAWITEMSTRUCT di;
            di.CtlType = ODT_LISTBOX;
            di.CtlID = UINT(GetDlgCtrlID(h));
            di.itemID = UINT(i);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (selected(s, is_multi, i) ? ODS_SELECTED : 0) |
                           (GetFocus() == h && i == s->caret ? ODS_FOCUS : 0) |
                           (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
            di.hwndItem = h;
            di.rcItem = RECT{0, y, rc.right, y + LONG(ht)};
            di.itemData = s->list.items[std::size_t(i)].data;
            di.hDC = control_dc(h);
            SendMessage(GetParent(h), WM_DRAWITEM, WPARAM(di.CtlID), LPARAM(&di));
            release_control_dc(h, di.hDC);
            if (!IsWindow(h))
                return;
            s = ctl_listbox_state(h);
            y += int(ht);
        }
    }
}

LRESULT listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    ListBoxState* s = ctl_listbox_state(h);
    int n = s->list.count();
    int i = int(std::intptr_t(wp));
    bool is_multi = multi(h);
    switch (msg) {
    case WM_CREATE:
        if (ctl_listbox_style(h) & LBS_OWNERDRAWFIXED)
            s->item_height = measure(h, 0, 0);
        return 0;
    case WM_GETFONT:  // the font it draws in, its own default when it was given none
        return LRESULT(control_font(h));
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
        return insert(h, -1, lp);
    case LB_INSERTSTRING:
        return insert(h, i < 0 ? n : i, lp);
    case LB_DELETESTRING:
        return erase(h, i);
    case LB_RESETCONTENT:
        while (IsWindow(h) && ctl_listbox_state(h)->list.count() > 0)
            erase(h, ctl_listbox_state(h)->list.count() - 1);
        if (!IsWindow(h))
            return 0;
        s = ctl_listbox_state(h);
        s->cursel = -1;
        s->top = s->caret = s->anchor = 0;
        return 0;
    case LB_GETCOUNT:
        return n;
    case LB_GETTEXT:
        return s->list.text(i, reinterpret_cast<char*>(lp));
    case LB_GETTEXTLEN:
        return s->list.text_length(i);
    case LB_GETITEMDATA:
        return s->list.valid(i) ? LRESULT(s->list.items[std::size_t(i)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!s->list.valid(i))
            return LB_ERR;
        s->list.items[std::size_t(i)].data = UINT_PTR(lp);
        return TRUE;
    case LB_SETCURSEL:
        if (is_multi)
            return LB_ERR;
        s->cursel = s->list.valid(i) ? i : -1;
        if (s->cursel >= 0)
            s->caret = s->cursel;
        InvalidateRect(h, nullptr, TRUE);
        return s->cursel >= 0 ? s->cursel : LB_ERR;
    case LB_GETCURSEL:
        return is_multi ? (n ? s->caret : LB_ERR) : (s->cursel >= 0 ? s->cursel : LB_ERR);
    case LB_SETSEL:
        if (!is_multi)
            return LB_ERR;
        if (int(lp) == -1) {
            for (ListItem& it : s->list.items)
                it.selected = wp != 0;
        } else if (s->list.valid(int(lp))) {
            s->list.items[std::size_t(lp)].selected = wp != 0;
        } else {
            return LB_ERR;
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case LB_GETSEL:
        if (!s->list.valid(i))
            return LB_ERR;
        return selected(s, is_multi, i) ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!is_multi)
            return LB_ERR;
        return std::count_if(s->list.items.begin(), s->list.items.end(), [](const ListItem& it) { return it.selected; });
    case LB_GETSELITEMS: {
        if (!is_multi)
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        int got = 0;
        for (int k = 0; k < n && got < i; ++k)
            if (s->list.items[std::size_t(k)].selected)
                out[got++] = k;
        return got;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!is_multi)
            return LB_ERR;
        int a = msg == LB_SELITEMRANGE ? LOWORD(std::uintptr_t(lp)) : i;
        int b = msg == LB_SELITEMRANGE ? HIWORD(std::uintptr_t(lp)) : int(lp);
        bool on = msg == LB_SELITEMRANGE ? wp != 0 : a <= b;
        for (int k = std::max(0, std::min(a, b)); k <= std::max(a, b) && k < n; ++k)
            s->list.items[std::size_t(k)].selected = on;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        int found = s->list.find(i, lp, msg == LB_FINDSTRINGEXACT);
        return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
        if (is_multi)
            return LB_ERR;
        int found = s->list.find(i, lp, false);
        if (found < 0)
            return LB_ERR;
        s->cursel = s->caret = found;
        InvalidateRect(h, nullptr, TRUE);
        return found;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        if (!s->list.valid(i) && !(i == 0 && n == 0))
            return LB_ERR;
        s->top = i;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case LB_GETITEMHEIGHT:
        return s->list.valid(i) && i < int(s->heights.size()) ? s->heights[std::size_t(i)] : s->item_height;
    case LB_SETITEMHEIGHT:
        if (s->list.valid(i) && i < int(s->heights.size()))
            s->heights[std::size_t(i)] = UINT(lp & 0xFFFF);
        else
            s->item_height = UINT(lp & 0xFFFF);
        return 0;
    case LB_GETITEMRECT: {
        if (!s->list.valid(i) && !(i == 0 && n == 0))
            return LB_ERR;
        RECT rc;
        GetClientRect(h, &rc);
        int y = 0;
        for (int k = s->top; k < i; ++k)
            y += int(k < int(s->heights.size()) ? s->heights[std::size_t(k)] : s->item_height);
        UINT ht = i < int(s->heights.size()) ? s->heights[std::size_t(i)] : s->item_height;
        *reinterpret_cast<RECT*>(lp) = RECT{0, y, rc.right, y + LONG(ht)};
        return 0;
    }
    case LB_SETCARETINDEX:
        if (!s->list.valid(i))
            return LB_ERR;
        s->caret = i;
        return 0;
    case LB_GETCARETINDEX:
        return s->caret;
    case LB_SETANCHORINDEX:
        s->anchor = i;
        return 0;
    case LB_GETANCHORINDEX:
        return s->anchor;
    case LB_SETHORIZONTALEXTENT:
        s->horizontal_extent = i;
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return s->horizontal_extent;
    case LB_SETTABSTOPS:
        return TRUE;
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_DIR:
        return LB_ERR;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int y = GET_Y_LPARAM(lp), k = s->top;
        for (int acc = 0; k < n; ++k) {
            acc += int(k < int(s->heights.size()) ? s->heights[std::size_t(k)] : s->item_height);
            if (y < acc)
                break;
        }
        if (k >= n)
            return 0;
        if (msg == WM_LBUTTONDOWN)
            listbox_user_click(h, k, (wp & MK_CONTROL) != 0);
        else
            listbox_user_double_click(h);
        return 0;
    }
    case WM_KEYDOWN: {
        int to = is_multi ? s->caret : s->cursel;
        if (wp == WPARAM(VK_DOWN))
            to = std::min(to + 1, n - 1);
        else if (wp == WPARAM(VK_UP))
            to = std::max(to - 1, 0);
        else if (wp == WPARAM(VK_HOME))
            to = 0;
        else if (wp == WPARAM(VK_END))
            to = n - 1;
        else
            return 0;
        if (n > 0 && !is_multi && to != s->cursel)
            listbox_user_click(h, to, false);
        else if (n > 0)
            s->caret = to;
        return 0;
    }
    case WM_SETFOCUS:  // focus changes are told whatever the style
        control_notify(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        control_notify(h, LBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        ctl_listbox_paint(h);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

// A click on an item: focus, then the selection change the list's kind
// makes (single: select it; multiple: toggle it; extended: select only it,
// or toggle it with Ctrl held).
bool listbox_user_click(HWND h, int index, bool ctrl)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || !ctl_listbox_state(h)->list.valid(index))
        return false;
    if (GetFocus() != h)
        SetFocus(h);
    if (!IsWindow(h))  // the focus notifications may have destroyed it
        return true;
    ListBoxState* s = ctl_listbox_state(h);
    bool changed = false;
    if (ctl_listbox_style(h) & LBS_MULTIPLESEL) {
        s->list.items[std::size_t(index)].selected ^= true;
        changed = true;
    } else if (ctl_listbox_style(h) & LBS_EXTENDEDSEL) {
        for (int k = 0; k < s->list.count(); ++k) {
            bool want = ctrl ? (k == index ? !s->list.items[std::size_t(k)].selected : s->list.items[std::size_t(k)].selected)
                             : k == index;
            changed |= want != s->list.items[std::size_t(k)].selected;
            s->list.items[std::size_t(k)].selected = want;
        }
        s->anchor = index;
    } else {
        changed = s->cursel != index;
        s->cursel = index;
    }
    s->caret = index;
    InvalidateRect(h, nullptr, TRUE);
    if (changed)
        notify(h, LBN_SELCHANGE);
    return true;
}

bool listbox_user_double_click(HWND h)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h))
        return false;
    notify(h, LBN_DBLCLK);
    return true;
}

void register_listbox_class()
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;  // a second click soon after the first is a double click
    wc.lpfnWndProc = listbox_proc;
    wc.lpszClassName = WC_LISTBOX;
    RegisterClass(&wc);
}

}  // namespace plat::detail
