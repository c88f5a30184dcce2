// The compensation index table dialog (NC_COMP_TBL_DLG): the 100 cutter
// diameters of an NcToolTable, ten rows at a time, beside the size of the
// tool whose tool number equals each index; OK writes them back.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The last three are the first of ten ids each, one per row: row 3 has its index at 1013, tool
// size at 1023 and value at 1033. More than ten rows would make the ranges overlap.
constexpr int kCompdlgScroll = 1001, kCompdlgClear = 1002, kCompdlgToolSize = 1003, kCompdlgOk = 1004,
              kCompdlgCancel = 1005, kCompdlgIndex = 1010, kCompdlgRef = 1020, kCompdlgValue = 1030;
constexpr int kCompdlgRows = 10;
constexpr int kCompdlgTopMax = 91;  // the last row shows 99... when the top is 90; 91 leaves 91..99
// One less than the rows shown, so a row carries over: paging down from 1..10 gives 10..19.
constexpr int kCompdlgPage = 9;
constexpr const char* kCompdlgCaption = "NC Compensation Table Dialog";

struct CompdlgState {
    AppState* app = nullptr;
    NcToolTable* table = nullptr;
    // Edits stay here until OK copies them to the table, which is why Cancel has nothing to undo.
    std::int32_t values[kNcCompValues] = {};  // the working values
    std::int32_t sizes[kNcCompValues] = {};   // size of the tool numbered n, 0 none
    int top = 1;
    int unit = 0;                            // 0 mils, 1 millimetres
    int resolution = 1;
    bool guard = false;                      // a message of the dialog is open
    char shown[kCompdlgRows][40] = {};       // each value field's text as drawn
    char refused[kCompdlgRows][40] = {};     // the text last refused in a field, refused again silently
};
// The dialog is opened with a zero parameter, so its procedure finds its state here. That allows
// one such dialog at a time.
CompdlgState g_compdlg;

bool compdlg_any_nonzero(const std::int32_t* values)
{
    return std::any_of(values, values + kNcCompValues, [](std::int32_t v) { return v != 0; });
}

const char* compdlg_length_text(std::int32_t value)
{
    return unit_format_db_trimmed(value, g_compdlg.unit, g_compdlg.resolution);
}

void compdlg_draw(HWND dlg)
{
    // Callers may set any top, as the limits are applied here: paging up from 5 asks for -4 and
    // gets 1.
    g_compdlg.top = std::clamp(g_compdlg.top, 1, kCompdlgTopMax);
    HWND bar = GetDlgItem(dlg, kCompdlgScroll);
    SetScrollRange(bar, SB_CTL, 1, kCompdlgTopMax, FALSE);
    SetScrollPos(bar, SB_CTL, g_compdlg.top, TRUE);
    for (int i = 0; i < kCompdlgRows; ++i) {
        const int n = g_compdlg.top + i;
        // With top 91 the tenth row would be index 100, past the end of the arrays. Reading the
        // fields back applies the same limit.
        if (n >= kNcCompValues)
            continue;
        char index[12];
        std::snprintf(index, sizeof index, "%d", n);
        SetDlgItemText(dlg, kCompdlgIndex + i, index);
        SetDlgItemText(dlg, kCompdlgRef + i, g_compdlg.sizes[n] ? compdlg_length_text(g_compdlg.sizes[n]) : "");
        // The drawn text is remembered so that an untouched field is not parsed back, which keeps
        // the stored value from being replaced by its displayed form.
        str_copy_n(g_compdlg.shown[i], compdlg_length_text(g_compdlg.values[n]), sizeof g_compdlg.shown[i]);
        g_compdlg.refused[i][0] = 0;
        SetDlgItemText(dlg, kCompdlgValue + i, g_compdlg.shown[i]);
    }
}

// A value field whose text changed since it was drawn is read and stored at
// its row's index; false when it was refused (the focus goes back to it).
bool compdlg_take_field(HWND dlg, int row)
{
    // A message opened below takes the focus from the field, and the resulting EN_KILLFOCUS leads
    // back here. The guard lets that inner call pass without a second message.
    if (g_compdlg.guard)
        return true;
    const int id = kCompdlgValue + row;
    char text[40];
    GetDlgItemText(dlg, id, text, sizeof text);
    if (std::strcmp(text, g_compdlg.shown[row]) == 0)
        return true;
    // The same refused text fails again without a new message, so OK or scrolling stays blocked
    // until the text is changed.
    if (std::strcmp(text, g_compdlg.refused[row]) == 0)
        return false;
    g_compdlg.guard = true;
    std::int32_t v = 0;
    // Zero means the text was read; v is used in no other case. A negative number reads well but
    // is refused with its own message.
    const int read = ui_dlg_read_coord(dlg, id, g_compdlg.unit, &v);
    if (read == 0 && v < 0) {
        ui_message_box(g_compdlg.app, "Compensation value must be greater than or equal to 0!", kCompdlgCaption);
    }
    g_compdlg.guard = false;
    if (read != 0 || v < 0) {
        str_copy_n(g_compdlg.refused[row], text, sizeof g_compdlg.refused[row]);
        SetFocus(GetDlgItem(dlg, id));
        return false;
    }
    g_compdlg.refused[row][0] = 0;
    char index_text[12];
    // The row's index comes from its label as drawn. An unusable label falls back to entry 0,
    // which no row shows because top is at least 1.
    GetDlgItemText(dlg, kCompdlgIndex + row, index_text, sizeof index_text);
    int index = 0;
    if (std::sscanf(index_text, "%d", &index) != 1 || index < 0 || index >= kNcCompValues)
        index = 0;
    g_compdlg.values[index] = v;
    // The stored value is shown in its formatted form and remembered as drawn, so the next check
    // finds the field unchanged.
    str_copy_n(g_compdlg.shown[row], compdlg_length_text(v), sizeof g_compdlg.shown[row]);
    SetDlgItemText(dlg, id, g_compdlg.shown[row]);
    return true;
}

bool compdlg_take_all(HWND dlg)
{
    // Stops at the first refused field, leaving the focus there. Rows accepted before it are
    // already in the working values.
    for (int i = 0; i < kCompdlgRows; ++i)
        if (g_compdlg.top + i < kNcCompValues && !compdlg_take_field(dlg, i))
            return false;
    return true;
}

void compdlg_scroll(HWND dlg, int code, int pos)
{
    // Redrawing overwrites the fields, so pending edits are stored first, and a refused one
    // cancels the scroll.
    if (!compdlg_take_all(dlg))
        return;
    int top = g_compdlg.top;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= kCompdlgPage; break;
    case SB_PAGEDOWN: top += kCompdlgPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = pos; break;
    // Other codes, such as SB_ENDSCROLL, move nothing and need no redraw.
    default: return;
    }
    g_compdlg.top = top;
    compdlg_draw(dlg);
}

LRESULT compdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        compdlg_draw(dlg);
        return TRUE;
    case WM_VSCROLL:
        compdlg_scroll(dlg, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id >= kCompdlgValue && id < kCompdlgValue + kCompdlgRows) {
            // Leaving a field stores it at once. The index test keeps out the tenth row when top
            // is 91.
            if (HIWORD(wp) == EN_KILLFOCUS && g_compdlg.top + id - kCompdlgValue < kNcCompValues)
                compdlg_take_field(dlg, id - kCompdlgValue);
            return TRUE;
        }
        switch (id) {
        case IDOK:
            // Enter moves on to the next control
            SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
            return TRUE;
        case kCompdlgClear:
            // The fields are not read first, since whatever was typed is cleared as well. The
            // table itself stays as it was until OK.
            std::fill(std::begin(g_compdlg.values), std::end(g_compdlg.values), 0);
            compdlg_draw(dlg);
            return TRUE;
        case kCompdlgToolSize:
            if (!compdlg_take_all(dlg))
                return TRUE;
            // An index with no tool size keeps its value: with sizes for 1 and 3 alone, entry 2 is
            // untouched. Edits were taken first so that the redraw does not lose them.
            for (int n = 0; n < kNcCompValues; ++n)
                if (g_compdlg.sizes[n])
                    g_compdlg.values[n] = g_compdlg.sizes[n];
            compdlg_draw(dlg);
            return TRUE;
        case kCompdlgOk:
            if (!compdlg_take_all(dlg))
                return TRUE;
            // The one place where the table is written, reached after all visible fields were
            // accepted.
            std::memcpy(g_compdlg.table->comp_values, g_compdlg.values, sizeof g_compdlg.values);
            EndDialog(dlg, kCompdlgOk);
            return TRUE;
        case kCompdlgCancel:
        case IDCANCEL:
            EndDialog(dlg, kCompdlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        EndDialog(dlg, kCompdlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int nced_comp_table_dialog(AppState* app, HWND owner, NcToolTable* table, int units)
{
    if (!app || !table)
        return 0;
    g_compdlg = CompdlgState{};
    g_compdlg.app = app;
    g_compdlg.table = table;
    g_compdlg.unit = units ? 1 : 0;
    g_compdlg.resolution = app->settings ? app->settings->resolution : 1;
    std::memcpy(g_compdlg.values, table->comp_values, sizeof g_compdlg.values);
    bool outside = false;
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
        // The number is used as an array index, so the range test also protects the array. When
        // several tools share a number, the last in the list gives the size.
        if (t->number >= 1 && t->number <= 99)
            g_compdlg.sizes[t->number] = t->size;
        else
            outside = true;
    }
    // Cancelling here returns before the dialog opens, with the table unchanged.
    if (outside && ui_message_box_style(app,
                                        "Tools exist in the tool table with Tool Numbers outside the legal range "
                                        "of 1..99!",
                                        kCompdlgCaption, MB_OKCANCEL) == IDCANCEL)
        return compdlg_any_nonzero(table->comp_values) ? 1 : 0;
    DialogBoxParam(app->window ? app->window->instance : nullptr, "NC_COMP_TBL_DLG", owner, compdlg_proc, 0);
    // The result tells whether the table now holds a nonzero value, not which button closed the
    // dialog: Cancel on a filled table also gives 1.
    return compdlg_any_nonzero(table->comp_values) ? 1 : 0;
}
