// The fixture errors' navigator TFERRNAV (a modeless window stepping through
// the errors of one fixture and zooming to them), the zoom to an error, and
// the bed-of-nails toolbar button "Check".
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

constexpr int kEnToolCheck = 100003;

// The navigator: its window, the fixture browsed and the error shown last.
HWND g_en_window = nullptr;
Fixture* g_en_fixture = nullptr;
FixtureError* g_en_current = nullptr;

FixtureError* en_first(Fixture* f) { return f ? static_cast<FixtureError*>(f->errors.first) : nullptr; }

// The error shown last may have gone since (a new check, "bn_error_init@",
// drop pins, a new design): it counts only while the browsed fixture's list
// holds it.
bool en_current_alive(AppState* app)
{
    if (g_en_fixture != tf_top_fixture(app) && g_en_fixture != tf_bottom_fixture(app))
        return false;
    for (FixtureError* e = en_first(g_en_fixture); e; e = e->next)
        if (e == g_en_current)
            return true;
    return false;
}

void en_show_counts(HWND dlg)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", tf_errors_count_breakout(g_en_fixture ? &g_en_fixture->errors : nullptr));
    SetDlgItemText(dlg, kTfEnBreakouts, text);
    std::snprintf(text, sizeof text, "%d", tf_errors_count_collision(g_en_fixture ? &g_en_fixture->errors : nullptr));
    SetDlgItemText(dlg, kTfEnCollisions, text);
    EnableWindow(GetDlgItem(dlg, kTfEnNext), FALSE);
}

void en_forget(AppState* app, HWND dlg)
{
    g_en_fixture = nullptr;
    g_en_current = nullptr;
    if (g_en_window == dlg)
        g_en_window = nullptr;
    ui_modeless_close_later(app, dlg);
}

LRESULT en_side(HWND dlg, int, LPARAM, int code)
{
    if (code != CBN_SELCHANGE)
        return 0;
    AppState* app = app_state_current();
    const int at = int(SendDlgItemMessage(dlg, kTfEnSide, CB_GETCURSEL, 0, 0));
    char text[16] = "";
    if (at >= 0)
        SendDlgItemMessage(dlg, kTfEnSide, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
    if (std::strcmp(text, "Top") == 0)
        g_en_fixture = tf_top_fixture(app);
    else if (std::strcmp(text, "Bottom") == 0)
        g_en_fixture = tf_bottom_fixture(app);
    g_en_current = nullptr;
    en_show_counts(dlg);
    return 1;
}

LRESULT en_first_cmd(HWND dlg)
{
    AppState* app = app_state_current();
    g_en_current = en_first(g_en_fixture);
    if (g_en_current) {
        tf_error_zoom(app, g_en_fixture, g_en_current);
        EnableWindow(GetDlgItem(dlg, kTfEnNext), TRUE);
    }
    ui_focus_main(app);
    return 1;
}

LRESULT en_next_cmd(HWND dlg)
{
    AppState* app = app_state_current();
    g_en_current = g_en_current && en_current_alive(app) ? g_en_current->next : nullptr;
    if (g_en_current)
        tf_error_zoom(app, g_en_fixture, g_en_current);
    else
        EnableWindow(GetDlgItem(dlg, kTfEnNext), FALSE);
    ui_focus_main(app);
    return 1;
}

LRESULT en_close_cmd(HWND dlg)
{
    AppState* app = app_state_current();
    en_forget(app, dlg);
    ui_focus_main(app);
    return 1;
}

const DialogCommandRow kEnCommands[] = {
    {kTfEnSide, 2, nullptr, nullptr, en_side},
    {kTfEnFirst, 0, en_first_cmd, nullptr, nullptr},
    {kTfEnNext, 0, en_next_cmd, nullptr, nullptr},
    {kTfEnClose, 0, en_close_cmd, nullptr, nullptr},
    {IDCANCEL, 0, en_close_cmd, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT en_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG: {
        g_en_window = dlg;
        ui_dialog_dock_right(app->window->main, dlg);
        Fixture* top = tf_top_fixture(app);
        Fixture* bottom = tf_bottom_fixture(app);
        if (!en_first(top) && !en_first(bottom)) {
            en_forget(app, dlg);
            return 1;
        }
        SendDlgItemMessage(dlg, kTfEnSide, CB_RESETCONTENT, 0, 0);
        if (en_first(top))
            SendDlgItemMessage(dlg, kTfEnSide, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Top"));
        if (en_first(bottom))
            SendDlgItemMessage(dlg, kTfEnSide, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Bottom"));
        SendDlgItemMessage(dlg, kTfEnSide, CB_SETCURSEL, 0, 0);
        g_en_fixture = en_first(top) ? top : bottom;
        g_en_current = nullptr;
        en_show_counts(dlg);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kEnCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

void rec_words3_6(std::int32_t out[4], const FixtureError* error)
{
    for (int k = 0; k < 4; ++k)
        out[k] = error ? error->bbox[k] : 0;
}

int tf_error_zoom(AppState* app, Fixture* fixture, FixtureError* error)
{
    if (!fixture || !error)
        return 0;
    ProbePin* a = tf_pin_find_by_id(&fixture->probes, error->pin1);
    ProbePin* b = tf_pin_find_by_id(&fixture->probes, error->pin2);
    if (!a || !b)
        return 0;
    const std::int64_t minx = std::min(a->bbox[0], b->bbox[0]), maxy = std::max(a->bbox[1], b->bbox[1]);
    const std::int64_t maxx = std::max(a->bbox[2], b->bbox[2]), miny = std::min(a->bbox[3], b->bbox[3]);
    const std::int64_t m = 3 * std::max(maxx - minx, maxy - miny);
    auto db = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, -715000000, 715000000)); };
    view_window(app, db(minx - m), db(maxy + m), db(maxx + m), db(miny - m));
    return 1;
}

HWND tf_errnav_window() { return g_en_window; }

int tf_errnav_open(AppState* app)
{
    if (!app || !app->window)
        return 0;
    tf_errnav_close_window(app);
    ui_modeless_create(app->window->instance, "TFERRNAV", app->window->main, en_proc);
    return g_en_window ? 1 : 0;
}

void tf_errnav_close_window(AppState* app)
{
    if (g_en_window && IsWindow(g_en_window))
        ui_modeless_close(app, g_en_window);
    g_en_window = nullptr;
    g_en_fixture = nullptr;
    g_en_current = nullptr;
}

int tf_tool_check(AppState* app)
{
    ui_set_tool_code(app, kEnToolCheck);
    tf_errnav_close_window(app);
    int had_pins = 0;
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        if (tf_fixture_has_pins(f)) {
            had_pins = 1;
            tf_check_violations(app, f, 2);
        }
    if (!(app->command && app->command->macro_running)) {
        if (!had_pins)
            ui_message_box_style(app, "Please place test probes before running check", "Info", MB_OK);
        if (en_first(tf_top_fixture(app)) || en_first(tf_bottom_fixture(app)))
            tf_errnav_open(app);
    }
    ui_set_tool_code(app, 0);
    return 1;
}

// the toolbar's name for the button
int tf_check(AppState* app) { return tf_tool_check(app); }
