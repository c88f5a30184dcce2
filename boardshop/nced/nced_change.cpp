// The NC change commands' frame (Change Drill Hit, Mill Tab, Compensation,
// Pilot Holes, Tool): the selection engine on the current NC layer, then the
// command's small dialog, which posts one macro command that changes every
// selected object as one undo step. Also the pick-filter classes the NC
// property and change commands share.
#include <cstdio>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"
#include "nced/nced_dlg_util.h"
#include "nced/nced_select_engine.h"

using namespace plat;

namespace {

// 1536 sets bits 9 and 10 and 511 sets bits 0 to 8, so the two edit class masks share no bit;
// 0x3FF sets ten bits, one for each row of kChClasses.
constexpr int kChNcLayerType = 21;
constexpr int kChEditClassNcOnly = 1536, kChEditClassDefault = 511, kChClassesAll = 0x3FF;
constexpr int kChToolAny = 1;
// Count of empty picks in a row at which the user is told why nothing gets selected; the picks
// before it pass in silence.
constexpr int kChEmptyPicksTold = 4;

// Object kinds of the ten NC path classes, by bit of the session's path
// mask; group 1 needs the Mill switch, 2 the Drill switch.
struct ChClass {
    unsigned bit;
    int object_kind;
    int group;
};
constexpr ChClass kChClasses[] = {
    {kNcPathMill, 46, 1},         {kNcPathMilledSlot, 47, 1},    {kNcPathMilledCircle, 48, 1},
    {kNcPathPlatedDrill, 49, 2},  {kNcPathUnplatedDrill, 50, 2}, {kNcPathDrilledText, 51, 2},
    {kNcPathDrilledSlot, 52, 2},  {kNcPathDrilledCircle, 53, 2}, {kNcPathOptionalStop, 54, 0},
    {kNcPathOperatorMsg, 55, 0},
};

// The values index kChSpecs and g_ch_run, so the order here must match the rows of kChSpecs;
// kChCommands stays last because it sizes both arrays.
enum ChCommand { kChDrillHit, kChMillTab, kChCompensation, kChPilotHoles, kChTool, kChCommands };

struct ChSpec {
    int id;
    const char* select_caption;  // the selection engine's prompt
    const char* message_caption;
};
constexpr ChSpec kChSpecs[kChCommands] = {
    {1204, "Chg Drill", "NC Change Drill Hit"},
    {1205, "Chg Tab", "NC Change Mill Tab"},
    {1260, "Chg Comp", "NC Change Compensation"},
    {1261, "Chg PH", "NC Change Pilot Holes"},
    {1262, "Chg Tool", "Change Path Tool"},
};

// What each command keeps for the program run.
struct ChRun {
    // Owned by the run: made at kEventStart and freed in ch_end or at the next start. Null means
    // no run is active, and ch_command then ignores events.
    SelectionFilter* filter = nullptr;
    // Only compared with the current layer at resume and not dereferenced, so it does no harm if
    // the layer goes away while the command is suspended.
    LayerRec* suspended_layer = nullptr;
    int empty_picks = 0;
};
ChRun g_ch_run[kChCommands];
// The values last confirmed with OK. The dialogs open on them and Cancel leaves them alone, so a
// repeated change starts from the previous choice.
int g_ch_comp_mode = 0, g_ch_comp_index = 0, g_ch_pilot_tool = 0, g_ch_path_tool = 0;

// Gives null both when there is no current layer and when the current one is of another type, so
// callers need only one test.
LayerRec* ch_nc_layer(AppState* app)
{
    LayerRec* layer = nced_current_layer(app);
    return layer && lyr_type(layer) == kChNcLayerType ? layer : nullptr;
}

// every NC data layer of the design in the filter; false when there is none
bool ch_all_nc_layers(AppState* app, SelectionFilter* f)
{
    // Clearing all layers first makes repeated calls safe: layers that no longer qualify do not
    // stay set from an earlier event.
    edit_filter_reset_layers(app, f, 0);
    bool any = false;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == kChNcLayerType) {
            edit_filter_set_layer(app, f, l, 1);
            any = true;
        }
    return any;
}

// Sets the filter up from scratch for one command. ch_command calls it at the start and again
// before later events reach the engine, so a changed active layer, path mask or filter text takes
// effect at the next event. Every branch therefore has to clear what it does not want before
// setting what it does.
void ch_filter_setup(AppState* app, ChCommand which, SelectionFilter* f)
{
    edit_filter_range_reset(f);
    if (which == kChMillTab)
        ch_all_nc_layers(app, f);
    else
        nced_filter_current_layer(app, f);
    switch (which) {
    case kChMillTab:
        edit_filter_set_all_kinds(app, f, 0);
        f->kinds[56] = 1;
        edit_filter_set_kind(app, f, 59, 1);
        edit_filter_set_all_tabs(app, f, 1);
        // A non-zero result empties the session's text, so the same text is not parsed again when
        // the next event rebuilds the filter.
        if (edit_filter_parse_tabs(app, f, app->session->filter_texts[2]) != 0)
            app->session->filter_texts[2][0] = 0;
        break;
    case kChDrillHit:
        edit_filter_set_all_kinds(app, f, 0);
        f->kinds[56] = 1;
        edit_filter_set_kind(app, f, 66, 1);
        edit_filter_set_all_tools(app, f, 1);
        if (edit_filter_parse_tools(app, f, app->session->filter_texts[1]) != 0)
            app->session->filter_texts[1][0] = 0;
        break;
    case kChCompensation:
        edit_filter_set_all_kinds(app, f, 0);
        f->kinds[45] = 1;
        edit_filter_set_kind(app, f, 46, 1);
        break;
    case kChPilotHoles: {
        edit_filter_set_all_kinds(app, f, 0);
        f->kinds[45] = 1;
        // Only the mill group is offered, and each kind follows its own bit in the path mask. The
        // Mill switch in kind_masks[0] is not consulted here, unlike in nced_filter_path_classes.
        const int mask = app->session->kind_masks[1];
        for (const ChClass& c : kChClasses)
            if (c.group == 1)
                edit_filter_set_kind(app, f, c.object_kind, (mask & int(c.bit)) ? 1 : 0);
        break;
    }
    default:
        // The tool change leaves out the optional stop and operator message classes, so eight of
        // the ten classes can be picked, subject to the session's masks and switches.
        nced_filter_path_classes(app, f, kChClassesAll & ~unsigned(kNcPathOptionalStop | kNcPathOperatorMsg));
        break;
    }
}

// Sets the class switches to the given mask, opens the path mask fully and empties the tool and
// tab filter texts. The Tool command calls it at its start and ch_end calls it for every command,
// so no restriction made during a run lasts beyond it.
void ch_session_classes(AppState* app, int classes)
{
    SessionState* ss = app->session;
    ss->kind_masks[0] = classes;
    ss->kind_masks[1] = kChClassesAll;
    ss->filter_texts[1][0] = 0;
    ss->filter_texts[2][0] = 0;
}

void ch_toolbar(AppState* app, ChCommand which)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, 7.0 / 12.0);
    if (which == kChTool)
        for (int id : {1193, 1194})
            ui_toolbar_add(app, id);
    for (int id : {1128, 1153})
        ui_toolbar_add(app, id);
    ui_toolbar_arrange(app);
    if (which == kChTool)
        ui_toolbar_show_edit_switches(app);
}

// The one way out of a run. The filter pointer is set to null after the free because ch_command
// tests it before using the filter, and the next start hands it to edit_filter_free again.
void ch_end(AppState* app, ChCommand which)
{
    ChRun& run = g_ch_run[which];
    nced_selection_drop(app);
    edit_filter_free(app, run.filter);
    run.filter = nullptr;
    ch_session_classes(app, kChEditClassDefault);
    nced_tool_filter_begin(app, nc_add_settings(app), kChToolAny);
    ui_toolbar_build(app);
    app->command->done = 1;
}

// The first selected reference's layer and path.
bool ch_first_selected(AppState* app, LayerRec** layer, NcPath** path)
{
    auto* ref = static_cast<ItemRef*>(app->selection ? app->selection->first : nullptr);
    // On failure the out parameters are not written, so callers must test the result before using
    // them.
    if (!ref || !ref_nc_path(ref))
        return false;
    *layer = static_cast<LayerRec*>(ref->w1);
    *path = ref_nc_path(ref);
    return true;
}

// ---- the three small dialogs ------------------------------------------------------------

struct ChDialog {
    AppState* app = nullptr;
    NcToolTable* table = nullptr;
    // Filled by ch_dialog from the selection: kinds 1 and 5 together give 0x22. It decides which
    // tools the path tool dialog lists.
    unsigned kinds = 0;  // the path kinds selected, as bits (1 << kind)
};
// Shared by the dialog procedures, which get no context pointer of their own. One instance is
// enough because the dialogs are modal, and ch_dialog refills it before each one opens.
ChDialog g_ch_dlg;

constexpr int kChOk = 1021, kChCancel = 1022;

// Only mill kinds selected: the mill list; only drill kinds: the drill
// list; a mixture or nothing: Either tools.
int ch_tool_list_of(unsigned kinds)
{
    // The test for zero comes first because an empty set has no bit outside the mill mask either
    // and would otherwise count as mill only.
    if (kinds && !(kinds & ~kNcedMillKinds))
        return kNcedListMill;
    if (kinds && !(kinds & ~kNcedDrillKinds))
        return kNcedListDrill;
    return kNcedListEither;
}

// The index control is of use only with a side chosen, so it is enabled when 1006 or 1007 is
// checked and disabled for 1005. It runs at opening and again on each click of the three buttons.
void ch_comp_show(HWND dlg)
{
    const int right = IsDlgButtonChecked(dlg, 1006) == BST_CHECKED, left = IsDlgButtonChecked(dlg, 1007) == BST_CHECKED;
    nced_comp_index_enable(dlg, g_ch_dlg.table, right || left);
}

LRESULT ch_comp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        // Mode 2 is button 1006, mode 1 is 1007 and anything else is 1005. The OK branch reads the
        // buttons back by the same mapping, so the two must be changed together.
        CheckDlgButton(dlg, g_ch_comp_mode == 2 ? 1006 : g_ch_comp_mode == 1 ? 1007 : 1005, BST_CHECKED);
        nced_comp_index_fill(g_ch_dlg.app, dlg, g_ch_dlg.table, g_ch_comp_index);
        ch_comp_show(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 1005:
        case 1006:
        case 1007:
            ch_comp_show(dlg);
            return TRUE;
        case kChOk:
        // The dialog manager sends IDOK for Enter when there is no default button, and IDCANCEL
        // for Esc, so both are handled beside the template's own button ids.
        case IDOK: {
            g_ch_comp_mode = IsDlgButtonChecked(dlg, 1006) == BST_CHECKED   ? 2
                             : IsDlgButtonChecked(dlg, 1007) == BST_CHECKED ? 1
                                                                            : 0;
            g_ch_comp_index = nced_comp_index_read(dlg, g_ch_dlg.table);
            // The dialog changes no path itself; it posts the command with mode and index as
            // arguments. The change then runs on the selection, which is why the result 1 must
            // keep the selection alive.
            cmd_macro_post(g_ch_dlg.app, 10885, g_ch_comp_mode, g_ch_comp_index, 0, 0, 0, nullptr);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case kChCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT ch_tool_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // lp at WM_INITDIALOG: 1 the pilot-hole dialog, 0 the path tool dialog
    static int pilot = 0;
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        // Only WM_INITDIALOG carries the argument of DialogBoxParam in lp; for later messages lp
        // means something else. The choice is therefore kept in the static for the OK branch,
        // which works while only one of these dialogs is open at a time.
        pilot = int(lp);
        if (pilot) {
            nced_tool_list_fill(g_ch_dlg.app, dlg, 1004, g_ch_dlg.table, kNcedListPilot, g_ch_pilot_tool);
            return TRUE;
        }
        // The list depends on what is selected: mill tools for mill paths only, drill tools for
        // drill paths only, otherwise tools usable for either.
        nced_tool_list_fill(g_ch_dlg.app, dlg, 1001, g_ch_dlg.table, ch_tool_list_of(g_ch_dlg.kinds),
                            g_ch_path_tool);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kChOk:
        case IDOK:
            if (pilot) {
                g_ch_pilot_tool = nced_tool_list_read(dlg, 1004);
                cmd_macro_post(g_ch_dlg.app, 10886, g_ch_pilot_tool, 0, 0, 0, 0, nullptr);
            } else {
                g_ch_path_tool = nced_tool_list_read(dlg, 1001);
                cmd_macro_post(g_ch_dlg.app, 10887, g_ch_path_tool, 0, 0, 0, 0, nullptr);
            }
            EndDialog(dlg, 1);
            return TRUE;
        case kChCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// NC_MILL_TAB_CHG_DLG: the design's tabs, the first selected tab's chosen.
int g_ch_tab_first = 0;

LRESULT ch_tab_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        ListHead* tabs = nc_tab_list(g_ch_dlg.app);
        int at = 0, selected = 0;
        // The index at counts along with the list, so it equals the combo position only if entries
        // keep the order in which they are added. When no tab has the wanted id, selected stays 0
        // and the first entry is shown.
        for (auto* t = static_cast<MillTab*>(tabs ? tabs->first : nullptr); t; t = t->next, ++at) {
            char label[64] = {};
            nc_tab_label(t, label);
            nced_dlg_combo_add(dlg, 1023, label);
            if (t->id == g_ch_tab_first)
                selected = at;
        }
        if (at > 0)
            SendDlgItemMessage(dlg, 1023, CB_SETCURSEL, WPARAM(selected), 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kChOk:
        case IDOK: {
            const std::string label = nced_dlg_combo_text(dlg, 1023);
            // The id is recovered from the label text, so nc_tab_label and nc_tab_label_parse have
            // to stay inverse to each other. An empty combo gives id 0.
            const int id = label.empty() ? 0 : nc_tab_label_parse(label.c_str());
            if (id != g_ch_tab_first)
                cmd_macro_post(g_ch_dlg.app, 10774, id, 0, 0, 0, 0, nullptr);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case kChCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Returns what the procedure passed to EndDialog: 1 for OK, 0 for Cancel or close. Without an
// application window the dialog runs with no owner.
int ch_modal(AppState* app, const char* name, DLGPROC proc, LPARAM arg)
{
    return int(DialogBoxParam(app->window ? app->window->instance : nullptr, name,
                              app->window ? app->window->main : nullptr, proc, arg));
}

// The dialog of the command on the selection; 1 when it posted its change.
int ch_dialog(AppState* app, ChCommand which, LayerRec* layer)
{
    // Needs a selection that is not null, which ch_selection_complete has checked. The assignment
    // also resets the kind bits, so kinds from an earlier selection cannot affect the tool list.
    g_ch_dlg = ChDialog{app, lyr_tool_table(layer), 0};
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        if (NcPath* p = ref_nc_path(r))
            g_ch_dlg.kinds |= 1u << p->kind;
    switch (which) {
    case kChDrillHit: {
        LayerRec* first_layer = nullptr;
        NcPath* path = nullptr;
        return ch_first_selected(app, &first_layer, &path) ? nced_drill_hit_dialog(app, first_layer, path) : 0;
    }
    case kChMillTab: {
        auto* first = static_cast<ItemRef*>(app->selection->first);
        // Only a reference of kind 46 is asked for its vertex's tab. Otherwise the id stays 0,
        // meaning no current tab.
        MillTab* tab = first && first->kind == 46 ? nc_loc_tab_ref(ref_nc_vertex(first)) : nullptr;
        g_ch_tab_first = tab ? tab->id : 0;
        return ch_modal(app, "NC_MILL_TAB_CHG_DLG", ch_tab_proc, 0);
    }
    case kChCompensation:
        return ch_modal(app, "NC_COMPENSATION_DLG", ch_comp_proc, 0);
    case kChPilotHoles:
        if (!nced_tool_list_any(g_ch_dlg.table, kNcedListDrill)) {
            ui_message_box(app, "No drill tools are available!", "Change Pilot Holes");
            return 0;
        }
        return ch_modal(app, "NC_PILOT_HOLES", ch_tool_proc, 1);
    default:
        if (!nced_tool_list_any(g_ch_dlg.table, ch_tool_list_of(g_ch_dlg.kinds))) {
            ui_message_box(app,
                           "A mixture of Mill and Drill paths has been selected but no\ntools that can be used for "
                           "both Mill and Drill exist!",
                           "Change Path Tool");
            return 0;
        }
        return ch_modal(app, "NC_PATH_TOOL", ch_tool_proc, 0);
    }
}

// Runs when the engine reports a finished selection. With objects selected it opens the dialog;
// with none it counts the miss.
void ch_selection_complete(AppState* app, ChCommand which, LayerRec* layer)
{
    ChRun& run = g_ch_run[which];
    if (app->selection && app->selection->first) {
        run.empty_picks = 0;
        ref_list_unhighlight(app->selection);
        // A cancelled or refused dialog gives 0 and the selection is dropped. After a posted
        // change it must stay, because ch_apply takes its paths from app->selection and drops it
        // itself.
        if (!ch_dialog(app, which, layer))
            nced_selection_drop(app);
        return;
    }
    // Picks 1 to 3 return here; the 4th shows the message and restarts the count. Any successful
    // selection also restarts it, so only misses in a row add up.
    if (++run.empty_picks < kChEmptyPicksTold)
        return;
    run.empty_picks = 0;
    char label[300] = {};
    if (layer)
        lyr_label(layer, label);
    // The fixed text takes 47 characters and the label at most 299, so the 400 characters hold the
    // whole message.
    char text[400];
    std::snprintf(text, sizeof text, "Changes can only be made on the active layer, %s!", label);
    ui_message_box(app, text, kChSpecs[which].message_caption);
}

// The state machine behind all five commands. Start builds the filter and toolbar and returns;
// suspend and resume do their layer bookkeeping and then go on to the common part. That part
// checks the layer, refreshes the filter, runs the engine, and either ends the run or opens the
// dialog.
int ch_command(AppState* app, int x, int y, int event, ChCommand which)
{
    ChRun& run = g_ch_run[which];
    const ChSpec& spec = kChSpecs[which];
    switch (event) {
    case kEventSuspend:
        run.suspended_layer = nced_current_layer(app);
        break;
    case kEventResume:
        // The selection belongs to the layer it was made on, so it is dropped if another layer
        // became current during the suspension.
        if (nced_current_layer(app) != run.suspended_layer)
            nced_selection_drop(app);
        break;
    case kEventStart:
        // Frees a filter left by a run that did not pass through ch_end before the pointer is
        // overwritten.
        edit_filter_free(app, run.filter);
        run.filter = edit_filter_new(app);
        if (!run.filter) {
            app->command->done = 1;
            return 1;
        }
        // Without a single NC data layer there is no tab to pick, so the command ends before the
        // engine starts.
        if (which == kChMillTab && !ch_all_nc_layers(app, run.filter)) {
            ch_end(app, which);
            return 1;
        }
        // Has to come before ch_filter_setup, which reads the masks and filter texts that this
        // call sets.
        if (which == kChTool)
            ch_session_classes(app, kChEditClassNcOnly);
        ch_filter_setup(app, which, run.filter);
        ch_toolbar(app, which);
        nced_select_engine(app, x, y, event, run.filter, spec.select_caption);
        return 1;
    default:
        break;
    }
    // The tab command searches every NC layer, so it accepts a current layer of any type, or none.
    // The other four need the active layer to be an NC layer.
    LayerRec* layer = which == kChMillTab ? nced_current_layer(app) : ch_nc_layer(app);
    if (!layer && which != kChMillTab) {
        // Back and end must still work on a wrong layer, otherwise the user could not leave the
        // command.
        if (event == kEventBack || event == kEventEnd) {
            ch_end(app, which);
            return 1;
        }
        // Suspend and resume are not user actions, so they raise no message. A running macro is
        // not stopped by a box either, except for the drill hit command, which reports even then.
        const bool quiet = event == kEventSuspend || event == kEventResume ||
                           (which != kChDrillHit && app->command->macro_running);
        if (!quiet) {
            char label[64] = {};
            lyr_label_with_type(nced_current_layer(app), label);
            char text[400];
            std::snprintf(text, sizeof text,
                          "Changes can only be made on the active layer,\nthe active layer, %s, is not an NC Data "
                          "layer!",
                          label);
            ui_message_box(app, text, spec.message_caption);
        }
        return 1;
    }
    // Events that arrive before a start or after ch_end find no filter and are swallowed.
    if (!run.filter)
        return 1;
    ch_filter_setup(app, which, run.filter);
    const int complete = nced_select_engine(app, x, y, event, run.filter, spec.select_caption);
    // The engine ends a run by setting done; the filter, toolbar and session masks are then
    // restored here.
    if (app->command->done) {
        ch_end(app, which);
        return 1;
    }
    // During a macro no dialog opens, since it would wait for the user; the finished selection is
    // left in place.
    if (complete && !app->command->macro_running)
        ch_selection_complete(app, which, layer);
    return 1;
}

// The three path changes: every selected path of the kinds gets the change
// as one undo step; the selection is emptied and the paths re-expanded.
template <class Change>
int ch_apply(AppState* app, unsigned kinds, Change change)
{
    // Returning before undo_begin_step keeps an empty selection from opening an undo step.
    if (!app->selection || !app->selection->first)
        return 0;
    draw_ref_list(app, app->selection, 6);
    undo_begin_step(app);
    int changed = 0;
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next) {
        NcPath* path = r->kind == 45 ? ref_nc_path(r) : nullptr;
        // The kinds argument is a mask over path->kind: with 1u << 1, a path of kind 1 passes and
        // one of kind 5 is skipped. References that are not of kind 45 are skipped too.
        if (!path || !(kinds & (1u << path->kind)))
            continue;
        // Must come before change(path), so that the undo record holds the path's old values.
        undo_record_nc_path(app, static_cast<LayerRec*>(r->w1), path);
        change(path);
        nc_path_set_changed(path);
        app_mark_modified(app);
        ++changed;
    }
    // Dropped only after the loop, which walks this very list. nc_expand_dirty then rebuilds the
    // paths that nc_path_set_changed marked, once for the whole selection.
    nced_selection_drop(app);
    nc_expand_dirty(app);
    return changed;
}

}  // namespace

void nced_filter_path_classes(AppState* app, SelectionFilter* filter, unsigned classes)
{
    edit_filter_set_all_kinds(app, filter, 0);
    filter->kinds[45] = 1;
    const int path_mask = app->session->kind_masks[1], switches = app->session->kind_masks[0];
    for (const ChClass& c : kChClasses) {
        // A kind is on only when the caller asks for it, the path mask has its bit, and its
        // group's switch is set. With the Drill switch off, a drilled slot (group 2) stays off
        // whatever the two masks say; group 0 needs no switch.
        const bool allowed = (c.group != 1 || (switches & kEditClassMill)) && (c.group != 2 || (switches & kEditClassDrill));
        edit_filter_set_kind(app, filter, c.object_kind,
                             (classes & c.bit) && (path_mask & int(c.bit)) && allowed ? 1 : 0);
    }
    edit_filter_set_all_tools(app, filter, 1);
    if (edit_filter_parse_tools(app, filter, app->session->filter_texts[1]) != 0)
        app->session->filter_texts[1][0] = 0;
}

// With no NC layer active the filter is left with no layer set at all, so nothing from an earlier
// layer remains pickable.
void nced_filter_current_layer(AppState* app, SelectionFilter* filter)
{
    edit_filter_reset_layers(app, filter, 0);
    if (LayerRec* layer = ch_nc_layer(app))
        edit_filter_set_layer(app, filter, layer, 1);
}

// The first draw has to come before the expansion because it needs the old geometry, which
// nc_path_expand replaces; the second draws the result.
void nced_path_reexpand(AppState* app, LayerRec* layer, NcPath* path)
{
    draw_nc_path(app, layer, path, 6);
    nc_path_expand(app, layer, path);
    draw_nc_path(app, layer, path, 0);
}

int cmd_nc_edit_change_drill_hit(AppState* app, int x, int y, int event)
{
    return ch_command(app, x, y, event, kChDrillHit);
}
int cmd_nc_edit_change_mill_tab(AppState* app, int x, int y, int event)
{
    return ch_command(app, x, y, event, kChMillTab);
}
int cmd_nc_edit_change_compensation(AppState* app, int x, int y, int event)
{
    return ch_command(app, x, y, event, kChCompensation);
}
int cmd_nc_edit_change_pilot_holes(AppState* app, int x, int y, int event)
{
    return ch_command(app, x, y, event, kChPilotHoles);
}
int cmd_nc_edit_change_tool(AppState* app, int x, int y, int event) { return ch_command(app, x, y, event, kChTool); }

int mc_nc_change_compensation(AppState* app, int a1, int a2)
{
    // An index counts only together with a side: (2, 5) stores side 2 and index 5, (0, 5) stores 0
    // and 0, and (1, -3) stores 1 and 0.
    const int index = a1 != 0 && a2 > 0 ? a2 : 0;
    // Only paths of kind 1 take compensation; others in the selection are passed over. The result
    // is 1 when at least one path changed, otherwise 0.
    return ch_apply(app, 1u << 1, [&](NcPath* p) {
               p->comp_side = a1;
               p->comp_index = index;
           }) > 0;
}

int mc_nc_change_pilotholes(AppState* app, int a1)
{
    // The mask is 2 + 32 + 128 = 162, so paths of kinds 1, 5 and 7 get the pilot tool.
    return ch_apply(app, (1u << 1) | (1u << 5) | (1u << 7), [&](NcPath* p) { nc_path_set_pilot_tool(p, a1); }) > 0;
}

int mc_nc_change_tool(AppState* app, int a1)
{
    // The mask ~0u lets every path kind through. Tool numbers run from 1 to 99 and anything else
    // becomes 0: 12 is stored as 12, while 100 and -1 give 0.
    return ch_apply(app, ~0u, [&](NcPath* p) { p->tool = a1 >= 1 && a1 <= 99 ? a1 : 0; }) > 0;
}
