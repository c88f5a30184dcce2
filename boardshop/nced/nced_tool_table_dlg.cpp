// The tool-table editor NC_TOOL_TBL_DLG: one design table edited on a
// working copy (the table list switches between tables), shown in a General
// or Extended page of tool rows; Apply and OK commit the copy as macro
// commands, Cancel drops it (and a table this opening made and never
// applied). Also the commands that open it.
#include "nced/nced_ttdlg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

using namespace plat;

namespace {

// The ids inside one radio group run without gaps, because CheckRadioButton clears the whole range
// between its first and last id. kTtdSortNumber to kTtdSortOrder must also keep the order of
// sort_key 0, 1, 2, which is added to the first of them. OK is 5060 and not IDOK, so that the
// Enter key can be given another meaning.
enum : int {
    kTtdList = 5000, kTtdExtended = 5010, kTtdGeneral = 5011, kTtdFrame = 5012, kTtdDeleteTools = 5013,
    kTtdRenumber = 5014, kTtdCombine = 5015, kTtdSortNumber = 5020, kTtdSortSize = 5021, kTtdSortOrder = 5022,
    kTtdAscending = 5023, kTtdDescending = 5024, kTtdNameType = 5030, kTtdNewTable = 5031, kTtdExportOrder = 5032,
    kTtdSave = 5033, kTtdLoad = 5034, kTtdReport = 5035, kTtdMils = 5040, kTtdMms = 5041, kTtdOk = 5060,
    kTtdCancel = 5061, kTtdApply = 5062, kTtdComp = 5080, kTtdCompCaption = 5081
};
const char* const kTtdCaption = "NC Tool Table";
constexpr int kTtdFileKind = 1043;                               // tool-table files (.nct)
constexpr int kTtdMacroSave = 10743, kTtdMacroLoadNew = 10794;  // "nc_save_table@", "nc_load_table_new@"

// Entry i stands for line i of the table list, so a selection index is turned into a table number
// here. The two are filled together and must stay in step.
std::vector<int> g_ttd_numbers;  // the table list's numbers, in list order

NcToolTableEditor& ttd_ed() { return ttdlg().ed; }
AppState* ttd_app() { return ttdlg().app; }
// The design table that the working copy stands for, matched by number. Null when the design holds
// no such table, which ttd_copy_differs counts as a change.
NcToolTable* ttd_design() { return nc_tbl_find(nc_tbl_list(ttd_app()), ttd_ed().copy->number); }

const char* ttd_name(NcToolTable* t) { return t && t->name ? t->name : ""; }

// Rebuilds the list from the design and selects the table being edited. It is also the way to put
// the selection back after the user picked another table and then chose to stay.
void ttd_fill_tables(HWND dlg)
{
    SendDlgItemMessage(dlg, kTtdList, CB_RESETCONTENT, 0, 0);
    g_ttd_numbers.clear();
    ListHead* tables = nc_tbl_list(ttd_app());
    // Stays -1 when the copy's table is not in the design; CB_SETCURSEL with -1 then clears the
    // selection.
    int at = -1;
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next) {
        char label[300];
        nc_tbl_label(t, label, sizeof label);
        SendDlgItemMessage(dlg, kTtdList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        // Taken before the push_back below, so the size of the vector is still the index of this
        // line: with two tables already listed the third gets 2.
        if (t->number == ttd_ed().copy->number)
            at = int(g_ttd_numbers.size());
        g_ttd_numbers.push_back(t->number);
    }
    SendDlgItemMessage(dlg, kTtdList, CB_SETCURSEL, WPARAM(at), 0);
}

void ttd_order_radios(HWND dlg)
{
    // sort_key is 0 for number, 1 for size and 2 for order, so key 2 checks 5020 + 2 = 5022,
    // kTtdSortOrder.
    CheckRadioButton(dlg, kTtdSortNumber, kTtdSortOrder, kTtdSortNumber + ttd_ed().sort_key);
    CheckRadioButton(dlg, kTtdAscending, kTtdDescending, ttd_ed().sort_ascending ? kTtdAscending : kTtdDescending);
}

// The radios follow the order the copy stands in; a copy in no recognised
// order is sorted by tool number, ascending.
void ttd_detect_order(HWND dlg)
{
    // May reorder the copy's tools, so callers run it before they redraw the rows. dlg is null
    // when the copy is prepared before the dialog exists; ttd_init sets the radios later.
    NcToolTableEditor& ed = ttd_ed();
    if (!nced_tool_table_order_of(ed.copy, &ed.sort_key, &ed.sort_ascending)) {
        ed.sort_key = 0;
        ed.sort_ascending = 1;
        nc_tool_sort(ed.copy, 0, 1);
    }
    if (dlg)
        ttd_order_radios(dlg);
}

// The button and its caption follow use_comp of the copy, so this is run again whenever the copy
// is replaced or the compensation dialog returns.
void ttd_comp_captions(HWND dlg)
{
    const bool on = ttd_ed().copy->use_comp != 0;
    SetDlgItemText(dlg, kTtdComp, on ? "Edit Compensation Index Table..." : "Define Compensation Index Table...");
    SetDlgItemText(dlg, kTtdCompCaption,
                   on ? "Compensation Index Table is in use:" : "Compensation Index Table is NOT in use:");
}

void ttd_redraw()
{
    // The page is asked by message to draw itself, since its drawing code is private to its own
    // file. Without a page, as after a failed creation, nothing happens.
    if (ttdlg().page)
        SendMessage(ttdlg().page, WM_COMMAND, kTtdlgRedraw, 0);
}

// The page of ed.page over the frame, the previous one destroyed.
void ttd_page_create(HWND dlg)
{
    TtdlgState& s = ttdlg();
    if (s.page)
        DestroyWindow(s.page);
    // Cleared before the new page is made, so that a failed creation leaves no handle to the
    // destroyed window for ttd_redraw to send to.
    s.page = nullptr;
    // Remembers which page was built. ttd_show_result compares it with ed.page, which a commit or
    // a question may have changed in the meantime.
    s.page_shown = s.ed.page;
    CheckRadioButton(dlg, kTtdExtended, kTtdGeneral, s.ed.page ? kTtdExtended : kTtdGeneral);
    // The page draws its rows while it is being created, straight from the shared editor state, so
    // ed.copy and ed.first_row must be valid before this call.
    HWND page = CreateDialogParam(s.app->window ? s.app->window->instance : nullptr,
                                  s.ed.page ? "NC_TOOL_TBL_EXT_DLG" : "NC_TOOL_TBL_GEN_DLG", dlg, ttpage_proc, 0);
    if (!page)
        return;
    SetWindowLong(page, GWL_ID, kTtdlgPageId);
    RECT frame{};
    GetWindowRect(GetDlgItem(dlg, kTtdFrame), &frame);
    POINT at{frame.left, frame.top};
    // GetWindowRect gives screen coordinates, while MoveWindow places a child window in the client
    // coordinates of its parent.
    ScreenToClient(dlg, &at);
    RECT own{};
    GetWindowRect(page, &own);
    MoveWindow(page, at.x + 4, at.y + 12, own.right - own.left, own.bottom - own.top, TRUE);
    ShowWindow(page, SW_SHOW);
    s.page = page;
}

// After a commit or a question the validation may have chosen another page
// or row to show.
void ttd_show_result(HWND dlg)
{
    // A different page means other controls, so the window has to be rebuilt; for the same page a
    // redraw is enough and also brings a changed first_row into view.
    if (ttdlg().page_shown != ttd_ed().page)
        ttd_page_create(dlg);
    else
        ttd_redraw();
}

// Tells whether leaving the copy would lose something. A table missing from the design counts as
// changed.
bool ttd_copy_differs()
{
    NcToolTable* design = ttd_design();
    NcToolTable* copy = ttd_ed().copy;
    if (!design || nc_tbl_differ(copy, design))
        return true;
    // Plating is compared tool by tool in addition to nc_tbl_differ. Tools are paired by
    // reference, not by number or position, so sorting or renumbering does not mix them up; a
    // reference unknown to the design is a change too.
    for (auto* t = static_cast<NcTool*>(copy->tools.first); t; t = t->next) {
        NcTool* d = nc_tool_find(design, t->reference);
        if (!d || d->plating != t->plating)
            return true;
    }
    return false;
}

// The page is refreshed whether or not the commit went through, because a refused commit may point
// to the row or page with the fault. The result tells the caller whether it may go on.
bool ttd_commit(HWND dlg)
{
    const bool done = nced_tool_table_commit(ttd_app(), &ttd_ed()) != 0;
    ttd_show_result(dlg);
    return done;
}

// Pending changes settled before the copy is left: an empty copy takes the
// empty-table question, a changed one "apply before changing tables?".
// false: stay on the copy.
bool ttd_settle(HWND dlg)
{
    NcToolTableEditor& ed = ttd_ed();
    // An empty copy never reaches the comparison below; its own question decides whether the
    // caller may go on.
    if (!ed.copy->tools.first) {
        const bool go = nced_tool_table_empty_ok(ttd_app(), &ed) != 0;
        ttd_show_result(dlg);
        return go;
    }
    if (!ttd_copy_differs())
        return true;
    char text[600];
    std::snprintf(text, sizeof text,
                  "Changes have been made in table %s, the changes must be applied or they will be lost!\nApply "
                  "changes before changing tables?",
                  ttd_name(ed.copy));
    // Yes goes on only if the commit succeeds, so a refused table stays on screen. No returns true
    // without touching the copy; the caller drops the edits when it takes another table. Any other
    // answer keeps the user where they are.
    switch (ui_ask_yes_no_cancel(ttd_app(), text, kTtdCaption)) {
    case kAnswerYes: return ttd_commit(dlg);
    case kAnswerNo: return true;
    default: return false;
    }
}

// The working copy becomes a copy of the design table; owned: the number the
// editor now owns (0 for a table this opening made).
bool ttd_take_table(HWND dlg, int number, int owned)
{
    // The new copy is made before the old one is freed, so an unknown number or a failed copy
    // returns false with the current copy and its edits intact.
    NcToolTable* table = nc_tbl_find(nc_tbl_list(ttd_app()), number);
    NcToolTable* copy = table ? nc_tbl_copy(table) : nullptr;
    if (!copy)
        return false;
    NcToolTableEditor& ed = ttd_ed();
    nc_tbl_free(&ed.copy);
    ed.copy = copy;
    // The old scroll position belongs to the previous table and may lie past the end of this one.
    ed.first_row = 0;
    ed.owned = owned;
    // Comes before the redraw because it may sort the tools, and the rows are drawn in list order.
    ttd_detect_order(dlg);
    ttd_comp_captions(dlg);
    ttd_redraw();
    return true;
}

// Reacts to a new choice in the table list. Choosing the table already being edited does nothing,
// so its pending edits are kept without a question.
void ttd_switch(HWND dlg)
{
    const int at = int(SendDlgItemMessage(dlg, kTtdList, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL returns -1 when nothing is selected; that and an index outside the vector
    // become 0, which is treated as no table.
    const int number = at >= 0 && at < int(g_ttd_numbers.size()) ? g_ttd_numbers[std::size_t(at)] : 0;
    if (number && number != ttd_ed().copy->number && ttd_settle(dlg))
        ttd_take_table(dlg, number, number);
    // Done on each path: after a switch it picks up labels changed by a commit, and after a
    // refusal it moves the selection back to the copy's table.
    ttd_fill_tables(dlg);
}

void ttd_new_table(HWND dlg)
{
    // Settled before the new table is made, so that staying on the current copy does not leave an
    // unwanted table in the design.
    if (!ttd_settle(dlg))
        return;
    const int number = nced_tool_table_new_dialog(ttd_app(), dlg);
    // The new table is already in the design at this point. Passing 0 as owned is what lets
    // ttd_cancel take it out again.
    if (number && ttd_take_table(dlg, number, 0))
        ttd_fill_tables(dlg);
}

void ttd_name_type(HWND dlg)
{
    NcToolTable* copy = ttd_ed().copy;
    // Held as a string of its own, since the dialog edits the copy and the name it points to may
    // change.
    const std::string name = ttd_name(copy);
    const int kind = copy->kind;
    if (!nced_tool_table_update_dialog(ttd_app(), dlg, copy))
        return;
    if (name != ttd_name(copy))
        ttd_fill_tables(dlg);
    // Kind 2 or 3 admits a single tool type, so each tool is forced to it. A change to kind 1
    // leaves the tools as they are, because that kind allows type 1, 2 or 3.
    if (kind != copy->kind && (copy->kind == 2 || copy->kind == 3))
        for (auto* t = static_cast<NcTool*>(copy->tools.first); t; t = t->next)
            t->type = copy->kind;
    ttd_redraw();
}

// Reads both radio groups at once, so a click in either one sorts by the full pair. With neither
// Size nor Order checked the key falls back to 0, the tool number.
void ttd_sort(HWND dlg)
{
    NcToolTableEditor& ed = ttd_ed();
    ed.sort_key = IsDlgButtonChecked(dlg, kTtdSortSize) == BST_CHECKED    ? 1
                  : IsDlgButtonChecked(dlg, kTtdSortOrder) == BST_CHECKED ? 2
                                                                           : 0;
    ed.sort_ascending = IsDlgButtonChecked(dlg, kTtdDescending) == BST_CHECKED ? 0 : 1;
    nc_tool_sort(ed.copy, ed.sort_key, ed.sort_ascending);
    ttd_redraw();
}

// Commits and keeps the dialog open. A refused commit returns without the message; the list is
// refilled because its labels are built from the design tables, which the commit has just updated.
void ttd_apply(HWND dlg)
{
    if (!ttd_commit(dlg))
        return;
    char text[400];
    std::snprintf(text, sizeof text, "Changes to table %s have been saved in the data base.", ttd_name(ttd_ed().copy));
    ui_message_box(ttd_app(), text, kTtdCaption);
    ttd_fill_tables(dlg);
}

void ttd_ok(HWND dlg)
{
    NcToolTableEditor& ed = ttd_ed();
    bool done = false;
    // As in ttd_settle, an empty copy is not committed but takes the empty-table question. The
    // dialog closes only on a positive result, so a fault or a refusal leaves the user in the
    // editor.
    if (!ed.copy->tools.first) {
        done = nced_tool_table_empty_ok(ttd_app(), &ed) != 0;
        ttd_show_result(dlg);
    } else {
        done = ttd_commit(dlg);
    }
    if (done)
        EndDialog(dlg, kTtdOk);
}

// Cancel: a table this opening made and never applied leaves the design
// again, without a macro command.
void ttd_cancel(HWND dlg)
{
    NcToolTableEditor& ed = ttd_ed();
    // owned is the table's number when it existed before, and then the design is left as it
    // stands, including changes already applied. The working copy is not freed here but by
    // nced_tool_table_dialog, once the dialog has ended.
    if (ed.owned == 0) {
        ListHead* tables = nc_tbl_list(ttd_app());
        NcToolTable* made = nc_tbl_find(tables, ed.copy->number);
        if (made)
            nc_tbl_delete(ttd_app(), tables, &made);
    }
    EndDialog(dlg, kTtdCancel);
}

// Save...: the working copy in the table format; a copy with faults a
// commit would refuse or ask about is saved only after a question.
void ttd_save(HWND dlg)
{
    // Writes the working copy as it stands, edits not yet applied included; nothing is committed
    // to the design.
    AppState* app = ttd_app();
    NcToolTableEditor& ed = ttd_ed();
    if (!nced_tool_table_validate(app, &ed, 1) &&
        ui_ask_yes_no(app, "The table contains errors, save table?", kTtdCaption) != kAnswerYes)
        return;
    std::string path = ui_file_dialog_modal(app, dlg, kTtdFileKind, 1);
    if (path.empty())
        return;
    const std::size_t slash = path.find_last_of("/\\");
    // The dot is looked for from the last slash on, so a dot in a folder name does not count:
    // "jobs.v2/drills" becomes "jobs.v2/drills.nct", while "drills.txt" keeps its ending.
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
        path += ".nct";
    char text[700];
    if (!nced_nct_write(app, ed.copy, path.c_str())) {
        std::snprintf(text, sizeof text, "Unable to open file %s!", path.c_str());
        ui_message_box(app, text, kTtdCaption);
        return;
    }
    // Recorded only after the file was written, so a failed save leaves no macro command behind.
    mac_record_comment(app, kTtdMacroSave, ed.copy->number, 0, 0, 0, 0, path.c_str());
    std::snprintf(text, sizeof text, "NC Tool table saved in %s.", path.c_str());
    ui_message_box(app, text, kTtdCaption);
}

// Load...: a tool-table file as a new design table (the working copy then
// stands for it, owned 0) or into the working copy by the action chosen.
void ttd_load(HWND dlg)
{
    AppState* app = ttd_app();
    NcToolTableEditor& ed = ttd_ed();
    const std::string path = ui_file_dialog_modal(app, dlg, kTtdFileKind, 0);
    if (path.empty())
        return;
    // Opened only to see whether the file can be read, and closed at once. A file that cannot be
    // opened ends the command without a message.
    if (std::FILE* f = std::fopen(path.c_str(), "r"))
        std::fclose(f);
    else
        return;
    char text[700];
    if (nced_nct_format(path.c_str()) == 0) {
        std::snprintf(text, sizeof text, "Tool data in file %s is in an unrecognized format, unable to load!",
                      path.c_str());
        ui_message_box(app, text, kTtdCaption);
        return;
    }
    const int action = nced_nct_load_action_dialog(app, dlg);
    if (action == kNctLoadNew) {
        // Only this action replaces the working copy by another table, so only here are pending
        // changes settled first. The other actions work on the copy in place.
        if (!ttd_settle(dlg))
            return;
        int status = 0;
        NcToolTable* made = nced_nct_load_new_table(app, path.c_str(), &status);
        // The file has become a design table, and the editor takes a copy of it like any other.
        // owned 0 makes Cancel remove the table again if it is never applied.
        if (!made || !ttd_take_table(dlg, made->number, 0))
            return;
        mac_record_comment(app, kTtdMacroLoadNew, 0, 0, 0, 0, 0, path.c_str());
        ttd_fill_tables(dlg);
    } else {
        // Maps the chosen action to the read mode and to the macro command that records it. An
        // action not in the table, such as a closed dialog, leaves mode at 0 and ends the command.
        struct {
            int action, mode, macro;
        } const kModes[] = {{kNctLoadReplace, 1, 10739}, {kNctLoadMergeNew, 2, 10740},
                            {kNctLoadMergeKeep, 3, 10741}, {kNctLoadAppend, 4, 10742}};
        int mode = 0, macro = 0;
        for (const auto& m : kModes)
            if (m.action == action) {
                mode = m.mode;
                macro = m.macro;
            }
        if (!mode)
            return;
        // Mode 1 replaces the tools in the copy, so it is confirmed first; the other modes go
        // ahead without asking.
        if (mode == 1) {
            std::snprintf(text, sizeof text, "All data in table %s will be deleted!\nProceed with replacement?",
                          ttd_name(ed.copy));
            if (ui_ask_yes_no(app, text, kTtdCaption) != kAnswerYes)
                return;
        }
        // 1 is the one result taken as success. With any other the command is not recorded and the
        // steps below are skipped.
        if (nced_nct_read_into(app, ed.copy, path.c_str(), mode) != 1)
            return;
        mac_record_comment(app, macro, ed.copy->number, 0, 0, 0, 0, path.c_str());
    }
    // Shared by both branches. Renumbering can change export orders and so the order the list
    // stands in, which is why the order is detected after it, even for a new table where
    // ttd_take_table has already done so.
    nced_tool_renumber_duplicate_orders(ed.copy);
    ed.first_row = 0;
    ttd_detect_order(dlg);
    ttd_comp_captions(dlg);
    ttd_redraw();
}

// Combine Tools works on the design: pending changes are committed first.
void ttd_combine(HWND dlg)
{
    NcToolTableEditor& ed = ttd_ed();
    if (ttd_copy_differs()) {
        char text[600];
        std::snprintf(text, sizeof text,
                      "Changes have been made in table %s, the changes must be committed before Combine Tools can "
                      "be run!\nApply changes?",
                      ttd_name(ed.copy));
        // A question without Cancel: anything but Yes, or a commit that is refused, gives up the
        // combining and leaves the pending edits in the copy.
        if (ui_ask_yes_no(ttd_app(), text, kTtdCaption) != kAnswerYes || !ttd_commit(dlg))
            return;
    }
    // A different number of tools afterwards is the sign that tools were combined. It sets
    // ed.changed, which makes nced_tool_table_dialog expand the design and redraw the view at the
    // end.
    const std::size_t before = ed.copy->tools.count;
    nced_tool_combine_dialog(ttd_app(), dlg, ed.copy);
    if (std::size_t(ed.copy->tools.count) != before)
        ed.changed = 1;
    ttd_redraw();
}

void ttd_units(HWND dlg, int mm)
{
    // Changes how values are shown and read, not the values: the copy holds database units
    // throughout. The redraw reformats the rows and the unit captions.
    ttd_ed().units = mm;
    CheckRadioButton(dlg, kTtdMils, kTtdMms, mm ? kTtdMms : kTtdMils);
    ttd_redraw();
}

void ttd_init(HWND dlg)
{
    // Needs ed.copy, its sort order and ed.units, which nced_tool_table_dialog sets before it
    // opens the dialog.
    TtdlgState& s = ttdlg();
    s.dlg = dlg;
    s.page = nullptr;
    ttd_fill_tables(dlg);
    ttd_order_radios(dlg);
    CheckRadioButton(dlg, kTtdMils, kTtdMms, s.ed.units ? kTtdMms : kTtdMils);
    ttd_comp_captions(dlg);
    // Set before the page is made, since ttd_page_create reads ed.page to choose the template.
    // Each opening starts on the General page at the first tool.
    s.ed.page = 0;
    s.ed.first_row = 0;
    ttd_page_create(dlg);
}

LRESULT ttd_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ttd_init(dlg);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case kTtdList:
            if (code == CBN_SELCHANGE)
                ttd_switch(dlg);
            return TRUE;
        case kTtdSortNumber:
        case kTtdSortSize:
        case kTtdSortOrder:
        case kTtdAscending:
        case kTtdDescending:
            if (code == BN_CLICKED)
                ttd_sort(dlg);
            return TRUE;
        case kTtdGeneral:
        case kTtdExtended:
            // A click on the page already shown is ignored, so its window is not destroyed and
            // rebuilt for nothing.
            if (code == BN_CLICKED && ttd_ed().page != (id == kTtdExtended ? 1 : 0)) {
                ttd_ed().page = id == kTtdExtended ? 1 : 0;
                ttd_page_create(dlg);
            }
            return TRUE;
        case kTtdMils:
        case kTtdMms:
            if (code == BN_CLICKED)
                ttd_units(dlg, id == kTtdMms ? 1 : 0);
            return TRUE;
        // Numbers run from 1 in the order the list stands in: tools 5, 9 and 12 become 1, 2 and 3.
        // References stay, so the tools can still be matched with the design.
        case kTtdRenumber: {
            int n = 0;
            for (auto* t = static_cast<NcTool*>(ttd_ed().copy->tools.first); t; t = t->next)
                t->number = ++n;
            ttd_redraw();
            return TRUE;
        }
        case kTtdComp:
            ttd_ed().copy->use_comp = nced_comp_table_dialog(ttd_app(), dlg, ttd_ed().copy, ttd_ed().units);
            ttd_comp_captions(dlg);
            return TRUE;
        case kTtdNameType: ttd_name_type(dlg); return TRUE;
        case kTtdNewTable: ttd_new_table(dlg); return TRUE;
        case kTtdExportOrder:
            // New export orders change the row order only when the list is sorted by them, key 2;
            // under another key the rows keep their places.
            if (nced_export_order_dialog(ttd_app(), dlg, ttd_ed().copy) && ttd_ed().sort_key == 2)
                nc_tool_sort(ttd_ed().copy, 2, ttd_ed().sort_ascending);
            ttd_redraw();
            return TRUE;
        case kTtdDeleteTools:
            nced_tool_delete_dialog(ttd_app(), dlg, ttd_ed().copy);
            ttd_redraw();
            return TRUE;
        case kTtdCombine: ttd_combine(dlg); return TRUE;
        case kTtdSave: ttd_save(dlg); return TRUE;
        case kTtdLoad: ttd_load(dlg); return TRUE;
        case kTtdReport: rpt_nc_tool(ttd_app()); return TRUE;
        case kTtdApply: ttd_apply(dlg); return TRUE;
        case kTtdOk: ttd_ok(dlg); return TRUE;
        // Moving the focus also makes an edit field lose it, and the page reads the typed entry at
        // that moment, so Enter takes an entry without closing the editor.
        case IDOK:
            // Enter moves on to the next control
            SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
            return TRUE;
        case kTtdCancel:
        case IDCANCEL: ttd_cancel(dlg); return TRUE;
        default: return FALSE;
        }
    }
    case WM_CLOSE:
        ttd_cancel(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// One state shared by the editor and its pages, so there can be one open editor at a time.
TtdlgState& ttdlg()
{
    static TtdlgState state;
    return state;
}

int nced_tool_table_dialog(AppState* app, int number)
{
    if (!app)
        return 0;
    TtdlgState& s = ttdlg();
    // Overwrites the state of the last opening without freeing anything; this relies on that
    // opening having freed its copy below.
    s = TtdlgState{};
    s.app = app;
    s.ed.units = nced_units_mm(app);
    // Set from the argument before a new table gets its number, so it stays 0 for a table made
    // here and Cancel can recognise it.
    s.ed.owned = number;
    if (number == 0) {
        HWND owner = app->window ? app->window->main : nullptr;
        number = nced_tool_table_new_dialog(app, owner);
        if (!number)
            return 0;
    }
    // Also reads back the table just made. Without a working copy the dialog is not opened, since
    // its procedures use ed.copy without a test.
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), number);
    s.ed.copy = table ? nc_tbl_copy(table) : nullptr;
    if (!s.ed.copy)
        return 0;
    ttd_detect_order(nullptr);
    const LRESULT result = DialogBoxParam(app->window ? app->window->instance : nullptr, "NC_TOOL_TBL_DLG",
                                          app->window ? app->window->main : nullptr, ttd_proc, 0);
    // Runs after the modal dialog and its page are gone, so no window can still draw from the
    // copy.
    nc_tbl_free(&s.ed.copy);
    s.page = nullptr;
    s.dlg = nullptr;
    nced_tool_table_menu_rebuild(app);
    if (s.ed.changed) {
        nc_expand_all(app);
        ui_redraw_view(app);
    }
    // A dialog that could not be created returns neither id and is reported as 0.
    return result == kTtdOk ? kTtdOk : result == kTtdCancel ? kTtdCancel : 0;
}

int nced_tool_table_open(AppState* app, int number) { return nced_tool_table_dialog(app, number); }

// Opens the first table in the design's list, and does nothing when there is none. A new table is
// not offered here.
int cmd_tables_nc_tool_tables(AppState* app)
{
    ListHead* tables = app ? nc_tbl_list(app) : nullptr;
    auto* first = tables ? static_cast<NcToolTable*>(tables->first) : nullptr;
    return first ? nced_tool_table_open(app, first->number) : 0;
}

// Without a name it goes to the new-table dialog, because number 0 means just that to
// nced_tool_table_dialog.
int cmd_nc_tool_table_dialog(AppState* app, const char* name)
{
    if (!app)
        return 0;
    if (!name)
        return nced_tool_table_open(app, 0);
    // the fixture drills' table, made as an NC table when missing
    NcToolTable* table = nc_tbl_find_or_add(app, nc_tbl_list(app), name);
    return table ? nced_tool_table_open(app, table->number) : 0;
}

int cmd_nc_table_select(AppState* app, int position)
{
    const int number = nced_tool_table_menu_number(position);
    // 0 has to be caught here: passed on, it would start a new table instead of doing nothing.
    return number ? nced_tool_table_open(app, number) : 0;
}

int cmd_nc_table_more(AppState* app)
{
    const int number = nced_tool_table_choose(app);
    return number ? nced_tool_table_open(app, number) : 0;
}
