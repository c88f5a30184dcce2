// The net check command (1022): every net, or nets picked one by one, is
// checked for opens and, as chosen, antennas and shorts; each problem goes
// to the log "netcheck.err" beside the design and is marked on the
// "NetCheck" layer. Its dialog NET_CHECK_DLG and the parameter commands
// setnetextrparm@, setnetcheckparm@ and setnetcheckparms@.
#include "checks/checks.h"

#include <cstdio>
#include <set>

#include "checks/net_records.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/dialog.h"
#include "plat/messages.h"
#include "plat/queue.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tools/tools.h"

namespace {

constexpr const char* kNkTitle = "Net Check";
constexpr const char* kNkLogName = "netcheck.err";
constexpr const char* kNkPrompt = "Net Check: Select net to check...";
constexpr int kNkNegPlane = 2;
constexpr int kNkDrawEmphasised = 4;

// The check parameters, kept for the program run.
struct NkParams {
    int centre_line = 0;
    int all_nets = 0;
    int shorts = 0;
    int antennas = 1;
} nk_params;

// The command's state while nets are picked.
struct NkState {
    std::int32_t saved_snap = 0;
    SelectionFilter* filter = nullptr;
    NetRec* net = nullptr;
    bool picking = false;
    std::set<LayerRec*> analysed;  // negative planes brought up to date during this command
} nk_state;

ShortExtents* nk_real_prepare(AppState* app, int* count) { return sel_short_prepare(app, count); }

const ChkNetCheckServices kNkRealServices = {nk_real_prepare, sel_short_free, fab_net_short_check};
const ChkNetCheckServices* nk_services = &kNkRealServices;

bool nk_playing(AppState* app) { return app->command && app->command->macro_running; }

bool nk_no_nets(AppState* app) { return net_first(app) == nullptr; }

// the log beside the design (the working folder for a design without a file)
const char* nk_log(AppState* app)
{
    static char name[kPathSize];
    str_copy_n(name, kNkLogName, kPathSize);
    return path_beside_design(app, name);
}

std::FILE* nk_open_log(AppState* app)
{
    std::FILE* f = std::fopen(nk_log(app), "w");
    if (!f) {
        // the check's report is lost: a failure of the run
        app_note_error();
        ui_message_box(app, "Unable to open error file!", kNkTitle);
    } else {
        log_file_header(f, "Net Check", app);
    }
    return f;
}

// Closes the log: with marks drawn the layer is shown and the log opened in
// the text editor, else the log goes and, when asked, the all-clear shows.
void nk_finish_log(AppState* app, std::FILE* log, const DrawAttr& marks, bool ok_message)
{
    chk_log_set(nullptr);
    std::fclose(log);
    if (marks.layer) {
        draw_layer(app, marks.layer);
        // a played macro opens no editor: nobody is there to read it
        if (!nk_playing(app))
            ui_run_text_editor(nk_log(app));
        app_mark_modified(app);
        return;
    }
    std::remove(nk_log(app));
    if (ok_message)
        ui_message_box_style(app, "Net Check is OK!", kNkTitle, plat::MB_OK | plat::MB_ICONINFORMATION);
}

void nk_end(AppState* app)
{
    if (nk_state.picking)
        app_snap_object_set(app, nk_state.saved_snap);
    nk_state.picking = false;
    if (nk_state.filter)
        edit_filter_free(app, nk_state.filter);
    nk_state.filter = nullptr;
    net_delete_free_plane_areas_all(app);
    nk_state.analysed.clear();
    nk_state.net = nullptr;
    app->command->done = 1;
}

// the net of a picked object: a drawn item's owner, a pin's, pad's or via's
NetRec* nk_ref_net(ItemRef* ref)
{
    if (NetRec* n = ref_net(ref))
        return n;
    if (Item* item = ref_item(ref))
        return static_cast<NetRec*>(itm_owner(item));
    if (PadNode* pad = ref_pad(ref))
        return pad->net;
    if (Via* via = ref_via(ref))
        return via->net;
    if (CompPin* pin = ref_pin(ref))
        return pin->net;
    return nullptr;
}

// the negative planes under the net analysed once per command; false when
// an analysis was cancelled
bool nk_planes_under(AppState* app, NetRec* net)
{
    for (auto* item = static_cast<Item*>(net_items(net)->first); item;) {
        LayerRec* l = item->layer;
        if (chk_is_plane_area(item) && l && l->type == kNkNegPlane && !nk_state.analysed.count(l)) {
            if (!net_plane_analyse(app, l))
                return false;
            nk_state.analysed.insert(l);
            item = static_cast<Item*>(net_items(net)->first);
            continue;
        }
        item = item->next;
    }
    return true;
}

// The check of the net at a point; false ends the command.
bool nk_check_at(AppState* app, std::int32_t x, std::int32_t y)
{
    edit_sel_clear(app, 1);
    NetRec* net = nullptr;
    if (nk_state.filter && pick_toggle_near(app, x, y, app_snap_distance(app), 1, nk_state.filter, app->selection))
        net = nk_ref_net(static_cast<ItemRef*>(app->selection->first));
    if (!net) {
        edit_sel_clear(app, 1);
        if (!nk_playing(app))
            ui_message_box_style(app, "Can't find net!", kNkTitle, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    std::FILE* log = nk_open_log(app);
    if (!log)
        return false;
    chk_log_set(log);
    edit_sel_clear(app, 1);
    nk_state.net = net;
    draw_net(app, net, kNkDrawEmphasised);
    char status[64];
    std::snprintf(status, sizeof status, "Net Check: Checking net %s", net->name);
    ui_status_message(app, status);
    DrawAttr marks = chk_mark_attr_init();
    if (!nk_planes_under(app, net)) {
        chk_log_set(nullptr);
        std::fclose(log);
        std::remove(nk_log(app));
        draw_net(app, net, 0);
        nk_state.net = nullptr;
        return false;
    }
    int rc = chk_net_opens(app, net, nk_params.centre_line, &marks);
    if (rc == 0 && nk_params.antennas)
        rc = chk_net_antennas(app, net, &marks);
    if (rc == 0 && nk_params.shorts) {
        int count = 0;
        ShortExtents* extents = nk_services->prepare(app, &count);
        rc = nk_services->check(app, net, extents, nk_params.centre_line, &marks);
        nk_services->free(extents);
    }
    nk_finish_log(app, log, marks, rc == 0 && !nk_playing(app));
    draw_net(app, net, 0);
    nk_state.net = nullptr;
    return true;
}

// Keys and mouse clicks that waited before the check began are dropped, so
// that they ask nothing; other messages stay queued.
void nk_drain_input()
{
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, plat::WM_KEYFIRST, plat::WM_KEYLAST, plat::PM_REMOVE)) {
    }
    while (plat::PeekMessage(&msg, nullptr, plat::WM_MOUSEFIRST, plat::WM_MOUSELAST, plat::PM_REMOVE)) {
    }
}

int nk_count_nets(AppState* app)
{
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++n;
    return n;
}

// the extents record of a net in the short test's list
ShortExtents* nk_extents_of(ShortExtents* list, NetRec* net)
{
    for (ShortExtents* e = list; e; e = e->next)
        if (e->net == net)
            return e;
    return nullptr;
}

}  // namespace

const ChkNetCheckServices* chk_set_net_check_services(const ChkNetCheckServices* services)
{
    const ChkNetCheckServices* before = nk_services;
    nk_services = services ? services : &kNkRealServices;
    return before;
}

int mc_setnetextrparm(int centre_line)
{
    nk_params.centre_line = centre_line;
    return 1;
}

int mc_setnetcheckparms(AppState* app, int all_nets, int shorts, int antennas)
{
    nk_params.all_nets = all_nets;
    nk_params.shorts = shorts;
    nk_params.antennas = antennas;
    if (app && nk_playing(app)) {
        if (nk_no_nets(app)) {
            ui_message_box(app, "No net in database!", kNkTitle);
            app->command->done = 1;
        } else {
            ui_status_message(app, kNkPrompt);
        }
    }
    return 1;
}

void chk_net_check_params(int* centre_line, int* all_nets, int* shorts, int* antennas)
{
    *centre_line = nk_params.centre_line;
    *all_nets = nk_params.all_nets;
    *shorts = nk_params.shorts;
    *antennas = nk_params.antennas;
}

int chk_net_check_all(AppState* app)
{
    std::FILE* log = nk_open_log(app);
    if (!log)
        return 0;
    chk_log_set(log);
    if (!net_plane_analyse_all(app)) {
        chk_log_set(nullptr);
        std::fclose(log);
        std::remove(nk_log(app));
        return 0;
    }
    int count = 0;
    ShortExtents* extents = nullptr;
    if (nk_params.shorts)
        extents = nk_services->prepare(app, &count);
    else
        count = nk_count_nets(app);
    nk_drain_input();
    DrawAttr marks = chk_mark_attr_init();
    int rc = 0;
    // a net whose check could not finish (a cancelled meter, no mark layer
    // for an open it found) leaves the design unproven, however the last
    // net went
    bool failed = false;
    bool aborted = false;
    int i = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        char status[80];
        std::snprintf(status, sizeof status, "Net Check: %s - %d of %d", net->name, ++i, count);
        ui_status_message(app, status);
        draw_net(app, net, kNkDrawEmphasised);
        rc = chk_net_opens(app, net, nk_params.centre_line, &marks);
        if (rc == 0 && nk_params.antennas)
            rc = chk_net_antennas(app, net, &marks);
        if (rc == 0 && nk_params.shorts) {
            ShortExtents* own = nk_extents_of(extents, net);
            rc = nk_services->check(app, net, own ? own->next : nullptr, nk_params.centre_line, &marks);
        }
        failed = failed || rc != 0;
        draw_net(app, net, 0);
        if (!nk_playing(app) && ui_input_waiting(app) &&
            ui_message_box_style(app, "Abort Checking?", kNkTitle, plat::MB_YESNO) == plat::IDYES) {
            aborted = true;
            break;
        }
    }
    nk_services->free(extents);
    nk_finish_log(app, log, marks, !failed && !nk_playing(app) && !aborted);
    return failed ? 0 : 1;
}

int cmd_util_net_check(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 0:
        c->done = 0;
        ui_status_message(app, kNkTitle);
        if (nk_no_nets(app)) {
            ui_message_box(app, "No net in database!", kNkTitle);
            c->done = 1;
            break;
        }
        if (!nk_playing(app) && !chk_net_check_dialog(app)) {
            c->done = 1;
            break;
        }
        nk_state.analysed.clear();
        if (nk_params.all_nets) {
            chk_net_check_all(app);
            nk_end(app);
            break;
        }
        nk_state.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        nk_state.picking = true;
        if (nk_state.filter)
            edit_filter_free(app, nk_state.filter);
        nk_state.filter = edit_filter_new(app);
        if (nk_state.filter) {
            edit_filter_layers_from_display(app, nk_state.filter);
            edit_filter_set_all_kinds(app, nk_state.filter, 0);
            for (int kind : {23, 31, 32, 33})
                edit_filter_set_kind(app, nk_state.filter, kind, 1);
        }
        break;
    case 1:
        if (!nk_check_at(app, x, y))
            nk_end(app);
        break;
    case 3:
    case 4:
        nk_end(app);
        break;
    default:
        break;
    }
    ui_feedback_redraw(app);
    if (!c->done && event != 5)
        ui_status_message(app, kNkPrompt);
    return 1;
}

// ---- the dialog NET_CHECK_DLG --------------------------------------------------------

namespace {

AppState* nk_dialog_app = nullptr;

void nk_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}
bool nk_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void nk_method(plat::HWND dlg, bool centre_line)
{
    if (centre_line)
        nk_check(dlg, kNetCheckDlgShorts, false);
    plat::EnableWindow(plat::GetDlgItem(dlg, kNetCheckDlgShorts), !centre_line);
}

void nk_dialog_ok(plat::HWND dlg)
{
    const bool centre = nk_checked(dlg, kNetCheckDlgCentreLine);
    cmd_macro_post(nk_dialog_app, 10193, centre ? 1 : 0, 0, 0, 0, 0, "");
    cmd_macro_post(nk_dialog_app, 10579, nk_checked(dlg, kNetCheckDlgAllNets) ? 1 : 0,
                   nk_checked(dlg, kNetCheckDlgShorts) ? 1 : 0, nk_checked(dlg, kNetCheckDlgAntennas) ? 1 : 0, 0, 0, "");
    plat::EndDialog(dlg, 1);
}

plat::LRESULT nk_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        nk_check(dlg, kNetCheckDlgTrueShape, true);
        nk_check(dlg, kNetCheckDlgAllNets, true);
        nk_check(dlg, kNetCheckDlgShorts, nk_params.shorts != 0);
        nk_check(dlg, kNetCheckDlgAntennas, nk_params.antennas != 0);
        nk_method(dlg, false);
        return 1;
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kNetCheckDlgCentreLine:
            nk_method(dlg, true);
            break;
        case kNetCheckDlgTrueShape:
            nk_method(dlg, false);
            break;
        case plat::IDOK:
            nk_dialog_ok(dlg);
            break;
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            break;
        default:
            break;
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int chk_net_check_dialog(AppState* app)
{
    nk_dialog_app = app;
    return int(plat::DialogBoxParam(nullptr, "NET_CHECK_DLG", app && app->window ? app->window->main : nullptr,
                                    nk_proc, 0));
}
