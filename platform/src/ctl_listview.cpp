// List view in report mode: columns, rows with sub-item texts (stored, or
// asked of the parent on demand with LVN_GETDISPINFO), item state with the
// change notifications, sorting, header clicks and activation.
#include <algorithm>
#include <cstring>

#include "ctl_internal.h"

namespace plat::detail {

namespace {

constexpr int kRowHeight = 14;   // pixels
constexpr int kCharWidth = 6;    // pixels, for automatic column widths

struct Column {
    std::string text;
    int width = 0;
    int fmt = 0;
};

struct Cell {
    std::string text;
    bool callback = false;
};

struct Row {
    std::vector<Cell> cells;  // one per sub-item, grown as needed
    UINT state = 0;
    LPARAM param = 0;
};

struct ListViewState : ControlState {
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD ex_style = 0;
    int top = 0;  // first row shown below the header
};

ListViewState* state(HWND h) { return control_state<ListViewState>(h); }
DWORD ctl_listview_style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }

Cell& cell(Row& r, int sub)
{
    if (int(r.cells.size()) <= sub)
        r.cells.resize(std::size_t(sub) + 1);
    return r.cells[std::size_t(sub)];
}

// A sub-item exists for each column (the item itself when there are none yet).
bool sub_ok(HWND h, int sub)
{
    return sub == 0 || (sub > 0 && sub < int(state(h)->columns.size()));
}

void set_text(Cell& c, const char* t)
{
    c.callback = t == LPSTR_TEXTCALLBACK;
    c.text = c.callback || !t ? "" : t;
}

// The text of a cell, asking the parent when the cell's text is supplied on demand.
std::string cell_text(HWND h, int row, int sub)
{
    ListViewState* s = state(h);
    bool virtual_rows = (ctl_listview_style(h) & LVS_OWNERDATA) != 0;
    Row& r = s->rows[std::size_t(row)];
    Cell& c = cell(r, sub);
    if (!c.callback && !virtual_rows)
        return c.text;
    char buf[1024] = {0};
    NMLVDISPINFO di;
    di.hdr.code = LVN_GETDISPINFO;
    di.item.mask = LVIF_TEXT;
    di.item.iItem = row;
    di.item.iSubItem = sub;
    di.item.pszText = buf;
    di.item.cchTextMax = int(sizeof buf);
    di.item.lParam = r.param;
    notify_parent(h, &di.hdr);
    return di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK ? std::string(di.item.pszText) : std::string();
}

// Changes a row's state under the mask with LVN_ITEMCHANGING/LVN_ITEMCHANGED.
void change_state(HWND h, int row, UINT value, UINT mask)
{
    ListViewState* s = state(h);
    Row& r = s->rows[std::size_t(row)];
    UINT now = (r.state & ~mask) | (value & mask);
    if (now == r.state)
        return;
    NMLISTVIEW nm;
    nm.hdr.code = LVN_ITEMCHANGING;
    nm.iItem = row;
    nm.uNewState = now;
    nm.uOldState = r.state;
    nm.uChanged = LVIF_STATE;
    nm.lParam = r.param;
    if (notify_parent(h, &nm.hdr))
        return;
    s = state(h);
    if (!s || row >= int(s->rows.size()))
        return;
    s->rows[std::size_t(row)].state = now;
    nm.hdr.code = LVN_ITEMCHANGED;
    notify_parent(h, &nm.hdr);
    InvalidateRect(h, nullptr, FALSE);
}

void set_state(HWND h, int row, UINT value, UINT mask)
{
    ListViewState* s = state(h);
    bool single = (ctl_listview_style(h) & LVS_SINGLESEL) != 0;
    if (row < 0) {
        for (int k = 0; IsWindow(h) && k < int(state(h)->rows.size()); ++k)
            change_state(h, k, value, mask);
        return;
    }
    if (row >= int(s->rows.size()))
        return;
    // One row holds the focus; with single selection one row is selected.
    for (int k = 0; IsWindow(h) && k < int(state(h)->rows.size()); ++k) {
        if (k == row)
            continue;
        UINT clear = 0;
        if ((mask & LVIS_FOCUSED) && (value & LVIS_FOCUSED))
            clear |= LVIS_FOCUSED;
        if (single && (mask & LVIS_SELECTED) && (value & LVIS_SELECTED))
            clear |= LVIS_SELECTED;
        if (clear)
            change_state(h, k, 0, clear);
    }
    if (IsWindow(h))
        change_state(h, row, value, mask);
}

int insert_row(HWND h, const LVITEM* it)
{
    ListViewState* s = state(h);
    Row r;
    if (it->mask & LVIF_TEXT)
        set_text(cell(r, 0), it->pszText);
    if (it->mask & LVIF_PARAM)
        r.param = it->lParam;
    int at = std::clamp(it->iItem, 0, int(s->rows.size()));
    if ((ctl_listview_style(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !cell(r, 0).callback) {
        bool down = (ctl_listview_style(h) & LVS_SORTDESCENDING) != 0;
        at = 0;
        while (at < int(s->rows.size()) &&
               (down ? compare_text(cell(s->rows[std::size_t(at)], 0).text, cell(r, 0).text) >= 0
                     : compare_text(cell(s->rows[std::size_t(at)], 0).text, cell(r, 0).text) <= 0))
            ++at;
    }
    s->rows.insert(s->rows.begin() + at, r);
    NMLISTVIEW nm;
    nm.hdr.code = LVN_INSERTITEM;
    nm.iItem = at;
    notify_parent(h, &nm.hdr);
    if (IsWindow(h) && (it->mask & LVIF_STATE))
        set_state(h, at, it->state, it->stateMask);
    InvalidateRect(h, nullptr, FALSE);
    return at;
}

BOOL get_item(HWND h, LVITEM* it)
{
    ListViewState* s = state(h);
    if (!it || it->iItem < 0 || it->iItem >= int(s->rows.size()) || ((it->mask & LVIF_TEXT) && !sub_ok(h, it->iSubItem)))
        return FALSE;
    if (it->mask & LVIF_TEXT) {
        std::string t = cell_text(h, it->iItem, it->iSubItem);
        if (it->pszText && it->cchTextMax > 0) {
            std::size_t n = std::min<std::size_t>(t.size(), std::size_t(it->cchTextMax - 1));
            std::memcpy(it->pszText, t.data(), n);
            it->pszText[n] = 0;
        }
    }
    s = state(h);
    Row& row = s->rows[std::size_t(it->iItem)];
    if (it->mask & LVIF_STATE)
        it->state = row.state & it->stateMask;
    if (it->mask & LVIF_PARAM)
        it->lParam = row.param;
    return TRUE;
}

LRESULT listview_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    ListViewState* s = state(h);
    int i = int(std::intptr_t(wp));
    int rows = int(s->rows.size());
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETFONT:  // the font it draws in, its own default when it was given none
        return LRESULT(control_font(h));
    case LVM_INSERTCOLUMN: {
        const LVCOLUMN* c = reinterpret_cast<const LVCOLUMN*>(lp);
        if (!c)
            return -1;
        Column col;
        if ((c->mask & LVCF_TEXT) && c->pszText)
            col.text = c->pszText;
        if (c->mask & LVCF_WIDTH)
            col.width = c->cx;
        if (c->mask & LVCF_FMT)
            col.fmt = c->fmt;
        int at = std::clamp(i, 0, int(s->columns.size()));
        s->columns.insert(s->columns.begin() + at, col);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (i < 0 || i >= int(s->columns.size()))
            return FALSE;
        s->columns.erase(s->columns.begin() + i);
        for (Row& r : s->rows)
            if (i < int(r.cells.size()))
                r.cells.erase(r.cells.begin() + i);
        return TRUE;
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN: {
        LVCOLUMN* c = reinterpret_cast<LVCOLUMN*>(lp);
        if (!c || i < 0 || i >= int(s->columns.size()))
            return FALSE;
        Column& col = s->columns[std::size_t(i)];
        if (msg == LVM_SETCOLUMN) {
            if ((c->mask & LVCF_TEXT) && c->pszText)
                col.text = c->pszText;
            if (c->mask & LVCF_WIDTH)
                col.width = c->cx;
            if (c->mask & LVCF_FMT)
                col.fmt = c->fmt;
            return TRUE;
        }
        if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) {
            std::size_t n = std::min<std::size_t>(col.text.size(), std::size_t(c->cchTextMax - 1));
            std::memcpy(c->pszText, col.text.data(), n);
            c->pszText[n] = 0;
        }
        c->cx = col.width;
        c->fmt = col.fmt;
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return i >= 0 && i < int(s->columns.size()) ? s->columns[std::size_t(i)].width : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (i < 0 || i >= int(s->columns.size()))
            return FALSE;
        int w = int(short(LOWORD(std::uintptr_t(lp))));
        if (w == LVSCW_AUTOSIZE || w == LVSCW_AUTOSIZE_USEHEADER) {
            std::size_t widest = w == LVSCW_AUTOSIZE_USEHEADER ? s->columns[std::size_t(i)].text.size() : 0;
            for (int r = 0; r < rows; ++r)
                widest = std::max(widest, cell_text(h, r, i).size());
            w = int(widest) * kCharWidth + 12;
        }
        state(h)->columns[std::size_t(i)].width = w;
        return TRUE;
    }
    case LVM_INSERTITEM:
        return lp ? insert_row(h, reinterpret_cast<const LVITEM*>(lp)) : -1;
    case LVM_SETITEM: {
        const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= rows || !sub_ok(h, it->iSubItem))
            return FALSE;
        Row& r = s->rows[std::size_t(it->iItem)];
        if (it->mask & LVIF_TEXT)
            set_text(cell(r, it->iSubItem), it->pszText);
        if ((it->mask & LVIF_PARAM) && it->iSubItem == 0)
            r.param = it->lParam;
        if (it->mask & LVIF_STATE)
            set_state(h, it->iItem, it->state, it->stateMask);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_SETITEMTEXT: {
        const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || i < 0 || i >= rows || !sub_ok(h, it->iSubItem))
            return FALSE;
        set_text(cell(s->rows[std::size_t(i)], it->iSubItem), it->pszText);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETITEM:
        return get_item(h, reinterpret_cast<LVITEM*>(lp));
    case LVM_GETITEMTEXT: {
        LVITEM* it = reinterpret_cast<LVITEM*>(lp);
        if (!it || i < 0 || i >= rows)
            return 0;
        it->iItem = i;
        it->mask = LVIF_TEXT;
        if (!get_item(h, it))
            return 0;
        return it->pszText && it->cchTextMax > 0 ? LRESULT(std::strlen(it->pszText)) : 0;
    }
    case LVM_DELETEITEM: {
        if (i < 0 || i >= rows)
            return FALSE;
        NMLISTVIEW nm;
        nm.hdr.code = LVN_DELETEITEM;
        nm.iItem = i;
        nm.lParam = s->rows[std::size_t(i)].param;
        notify_parent(h, &nm.hdr);
        s = state(h);
        if (!s || i >= int(s->rows.size()))  // the parent destroyed or emptied it meanwhile
            return FALSE;
        s->rows.erase(s->rows.begin() + i);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW nm;
        nm.hdr.code = LVN_DELETEALLITEMS;
        nm.iItem = -1;
        notify_parent(h, &nm.hdr);
        if (!IsWindow(h))
            return TRUE;
        state(h)->rows.clear();
        state(h)->top = 0;
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETITEMCOUNT:
        return rows;
    case LVM_SETITEMCOUNT:
        if (ctl_listview_style(h) & LVS_OWNERDATA)
            s->rows.resize(std::size_t(std::max(i, 0)));
        return TRUE;
    case LVM_GETNEXTITEM: {
        UINT flags = UINT(lp & 0xFFFF);
        for (int k = i + 1; k < rows; ++k) {
            UINT st = s->rows[std::size_t(k)].state;
            if (((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) || ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)))
                continue;
            return k;
        }
        return -1;
    }
    case LVM_SETITEMSTATE: {
        const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || i >= rows)
            return FALSE;
        set_state(h, i, it->state, it->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return i >= 0 && i < rows ? LRESULT(s->rows[std::size_t(i)].state & UINT(lp)) : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->rows.begin(), s->rows.end(), [](const Row& r) { return r.state & LVIS_SELECTED; });
    case LVM_SORTITEMS: {
        auto cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
        if (!cmp)
            return FALSE;
        std::stable_sort(s->rows.begin(), s->rows.end(),
                         [&](const Row& a, const Row& b) { return cmp(a.param, b.param, LPARAM(wp)) < 0; });
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r || i < 0 || i >= rows)
            return FALSE;
        RECT rc;
        GetClientRect(h, &rc);
        *r = RECT{0, kRowHeight * (i - s->top + 1), rc.right, kRowHeight * (i - s->top + 2)};
        return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s->ex_style;
        DWORD mask = wp ? DWORD(wp) : 0xFFFFFFFF;
        s->ex_style = (s->ex_style & ~mask) | (DWORD(lp) & mask);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return s->ex_style;
    case LVM_GETTOPINDEX:
        return std::min(s->top, std::max(rows - 1, 0));
    case LVM_GETCOUNTPERPAGE: {
        RECT rc;
        GetClientRect(h, &rc);
        return std::max(1, int(rc.bottom) / kRowHeight - 1);
    }
    case LVM_ENSUREVISIBLE: {
        if (i < 0 || i >= rows)
            return FALSE;
        int page = int(SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0));
        if (i < s->top)
            s->top = i;
        else if (i >= s->top + page)
            s->top = i - page + 1;
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // the header row: a column click; below it, a click on a row
        int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        if (y < kRowHeight) {
            for (int c = 0, left = 0; c < int(s->columns.size()); left += s->columns[std::size_t(c)].width, ++c)
                if (x >= left && x < left + s->columns[std::size_t(c)].width) {
                    if (msg == WM_LBUTTONDOWN && !(ctl_listview_style(h) & LVS_NOSORTHEADER))
                        listview_user_column_click(h, c);
                    break;
                }
            return 0;
        }
        int row = s->top + y / kRowHeight - 1;
        if (row >= rows)
            return 0;
        if (msg == WM_LBUTTONDOWN)
            listview_user_click(h, row);
        else
            listview_user_activate(h);
        return 0;
    }
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
        return TRUE;
    case LVM_SETIMAGELIST:
        return 0;
    case WM_KEYDOWN: {
        NMLVKEYDOWN kd;
        kd.hdr.code = LVN_KEYDOWN;
        kd.wVKey = WORD(wp);
        notify_parent(h, &kd.hdr);
        if (!IsWindow(h) || rows == 0)
            return 0;
        int cur = int(SendMessage(h, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        int to = wp == WPARAM(VK_DOWN) ? std::min(cur + 1, rows - 1) : wp == WPARAM(VK_UP) ? std::max(cur - 1, 0) : -2;
        if (to >= 0 && to != cur) {
            set_state(h, -1, 0, LVIS_SELECTED);
            set_state(h, to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            if (IsWindow(h))
                SendMessage(h, LVM_ENSUREVISIBLE, WPARAM(to), FALSE);
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        NMHDR hdr;
        hdr.code = msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS;
        notify_parent(h, &hdr);
        return 0;
    }
    }
    return DefWindowProc(h, msg, wp, lp);
}

void item_notify(HWND h, UINT code, int row)
{
    NMITEMACTIVATE nm;
    nm.hdr.code = code;
    nm.iItem = row;
    if (row >= 0 && row < int(state(h)->rows.size()))
        nm.lParam = state(h)->rows[std::size_t(row)].param;
    notify_parent(h, &nm.hdr);
}

}  // namespace

// A click on a row: focus, the row becomes the selected and focused one
// (the others lose their selection), then NM_CLICK.
bool listview_user_click(HWND h, int row)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || row < 0 || row >= int(state(h)->rows.size()))
        return false;
    if (GetFocus() != h)
        SetFocus(h);
    for (int k = 0; k < int(state(h)->rows.size()); ++k)
        if (k != row)
            change_state(h, k, 0, LVIS_SELECTED);
    set_state(h, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    item_notify(h, NM_CLICK, row);
    if (IsWindow(h) && (state(h)->ex_style & LVS_EX_ONECLICKACTIVATE))
        item_notify(h, LVN_ITEMACTIVATE, row);
    return true;
}

bool listview_user_activate(HWND h)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h))
        return false;
    int row = int(SendMessage(h, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    item_notify(h, NM_DBLCLK, row);
    if (IsWindow(h))
        item_notify(h, LVN_ITEMACTIVATE, row);
    return true;
}

bool listview_user_column_click(HWND h, int column)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || column < 0 || column >= int(state(h)->columns.size()))
        return false;
    NMLISTVIEW nm;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = column;
    notify_parent(h, &nm.hdr);
    return true;
}

void register_listview_class()
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;  // a second click soon after the first is a double click
    wc.lpfnWndProc = listview_proc;
    wc.lpszClassName = WC_LISTVIEW;
    RegisterClass(&wc);
}

}  // namespace plat::detail
