// The tool lists and compensation-index controls of the NC path property and
// change dialogs: combo boxes filled from a layer's tool table with the tool
// labels ("%d:T%d:%s") and read back by label.
#include <string>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"
#include "nced/nced_dlg_util.h"

using namespace plat;

namespace {

// A tool's type is matched against the kind of list wanted, and the matching tools become combo
// entries in table order. The chosen entry is later read back by parsing its label, whereas the
// compensation index is read back as the row number itself, so the order of those rows carries
// meaning. The compensation controls depend on the table: with use_comp set the combo is shown,
// otherwise a note takes its place.
constexpr int kTlEither = 1, kTlMill = 2, kTlDrill = 3;

// Type 1 fits each list. Types 2 and 3 fit only their own, with pilot lists taking the same tools
// as drill lists, and an unknown list value accepts type 1 alone.
bool tl_fits(int list, const NcTool* tool)
{
    switch (list) {
    case kNcedListMill:
        return tool->type == kTlMill || tool->type == kTlEither;
    case kNcedListDrill:
    case kNcedListPilot:
        return tool->type == kTlDrill || tool->type == kTlEither;
    default:
        return tool->type == kTlEither;
    }
}

}  // namespace

int nced_tool_list_any(NcToolTable* table, int list)
{
    for (auto* t = static_cast<NcTool*>(table ? table->tools.first : nullptr); t; t = t->next)
        if (tl_fits(list, t))
            return 1;
    return 0;
}

// The result counts the tools listed, without the "None" entry, so a pilot list can show an entry
// and still return 0.
int nced_tool_list_fill(AppState* app, HWND dlg, int id, NcToolTable* table, int list, int tool)
{
    SendDlgItemMessage(dlg, id, CB_RESETCONTENT, 0, 0);
    EnableWindow(GetDlgItem(dlg, id), TRUE);
    // entries is the next row and includes "None"; listed counts tools only. In a pilot list the
    // first tool is therefore row 1.
    int selected = -1, entries = 0, listed = 0;
    if (list == kNcedListPilot) {
        nced_dlg_combo_add(dlg, id, "None");
        if (tool == 0)
            selected = 0;
        entries = 1;
    }
    for (auto* t = static_cast<NcTool*>(table ? table->tools.first : nullptr); t; t = t->next) {
        if (!tl_fits(list, t))
            continue;
        char label[96] = {};
        nc_tool_label(app, table, t->reference, label);
        nced_dlg_combo_add(dlg, id, label);
        if (t->reference == tool)
            selected = entries;
        ++entries;
        ++listed;
    }
    // A tool that is not in the list falls back to row 0.
    if (entries > 0)
        SendDlgItemMessage(dlg, id, CB_SETCURSEL, WPARAM(selected >= 0 ? selected : 0), 0);
    if (list == kNcedListPilot && listed == 0)
        EnableWindow(GetDlgItem(dlg, id), FALSE);
    return listed;
}

// An empty selection and "None" both read as 0, the value that selects "None" when a pilot list is
// filled.
int nced_tool_list_read(HWND dlg, int id)
{
    const std::string text = nced_dlg_combo_text(dlg, id);
    return text.empty() || text == "None" ? 0 : nc_tool_label_parse(text.c_str());
}

void nced_comp_index_fill(AppState* app, HWND dlg, NcToolTable* table, int index)
{
    SendDlgItemMessage(dlg, kNcedCompIndexCombo, CB_RESETCONTENT, 0, 0);
    const bool indexed = table && table->use_comp;
    ShowWindow(GetDlgItem(dlg, kNcedCompIndexLabel), indexed ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dlg, kNcedCompIndexCombo), indexed ? SW_SHOW : SW_HIDE);
    if (!indexed) {
        SetDlgItemText(dlg, kNcedCompIndexNote, "No Compensation Index Table, compensate by tool radius.");
        return;
    }
    nced_dlg_combo_add(dlg, kNcedCompIndexCombo, "Use Tool Number");
    // Row 0 is "Use Tool Number", so starting at 1 makes row i stand for compensation value i.
    for (int i = 1; i < kNcCompValues; ++i) {
        char text[80];
        str_format(text, sizeof text, "%02d:%s", i, unit_format_db_cur_trimmed(app, nc_tbl_comp_value(table, i)));
        nced_dlg_combo_add(dlg, kNcedCompIndexCombo, text);
    }
    // An index outside the table's range selects row 0.
    SendDlgItemMessage(dlg, kNcedCompIndexCombo, CB_SETCURSEL, WPARAM(index >= 0 && index < kNcCompValues ? index : 0),
                       0);
}

// Without an index table the note appears only for compensated paths. With one, the combo stays
// visible and is greyed out when compensation is off.
void nced_comp_index_enable(HWND dlg, NcToolTable* table, int compensated)
{
    const bool indexed = table && table->use_comp;
    if (indexed) {
        ShowWindow(GetDlgItem(dlg, kNcedCompIndexNote), SW_HIDE);
        EnableWindow(GetDlgItem(dlg, kNcedCompIndexLabel), compensated ? TRUE : FALSE);
        EnableWindow(GetDlgItem(dlg, kNcedCompIndexCombo), compensated ? TRUE : FALSE);
    } else {
        ShowWindow(GetDlgItem(dlg, kNcedCompIndexNote), compensated ? SW_SHOW : SW_HIDE);
    }
}

int nced_comp_index_read(HWND dlg, NcToolTable* table)
{
    if (!table || !table->use_comp)
        return 0;
    // The row is the index. CB_GETCURSEL gives a negative value when nothing is selected, and that
    // is passed on unchanged.
    return int(SendDlgItemMessage(dlg, kNcedCompIndexCombo, CB_GETCURSEL, 0, 0));
}
