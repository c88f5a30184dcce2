// The DRC violation browser "DRCProcess": a modeless window docked at the
// right of the drawing area that chooses a check kind, steps through its
// violations (each zoomed to, highlighted and described in a "DRC
// Violation" query panel), shows all of them, deletes them or copies them
// to a layer; the commands find_drc@ and view_drc@, the layer-name dialog
// "DRCMakeLayer" and the histogram bins dialog "DRCHISTO_DLG".
#include "checks/checks.h"

#include <cstdio>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// Runs three dialogs over state kept at file level: a modeless browser whose chosen kind, step
// position and list entries live in one `br` record, and two modal boxes. Button presses arrive in
// the dialog procedures, which update that state, send numbered commands to do the finding,
// deleting and layer making, and then set texts and buttons from fresh counts. The browser is
// therefore in one of two modes, told apart by the position: 0 shows the whole kind, 1 or more is
// a step through it. The kind must be set before counts are read, and the position before the step
// text is written. The histogram box keeps its colours aside until they are posted, so cancelling
// drops them.
enum : int {
    kBrKinds = 2001, kBrText = 2002, kBrFirst = 2003, kBrLast = 2004, kBrNext = 2005, kBrPrev = 2006,
    kBrAll = 2007, kBrDelCurrent = 2008, kBrDeleteAll = 2009, kBrMakeLayer = 2010, kBrClose = 2011,
    kMlName = 3001, kMlOk = 3002, kMlCancel = 3003,
    kHdCheck = 1000, kHdMin = 1005, kHdMax = 1010, kHdSwatch = 1015, kHdUnit = 1104,
    kHdOk = 1998, kHdCancel = 1999, kHdRun = 1025,
};
constexpr int kBrLayerName = 78;     // characters of a DRC layer name read
constexpr int kBrStatusMessage = 1;  // "view_drc@"'s status text

// The kind list in the browser's order, and the delete question's texts.
struct BrKind {
    std::uint32_t kind;
    // Begins with a blank because it is placed straight after "Delete all" in the question:
    // DRCF_MINPAD gives "Delete all Minimum Pad Violations?", and kind 0, with its empty text,
    // gives "Delete all Violations?".
    const char* delete_text;
};
// The order here is the order in which entries are added to the combo box. Kind 0 stands first, so
// selecting entry 0 as the fallback in br_fill_kinds lands on it whenever it is listed.
const BrKind kBrKindOrder[] = {
    {0, ""},
    {DRCF_TRKTRK, " Track to Track clearance"},
    {DRCF_TRKPAD, " Track to Pad clearance"},
    {DRCF_PADPAD, " Pad to Pad clearance"},
    {DRCF_OUTLINE, " Outline clearance"},
    {DRCF_MINTRK, " Minimum Track"},
    {DRCF_MINPAD, " Minimum Pad"},
    {DRCF_REDUNPAD, " Redundant Pad"},
    {DRCF_PADMASK_TOP, " Angular Ring Pad to Mask"},
    {DRCF_PADMASK_BOT, " Angular Ring Pad to Mask"},
    {DRCF_DRILLMASK, " Angular Ring Drill to Mask"},
    {DRCF_DRILLPAD, " Angular Ring Drill to Pad"},
    {DRCF_PADWODRILL, " Pads without Drills"},
    {DRCF_DRILLWOPAD, " Drills without Pads"},
    {DRCF_PLDRILLCOP, " Unplated Drill to Copper clearance"},
    {DRCF_UPLDRILLCOP, " Unplated Drill to Copper clearance"},
};

// There is a single instance, so one browser at a time. A null `window` means that none is open,
// and cmd_find_drc and drc_browser_close decide by that alone.
struct BrState {
    plat::HWND window = nullptr;
    std::uint32_t kind = 0;             // the kind chosen
    int position = 0;                   // 1-based among the visible ones; 0 all shown
    std::vector<std::uint32_t> kinds;   // the kind of each entry of the list
};
BrState br;

bool br_macro(AppState* app) { return app->command && app->command->macro_running; }

// the current editor's show-violations flag in the settings, null without
std::int32_t* br_shown(AppState* app)
{
    if (!app->settings)
        return nullptr;
    // An editor number out of range falls back to the first editor's flag, which keeps the array
    // index valid.
    const int editor = app->current_editor >= 0 && app->current_editor < kEditorCount ? app->current_editor : 0;
    return &app->settings->show_drc_violations[editor];
}

const char* br_kind_name(std::uint32_t kind) { return kind == 0 ? "All DRC Types" : drc_check_short_name(kind); }

const char* br_delete_text(std::uint32_t kind)
{
    for (const BrKind& k : kBrKindOrder)
        if (k.kind == kind)
            return k.delete_text;
    return "";
}

// The count depends on br.kind, so a caller that changes the kind must store it before asking.
int br_visible(AppState* app) { return drc_violations_count_findable(app, br.kind); }

void br_show(plat::HWND dlg, int id, bool on) { plat::ShowWindow(plat::GetDlgItem(dlg, id), on ? plat::SW_SHOW : plat::SW_HIDE); }
void br_enable(plat::HWND dlg, int id, bool on) { plat::EnableWindow(plat::GetDlgItem(dlg, id), on); }

plat::HWND br_query(AppState* app) { return app->window ? app->window->query2 : nullptr; }

void br_query_hide(AppState* app)
{
    if (plat::HWND q = br_query(app))
        plat::ShowWindow(q, plat::SW_HIDE);
}

// the query panel, made when first needed, its right edge on the browser's
// left edge at the browser's top
plat::HWND br_query_panel(AppState* app)
{
    plat::HWND q = br_query(app);
    // A new panel is titled and hidden at once; br_show_current makes it visible after it has been
    // placed. If it cannot be made, the caller gets null and steps on without a description.
    if (!q) {
        q = query_open_drc_window(app);
        if (!q)
            return nullptr;
        plat::SetWindowText(q, "DRC Violation");
        plat::ShowWindow(q, plat::SW_HIDE);
    }
    plat::RECT b{}, r{};
    plat::GetWindowRect(br.window, &b);
    plat::GetWindowRect(q, &r);
    // the panel is a child of the main window: its place is given in the
    // parent's client coordinates, the browser's rectangle is on the screen
    plat::POINT at{b.left - (r.right - r.left), b.top};
    if (plat::HWND parent = plat::GetParent(q))
        plat::ScreenToClient(parent, &at);
    plat::SetWindowPos(q, nullptr, at.x, at.y, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    return q;
}

// Sets the controls for position 0: First and Last are offered in place of Next and Previous, and
// Delete All in place of Delete Current. Its counterpart is br_stepping_state, and the two must
// show and hide the same controls in opposite ways.
void br_all_state(AppState* app, plat::HWND dlg)
{
    const int visible = br_visible(app), total = drc_violations_count(app, br.kind);
    char text[64];
    std::snprintf(text, sizeof text, "%d of %d Visible", visible, total);
    plat::SetDlgItemText(dlg, kBrText, text);
    br_show(dlg, kBrNext, false);
    br_show(dlg, kBrPrev, false);
    br_show(dlg, kBrFirst, true);
    br_show(dlg, kBrLast, true);
    br_show(dlg, kBrDeleteAll, true);
    br_show(dlg, kBrDelCurrent, false);
    br_enable(dlg, kBrFirst, visible > 0);
    // With a single visible violation Last would lead to the same one as First, so it needs two.
    br_enable(dlg, kBrLast, visible > 1);
    // Stays enabled when violations are counted but none is visible, unlike the buttons that act
    // on visible ones.
    br_enable(dlg, kBrAll, visible > 0 || total > 0);
    br_enable(dlg, kBrDeleteAll, visible > 0);
    br_enable(dlg, kBrMakeLayer, visible > 0);
}

void br_step_text(AppState* app, plat::HWND dlg)
{
    char text[64];
    std::snprintf(text, sizeof text, "Error: %d of %d", br.position, br_visible(app));
    plat::SetDlgItemText(dlg, kBrText, text);
}

// Expects br.position to be set already, because the text it writes reads it. Next and Previous
// need two visible violations, since with one they would only wrap back to it.
void br_stepping_state(AppState* app, plat::HWND dlg)
{
    const int visible = br_visible(app);
    br_step_text(app, dlg);
    br_show(dlg, kBrFirst, false);
    br_show(dlg, kBrLast, false);
    br_show(dlg, kBrNext, true);
    br_show(dlg, kBrPrev, true);
    br_show(dlg, kBrDelCurrent, true);
    br_show(dlg, kBrDeleteAll, false);
    br_enable(dlg, kBrNext, visible > 1);
    br_enable(dlg, kBrPrev, visible > 1);
    br_enable(dlg, kBrAll, visible > 0);
    br_enable(dlg, kBrDelCurrent, visible > 0);
    br_enable(dlg, kBrMakeLayer, visible > 0);
}

// The zoom repaints the whole view at once, and the repaint draws the
// current violation highlighted; the highlight is exclusive-or, so it is
// drawn (with the description) before the zoom: drawn after, it would take
// the repaint's highlight off again.
void br_show_current(AppState* app, plat::HWND dlg)
{
    // br_delete_current switches this button off; a violation on display makes deleting meaningful
    // again, also on the Next and Previous paths, which do not go through br_stepping_state.
    br_enable(dlg, kBrDelCurrent, true);
    if (plat::HWND q = br_query_panel(app))
        plat::ShowWindow(q, plat::SW_SHOWNOACTIVATE);
    drc_find_show_current(app);
    cmd_macro_post(app, 10219, 0, 0, 0, 0, 0, "");  // find_drczoom@
}

// Refills the kind list and selects the wanted kind's entry; the kind
// selected (0 when the wanted one has no violation any more).
std::uint32_t br_fill_kinds(AppState* app, plat::HWND dlg, std::uint32_t wanted)
{
    plat::SendDlgItemMessage(dlg, kBrKinds, plat::CB_RESETCONTENT, 0, 0);
    br.kinds.clear();
    int at = -1;
    for (const BrKind& k : kBrKindOrder) {
        if (drc_violations_count(app, k.kind) <= 0)
            continue;
        plat::SendDlgItemMessage(dlg, kBrKinds, plat::CB_ADDSTRING, 0,
                                 reinterpret_cast<plat::LPARAM>(br_kind_name(k.kind)));
        if (k.kind == wanted)
            at = int(br.kinds.size());
        br.kinds.push_back(k.kind);
    }
    const std::uint32_t kind = at >= 0 ? wanted : 0;
    plat::SendDlgItemMessage(dlg, kBrKinds, plat::CB_SETCURSEL, plat::WPARAM(at >= 0 ? at : 0), 0);
    return kind;
}

// Expects br.kind to hold the new kind and starts it in the mode that shows everything. The layers
// are dealt with and the find narrowed before br_all_state, so that its counts describe the
// result.
void br_select_kind(AppState* app, plat::HWND dlg)
{
    br.position = 0;
    drc_violations_show_layers(app, br.kind);
    lyr_changed_notify(app);
    drc_find_set_type(app, br.kind);
    drc_find_zoom_all(app);
    br_all_state(app, dlg);
}

void br_close(AppState* app)
{
    // The handle is kept aside because br.window is cleared before the window is handed over for
    // closing. From then on cmd_find_drc may open a new browser and drc_browser_close finds
    // nothing to close, even if the old window still exists.
    plat::HWND dlg = br.window;
    drc_show_violations_set(app, 0);
    query_close_drc_window(app);
    drc_find_set_type(app, 0);
    ui_redraw_view(app);
    br.window = nullptr;
    if (dlg)
        ui_modeless_close_later(app, dlg);
}

void br_delete_current(AppState* app, plat::HWND dlg)
{
    // The counts read below are taken as those after the deletion, so this command has to have run
    // by the time the call returns.
    cmd_macro_post(app, 10216, 0, 0, 0, 0, 0, "");  // find_drcdelete@
    br_query_hide(app);
    br_enable(dlg, kBrDelCurrent, false);
    const std::uint32_t kind = br_fill_kinds(app, dlg, br.kind);
    // The list was refilled first, since the deletion may have emptied a kind. If the current kind
    // still has violations it is kept; otherwise the kind returned by the refill, 0, takes over
    // and is selected afresh.
    if (drc_violations_count(app, br.kind) > 0) {
        const int visible = br_visible(app);
        if (visible < 2) {
            br.position = 0;
            br_all_state(app, dlg);
        } else {
            // Deleting number 5 of 5 leaves 4 visible, so the position becomes 1. Deleting number
            // 2 of 5 leaves the position at 2, which now counts the violation that followed.
            if (br.position > visible)
                br.position = 1;  // the last one went: the walk wrapped to the first
            br_stepping_state(app, dlg);
        }
        return;
    }
    br.kind = kind;
    br_select_kind(app, dlg);
}

void br_delete_all(AppState* app, plat::HWND dlg)
{
    char text[160];
    std::snprintf(text, sizeof text, "Deleting DRC violations can NOT be undone!\n\nDelete all%s Violations?",
                  br_delete_text(br.kind));
    if (ui_message_box_style(app, text, "DRC Violation", plat::MB_OKCANCEL | plat::MB_ICONWARNING) != plat::IDOK)
        return;
    cmd_macro_post(app, 10217, 0, 0, 0, 0, 0, "");  // find_drcdeleteall@
    // If the kind has no violations left after the command, the refill returns 0 and the browser
    // goes on with kind 0.
    br.kind = br_fill_kinds(app, dlg, br.kind);
    br_select_kind(app, dlg);
}

// Cases that end in `break` give the focus back to the main window, so drawing keys work again
// after a button press. Those that `return` leave it alone: after closing, for unknown ids, and
// for list notifications other than a changed selection, so that opening the drop-down does not
// lose the focus.
void br_command(AppState* app, plat::HWND dlg, int id, int code)
{
    switch (id) {
    case kBrKinds: {
        if (code != plat::CBN_SELCHANGE)
            return;
        const auto at = plat::SendDlgItemMessage(dlg, kBrKinds, plat::CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives a negative value when nothing is selected. Choosing the current kind
        // again changes nothing, so a walk in progress keeps its position.
        if (at < 0 || std::size_t(at) >= br.kinds.size() || br.kinds[std::size_t(at)] == br.kind)
            break;
        br_query_hide(app);
        br.kind = br.kinds[std::size_t(at)];
        br_select_kind(app, dlg);
        break;
    }
    case kBrFirst:
        br.position = 1;
        cmd_macro_post(app, 10213, 0, 0, 0, 0, 0, "");  // find_drcfirst@
        br_stepping_state(app, dlg);
        br_show_current(app, dlg);
        break;
    case kBrLast:
        br.position = br_visible(app);
        drc_find_last(app);
        br_stepping_state(app, dlg);
        br_show_current(app, dlg);
        break;
    case kBrNext:
        // At 4 of 4 the increment gives 5, so the position returns to 1 and the find is restarted
        // at the first violation instead of asked for the next one.
        if (++br.position > br_visible(app)) {
            br.position = 1;
            cmd_macro_post(app, 10213, 0, 0, 0, 0, 0, "");
        } else {
            cmd_macro_post(app, 10214, 0, 0, 0, 0, 0, "");  // find_drcnext@
        }
        br_step_text(app, dlg);
        br_show_current(app, dlg);
        break;
    case kBrPrev:
        // At 1 the decrement gives 0, which would mean the mode that shows everything, so it
        // becomes the last position. The same command is sent in both cases, so the find's own
        // wrap must agree with this one.
        if (--br.position < 1)
            br.position = br_visible(app);
        br_step_text(app, dlg);
        cmd_macro_post(app, 10215, 0, 0, 0, 0, 0, "");  // find_drcprev@
        br_show_current(app, dlg);
        break;
    case kBrAll:
        br.position = 0;
        br_query_hide(app);
        br_all_state(app, dlg);
        drc_find_zoom_all(app);
        break;
    case kBrDelCurrent:
        br_delete_current(app, dlg);
        break;
    case kBrDeleteAll:
        br_delete_all(app, dlg);
        break;
    case kBrMakeLayer:
        drc_make_layer_dialog_open(app);
        break;
    case kBrClose:
    case plat::IDCANCEL:
        br_close(app);
        return;
    default:
        return;
    }
    ui_focus_main(app);
}

void br_init(AppState* app, plat::HWND dlg)
{
    // WM_INITDIALOG arrives while ui_modeless_create is still running, before cmd_find_drc has the
    // handle, so it is stored here for whatever asks for it meanwhile.
    br.window = dlg;
    ui_dialog_dock_right(app->window ? app->window->main : nullptr, dlg);
    // Set before the kind is selected, so that the redrawing this leads to already finds the
    // violations switched on.
    drc_show_violations_set(app, 1);
    br.kind = br_fill_kinds(app, dlg, 0);
    br_select_kind(app, dlg);
    br_query_hide(app);
}

plat::LRESULT br_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        br_init(app, dlg);
        return 1;
    case plat::WM_COMMAND:
        br_command(app, dlg, plat::LOWORD(wp), plat::HIWORD(wp));
        return 1;
    default:
        return 0;
    }
}

// ---- DRCMakeLayer -----------------------------------------------------------------------------

plat::LRESULT ml_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        plat::SetDlgItemText(dlg, kMlName, "DRC");
        // Selects the whole proposed name, so that typing replaces it. As the focus is set by
        // hand, the message is answered with 0, which keeps the system from moving it.
        plat::SendDlgItemMessage(dlg, kMlName, plat::EM_SETSEL, 0, plat::LPARAM(-1));
        plat::SetFocus(plat::GetDlgItem(dlg, kMlName));
        return 0;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = plat::LOWORD(wp);
    if (id == kMlOk || id == plat::IDOK) {
        // One place more than kBrLayerName for the terminator: at most 78 characters are taken and
        // a longer entry is cut. The text is read before EndDialog, while the edit control is
        // certain to exist.
        char name[kBrLayerName + 1] = "";
        plat::GetDlgItemText(dlg, kMlName, name, sizeof name);
        plat::EndDialog(dlg, 1);
        cmd_macro_post(app_state_current(), 10218, 0, 0, 0, 0, 0, name);  // find_drcmakelayer@
    } else if (id == kMlCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    }
    return 1;
}

// ---- DRCHISTO_DLG -------------------------------------------------------------------------------

std::int32_t hd_colour[4];  // the bins' working colours

// the swatch control's area in the dialog's client coordinates
plat::RECT hd_swatch_rect(plat::HWND dlg, int bin)
{
    plat::RECT r{};
    if (plat::HWND swatch = plat::GetDlgItem(dlg, kHdSwatch + bin)) {
        plat::GetWindowRect(swatch, &r);
        plat::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        plat::MapWindowPoints(nullptr, dlg, corners, 2);
        r = plat::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    return r;
}

// Each swatch's area is filled on the dialog itself; the swatch control is
// only a frame, so the fill shows through it.
void hd_paint_swatches(plat::HWND dlg)
{
    plat::HDC dc = plat::GetDC(dlg);
    for (int i = 0; i < 4; ++i) {
        const plat::RECT r = hd_swatch_rect(dlg, i);
        plat::HBRUSH brush = plat::CreateSolidBrush(clr_palette_color(hd_colour[i]));
        plat::FillRect(dc, &r, brush);
        plat::DeleteObject(brush);
    }
    plat::ReleaseDC(dlg, dc);
}

void hd_init(AppState* app, plat::HWND dlg)
{
    ui_window_center(dlg);
    plat::SetDlgItemText(dlg, kHdUnit, unit_name_cur(app));
    DrcState* st = drc_state(app);
    for (int i = 0; i < 4; ++i) {
        // Without a check state the boxes are filled from a default bin, so the dialog still
        // opens.
        const DrcHistoBin b = st ? st->bins[i] : DrcHistoBin{};
        plat::CheckDlgButton(dlg, kHdCheck + i, b.enabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        plat::SetDlgItemText(dlg, kHdMin + i, unit_format_db_cur_trimmed(app, b.min));
        plat::SetDlgItemText(dlg, kHdMax + i, unit_format_db_cur_trimmed(app, b.max));
        hd_colour[i] = b.colour;
    }
    plat::SetFocus(plat::GetDlgItem(dlg, kHdCheck));
}

// An edit left empty keeps the bin's value.
std::int32_t hd_read(AppState* app, plat::HWND dlg, int id, std::int32_t old)
{
    char text[80] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    if (std::string(text).find_first_not_of(" \t") == std::string::npos)
        return old;
    return unit_parse_to_db_cur(app, text);
}

// Sends one command per bin with its number, its on or off state, minimum, maximum and colour.
// Bins that are switched off are sent too, so their limits and colours are kept for later.
void hd_post(AppState* app, plat::HWND dlg)
{
    DrcState* st = drc_state(app);
    for (int i = 0; i < 4; ++i) {
        const DrcHistoBin b = st ? st->bins[i] : DrcHistoBin{};
        const int on = plat::IsDlgButtonChecked(dlg, kHdCheck + i) == plat::BST_CHECKED ? 1 : 0;
        cmd_macro_post(app, 10147, i, on, hd_read(app, dlg, kHdMin + i, b.min), hd_read(app, dlg, kHdMax + i, b.max),
                       hd_colour[i], "");  // drchisto_setdata@
    }
}

void hd_swatch_click(AppState* app, plat::HWND dlg, plat::LPARAM lp)
{
    const plat::POINT at{plat::GET_X_LPARAM(lp), plat::GET_Y_LPARAM(lp)};
    for (int i = 0; i < 4; ++i) {
        const plat::RECT r = hd_swatch_rect(dlg, i);
        if (!plat::PtInRect(&r, at))
            continue;
        const int chosen = clr_pick_dialog_plain(app, dlg, nullptr, "DRC Histo Colors");
        // A negative answer means that no colour was chosen; the old one stays and no repaint is
        // needed.
        if (chosen >= 0) {
            hd_colour[i] = chosen;
            hd_paint_swatches(dlg);
        }
        plat::SendMessage(dlg, plat::WM_NEXTDLGCTL, 0, 0);
        return;
    }
}

plat::LRESULT hd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        hd_init(app, dlg);
        return 0;
    case plat::WM_PAINT:
        // The default handling comes first because it erases the background and marks the window
        // as painted. Filling the swatches before it would let the erasing wipe them out, and
        // leaving it out would make WM_PAINT come again and again.
        plat::DefWindowProc(dlg, msg, wp, lp);
        hd_paint_swatches(dlg);
        return 1;
    case plat::WM_LBUTTONUP:
        hd_swatch_click(app, dlg, lp);
        return 1;
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kHdOk:
        case kHdRun:
            hd_post(app, dlg);
            // OK and Run both store the bins; the result 1 tells the caller of
            // drc_histo_dialog_open that Run was pressed.
            plat::EndDialog(dlg, plat::LOWORD(wp) == kHdRun ? 1 : 0);
            return 1;
        case kHdCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            return 1;
        // Enter sends IDOK, while the OK button has an id of its own. So Enter moves on to the
        // next control and does not close the dialog.
        case plat::IDOK:
            plat::SendMessage(dlg, plat::WM_NEXTDLGCTL, 0, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

// Does nothing while a macro runs, since the browser waits for a user. If one is already open no
// second is made; the call closes it when no violations remain, and returns 1 either way. With no
// violations and no browser it returns 0.
int cmd_find_drc(AppState* app)
{
    if (!app || br_macro(app))
        return 0;
    if (br.window) {
        if (drc_violations_count(app, 0) == 0)
            br_close(app);
        return 1;
    }
    if (drc_violations_count(app, 0) == 0)
        return 0;
    ui_error_browsers_close(app);
    plat::HWND dlg = ui_modeless_create(app->window ? app->window->instance : nullptr, "DRCProcess",
                                        app->window ? app->window->main : nullptr, br_proc);
    if (dlg)
        br.window = dlg;
    return dlg ? 1 : 0;
}

int drc_find_open(AppState* app) { return cmd_find_drc(app); }

int drc_browser_close(AppState* app)
{
    if (!app || !br.window)
        return 0;
    br_close(app);
    return 1;
}

plat::HWND drc_browser_window() { return br.window; }

int drc_show_violations(AppState* app)
{
    const std::int32_t* shown = app ? br_shown(app) : nullptr;
    return shown && *shown ? 1 : 0;
}

// Stores any nonzero flag as 1 and does nothing without settings. It does not redraw, so the
// caller has to, as drc_view_toggle does.
void drc_show_violations_set(AppState* app, int flag)
{
    if (app)
        if (std::int32_t* shown = br_shown(app))
            *shown = flag != 0 ? 1 : 0;
}

// the marks of the last check are the DRC violations: shown while the
// current editor's flag is set
int check_marks_shown(AppState* app) { return drc_show_violations(app); }

int cmd_view_drc(AppState* app) { return drc_view_toggle(app); }

int drc_view_toggle(AppState* app)
{
    if (!app)
        return 0;
    drc_show_violations_set(app, !drc_show_violations(app));
    ui_status_message(app, msg_status_text(kBrStatusMessage));
    ui_redraw_view(app);
    if (app->command)
        app->command->done = 1;
    return 1;
}

int drc_make_layer_dialog_open(AppState* app)
{
    if (!app)
        return 0;
    return int(plat::DialogBoxParam(nullptr, "DRCMakeLayer", app->window ? app->window->main : nullptr, ml_proc, 0));
}

int drc_histo_dialog_open(AppState* app)
{
    if (!app)
        return 0;
    // DialogBoxParam gives -1 when the dialog cannot be made; comparing with 1 turns that into 0,
    // the same answer as OK or Cancel.
    return plat::DialogBoxParam(nullptr, "DRCHISTO_DLG", app->window ? app->window->main : nullptr, hd_proc, 0) == 1
               ? 1
               : 0;
}
