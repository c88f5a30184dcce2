// Button control: push, default push, check box, three-state, radio button,
// group box and owner-drawn button. Automatic kinds change their own state
// when clicked; plain kinds leave that to the dialog procedure.
#include <algorithm>

#include "ctl_internal.h"
#include "plat/controls.h"

namespace plat::detail {

namespace {

struct ButtonState : ControlState {
    // Holds 0, 1 or 2 for unchecked, checked and indeterminate; clicked() counts with these
    // numbers.
    UINT check = BST_UNCHECKED;
    // True between a press that kept the mouse and its release; a release without it clicks
    // nothing.
    bool pushed = false;
};

// Read from the window style each time, so a BM_SETSTYLE takes effect at once.
DWORD kind(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK; }

bool is_radio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }
bool has_check(DWORD k) { return k != BS_PUSHBUTTON && k != BS_DEFPUSHBUTTON && k != BS_GROUPBOX && k != BS_OWNERDRAW; }

// Shared by BM_SETCHECK and clicks. Kinds without a check mark ignore the call.
void set_check(HWND h, UINT state)
{
    DWORD k = kind(h);
    if (!has_check(k))
        return;
    // Kinds with two states have no third one, so indeterminate becomes checked.
    if (state == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE)
        state = BST_CHECKED;
    control_state<ButtonState>(h)->check = state;
    if (is_radio(k)) {  // a checked radio button is its group's tab stop
        LONG_PTR s = GetWindowLong(h, GWL_STYLE);
        // Unchecking takes the tab stop away, so that Tab reaches the group at its checked button.
        SetWindowLong(h, GWL_STYLE, state ? (s | WS_TABSTOP) : (s & ~LONG_PTR(WS_TABSTOP)));
    }
    InvalidateRect(h, nullptr, FALSE);
}

// Unchecks the other automatic radio buttons of the button's group.
void uncheck_group(HWND h)
{
    HWND parent = GetParent(h);
    Window* p = win(parent);
    if (!p)
        return;
    auto& all = p->children;
    auto it = std::find(all.begin(), all.end(), h);
    std::size_t first = std::size_t(it - all.begin());
    // Goes back to the nearest sibling with WS_GROUP, the button itself included, or to the first
    // child. With WS_GROUP on children 0 and 4 and the button at 2, the group is 0 to 3.
    while (first > 0 && !(GetWindowLong(all[first], GWL_STYLE) & WS_GROUP))
        --first;
    for (std::size_t i = first; i < all.size(); ++i) {
        // The first member usually carries WS_GROUP itself and must not end its own group.
        if (i > first && (GetWindowLong(all[i], GWL_STYLE) & WS_GROUP))
            break;
        Window* c = win(all[i]);
        // Siblings of other classes or kinds are passed over and do not end the group.
        if (all[i] != h && c && same_name(c->class_name, "BUTTON") && kind(all[i]) == BS_AUTORADIOBUTTON)
            set_check(all[i], BST_UNCHECKED);
    }
}

// The new state is set before the notification, so a handler that asks for the check gets the new
// value. The handler may destroy the window, so nothing uses h after it.
void clicked(HWND h)
{
    auto* s = control_state<ButtonState>(h);
    switch (kind(h)) {
    case BS_AUTOCHECKBOX:
        set_check(h, s->check ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0.
        set_check(h, (s->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        set_check(h, BST_CHECKED);
        uncheck_group(h);
        break;
    }
    control_notify(h, BN_CLICKED);
}

void paint(HWND h)
{
    DWORD k = kind(h);
    // Push and owner-drawn kinds ask for button colours; check boxes, radio buttons and group
    // boxes use those of static text.
    paint_control(h, k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_OWNERDRAW ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    if (k == BS_OWNERDRAW) {
        auto* s = control_state<ButtonState>(h);
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_BUTTON;
        di.CtlID = UINT(GetDlgCtrlID(h));
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState = (s->pushed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0) |
                       (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
        di.hwndItem = h;
        GetClientRect(h, &di.rcItem);
        di.hDC = control_dc(h);
        // The parent draws during this call; the structure is on the stack and the device context
        // is released right after, so neither may be kept.
        SendMessage(GetParent(h), WM_DRAWITEM, WPARAM(di.CtlID), LPARAM(&di));
        release_control_dc(h, di.hDC);
    }
}

LRESULT button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_GETFONT:  // the font it draws in, its own default when it was given none
        return LRESULT(control_font(h));
    case WM_GETDLGCODE:
        switch (kind(h)) {
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
        }
    case BM_GETCHECK:
        return control_state<ButtonState>(h)->check;
    case BM_SETCHECK:
        set_check(h, UINT(wp));
        return 0;
    case BM_GETSTATE: {
        auto* s = control_state<ButtonState>(h);
        // The check value takes the low bits, and the pressed and focus flags are added to it.
        return s->check | (s->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        control_state<ButtonState>(h)->pushed = wp != 0;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case BM_SETSTYLE:
        // Swaps only the type bits; the other style bits and the stored check stay.
        SetWindowLong(h, GWL_STYLE, (GetWindowLong(h, GWL_STYLE) & ~LONG_PTR(BS_TYPEMASK)) | LONG_PTR(wp & BS_TYPEMASK));
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case BM_CLICK:
        button_user_click(h);
        return 0;
    case WM_LBUTTONDOWN:
        // The press holds the mouse; a box shown while the focus moves here
        // (a field validated as it loses the focus) cancels that, and the
        // release then clicks nothing.
        if (kind(h) != BS_GROUPBOX) {
            SetCapture(h);
            SetFocus(h);
            // Moving the focus runs other handlers, which may destroy the button, so the window is
            // tested before its state is touched.
            if (IsWindow(h) && GetCapture() == h)
                control_state<ButtonState>(h)->pushed = true;
        }
        return 0;
    case WM_LBUTTONUP: {
        auto* s = control_state<ButtonState>(h);
        // Saved and cleared before the capture is released, because ReleaseCapture brings
        // WM_CAPTURECHANGED, which cancels a press still marked.
        bool was_pushed = s->pushed;
        s->pushed = false;
        if (GetCapture() == h)
            ReleaseCapture();
        if (was_pushed && IsWindow(h))
            clicked(h);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the mouse to another window cancels the press, and the later release does not
        // click.
        if (auto* s = control_state<ButtonState>(h); s->pushed) {
            s->pushed = false;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case WM_KEYUP:
        // The space bar clicks when it is released, without passing through the pressed state.
        if (wp == WPARAM(VK_SPACE))
            clicked(h);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus notifications go only to parents that asked for them with BS_NOTIFY.
        if (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY)
            control_notify(h, msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(h);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

// Plays a click through the same messages as the mouse, so focus changes and cancelled presses
// behave alike. True means the messages were sent, not that BN_CLICKED followed.
bool button_user_click(HWND h)
{
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || kind(h) == BS_GROUPBOX)
        return false;
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessage(h, WM_LBUTTONUP, 0, 0);
    return true;
}

void register_button_class()
{
    WNDCLASS wc;
    wc.lpfnWndProc = button_proc;
    wc.lpszClassName = WC_BUTTON;
    RegisterClass(&wc);
}

}  // namespace plat::detail
