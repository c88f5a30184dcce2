// The unprobed test point navigator TFDRPPIN_MISS: a modeless window that
// steps through the test points no probe reaches, zooming to each and
// highlighting it; and the closing of both navigators of the bed-of-nails
// editor.
#include <cstdio>

#include "checks/checks.h"
#include "display/display.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

constexpr int kUpHighlight = 4;  // test point drawing mode

// The navigator: its window, the count shown, and the test point shown last
// with its net.
HWND g_up_window = nullptr;
int g_up_count = 0;
NetRec* g_up_net = nullptr;
TestPoint* g_up_point = nullptr;

TestPoint* up_first_unprobed(TestPoint* tp)
{
    for (; tp; tp = tp->next)
        if (tp->probed == 0)
            return tp;
    return nullptr;
}

TestPoint* up_first_of(NetRec* net) { return static_cast<TestPoint*>(net_test_points(net)->first); }

// The current point may have gone since it was shown (deleted, undone, a
// new design): it counts only while its net holds it.
bool up_current_alive(AppState* app)
{
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        if (net != g_up_net)
            continue;
        for (TestPoint* tp = up_first_of(net); tp; tp = tp->next)
            if (tp == g_up_point)
                return true;
        return false;
    }
    return false;
}

// the first unprobed point from this net on, setting the current items
TestPoint* up_search_from(NetRec* net, TestPoint* start)
{
    for (TestPoint* from = start; net; net = net_next(net), from = net ? up_first_of(net) : nullptr) {
        if (TestPoint* tp = up_first_unprobed(from)) {
            g_up_net = net;
            g_up_point = tp;
            return tp;
        }
    }
    return nullptr;
}

void up_forget(AppState* app, HWND dlg)
{
    g_up_net = nullptr;
    g_up_point = nullptr;
    if (g_up_window == dlg)
        g_up_window = nullptr;
    ui_modeless_close_later(app, dlg);
}

LRESULT up_first_cmd(HWND dlg)
{
    AppState* app = app_state_current();
    if (TestPoint* tp = tf_unprobed_find_first(app)) {
        tf_unprobed_show(app, tp);
        EnableWindow(GetDlgItem(dlg, kTfUpNext), TRUE);
    }
    ui_focus_main(app);
    return 1;
}

LRESULT up_next_cmd(HWND dlg)
{
    AppState* app = app_state_current();
    if (TestPoint* tp = tf_unprobed_find_next(app))
        tf_unprobed_show(app, tp);
    else
        EnableWindow(GetDlgItem(dlg, kTfUpNext), FALSE);
    ui_focus_main(app);
    return 1;
}

LRESULT up_close_cmd(HWND dlg)
{
    AppState* app = app_state_current();
    up_forget(app, dlg);
    ui_focus_main(app);
    return 1;
}

const DialogCommandRow kUpCommands[] = {
    {kTfUpFirst, 0, up_first_cmd, nullptr, nullptr},
    {kTfUpNext, 0, up_next_cmd, nullptr, nullptr},
    {kTfUpClose, 0, up_close_cmd, nullptr, nullptr},
    {IDCANCEL, 0, up_close_cmd, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT up_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG: {
        g_up_window = dlg;
        ui_dialog_dock_left(app->window->main, dlg);
        char text[96];
        std::snprintf(text, sizeof text, "%s %d", "Number of Test Points not being probed:", g_up_count);
        SetDlgItemText(dlg, kTfUpCount, text);
        EnableWindow(GetDlgItem(dlg, kTfUpNext), FALSE);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kUpCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

HWND tf_unprobed_window() { return g_up_window; }

int tf_unprobed_open(AppState* app, int count)
{
    if (!app || !app->window)
        return 0;
    tf_unprobed_close_window(app);
    g_up_count = count;
    ui_modeless_create(app->window->instance, "TFDRPPIN_MISS", app->window->main, up_proc);
    ui_focus_main(app);
    return g_up_window ? 1 : 0;
}

int tf_unprobed_cmd(AppState* app) { return tf_unprobed_open(app, tf_unprobed_count(app)); }

void tf_unprobed_close_window(AppState* app)
{
    if (g_up_window)
        ui_modeless_close_later(app, g_up_window);
    g_up_window = nullptr;
}

void tf_navigators_close(AppState* app)
{
    tf_unprobed_close_window(app);
    tf_errnav_close_window(app);
}

TestPoint* tf_unprobed_find_first(AppState* app)
{
    g_up_net = nullptr;
    g_up_point = nullptr;
    NetRec* net = net_first(app);
    return net ? up_search_from(net, up_first_of(net)) : nullptr;
}

TestPoint* tf_unprobed_find_next(AppState* app)
{
    if (!g_up_point || !up_current_alive(app))
        return nullptr;
    return up_search_from(g_up_net, g_up_point->next);
}

int tf_unprobed_show(AppState* app, TestPoint* tp)
{
    if (!tp)
        return 0;
    FixtureRule* rule = tf_rule_of(app);
    const std::int64_t half = 2 * std::int64_t(tf_rule_tp_size(rule));
    auto db = [](std::int64_t v) { return std::int32_t(v < -715000000 ? -715000000 : v > 715000000 ? 715000000 : v); };
    view_window(app, db(tp->x - half), db(tp->y + half), db(tp->x + half), db(tp->y - half));
    draw_test_point(app, rule, tp, kUpHighlight);
    return 1;
}

// the menu command's name in the command table
int cmd_bned_info_find_unprobed_test_points(AppState* app) { return tf_unprobed_cmd(app); }
