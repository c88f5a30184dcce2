// The draw-to-flash progress dialog (D2F_ABORT): a modeless window with a
// message line and an Abort button, shared by the manual and automatic
// modes, and the abort check that keeps the program responsive during a scan.
#include <cstdio>

#include "aperture/d2f/d2f.h"
#include "frame/frame.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kPrgAbort = 5001, kPrgMessage = 5002;

struct D2fProgress {
    AppState* state = nullptr;
    HWND dialog = nullptr;
    int abort = 0;
    // Opening resets this to -2, which is neither a layer nor -1, so the first d2f_progress_layer
    // call is not taken for a repeat.
    int layer = -2;  // the layer number in the title; -1 the plain title
    int first = 0, second = 0;
    char title[64] = "";
    // Both formats come from the caller: the title's must take one int, the message's two.
    char title_format[64] = "";
    char message_format[96] = "";
};
D2fProgress g_prg;

LRESULT d2f_progress_proc(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    // The control's id is not looked at, so Escape, which IsDialogMessage turns into a WM_COMMAND,
    // aborts as the button does.
    if (msg == WM_COMMAND) {
        g_prg.abort = 1;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void d2f_progress_open(AppState* state, const char* title, const char* title_format, const char* message_format)
{
    g_prg.state = state;
    g_prg.abort = 0;
    g_prg.layer = -2;
    str_copy_n(g_prg.title, title, int(sizeof g_prg.title));
    str_copy_n(g_prg.title_format, title_format, int(sizeof g_prg.title_format));
    str_copy_n(g_prg.message_format, message_format, int(sizeof g_prg.message_format));
    // While a macro runs there is no dialog. The other functions then find a null handle and only
    // record their values.
    if (!state || !state->window || (state->command && state->command->macro_running))
        return;
    g_prg.dialog = CreateDialogParam(state->window->instance, "D2F_ABORT", state->window->main, d2f_progress_proc, 0);
    if (!g_prg.dialog)
        return;
    SetDlgItemText(g_prg.dialog, kPrgAbort, "Abort");
    SetWindowText(g_prg.dialog, g_prg.title);
    // The main window stays disabled until d2f_progress_close, so each open needs its close on
    // every way out.
    EnableWindow(state->window->main, FALSE);
    ShowWindow(g_prg.dialog, SW_SHOWNORMAL);
}

void d2f_progress_close(AppState* state)
{
    // Enabled before the dialog is destroyed; otherwise Windows would find no enabled owner to
    // activate and could bring another program forward.
    if (state && state->window)
        EnableWindow(state->window->main, TRUE);
    if (g_prg.dialog)
        DestroyWindow(g_prg.dialog);
    g_prg.dialog = nullptr;
}

void d2f_progress_layer(int layer)
{
    if (layer == g_prg.layer)
        return;
    g_prg.layer = layer;
    if (!g_prg.dialog)
        return;
    char text[96];
    if (layer == -1)
        str_copy_n(text, g_prg.title, int(sizeof text));
    else
        std::snprintf(text, sizeof text, g_prg.title_format, layer);
    SetWindowText(g_prg.dialog, text);
}

void d2f_progress_text(const char* text)
{
    if (g_prg.dialog)
        SetDlgItemText(g_prg.dialog, kPrgMessage, text ? text : "");
}

void d2f_progress_numbers(int first, int second)
{
    g_prg.first = first;
    g_prg.second = second;
    if (!g_prg.dialog)
        return;
    char text[160];
    // Counts arrive from zero and are shown from one: 0 and 4 appear as 1 and 5.
    std::snprintf(text, sizeof text, g_prg.message_format, first + 1, second + 1);
    SetDlgItemText(g_prg.dialog, kPrgMessage, text);
}

// Polled during the scan. It empties the thread's message queue, which lets the dialog procedure
// set the flag returned here; once set, the flag holds until the next open or a macro run.
int d2f_abort_check(AppState* state)
{
    if (state && state->command && state->command->macro_running) {
        g_prg.abort = 0;
        return 0;
    }
    if (!g_prg.abort) {
        MSG msg{};
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the dialog has handled must not be dispatched a second time.
            if (g_prg.dialog && IsDialogMessage(g_prg.dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return g_prg.abort;
}
