// Three dialogs stacked as the program's import dialogs are, for the tests
// of where input goes: "Import" with "Mapping..." (a dialog or box owned by
// the main window, as the program's mapping dialogs are), ">>>" (a "Layer
// List" dialog whose list lies over the button "Beneath"), OK and Cancel.
// The state counts what reached the dialog beneath.
#pragma once

#include "plat/plat.h"

#include <functional>

namespace stacked {

using namespace plat;

constexpr int kOpen = 321, kBeneath = 322, kPick = 323, kRows = 324;
constexpr int kPicked = 100; // the list dialog's result: kPicked + the row

struct State {
    HWND outer = nullptr;
    int outer_cancels = 0;
    int beneath_clicks = 0;
    int list_result = -1;
    bool list_ends_on_double = false; // else the list ends on the press that selects
    bool outer_was_disabled = false;  // seen by the mapping dialog when it opened
    // what "Mapping..." does; unset, it opens the mapping dialog
    std::function<void(HWND outer)> on_open;
};

inline State& state()
{
    static State s;
    return s;
}

inline LRESULT inner_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG)
        state().outer_was_disabled = !IsWindowEnabled(state().outer);
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(d, LOWORD(wp));
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

// The mapping dialog, owned as the program's are by the main window.
inline void open_mapping(HWND owner)
{
    DialogBoxParam(nullptr, "STACKED_INNER", owner, inner_proc, 0);
}

inline LRESULT rows_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        for (const char* row : {"Top", "Bottom", "Border"})
            SendDlgItemMessage(d, kRows, LB_ADDSTRING, 0, LPARAM(row));
        // the list lies 10 and 5 pixels into the button beneath, as a list
        // dialog opened over a row of the dialog that opened it does
        RECT b{}, l{}, w{};
        GetWindowRect(GetDlgItem(state().outer, kBeneath), &b);
        GetWindowRect(GetDlgItem(d, kRows), &l);
        GetWindowRect(d, &w);
        SetWindowPos(d, nullptr, int(b.left + 10 - (l.left - w.left)), int(b.top + 5 - (l.top - w.top)), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == kRows) {
        if (HIWORD(wp) == (state().list_ends_on_double ? LBN_DBLCLK : LBN_SELCHANGE))
            EndDialog(d, kPicked + SendDlgItemMessage(d, kRows, LB_GETCURSEL, 0, 0));
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        EndDialog(d, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

inline LRESULT outer_proc(HWND d, UINT msg, WPARAM wp, LPARAM)
{
    State& s = state();
    if (msg == WM_INITDIALOG) {
        s.outer = d;
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kOpen:
        if (s.on_open)
            s.on_open(d);
        else
            open_mapping(GetWindow(d, GW_OWNER));
        return TRUE;
    case kPick:
        s.list_result = int(DialogBoxParam(nullptr, "STACKED_LIST", d, rows_proc, 0));
        return TRUE;
    case kBeneath:
        ++s.beneath_clicks;
        return TRUE;
    case IDOK:
        EndDialog(d, IDOK);
        return TRUE;
    case IDCANCEL:
        ++s.outer_cancels;
        EndDialog(d, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// Registers the three templates and starts the counts afresh.
inline void register_dialogs()
{
    state() = State{};
    DialogTemplate outer;
    outer.name = "STACKED_OUTER";
    outer.caption = "Import";
    outer.cx = 220;
    outer.cy = 130;
    outer.items = {
        {kOpen, "BUTTON", "Mapping...", 5, 5, 60, 14, WS_TABSTOP},
        {kPick, "BUTTON", ">>>", 70, 5, 30, 14, WS_TABSTOP},
        {kBeneath, "BUTTON", "Beneath", 5, 25, 210, 70, WS_TABSTOP},
        {IDOK, "BUTTON", "OK", 40, 110, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "BUTTON", "Cancel", 120, 110, 50, 14, WS_TABSTOP},
    };
    register_dialog_template(outer);
    DialogTemplate inner;
    inner.name = "STACKED_INNER";
    inner.caption = "Mapping";
    inner.cx = 80;
    inner.cy = 40;
    inner.items = {{IDOK, "BUTTON", "OK", 5, 20, 40, 14, WS_TABSTOP | BS_DEFPUSHBUTTON}};
    register_dialog_template(inner);
    DialogTemplate list;
    list.name = "STACKED_LIST";
    list.caption = "Layer List";
    list.cx = 100;
    list.cy = 60;
    list.items = {{kRows, "LISTBOX", "", 5, 5, 90, 40, WS_TABSTOP | WS_BORDER | LBS_NOTIFY}};
    register_dialog_template(list);
}

} // namespace stacked
