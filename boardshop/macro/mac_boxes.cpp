// The macro language's own boxes: the message box that sizes itself to its
// text and lays out one to three buttons, the input box, the open and save
// dialogs with a filter built from a pattern, and the recording window with
// its Stop button. Escape or closing a box asks the running macro to stop;
// the statement still receives the cancel result.
#include <cstring>
#include <string>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"

using namespace plat;

namespace {

// Runs the macro statements' dialogs and turns their outcome into plain integers. A message box is
// described by one MsgBoxRequest on the caller's stack, which reaches the dialog procedure as the
// init parameter and stays in the window's user data until the box ends. The input box goes
// through two static buffers instead: the prompt is stored before the dialog starts and the answer
// is copied out after it ends. File dialogs take flag bits that keywords have adjusted and write
// the path back only on success. The recording window is modeless and finds its application state
// in a static pointer.
constexpr int kMboxText = 1000;
constexpr int kMboxIcon = 1005;
constexpr int kMboxFirstButton = 1002;

// These ids overlap those of the message box (1000 and 1002 occur in both), so each set is valid
// only with its own dialog template.
constexpr int kMinpPrompt = 1001;
constexpr int kMinpIcon = 1002;
constexpr int kMinpEntry = 1000;
constexpr int kMinpEntryLimit = 512;

constexpr int kMrecStop = 1000;

// The file name a file dialog starts with and returns, with its terminator.
constexpr int kMfileNameSize = 261;

// The answer and prompt of the input box, kept for the program run.
char g_minp_prompt[kMacStringMax + 1];
char g_minp_answer[kMacStringMax + 1];

HINSTANCE mbox_instance_of(HWND owner)
{
    return owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtr(owner, GWLP_HINSTANCE)) : nullptr;
}

// The layout code treats the result as client coordinates of the dialog, which is what MoveWindow
// expects for a child control.
RECT mbox_item_rect(HWND dlg, int id)
{
    RECT r{};
    ui_dlg_item_rect(dlg, id, &r);
    return r;
}

void mbox_move_item(HWND dlg, int id, int x, int y, int w, int h)
{
    MoveWindow(GetDlgItem(dlg, id), x, y, w, h, TRUE);
}

// The buttons of a button type with the macro box's captions.
void mbox_fill_buttons(MsgBoxRequest* r)
{
    struct MboxSet {
        int count;
        const char* captions[3];
        int results[3];
    };
    // The row number is the button type, so the order of the rows must not change: row 4 is Yes
    // and No.
    static const MboxSet kMboxSets[] = {
        {1, {"OK"}, {IDOK}},
        {2, {"OK", "Cancel"}, {IDOK, IDCANCEL}},
        {3, {"&Abort", "&Retry", "&Ignore"}, {IDABORT, IDRETRY, IDIGNORE}},
        {3, {"&Yes", "&No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
        {2, {"&Yes", "&No"}, {IDYES, IDNO}},
        {2, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}},
    };
    // The type can be 0 to 15, but only 1 to 5 select a row directly; 6, for example, falls back
    // to row 0, a single OK.
    const MboxSet& s = kMboxSets[r->button_set >= 1 && r->button_set <= 5 ? r->button_set : 0];
    r->button_count = s.count;
    for (int i = 0; i < s.count; ++i) {
        str_copy_n(r->buttons[i].label, s.captions[i], sizeof r->buttons[i].label);
        r->buttons[i].result = s.results[i];
    }
}

// The result Escape or closing gives: Cancel, No or Cancel of the two-button
// sets, Ignore or Cancel of the three-button sets, else OK.
int mbox_cancel_result(const MsgBoxRequest* r)
{
    // Reads the results mbox_fill_buttons stored, so type 4 gives IDNO although that box has no
    // Cancel button. Types 6 to 15 reach the default, in line with the single OK they were given.
    switch (r->button_set) {
    case 1: case 4: case 5: return r->buttons[1].result;
    case 2: case 3: return r->buttons[2].result;
    default: return r->buttons[0].result;
    }
}

void mbox_layout(HWND dlg, MsgBoxRequest* req)
{
    // The icon control is never shown; it only marks the place that WM_PAINT passes on for the
    // icon.
    ShowWindow(GetDlgItem(dlg, kMboxIcon), SW_HIDE);
    RECT client{};
    GetClientRect(dlg, &client);
    RECT t = mbox_item_rect(dlg, kMboxText);
    if (!req->icon) {
        // The text takes the icon's place: its left margin becomes the
        // right one and it widens by what it moved.
        int margin = client.right - t.right;
        // With a client width of 300 and a text from 60 to 280, the margin is 20 and the text
        // becomes 20 to 280: the right edge stays and the width grows from 220 to 260.
        mbox_move_item(dlg, kMboxText, margin, t.top, t.right - margin, t.bottom - t.top);
        t = mbox_item_rect(dlg, kMboxText);
    }
    RECT b = mbox_item_rect(dlg, kMboxFirstButton);
    RECT win{};
    GetWindowRect(dlg, &win);
    // The margins and distances of the template are taken before the window is resized, because
    // the new size is built from them.
    const int left = t.left, right = client.right - t.right, top = t.top;
    const int gap_below = b.top - t.bottom;
    const int bottom_part = client.bottom - b.top;
    // MoveWindow takes the outer size, so the border and title bar are added to the computed
    // client size.
    const int frame_w = (win.right - win.left) - (client.right - client.left);
    const int frame_h = (win.bottom - win.top) - (client.bottom - client.top);

    RECT measured{};
    msgbox_text_measure(GetDlgItem(dlg, kMboxText), req->text, &measured);
    const int bw = b.right - b.left, bh = b.bottom - b.top;
    const int n = req->button_count;
    // The gap is about a tenth of a button. For three buttons 75 wide it is 76 / 10 = 7, and the
    // row needs 4 * 7 + 3 * 75 = 253, counting a gap at both ends.
    const int gap = (bw + 1) / 10;
    // The text gets no wider than its control is now, unless the button row below needs more.
    int text_w = measured.right < t.right - t.left ? measured.right : t.right - t.left;
    const int row_min = gap * (n + 1) + n * bw;
    if (text_w < row_min)
        text_w = row_min;
    const int text_h = measured.bottom;

    MoveWindow(dlg, win.left, win.top, left + text_w + right + frame_w,
               top + text_h + gap_below + bottom_part + frame_h, FALSE);
    msgbox_text_resize(dlg, text_w, text_h);
    RECT icon = mbox_item_rect(dlg, kMboxIcon);
    const int icon_h = icon.bottom - icon.top;
    // A text taller than the icon has the icon centred beside it: for heights of 100 and 32 the
    // icon moves down (68 + 1) / 2 = 34.
    if (text_h > icon_h)
        mbox_move_item(dlg, kMboxIcon, icon.left, icon.top + (text_h - icon_h + 1) / 2, icon.right - icon.left,
                       icon_h);

    // Read again after the resize, since the button row is centred in the new client area and
    // keeps its designed distance from the bottom edge.
    GetClientRect(dlg, &client);
    // Hiding all three buttons first leaves just those visible that the request uses.
    for (int id = 1002; id <= 1004; ++id)
        ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
    const int total = n * bw + (n - 1) * gap;
    int x = (client.right - client.left - total + 1) / 2;
    const int y = client.bottom - bottom_part;
    for (int i = 0; i < n; ++i) {
        // The control ids must already be in the request when the dialog opens.
        HWND btn = GetDlgItem(dlg, req->buttons[i].control);
        MoveWindow(btn, x, y, bw, bh, TRUE);
        ShowWindow(btn, SW_SHOW);
        SetWindowText(btn, req->buttons[i].label);
        x += bw + gap;
    }
    ui_window_center(dlg);
    SetWindowText(dlg, req->caption ? req->caption : "");
    SetDlgItemText(dlg, kMboxText, req->text ? req->text : "");
}

LRESULT mbox_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the request, so messages that arrive earlier are left to
    // the default handling.
    auto* req = reinterpret_cast<MsgBoxRequest*>(GetWindowLongPtr(dlg, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, GWLP_USERDATA, lp);
        mbox_layout(dlg, reinterpret_cast<MsgBoxRequest*>(lp));
        return 1;
    case WM_PAINT:
        if (!req)
            return 0;
        msgbox_paint_icon(dlg, req->icon, kMboxIcon);
        return 1;
    case WM_CLOSE:
        // Closing is turned into the IDCANCEL command that Escape also produces, so both take the
        // same path below.
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return 1;
    case WM_COMMAND:
        if (!req)
            return 0;
        switch (LOWORD(wp)) {
        // The three buttons end the box without an interrupt request, even when the button's
        // result is IDCANCEL; only Escape and closing ask the macro to stop.
        case 1002: return msgbox_end_default(dlg);
        case 1003: EndDialog(dlg, req->result_1003); return 1;
        case 1004: EndDialog(dlg, req->result_1004); return 1;
        case IDCANCEL:
            mac_request_interrupt();
            EndDialog(dlg, mbox_cancel_result(req));
            return 1;
        default: return 0;
        }
    default:
        return 0;
    }
}

// ---- input box -----------------------------------------------------------------

void minp_layout(HWND dlg)
{
    // The prompt is first sized to its text; the box then grows downwards if the prompt ends below
    // the icon place and sideways if it passes the entry's right edge. It never shrinks below the
    // template size. As in the message box, the hidden icon control only marks a place.
    ShowWindow(GetDlgItem(dlg, kMinpIcon), SW_HIDE);
    RECT measured{};
    msgbox_text_measure(GetDlgItem(dlg, kMinpPrompt), g_minp_prompt, &measured);
    RECT p = mbox_item_rect(dlg, kMinpPrompt);
    mbox_move_item(dlg, kMinpPrompt, p.left, p.top, measured.right, measured.bottom);
    p = mbox_item_rect(dlg, kMinpPrompt);
    RECT icon = mbox_item_rect(dlg, kMinpIcon);
    RECT entry = mbox_item_rect(dlg, kMinpEntry);
    RECT ok = mbox_item_rect(dlg, IDOK);
    RECT win{};
    GetWindowRect(dlg, &win);
    RECT client{};
    GetClientRect(dlg, &client);
    const int icon_h = icon.bottom - icon.top;
    const int prompt_h = p.bottom - p.top;
    int win_w = win.right - win.left, win_h = win.bottom - win.top;
    if (prompt_h > icon_h) {
        mbox_move_item(dlg, kMinpIcon, icon.left, icon.top + (prompt_h - icon_h) / 2, icon.right - icon.left,
                       icon_h);
        // The entry keeps the distance below the prompt that it had below
        // the icon place; the button and the box follow.
        const int shift = (p.bottom + (entry.top - icon.bottom)) - entry.top;
        // The shift comes down to the prompt's bottom minus the icon's bottom: 100 and 42 give 58.
        // A prompt taller than the icon that still ends above the icon's bottom gives no positive
        // shift, and nothing moves.
        if (shift > 0) {
            mbox_move_item(dlg, kMinpEntry, entry.left, entry.top + shift, entry.right - entry.left,
                           entry.bottom - entry.top);
            mbox_move_item(dlg, IDOK, ok.left, ok.top + shift, ok.right - ok.left, ok.bottom - ok.top);
            win_h += shift;
            client.bottom += shift;
        }
    }
    // With a prompt ending at 400, an entry ending at 280 and a client width of 300, the margin is
    // 20 and the box grows by 400 + 20 - 300 = 120; the entry then ends at 400 as well.
    if (p.right > entry.right) {
        const int margin = client.right - entry.right;
        const int grow = p.right + margin - client.right;
        win_w += grow;
        // The window itself is resized only at the end, so this copy of the client area is
        // advanced by hand.
        client.right += grow;
        // Read again because the entry may have been moved down above; the old top would undo
        // that.
        entry = mbox_item_rect(dlg, kMinpEntry);
        mbox_move_item(dlg, kMinpEntry, entry.left, entry.top, client.right - margin - entry.left,
                       entry.bottom - entry.top);
        ok = mbox_item_rect(dlg, IDOK);
        const int ok_w = ok.right - ok.left;
        mbox_move_item(dlg, IDOK, (client.right - ok_w) / 2, ok.top, ok_w, ok.bottom - ok.top);
    }
    MoveWindow(dlg, win.left, win.top, win_w, win_h, FALSE);
    ui_window_center(dlg);
    SetDlgItemText(dlg, kMinpEntry, "");
    SetDlgItemText(dlg, kMinpPrompt, g_minp_prompt);
    SetFocus(GetDlgItem(dlg, kMinpEntry));
    SendDlgItemMessage(dlg, kMinpEntry, EM_LIMITTEXT, kMinpEntryLimit, 0);
}

LRESULT minp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        minp_layout(dlg);
        // Returning 0 keeps the focus that minp_layout put on the entry; 1 would let the dialog
        // manager choose the control.
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dlg, &ps);
        RECT r = mbox_item_rect(dlg, kMinpIcon);
        DrawIcon(dc, r.left, r.top, LoadIcon(nullptr, IDI_QUESTION));
        EndPaint(dlg, &ps);
        return 1;
    }
    case WM_CLOSE:
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            // The entry must be read while the dialog still exists. Cancelling skips this, so the
            // answer stays as mac_input cleared it.
            GetDlgItemText(dlg, kMinpEntry, g_minp_answer, int(sizeof g_minp_answer));
            EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL:
            mac_request_interrupt();
            EndDialog(dlg, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// ---- file dialogs ----------------------------------------------------------------

// Description and pattern pairs ending with an empty text; a pattern
// without a description shows as the pattern in round brackets.
std::string mfile_filter(const char* pattern, const char* description)
{
    // The terminators are pushed one by one because append stops at the first null character.
    // Pattern "*.mac" without a description gives "(*.mac)", "*.mac", "All Files (*.*)", "*.*" and
    // the closing empty text.
    std::string filter;
    if (pattern && *pattern) {
        if (description && *description) {
            filter.append(description);
        } else {
            filter.append("(");
            filter.append(pattern);
            filter.append(")");
        }
        filter.push_back('\0');
        filter.append(pattern);
        filter.push_back('\0');
    }
    filter.append("All Files (*.*)");
    filter.push_back('\0');
    filter.append("*.*");
    filter.push_back('\0');
    filter.push_back('\0');
    return filter;
}

int mfile_run(HWND owner, MacroInterp* in, char* path, const char* extension, const char* pattern,
              const char* description, DWORD flags, bool save)
{
    // Without an owner the interpreter's main window is used, and without that the application's.
    if (!owner)
        owner = in && in->app && in->app->window ? in->app->window->main : app_main_window();
    // Kept in a local because the dialog structure holds only a pointer into it.
    std::string filter = mfile_filter(pattern, description);
    char name[kMfileNameSize] = "";
    // The dialog works on a copy, so a cancelled or refused choice leaves the caller's path as it
    // was. The path must hold a terminated string on entry, since it is the name proposed.
    str_copy_n(name, path, sizeof name);
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.Flags = flags;
    // Windows appends this extension when the user types a name without one.
    if (save && extension && *extension)
        ofn.lpstrDefExt = extension;
    BOOL ok = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    // A chosen path longer than the variable holds is refused, not cut.
    if (!ok || std::strlen(name) >= std::size_t(kMacPathSize))
        return 0;
    // The length was checked to be below kMacPathSize, so the terminator fits too; the caller's
    // buffer must be that large.
    std::memcpy(path, name, std::strlen(name) + 1);
    return 1;
}

// A flag keyword of a file dialog: the bits it sets and clears.
struct MfileWord {
    const char* word;
    DWORD set, clear;
};
const MfileWord kMfileOpenWords[] = {
    {"NoFileMustExist", 0, OFN_FILEMUSTEXIST},
    {"NoPathMustExist", 0, OFN_PATHMUSTEXIST},
    {"NoChangeDir", OFN_NOCHANGEDIR, 0},
};
// "PathMustExist" sets its bit here, while the open table has the negative word, because the save
// defaults leave that bit out and the open defaults include it.
const MfileWord kMfileSaveWords[] = {
    {"NoOverWritePrompt", 0, OFN_OVERWRITEPROMPT},
    {"PathMustExist", OFN_PATHMUSTEXIST, 0},
    {"NoChangeDir", OFN_NOCHANGEDIR, 0},
};

template <std::size_t N>
int mfile_flag(const MfileWord (&table)[N], const char* keyword, DWORD* flags)
{
    // The clear bits go before the set bits are added, and other bits are kept: "NoFileMustExist"
    // on the open defaults leaves OFN_PATHMUSTEXIST. A word not in the table returns 0 with the
    // flags unchanged.
    for (const MfileWord& w : table)
        if (str_icompare(keyword, w.word) == 0) {
            *flags = (*flags & ~w.clear) | w.set;
            return 1;
        }
    return 0;
}

// ---- recording window ----------------------------------------------------------------

AppState* g_mrec_app = nullptr;

LRESULT mrec_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The window may be opened with a null state; the current one then takes its place, for
        // the Stop button as well.
        if (!g_mrec_app)
            g_mrec_app = app_state_current();
        if (g_mrec_app)
            ui_place_top_right(g_mrec_app, dlg);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == kMrecStop) {
            mac_record_stop(g_mrec_app);
            return 1;
        }
        // Other commands, IDCANCEL included, do nothing, so the window is taken down through
        // mac_record_window_close.
        return 0;
    default:
        return 0;
    }
}

}  // namespace

// Ends the box with the first button's result, or IDOK when no request is attached. The dialog's
// user data must be a MsgBoxRequest or null.
int msgbox_end_default(HWND dialog)
{
    auto* req = reinterpret_cast<MsgBoxRequest*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
    EndDialog(dialog, req ? req->result_1002 : IDOK);
    return 1;
}

int msgbox_text_measure(HWND control, const char* text, RECT* rect)
{
    *rect = RECT{0, 0, 0, 0};
    HDC dc = control ? GetDC(control) : nullptr;
    if (!dc)
        return 0;
    // The control's own font is selected so that the measured size matches what the control will
    // draw; the old font goes back before the device context is released.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    ui_text_extent(dc, text, rect);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    return 1;
}

// Changes only the size, keeping the top left corner, and does not repaint.
int msgbox_text_resize(HWND dialog, int width, int height)
{
    RECT r{};
    ui_dlg_item_rect(dialog, kMboxText, &r);
    return MoveWindow(GetDlgItem(dialog, kMboxText), r.left, r.top, width, height, FALSE);
}

int mac_message_box(HWND owner, const char* text, const char* title, int flags)
{
    MsgBoxRequest req{};
    req.owner = owner;
    req.caption = title;
    req.text = text;
    req.type = std::uint32_t(flags);
    // The low four bits are the button type and the next four the icon: 36 is 32 + 4, a question
    // icon with Yes and No. Another icon value, such as 80, counts as no icon, and the text then
    // takes the icon's place.
    req.button_set = flags & 0x0F;
    const int icon = flags & 0xF0;
    req.icon = icon == 16 || icon == 32 || icon == 48 || icon == 64 ? icon : 0;
    mbox_fill_buttons(&req);
    msgbox_assign_controls(&req);
    // The request is on this stack frame and holds the caller's text pointers, which works because
    // the call is modal and returns after the box has ended.
    return int(ui_dialog_modal_param(mbox_instance_of(owner), "SBMessageBox", owner, mbox_proc,
                                     reinterpret_cast<LPARAM>(&req)));
}

int mac_msg_box(AppState* state, const char* text, const char* title, int flags)
{
    HWND owner = state && state->window ? state->window->main : app_main_window();
    return mac_message_box(owner, text, title, flags);
}

int mac_msg_print(AppState* state, const char* text)
{
    return mac_msg_box(state, text, "PRINT", 48);
}

int mac_msg_ok_cancel(AppState* state, const char* text)
{
    // Style 36 shows Yes and No, so 1 means Yes; No, Escape and closing all give 0.
    return mac_msg_box(state, text, "OK_CANCEL", 36) == IDYES ? 1 : 0;
}

int mac_msgbox(MacroInterp* in, const char* text, const char* title, int style)
{
    return mac_msg_box(in ? in->app : nullptr, text, title, style);
}

int mac_input(AppState* state, const char* prompt, char* answer, int size)
{
    // Clearing the shared answer first means a cancelled box hands back an empty text, not the
    // previous answer. A size of 0 or less leaves the caller's buffer untouched.
    g_minp_answer[0] = '\0';
    str_copy_n(g_minp_prompt, prompt ? prompt : "", sizeof g_minp_prompt);
    HWND owner = state && state->window ? state->window->main : app_main_window();
    LRESULT r = ui_dialog_modal_param(mbox_instance_of(owner), "INPUT_DLG", owner, minp_proc, 0);
    if (size > 0)
        str_copy_n(answer, g_minp_answer, size);
    return r == IDOK ? 1 : 0;
}

int mac_input_box(MacroInterp* in, const char* prompt, char* text, int size)
{
    return mac_input(in ? in->app : nullptr, prompt, text, size);
}

std::string mac_file_filter(const char* pattern, const char* description)
{
    return mfile_filter(pattern, description);
}

// Overwrites the flags, so it must run before the keywords are applied with mac_file_open_flag.
void mac_file_open_defaults(DWORD* flags)
{
    *flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
}

void mac_file_save_defaults(DWORD* flags)
{
    *flags = OFN_OVERWRITEPROMPT;
}

// Tests the interpreter's current token; 0 means it is no flag word of the open dialog. The
// interpreter must not be null here, unlike in the dialog calls below.
int mac_file_open_flag(MacroInterp* in, DWORD* flags)
{
    return mfile_flag(kMfileOpenWords, in->token_text, flags);
}

int mac_file_save_flag(MacroInterp* in, DWORD* flags)
{
    return mfile_flag(kMfileSaveWords, in->token_text, flags);
}

int mac_file_open_dialog(HWND owner, MacroInterp* in, char* path, const char* pattern, const char* description,
                         DWORD flags)
{
    // These bits are added after the keywords have been handled, so no keyword can clear them.
    return mfile_run(owner, in, path, nullptr, pattern, description, flags | OFN_HIDEREADONLY | OFN_EXPLORER, false);
}

int mac_file_save_dialog(HWND owner, MacroInterp* in, char* path, const char* extension, const char* pattern,
                         const char* description, DWORD flags)
{
    return mfile_run(owner, in, path, extension, pattern, description,
                     flags | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_EXPLORER, true);
}

HWND mac_record_window_open(AppState* app)
{
    HWND main = app && app->window ? app->window->main : app_main_window();
    // Set before the window is created, because WM_INITDIALOG already reads it.
    g_mrec_app = app;
    return ui_modeless_create(mbox_instance_of(main), "MACRO_STOP_DLG", main, mrec_proc);
}

void mac_record_window_close(AppState* app, HWND window)
{
    if (window)
        ui_modeless_close_later(app, window);
}
