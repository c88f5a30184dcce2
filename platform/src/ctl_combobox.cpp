// Combo box: simple, drop-down (edit and list) and drop-down list, sorted
// or owner-drawn; the list's selection, the edit text with its limit, and
// the notifications of selecting, typing and focus.
#include <algorithm>
#include <cctype>

#include "ctl_internal.h"
#include "display_internal.h"

namespace plat::detail {

namespace {

constexpr UINT kItemHeight = 13;
constexpr std::size_t kNoLimit = 0x7FFFFFFE;

struct ComboState : ControlState {
    ListItems list;
    int cursel = -1;
    std::size_t limit = kNoLimit;
    std::size_t sel_start = 0;
    std::size_t sel_end = 0;
    bool dropped = false;
    bool extended_ui = false;
    UINT item_height = kItemHeight;
};

DWORD style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
DWORD ctl_combobox_kind(HWND h) { return style(h) & 0x3; }
bool editable(HWND h) { return ctl_combobox_kind(h) != CBS_DROPDOWNLIST; }
std::string& text(HWND h) { return win(h)->text; }

ComboState* ctl_combobox_state(HWND h)
{
    Window* w = win(h);
    bool fresh = !w->control;
    auto* s = control_state<ComboState>(h);
    if (fresh) {
        s->list.has_strings = !(style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style(h) & CBS_HASSTRINGS);
        s->list.sorted = (style(h) & CBS_SORT) != 0;
    }
    return s;
}

void select(HWND h, int index)
{
    ComboState* s = ctl_combobox_state(h);
    s->cursel = s->list.valid(index) ? index : -1;
    text(h) = s->cursel >= 0 && s->list.has_strings ? s->list.items[std::size_t(s->cursel)].text : "";
    s->sel_start = 0;
    s->sel_end = text(h).size();
    InvalidateRect(h, nullptr, TRUE);
}

void show_list(HWND h, bool show)
{
    ComboState* s = ctl_combobox_state(h);
    if (ctl_combobox_kind(h) == CBS_SIMPLE || s->dropped == show)
        return;
    s->dropped = show;
    control_notify(h, show ? CBN_DROPDOWN : CBN_CLOSEUP);
}

void type_char(HWND h, char c)
{
    ComboState* s = ctl_combobox_state(h);
    if (!editable(h)) {  // a drop-down list jumps to the next item starting with the character
        char key[2] = {c, 0};
        int found = s->list.find(s->cursel, LPARAM(key), false);
        if (found >= 0 && found != s->cursel) {
            select(h, found);
            control_notify(h, CBN_SELCHANGE);
        }
        return;
    }
    std::string& t = text(h);
    s->sel_end = std::min(s->sel_end, t.size());
    s->sel_start = std::min(s->sel_start, s->sel_end);
    std::string add;
    if (c == '\b') {
        if (s->sel_start == s->sel_end && s->sel_start > 0)
            --s->sel_start;
    } else if (static_cast<unsigned char>(c) >= 32) {
        if (style(h) & CBS_UPPERCASE)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (style(h) & CBS_LOWERCASE)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (t.size() - (s->sel_end - s->sel_start) + 1 > s->limit)
            return;
        add = std::string(1, c);
    } else {
        return;
    }
    if (add.empty() && s->sel_start == s->sel_end)
        return;
    t.replace(s->sel_start, s->sel_end - s->sel_start, add);
    s->sel_start = s->sel_end = s->sel_start + add.size();
    // Edited text is no list item: the selection goes, unless the open list
    // follows the typing to the first item that starts with it.
    s->cursel = s->dropped && s->list.has_strings && !t.empty() ? s->list.find(-1, LPARAM(t.c_str()), false) : -1;
    control_notify(h, CBN_EDITUPDATE);
    control_notify(h, CBN_EDITCHANGE);
}

void ctl_combobox_paint(HWND h)
{
    paint_control(h, editable(h) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    ComboState* s = ctl_combobox_state(h);
    if (style(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_COMBOBOX;
        di.CtlID = UINT(GetDlgCtrlID(h));
        di.itemID = UINT(s->cursel);
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = (GetFocus() == h ? ODS_FOCUS | ODS_SELECTED : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        di.hwndItem = h;
        GetClientRect(h, &di.rcItem);
        di.itemData = s->cursel >= 0 ? s->list.items[std::size_t(s->cursel)].data : 0;
        di.hDC = control_dc(h);
        SendMessage(GetParent(h), WM_DRAWITEM, WPARAM(di.CtlID), LPARAM(&di));
        release_control_dc(h, di.hDC);
    }
}

// The choice of an item from the open list: the selection changes, the
// choice is confirmed and the list closes.
void combo_choose(HWND h, int index)
{
    bool changed = ctl_combobox_state(h)->cursel != index;
    select(h, index);
    if (changed)
        control_notify(h, CBN_SELCHANGE);
    if (IsWindow(h))
        control_notify(h, CBN_SELENDOK);
    if (IsWindow(h))
        show_list(h, false);
}

// On a display the list drops down as a window of its own below the box,
// where the person picks an item with the mouse or the keys, or cancels.
void combo_drop_on_display(HWND h)
{
    if (ctl_combobox_kind(h) == CBS_SIMPLE || !IsWindowVisible(h) || !IsWindowEnabled(h))
        return;
    show_list(h, true);  // the owner may fill the list now
    if (!IsWindow(h))
        return;
    ComboState* s = ctl_combobox_state(h);
    std::vector<std::string> rows;
    for (const auto& item : s->list.items)
        rows.push_back(s->list.has_strings ? item.text : std::string());
    RECT face;
    GetWindowRect(h, &face);
    face.bottom = std::min<LONG>(face.bottom, face.top + 21);  // the box as drawn; its list drops below
    int chosen = display_track_list(h, rows, s->cursel, face);
    if (!IsWindow(h))
        return;
    if (chosen >= 0 && ctl_combobox_state(h)->list.valid(chosen)) {
        combo_choose(h, chosen);
        return;
    }
    control_notify(h, CBN_SELENDCANCEL);
    if (IsWindow(h))
        show_list(h, false);
}

LRESULT combo_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    ComboState* s = ctl_combobox_state(h);
    int i = int(std::intptr_t(wp));
    switch (msg) {
    case WM_GETFONT:  // the font it draws in, its own default when it was given none
        return LRESULT(control_font(h));
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | (editable(h) ? DLGC_HASSETSEL : 0);
    case WM_SETTEXT: {
        const char* t = lp ? reinterpret_cast<const char*>(lp) : "";
        if (!editable(h)) {
            int found = s->list.find(-1, LPARAM(t), true);
            if (found < 0)
                return CB_ERR;
            select(h, found);
            return TRUE;
        }
        text(h) = t;
        s->sel_start = s->sel_end = 0;
        return TRUE;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        auto by_parent = [h](UINT_PTR data, int k) {
            return compare_item(h, ODT_COMBOBOX, data, k, ctl_combobox_state(h)->list.items[std::size_t(k)].data);
        };
        int at = s->list.insert(msg == CB_ADDSTRING ? -1 : (i < 0 ? s->list.count() : i), lp, by_parent);
        if (at < 0 || !IsWindow(h))
            return CB_ERR;
        s = ctl_combobox_state(h);
        if (s->cursel >= at)
            ++s->cursel;
        return at;
    }
    case CB_DELETESTRING:
        if (!s->list.valid(i))
            return CB_ERR;
        s->list.items.erase(s->list.items.begin() + i);
        if (s->cursel == i)
            s->cursel = -1;
        else if (s->cursel > i)
            --s->cursel;
        return s->list.count();
    case CB_RESETCONTENT:
        s->list.items.clear();
        s->cursel = -1;
        text(h).clear();
        return CB_OKAY;
    case CB_GETCOUNT:
        return s->list.count();
    case CB_GETCURSEL:
        return s->cursel >= 0 ? s->cursel : CB_ERR;
    case CB_SETCURSEL:
        select(h, i);
        return s->cursel >= 0 ? s->cursel : CB_ERR;
    case CB_GETLBTEXT:
        return s->list.text(i, reinterpret_cast<char*>(lp));
    case CB_GETLBTEXTLEN:
        return s->list.text_length(i);
    case CB_GETITEMDATA:
        return s->list.valid(i) ? LRESULT(s->list.items[std::size_t(i)].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!s->list.valid(i))
            return CB_ERR;
        s->list.items[std::size_t(i)].data = UINT_PTR(lp);
        return TRUE;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        int found = s->list.find(i, lp, msg == CB_FINDSTRINGEXACT);
        return found < 0 ? CB_ERR : found;
    }
    case CB_SELECTSTRING: {
        int found = s->list.find(i, lp, false);
        if (found < 0)
            return CB_ERR;
        select(h, found);
        return found;
    }
    case CB_LIMITTEXT:
        s->limit = wp ? std::size_t(wp) : kNoLimit;
        return TRUE;
    case CB_SETEDITSEL: {
        if (!editable(h))
            return CB_ERR;
        short a = GET_X_LPARAM(lp), b = GET_Y_LPARAM(lp);
        std::size_t len = text(h).size();
        std::size_t x = a < 0 ? len : std::min<std::size_t>(std::size_t(a), len);
        std::size_t y = b < 0 ? len : std::min<std::size_t>(std::size_t(b), len);
        s->sel_start = std::min(x, y);
        s->sel_end = std::max(x, y);
        return TRUE;
    }
    case EM_SETSEL:  // the dialog manager selects the edit text when the box gets the focus
        return editable(h) ? combo_proc(h, CB_SETEDITSEL, 0, MAKELPARAM(WORD(wp), WORD(lp))) : CB_ERR;
    case CB_GETEDITSEL:
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = DWORD(s->sel_start);
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = DWORD(s->sel_end);
        return LRESULT(MAKELONG(WORD(s->sel_start), WORD(s->sel_end)));
    case CB_SHOWDROPDOWN:
        show_list(h, wp != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_SETEXTENDEDUI:
        s->extended_ui = wp != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s->extended_ui ? TRUE : FALSE;
    case CB_SETITEMHEIGHT:
        s->item_height = UINT(lp & 0xFFFF);
        return 0;
    case CB_GETITEMHEIGHT:
        return s->item_height;
    case CB_GETDROPPEDCONTROLRECT:
        GetWindowRect(h, reinterpret_cast<RECT*>(lp));
        reinterpret_cast<RECT*>(lp)->bottom += LONG(s->item_height) * 8;
        return TRUE;
    case CB_SETDROPPEDWIDTH:
        return lp;
    case CB_DIR:
        return CB_ERR;
    case WM_CHAR:
        type_char(h, char(wp));
        return 0;
    case WM_SYSKEYDOWN:
        if (wp == WPARAM(VK_DOWN) && display_on()) {  // Alt+Down drops the list
            combo_drop_on_display(h);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wp == WPARAM(VK_F4) && display_on()) {
            combo_drop_on_display(h);
            return 0;
        }
        if (wp == WPARAM(VK_DOWN) || wp == WPARAM(VK_UP)) {
            int to = std::clamp(s->cursel + (wp == WPARAM(VK_DOWN) ? 1 : -1), 0, s->list.count() - 1);
            if (s->list.valid(to) && to != s->cursel) {
                select(h, to);
                control_notify(h, CBN_SELCHANGE);
            }
        }
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        // a drop-down list opens from anywhere on its box; a box with an edit
        // field from its arrow, the field itself takes the click
        RECT cr;
        GetClientRect(h, &cr);
        bool on_arrow = GET_X_LPARAM(lp) >= cr.right - 16;
        if (display_on() && IsWindow(h) && GetFocus() == h && (!editable(h) || on_arrow))
            combo_drop_on_display(h);
        return 0;
    }
    case WM_SETFOCUS:
        control_notify(h, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        show_list(h, false);
        if (IsWindow(h))
            control_notify(h, CBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        ctl_combobox_paint(h);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

// Choosing an item from the list with the mouse: focus, the list opens,
// the selection changes, the choice is confirmed and the list closes.
bool combo_user_select(HWND h, int index)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || !ctl_combobox_state(h)->list.valid(index))
        return false;
    if (GetFocus() != h)
        SetFocus(h);
    if (IsWindow(h))
        show_list(h, true);
    if (!IsWindow(h) || !ctl_combobox_state(h)->list.valid(index))  // the notifications may have destroyed or emptied it
        return true;
    combo_choose(h, index);
    return true;
}

void register_combobox_class()
{
    WNDCLASS wc;
    wc.lpfnWndProc = combo_proc;
    wc.lpszClassName = WC_COMBOBOX;
    RegisterClass(&wc);
}

}  // namespace plat::detail
