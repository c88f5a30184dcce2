// Pad snap: the flashes (or drill hits) of slave layers that lie within the
// snap tolerance of a master layer's flash or drill hit, but not on it, are
// moved onto it. PAD_SNAP_DLG chooses the master, the slaves and the
// tolerance and posts "edit_padsnap@" once per slave layer. Reads the
// layers' flashes and NC drill paths; moves pads and drill hits through the
// edit engine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

constexpr int kSnapMacro = 10635;
constexpr int kSnapNcLayer = 21;
constexpr int kSnapRows = 10;
constexpr const char* kSnapKey = "SnapPadTolerance";
constexpr std::int32_t kSnapMil = 12700;

// set when a snap run was cancelled in the meter; read before the next
// slave layer is posted
bool g_snap_cancelled = false;

bool snap_is_nc(LayerRec* l) { return l && lyr_type(l) == kSnapNcLayer; }

// calls visit(x, y) for every master position: the layer's flashes, or the
// hits of an NC layer's drill paths
template <class Visit>
void snap_master_positions(AppState* app, LayerRec* master, Visit visit)
{
    if (snap_is_nc(master)) {
        for (auto* p = master->nc_paths ? static_cast<NcPath*>(master->nc_paths->first) : nullptr; p; p = p->next) {
            if ((p->kind != 2 && p->kind != 3) || !nc_path_locs(p))
                continue;
            for (auto* h = static_cast<NcLoc*>(nc_path_locs(p)->first); h; h = h->next)
                if (h->kind == 1 && !visit(h->x, h->y))
                    return;
        }
        return;
    }
    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int r = walk_flash_first(app, master, &cursor, &f); r == kWalkDelivered; r = walk_flash_next(app, cursor, &f)) {
        if (!visit(f.x, f.y)) {
            walk_flash_free(cursor);
            return;
        }
    }
}

DbPoint snap_object_position(ItemRef* ref)
{
    if (NcLoc* hit = ref_nc_vertex(ref))
        return DbPoint{hit->x, hit->y};
    return ref_location(ref);
}

std::string snap_label(LayerRec* l)
{
    char text[80] = "";
    lyr_label(l, text);
    return text;
}

}  // namespace

int cln_pad_snap(AppState* app, int master_number, int slave_number, int tolerance)
{
    if (!app)
        return 0;
    LayerRec* master = lyr_find(app->current_list, master_number);
    LayerRec* slave = lyr_find(app->current_list, slave_number);
    if (!master || !slave)
        return 0;
    long total = 0;
    snap_master_positions(app, master, [&](std::int32_t, std::int32_t) {
        ++total;
        return true;
    });
    if (total == 0)
        return 0;
    lyr_change_status(master, 0);
    lyr_change_status(slave, 0);
    SelectionFilter* filter = edit_filter_new(app);
    if (!filter)
        return 0;
    edit_filter_set_all_kinds(app, filter, 0);
    edit_filter_reset_layers(app, filter, 0);
    edit_filter_set_draw_layer(app, filter, slave, 1);
    edit_filter_set_flash_layer(app, filter, slave, 1);
    if (snap_is_nc(slave)) {
        edit_filter_set_drill_hits(app, filter, 1);
    } else {
        edit_filter_set_kind(app, filter, 12, 1);
        edit_filter_set_kind(app, filter, 32, 1);
    }
    char title[200];
    std::snprintf(title, sizeof title, "Pad Snap: Checking %s against %s", snap_label(slave).c_str(),
                  snap_label(master).c_str());
    if (!(app->command && app->command->macro_running))
        ui_status_message(app, title);
    ui_progress(title, 0);
    const std::int32_t tol = tolerance < 0 ? 0 : tolerance;
    long seen = 0;
    int moved = 0;
    bool cancelled = false;
    EditTransform& t = app->session->edit_transform;
    const EditTransform saved = t;
    snap_master_positions(app, master, [&](std::int32_t x, std::int32_t y) {
        ListHead* found = pick_items_collect(app, x - tol, y + tol, x + tol, y - tol, 1, 0, filter);
        for (auto* r = found ? static_cast<ItemRef*>(found->first) : nullptr; r;) {
            auto* next = r->next;
            const DbPoint at = snap_object_position(r);
            const std::int32_t d = geo_distance(at.x, at.y, x, y);
            if (d == 0 || d > tol) {
                ref_list_remove(found, r);
                ref_release(r);
            }
            r = next;
        }
        if (found && found->first) {
            draw_ref_list(app, found, 4);
            if (moved == 0)
                undo_begin_step(app);
            for (auto* r = static_cast<ItemRef*>(found->first); r; r = r->next) {
                const DbPoint at = snap_object_position(r);
                t = EditTransform{x - at.x, y - at.y, 0, 0, 0.0, 0};
                undo_record_transform_params(app);
                sel_apply_ref(app, r, 2);
                undo_record_transform_params(app);
                ++moved;
            }
            char text[64];
            std::snprintf(text, sizeof text, "Moved %d Pads ...", moved);
            ui_progress_text(text);
        }
        if (found) {
            ref_release_list(found);
            lst_free_head(found);
        }
        ++seen;
        if (!ui_progress(title, int(seen * 100 / total))) {
            cancelled = true;
            return false;
        }
        return true;
    });
    t = saved;
    ui_progress_close();
    edit_filter_free(app, filter);
    if (moved > 0) {
        app_mark_modified(app);
        ui_redraw_view(app);
    }
    if (cancelled)
        g_snap_cancelled = true;
    return moved;
}

// ---- PAD_SNAP_DLG -------------------------------------------------------------

namespace {

constexpr int kSnapDlgMaster = 1001;
constexpr int kSnapDlgTol = 1002;
constexpr int kSnapDlgUnit = 1003;
constexpr int kSnapDlgScroll = 1004;
constexpr int kSnapDlgSelectAll = 1005;
constexpr int kSnapDlgOk = 1006;
constexpr int kSnapDlgCancel = 1007;
constexpr int kSnapDlgAdvisory[] = {1008, 1009, 1010};
constexpr int kSnapDlgLabel = 2001;
constexpr int kSnapDlgType = 3001;
constexpr int kSnapDlgCheck = 4001;

struct SnapRow {
    int number;
    std::string label;
    std::string type;
    bool selected = false;
    bool eligible = false;
};

// The open dialog's table.
struct SnapDialog {
    int mode = 0;  // 0 pad to pad, 1 pad to drill, 2 drill to pad
    std::vector<SnapRow> rows;
    std::vector<int> masters;  // layer numbers of the master list
    int top = 0;               // first row shown
    bool all = false;          // "Select All" was pressed last
};
SnapDialog g_snap;

bool snap_has_drill_hits(LayerRec* l)
{
    for (auto* p = l->nc_paths ? static_cast<NcPath*>(l->nc_paths->first) : nullptr; p; p = p->next)
        if ((p->kind == 2 || p->kind == 3) && nc_path_locs(p) && nc_path_locs(p)->count > 0)
            return true;
    return false;
}

bool snap_design_has_padstack_pins(AppState* app)
{
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        for (auto* p = cmp_pins(c) ? static_cast<CompPin*>(cmp_pins(c)->first) : nullptr; p; p = p->next)
            if (p->kind == 2)
                return true;
    return false;
}

int snap_master(plat::HWND dialog)
{
    const auto i = int(plat::SendDlgItemMessage(dialog, kSnapDlgMaster, plat::CB_GETCURSEL, 0, 0));
    return i >= 0 && i < int(g_snap.masters.size()) ? g_snap.masters[std::size_t(i)] : -1;
}

bool snap_row_open(const SnapRow& r, int master) { return r.eligible && r.number != master; }

void snap_show_rows(plat::HWND dialog)
{
    const int master = snap_master(dialog);
    for (int k = 0; k < kSnapRows; ++k) {
        const std::size_t i = std::size_t(g_snap.top + k);
        const bool present = i < g_snap.rows.size();
        SnapRow* r = present ? &g_snap.rows[i] : nullptr;
        const bool open = r && snap_row_open(*r, master);
        if (r && !open)
            r->selected = false;
        plat::SetDlgItemText(dialog, kSnapDlgLabel + k, r ? r->label.c_str() : "");
        plat::SetDlgItemText(dialog, kSnapDlgType + k, r ? r->type.c_str() : "");
        plat::CheckDlgButton(dialog, kSnapDlgCheck + k, open && r->selected ? 1 : 0);
        plat::EnableWindow(plat::GetDlgItem(dialog, kSnapDlgCheck + k), open ? 1 : 0);
    }
    plat::HWND bar = plat::GetDlgItem(dialog, kSnapDlgScroll);
    const int last = int(g_snap.rows.size()) > kSnapRows ? int(g_snap.rows.size()) - kSnapRows : 0;
    plat::SetScrollRange(bar, plat::SB_CTL, 0, last, 1);
    plat::SetScrollPos(bar, plat::SB_CTL, g_snap.top, 1);
}

void snap_scroll(plat::HWND dialog, int code, int pos)
{
    const int last = int(g_snap.rows.size()) > kSnapRows ? int(g_snap.rows.size()) - kSnapRows : 0;
    int top = g_snap.top;
    switch (code) {
    case plat::SB_LINEUP: --top; break;
    case plat::SB_LINEDOWN: ++top; break;
    case plat::SB_PAGEUP: top -= kSnapRows; break;
    case plat::SB_PAGEDOWN: top += kSnapRows; break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: top = pos; break;
    default: return;
    }
    g_snap.top = top < 0 ? 0 : top > last ? last : top;
    snap_show_rows(dialog);
}

// false when the master list is empty (the dialog ends as cancelled)
bool snap_dialog_init(plat::HWND dialog, AppState* app)
{
    static const char* const kTitles[] = {"Snap Pad to Pad", "Snap Pad to Drill", "Snap Drill to Pad"};
    plat::SetWindowText(dialog, kTitles[g_snap.mode]);
    g_snap.rows.clear();
    g_snap.masters.clear();
    g_snap.top = 0;
    g_snap.all = false;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        char label[80] = "";
        lyr_label_with_type(l, label);
        const bool nc = snap_is_nc(l);
        if (g_snap.mode == 1 ? nc && snap_has_drill_hits(l) : !nc) {
            g_snap.masters.push_back(l->number);
            plat::SendDlgItemMessage(dialog, kSnapDlgMaster, plat::CB_ADDSTRING, 0, plat::LPARAM(label));
        }
        SnapRow row{l->number, snap_label(l), lyr_type_name(lyr_type(l), l->nc_subtype)};
        row.eligible = g_snap.mode == 2 ? nc : !nc;
        g_snap.rows.push_back(row);
    }
    if (g_snap.masters.empty())
        return false;
    plat::SendDlgItemMessage(dialog, kSnapDlgMaster, plat::CB_SETCURSEL, 0, 0);
    const bool advisory = g_snap.mode != 2 && snap_design_has_padstack_pins(app);
    for (int id : kSnapDlgAdvisory)
        plat::ShowWindow(plat::GetDlgItem(dialog, id), advisory ? plat::SW_SHOW : plat::SW_HIDE);
    char mils[40] = "";
    ini_read("Preferences", kSnapKey, "2", mils, int(sizeof mils));
    const std::int32_t tol = std::int32_t(std::strtod(mils, nullptr) * kSnapMil);
    plat::SetDlgItemText(dialog, kSnapDlgTol, unit_format_db_cur_trimmed(app, tol));
    plat::SetDlgItemText(dialog, kSnapDlgUnit, unit_name_cur(app));
    snap_show_rows(dialog);
    return true;
}

void snap_dialog_ok(plat::HWND dialog, AppState* app)
{
    char text[40] = "";
    plat::GetDlgItemText(dialog, kSnapDlgTol, text, sizeof text);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || value < 0) {
        plat::MessageBox(dialog, "Tolerance value is invalid!", "Pad Snap", plat::MB_OK | plat::MB_ICONEXCLAMATION);
        plat::SetFocus(plat::GetDlgItem(dialog, kSnapDlgTol));
        return;
    }
    const std::int32_t tol = unit_to_db_cur(app, value);
    const int master = snap_master(dialog);
    bool any = false;
    for (const SnapRow& r : g_snap.rows)
        any = any || (r.selected && r.number != master);
    if (!any) {
        plat::MessageBox(dialog, "No slave layers have been designated!", "Pad Snap", plat::MB_OK);
        plat::SetFocus(plat::GetDlgItem(dialog, kSnapDlgCheck));
        return;
    }
    plat::EndDialog(dialog, 1);
    g_snap_cancelled = false;
    for (const SnapRow& r : g_snap.rows) {
        if (!r.selected || r.number == master)
            continue;
        if (g_snap_cancelled) {
            if (ui_ask_yes_no(app, "Cancel all remaining layers?", "Pad Snap") == kAnswerYes)
                break;
            g_snap_cancelled = false;
        }
        cmd_macro_post(app, kSnapMacro, master, r.number, tol, 0, 0, nullptr);
    }
    ini_write("Preferences", kSnapKey, unit_format_db_trimmed(tol, 0, unit_default_resolution(0)));
}

plat::LRESULT snap_dialog_proc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        g_snap.mode = int(lp);
        ui_window_center(dialog);
        if (!snap_dialog_init(dialog, app))
            plat::EndDialog(dialog, 0);
        return 1;
    case plat::WM_VSCROLL:
        snap_scroll(dialog, plat::LOWORD(wp), plat::HIWORD(wp));
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        if (id == kSnapDlgMaster && plat::HIWORD(wp) == plat::CBN_SELCHANGE) {
            snap_show_rows(dialog);
            return 1;
        }
        if (id >= kSnapDlgCheck && id < kSnapDlgCheck + kSnapRows) {
            const std::size_t i = std::size_t(g_snap.top + id - kSnapDlgCheck);
            if (i < g_snap.rows.size())
                g_snap.rows[i].selected = plat::IsDlgButtonChecked(dialog, id) != 0;
            return 1;
        }
        switch (id) {
        case kSnapDlgSelectAll: {
            g_snap.all = !g_snap.all;
            const int master = snap_master(dialog);
            for (SnapRow& r : g_snap.rows)
                r.selected = g_snap.all && snap_row_open(r, master);
            plat::SetDlgItemText(dialog, kSnapDlgSelectAll, g_snap.all ? "Deselect All" : "Select All");
            snap_show_rows(dialog);
            return 1;
        }
        case kSnapDlgOk:
        case plat::IDOK:
            snap_dialog_ok(dialog, app);
            return 1;
        case kSnapDlgCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dialog, 0);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

int snap_command(AppState* app, int mode)
{
    if (!app || !app->window)
        return 0;
    const int r = int(ui_dialog_modal_param(app->window->instance, "PAD_SNAP_DLG", app->window->main,
                                            snap_dialog_proc, plat::LPARAM(mode)));
    g_snap.rows.clear();
    g_snap.masters.clear();
    if (app->command)
        app->command->done = 1;
    return r;
}

}  // namespace

int cmd_edit_layers_snap_pad_to_pad(AppState* app) { return snap_command(app, 0); }
int cmd_edit_layers_snap_pad_to_drill(AppState* app) { return snap_command(app, 1); }
int cmd_edit_layers_snap_drill_to_pad(AppState* app) { return snap_command(app, 2); }
