// Add NC Data Layers: the number of new NC data layers, their tool table and
// NC subtype chosen in a dialog, then recorded as layer macro commands.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"

#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kMcLncEditLayer = 10024;
constexpr int kMcLncAddTable = 10744;
constexpr int kMcLncAssignTable = 10748;
constexpr int kMcLncRank = 11091;
constexpr int kLncTypeNc = 21;
constexpr int kLncSame = -2;
constexpr const char* kLncTitle = "Adding Layers";

// Carries the answers from lnc_proc to lyr_add_nc_layers. The fields are written together, and
// only when OK is accepted.
struct LncDialog {
    AppState* app;
    int count;
    // The number read from the chosen label, or 0 if no number could be read.
    int table;
    // 1 when the secondary button is checked, else 0.
    int subtype;
};

// A count of 0 or more, blanks around it allowed; -1 for anything else.
// Long digit runs saturate.
int lnc_parse_count(const char* text)
{
    while (*text == ' ')
        ++text;
    // At least one digit is required, so empty text and signs are refused.
    if (*text < '0' || *text > '9')
        return -1;
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        // The limit is tested before multiplying, so the int cannot overflow. With 214748364 read
        // so far, a 7 gives exactly INT_MAX, while an 8 exceeds the bound of 214748363 and
        // saturates.
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
    }
    while (*text == ' ')
        ++text;
    // Text left after the trailing blanks makes the whole entry invalid: "12 " gives 12, but "12
    // 3" gives -1.
    return *text ? -1 : value;
}

LRESULT lnc_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LncDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        d = reinterpret_cast<LncDialog*>(lp);
        SetDlgItemText(dlg, kLyrNcCount, "1");
        CheckRadioButton(dlg, kLyrNcPrimary, kLyrNcSecondary, kLyrNcPrimary);
        ListHead* tables = nc_tbl_list(d->app);
        const int count = tables ? tables->count : 0;
        for (int i = 0; i < count; ++i) {
            NcToolTable* table = nc_tbl_nth(tables, i);
            // Skipped tables make list positions differ from table positions, so a position cannot
            // stand for a table.
            if (!table)
                continue;
            char label[96];
            nc_tbl_label(table, label, sizeof label);
            SendDlgItemMessage(dlg, kLyrNcTables, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        }
        SendDlgItemMessage(dlg, kLyrNcTables, LB_SETCURSEL, 0, 0);
        return 1;
    }
    case WM_COMMAND:
        if (!d)
            return 0;
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return 1;
        }
        if (LOWORD(wp) != IDOK)
            return 0;
        {
            char text[32] = {};
            GetDlgItemText(dlg, kLyrNcCount, text, sizeof text);
            const int count = lnc_parse_count(text);
            // The dialog stays open with the focus on the count, and nothing has been stored yet.
            if (count < 0) {
                MessageBox(dlg, "Number of layers must be a number, 0 or greater!", kLncTitle, MB_OK);
                SetFocus(GetDlgItem(dlg, kLyrNcCount));
                return 1;
            }
            // Zero layers ends the dialog just as Cancel does.
            if (count == 0) {
                EndDialog(dlg, 0);
                return 1;
            }
            char label[96] = {};
            const int index = int(SendDlgItemMessage(dlg, kLyrNcTables, LB_GETCURSEL, 0, 0));
            if (index >= 0)
                SendDlgItemMessage(dlg, kLyrNcTables, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(label));
            int table = 0;
            // The table is identified by the number at the start of its label. With no selection
            // the label stays empty, the scan fails and the table is 0.
            if (std::sscanf(label, "%d", &table) != 1)
                table = 0;
            d->count = count;
            d->table = table;
            d->subtype = IsDlgButtonChecked(dlg, kLyrNcSecondary) ? 1 : 0;
            EndDialog(dlg, 1);
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

// Makes sure a tool table exists, asks for the settings, then posts three commands per layer.
// Returns 1 once the dialog was accepted, even if the loop stops early, and layers added by then
// remain.
int lyr_add_nc_layers(AppState* app)
{
    if (!app)
        return 0;
    HWND owner = app->window ? app->window->main : nullptr;
    ListHead* tables = nc_tbl_list(app);
    if (!tables || tables->count == 0) {
        cmd_macro_post(app, kMcLncAddTable, 1, 0, 0, 0, 0, nullptr);
        // The list is read again to see whether the command produced a table, so this relies on
        // the command having run by now.
        tables = nc_tbl_list(app);
        if (!tables || tables->count == 0) {
            MessageBox(owner, "Unable to create default mill table!", kLncTitle, MB_OK);
            return 0;
        }
    }
    LncDialog d{app, 0, 0, 0};
    if (DialogBoxParam(nullptr, "ADD_NCDATA_LYR_DLG", owner, lnc_proc, reinterpret_cast<LPARAM>(&d)) != 1)
        return 0;
    // New layers go above the highest number in use: with 11 as the highest, three layers become
    // 12, 13 and 14.
    const int first = lyr_max_number(app->current_list) + 1;
    for (int i = 0; i < d.count; ++i) {
        // Progress is reported on every tenth layer, so 40 layers show 25 at i = 10. A zero result
        // from ui_progress stops the loop.
        if (i % 10 == 0 && !ui_progress(kLncTitle, int(100LL * i / d.count)))
            break;
        // Written as a subtraction so that first + i is not computed before it is known to fit.
        if (i > kLayerNumberMax - first)
            break;  // no layer above the highest number
        const int number = first + i;
        cmd_macro_post(app, kMcLncEditLayer, number, kLncSame, kLncSame, kLncTypeNc, 0, nullptr);
        // The table and subtype commands refer to the layer by number, so the loop ends if the
        // layer was not created.
        if (!lyr_find_existing(app->current_list, number))
            break;
        cmd_macro_post(app, kMcLncAssignTable, number, d.table, 0, 0, 0, nullptr);
        cmd_macro_post(app, kMcLncRank, number, d.subtype, 0, 0, 0, nullptr);
    }
    ui_progress_close();
    return 1;
}

int cmd_nced_edit_add_nc_data_layers(AppState* app)
{
    return lyr_add_nc_layers(app);
}
