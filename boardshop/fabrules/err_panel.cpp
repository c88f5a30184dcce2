// The error control panel: a modeless window browsing one error list. The
// user picks an owner (layer or composite) with live findings, steps through
// them or views them all, and deletes or restores them; each step zooms the
// view to the finding and highlights it.
#include "fabrules/fabrules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Runs a modeless window over the current error list. err_show_panel chooses the list and creates
// the dialog, whose initialisation fills the owner box and shows one owner; ep_command then turns
// buttons and selections into changes of head->current or of deleted marks, and sets the controls
// to suit. The panel is either in overview, with current null, or standing on one finding;
// ep_overview and ep_stepping set the buttons for these two states. Deleting merely marks entries,
// so it can be undone until the owner changes or the panel closes, when they are purged.
enum : int {
    kEpOwners = 2001,
    kEpFirst = 2002,
    kEpLast = 2003,
    kEpNext = 2004,
    kEpPrev = 2005,
    kEpAll = 2006,
    kEpFindings = 2007,
    kEpFix = 2008,
    kEpDeleteFix = 2009,
    kEpUnfixable = 2010,
    kEpDelCurrent = 2011,
    kEpDeleteAll = 2012,
    kEpUndelCurrent = 2013,
    kEpUndeleteAll = 2014,
    kEpClose = 2015,
};

// The text in all is the first row of the findings box; title and empty make up the message shown
// when the list has no owner to browse.
struct ErrListTexts {
    const char* all;
    const char* title;
    const char* empty;
};

// Rows are picked by list index, so their order must match the lists. The last list has no row,
// and err_show_panel refuses its index.
const ErrListTexts kEpTexts[kErrListCount - 1] = {
    {"All Acid Traps", "Acid Trap Warning", "No Acid Traps on any layer!  Has Acid Trap Detection been run?"},
    {"All Slivers", "Sliver Warning", "No Slivers on any layer!  Has Sliver Detection been run?"},
    {"All Solder Bridges", "Solder Bridge Warning", "No Solder Bridges on any layer!  Has Mask Coverage been run?"},
    {"All Compare Errors", "Layer Compare Warning",
     "No Layer Compare errors on any layer!  Has Layer Compare been run?"},
    {"All Thermal Conflicts", "Thermal Conflict Warning",
     "No Thermal conflict errors on any layer!  Has Thermal Conflict been run?"},
    {"All Drill Errors", "Drill Error Warning", "No drill errors on any layer!  Has Check Drill been run?"},
    {"All Mill Errors", "Mill Error Warning", "No mill errors on any layer!  Has Check Mill been run?"},
    {"All Silkscreen errors", "Silkscreen check Warning",
     "No Silkscreen errors on any layer!  Has Silk to Solder spacing been run?"},
    {"All Solder Mask errors", "Solder Mask check Warning",
     "No Solder Mask errors on any layer!  Has Solder Mask to Trace spacing been run?"},
    {"All Part to Part errors", "Part to Part check Warning",
     "No Part to Part errors on any layer!  Has Part to Part spacing been run?"},
    {"All Pin Hole errors", "Pin Hole Warning", "No Pin Hole errors on any layer!  Has Pin Hole Detection been run?"},
};

// Panel state: one window per list, and of the panel open (one at a time in
// practice) the finding stood on, the position of the "Deleted" line and the
// number of layer lines in the owner list.
HWND g_ep_windows[kErrListCount];
// 0 in overview. Numbers given by err_add start at 1, so 0 matches none of them and the next
// selection counts as a change.
int g_ep_number = 0;
int g_ep_deleted_at = -1;
int g_ep_layer_lines = 0;
// ep_init runs inside CreateDialogParam, which still returns a window after it, so this flag tells
// err_show_panel to give that window up.
int g_ep_empty = 0;   // set by the opening when the list had no owner

// The helpers below work on the current list, so err_set_list has to come before the dialog is
// created.
int ep_list() { return err_current_index(); }

ErrorListHead* ep_head() { return err_list_head(ep_list()); }

int ep_live_count(void* owner)
{
    ErrorListHead* head = ep_head();
    int n = 0;
    if (head && head->first) {
        ErrorRec* e = head->first;
        do {
            n += !e->deleted && e->owner == owner ? 1 : 0;
            e = e->next;
        } while (e != head->first);
    }
    return n;
}

// The owner's live entry with that number, null when none.
ErrorRec* ep_entry(void* owner, int number)
{
    ErrorListHead* head = ep_head();
    if (!head || !head->first)
        return nullptr;
    ErrorRec* e = head->first;
    do {
        if (!e->deleted && e->owner == owner && e->number == number)
            return e;
        e = e->next;
    } while (e != head->first);
    return nullptr;
}

void ep_show(HWND dlg, int id, bool visible, bool enabled)
{
    HWND w = GetDlgItem(dlg, id);
    ShowWindow(w, visible ? SW_SHOW : SW_HIDE);
    // Hiding alone would leave the control enabled, and an enabled hidden control can still answer
    // its keyboard mnemonic.
    EnableWindow(w, enabled ? TRUE : FALSE);
}

// Exactly one of the four delete buttons shows.
void ep_delete_button(HWND dlg, int visible_id)
{
    // Relies on the four ids being consecutive, 2011 to 2014. ep_overview and ep_stepping choose a
    // plain delete button, so a caller that wants an undelete button must call this after them.
    for (int id = kEpDelCurrent; id <= kEpUndeleteAll; ++id)
        ep_show(dlg, id, id == visible_id, id == visible_id);
}

void ep_fix_buttons(AppState* app, HWND dlg)
{
    ErrorListHead* head = ep_head();
    if (head && head->current)
        err_refresh_fix_states(app, head);
    for (int id = kEpFix; id <= kEpUnfixable; ++id)
        ep_show(dlg, id, false, false);
}

const char* ep_finding_line(AppState* app, const ErrorRec* e, char* line, int size)
{
    // The sum is taken in 64 bits, since two large coordinates can pass 32 bits before the
    // halving.
    std::int32_t cx = std::int32_t((std::int64_t(e->min_x) + e->max_x) / 2);
    std::int32_t cy = std::int32_t((std::int64_t(e->min_y) + e->max_y) / 2);
    // unit codes: 0 mils, 1 millimetres, 2 inches
    int unit = app->settings && app->settings->unit_system == 0 ? 2 : 1;
    // The line must begin with the number and a colon, because ep_line_number reads the number
    // back from this text to find the entry.
    std::snprintf(line, size, "%d: %s", e->number, unit_format_xy(cx, cy, unit, 1000));
    return line;
}

int ep_line_number(const char* text)
{
    // A row such as "12: ..." gives 12, as std::atoi stops at the colon. The row for all findings
    // and the word "Deleted" have no colon and give 0.
    return std::strchr(text, ':') ? std::atoi(text) : 0;
}

// The position of the finding's line in the findings list, -1 when absent.
int ep_find_line(HWND dlg, int number)
{
    int n = int(SendDlgItemMessage(dlg, kEpFindings, CB_GETCOUNT, 0, 0));
    char text[128];
    // Row 0 stands for all findings, so the search starts at 1. A row that now reads "Deleted" is
    // not found by its old number.
    for (int i = 1; i < n; ++i) {
        SendDlgItemMessage(dlg, kEpFindings, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        if (ep_line_number(text) == number)
            return i;
    }
    return -1;
}

// Next and previous need a current finding to start from, so in overview first and last take their
// place. Last needs two findings, as with one it would lead to the same place as first.
void ep_overview(AppState* app, HWND dlg, int n)
{
    ep_show(dlg, kEpNext, false, false);
    ep_show(dlg, kEpPrev, false, false);
    ep_show(dlg, kEpFirst, true, n >= 1);
    ep_show(dlg, kEpLast, true, n >= 2);
    ep_show(dlg, kEpAll, true, n > 0);
    ep_delete_button(dlg, kEpDeleteAll);
    SendDlgItemMessage(dlg, kEpFindings, CB_SETCURSEL, 0, 0);
    ep_fix_buttons(app, dlg);
}

void ep_stepping(AppState* app, HWND dlg, int number, int n)
{
    ep_show(dlg, kEpFirst, false, false);
    ep_show(dlg, kEpLast, false, false);
    ep_show(dlg, kEpNext, true, n >= 2);
    ep_show(dlg, kEpPrev, true, n >= 2);
    ep_show(dlg, kEpAll, true, n >= 1);
    int at = 0;
    if (n >= 1) {
        at = ep_find_line(dlg, number);
        // A finding without a row falls back to row 0 rather than to an empty selection.
        if (at < 0)
            at = 0;
    }
    SendDlgItemMessage(dlg, kEpFindings, CB_SETCURSEL, WPARAM(at), 0);
    ep_delete_button(dlg, kEpDelCurrent);
    ep_fix_buttons(app, dlg);
}

// In these lists the detail value yields the second layer involved in the finding; -1 means there
// is no layer to pair.
int ep_pair_layer(int list, std::int32_t detail)
{
    switch (list) {
    case 2: return bridge_pair_layer(detail);
    case 3: return compare_pair_layer(detail);
    case 7:
    case 8: return layer_check_pair_layer(detail);
    default: return -1;
    }
}

void ep_follow(AppState* app, void* owner)
{
    ErrorListHead* head = ep_head();
    int paired = -1;
    // The pair comes from the owner's first live finding alone; later findings paired with another
    // layer do not change it.
    for (ErrorRec* e = head->first; e && paired < 0;) {
        if (!e->deleted && e->owner == owner) {
            paired = ep_pair_layer(ep_list(), e->detail);
            break;
        }
        e = e->next;
        if (e == head->first)
            break;
    }
    if (err_owner_composite(app, owner)) {
        app->settings->composite_id = comp_number(static_cast<Composite*>(owner));
        app->settings->composite_view = 1;
        comp_view_apply(app);
        ui_toolbar_refresh_composites(app);
        return;
    }
    composite_view_off(app);
    auto* layer = static_cast<LayerRec*>(owner);
    if (paired >= 0)
        lyr_set_top(app, paired);
    // The other layers go to status 1, then the owner and its pair to 0, the status ep_fill_owners
    // takes as on.
    for (LayerRec* l = lyr_first(app->lists[0]); l; l = lyr_next(l))
        if (l != layer && l->number != paired)
            lyr_change_status(l, 1);
    lyr_change_status(layer, 0);
    // The finding may name a layer that does not exist, so the lookup can come back null.
    if (LayerRec* pair = paired >= 0 ? lyr_find_existing(app->lists[0], paired) : nullptr)
        lyr_change_status(pair, 0);
    lyr_make_current(app, layer->number);
    lyr_bar_redraw(app);
}

void ep_show_owner(AppState* app, HWND dlg, void* owner)
{
    ErrorListHead* head = ep_head();
    ep_follow(app, owner);
    SendDlgItemMessage(dlg, kEpFindings, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dlg, kEpFindings, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kEpTexts[ep_list()].all));
    if (head->first) {
        ErrorRec* e = head->first;
        char line[128];
        do {
            if (!e->deleted && e->owner == owner)
                SendDlgItemMessage(dlg, kEpFindings, CB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(ep_finding_line(app, e, line, sizeof line)));
            e = e->next;
        } while (e != head->first);
    }
    SendDlgItemMessage(dlg, kEpFindings, CB_SETCURSEL, 0, 0);
    // Must be set before err_zoom_owner, which reads it to choose the findings to frame. The null
    // current makes the highlight cover the owner's live findings together.
    head->shown_owner = owner;
    head->current = nullptr;
    err_zoom_owner(app);
    ep_overview(app, dlg, ep_live_count(owner));
}

// The owner of a line of the owner list: a layer before the composite lines.
void* ep_owner_of_line(AppState* app, HWND dlg, int at)
{
    char text[128] = {};
    if (at < 0 || SendDlgItemMessage(dlg, kEpOwners, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text)) < 0)
        return nullptr;
    // Skips the label's first character, reads the number after it and subtracts 1: a label
    // beginning "L3" gives 2.
    int number = std::atoi(text + (text[0] ? 1 : 0)) - 1;
    // The text yields just a number, so the row's position decides between layer and composite.
    // This relies on ep_fill_owners having counted the layer rows.
    if (at >= g_ep_layer_lines)
        return comp_find(comp_list(app), number);
    return lyr_find_existing(app->lists[0], number);
}

// Adds the layers, then the composites, that have live findings, and returns the selected row or
// -1 when there are none. Rows are counted while adding, so the box must keep insertion order:
// with two layers and one composite, g_ep_layer_lines is 2 and the composite is row 2.
int ep_fill_owners(AppState* app, HWND dlg)
{
    SendDlgItemMessage(dlg, kEpOwners, CB_RESETCONTENT, 0, 0);
    char label[128];
    int lines = 0, preselect = -1;
    int current_composite = -1, current_layer = -1, first_on = -1, first_layer = -1, first_composite = -1;
    for (LayerRec* l = lyr_first(app->lists[0]); l; l = lyr_next(l)) {
        if (!ep_live_count(l))
            continue;
        lyr_label(l, label);
        SendDlgItemMessage(dlg, kEpOwners, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        if (first_layer < 0)
            first_layer = lines;
        if (first_on < 0 && l->status == 0)
            first_on = lines;
        if (l == lyr_current_id(app))
            current_layer = lines;
        ++lines;
    }
    g_ep_layer_lines = lines;
    for (Composite* c = comp_first(app); c; c = comp_next(c)) {
        if (!ep_live_count(c))
            continue;
        comp_label(c, label);
        SendDlgItemMessage(dlg, kEpOwners, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        if (first_composite < 0)
            first_composite = lines;
        if (comp_number(c) == app->settings->composite_id)
            current_composite = lines;
        ++lines;
    }
    if (lines == 0)
        return -1;
    // Prefers the composite on view, then the current layer, then the first layer that is on.
    // Failing these it takes the first layer listed, then the current composite, then the first
    // composite; with at least one row, one of them is set.
    if (comp_view_active(app) && current_composite >= 0)
        preselect = current_composite;
    else if (current_layer >= 0)
        preselect = current_layer;
    else if (first_on >= 0)
        preselect = first_on;
    else if (first_layer >= 0)
        preselect = first_layer;
    else if (current_composite >= 0)
        preselect = current_composite;
    else
        preselect = first_composite;
    SendDlgItemMessage(dlg, kEpOwners, CB_SETCURSEL, WPARAM(preselect), 0);
    return preselect;
}

void ep_init(AppState* app, HWND dlg)
{
    ui_place_top_right(app, dlg);
    int at = ep_fill_owners(app, dlg);
    // Leaves before head->shown is set, so a list with nothing to browse is not treated as shown
    // by err_toggle_highlight.
    if (at < 0) {
        const ErrListTexts& t = kEpTexts[ep_list()];
        ui_message_box_style(app, t.empty, t.title, MB_OK | MB_ICONEXCLAMATION);
        g_ep_empty = 1;
        return;
    }
    ErrorListHead* head = ep_head();
    err_refresh_fix_states(app, head);
    head->shown = 1;
    g_ep_number = 0;
    g_ep_deleted_at = -1;
    ep_show_owner(app, dlg, ep_owner_of_line(app, dlg, at));
}

void ep_redraw(AppState* app) { ui_redraw_view(app); }

// Makes the entry current, zooms to it and sets the stepping state.
void ep_stand_on(AppState* app, HWND dlg, ErrorRec* e)
{
    ErrorListHead* head = ep_head();
    // A null entry keeps the old number and just sets the buttons, as can happen when first or
    // last finds nothing live.
    if (e) {
        head->current = e;
        g_ep_number = e->number;
        Box b{e->min_x, e->max_y, e->max_x, e->min_y};
        err_zoom_to(app, &b);
    }
    ep_stepping(app, dlg, g_ep_number, ep_live_count(head->shown_owner));
}

void ep_all(AppState* app, HWND dlg)
{
    ErrorListHead* head = ep_head();
    head->current = nullptr;
    err_zoom_owner(app);
    ep_overview(app, dlg, ep_live_count(head->shown_owner));
    g_ep_number = 0;
}

// Marks or unmarks every entry of the shown owner, so undeleting also brings back findings deleted
// singly before. Nothing is freed here.
void ep_set_all_deleted(AppState* app, HWND dlg, int deleted)
{
    ErrorListHead* head = ep_head();
    if (head->first) {
        ErrorRec* e = head->first;
        do {
            if (e->owner == head->shown_owner)
                e->deleted = deleted;
            e = e->next;
        } while (e != head->first);
    }
    head->current = nullptr;
    ep_redraw(app);
    ep_overview(app, dlg, ep_live_count(head->shown_owner));
    ep_delete_button(dlg, deleted ? kEpUndeleteAll : kEpDeleteAll);
    // The rows stay in the box after a delete-all, so it is disabled while they stand for deleted
    // entries.
    EnableWindow(GetDlgItem(dlg, kEpFindings), deleted ? FALSE : TRUE);
}

int ep_close(AppState* app, int index);

// Cases that break hand the focus back to the main window at the end. Those that return leave it
// alone; for closing, ep_close has already moved it.
void ep_command(AppState* app, HWND dlg, int id, int code)
{
    ErrorListHead* head = ep_head();
    if (!head)
        return;
    // The goto calls need a box to fill, but the steps after them take the finding from
    // head->current.
    Box b{};
    switch (id) {
    case kEpOwners: {
        if (code != CBN_SELCHANGE)
            return;
        int at = int(SendDlgItemMessage(dlg, kEpOwners, CB_GETCURSEL, 0, 0));
        void* owner = ep_owner_of_line(app, dlg, at);
        if (owner && owner != head->shown_owner) {
            head->current = nullptr;
            // From here the old owner's deleted findings can no longer be undeleted in the panel:
            // the purge frees them.
            err_purge_deleted(app, ep_list());
            ep_delete_button(dlg, kEpDeleteAll);
            // A delete-all on the previous owner may have left the findings box disabled.
            EnableWindow(GetDlgItem(dlg, kEpFindings), TRUE);
            ep_show_owner(app, dlg, owner);
            ep_redraw(app);
        }
        g_ep_number = 0;
        break;
    }
    case kEpFirst:
    case kEpLast:
        if (id == kEpFirst)
            err_goto_first(&b, head->shown_owner);
        else
            err_goto_last(&b, head->shown_owner);
        ep_redraw(app);
        ep_stand_on(app, dlg, head->current);
        break;
    case kEpNext:
    case kEpPrev:
        if (id == kEpNext)
            err_goto_next(&b);
        else
            err_goto_prev(&b);
        ep_redraw(app);
        ep_stand_on(app, dlg, head->current);
        break;
    case kEpAll:
        ep_all(app, dlg);
        ep_redraw(app);
        break;
    case kEpFindings: {
        if (code != CBN_SELCHANGE)
            return;
        int at = int(SendDlgItemMessage(dlg, kEpFindings, CB_GETCURSEL, 0, 0));
        if (at == 0) {
            ep_all(app, dlg);
            ep_redraw(app);
            break;
        }
        if (at < 0)
            break;
        char text[128] = {};
        SendDlgItemMessage(dlg, kEpFindings, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
        if (std::strcmp(text, "Deleted") == 0) {
            // A "Deleted" row cannot be stood on. The selection goes back to the current finding's
            // row, or to row 0 when there is none or it is deleted. CB_SETCURSEL sends no
            // CBN_SELCHANGE, so this does not lead back here.
            int back = head->current && !head->current->deleted ? ep_find_line(dlg, head->current->number) : 0;
            SendDlgItemMessage(dlg, kEpFindings, CB_SETCURSEL, WPARAM(back < 0 ? 0 : back), 0);
            break;
        }
        int number = ep_line_number(text);
        // Choosing the finding already stood on does not zoom the view again.
        if (number != g_ep_number) {
            if (ErrorRec* e = ep_entry(head->shown_owner, number)) {
                head->current = e;
                ep_redraw(app);
                ep_stand_on(app, dlg, e);
            }
        }
        break;
    }
    case kEpDelCurrent: {
        ErrorRec* e = head->current;
        if (!e || e->deleted)
            break;
        // The row is looked up while its text still holds the number; after the swap below it
        // reads "Deleted".
        int at = ep_find_line(dlg, e->number);
        // head->current stays on the marked entry, which is how undelete finds it again.
        e->deleted = 1;
        ep_redraw(app);
        ep_stepping(app, dlg, g_ep_number, ep_live_count(head->shown_owner));
        ep_delete_button(dlg, kEpUndelCurrent);
        if (at > 0) {
            // A combo box has no message to rewrite a row, so it is removed and a new one inserted
            // at the same position. The other rows keep theirs, and the selection is set again.
            SendDlgItemMessage(dlg, kEpFindings, CB_DELETESTRING, WPARAM(at), 0);
            SendDlgItemMessage(dlg, kEpFindings, CB_INSERTSTRING, WPARAM(at), reinterpret_cast<LPARAM>("Deleted"));
            SendDlgItemMessage(dlg, kEpFindings, CB_SETCURSEL, WPARAM(at), 0);
        }
        g_ep_deleted_at = at;
        break;
    }
    case kEpDeleteAll:
        ep_set_all_deleted(app, dlg, 1);
        break;
    case kEpUndelCurrent: {
        ErrorRec* e = head->current;
        if (!e)
            break;
        e->deleted = 0;
        ep_redraw(app);
        ep_stepping(app, dlg, g_ep_number, ep_live_count(head->shown_owner));
        ep_delete_button(dlg, kEpDelCurrent);
        // The row's text no longer holds the number, so the remembered position is used to put the
        // finding's line back. A value of -1 means no row was swapped.
        if (g_ep_deleted_at > 0) {
            char line[128];
            SendDlgItemMessage(dlg, kEpFindings, CB_DELETESTRING, WPARAM(g_ep_deleted_at), 0);
            SendDlgItemMessage(dlg, kEpFindings, CB_INSERTSTRING, WPARAM(g_ep_deleted_at),
                               reinterpret_cast<LPARAM>(ep_finding_line(app, e, line, sizeof line)));
            SendDlgItemMessage(dlg, kEpFindings, CB_SETCURSEL, WPARAM(g_ep_deleted_at), 0);
        }
        g_ep_deleted_at = -1;
        break;
    }
    case kEpUndeleteAll:
        ep_set_all_deleted(app, dlg, 0);
        break;
    case kEpClose:
        ep_close(app, ep_list());
        return;
    default:
        return;
    }
    if (app->window && app->window->main)
        SetFocus(app->window->main);
}

// Ends a list's panel: highlight off, deleted findings purged, the window
// gone. The current list index stays.
int ep_close(AppState* app, int index)
{
    ErrorListHead* head = err_list_head(index);
    if (!head || !g_ep_windows[index])
        return 0;
    // The highlight goes first, because err_toggle_highlight still needs shown and current as they
    // were; both are reset below.
    if (head->shown)
        err_toggle_highlight(app);
    head->current = nullptr;
    err_purge_deleted(app, index);
    head->shown = 0;
    HWND dlg = g_ep_windows[index];
    // The handle is dropped before DestroyWindow, so a call arriving during the destruction finds
    // this panel closed already.
    g_ep_windows[index] = nullptr;
    ui_modeless_unregister(dlg);
    DestroyWindow(dlg);
    ui_redraw_view(app);
    if (app->window && app->window->main)
        SetFocus(app->window->main);
    return 1;
}

LRESULT err_panel_dialog(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    if (!app)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        ep_init(app, dlg);
        return TRUE;
    case WM_COMMAND:
        ep_command(app, dlg, LOWORD(wp), HIWORD(wp));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int err_show_panel(AppState* app, int index)
{
    // Refused while a macro plays, for an index without texts, and when this list's panel is
    // already open.
    if (!app || (app->command && app->command->macro_running) || index < 0 || index >= kErrListCount - 1
        || g_ep_windows[index])
        return 0;
    ui_error_browsers_close(app);
    // Must come before the creation: WM_INITDIALOG arrives inside CreateDialogParam, and ep_init
    // reads the current list.
    err_set_list(index);
    g_ep_empty = 0;
    // The handle is kept before the dialog opens so that the opening's
    // close of an empty list finds it.
    HWND dlg = CreateDialogParam(app->window->instance, "ERRORCONTROLPANEL", app->window->main, err_panel_dialog, 0);
    if (!dlg)
        return 0;
    // The handle is not in g_ep_windows at this point, so ep_close would not find it and the
    // dialog is destroyed directly.
    if (g_ep_empty) {
        DestroyWindow(dlg);
        err_clear_current_index();
        return 0;
    }
    g_ep_windows[index] = dlg;
    ui_modeless_register(dlg, err_panel_dialog, "ErrorControlPanel");
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (app->window->main)
        SetFocus(app->window->main);
    return 1;
}

// The panel's own close button leaves the current index in place; this call also clears it once
// the panel is gone. With no open panel it returns 0 and the index stays.
int err_close_panel(AppState* app)
{
    int index = err_current_index();
    if (!app || !ep_close(app, index))
        return 0;
    err_clear_current_index();
    return 1;
}

void* err_panel_window(int index)
{
    return index >= 0 && index < kErrListCount ? g_ep_windows[index] : nullptr;
}

// Drops the handle without destroying the window; err_free_all calls it for each list after asking
// the browsers to close.
void err_panel_forget(int index)
{
    if (index >= 0 && index < kErrListCount)
        g_ep_windows[index] = nullptr;
}

// The journal hooks call this after changing a fix state. It does nothing when that list has no
// open panel.
void err_panel_refresh_fix(AppState* app, int index)
{
    HWND dlg = static_cast<HWND>(err_panel_window(index));
    if (dlg)
        ep_fix_buttons(app, dlg);
}
