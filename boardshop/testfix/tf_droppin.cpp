// Drop pins: every test point no probe reaches gets a probe pin in the top or
// bottom fixture, held at the grid point chosen for it; the drop-pin
// preference and its dialog, and the bed-of-nails toolbar button.
#include <cstdio>
#include <utility>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

constexpr int kDpToolDropPins = 100002;
constexpr int kDpMacroDropPin = 10682;  // "bn_droppin@"
constexpr const char* kDpFixedText = "the closest unassigned grid point will be selected.";
constexpr const char* kDpAnyText = "the closest grid point will be selected, regardless of multiple assignments.";

// 1 "Minimize pin deflections", 0 "Minimize multiple grid assignment"; for the run
int g_dp_pref = 0;

bool dp_macro_running(AppState* app) { return app->command && app->command->macro_running; }

struct DpCounts {
    int top_only = 0, bottom_only = 0, thru = 0;
    int top_probes = 0, bottom_probes = 0;
};

// The fixtures that may take pins, and their plate stacks' thickness.
struct DpFixture {
    Fixture* fixture = nullptr;
    bool usable = false;
    std::int64_t thick = 0;
};

bool dp_place(AppState* app, TestPoint* tp, const DpFixture& f, int preference)
{
    return f.usable && tf_drop_pin_for_tp(app, tp, f.fixture, f.thick, preference) == 1;
}

void dp_count_point(AppState* app, TestPoint* tp, const DpFixture& top, const DpFixture& bottom, int preference,
                    DpCounts* c)
{
    switch (tp->side) {
    case 1:
        ++c->top_only;
        if (tp->probed != 0 || dp_place(app, tp, top, preference))
            ++c->top_probes;
        break;
    case 2:
        ++c->bottom_only;
        if (tp->probed != 0 || dp_place(app, tp, bottom, preference))
            ++c->bottom_probes;
        break;
    case 3:
        ++c->thru;
        if (tp->probed != 0) {
            c->top_probes += tp->probed_side == 1;
            c->bottom_probes += tp->probed_side == 2;
        } else if (top.usable) {
            c->top_probes += dp_place(app, tp, top, preference);
        } else {
            c->bottom_probes += dp_place(app, tp, bottom, preference);
        }
        break;
    default:
        break;
    }
}

void dp_pref_text(HWND dlg, int choice)
{
    SetDlgItemText(dlg, kTfDpText, choice == kTfDpDeflections ? kDpAnyText : kDpFixedText);
    CheckRadioButton(dlg, kTfDpDeflections, kTfDpMultiple, choice);
}

LRESULT dp_choose(HWND dlg, int id)
{
    dp_pref_text(dlg, id);
    return 1;
}

LRESULT dp_ok(HWND dlg)
{
    g_dp_pref = IsDlgButtonChecked(dlg, kTfDpDeflections) == BST_CHECKED ? 1 : 0;
    EndDialog(dlg, 1);
    return 1;
}

LRESULT dp_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

const DialogCommandRow kDpCommands[] = {
    {kTfDpDeflections, 1, nullptr, dp_choose, nullptr},
    {kTfDpMultiple, 1, nullptr, dp_choose, nullptr},
    {kTfDpOk, 0, dp_ok, nullptr, nullptr},
    {IDOK, 0, dp_ok, nullptr, nullptr},
    {kTfDpCancel, 0, dp_cancel, nullptr, nullptr},
    {IDCANCEL, 0, dp_cancel, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT dp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        SetDlgItemText(dlg, kTfDpText, kDpFixedText);
        CheckRadioButton(dlg, kTfDpDeflections, kTfDpMultiple, g_dp_pref == 1 ? kTfDpDeflections : kTfDpMultiple);
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kDpCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

int tf_droppin_pref() { return g_dp_pref; }

void tf_droppin_pref_set(int preference) { g_dp_pref = preference; }

int tf_drop_pin_for_tp(AppState* app, TestPoint* tp, Fixture* fixture, std::int64_t total_thick, int preference)
{
    if (!fixture || !tp)
        return 0;
    auto* grid = static_cast<FixtureGrid*>(fixture->grids.first);
    if (!grid)
        return 0;
    GridPoint* gp = tf_grid_find_point(grid->points, tp->x, tp->y, grid->spacing_x, grid->spacing_y,
                                       grid->double_density, preference);
    if (!gp)
        return 0;
    FixtureRule* rule = tf_rule_of(app);
    ListHead* defs = tf_rule_probe_defs(rule);
    const int def = tf_pindef_choose(app, defs, tp->aperture, tp->objcode);
    if (!def)
        return 0;
    if (!tf_pindef_deflection_ok(rule, def, tp->x, tp->y, gp->x, gp->y, double(total_thick)))
        return 0;
    ProbePin* pin = tf_pin_new();
    gp->assigned = 1;
    pin->tip_x = tp->x;
    pin->tip_y = tp->y;
    pin->top_x = gp->x;
    pin->top_y = gp->y;
    pin->id = tf_next_id(&fixture->probes);
    pin->side = fixture->side;
    pin->pindef_id = def;
    tf_pin_plate_holes(defs, &fixture->plates, pin);
    tf_pin_calc_bbox(app, pin);
    tf_pin_append(app, &fixture->probes, pin);
    pin->testpt_id = tp->id;
    tf_pin_set_net_name(pin, tp->net ? net_get_name(tp->net) : "");
    tp->probed = pin->id;
    tp->probed_side = fixture->side;
    return 1;
}

int tf_drop_pins(AppState* app, int preference)
{
    DpFixture top{tf_top_fixture(app)}, bottom{tf_bottom_fixture(app)};
    for (DpFixture* f : {&top, &bottom}) {
        f->usable = tf_fixture_ready_probes(app, f->fixture) == 1;
        if (f->usable)
            f->thick = tf_plates_total_thick(&f->fixture->plates);
    }
    // pins placed here cannot be undone
    undo_suspend_and_clear(app);
    if (!top.usable && !bottom.usable) {
        if (!dp_macro_running(app))
            ui_message_box_style(app, "Please make sure fixture plates and test probes are defined.", "Info", MB_OK);
        undo_pop_recording();
        return 0;
    }
    for (DpFixture* f : {&top, &bottom})
        if (f->fixture)
            tf_errors_clear(&f->fixture->errors);
    if (!tf_grid_reset_assignments(app, top.fixture) || !tf_grid_reset_assignments(app, bottom.fixture)) {
        undo_pop_recording();
        return 0;
    }
    int nets = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++nets;
    DpCounts c;
    ui_progress_close();
    ui_progress("Drop Pins", 0);
    int i = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net), ++i) {
        const int percent = int(std::int64_t(i) * 100 / nets);
        if (!(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll()))
            break;
        for (auto* tp = static_cast<TestPoint*>(net_test_points(net)->first); tp; tp = tp->next)
            dp_count_point(app, tp, top, bottom, preference, &c);
        for (auto [f, probes] : {std::pair{top.fixture, c.top_probes}, std::pair{bottom.fixture, c.bottom_probes}})
            if (f && probes > 0 && f->drilled != 0)
                f->drilled = 1;
    }
    ui_progress_close();
    undo_pop_recording();
    const int total = c.top_only + c.bottom_only + c.thru;
    const int probes = c.top_probes + c.bottom_probes;
    if (!dp_macro_running(app)) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "Total Test Pt: %d. \n-------- \nTop Only Test Pt: %d, Bottom Only Test Pt: %d, Thru Test Pt: "
                      "%d. \n-------- \nTotal Fixture Probe: %d \n-------- \nTop Side Fixture Probes: %d, Bottom Side "
                      "Fixture Probe: %d.",
                      total, c.top_only, c.bottom_only, c.thru, probes, c.top_probes, c.bottom_probes);
        ui_message_box_style(app, text, "Drop Pin Summary", MB_OK);
        if (total > probes)
            tf_unprobed_open(app, total - probes);
    }
    return 1;
}

int tf_probe_defs_cover_test_points(AppState* app)
{
    ListHead* defs = tf_rule_probe_defs(tf_rule_of(app));
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (auto* tp = static_cast<TestPoint*>(net_test_points(net)->first); tp; tp = tp->next)
            if (!tf_pindef_choose(app, defs, tp->aperture, tp->objcode))
                return 0;
    return 1;
}

int tf_droppin_pref_run(AppState* app)
{
    HWND owner = app && app->window ? app->window->main : nullptr;
    return DialogBoxParam(nullptr, "TFDRPPINPREF_DLG", owner, dp_proc, 0) == 1 ? 1 : 0;
}

int tf_tool_drop_pins(AppState* app)
{
    ui_set_tool_code(app, kDpToolDropPins);
    tf_unprobed_close_window(app);
    if (!tf_probe_defs_cover_test_points(app)) {
        tf_testfeature_report_dialog(app->window ? app->window->main : nullptr);
    } else if (tf_droppin_pref_run(app)) {
        cmd_macro_post(app, kDpMacroDropPin, g_dp_pref, 0, 0, 0, 0, "");
        ui_redraw_view(app);
    }
    ui_set_tool_code(app, 0);
    return 1;
}

// the names the toolbar and the macro command table call
int tf_drop_pins(AppState* app) { return tf_tool_drop_pins(app); }
int mc_bn_droppin(AppState* app, int preference) { return tf_drop_pins(app, preference); }
