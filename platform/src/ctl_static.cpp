// Static control: text, frames and rectangles, icons, owner-drawn statics;
// with SS_NOTIFY a click reaches the parent as STN_CLICKED.
#include "ctl_internal.h"
#include "plat/controls.h"

namespace plat::detail {

namespace {

// Handles the messages of the static control, keeping one image value per window and passing what
// it doesn't finish to DefWindowProc. Setting an image or text only invalidates the window, and
// the drawing follows at WM_PAINT. Clicks and owner drawing go out to the parent, depending on the
// style read at that moment.
struct StaticState : ControlState {
    LPARAM image = 0;
};

LRESULT static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_GETFONT:  // the font it draws in, its own default when it was given none
        return LRESULT(control_font(h));
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON:
    case STM_SETIMAGE: {
        auto* s = control_state<StaticState>(h);
        LPARAM old = s->image;
        // STM_SETICON carries its handle in wParam, STM_SETIMAGE in lParam. The previous value is
        // returned and not deleted here, so the caller can dispose of it.
        s->image = msg == STM_SETICON ? LPARAM(wp) : lp;
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return control_state<StaticState>(h)->image;
    case WM_SETTEXT:
        InvalidateRect(h, nullptr, TRUE);
        // Breaks out instead of returning so that DefWindowProc still receives the new text.
        break;
    case WM_LBUTTONUP:
        if (GetWindowLong(h, GWL_STYLE) & SS_NOTIFY)
            control_notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetWindowLong(h, GWL_STYLE) & SS_NOTIFY)
            control_notify(h, STN_DBLCLK);
        return 0;
    case WM_PAINT:
        paint_control(h, WM_CTLCOLORSTATIC);
        // The style's type is a number, not a flag, so it is masked and compared whole; testing
        // for SS_OWNERDRAW's bits would also match other types.
        if ((GetWindowLong(h, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW) {
            DRAWITEMSTRUCT di;
            di.CtlType = ODT_STATIC;
            di.CtlID = UINT(GetDlgCtrlID(h));
            di.itemAction = ODA_DRAWENTIRE;
            di.hwndItem = h;
            GetClientRect(h, &di.rcItem);
            di.hDC = control_dc(h);
            // SendMessage returns only after the parent has drawn, so di can live on the stack and
            // the DC can be released right after.
            SendMessage(GetParent(h), WM_DRAWITEM, WPARAM(di.CtlID), LPARAM(&di));
            release_control_dc(h, di.hDC);
        }
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

void register_static_class()
{
    WNDCLASS wc;
    wc.lpfnWndProc = static_proc;
    wc.lpszClassName = WC_STATIC;
    RegisterClass(&wc);
}

}  // namespace plat::detail
