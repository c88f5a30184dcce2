// Message boxes: a modal dialog made from the button set. Headless there is
// nobody to press a button: the test driver answers from the script or, in a
// batch run, with the default button, once the box's loop finds nothing to do.
#include <algorithm>

#include "ctl_internal.h"
#include "drv_internal.h"
#include "plat/msgbox.h"

namespace plat {

std::vector<int> msgbox_buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int msgbox_default_button(UINT type)
{
    std::vector<int> b = msgbox_buttons(type);
    std::size_t which = (type & MB_DEFMASK) >> 8;
    return which < b.size() ? b[which] : b[0];
}

int msgbox_escape_result(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return 0;
    }
}

}  // namespace plat

namespace plat::detail {

namespace {

constexpr int kBoxText = 0xFFFF;  // the static holding the text

const char* button_label(int id)
{
    switch (id) {
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    default:
        return "OK";
    }
}

// The box as a dialog: the text above a row of buttons, sized in dialog
// units from the longest line and the number of lines.
DialogTemplate box_template(const std::string& caption, const std::string& text, UINT type)
{
    DialogTemplate t;
    t.caption = caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::size_t lines = 1, longest = 0, run = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    std::vector<int> buttons = msgbox_buttons(type);
    int def = msgbox_default_button(type);
    int row = int(buttons.size()) * 50 - 10;
    t.cx = std::max(int(std::min<std::size_t>(longest, 100)) * 4 + 20, row + 20);
    int text_cy = int(std::min<std::size_t>(lines, 40)) * 8;
    t.cy = text_cy + 40;
    t.items.push_back({kBoxText, "STATIC", text, 10, 10, t.cx - 20, text_cy, SS_LEFT | SS_NOPREFIX});
    int x = (t.cx - row) / 2;
    for (int id : buttons) {
        DWORD style = WS_TABSTOP | (id == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.items.push_back({id, "BUTTON", button_label(id), x, text_cy + 20, 40, 14, style});
        x += 50;
    }
    return t;
}

LRESULT box_proc(HWND box, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        UINT type = UINT(lp);
        SetWindowLong(box, DWL_USER, LONG_PTR(type));
        SetFocus(GetDlgItem(box, msgbox_default_button(type)));
        return FALSE;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        UINT type = UINT(GetWindowLong(box, DWL_USER));
        int id = LOWORD(wp);
        if (id == IDCANCEL && !GetDlgItem(box, IDCANCEL))  // Escape: the box's cancel answer, if it has one
            id = msgbox_escape_result(type);
        if (id)
            EndDialog(box, id);
        return TRUE;
    }
    return FALSE;
}

// The person's answer, pressed as a button (0: the box is closed unanswered).
void press(HWND box, int id)
{
    HWND b = GetDlgItem(box, id);
    if (b)
        button_user_click(b);
    Window* w = win(box);
    if (w && w->dialog && !w->dialog->ended)
        EndDialog(box, id);
}

}  // namespace

}  // namespace plat::detail

namespace plat {

using namespace detail;

// A modal window of its own: mouse capture is cancelled, the owner's
// top-level window is disabled (so input queued for it behind the box is
// dropped), the default button takes the focus, and messages and timers keep
// running until the box is answered; the owner then gets the activation and
// its focus back. Without an owner the window active before gets them back.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    std::string t = text ? text : "", c = caption ? caption : "Error";
    // the observer hears of every box, answered by a person or by the driver
    driver_box_shown(t, c, type);
    if (owner && !IsWindow(owner))
        owner = nullptr;
    if (HWND cap = GetCapture())
        SendMessage(cap, WM_CANCELMODE, 0, 0);
    HWND had_focus = GetFocus(), back_to = owner ? owner : GetActiveWindow();
    HWND top = top_level(owner);
    bool disabled_owner = top && IsWindowEnabled(top);
    if (disabled_owner)
        EnableWindow(top, FALSE);
    const std::vector<HWND> beneath = disable_modal_beneath(top);
    // a task-modal box without an owner keeps every top-level window of the
    // program from input until it is answered
    std::vector<HWND> task_disabled;
    if (!owner && (type & MB_TASKMODAL))
        for (HWND h : all_windows())
            if (IsWindowEnabled(h)) {
                EnableWindow(h, FALSE);
                task_disabled.push_back(h);
            }
    DialogTemplate tpl = box_template(c, t, type);
    HWND box = create_dialog(nullptr, &tpl, owner, box_proc, LPARAM(type), true);
    int result = 0;
    if (box) {
        center_dialog_over(box, top);
        ShowWindow(box, SW_SHOWNORMAL);
        bool answered = false;
        LRESULT r = run_modal(box, [&] {
            if (answered)
                return false;
            answered = true;
            press(box, driver_box(t, c, type));
            return true;
        });
        result = int(r);
        if (IsWindow(box))
            ShowWindow(box, SW_HIDE);
    } else {
        result = driver_box(t, c, type);
    }
    for (HWND h : task_disabled)
        if (IsWindow(h))
            EnableWindow(h, TRUE);
    enable_modal_beneath(beneath);
    end_modal_for_owner(back_to, top, disabled_owner, had_focus);
    if (IsWindow(box))
        DestroyWindow(box);
    return result;
}

BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace plat
