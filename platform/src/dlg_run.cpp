// Running dialogs: the dialog window procedure and its default processing,
// the modal loop (nested freely), EndDialog, and modeless dialogs.
#include "plat/msgbox.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

// Messages whose dialog-procedure result is the message result itself.
bool returns_directly(UINT msg)
{
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

LRESULT dialog_wndproc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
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

// Ends a modal dialog's loop when nothing will end it: the cancel command
// as Escape gives it, then, if the procedure ignores that, EndDialog.
void cancel_dialog(HWND dlg)
{
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
    Window* w = win(dlg);
    if (w && w->dialog && !w->dialog->ended)
        EndDialog(dlg, IDCANCEL);
}

LRESULT run_modal(HWND dlg)
{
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
        } else if (!driver_modal_idle(dlg)) {
            cancel_dialog(dlg);
        }
    }
    Window* w = win(dlg);
    return w && w->dialog ? w->dialog->result : -1;
}

}  // namespace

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
    if (!t)
        return -1;
    HWND dlg = create_dialog(inst, t, owner, proc, param, true);
    if (!dlg)
        return -1;
    Window* w = win(dlg);
    if (w->dialog->ended) {  // ended during WM_INITDIALOG: never shown
        LRESULT result = w->dialog->result;
        DestroyWindow(dlg);
        return result;
    }
    // A child given as owner stands for its top-level window, which is the one disabled.
    HWND top = GetWindow(dlg, GW_OWNER) ? GetWindow(dlg, GW_OWNER) : owner;
    bool disabled_owner = top && IsWindowEnabled(top);
    if (disabled_owner) {
        EnableWindow(top, FALSE);
        w->dialog->reenable = top;
    }
    ShowWindow(dlg, SW_SHOWNORMAL);
    driver_dialog_opened(dlg, true);
    LRESULT result = run_modal(dlg);
    if (disabled_owner && IsWindow(top) && !IsWindowEnabled(top))
        EnableWindow(top, TRUE);  // the dialog was destroyed without EndDialog
    if (IsWindow(dlg)) {
        ShowWindow(dlg, SW_HIDE);
        if (owner && IsWindow(owner))
            SetFocus(owner);
        DestroyWindow(dlg);
    }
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
