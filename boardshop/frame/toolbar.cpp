// The command toolbar: a modeless child dialog along the top of the main
// window whose visible controls follow a layout (the item list of the
// Settings), and whose every change is posted as a macro command, mostly
// with the running command set aside.
#include <strings.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kItemGap = 1600;
constexpr int kItemTab = 1601;
constexpr UINT kTbRefresh = 9999;  // private: the deferred refresh
constexpr int kTbCloseCommand = 1999;

int g_refresh_count;  // refresh requests posted and not yet handled
HBRUSH g_tb_brush;

HWND tb_window(AppState* s)
{
    return s && s->window ? s->window->toolbar : nullptr;
}

HWND tb_item(AppState* s, int id)
{
    HWND tb = tb_window(s);
    return tb ? GetDlgItem(tb, id) : nullptr;
}

// The macro-command identifier of a token name.
int tb_macro_id(const char* token)
{
    std::uint32_t command = 0;
    cmd_token_command_of(cmd_token_find_by_name(token), &command);
    return int(command);
}

int tb_command_id(const char* token)
{
    return tb_macro_id(token);
}

bool tb_running(AppState* s, const char* token)
{
    return !s->command->done && s->command->id == tb_command_id(token);
}

void tb_post(AppState* s, const char* token, int a1, const char* text, bool aside)
{
    int id = tb_macro_id(token);
    if (aside)
        ui_toolbar_post(s, id, a1, 0, 0, 0, 0, text, 1);
    else
        cmd_macro_post(s, id, a1, 0, 0, 0, 0, text);
}

void tb_post_id(AppState* s, int id, int a1, bool aside)
{
    if (aside)
        ui_toolbar_post(s, id, a1, 0, 0, 0, 0, nullptr, 1);
    else
        cmd_macro_post(s, id, a1, 0, 0, 0, 0, nullptr);
}

std::string tb_text(HWND tb, int id)
{
    char buf[256] = {};
    GetDlgItemText(tb, id, buf, sizeof buf);
    return buf;
}

bool tb_checked(HWND tb, int id)
{
    return IsDlgButtonChecked(tb, id) == BST_CHECKED;
}

}  // namespace

// ---- the item list ----------------------------------------------------------------------

void ui_toolbar_show_item(AppState* s, int id, int show)
{
    if (id == kItemGap || id == kItemTab)
        return;
    if (HWND w = tb_item(s, id))
        ShowWindow(w, show ? SW_SHOW : SW_HIDE);
}

void ui_toolbar_clear(AppState* s)
{
    Settings* st = s->settings;
    if (st->toolbar_items[0] == 0) {
        for (int id = 1104; id <= 1230; ++id)
            ui_toolbar_show_item(s, id, 0);
    } else {
        for (int i = 0; i < kToolbarItems && st->toolbar_items[i]; ++i)
            ui_toolbar_show_item(s, st->toolbar_items[i], 0);
    }
    for (int i = 0; i < kToolbarItems; ++i)
        st->toolbar_items[i] = st->toolbar_params[i] = 0;
}

static void tb_append(AppState* s, int code, int param)
{
    Settings* st = s->settings;
    for (int i = 0; i < kToolbarItems; ++i)
        if (st->toolbar_items[i] == 0) {
            st->toolbar_items[i] = code;
            st->toolbar_params[i] = param;
            return;
        }
}

void ui_toolbar_add(AppState* s, int id)
{
    if (id >= 1100 && id <= 1230)
        tb_append(s, id, 0);
}

void ui_toolbar_add_gap(AppState* s, int pixels)
{
    tb_append(s, kItemGap, pixels <= 0 ? 10 : pixels);
}

void ui_toolbar_add_tab(AppState* s, int mode, double value)
{
    if (mode == 1) {
        if (value >= 1)
            tb_append(s, kItemTab, int(value));
    } else if (mode == 2) {
        if (value > 0 && value < 1) {
            RECT r{};
            if (HWND tb = tb_window(s))
                GetClientRect(tb, &r);
            tb_append(s, kItemTab, int((r.right - r.left) * value));
        }
    }
}

void ui_toolbar_arrange(AppState* s)
{
    HWND tb = tb_window(s);
    if (!tb)
        return;
    RECT g{};
    GetWindowRect(GetDlgItem(tb, 1103), &g);
    POINT p{g.right, g.top};
    ScreenToClient(tb, &p);
    int x = p.x + 2;
    const Settings* st = s->settings;
    for (int i = 0; i < kToolbarItems && st->toolbar_items[i]; ++i) {
        int code = st->toolbar_items[i];
        if (code == kItemGap) {
            x += st->toolbar_params[i];
        } else if (code == kItemTab) {
            if (st->toolbar_params[i] > x)
                x = st->toolbar_params[i];
        } else if (HWND w = GetDlgItem(tb, code)) {
            RECT r{};
            GetWindowRect(w, &r);
            POINT tl{r.left, r.top};
            ScreenToClient(tb, &tl);
            MoveWindow(w, x, tl.y, r.right - r.left, r.bottom - r.top, TRUE);
            ShowWindow(w, SW_SHOW);
            x += r.right - r.left + 2;
        }
    }
}

void ui_toolbar_post(AppState* s, int id, int a1, int a2, int a3, int a4, int a5, const char* text, int flag)
{
    if (!flag)
        return;
    cmd_interrupt(s);
    cmd_macro_post(s, id, a1, a2, a3, a4, a5, text);
    cmd_continue(s);
}

void ui_toolbar_refresh_later(AppState* s)
{
    if (HWND tb = tb_window(s)) {
        PostMessage(tb, kTbRefresh, 0, 0);
        ++g_refresh_count;
    }
}

int ui_toolbar_refresh_pending()
{
    return g_refresh_count;
}

void ui_toolbar_invalidate(AppState* s)
{
    if (HWND tb = tb_window(s))
        InvalidateRect(tb, nullptr, TRUE);
}

void ui_toolbar_fit_width(HWND toolbar)
{
    HWND main = GetParent(toolbar);
    AppState* s = app_state_of_window(main);
    if (!main)
        return;
    RECT c{}, r{};
    GetClientRect(main, &c);
    GetWindowRect(toolbar, &r);
    MoveWindow(toolbar, 0, 0, c.right - c.left, r.bottom - r.top, TRUE);
    if (s)
        ui_focus_main(s);
}

// ---- editor layouts ------------------------------------------------------------------------

void ui_toolbar_build(AppState* s)
{
    if (!tb_window(s))
        return;
    ui_toolbar_clear(s);
    ui_toolbar_add_gap(s, 10);
    switch (s->current_editor) {
    case kEditorCam:
        ui_toolbar_fill_dcodes(s);
        ui_toolbar_add(s, 1105);
        ui_toolbar_add(s, 1104);
        break;
    case kEditorPart:
        ui_toolbar_fill_dcodes(s);
        ui_toolbar_add(s, 1105);
        ui_toolbar_add(s, 1104);
        ui_toolbar_add_gap(s, 50);
        ui_toolbar_add(s, 1182);
        break;
    case kEditorCap:
        ui_toolbar_show_polarity(s);
        ui_toolbar_add(s, 1115);
        ui_toolbar_add(s, 1117);
        ui_toolbar_show_width(s);
        ui_toolbar_add(s, 1118);
        ui_toolbar_add(s, 1119);
        ui_toolbar_add_gap(s, 50);
        ui_toolbar_add(s, cap_entered_from_panel(s) ? 1230 : 1181);
        break;
    case kEditorProbe:
        ui_toolbar_add(s, 1157);
        ui_toolbar_add(s, 1158);
        ui_toolbar_add_gap(s, 50);
        ui_toolbar_add(s, 1163);
        break;
    case kEditorNails:
        for (int id : {1171, 1172, 1173, 1174, 1175, 1178})
            ui_toolbar_add(s, id);
        ui_toolbar_add_gap(s, 10);
        ui_toolbar_add(s, 1177);
        ui_toolbar_add_gap(s, 30);
        ui_toolbar_add(s, 1176);
        break;
    case kEditorNc:
        ui_toolbar_show_nc_tools(s, ui_toolbar_current_nc_tool(s));
        ui_toolbar_add(s, 1185);
        ui_toolbar_add(s, 1104);
        ui_toolbar_add(s, 1195);
        ui_toolbar_add_gap(s, 30);
        ui_toolbar_add(s, nc_entered_from_panel(s) ? 1216 : 1186);
        break;
    case kEditorPanel:
        ui_toolbar_fill_dcodes(s);
        ui_toolbar_add(s, 1105);
        ui_toolbar_add(s, 1104);
        ui_toolbar_add_gap(s, 30);
        ui_toolbar_add(s, 1220);
        break;
    case kEditorSymbol:
        ui_toolbar_fill_dcodes(s);
        ui_toolbar_add(s, 1105);
        ui_toolbar_add(s, 1104);
        ui_toolbar_add_gap(s, 50);
        ui_toolbar_add(s, 1225);
        break;
    }
    ui_toolbar_arrange(s);
}

// ---- command layouts -------------------------------------------------------------------------

static void tb_layout(AppState* s, std::initializer_list<int> items)
{
    ui_toolbar_clear(s);
    for (int code : items) {
        if (code < 0)
            ui_toolbar_add_gap(s, -code);
        else
            ui_toolbar_add(s, code);
    }
    ui_toolbar_arrange(s);
}

void ui_toolbar_layout_part_placement(AppState* s)
{
    if (!tb_window(s))
        ui_toolbar_toggle(s, 0);
    ui_toolbar_fill_parts(s, 1154);
    ui_toolbar_show_turn(s);
    tb_layout(s, {-10, 1135, 1137, 1136, -10, 1139, 1140, 1141, 1142, 1154, 1143});
}

void ui_toolbar_layout_symbol_placement(AppState* s)
{
    if (!tb_window(s))
        ui_toolbar_toggle(s, 0);
    ui_toolbar_fill_symbols(s);
    ui_toolbar_show_turn(s);
    tb_layout(s, {-10, 1135, 1136, -10, 1228, -10, 1229, 1143});
}

void ui_toolbar_layout_text_placement(AppState* s)
{
    ui_toolbar_show_text_height(s);
    ui_toolbar_show_turn(s);
    ui_toolbar_fill_dcodes(s);
    tb_layout(s, {-10, 1135, 1137, 1136, -10, 1155, 1156, -10, 1105, 1104});
}

void ui_toolbar_layout_symbol_drawing(AppState* s, int with_angle_lock)
{
    ui_toolbar_fill_dcodes(s);
    ui_toolbar_select_layer_spec(s, s->attr_ex->layer_spec ? s->attr_ex->layer_spec : 4);
    ui_toolbar_clear(s);
    ui_toolbar_add_gap(s, 10);
    if (with_angle_lock) {
        ui_toolbar_add(s, 1106);
        ui_toolbar_add_gap(s, 10);
    }
    ui_toolbar_add(s, 1105);
    ui_toolbar_add(s, 1104);
    ui_toolbar_add(s, 1224);
    ui_toolbar_add_gap(s, with_angle_lock ? 30 : 40);
    ui_toolbar_add(s, 1225);
    ui_toolbar_arrange(s);
}

void ui_toolbar_layout_drill_spec(AppState* s)
{
    tb_layout(s, {-10, 1221, -20, 1225});
}

void ui_toolbar_layout_sequence_spec(AppState* s)
{
    tb_layout(s, {-10, 1223, -10, 1225});
}

void ui_toolbar_layout_nc_drilled_text(AppState* s, const char* text)
{
    if (HWND tb = tb_window(s)) {
        SendDlgItemMessage(tb, 1189, EM_LIMITTEXT, 79, 0);
        char buf[80];
        str_copy_n(buf, text ? text : "", sizeof buf);
        SetDlgItemText(tb, 1189, buf);
    }
    tb_layout(s, {-10, 1185, 1104, -10, 1187, -10, 1188, 1189});
}

void ui_toolbar_layout_nc_operator_msg(AppState* s, int before, const char* message)
{
    if (HWND tb = tb_window(s)) {
        CheckRadioButton(tb, 1200, 1201, before ? 1200 : 1201);
        SendDlgItemMessage(tb, 1203, EM_LIMITTEXT, 79, 0);
        char buf[80];
        str_copy_n(buf, message ? message : "", sizeof buf);
        SetDlgItemText(tb, 1203, buf);
    }
    tb_layout(s, {-10, 1185, 1104, -10, 1200, 1201, -10, 1202, 1203});
}

void ui_toolbar_layout_nc_sort(AppState* s, int first_last)
{
    if (first_last)
        tb_layout(s, {-10, 1185, 1104, -10, 1206, 1207});
    else
        tb_layout(s, {-10, 1185, 1104, -10, 1200, 1201});
}

void ui_toolbar_layout_nc_drill_hit(AppState* s, int plated)
{
    if (HWND tb = tb_window(s)) {
        LayerRec* layer = s->attr->layer;
        SetDlgItemText(tb, 1205, layer && lyr_nc_subtype(layer) == 1 ? "Unplated" : "Tented");
        CheckRadioButton(tb, 1204, 1205, plated ? 1204 : 1205);
    }
    tb_layout(s, {-10, 1185, 1104, -10, 1204, 1205});
}

void ui_toolbar_layout_nc_circle(AppState* s, int outside, int clockwise)
{
    ui_toolbar_show_inout(s, outside);
    ui_toolbar_show_circle_dir(s, clockwise);
    tb_layout(s, {-10, 1185, 1104, -10, 1190, -10, 1191});
}

void ui_toolbar_layout_nc_tabs(AppState* s)
{
    if (s->current_editor == kEditorNc)
        ui_toolbar_fill_tabs(s);
    tb_layout(s, {-10, 1192, 1104});
}

// ---- opening and closing -----------------------------------------------------------------

void ui_toolbar_menu_check(AppState* s)
{
    if (tb_window(s))
        ui_menu_check(s, 409);
    else
        ui_menu_uncheck(s, 409);
}

void ui_toolbar_menu_refresh(AppState* s)
{
    ui_toolbar_menu_check(s);
}

void ui_toolbar_close(AppState* s)
{
    ui_menu_uncheck(s, 409);
    if (HWND tb = tb_window(s)) {
        s->window->toolbar = nullptr;
        DestroyWindow(tb);
    }
}

static LRESULT toolbar_proc(HWND tb, UINT msg, WPARAM wp, LPARAM lp);

namespace {
constexpr const char* kTbIniSection = "ViewSettings";
constexpr const char* kTbIniKey = "ToolBarState";
}  // namespace

void ui_toolbar_start(AppState* s)
{
    char value[16] = "";
    ini_read(kTbIniSection, kTbIniKey, "On", value, int(sizeof value));
    if (strcasecmp(value, "Off") != 0 && !tb_window(s))
        ui_toolbar_toggle(s, 0);
}

int ui_toolbar_toggle(AppState* s, int from_menu)
{
    if (from_menu)
        ui_feedback_erase(s);
    bool layer_bar = s->window->layer_bar != nullptr;
    if (layer_bar)
        lyr_bar_close(s);
    if (s->settings->toolbar_help)
        ui_menu_check(s, 417);
    else
        ui_menu_uncheck(s, 417);
    if (!tb_window(s)) {
        ui_menu_check(s, 409);
        HWND tb = CreateDialogParam(s->window->instance, "TOOLBAR_DLG", s->window->main, toolbar_proc,
                                    reinterpret_cast<LPARAM>(s));
        s->window->toolbar = tb;
        if (tb && s->settings->toolbar_help)
            toolbar_help_install(s, tb);
    } else {
        ui_toolbar_close(s);
    }
    if (from_menu) {
        s->command->done = 1;
        // the user's choice holds for the next start
        ini_write(kTbIniSection, kTbIniKey, tb_window(s) ? "On" : "Off");
    }
    ui_toolbar_build(s);
    if (HWND tb = tb_window(s))
        ShowWindow(tb, SW_SHOW);
    if (layer_bar)
        lyr_bar_toggle(s, 0);
    if (from_menu) {
        // the picture drawn for the old area no longer fits the view; the
        // feedback goes back over the new picture
        view_refit_to_area(s);
        ui_redraw_view(s);
        ui_feedback_redraw(s);
    }
    return 1;
}

// ---- the dialog procedure ------------------------------------------------------------------

namespace {

// Rotation and turn: a typed or chosen number of degrees, 90 when unreadable
// or at most 0.000001 in size; posted in hundredths when it changed.
void tb_angle_field(AppState* s, HWND tb, int id, int sel, double current, const char* token)
{
    char text[64] = {};
    if (sel >= 0)
        SendDlgItemMessage(tb, id, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    else
        GetDlgItemText(tb, id, text, sizeof text);
    char* end = nullptr;
    double v = std::strtod(text, &end);
    bool readable = end != text;
    // a value that does not fit the macro command's argument is refused too
    if (!readable || std::fabs(v) <= 0.000001 || std::fabs(v * 100) >= 2147483647.0) {
        v = 90;
        SetDlgItemText(tb, id, "90");
    }
    int a = int(v * 100);
    if (a != int(current * 100))
        tb_post(s, token, a, nullptr, true);
}

void tb_text_height(AppState* s, HWND tb)
{
    ui_feedback_erase(s);
    std::string t = tb_text(tb, 1156);
    std::size_t i = 0;
    while (i < t.size() && !(t[i] >= '0' && t[i] <= '9'))
        ++i;
    bool ok = i < t.size();
    for (std::size_t k = i; k < t.size(); ++k)
        if (!(t[k] >= '0' && t[k] <= '9'))
            ok = false;
    std::int32_t h = ok ? unit_parse_to_db_cur(s, t.c_str() + i) : 0;
    if (!ok || h <= 0 || unit_out_of_range()) {
        MessageBeep(0);
        ui_edit_select(tb, 1156, 0, -1);
        SetFocus(GetDlgItem(tb, 1156));
        ui_feedback_redraw(s);
        return;
    }
    if (text_height_of_cap(nullptr, h) != s->settings->text_style.height)
        tb_post(s, "textcapheight@", h, nullptr, false);
    ui_feedback_redraw(s);
}

void tb_pin_name(AppState* s, HWND tb)
{
    std::string t = tb_text(tb, 1121);
    if (t.size() >= 8) {
        MessageBeep(0);
        ui_edit_select(tb, 1121, 0, -1);
        SetFocus(GetDlgItem(tb, 1121));
        return;
    }
    bool digit = false;
    for (char c : t)
        digit = digit || (c >= '0' && c <= '9');
    if (!digit) {
        t += "0";
        SetDlgItemText(tb, 1121, t.c_str());
    }
    tb_post(s, "set_pinseq@", 0, t.c_str(), false);
}

void tb_net_name(AppState* s, HWND tb)
{
    char name[16];
    str_copy_n(name, tb_text(tb, 1122).c_str(), sizeof name);
    if (name[0] && !str_has_space(name)) {
        tb_post(s, "setnetname@", 0, name, true);
        return;
    }
    ui_message_box(s, name[0] ? "Spaces are Illegal" : "Null Netnames are Illegal", "No Action Taken");
    ui_toolbar_set_net_name(s, ui_toolbar_kept_net_name());
}

void tb_refdes(AppState* s, HWND tb)
{
    std::string t = tb_text(tb, 1140);
    const char* refusal = nullptr;
    if (str_is_blank(t.c_str()))
        refusal = "Ref.Des. CAN NOT be blank";
    else if (str_has_space(t.c_str()))
        refusal = "Spaces are Illegal";
    if (refusal) {
        ui_message_box(s, refusal, "Reference Designator");
        SetDlgItemText(tb, 1140, ui_toolbar_kept_refdes());
        return;
    }
    if (refdes_is_duplicate(s, t.c_str())) {
        SetDlgItemText(tb, 1140, ui_toolbar_kept_refdes());
        return;
    }
    if (tb_running(s, "add_component@"))
        tb_post(s, "addcomp_refdes@", 0, t.c_str(), false);
    else if (tb_running(s, "util_quickpart@"))
        tb_post(s, "quickpart_SetRefDes@", 0, t.c_str(), false);
}

void tb_device(AppState* s, HWND tb)
{
    std::string t = tb_text(tb, 1142);
    if (str_is_blank(t.c_str())) {
        SetDlgItemText(tb, 1142, "");
        return;
    }
    if (str_has_space(t.c_str())) {
        ui_message_box(s, "Spaces are Illegal", "Device Name");
        SetDlgItemText(tb, 1142, "");
        return;
    }
    tb_post(s, "addcomp_dev@", 0, t.c_str(), false);
}

// A distance beyond the database range is refused like an unreadable one.
void tb_distance_field(AppState* s, HWND tb, int id, const char* token)
{
    std::string t = tb_text(tb, id);
    if (t.empty())
        return;
    std::int32_t v = unit_parse_to_db_cur(s, t.c_str());
    if (unit_out_of_range()) {
        MessageBeep(0);
        ui_edit_select(tb, id, 0, -1);
        return;
    }
    tb_post(s, token, v, nullptr, true);
}

void tb_grid_typed(AppState* s, HWND tb)
{
    Settings* st = s->settings;
    int e = s->current_editor;
    std::int32_t x = 0, y = 0;
    if (!unit_parse_pair_to_db_cur(s, tb_text(tb, 1103).c_str(), &x, &y))
        return;
    SetDlgItemText(tb, 1103, unit_format_xy_cur_trimmed(s, x, y));
    const std::int32_t* g = app_grid_entry(st, e, st->grid_index[e], st->unit_system > 0 ? 1 : 0);
    if (x != g[0] || y != g[1])
        ui_toolbar_post(s, tb_macro_id("setgrid@"), st->grid_index[e], x, y, 0, 0, nullptr, 1);
}

void tb_selection(AppState* s, HWND tb, int id)
{
    int sel = int(SendDlgItemMessage(tb, id, CB_GETCURSEL, 0, 0));
    char label[128] = {};
    if (sel >= 0)
        SendDlgItemMessage(tb, id, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(label));
    Settings* st = s->settings;
    SessionState* ss = s->session;
    switch (id) {
    case 1103: {
        int e = s->current_editor;
        const std::int32_t* g = app_grid_entry(st, e, sel, st->unit_system > 0 ? 1 : 0);
        if (sel >= 0 && sel < kGridsPerEditor)
            ui_toolbar_post(s, tb_macro_id("setgrid@"), sel, g[0], g[1], 0, 0, nullptr, 1);
        break;
    }
    case 1104:
        if (st->composite_view && (s->current_editor == kEditorCam || s->current_editor == kEditorPanel)) {
            int n = 0;
            comp_parse_label(label, &n);
            tb_post(s, "setcompo@", n, nullptr, true);
            tb_post(s, "update_layerbar@", 0, nullptr, false);
            if (!s->command->macro_running)
                cmd_start(s, 400);
        } else {
            LayerRec* layer = lyr_nth(s->current_list, sel);
            tb_post(s, "setlayer@", layer ? lyr_number(layer) : 0, nullptr, true);
        }
        break;
    case 1105: {
        char letter = 0;
        int n = 0;
        if (std::sscanf(label, "%c%d", &letter, &n) == 2 && n != 0 && n != apt_dcode_of_index(apt_current_dcode(s))) {
            tb_post(s, "setdcode@", n, nullptr, true);
            if (!s->command->macro_running)
                ui_toolbar_select_dcode(s);
        }
        break;
    }
    case 1111:
        tb_angle_field(s, tb, 1111, sel, ss->angles[0], "setrot100angle@");
        break;
    case 1136:
        tb_angle_field(s, tb, 1136, sel, ss->angles[1], "setturn100angle@");
        break;
    case 1122:
        if (label[0])
            tb_post(s, "setnetname@", 0, label, true);
        break;
    case 1134: {
        int k = 0;
        if (std::sscanf(label, "%d", &k) != 1)
            k = 0;
        if (!tb_running(s, "change_via@") && k - 1 != ui_toolbar_current_padstack(s))
            tb_post(s, "setpadstack@", k > 0 ? k - 1 : 0, nullptr, false);
        break;
    }
    case 1138:
        tb_post(s, "quickpart_SetPatternName@", 0, label, false);
        break;
    case 1154:
        tb_post(s, "addcomp_setpart@", 0, label, false);
        break;
    case 1179: {
        int k = 0;
        if (std::sscanf(label, "%d", &k) == 1 && k != 0)
            tb_post_id(s, 10581, k, true);
        break;
    }
    case 1185:
        tb_post(s, "set_current_toolref@", nc_tool_label_parse(label), nullptr, true);
        break;
    case 1192:
        tb_post(s, "set_current_tabid@", nc_tab_label_parse(label), nullptr, true);
        break;
    case 1213: {
        static const int kMin[4] = {90, 75, 60, 45};
        tb_post(s, "change_minangle@", kMin[sel >= 0 && sel < 3 ? sel : 3], nullptr, true);
        break;
    }
    case 1215: {
        static const int kMax[4] = {90, 105, 120, 135};
        tb_post(s, "change_maxangle@", kMax[sel >= 0 && sel < 3 ? sel : 3], nullptr, true);
        break;
    }
    case 1224:
        tb_post(s, "SymSetLayerSpec@", sel + 1, nullptr, true);
        break;
    case 1227:
        tb_post(s, "change_stepImageId@", std::atoi(label), nullptr, true);
        break;
    case 1229: {
        std::string t = tb_text(tb, 1229);
        if (!str_is_blank(t.c_str()))
            tb_post(s, "change_symbInstName@", 0, t.c_str(), true);
        break;
    }
    }
}

void tb_click(AppState* s, HWND tb, int id)
{
    Settings* st = s->settings;
    SessionState* ss = s->session;
    switch (id) {
    case 1106:
        ui_feedback_erase(s);
        tb_post(s, "setortho@", (ss->ortho_mode + 1) % 3, nullptr, true);
        break;
    case 1110:
        ui_feedback_erase(s);
        tb_post(s, "setmirroraxis@", 3 - ss->mirror_axis, nullptr, true);
        break;
    case 1113:
        cmd_interrupt(s);
        ui_status_message(s, "COPY: Select Destination Layers...");
        if (layer_copy_dialog(s))
            tb_post(s, "copy_to_layer@", 0, nullptr, false);
        cmd_continue(s);
        break;
    case 1114: {
        ui_status_message(s, "MOVE: Select Destination Layer...");
        int k = lyr_select_dialog(s, s->window->main, 0, 1);
        if (k == -2)
            break;
        int number = k == 0 ? lyr_number(lyr_new_last(s->current_list)) : k - 1;
        tb_post(s, "movetolayer@", number, nullptr, true);
        break;
    }
    case 1115:
        tb_post(s, "setpolarity@", (s->attr->flags & 0x02) ? 0 : 1, nullptr, true);
        break;
    case 1116:
        tb_post(s, "setendcap@", (s->attr->flags & 0x80) ? 0 : 1, nullptr, true);
        break;
    case 1124:
        if (tb_running(s, "util_bpart_create@"))
            tb_post(s, "set_pininline@", tb_checked(tb, 1124) ? 0 : 1, nullptr, true);
        else if (tb_running(s, "util_quickpart@"))
            tb_post(s, "quickpart_SetPinInLine@", tb_checked(tb, 1124) ? 0 : 1, nullptr, true);
        break;
    case 1125: tb_post(s, "seteditdraw@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1126: tb_post(s, "seteditflash@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1130: tb_post(s, "seteditvia@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1131: tb_post(s, "seteditcmp@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1193: tb_post(s, "seteditdrill@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1194: tb_post(s, "seteditmill@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1129: tb_post(s, "set_SMTOnly@", tb_checked(tb, id) ? 0 : 1, nullptr, false); break;
    case 1127: tb_post(s, "addprevious@", 0, nullptr, false); break;
    case 1128: ui_selection_filter_dialog(s); break;
    case 1132: tb_post(s, "set_pintype@", (st->pin_type + 1) % 3, nullptr, true); break;
    case 1135:
        if (tb_running(s, "util_bpart_create@") || tb_running(s, "add_refdes@") || tb_running(s, "add_name@"))
            tb_post(s, "partname_Turn@", 0, nullptr, false);
        else if (tb_running(s, "util_quickpart@"))
            tb_post(s, "quickpart_Turn@", 0, nullptr, false);
        else if (tb_running(s, "add_symbol@"))
            tb_post(s, "add_symbinst_turn@", 0, nullptr, false);
        else if (tb_running(s, "add_component@"))
            tb_post(s, "addcomp_turn@", 0, nullptr, false);
        break;
    case 1137:
        if (tb_running(s, "util_quickpart@"))
            tb_post(s, "quickpart_Mirror@", 0, nullptr, false);
        else if (tb_running(s, "util_bpart_create@") || tb_running(s, "add_refdes@") || tb_running(s, "add_name@"))
            tb_post(s, "partname_Mirror@", !(st->text_style.flags & kStyleMirror), nullptr, false);
        else if (tb_running(s, "add_component@"))
            tb_post(s, "addcomp_mirror@", 0, nullptr, false);
        break;
    case 1143: cmd_event(s, ss->cursor_x, ss->cursor_y, kEventEnd); break;
    case 1144: cmd_start(s, 859); break;
    case 1146: qpart_rename_pattern_dialog(s); break;
    case 1148: case 1149: case 1150:
        CheckRadioButton(tb, 1148, 1150, id);
        tb_post_id(s, 10552, id - 1148, true);
        break;
    case 1151: tb_post_id(s, 10552, 3, true); break;
    case 1152: tb_post_id(s, 10552, 4, true); break;
    case 1153:
        if (!s->command->done && cmd_is_selection_command(s->command->id))
            tb_post(s, "edit_selectall2@", 0, nullptr, false);
        else
            tb_post(s, "gen_selectall2@", 0, nullptr, false);
        break;
    case 1160: case 1161: case 1162:
        CheckRadioButton(tb, 1160, 1162, id);
        tb_post(s, "alignpt_side@", id - 1159, nullptr, true);
        break;
    case 1163: case 1176: case 1181: case 1225: case 1230:
        file_exit_command(s);
        break;
    case 1182: case 1186: case 1220: cmd_start(s, 600); break;
    case 1216: cmd_start(s, 607); break;
    case 1164: tb_post_id(s, 10550, 1, false); break;
    case 1165: tb_post_id(s, 10551, 1, false); break;
    case 1166: tb_post_id(s, 10553, tb_checked(tb, id), true); break;
    case 1167: tb_post_id(s, 10554, tb_checked(tb, id), true); break;
    case 1168: tb_post_id(s, 10557, 0, false); break;
    case 1169: tb_post_id(s, 10558, 0, false); break;
    case 1170: tb_post_id(s, 10559, 1, false); break;
    case 1159:
        cmd_interrupt(s);
        tp_filter_dialog(s, s->window ? s->window->main : nullptr, tf_rule_of(s));
        cmd_continue(s);
        break;
    case 1157: case 1158: case 1171: case 1172: case 1173: case 1174: case 1175: case 1177: case 1178:
        tf_toolbar_command(s, id);
        break;
    case 1184: tb_post(s, "set_arc_conv_type@", (s2a_arc_type() + 1) % 3, nullptr, true); break;
    case 1187: tb_post(s, "nc_set_drill_text_cmd@", !nc_drill_text_vertical(s), nullptr, true); break;
    case 1190: tb_post(s, "nc_set_circ_inout@", !nc_circle_outside(s), nullptr, true); break;
    case 1191: tb_post(s, "nc_set_circ_dir@", nc_circle_clockwise(s) == 1 ? 0 : 1, nullptr, true); break;
    case 1196: fill_area_settings_dialog(s); break;
    case 1197: case 1198: tb_post(s, "nc_set_mill_path_seg_type@", id - 1197, nullptr, true); break;
    case 1199: tb_post(s, "nc_set_mill_path_tang_arc@", tb_checked(tb, id) ? 0 : 1, nullptr, true); break;
    case 1200: case 1201: tb_post(s, "nc_set_operator_msg_pos@", id == 1200, nullptr, true); break;
    case 1204: case 1205: tb_post(s, "set_nc_plated_add_drill@", id == 1204, nullptr, true); break;
    case 1206: case 1207: tb_post(s, "nc_set_FirstOrLast@", id == 1206, nullptr, true); break;
    case 1217: cmd_start(s, 1400); break;
    case 1218: cmd_start(s, 1401); break;
    case 1219: cmd_start(s, 1402); break;
    case 1221:
        cmd_start(s, 1410);
        cmd_continue(s);
        break;
    case 1223:
        cmd_start(s, 1411);
        cmd_continue(s);
        break;
    }
}

void tb_command(AppState* s, HWND tb, int id, int code)
{
    constexpr int kSelChange = 1, kListFocusLost = 4, kListClosed = 8, kEditFocusLost = 512, kEditChange = 768;
    if (id == 1) {
        ui_focus_main(s);
        return;
    }
    if (id == kTbCloseCommand) {
        s->window->toolbar = nullptr;
        ui_menu_uncheck(s, 409);
        DestroyWindow(tb);
        return;
    }
    if (code == EN_SETFOCUS) {
        if (id == 1140)
            ui_edit_select(tb, 1140, 0, -1);
        return;
    }
    // Other notifications (focus gained, drop-downs opening) change nothing.
    if (code != 0 && code != kSelChange && code != kListFocusLost && code != kListClosed &&
        code != kEditFocusLost && code != kEditChange)
        return;
    if (code == kListClosed) {
        ui_focus_main(s);
        return;
    }
    // A refused field takes the focus back; the focus it leaves is no input.
    static bool refusing = false;
    if (refusing)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(refusing);
    if (code == kSelChange) {
        tb_selection(s, tb, id);
    } else if (code == kListFocusLost && (id == 1111 || id == 1136)) {
        tb_angle_field(s, tb, id, -1, id == 1111 ? s->session->angles[0] : s->session->angles[1],
                       id == 1111 ? "setrot100angle@" : "setturn100angle@");
    } else if (code == kListFocusLost && id == 1103) {
        tb_grid_typed(s, tb);
    } else if (code == kListFocusLost && id == 1122) {
        tb_net_name(s, tb);
    } else if (code == kEditFocusLost) {
        switch (id) {
        case 1112: {
            // Unreadable, below 1 or beyond 32 bits: 1.
            std::string t = tb_text(tb, 1112);
            char* end = nullptr;
            long long v = std::strtoll(t.c_str(), &end, 10);
            int n = int(v);
            if (end == t.c_str() || v < 1 || v > 2147483647LL) {
                n = 1;
                SetDlgItemText(tb, 1112, "1");
            }
            tb_post(s, "setcopies@", n, nullptr, true);
            break;
        }
        case 1118: tb_distance_field(s, tb, 1118, "setwidth@"); break;
        case 1121: tb_pin_name(s, tb); return;
        case 1140: tb_refdes(s, tb); break;
        case 1142: tb_device(s, tb); break;
        case 1156: tb_text_height(s, tb); return;
        case 1209: tb_distance_field(s, tb, 1209, "change_backoff@"); break;
        case 1211: tb_distance_field(s, tb, 1211, "change_radius@"); break;
        }
    } else if (code == kEditChange) {
        if (id == 1189)
            tb_post(s, "nc_set_drill_text_text@", 0, tb_text(tb, 1189).c_str(), true);
        else if (id == 1203)
            tb_post(s, "nc_set_operator_msg_text@", 0, tb_text(tb, 1203).c_str(), true);
        return;
    } else if (code == 0) {
        tb_click(s, tb, id);
    }
    ui_focus_main(s);
}

}  // namespace

static LRESULT toolbar_proc(HWND tb, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(tb, DWLP_USER, lp);
        AppState* s = reinterpret_cast<AppState*>(lp);
        s->window->toolbar = tb;
        g_tb_brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
        ui_toolbar_fit_width(tb);
        s->settings->toolbar_items[0] = 0;
        ui_toolbar_clear(s);
        ui_toolbar_fill_angles(s);
        ui_toolbar_fill_dcodes(s);
        if (s->current_editor != kEditorCap && s->current_editor != kEditorNc) {
            RECT r{};
            GetWindowRect(GetDlgItem(tb, 1105), &r);
            SendDlgItemMessage(tb, 1105, CB_SETDROPPEDWIDTH, WPARAM((r.right - r.left) * 3 / 2), 0);
        }
        if (s->settings->composite_view &&
            (s->current_editor == kEditorCam || s->current_editor == kEditorPanel))
            ui_toolbar_fill_composites(s);
        else
            ui_toolbar_fill_layers(s);
        ui_toolbar_fill_grids(s);
        ui_toolbar_fill_layer_specs(s);
        ui_toolbar_fill_min_max_angles(s);
        ui_focus_main(s);
        g_refresh_count = 0;
        return FALSE;
    }
    case WM_DESTROY: {
        AppState* s = reinterpret_cast<AppState*>(GetWindowLongPtr(tb, DWLP_USER));
        if (g_tb_brush) {
            DeleteObject(g_tb_brush);
            g_tb_brush = nullptr;
        }
        toolbar_help_remove();
        if (s && s->window->toolbar == tb)
            s->window->toolbar = nullptr;
        g_refresh_count = 0;
        return FALSE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        return ui_menu_colors(wp, g_tb_brush);
    case WM_COMMAND: {
        AppState* s = reinterpret_cast<AppState*>(GetWindowLongPtr(tb, DWLP_USER));
        if (s)
            tb_command(s, tb, LOWORD(wp), HIWORD(wp));
        return TRUE;
    }
    default:
        if (msg == kTbRefresh) {
            AppState* s = reinterpret_cast<AppState*>(GetWindowLongPtr(tb, DWLP_USER));
            if (--g_refresh_count <= 0) {
                if (s) {
                    ui_toolbar_refresh_layers(s);
                    ui_toolbar_refresh_composites(s);
                }
                g_refresh_count = 0;
            }
            return TRUE;
        }
        return FALSE;
    }
}

HBRUSH ui_toolbar_brush()
{
    return g_tb_brush;
}
