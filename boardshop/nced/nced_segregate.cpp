// Segregate Drills: the drill features of chosen tools moved from one NC
// data layer to another ("nc_segregate_drills@"), and NC_SEG_DRL_DLG, which
// chooses the tools, the target layer and its tool table and posts the
// stream of macro commands that does it.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/draw/mode_draw.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_dlg_util.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Moves drilled holes of chosen tools from one NC data layer to another, and runs the dialog that
// sets this up. The dialog keeps its state in g_seg: picking a source layer builds one row per
// tool, and picking a target decides which tool table choices are allowed. OK then posts macros in
// a fixed order: create the layer if needed, assign or fill its tool table, and last one move per
// chosen tool. The move itself copies each matching path into the target, deletes the original and
// re-expands what changed.
constexpr int kSegNcLayerType = 21;
// Sizes are held in database units; 3175000 for 250 mil makes 12700 units per mil.
constexpr std::int32_t kSegSizeStart = 3175000;  // 250 mil
constexpr std::int32_t kSegSizeLimit = 715000000;
constexpr const char* kSegTitle = "Segregate Drills";

// Mode 0 takes both groups, 1 only kind 2, and 2 only kinds 3, 4, 6 and 8. seg_ok sends 1 for
// plated and 2 for unplated, so kind 2 is the plated side. Kinds 1, 5 and 7 fit no mode: routes
// stay on the source layer even when their tool matches.
bool seg_kind_fits(int kind, int mode)
{
    if (kind == 2)
        return mode == 0 || mode == 1;
    if (kind == 3 || kind == 4 || kind == 6 || kind == 8)
        return mode == 0 || mode == 2;
    return false;
}

// a mill route drilling perforated tabs with the tool
bool seg_perforates_with(LayerRec* layer, NcPath* p, int tool)
{
    ListHead* drawn = nc_mill_drawn_locs(p);
    for (auto* l = drawn ? static_cast<NcLoc*>(drawn->first) : nullptr; l; l = l->next) {
        MillTab* tab = l->kind == 3 ? nc_loc_tab_ref(l) : nullptr;
        NcTool* perf = tab && nc_tab_is_perforated(tab) ? nc_tab_perf_tool_of_layer(layer, tab) : nullptr;
        if (perf && perf->reference == tool)
            return true;
    }
    return false;
}

}  // namespace

// Returns 0 when a precondition fails and 1 otherwise, even if no path matched. The arguments come
// in the order in which seg_ok posts them.
int mc_nc_segregate_drills(AppState* app, int source, int tool, int target, int target_tool, int mode)
{
    if (!app || !app->current_list)
        return 0;
    LayerRec* from = lyr_find_existing(app->current_list, source);
    LayerRec* to = lyr_find_existing(app->current_list, target);
    // Only the target's type is tested; the source just needs a path list.
    if (!from || !to || lyr_type(to) != kSegNcLayerType || !lyr_nc_paths(from) || !lyr_nc_paths(to))
        return 0;
    ListHead* paths = lyr_nc_paths(from);
    // routes whose pilot or perforation holes the tool drills are rebuilt
    bool flagged = false;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next) {
        // Pilot holes belong to route kinds 1, 5 and 7, perforated tabs only to kind 1. These
        // kinds are never moved below, so a route flagged here is still on the source layer when
        // nc_expand_dirty runs.
        const bool pilots = (p->kind == 1 || p->kind == 5 || p->kind == 7) && p->pilot_tool == tool;
        if (pilots || (p->kind == 1 && seg_perforates_with(from, p, tool))) {
            // Recorded for undo before the change mark is set, so the record is taken from the
            // untouched path.
            undo_record_nc_path(app, from, p);
            nc_path_set_changed(p);
            flagged = true;
        }
    }
    NcPath* next = nullptr;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = next) {
        // The successor is saved first because nc_path_delete below removes p from the list being
        // walked.
        next = p->next;
        if (p->tool != tool || !seg_kind_fits(p->kind, mode))
            continue;
        NcPath* copy = nc_path_copy(app, p, 0, 0, 0, 0, 0, 0, 0);
        // Without a copy the original stays where it is; deletion comes only after the copy is in
        // the target list, so a failed copy loses no hole.
        if (!copy)
            continue;
        // The copy gets the tool reference of the target's table, which may differ from the
        // source's after a merge. Tool and sequence are set before the sorted insert so that it
        // sees the final values.
        copy->tool = target_tool;
        copy->sequence = p->sequence;
        nc_path_insert_sorted(app, lyr_nc_paths(to), copy);
        nc_path_set_changed(copy);
        nc_path_delete(app, from, paths, &p);
    }
    // One expansion after both loops handles the flagged routes and the inserted copies together.
    nc_expand_dirty(app);
    if (flagged && lyr_is_visible(from))
        ui_redraw_view(app);
    return 1;
}

// ---- NC_SEG_DRL_DLG (command 1279) ---------------------------------------------

namespace {

// Control ids of the dialog. The three table radios 1005 to 1007 must stay consecutive, since
// CheckRadioButton treats them as one range.
constexpr int kSegSource = 1001, kSegSourceTable = 1002, kSegEditTable = 1003, kSegTarget = 1004;
constexpr int kSegMerge = 1005, kSegSame = 1006, kSegNewTable = 1007;
// First ids of the row controls: row i uses base + i, so with seven rows the plated boxes are 1401
// to 1407. seg_proc turns an id back into a row the same way.
constexpr int kSegRef = 1101, kSegNum = 1201, kSegSize = 1301, kSegPlated = 1401, kSegUnplated = 1501;
constexpr int kSegAllPlated = 1601, kSegAllUnplated = 1602, kSegSmaller = 1603, kSegLarger = 1604;
constexpr int kSegSmallerSize = 1605, kSegLargerSize = 1606, kSegUnit1 = 1607, kSegUnit2 = 1608;
constexpr int kSegScroll = 1701, kSegOk = 1801, kSegCancel = 1802;
constexpr int kSegRows = 7;
constexpr int kSegMacEditLayer = 10024, kSegMacRank = 11091, kSegMacAddTable = 10744, kSegMacAssign = 10748,
              kSegMacAddTool = 10737, kSegMacSegregate = 11092;
constexpr const char* kSegNewLayer = "New Layer";

// One tool of the source table. The available flags say which kinds of hits the tool has on the
// layer; plated and unplated hold the user's choice. target_ref starts equal to source_ref and
// changes only when tools are merged into another table.
struct SegRow {
    int source_ref = 0, target_ref = 0, number = 0;
    std::int32_t size = 0;
    std::string size_text;
    bool plated_available = false, plated = false, unplated_available = false, unplated = false;
};

// State of the one open dialog. top is the index of the row shown first, and smaller and larger
// are the last valid thresholds in database units.
struct SegDialog {
    AppState* app = nullptr;
    std::vector<SegRow> rows;
    int top = 0;
    std::int32_t smaller = kSegSizeStart, larger = kSegSizeStart;
};
SegDialog g_seg;

// Finds the layer through the number in the combo text. For the target combo, null stands for the
// "New Layer" entry, and both seg_target_changed and seg_ok rely on that.
LayerRec* seg_layer_of(HWND dlg, int id)
{
    const int number = nced_dlg_layer_number(nced_dlg_combo_text(dlg, id));
    return number < 0 ? nullptr : lyr_find_existing(g_seg.app->current_list, number);
}

bool seg_is_nc(LayerRec* l) { return l && lyr_type(l) == kSegNcLayerType; }

std::string seg_label(LayerRec* l)
{
    char text[96] = {};
    lyr_label(l, text);
    return text;
}

void seg_rows_build(LayerRec* layer)
{
    g_seg.rows.clear();
    g_seg.top = 0;
    NcToolTable* table = lyr_tool_table(layer);
    for (auto* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next) {
        SegRow r;
        r.source_ref = r.target_ref = t->reference;
        r.number = t->number;
        r.size = t->size;
        r.size_text = unit_format_db_cur_trimmed(g_seg.app, t->size);
        // A type 2 tool still gets a row, but with both boxes disabled, so it cannot be chosen.
        if (t->type != 2) {
            r.plated_available = nc_tool_has_plated_hits(layer, t->reference) != 0;
            r.unplated_available = nc_tool_has_unplated(layer, t->reference) != 0;
        }
        // Unplated hits are preselected wherever there are some; plated ones start unchecked.
        r.unplated = r.unplated_available;
        g_seg.rows.push_back(r);
    }
}

// Maps the seven fixed control rows onto g_seg.rows starting at top. With 10 tools the scroll
// range is 0 to 3, and top 3 shows rows 3 to 9. Controls past the last tool are hidden.
void seg_rows_show(HWND dlg)
{
    const int count = int(g_seg.rows.size());
    for (int i = 0; i < kSegRows; ++i) {
        const int at = g_seg.top + i;
        const bool shown = at < count;
        for (int base : {kSegRef, kSegNum, kSegSize, kSegPlated, kSegUnplated})
            ShowWindow(GetDlgItem(dlg, base + i), shown ? SW_SHOW : SW_HIDE);
        if (!shown)
            continue;
        const SegRow& r = g_seg.rows[std::size_t(at)];
        SetDlgItemInt(dlg, kSegRef + i, unsigned(r.source_ref), FALSE);
        SetDlgItemInt(dlg, kSegNum + i, unsigned(r.number), FALSE);
        SetDlgItemText(dlg, kSegSize + i, r.size_text.c_str());
        EnableWindow(GetDlgItem(dlg, kSegPlated + i), r.plated_available);
        EnableWindow(GetDlgItem(dlg, kSegUnplated + i), r.unplated_available);
        CheckDlgButton(dlg, kSegPlated + i, r.plated ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kSegUnplated + i, r.unplated ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowWindow(GetDlgItem(dlg, kSegScroll), count > kSegRows ? SW_SHOW : SW_HIDE);
    SetScrollRange(GetDlgItem(dlg, kSegScroll), SB_CTL, 0, std::max(0, count - kSegRows), FALSE);
    SetScrollPos(GetDlgItem(dlg, kSegScroll), SB_CTL, g_seg.top, TRUE);
}

// Rebuilds everything that depends on the source, which discards the user's checks and puts the
// target back to "New Layer". Setting the selection by message sends no CBN_SELCHANGE, so callers
// must call seg_target_changed afterwards.
void seg_source_changed(HWND dlg)
{
    LayerRec* source = seg_layer_of(dlg, kSegSource);
    char label[300] = "0: No Table";
    nc_tbl_label(lyr_tool_table(source), label, int(sizeof label));
    SetDlgItemText(dlg, kSegSourceTable, label);
    seg_rows_build(source);
    // the target list: "New Layer" and every other NC data layer
    SendDlgItemMessage(dlg, kSegTarget, CB_RESETCONTENT, 0, 0);
    nced_dlg_combo_add(dlg, kSegTarget, kSegNewLayer);
    for (LayerRec* l = lyr_first(g_seg.app->current_list); l; l = l->next)
        if (seg_is_nc(l) && l != source)
            nced_dlg_combo_add(dlg, kSegTarget, seg_label(l).c_str());
    SendDlgItemMessage(dlg, kSegTarget, CB_SETCURSEL, 0, 0);
    seg_rows_show(dlg);
}

// the table radios as the target allows them
void seg_target_changed(HWND dlg)
{
    LayerRec* source = seg_layer_of(dlg, kSegSource);
    LayerRec* target = seg_layer_of(dlg, kSegTarget);
    // A new layer has no table to merge into, so only sharing the source's table or making a new
    // one is offered. A checked "new table" radio is kept; otherwise the choice falls back to the
    // shared table.
    if (!target) {
        EnableWindow(GetDlgItem(dlg, kSegMerge), FALSE);
        EnableWindow(GetDlgItem(dlg, kSegSame), TRUE);
        EnableWindow(GetDlgItem(dlg, kSegNewTable), TRUE);
        if (IsDlgButtonChecked(dlg, kSegMerge) == BST_CHECKED || IsDlgButtonChecked(dlg, kSegNewTable) != BST_CHECKED)
            CheckRadioButton(dlg, kSegMerge, kSegNewTable, kSegSame);
        return;
    }
    // An existing target leaves no choice: a shared table means "same", different tables mean
    // "merge". Two layers without a table also compare equal and count as "same".
    const bool same = lyr_tool_table(target) == lyr_tool_table(source);
    EnableWindow(GetDlgItem(dlg, kSegMerge), !same);
    EnableWindow(GetDlgItem(dlg, kSegSame), same);
    EnableWindow(GetDlgItem(dlg, kSegNewTable), FALSE);
    CheckRadioButton(dlg, kSegMerge, kSegNewTable, same ? kSegSame : kSegMerge);
}

// A size field: "Size must be a number!" or the range message; the focus
// goes back to the field. 1 when read.
int seg_read_size(HWND dlg, int id, std::int32_t* out)
{
    char text[64] = {};
    GetDlgItemText(dlg, id, text, int(sizeof text));
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // The whole text must be a number: an empty field leaves end at text, and "12abc" leaves
    // characters behind, so both are refused.
    const bool number = end != text && *end == '\0';
    if (!number) {
        ui_message_box(g_seg.app, "Size must be a number!", kSegTitle);
        SetFocus(GetDlgItem(dlg, id));
        return 0;
    }
    // The range is checked in double before the value becomes a 32-bit integer, so a huge entry is
    // refused instead of overflowing. On failure *out keeps its earlier value.
    const double db = v * double(unit_to_db_cur(g_seg.app, 1.0));
    if (db < 1 || db > kSegSizeLimit) {
        char message[128];
        std::snprintf(message, sizeof message, "Size must be greater than 0 and less than %s!",
                      unit_format_db_cur_trimmed(g_seg.app, kSegSizeLimit));
        ui_message_box(g_seg.app, message, kSegTitle);
        SetFocus(GetDlgItem(dlg, id));
        return 0;
    }
    *out = unit_parse_to_db_cur(g_seg.app, text);
    return 1;
}

// Replaces the current choice in all rows, including those scrolled out of view, rather than
// adding to it. An invalid size leaves the rows as they were.
void seg_quick(HWND dlg, int id)
{
    if (id == kSegSmaller || id == kSegLarger) {
        std::int32_t* size = id == kSegSmaller ? &g_seg.smaller : &g_seg.larger;
        if (!seg_read_size(dlg, id == kSegSmaller ? kSegSmallerSize : kSegLargerSize, size))
            return;
    }
    for (SegRow& r : g_seg.rows) {
        bool plated = false, unplated = false;
        if (id == kSegAllPlated)
            plated = true;
        else if (id == kSegAllUnplated)
            unplated = true;
        else
            plated = unplated = id == kSegSmaller ? r.size < g_seg.smaller : r.size > g_seg.larger;
        r.plated = plated && r.plated_available;
        r.unplated = unplated && r.unplated_available;
    }
    seg_rows_show(dlg);
}

// The smallest reference the table does not hold; 0 when 1..100 are taken.
int seg_free_reference(NcToolTable* table)
{
    // Gaps are filled first: with 1, 2 and 4 taken the result is 3.
    for (int ref = 1; ref <= 100; ++ref)
        if (!nc_tool_find(table, ref))
            return ref;
    return 0;
}

// A tool of the table equal to the source in everything but reference and
// plating.
NcTool* seg_same_tool(NcToolTable* table, NcTool* source)
{
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
        // The probe takes over the candidate's reference, plating and list link, so that these
        // three cannot make the comparison fail.
        NcTool probe = *source;
        probe.reference = t->reference;
        probe.plating = t->plating;
        probe.next = t->next;
        if (!nc_tool_differ(&probe, t))
            return t;
    }
    return nullptr;
}

// the copy posted into the table under the reference (and number)
void seg_post_tool(AppState* app, NcToolTable* table, NcTool* source, int reference, int number)
{
    cmd_macro_post(app, kSegMacAddTool, table->number, reference, 0, 0, 0, nullptr);
    // The new tool is looked up right after the post, so the macro must already have taken effect.
    // If the tool is not there, nothing more is posted.
    NcTool* made = nc_tool_find(table, reference);
    if (!made)
        return;
    // The new tool is then brought to the source's values by posting the differences between the
    // two. The scratch table only lends the editor the number of the table concerned.
    NcTool wanted = *source;
    wanted.reference = reference;
    wanted.number = number;
    NcToolTable scratch{};
    scratch.number = table->number;
    NcToolTableEditor editor{};
    editor.copy = &scratch;
    nced_tool_post_changes(app, &editor, made, &wanted);
}

bool seg_any_chosen()
{
    return std::any_of(g_seg.rows.begin(), g_seg.rows.end(), [](const SegRow& r) { return r.plated || r.unplated; });
}

LRESULT seg_ok(HWND dlg)
{
    AppState* app = g_seg.app;
    // With nothing checked, OK ends the dialog with 0, just like Cancel.
    if (!seg_any_chosen()) {
        EndDialog(dlg, 0);
        return 1;
    }
    LayerRec* source = seg_layer_of(dlg, kSegSource);
    NcToolTable* source_table = lyr_tool_table(source);
    LayerRec* target = seg_layer_of(dlg, kSegTarget);
    const int mode = IsDlgButtonChecked(dlg, kSegMerge) == BST_CHECKED     ? kSegMerge
                     : IsDlgButtonChecked(dlg, kSegNewTable) == BST_CHECKED ? kSegNewTable
                                                                           : kSegSame;
    // All controls have been read by now; the rest works from locals and g_seg.rows, which
    // nced_segregate_dialog clears only after the modal call returns.
    EndDialog(dlg, 1);
    int target_number = target ? target->number : -1;
    if (!target) {
        // The new number is one above the highest of all layers, not just the NC ones. With
        // highest layer 5 it becomes 6, the colour 6 % 14 + 2 = 8 and the name "Layer_7". Colours
        // stay within 2 to 15.
        for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
            target_number = std::max(target_number, l->number);
        ++target_number;
        const int colour = target_number % 14 + 2;
        char name[32];
        std::snprintf(name, sizeof name, "Layer_%d", target_number + 1);
        cmd_macro_post(app, kSegMacEditLayer, target_number, colour, colour, kSegNcLayerType, 0, name);
        if (std::any_of(g_seg.rows.begin(), g_seg.rows.end(), [](const SegRow& r) { return r.unplated; }))
            cmd_macro_post(app, kSegMacRank, target_number, 1, 0, 0, 0, nullptr);
    }
    ListHead* tables = nc_tbl_list(app);
    if (mode == kSegSame) {
        // Sharing the table keeps every reference valid, so target_ref can stay equal to
        // source_ref. Number 0 is posted when the source has no table.
        cmd_macro_post(app, kSegMacAssign, target_number, source_table ? source_table->number : 0, 0, 0, 0, nullptr);
    } else if (mode == kSegNewTable) {
        cmd_macro_post(app, kSegMacAddTable, 3, 0, 0, 0, 0, nullptr);
        // The table just added is taken from the end of the list, so this must follow the post
        // directly. Its tools keep the source's references and numbers, and target_ref again needs
        // no change.
        NcToolTable* fresh = tables ? static_cast<NcToolTable*>(tables->last) : nullptr;
        if (fresh) {
            cmd_macro_post(app, kSegMacAssign, target_number, fresh->number, 0, 0, 0, nullptr);
            for (const SegRow& r : g_seg.rows)
                if (r.plated || r.unplated)
                    if (NcTool* t = nc_tool_find(source_table, r.source_ref))
                        seg_post_tool(app, fresh, t, t->reference, t->number);
        }
    } else if (NcToolTable* into = lyr_tool_table(lyr_find_existing(app->current_list, target_number))) {
        // Merging reuses an equal tool when the target has one and adds the others. The table is
        // searched afresh for each row, so tools added for earlier rows are taken into account.
        for (SegRow& r : g_seg.rows) {
            if (!r.plated && !r.unplated)
                continue;
            NcTool* t = nc_tool_find(source_table, r.source_ref);
            if (!t)
                continue;
            if (NcTool* same = seg_same_tool(into, t)) {
                r.target_ref = same->reference;
                continue;
            }
            const int reference = seg_free_reference(into);
            if (!reference) {
                char text[160];
                std::snprintf(text, sizeof text, "Tool %d not moved: the target table has no free tool reference.",
                              r.source_ref);
                ui_message_box(app, text, kSegTitle);
                // Clearing the choice keeps the loop below from posting a move for a tool that has
                // no counterpart in the target table.
                r.plated = r.unplated = false;
                continue;
            }
            // The tool number is kept unless a tool of the same type already uses it. If number 5
            // is taken and the highest is 12, the new tool gets 13.
            const bool taken = nc_tool_find_by_number(into, t->type, t->number) != nullptr;
            seg_post_tool(app, into, t, reference, taken ? nc_tool_max_number(into) + 1 : t->number);
            r.target_ref = reference;
        }
    }
    // The moves come last, since they name a layer and tool references that the macros above
    // create. The last argument is 0 for both kinds of hits, 1 for plated only and 2 for unplated
    // only, as seg_kind_fits reads it.
    for (const SegRow& r : g_seg.rows)
        if (r.plated || r.unplated)
            cmd_macro_post(app, kSegMacSegregate, source ? source->number : 0, r.source_ref, target_number,
                           r.target_ref, r.plated && r.unplated ? 0 : r.plated ? 1 : 2, nullptr);
    app_mark_modified(app);
    ui_redraw_view(app);
    return 1;
}

// The first NC layer with plated and unplated hits, else with either, else
// the first.
void seg_fill_sources(HWND dlg)
{
    int both = -1, either = -1, index = 0;
    for (LayerRec* l = lyr_first(g_seg.app->current_list); l; l = l->next) {
        if (!seg_is_nc(l))
            continue;
        nced_dlg_combo_add(dlg, kSegSource, seg_label(l).c_str());
        const bool p = nc_layer_has_plated_hits(l) != 0, u = nc_layer_has_unplated(l) != 0;
        if (p && u && both < 0)
            both = index;
        if ((p || u) && either < 0)
            either = index;
        // Counts only the layers added to the combo, so both and either are combo positions, not
        // layer numbers. If the first NC layer has unplated hits only and the second has both,
        // either is 0, both is 1 and the second is selected.
        ++index;
    }
    SendDlgItemMessage(dlg, kSegSource, CB_SETCURSEL, WPARAM(both >= 0 ? both : either >= 0 ? either : 0), 0);
}

void seg_init(HWND dlg)
{
    // The order matters: a source must be selected before its rows are built, and the target
    // radios are settled last, from the lists filled before.
    seg_fill_sources(dlg);
    CheckRadioButton(dlg, kSegMerge, kSegNewTable, kSegSame);
    for (int id : {kSegSmallerSize, kSegLargerSize})
        SetDlgItemText(dlg, id, unit_format_db_cur_trimmed(g_seg.app, kSegSizeStart));
    for (int id : {kSegUnit1, kSegUnit2})
        SetDlgItemText(dlg, id, unit_name_cur(g_seg.app));
    seg_source_changed(dlg);
    seg_target_changed(dlg);
}

void seg_scroll(HWND dlg, int code, int thumb)
{
    const int high = std::max(0, int(g_seg.rows.size()) - kSegRows);
    int top = g_seg.top;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    // A page is six rows, one less than shown, so one row stays visible as a reference.
    case SB_PAGEUP: top -= kSegRows - 1; break;
    case SB_PAGEDOWN: top += kSegRows - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = thumb; break;
    default: return;
    }
    // Clamping keeps top in range at both ends; with seven tools or fewer it is always 0.
    g_seg.top = std::clamp(top, 0, high);
    seg_rows_show(dlg);
}

LRESULT seg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        seg_init(dlg);
        return TRUE;
    case WM_VSCROLL:
        seg_scroll(dlg, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        // Row boxes are handled before the switch because their ids form ranges. With top 3, id
        // 1402 is the second visible row and so sets g_seg.rows[4]. The size test guards the
        // index.
        if (id >= kSegPlated && id < kSegPlated + kSegRows && g_seg.top + id - kSegPlated < int(g_seg.rows.size())) {
            g_seg.rows[std::size_t(g_seg.top + id - kSegPlated)].plated = IsDlgButtonChecked(dlg, id) == BST_CHECKED;
            return TRUE;
        }
        if (id >= kSegUnplated && id < kSegUnplated + kSegRows
            && g_seg.top + id - kSegUnplated < int(g_seg.rows.size())) {
            g_seg.rows[std::size_t(g_seg.top + id - kSegUnplated)].unplated =
                IsDlgButtonChecked(dlg, id) == BST_CHECKED;
            return TRUE;
        }
        switch (id) {
        case kSegSource:
            if (code == CBN_SELCHANGE) {
                seg_source_changed(dlg);
                seg_target_changed(dlg);
            }
            return TRUE;
        case kSegTarget:
            if (code == CBN_SELCHANGE)
                seg_target_changed(dlg);
            return TRUE;
        case kSegEditTable: {
            LayerRec* source = seg_layer_of(dlg, kSegSource);
            NcToolTable* table = lyr_tool_table(source);
            nced_tool_table_dialog(g_seg.app, table ? table->number : 0);
            // The table may have been edited, so its label and the rows are read again; checks
            // made before are lost.
            seg_source_changed(dlg);
            seg_target_changed(dlg);
            return TRUE;
        }
        case kSegSmallerSize:
        case kSegLargerSize:
            // Leaving a size field validates and stores it; the rows change only when a quick
            // button is pressed.
            if (code == EN_KILLFOCUS)
                seg_read_size(dlg, id, id == kSegSmallerSize ? &g_seg.smaller : &g_seg.larger);
            return TRUE;
        case kSegAllPlated:
        case kSegAllUnplated:
        case kSegSmaller:
        case kSegLarger:
            seg_quick(dlg, id);
            return TRUE;
        case kSegOk:
            return seg_ok(dlg);
        case kSegCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        (void)lp;
        return FALSE;
    }
}

}  // namespace

// Returns 1 after OK with at least one tool chosen, and 0 when cancelled or when nothing was
// chosen.
int nced_segregate_dialog(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    // State from an earlier run is dropped, and app is set before the dialog opens because
    // WM_INITDIALOG already uses g_seg.app.
    g_seg = SegDialog{};
    g_seg.app = app;
    ui_status_message(app, kSegTitle);
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    const int result = int(ui_dialog_modal(instance, "NC_SEG_DRL_DLG", owner, seg_proc));
    g_seg.rows.clear();
    return result;
}

int cmd_nced_utilities_segregate_drills(AppState* app) { return nced_segregate_dialog(app); }
