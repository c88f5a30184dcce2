// Running dialogs: the dialog window procedure and its default processing,
// the modal loop (nested freely), EndDialog, and modeless dialogs.
#include <algorithm>
#include <functional>
#include <vector>

#include "display_internal.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/timer.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

// Messages whose dialog-procedure result is the message result itself.
bool returns_directly(UINT msg)
{
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

LRESULT dialog_dispatch(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* w = win(h);
    if (w && w->dialog && w->dialog->proc) {
        LRESULT r = w->dialog->proc(h, msg, wp, lp);
        w = win(h);
        if (!w || !w->dialog)
            return r;
        if (returns_directly(msg))
            return r ? r : (msg == WM_INITDIALOG ? 0 : DefDlgProc(h, msg, wp, lp));
        if (r)
            return w->dialog->msgresult;
    }
    return DefDlgProc(h, msg, wp, lp);
}

LRESULT dialog_wndproc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT r = dialog_dispatch(h, msg, wp, lp);
    Window* w = win(h);
    if (msg == WM_NCDESTROY && w && w->dialog && w->dialog->font) {  // its controls are gone by now
        DeleteObject(w->dialog->font);
        w->dialog->font = nullptr;
    }
    return r;
}

void set_dialog_focus(HWND dlg, HWND ctl)
{
    if (!ctl)
        return;
    if (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(ctl, EM_SETSEL, 0, -1);
    SetFocus(ctl);
    if (Window* w = win(dlg); w && w->dialog)
        w->dialog->last_focus = ctl;
}

// The control that has the focus when the dialog loses activation or is
// hidden is the one that gets it back.
void save_dialog_focus(HWND dlg)
{
    HWND f = GetFocus();
    if (f && IsChild(dlg, f))
        win(dlg)->dialog->last_focus = f;
}

void restore_dialog_focus(HWND dlg)
{
    HWND to = win(dlg)->dialog->last_focus;
    HWND f = GetFocus();
    if (to && IsWindow(to) && IsChild(dlg, to) && !(f && (f == dlg || IsChild(dlg, f))))
        SetFocus(to);
}

void set_default_button(HWND dlg, int id)
{
    Window* w = win(dlg);
    HWND old = GetDlgItem(dlg, w->dialog->def_id);
    if (old && (GetWindowLong(old, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    w->dialog->def_id = id;
    HWND now = GetDlgItem(dlg, id);
    if (now && (GetWindowLong(now, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON)
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

struct DialogClass {
    DialogClass()
    {
        WNDCLASS wc;
        wc.lpfnWndProc = dialog_wndproc;
        wc.lpszClassName = "#32770";
        wc.cbWndExtra = 30;
        RegisterClass(&wc);
    }
};

// The modal dialogs and boxes whose loops run, the innermost last.
std::vector<HWND>& dlr_running()
{
    static std::vector<HWND> running;
    return running;
}

// Ends a modal dialog's loop when nothing will end it: the cancel command
// as Escape gives it, then, if the procedure ignores that, EndDialog.
void cancel_dialog(HWND dlg)
{
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
    Window* w = win(dlg);
    if (w && w->dialog && !w->dialog->ended)
        EndDialog(dlg, IDCANCEL);
}

}  // namespace

HWND top_level(HWND h)
{
    Window* w = win(h);
    while (w && w->parent)
        w = win(w->parent);
    return w ? w->self : nullptr;
}

// After a modal dialog or box: the owner is enabled again (also when the
// dialog was destroyed without EndDialog) and activated; a dialog owner
// gives the focus back to the control that had it, another owner gets it
// back at had_focus when that lies in its window, else on the owner itself.
void end_modal_for_owner(HWND owner, HWND top, bool disabled_owner, HWND had_focus)
{
    if (disabled_owner && IsWindow(top) && !IsWindowEnabled(top))
        EnableWindow(top, TRUE);
    if (top && IsWindow(top) && !IsWindowEnabled(top)) {
        // the owner still waits for another modal window (a box or dialog
        // that came up before this one): the activation goes to that one,
        // the latest enabled dialog shown, as the platform gives it to the
        // enabled window that is left
        HWND other = nullptr;
        for (HWND h : all_windows())
            if (h != top && is_dialog(h) && IsWindowVisible(h) && IsWindowEnabled(h))
                other = h;
        // the modal window whose loop runs on beneath comes first
        for (HWND h : dlr_running())
            if (h != top && IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h))
                other = h;
        if (other) {
            SetActiveWindow(other);
            HWND f = GetFocus();
            if (!f || !(f == other || IsChild(other, f)))
                SetFocus(other);
        }
        return;
    }
    if (!owner || !IsWindow(owner))
        return;
    top = top_level(owner);
    if (!is_dialog(top)) {
        bool back = had_focus && IsWindow(had_focus) && (had_focus == top || IsChild(top, had_focus));
        SetFocus(back ? had_focus : owner);
        return;
    }
    SetActiveWindow(top);
    HWND f = GetFocus();
    if (!f || !(f == top || IsChild(top, f)))
        SetFocus(top);
}

std::vector<HWND> disable_modal_beneath(HWND top)
{
    std::vector<HWND> off;
    for (HWND h : dlr_running())
        if (h != top && IsWindow(h) && IsWindowEnabled(h)) {
            EnableWindow(h, FALSE);
            off.push_back(h);
        }
    return off;
}

void enable_modal_beneath(const std::vector<HWND>& off)
{
    for (HWND h : off)
        if (IsWindow(h))
            EnableWindow(h, TRUE);
}

void modal_running_reset() { dlr_running().clear(); }

LRESULT run_modal(HWND dlg, const std::function<bool()>& idle)
{
    struct Running {
        HWND dlg;
        explicit Running(HWND h) : dlg(h) { dlr_running().push_back(h); }
        ~Running()
        {
            auto& r = dlr_running();
            if (auto it = std::find(r.rbegin(), r.rend(), dlg); it != r.rend())
                r.erase(std::next(it).base());
        }
    } running(dlg);
    for (;;) {
        Window* w = win(dlg);
        if (!w || !w->dialog || w->dialog->ended)
            break;
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam));  // the outer loop ends too
                EndDialog(dlg, IDCANCEL);
                break;
            }
            if (!CallMsgFilter(&m, MSGF_DIALOGBOX) && !IsDialogMessage(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        } else if (display_on()) {  // a person answers it
            if (!display_wait(clock_next_timer()))
                cancel_dialog(dlg);
        } else if (!idle()) {
            cancel_dialog(dlg);
        }
    }
    Window* w = win(dlg);
    return w && w->dialog ? w->dialog->result : -1;
}

void register_dialog_class()
{
    static DialogClass once;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    Window* w = win(dlg);
    if (!w || !w->dialog)
        return DefWindowProc(dlg, msg, wp, lp);
    switch (msg) {
    case WM_CLOSE:
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
        return 0;
    case WM_NEXTDLGCTL:
        if (lp)
            set_dialog_focus(dlg, reinterpret_cast<HWND>(wp));
        else
            set_dialog_focus(dlg, GetNextDlgTabItem(dlg, GetFocus(), wp ? TRUE : FALSE));
        return 0;
    case DM_GETDEFID:
        return LRESULT(MAKELONG(WORD(w->dialog->def_id), DC_HASDEFID));
    case DM_SETDEFID:
        set_default_button(dlg, int(wp));
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE)
            save_dialog_focus(dlg);
        else
            restore_dialog_focus(dlg);
        return 0;
    case WM_SHOWWINDOW:
        if (!wp)
            save_dialog_focus(dlg);
        return DefWindowProc(dlg, msg, wp, lp);
    case WM_SETFOCUS: {
        HWND to = w->dialog->last_focus;
        if (!IsWindow(to) || !IsChild(dlg, to))
            to = GetNextDlgTabItem(dlg, nullptr, FALSE);
        if (to)
            set_dialog_focus(dlg, to);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return 0;
    default:
        return DefWindowProc(dlg, msg, wp, lp);
    }
}

LRESULT DialogBoxIndirectParam(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!t || (owner && !IsWindow(owner)))
        return -1;
    // A child given as owner stands for its top-level window, which is the
    // one disabled, before the dialog is made.
    HWND top = top_level(owner);
    bool disabled_owner = top && IsWindowEnabled(top);
    if (disabled_owner)
        EnableWindow(top, FALSE);
    const std::vector<HWND> beneath = disable_modal_beneath(top);
    HWND dlg = create_dialog(inst, t, owner, proc, param, true);
    Window* w = win(dlg);
    if (!w || w->dialog->ended) {  // not made, or ended during WM_INITDIALOG: never shown
        LRESULT result = w ? w->dialog->result : -1;
        if (w)
            DestroyWindow(dlg);
        enable_modal_beneath(beneath);
        end_modal_for_owner(owner, top, disabled_owner, nullptr);
        return result;
    }
    if (disabled_owner && !IsWindowEnabled(top))
        w->dialog->reenable = top;
    ShowWindow(dlg, SW_SHOWNORMAL);
    driver_dialog_opened(dlg, true);
    LRESULT result = run_modal(dlg, [dlg] { return driver_modal_idle(dlg); });
    if (IsWindow(dlg))
        ShowWindow(dlg, SW_HIDE);
    enable_modal_beneath(beneath);
    end_modal_for_owner(owner, top, disabled_owner, nullptr);
    if (IsWindow(dlg))
        DestroyWindow(dlg);
    return result;
}

LRESULT DialogBoxParam(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogTemplate* t = find_dialog_template(name);
    if (!t) {
        driver_failure("dialog template \"" + resource_key(name) + "\" not found");
        return -1;
    }
    return DialogBoxIndirectParam(inst, t, owner, proc, param);
}

LRESULT DialogBox(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(inst, name, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND dlg = create_dialog(inst, t, owner, proc, param, false);
    if (!dlg)
        return nullptr;
    if (t->style & WS_VISIBLE)
        ShowWindow(dlg, SW_SHOWNORMAL);
    driver_dialog_opened(dlg, false);
    return IsWindow(dlg) ? dlg : nullptr;
}

HWND CreateDialogParam(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogTemplate* t = find_dialog_template(name);
    if (!t) {
        driver_failure("dialog template \"" + resource_key(name) + "\" not found");
        return nullptr;
    }
    return CreateDialogIndirectParam(inst, t, owner, proc, param);
}

HWND CreateDialog(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(inst, name, owner, proc, 0);
}

BOOL EndDialog(HWND dlg, LRESULT result)
{
    Window* w = win(dlg);
    if (!w || !w->dialog)
        return FALSE;
    w->dialog->result = result;
    w->dialog->ended = true;
    if (!w->dialog->modal) {
        ShowWindow(dlg, SW_HIDE);
        return TRUE;
    }
    if (HWND o = w->dialog->reenable; o && IsWindow(o)) {
        w->dialog->reenable = nullptr;
        EnableWindow(o, TRUE);
    }
    return TRUE;
}

}  // namespace plat
