// The commands that start netlist extraction: Netlist Extract (610) with
// its dialog NETL_EXTRACT_DLG, which reports the board's technology and
// suggests what to do first, and Assign Single Pt Nets (686). Both post
// their macro commands and finish in their start event.
#include "checks/checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/window.h"

namespace {

constexpr const char* kXdSection = "NetParams";
constexpr const char* kXdKey = "DanglingWires";
constexpr int kXdNcLayer = 21;
constexpr int kXdSetMcm = 0;
constexpr int kXdSetBlindBuried = 1;

// The dialog's settings: the planes switch keeps its value for the program
// run; the others are set afresh at each opening.
struct XdSettings {
    int allow = 0;
    int single = 0;
    // Not reset by xd_init, which shows the value left by the last OK.
    int planes_single = 0;
    // 0 adds to the existing nets, 1 explodes them but keeps their plane areas, 2 explodes them
    // and drops the areas. net_extract takes the same numbers.
    int mode = 2;
    LayerRec* thru = nullptr;
} xd;
// The dialog procedure is handed no application pointer, so the command must set this before it
// opens the dialog.
AppState* xd_app = nullptr;

// The signal types that extraction walks, 0, 1, 3 and 14, plus type 2, the negative planes.
bool xd_electrical(const LayerRec* l)
{
    return l->type == 0 || l->type == 1 || l->type == 2 || l->type == 3 || l->type == 14;
}

bool xd_has_drills(LayerRec* l) { return l->type == kXdNcLayer && nc_paths_have_drill_kind(lyr_nc_paths(l)); }

// Null doubles as the failure answer: the search stops at the first electrical layer without a set
// of this type. A design with no electrical layers gets the good text.
const char* xd_set_status(AppState* app, int type)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (xd_electrical(l) && !lyr_set_find_by_type_and_layer(dsn_layer_sets(app), type, l->number))
            return nullptr;
    return "Each Electrical Layer is in a Layer Set";
}

void xd_drill_text(plat::HWND dlg)
{
    char label[64] = "None";
    if (xd.thru) {
        lyr_label(xd.thru, label);
        // The bound is what the label has left of the buffer: a label of 10 characters leaves 54
        // bytes for the space and the terminator.
        std::snprintf(label + std::strlen(label), sizeof label - std::strlen(label), " ");
    }
    plat::SetDlgItemText(dlg, kNetExtractDlgDrillStatus, label);
}

}  // namespace

// The kind of layer sets found decides the technology, with MCM tested first, so it wins when both
// kinds exist. The report's fields point at string literals, so the caller has nothing to free.
void chk_extract_technology(AppState* app, LayerRec* thru, ChkExtractReport* out)
{
    LayerSetList* sets = dsn_layer_sets(app);
    const bool mcm = lyr_set_find_by_type(sets, kXdSetMcm) != nullptr;
    const bool blind = lyr_set_find_by_type(sets, kXdSetBlindBuried) != nullptr;
    const char* bad = "Some Electrical Layer(s) not in Layer Set";
    const char* to_sets = "Go to Tables | Layer Sets then extract";
    out->action = "Proceed";
    out->drill = "";
    if (mcm) {
        out->technology = " MCM";
        const char* ok = xd_set_status(app, kXdSetMcm);
        out->status = ok ? ok : bad;
        if (!ok)
            out->action = to_sets;
        out->drill = "Not Applicable";
    } else if (blind) {
        out->technology = " Blind and Buried";
        const char* ok = xd_set_status(app, kXdSetBlindBuried);
        out->status = ok ? ok : bad;
        // With a through drill layer known the action stays at Proceed, even though the status
        // still tells of layers outside the sets.
        if (!ok && !thru)
            out->action = to_sets;
    } else {
        out->technology = " Through Hole";
        out->status = "Data is OK";
        // The search starts behind the through drill layer, so it finds a further NC layer and not
        // that one again. Without a through layer the loop does not run and the status stays good.
        for (LayerRec* l = thru ? lyr_next(thru) : nullptr; l; l = lyr_next(l))
            if (l->type == kXdNcLayer) {
                out->status = "Multiple NC Data Layers, check Drill Data";
                break;
            }
    }
    // Tested last because it overrides whatever action the technology branches chose.
    if (app_sr_count() > 0)
        out->action = "Go to Utilities | Panelize and Unpanelize data";
}

namespace {

void xd_check(plat::HWND dlg, int id, bool on) { plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED); }
bool xd_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void xd_init(plat::HWND dlg)
{
    char text[16] = "0";
    ini_read(kXdSection, kXdKey, "0", text, sizeof text);
    // Text that is not a number reads as 0, which leaves the box unchecked.
    xd.allow = std::atoi(text);
    xd.single = 0;
    xd.mode = 2;
    xd.thru = pst_through_drill_layer(xd_app);
    xd_check(dlg, kNetExtractDlgAllow, xd.allow != 0);
    xd_check(dlg, kNetExtractDlgSingle, false);
    xd_check(dlg, kNetExtractDlgPlanes, xd.planes_single != 0);
    xd_check(dlg, kNetExtractDlgExplode, true);
    const bool nets = net_first(xd_app) != nullptr;
    // With no nets there is nothing to add to or explode, so the three choices are greyed. Explode
    // stays checked, which gives mode 2, and its loop over the nets then does nothing.
    for (int id : {kNetExtractDlgAugment, kNetExtractDlgExplodeKeepPlanes, kNetExtractDlgExplode})
        plat::EnableWindow(plat::GetDlgItem(dlg, id), nets);
    ChkExtractReport r{};
    chk_extract_technology(xd_app, xd.thru, &r);
    plat::SetDlgItemText(dlg, kNetExtractDlgTechnology, r.technology);
    plat::SetDlgItemText(dlg, kNetExtractDlgStatus, r.status);
    plat::SetDlgItemText(dlg, kNetExtractDlgAction, r.action);
    if (*r.drill)
        plat::SetDlgItemText(dlg, kNetExtractDlgDrillStatus, r.drill);
    else
        xd_drill_text(dlg);
}

void xd_pick_drill(plat::HWND dlg)
{
    // Marks are set or cleared on the whole layer list, so none from an earlier use is left when
    // the picker opens.
    for (LayerRec* l = lyr_first(xd_app->current_list); l; l = lyr_next(l))
        lyr_put_marked(l, xd_has_drills(l) ? 1 : 0);
    LayerPickParams p{};
    p.with_none = 1;
    p.preselect = xd.thru ? xd.thru->number : -1;
    p.owner = dlg;
    const int r = lyr_pick_dialog(xd_app, &p);
    // -2 leaves the present choice alone. Other results are one above the layer number: 3 selects
    // layer number 2, while 0 or less selects no layer. The preselect value is not shifted and
    // uses -1 for none.
    if (r == -2)
        return;
    xd.thru = r > 0 ? lyr_find_existing(xd_app->current_list, r - 1) : nullptr;
    xd_drill_text(dlg);
}

void xd_ok(plat::HWND dlg)
{
    xd.allow = xd_checked(dlg, kNetExtractDlgAllow) ? 1 : 0;
    xd.single = xd_checked(dlg, kNetExtractDlgSingle) ? 1 : 0;
    xd.planes_single = xd_checked(dlg, kNetExtractDlgPlanes) ? 1 : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d", xd.allow);
    // Of the settings here, just this one outlasts the program run.
    ini_write(kXdSection, kXdKey, text);
    // The boxes are read in order, so Augment wins over Explode but keep planes, and mode 2 is
    // left when neither is checked.
    xd.mode = xd_checked(dlg, kNetExtractDlgAugment) ? 0 : xd_checked(dlg, kNetExtractDlgExplodeKeepPlanes) ? 1 : 2;
    // Posted before the dialog closes, so the drill layer choice goes ahead of the extraction
    // command posted by the caller. A cancelled dialog posts neither.
    cmd_macro_post(xd_app, 10576, xd.thru ? xd.thru->number : -1, 0, 0, 0, 0, "");
    plat::EndDialog(dlg, 1);
}

plat::LRESULT xd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        xd_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kNetExtractDlgDrill:
            xd_pick_drill(dlg);
            break;
        case plat::IDOK:
            xd_ok(dlg);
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

int cmd_utilities_netlist_extract(AppState* app)
{
    ui_status_message(app, "Netlist Extract");
    xd_app = app;
    const int ok = int(plat::DialogBoxParam(nullptr, "NETL_EXTRACT_DLG", app->window ? app->window->main : nullptr,
                                            xd_proc, 0));
    // A cancel ends the dialog with 0, so just a confirmed dialog starts a run.
    if (ok == 1) {
        ui_cursor_wait();
        // The values stand in net_extract's argument order: an unused 0, then allow, single, mode
        // and the planes switch. The two must be changed together.
        cmd_macro_post(app, 10894, 0, xd.allow, xd.single, xd.mode, xd.planes_single, "");
        ui_cursor_arrow();
    }
    if (app->command)
        app->command->done = 1;
    return 1;
}

int cmd_utilities_assign_single_pt_nets(AppState* app)
{
    ui_status_message(app, "Netlist Extract");
    // Set before the questions, so the command counts as finished on the early returns as well.
    if (app->command)
        app->command->done = 1;
    // This first question comes up just when the design has no nets; the second one is asked in
    // both cases.
    if (!net_first(app) &&
        ui_message_box_style(app, "It is recommended that netlist extract is run first.\nOk to continue, Cancel to exit.",
                             "Warning - Assign Single Pt Net", plat::MB_OKCANCEL) != plat::IDOK)
        return 1;
    if (ui_message_box_style(app,
                             "All single pads, single vias, and unused component pins\nwill be extracted as single "
                             "point nets.\nOk to continue, Cancel to exit.",
                             "Assign Single Pt Net", plat::MB_OKCANCEL) != plat::IDOK)
        return 1;
    ui_cursor_wait();
    cmd_macro_post(app, 10537, 0, 0, 0, 0, 0, "");
    ui_cursor_arrow();
    return 1;
}
