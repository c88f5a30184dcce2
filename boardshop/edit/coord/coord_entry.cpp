// The coordinate entry window (COORD_DLG): a point typed in millimetres or
// inches, absolute or relative ('@' or Rel) to the session's current point,
// is handed to the running command as a left click with the snaps and the
// angle lock off for that click. The session's current and previous points
// (the relative-origin fields) follow every point a command enters.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kCeXLabel = 1000, kCeYLabel = 1001, kCeX = 1002, kCeY = 1003, kCeAbs = 1004, kCeRel = 1005,
              kCeAutoPan = 1007, kCeClose = 1999;
// 1430 mm is 715,000,000 database units. The difference of two points inside the limit is
// therefore at most 1,430,000,000 and still fits 32 bits.
constexpr double kCeLimitMm = 1430.0;  // the coordinate space's half width in millimetres

// The window's state, one instance at a time. coord_window_open allocates it before the dialog
// exists and WM_DESTROY frees it, so code that can run without the window must test g_ce first.
struct CoordEntryState {
    AppState* app;
    int mode;       // 0 absolute, 1 relative
    int at_flag;    // a field's '@' shows the relative look
    int auto_pan;
    char x_text[80];  // last valid texts of the fields
    char y_text[80];
};
CoordEntryState* g_ce = nullptr;

HWND ce_window(AppState* app) { return app->window->coord_entry; }
std::int32_t* ce_current(AppState* app) { return app->session->rel_origin[app->current_editor]; }
std::int32_t* ce_previous(AppState* app) { return app->session->rel_origin_copy[app->current_editor]; }
bool ce_metric(AppState* app) { return app->settings->unit_system == 1; }
int ce_unit(AppState* app) { return ce_metric(app) ? 1 : 2; }  // millimetres or inches
double ce_limit(AppState* app) { return ce_metric(app) ? kCeLimitMm : kCeLimitMm / 25.4; }
int ce_resolution(AppState* app)
{
    return ce_metric(app) ? app->settings->resolution : app->settings->resolution * 1000;
}
// Database units in one typed unit: 500000 to the millimetre, and 25.4 times that, 12700000, to
// the inch.
double ce_db_per_unit(AppState* app) { return ce_metric(app) ? 500000.0 : 12700000.0; }

// Fills both fields from the session's points: the current point in absolute mode, its distance
// from the previous point in relative mode. Whatever was typed and not entered is overwritten.
void ce_show_texts(AppState* app)
{
    HWND w = ce_window(app);
    if (!w || !g_ce)
        return;
    const std::int32_t* cur = ce_current(app);
    const std::int32_t* prev = ce_previous(app);
    std::int32_t x = cur[0], y = cur[1];
    if (g_ce->mode == 1) {
        x = std::int32_t(std::int64_t(cur[0]) - prev[0]);
        y = std::int32_t(std::int64_t(cur[1]) - prev[1]);
    }
    // Both texts are stored before either control is set. Setting an edit control can send
    // EN_CHANGE straight back into ce_on_edit, which looks for '@' in both stored texts and must
    // not find an old one.
    std::snprintf(g_ce->x_text, sizeof g_ce->x_text, "%s", unit_format_db_trimmed(x, ce_unit(app), ce_resolution(app)));
    std::snprintf(g_ce->y_text, sizeof g_ce->y_text, "%s", unit_format_db_trimmed(y, ce_unit(app), ce_resolution(app)));
    SetDlgItemText(w, kCeX, g_ce->x_text);
    SetDlgItemText(w, kCeY, g_ce->y_text);
}

void ce_look(AppState* app, bool relative)
{
    HWND w = ce_window(app);
    SetDlgItemText(w, kCeXLabel, relative ? "DX:" : "X:");
    SetDlgItemText(w, kCeYLabel, relative ? "DY:" : "Y:");
    CheckRadioButton(w, kCeAbs, kCeRel, relative ? kCeRel : kCeAbs);
}

// Selecting the whole text lets the next key typed replace the old value.
void ce_focus(HWND w, int id)
{
    SetFocus(GetDlgItem(w, id));
    SendDlgItemMessage(w, id, EM_SETSEL, 0, -1);
}

// the text after an '@' (if any); null when there is none to read
const char* ce_after_at(const char* text)
{
    // Without an '@' the whole text comes back, so the result is never null. A lone "@" gives an
    // empty string, which coord_read_point takes as 0.
    const char* at = std::strchr(text, '@');
    return at ? at + 1 : text;
}

void ce_pan_to(AppState* app, std::int32_t x, std::int32_t y)
{
    // Command 403 is started only for a point outside the view's box, and not while a transparent
    // command runs.
    if (!g_ce || !g_ce->auto_pan || cmd_is_transparent(app->command->id))
        return;
    const EditorView& v = app->session->views[app->current_editor];
    const std::int64_t hw = v.width / 2, hh = v.height / 2;
    if (x >= v.cx - hw && x <= v.cx + hw && y >= v.cy - hh && y <= v.cy + hh)
        return;
    cmd_start(app, 403);
    cmd_event(app, x, y, kEventPoint);
    cmd_event(app, x, y, kEventEnd);
}

// the point fed to the running command as a click with the snaps and the lock off
void ce_feed(AppState* app, std::int32_t x, std::int32_t y)
{
    SessionState* ss = app->session;
    Settings* st = app->settings;
    // The editor index is kept because the click runs a command; the grid snap is then restored
    // for the same editor that had it switched off.
    const int e = app->current_editor;
    const int lock = ss->ortho_mode, object_snap = app_snap_object_on(app), grid_snap = st->grid_snap[e];
    ui_feedback_erase(app);
    cmd_interrupt(app);
    // Lock 2 makes angle_lock_point return the point unchanged, so the typed coordinates reach the
    // command exactly.
    ss->ortho_mode = 2;
    app_snap_object_set(app, 0);
    st->grid_snap[e] = 0;
    cmd_continue(app);
    ui_cursor_set_world(app, x, y);
    ss->cursor_x = x;
    ss->cursor_y = y;
    ui_feedback_redraw(app);
    ui_status_cursor_xy(app);
    cmd_event(app, x, y, kEventPoint);
    ui_cursor_set_world(app, x, y);
    cmd_interrupt(app);
    ss->ortho_mode = lock;
    app_snap_object_set(app, object_snap);
    st->grid_snap[e] = grid_snap;
    cmd_continue(app);
    ui_feedback_redraw(app);
}

// Enter in the X field only checks it and moves on to Y. Enter anywhere else reads both fields and
// feeds the point to the command.
void ce_on_enter(AppState* app)
{
    HWND w = ce_window(app);
    if (GetFocus() == GetDlgItem(w, kCeX)) {
        if (!coord_validate_field(app, kCeX)) {
            MessageBeep(0);
            SetDlgItemText(w, kCeX, g_ce->x_text);
            return;
        }
        // An empty field passes the syntax check, so it is turned into an explicit zero here.
        if (!g_ce->x_text[0]) {
            std::strcpy(g_ce->x_text, "0");
            SetDlgItemText(w, kCeX, "0");
        }
        ce_focus(w, kCeY);
        return;
    }
    DbPoint p{};
    int failed = 0;
    if (!coord_read_point(app, &p, &failed)) {
        MessageBeep(0);
        ce_look(app, g_ce->mode == 1);
        ce_show_texts(app);
        ce_focus(w, failed);
        return;
    }
    ce_pan_to(app, p.x, p.y);
    ce_feed(app, p.x, p.y);
    // The click can have closed this window, and WM_DESTROY then freed the state; nothing below
    // may touch it.
    if (!g_ce)
        return;
    // The old current point becomes the previous one. With the current point at 10,10 in relative
    // mode, typing 5 and 0 feeds 15,10, and the fields then show 5 and 0 again.
    coord_new_point(app, p.x, p.y);
    g_ce->at_flag = 0;
    ce_look(app, g_ce->mode == 1);
    ce_show_texts(app);
    ce_focus(w, kCeX);
}

void ce_on_edit(AppState* app, int id, int code)
{
    HWND w = ce_window(app);
    if (code == EN_SETFOCUS) {
        SendDlgItemMessage(w, id, EM_SETSEL, 0, -1);
        return;
    }
    if (code != EN_CHANGE)
        return;
    char* last = id == kCeX ? g_ce->x_text : g_ce->y_text;
    if (!coord_validate_field(app, id)) {
        MessageBeep(0);
        SendDlgItemMessage(w, id, EM_SETSEL, 0, LPARAM(std::strlen(last)));
        return;
    }
    const bool at_x = std::strchr(g_ce->x_text, '@') != nullptr, at_y = std::strchr(g_ce->y_text, '@') != nullptr;
    const int other = id == kCeX ? kCeY : kCeX;
    const bool at_here = id == kCeX ? at_x : at_y, at_other = id == kCeX ? at_y : at_x;
    // An '@' in X takes effect even when Y has one too; an '@' in Y counts only while X has none.
    // The other field is reset to zero, which also removes its '@'.
    if (at_here && (id == kCeX || !at_other)) {
        ce_look(app, true);
        g_ce->at_flag = 1;
        std::strcpy(id == kCeX ? g_ce->y_text : g_ce->x_text, "0");
        SetDlgItemText(w, other, "0");
    } else if (!at_here && !at_other && g_ce->at_flag) {
        // Cleared before the fields are rewritten, so that an EN_CHANGE caused by ce_show_texts
        // does not enter this branch again.
        g_ce->at_flag = 0;
        ce_look(app, g_ce->mode == 1);
        ce_show_texts(app);
        ce_focus(w, id);
    }
}

void ce_set_mode(AppState* app, int id)
{
    if (id == kCeAbs) {
        // The marker call must come before the mode changes, because coord_marker does nothing
        // outside relative mode.
        if (g_ce->mode == 1)
            coord_marker(app, ce_current(app)[0], ce_current(app)[1], 6);
        g_ce->mode = 0;
    } else {
        g_ce->mode = 1;
        // With the previous point equal to the current one, DX and DY start at zero.
        ce_previous(app)[0] = ce_current(app)[0];
        ce_previous(app)[1] = ce_current(app)[1];
        coord_marker(app, ce_current(app)[0], ce_current(app)[1], 4);
    }
    ce_look(app, g_ce->mode == 1);
    ce_show_texts(app);
    ce_focus(ce_window(app), kCeX);
}

void ce_close(AppState* app)
{
    if (g_ce && g_ce->mode == 1)
        coord_marker(app, ce_current(app)[0], ce_current(app)[1], 6);
    ui_modeless_close_later(app, ce_window(app));
}

LRESULT ce_proc(HWND w, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG:
        // The handle is stored here because ce_look and ce_show_texts read it from the window
        // record, and ui_modeless_create has not returned yet.
        app->window->coord_entry = w;
        CheckDlgButton(w, kCeAutoPan, BST_CHECKED);
        ce_look(app, false);
        ce_show_texts(app);
        return 1;
    case WM_COMMAND: {
        if (!g_ce)
            return 0;
        const int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case IDOK:
            ce_on_enter(app);
            return 1;
        case IDCANCEL:
        case kCeClose:
            ce_close(app);
            return 1;
        case kCeAutoPan:
            g_ce->auto_pan = !g_ce->auto_pan;
            CheckDlgButton(w, kCeAutoPan, g_ce->auto_pan ? BST_CHECKED : BST_UNCHECKED);
            // Has an effect only when the box was just switched on, as ce_pan_to returns at once
            // while auto_pan is 0.
            ce_pan_to(app, ce_current(app)[0], ce_current(app)[1]);
            ce_focus(w, kCeX);
            return 1;
        case kCeAbs:
        case kCeRel:
            ce_set_mode(app, id);
            return 1;
        case kCeX:
        case kCeY:
            ce_on_edit(app, id, code);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        if (app->window->coord_entry == w)
            app->window->coord_entry = nullptr;
        if (g_ce)
            mem_free(g_ce, sizeof(CoordEntryState));
        g_ce = nullptr;
        return 0;
    default:
        return 0;
    }
}

}  // namespace

// Accepts spaces, an optional '@', an optional sign, digits with at most one point, then spaces.
// It runs on every keystroke, so unfinished input such as "", "@", "-" or "." passes, while
// "1.2.3" fails at the second point.
int coord_syntax_ok(const char* text)
{
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (!*p)
        return 1;
    if (*p == '@')
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0, dots = 0;
    for (; *p && *p != ' '; ++p) {
        if (std::isdigit(static_cast<unsigned char>(*p)))
            ++digits;
        else if (*p == '.' && ++dots == 1)
            continue;
        else
            return 0;
    }
    // A space ends the number, so one that follows no digit, as in "@ 5", is refused.
    if (*p == ' ' && !digits)
        return 0;
    while (*p == ' ')
        ++p;
    return *p ? 0 : 1;
}

// Tests the resulting absolute position, not the typed number. In millimetres, with the current x
// at 700,000,000 units (1400 mm), "@40" gives 1440 and is refused against 1430.
int coord_range_ok(AppState* app, int field, const char* text)
{
    double value = 0;
    std::sscanf(ce_after_at(text), "%lf", &value);
    if (std::strchr(text, '@') || (g_ce && g_ce->mode == 1))
        value += ce_current(app)[field == kCeX ? 0 : 1] / ce_db_per_unit(app);
    const double limit = ce_limit(app);
    return value >= -limit && value <= limit ? 1 : 0;
}

int coord_validate_field(AppState* app, int field)
{
    char text[80] = "";
    GetDlgItemText(ce_window(app), field, text, sizeof text);
    if (!coord_syntax_ok(text) || !coord_range_ok(app, field, text))
        return 0;
    // Only a text that passed both checks replaces the stored one, so the stored text can be put
    // back after bad input.
    std::snprintf(field == kCeX ? g_ce->x_text : g_ce->y_text, sizeof g_ce->x_text, "%s", text);
    return 1;
}

int coord_read_point(AppState* app, DbPoint* out, int* failed)
{
    HWND w = ce_window(app);
    char texts[2][80] = {};
    GetDlgItemText(w, kCeX, texts[0], sizeof texts[0]);
    GetDlgItemText(w, kCeY, texts[1], sizeof texts[1]);
    // An '@' in one field makes both coordinates relative, whatever the mode.
    const bool relative = std::strchr(texts[0], '@') || std::strchr(texts[1], '@') || g_ce->mode == 1;
    std::int32_t v[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int field = i ? kCeY : kCeX;
        const char* number = ce_after_at(texts[i]);
        if (!*number)
            number = "0";
        bool digit = false;
        // A sign or point without a digit was tolerated during typing but is not a number, so it
        // is refused here.
        for (const char* p = number; *p; ++p)
            digit = digit || std::isdigit(static_cast<unsigned char>(*p));
        if (!digit || !coord_range_ok(app, field, texts[i])) {
            *failed = field;
            return 0;
        }
        v[i] = unit_parse_to_db(number, ce_unit(app));
    }
    if (relative) {
        // coord_range_ok has already checked this sum against the limit, so narrowing it back to
        // 32 bits loses nothing.
        v[0] = std::int32_t(std::int64_t(v[0]) + ce_current(app)[0]);
        v[1] = std::int32_t(std::int64_t(v[1]) + ce_current(app)[1]);
    }
    *out = DbPoint{v[0], v[1]};
    return 1;
}

int coord_window_open(AppState* app)
{
    HWND w = ce_window(app);
    if (!w) {
        // The state must exist before the dialog is created, because WM_INITDIALOG already fills
        // the fields from it.
        g_ce = static_cast<CoordEntryState*>(mem_alloc(sizeof(CoordEntryState)));
        if (!g_ce) {
            ui_focus_main(app);
            return 0;
        }
        *g_ce = CoordEntryState{app, 0, 0, 1, "", ""};
        w = ui_modeless_create(app->window->instance, "COORD_DLG", app->window->main, ce_proc);
        if (!w) {
            mem_free(g_ce, sizeof(CoordEntryState));
            g_ce = nullptr;
            ui_focus_main(app);
            return 0;
        }
    } else {
        BringWindowToTop(w);
    }
    ce_focus(w, kCeX);
    return 1;
}

int coord_window_refresh(AppState* app)
{
    if (!ce_window(app) || !g_ce)
        return 0;
    ce_look(app, g_ce->mode == 1);
    ce_show_texts(app);
    return 1;
}

// The session's point changes whether or not the window is open; only the markers and the fields
// depend on the window. The mode 6 call needs the old coordinates and so comes before the
// assignment.
int coord_set_current_point(AppState* app, std::int32_t x, std::int32_t y)
{
    std::int32_t* cur = ce_current(app);
    const bool open = ce_window(app) && g_ce;
    if (open)
        coord_marker(app, cur[0], cur[1], 6);
    cur[0] = x;
    cur[1] = y;
    if (open) {
        coord_marker(app, x, y, 4);
        ce_show_texts(app);
    }
    return 1;
}

int coord_new_point(AppState* app, std::int32_t x, std::int32_t y)
{
    // The previous point must be taken before coord_set_current_point overwrites the current one.
    ce_previous(app)[0] = ce_current(app)[0];
    ce_previous(app)[1] = ce_current(app)[1];
    return coord_set_current_point(app, x, y);
}

int coord_marker(AppState* app, std::int32_t x, std::int32_t y, int mode)
{
    if (!ce_window(app) || !g_ce || g_ce->mode != 1)
        return 0;
    draw_origin_marker(app, x, y, mode == 6 ? 6 : 4);
    return 1;
}
