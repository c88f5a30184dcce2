// IDD_APDIALOG, the aperture table dialog (Tables > Apertures), and its Find
// Custom chooser. Everything is edited on a copy of the table; OK records one
// set_aperture@ or del_aperture@ per changed entry, so a recorded macro
// replays the edit without the dialog.
#include "aperture/table/apt_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "aperture/apt_params.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The three filter ids double as the values g_aptdlg_filter holds, and CheckRadioButton takes them
// as a range from the first to the last, so they must stay consecutive and in this order.
constexpr int kAptdlgFilterUsedOrDefined = 1501;
constexpr int kAptdlgFilterUsedOnly = 1502;
constexpr int kAptdlgFilterEntire = 1503;
constexpr int kAptdlgMil = 1001;
constexpr int kAptdlgMm = 1002;
constexpr int kAptdlgListFrame = 1003;
constexpr int kAptdlgShape = 1004;
constexpr int kAptdlgNextUndefined = 1005;
constexpr int kAptdlgCompress = 1006;
constexpr int kAptdlgGoToCustom = 1007;
constexpr int kAptdlgDcode = 1008;
constexpr int kAptdlgOk = 1010;
constexpr int kAptdlgCancel = 1011;
// This id and the label, choice and check ids are bases: control i of a group is base + i, so the
// third value box is 1103. aptdlg_command subtracts the base to get i back, so the groups must not
// overlap.
constexpr int kAptdlgValue = 1101;
constexpr int kAptdlgLabel = 1201;
constexpr int kAptdlgChoice = 1301;
constexpr int kAptdlgCheck = 1401;
constexpr int kAptdlgCapName = 1601;
constexpr int kAptdlgNameLabel = 1602;
constexpr int kAptdlgAngleLabel = 1603;
constexpr int kAptdlgAngle = 1604;
constexpr int kAptdlgPreview = 1605;
constexpr int kAptdlgEnter = 1606;
constexpr int kAptdlgReset = 1607;
constexpr int kAptdlgProjectLib = 1608;
constexpr int kAptdlgExternalLib = 1609;
constexpr int kAptdlgLibrary = 1610;
constexpr int kAptdlgLibFile = 1611;
constexpr int kAptdlgList = 1997;
constexpr int kAptdlgParamBoxes = 7;
// Stands for "no shape". It lies just past the families 1 to 16 that aptdlg_init puts in the shape
// combo, where row 0 shows "None"; code that talks to the combo has to translate between 17 and 0.
constexpr int kAptdlgFamilyNone = 17;
constexpr int kAptdlgFamilyCustom = 6;
constexpr int kAptdlgCustselCombo = 1009;
// Sizes the commit writes keep every digit a database unit has in either
// unit (seven decimals), so an entry whose size nobody retyped comes back
// exactly.
constexpr int kAptdlgCommitResolution = 10000000;
// Lengths are in database units, which aptdlg_check_value counts as 12700 to the mil and 500000 to
// the millimetre. The limit is therefore 10000 mil or 254 mm, and the default below is 10 mil or
// 0.254 mm.
constexpr std::int32_t kAptdlgMaxLength = 127000000;
constexpr std::int32_t kAptdlgDefaultLength = 127000;
constexpr const char* kAptdlgErrorCaption = "Error in Aperture";

// The state of one opening of the dialog, held on apt_table_dialog's stack. There are three levels
// of data: the application's table, the working copy that Enter writes to, and the edited aperture
// with its record in g_aptdlg_params, which the controls change. Data moves up a level only
// through aptdlg_apply and aptdlg_commit.
struct AptdlgState {
    AppState* app = nullptr;
    HWND dlg = nullptr;
    HWND list = nullptr;
    ApertureTable* work = nullptr;
    int current = 0;
    // A clone owned by the dialog, not the pointer stored in the working table. It is null while
    // the current entry is undefined.
    Aperture* edited = nullptr;
    int family = kAptdlgFamilyNone;
    int unit = 0;
    int resolution = 100;
    int external = 0;
    // Stays empty until a library file has been chosen, and aptdlg_set_source tests it for that.
    char ext_file[kPathSize] = "";
    int selecting = 0;  // the dialog itself moves the list's selection
    int sort_column = -1;
};

// The window procedures and the list's sort callback are not handed the state, so they find it
// here. It is null while no aperture dialog is open.
AptdlgState* g_aptdlg = nullptr;
int g_aptdlg_filter = kAptdlgFilterUsedOrDefined;  // kept between openings
ApertureParams g_aptdlg_params{};                  // one record for the program's life

// ---- working table -------------------------------------------------------------------

ApertureTable* aptdlg_copy_table(AppState* app)
{
    // The memory is raw and the deep constructor builds the table in place. A failed construction
    // still goes through apt_table_release before the memory is freed.
    auto* t = static_cast<ApertureTable*>(mem_alloc(sizeof(ApertureTable)));
    if (!apt_table_construct_deep(t, app->apertures)) {
        apt_table_release(t);
        mem_free(t, sizeof(ApertureTable));
        return nullptr;
    }
    apt_table_mark_used_design(t, app);
    return t;
}

// Takes the pointer by reference so that it can null it. A second call then does nothing, and
// aptdlg_proc reads a null working table as a sign that the dialog is closing.
void aptdlg_free_table(ApertureTable*& t)
{
    if (!t)
        return;
    apt_table_release(t);
    mem_free(t, sizeof(ApertureTable));
    t = nullptr;
}

int aptdlg_family_of(Aperture* a) { return apt_table_is_undefined(a) ? kAptdlgFamilyNone : apt_family(a); }

bool aptdlg_defined(AptdlgState* s, int index) { return apt_table_entry_defined(s->work, index) != 0; }

// The edited aperture and the working entry differ (both undefined: equal).
bool aptdlg_edit_differs(AptdlgState* s)
{
    // An undefined aperture on either side is settled first, because apt_equals is meant for two
    // real shapes here: one undefined and one defined differ, two undefined do not.
    Aperture* w = apt_table_get(s->work, s->current);
    bool wu = apt_table_is_undefined(w), eu = apt_table_is_undefined(s->edited);
    if (wu || eu)
        return wu != eu;
    return !apt_equals(s->edited, w);
}

LibList* aptdlg_cap_list(AptdlgState* s) { return cap_library(s->app, s->external ? 1 : 0); }

// ---- moving the current index ------------------------------------------------------------

void aptdlg_fix_current(AptdlgState* s)
{
    // Keeps a current index that is defined, otherwise takes the lowest defined one, otherwise 0.
    // With 3 and 20 defined and 12 current, the result is 3. An empty table has highest -1, so the
    // loop does not run.
    if (aptdlg_defined(s, s->current))
        return;
    int last = apt_table_highest(s->work);
    for (int i = 0; i <= last; ++i)
        if (aptdlg_defined(s, i)) {
            s->current = i;
            return;
        }
    s->current = 0;
}

bool aptdlg_shown_entry(AptdlgState* s, int i)
{
    // Undefined entries are passed over even under the filters that list them, so stepping lands
    // on real apertures. The used flag matters under the used-only filter alone.
    if (!aptdlg_defined(s, i))
        return false;
    return g_aptdlg_filter != kAptdlgFilterUsedOnly || apt_table_is_used(s->work, i);
}

// Looks forward first and then backward for the nearest entry that qualifies. With 2, 5 and 9
// shown, 5 leads to 9 and 9 leads back to 5. When no other entry qualifies the index becomes 0.
void aptdlg_step_current(AptdlgState* s)
{
    int last = apt_table_highest(s->work);
    for (int i = s->current + 1; i <= last; ++i)
        if (aptdlg_shown_entry(s, i)) {
            s->current = i;
            return;
        }
    for (int i = s->current - 1; i >= 0; --i)
        if (aptdlg_shown_entry(s, i)) {
            s->current = i;
            return;
        }
    s->current = 0;
}

// ---- list ----------------------------------------------------------------------------------

int aptdlg_row_of(AptdlgState* s, int index)
{
    // Sorting by a column breaks any link between row number and table index, so the row is found
    // by the index stored in its lParam. The result is -1 when the filter left the index out.
    int rows = int(SendMessage(s->list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < rows; ++r) {
        LVITEM it;
        it.mask = LVIF_PARAM;
        it.iItem = r;
        SendMessage(s->list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
        if (int(it.lParam) == index)
            return r;
    }
    return -1;
}

void aptdlg_add_row(AptdlgState* s, int index)
{
    LVITEM it;
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = int(SendMessage(s->list, LVM_GETITEMCOUNT, 0, 0));
    // The list stores no text. It asks through LVN_GETDISPINFO whenever a cell is drawn, so a
    // change of units or of an entry needs just a redraw, not new strings.
    it.pszText = LPSTR_TEXTCALLBACK;
    it.lParam = index;
    int row = int(SendMessage(s->list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)));
    // every column's text is asked for when it is shown
    for (int column = 1; row >= 0 && column < 5; ++column) {
        // Inserting an item sets column 0 alone, so columns 1 to 4 are given their callback text
        // separately. The loop is skipped when the insert failed and row is negative.
        LVITEM sub;
        sub.iSubItem = column;
        sub.pszText = LPSTR_TEXTCALLBACK;
        SendMessage(s->list, LVM_SETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&sub));
    }
}

void aptdlg_fill_list(AptdlgState* s)
{
    SendMessage(s->list, LVM_DELETEALLITEMS, 0, 0);
    ApertureTable* t = s->work;
    int capacity = apt_table_capacity(t);
    // How far to scan depends on the filter: the highest used index, the whole capacity, or the
    // higher of the highest used and highest defined. In an empty table the first and third give
    // -1 and the scan adds nothing.
    int last = g_aptdlg_filter == kAptdlgFilterUsedOnly ? apt_table_highest_used(t)
               : g_aptdlg_filter == kAptdlgFilterEntire ? capacity - 1
                                                         : std::max(apt_table_highest(t), apt_table_highest_used(t));
    int rows = 0;
    for (int i = 0; i <= last; ++i) {
        // The current index gets a row even when the filter would drop it, provided it lies within
        // the scanned range, so that there is a row to select.
        bool row = i == s->current || g_aptdlg_filter == kAptdlgFilterEntire ||
                   (g_aptdlg_filter == kAptdlgFilterUsedOnly ? apt_table_is_used(t, i) != 0
                                                             : apt_table_used_or_defined(t, i) != 0);
        if (row) {
            aptdlg_add_row(s, i);
            ++rows;
        }
    }
    // The used-or-defined view gets one more row, so that a new D-code can be picked from the
    // list. With last at 14 and current at 3 it is 15; with current at 20 it is 20, which the scan
    // above did not reach. Nothing is added past the capacity or when the index already has a row.
    if (g_aptdlg_filter == kAptdlgFilterUsedOrDefined && rows < capacity) {
        int extra = std::max(last + 1, s->current);
        if (extra < capacity && aptdlg_row_of(s, extra) < 0)
            aptdlg_add_row(s, extra);
    }
    s->sort_column = -1;
}

void aptdlg_select_row(AptdlgState* s)
{
    int row = aptdlg_row_of(s, s->current);
    // The list sends LVN_ITEMCHANGED while the messages below are still running. The flag makes
    // aptdlg_notify ignore those, so that moving the selection from code is not taken for a click.
    s->selecting = 1;
    LVITEM it;
    it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    it.state = 0;
    // Item -1 addresses every row, so the old selection and focus are cleared before the new row
    // is marked. If the current index has no row, nothing stays selected.
    SendMessage(s->list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&it));
    if (row >= 0) {
        it.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(s->list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&it));
        SendMessage(s->list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    }
    s->selecting = 0;
}

void aptdlg_redraw_rows(AptdlgState* s)
{
    int rows = int(SendMessage(s->list, LVM_GETITEMCOUNT, 0, 0));
    // Redrawing makes the list ask for its callback texts again, which is how new units and new
    // entries become visible.
    if (rows > 0)
        SendMessage(s->list, LVM_REDRAWITEMS, 0, rows - 1);
}

const char* aptdlg_shape_text(AptdlgState* s, int index)
{
    if (!apt_table_used_or_defined(s->work, index) || !aptdlg_defined(s, index))
        return "None";
    return apt_type_long_name_b(apt_type(apt_table_get(s->work, index)));
}

void aptdlg_params_text(AptdlgState* s, int index, char* out, int size)
{
    out[0] = '\0';
    Aperture* a = apt_table_get(s->work, index);
    if (apt_table_is_undefined(a))
        return;
    char text[kAptTextBytes] = "";
    apt_describe(a, text, s->unit, s->resolution);
    // The description is built in a full-size buffer and then cut to the cell, at 81 bytes or the
    // caller's size, whichever is smaller.
    str_copy_n(out, text, std::min(size, 81));
}

void aptdlg_angle_text(AptdlgState* s, int index, char* out, int size)
{
    out[0] = '\0';
    Aperture* a = apt_table_get(s->work, index);
    if (apt_table_is_undefined(a))
        return;
    std::snprintf(out, std::size_t(size), "%.*f", unit_decimals(s->resolution), apt_rotation(a));
}

// Column numbers follow the order in aptdlg_make_list: used mark, D-code, shape, parameters,
// angle. aptdlg_compare_rows relies on the same numbers, so a new or moved column has to change in
// all three places.
void aptdlg_cell_text(AptdlgState* s, int index, int column, char* out, int size)
{
    out[0] = '\0';
    switch (column) {
    case 0:
        str_copy_n(out, apt_table_is_used(s->work, index) ? " x " : "", size);
        break;
    case 1:
        std::snprintf(out, std::size_t(size), "%d", apt_dcode_of_index(index));
        break;
    case 2:
        str_copy_n(out, aptdlg_shape_text(s, index), size);
        break;
    case 3:
        aptdlg_params_text(s, index, out, size);
        break;
    default:
        aptdlg_angle_text(s, index, out, size);
        break;
    }
}

// The list passes the lParam values of two rows, which are table indices, and the column given to
// LVM_SORTITEMS as the third argument.
int aptdlg_compare_rows(LPARAM a, LPARAM b, LPARAM column)
{
    AptdlgState* s = g_aptdlg;
    int i = int(a), j = int(b);
    switch (int(column)) {
    case 0:
        return apt_table_is_used(s->work, i) - apt_table_is_used(s->work, j);
    // D-codes are compared as numbers; compared as text, 100 would come before 20.
    case 1:
        return apt_dcode_of_index(i) - apt_dcode_of_index(j);
    case 4: {
        // Angles are compared in whole hundredths of a degree, so 45.123 and 45.127 both count as
        // 4512 and rank as equal. An undefined entry counts as 0.
        auto hundredths = [&](int k) {
            Aperture* ap = apt_table_get(s->work, k);
            return apt_table_is_undefined(ap) ? 0 : int(apt_rotation(ap) * 100.0);
        };
        return hundredths(i) < hundredths(j) ? -1 : hundredths(i) > hundredths(j) ? 1 : 0;
    }
    default: {
        // Shape and parameters sort by the text the cell shows, ignoring case. Parameter texts
        // that differ only beyond the cut in aptdlg_params_text therefore rank as equal.
        char x[kAptTextBytes], y[kAptTextBytes];
        aptdlg_cell_text(s, i, int(column), x, sizeof x);
        aptdlg_cell_text(s, j, int(column), y, sizeof y);
        return strcasecmp(x, y);
    }
    }
}

// ---- showing the entry -----------------------------------------------------------------------

void aptdlg_show(HWND dlg, int id, bool on) { ShowWindow(GetDlgItem(dlg, id), on ? SW_SHOW : SW_HIDE); }

void aptdlg_hide_options(AptdlgState* s)
{
    for (int id : {kAptdlgProjectLib, kAptdlgExternalLib, kAptdlgLibrary, kAptdlgLibFile})
        aptdlg_show(s->dlg, id, false);
    // The button is enabled just while the working table has an entry that is used but undefined.
    // aptdlg_show_source sets it too, so it is refreshed on either path of aptdlg_show_fields.
    EnableWindow(GetDlgItem(s->dlg, kAptdlgNextUndefined), apt_table_has_used_undefined(s->work));
}

void aptdlg_fill_names(AptdlgState* s)
{
    HWND box = GetDlgItem(s->dlg, kAptdlgCapName);
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    // The rows come from the library selected by s->external, so the box has to be refilled
    // whenever the source or the external file changes.
    for (CapRec* c = cap_first(aptdlg_cap_list(s)); c; c = c->next)
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->name));
}

void aptdlg_show_source(AptdlgState* s)
{
    HWND dlg = s->dlg;
    for (int id : {kAptdlgProjectLib, kAptdlgExternalLib})
        aptdlg_show(dlg, id, true);
    CheckRadioButton(dlg, kAptdlgProjectLib, kAptdlgExternalLib,
                     s->external ? kAptdlgExternalLib : kAptdlgProjectLib);
    aptdlg_show(dlg, kAptdlgLibrary, s->external != 0);
    aptdlg_show(dlg, kAptdlgLibFile, s->external != 0);
    EnableWindow(GetDlgItem(dlg, kAptdlgLibrary), s->external);
    EnableWindow(GetDlgItem(dlg, kAptdlgLibFile), s->external);
    SetDlgItemText(dlg, kAptdlgLibFile, s->ext_file);
    aptdlg_fill_names(s);
    EnableWindow(GetDlgItem(dlg, kAptdlgNextUndefined), apt_table_has_used_undefined(s->work));
}

// Turns the stored integer into the text of a box. Lengths are database units shown in the
// dialog's unit, angles are hundredths of a degree, so 4500 shows as 45, and other kinds are plain
// integers.
void aptdlg_value_text(AptdlgState* s, int i, char* out, int size)
{
    std::int32_t v = adp_field_value(&g_aptdlg_params, i);
    switch (adp_field_kind(&g_aptdlg_params, i)) {
    case kAdpLength:
        str_copy_n(out, unit_format_db(v, s->unit, s->resolution), size);
        break;
    case kAdpAngle:
        std::snprintf(out, std::size_t(size), "%.*f", unit_decimals(s->resolution), v * 0.01);
        break;
    default:
        std::snprintf(out, std::size_t(size), "%d", v);
        break;
    }
}

void aptdlg_draw_preview(AptdlgState* s);

// Copies the record and the family into the controls and shows or hides them to suit; it does not
// change the edited aperture. Setting the texts does not run the field checks either, since
// aptdlg_command acts on those boxes only when focus moves. The record must be filled before this
// is called.
void aptdlg_show_fields(AptdlgState* s)
{
    HWND dlg = s->dlg;
    ApertureParams* p = &g_aptdlg_params;
    char text[kAptTextBytes];
    SetDlgItemInt(dlg, kAptdlgDcode, UINT(apt_dcode_of_index(s->current)), FALSE);
    SendDlgItemMessage(dlg, kAptdlgShape, CB_SETCURSEL, WPARAM(s->family == kAptdlgFamilyNone ? 0 : s->family), 0);
    if (s->family == kAptdlgFamilyCustom)
        aptdlg_show_source(s);
    else
        aptdlg_hide_options(s);
    bool none = s->family == kAptdlgFamilyNone;
    // The record may describe more fields than the dialog has boxes; those past the seventh are
    // not shown. With no shape the count is 0 and all the boxes are hidden.
    int count = none ? 0 : std::min(adp_field_count(p), kAptdlgParamBoxes);
    for (int i = 0; i < kAptdlgParamBoxes; ++i) {
        bool shown = i < count;
        if (shown) {
            aptdlg_value_text(s, i, text, sizeof text);
            SetDlgItemText(dlg, kAptdlgValue + i, text);
            SetDlgItemText(dlg, kAptdlgLabel + i, adp_field_name(p, i));
            // The values of a custom shape can be read but not typed over; they change when
            // another name is picked.
            EnableWindow(GetDlgItem(dlg, kAptdlgValue + i), s->family != kAptdlgFamilyCustom);
        }
        aptdlg_show(dlg, kAptdlgValue + i, shown);
        aptdlg_show(dlg, kAptdlgLabel + i, shown);
    }
    bool rotatable = !none && adp_rotatable(p);
    if (rotatable) {
        std::snprintf(text, sizeof text, "%.*f", unit_decimals(s->resolution), adp_rotation(p));
        SetDlgItemText(dlg, kAptdlgAngle, text);
    }
    aptdlg_show(dlg, kAptdlgAngleLabel, rotatable);
    aptdlg_show(dlg, kAptdlgAngle, rotatable);
    bool named = !none && adp_custom(p);
    if (named)
        SendDlgItemMessage(dlg, kAptdlgCapName, CB_SELECTSTRING, WPARAM(-1),
                           reinterpret_cast<LPARAM>(adp_custom_name(p)));
    aptdlg_show(dlg, kAptdlgNameLabel, named);
    aptdlg_show(dlg, kAptdlgCapName, named);
    int variants = !none && adp_has_variants(p) ? std::min(adp_variant_count(p), kAdpVariants) : 0;
    for (int i = 0; i < kAdpVariants; ++i) {
        if (i < variants) {
            SetDlgItemText(dlg, kAptdlgChoice + i, adp_variant_name(p, i));
            CheckDlgButton(dlg, kAptdlgChoice + i, adp_variant(p) == i ? BST_CHECKED : BST_UNCHECKED);
        }
        aptdlg_show(dlg, kAptdlgChoice + i, i < variants);
    }
    int options = !none && adp_has_options(p) ? std::min(adp_option_count(p), kAdpOptions) : 0;
    for (int i = 0; i < kAdpOptions; ++i) {
        if (i < options) {
            SetDlgItemText(dlg, kAptdlgCheck + i, adp_option_name(p, i));
            CheckDlgButton(dlg, kAptdlgCheck + i, adp_option(p, i) ? BST_CHECKED : BST_UNCHECKED);
        }
        aptdlg_show(dlg, kAptdlgCheck + i, i < options);
    }
    aptdlg_draw_preview(s);
}

// Replaces the edited aperture with a fresh clone of the current working entry. Changes that were
// not entered are lost here, which is exactly what Reset needs. The record is reset first so that
// nothing from the previous shape shows through.
void aptdlg_load_entry(AptdlgState* s)
{
    apt_delete(s->edited);
    s->edited = nullptr;
    Aperture* w = apt_table_get(s->work, s->current);
    adp_init(&g_aptdlg_params);
    if (apt_table_is_undefined(w)) {
        s->family = kAptdlgFamilyNone;
        return;
    }
    s->edited = apt_clone(w);
    // If the clone could not be made, edited is null and aptdlg_family_of reports no shape, so
    // family and edited still agree.
    s->family = aptdlg_family_of(s->edited);
    if (s->edited)
        apt_put_params(s->edited, &g_aptdlg_params);
}

void aptdlg_show_current(AptdlgState* s)
{
    // Loading has to come first, because the fields are shown from the family and record it sets.
    aptdlg_load_entry(s);
    aptdlg_show_fields(s);
    aptdlg_select_row(s);
}

// The edited aperture reads the record.
void aptdlg_read_record(AptdlgState* s)
{
    if (s->edited)
        apt_get_params(s->edited, &g_aptdlg_params);
}

// ---- preview ---------------------------------------------------------------------------------

// The frame of static 1605 filled black and the edited aperture's outline
// drawn in it, scaled so its box grown by a quarter fits, centred, in the
// current layer's flash colour.
void aptdlg_draw_preview(AptdlgState* s)
{
    // Without a valid aperture nothing is painted, not even the black ground.
    if (!s->edited || !apt_validate(s->edited))
        return;
    RECT r;
    if (!ui_dlg_item_rect(s->dlg, kAptdlgPreview, &r))
        return;
    HDC dc = GetDC(s->dlg);
    if (!dc)
        return;
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &r, black);
    DeleteObject(black);
    Box box{};
    apt_extent_box(s->edited, &box);
    // The sides are taken in double, so a very large box cannot overflow integer arithmetic.
    double w = double(box.maxx) - box.minx, h = double(box.maxy) - box.miny;
    double vw = w * 1.25, vh = h * 1.25;
    int rw = r.right - r.left, rh = r.bottom - r.top;
    if (vw > 0 && vh > 0 && rw > 0 && rh > 0) {
        // The smaller ratio wins, so both sides fit and the shape keeps its proportions. A box of
        // 100 by 50 grows to 125 by 62.5; in a frame of 125 by 125 the ratios are 1 and 2, the
        // scale is 1, and the shape spans 100 pixels.
        double scale = std::min(rw / vw, rh / vh);
        double cx = (double(box.minx) + box.maxx) / 2, cy = (double(box.miny) + box.maxy) / 2;
        LayerRec* layer = s->app->attr ? s->app->attr->layer : nullptr;
        // Falls back to white when there is no current layer to take a colour from.
        COLORREF colour = layer ? COLORREF(clr_palette_color(lyr_flash_color(layer))) : RGB(255, 255, 255);
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HBRUSH fill = CreateSolidBrush(colour);
        HGDIOBJ old_pen = SelectObject(dc, pen);
        HGDIOBJ old_brush = SelectObject(dc, fill);
        std::vector<POINT> pts;
        ListHead* outline = apt_outline_vertices(s->edited);
        auto* v = outline ? static_cast<VertexNode*>(outline->first) : nullptr;
        for (int k = 0; v && k < outline->count; ++k, v = v->next) {
            POINT p;
            // The box's centre maps to the frame's centre. x adds while y subtracts, because board
            // coordinates grow upwards and screen coordinates downwards.
            p.x = r.left + int(std::lround(rw / 2.0 + (v->x - cx) * scale));
            p.y = r.top + int(std::lround(rh / 2.0 - (v->y - cy) * scale));
            pts.push_back(p);
        }
        if (outline)
            vtx_list_free(outline, 1);
        // Fewer than three points make no area, so nothing is drawn for them.
        if (pts.size() >= 3)
            Polygon(dc, pts.data(), int(pts.size()));
        // The old pen and brush go back into the device context before the new ones are deleted,
        // since GDI objects must not be deleted while they are selected.
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(pen);
        DeleteObject(fill);
    }
    ReleaseDC(s->dlg, dc);
}

// ---- field checks ----------------------------------------------------------------------------

void aptdlg_refuse(AptdlgState* s, int id, const char* text)
{
    // The message comes first because it takes the focus. Afterwards the box gets the focus back
    // with its whole text selected, so that typing replaces it.
    ui_message_box(s->app, text, kAptdlgErrorCaption);
    HWND box = GetDlgItem(s->dlg, id);
    SetFocus(box);
    SendMessage(box, EM_SETSEL, 0, -1);
}

// Parses one value box, writes the normalised text back, and passes the value on to the record,
// the edited aperture and the preview. On a refusal the record keeps its former value while the
// box may already show a replacement, which is checked in turn when the focus leaves the box
// again.
void aptdlg_check_value(AptdlgState* s, int i)
{
    HWND dlg = s->dlg;
    int id = kAptdlgValue + i;
    char text[21] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    // atof gives 0 for an empty box or for letters, so these are judged as zero by the rules
    // below.
    double value = std::atof(text);
    const char* message = nullptr;
    std::int32_t stored = 0;
    char shown[64];
    int kind = adp_field_kind(&g_aptdlg_params, i);
    if (value < 0) {
        message = "Value must be a non-negative number";
        SetDlgItemText(dlg, id, "0");
    } else if (kind == kAdpCount) {
        // A fraction is dropped and reported: 3.7 puts 3 in the box and shows the message, while
        // 3.0 passes as 3.
        stored = std::int32_t(value);
        if (double(stored) != value)
            message = "Value must be an integer!";
        std::snprintf(shown, sizeof shown, "%d", stored);
        SetDlgItemText(dlg, id, shown);
    } else if (kind == kAdpLength) {
        // 10 mil gives 127000 and 2.5 mm gives 1250000. The limit is tested on the double, before
        // the conversion, so a huge entry cannot overflow the 32-bit value.
        double db = value * (s->unit ? 500000.0 : 12700.0);
        std::int32_t v = db > kAptdlgMaxLength ? kAptdlgMaxLength : std::int32_t(db);
        if (db > kAptdlgMaxLength)
            message = "Value too large for data base";
        else if (v <= 0 && !(v == 0 && apt_type(s->edited) == 1)) {
            // Zero or a length that truncates to zero is refused and the box offers the default of
            // 10 mil. Aperture type 1 is the exception and may have a length of exactly 0.
            message = "Value must be greater than zero!";
            v = kAptdlgDefaultLength;
        }
        str_copy_n(shown, unit_format_db(v, s->unit, s->resolution), sizeof shown);
        SetDlgItemText(dlg, id, shown);
        // The value stored is read back from the text just shown, so the record holds what the
        // user sees, without digits finer than the display resolution.
        stored = unit_parse_to_db(shown, s->unit);
    } else {
        // Angles are kept as whole hundredths, cut and not rounded: 45.678 becomes 4567 and shows
        // as 45.67 at two decimals. The clamp keeps the number within 32 bits before it is
        // converted.
        double h = std::trunc(value * 100.0);
        stored = std::int32_t(std::clamp(h, -715000000.0, 715000000.0));
        std::snprintf(shown, sizeof shown, "%.*f", unit_decimals(s->resolution), stored * 0.01);
        SetDlgItemText(dlg, id, shown);
        if (h > 715000000.0)
            message = "Value too large for data base";
        else if (h < -715000000.0)
            message = "Value too small for data base";
    }
    if (message) {
        aptdlg_refuse(s, id, message);
        return;
    }
    // The order matters: the edited aperture reads the record, and the preview draws the edited
    // aperture.
    adp_set_field_value(&g_aptdlg_params, i, stored, kind);
    aptdlg_read_record(s);
    aptdlg_draw_preview(s);
}

void aptdlg_check_angle(AptdlgState* s)
{
    char text[32] = "";
    GetDlgItemText(s->dlg, kAptdlgAngle, text, sizeof text);
    double angle = std::atof(text);
    if (angle >= 360.0 || angle <= -360.0)
        aptdlg_refuse(s, kAptdlgAngle, "Angle must be between -360 and +360");
    adp_set_rotation(&g_aptdlg_params, angle);
    aptdlg_read_record(s);
    aptdlg_draw_preview(s);
}

// ---- shape, name, source, variants and options ----------------------------------------------------

Aperture* aptdlg_new_custom(CapRec* cap)
{
    Aperture* a = apt_create(apt_type_of_family(kAptdlgFamilyCustom, 0));
    if (!a)
        return nullptr;
    adp_set_custom_cap(&g_aptdlg_params, cap);
    adp_set_custom_name(&g_aptdlg_params, cap ? cap->name : "");
    adp_set_custom(&g_aptdlg_params, 1);
    adp_set_rotation(&g_aptdlg_params, 0.0);
    // The aperture first takes the cap from the record and then writes its own parameters back, so
    // the record ends up with the values that belong to the custom shape. A null cap gives an
    // empty name.
    apt_get_params(a, &g_aptdlg_params);
    apt_put_params(a, &g_aptdlg_params);
    return a;
}

// f is the row of the shape combo, which equals the family number; 0 and a negative result such as
// CB_ERR both mean no shape. Choosing the family already shown keeps the edited aperture and just
// refreshes the record, except for the custom family, which starts again from the first name in
// the library.
void aptdlg_shape_changed(AptdlgState* s, int f)
{
    int previous = s->family;
    if (f <= 0) {
        apt_delete(s->edited);
        s->edited = nullptr;
        s->family = kAptdlgFamilyNone;
        adp_init(&g_aptdlg_params);
    } else if (f == kAptdlgFamilyCustom) {
        aptdlg_fill_names(s);
        SendDlgItemMessage(s->dlg, kAptdlgCapName, CB_SETCURSEL, 0, 0);
        apt_delete(s->edited);
        s->edited = aptdlg_new_custom(cap_first(aptdlg_cap_list(s)));
        s->family = kAptdlgFamilyCustom;
    } else if (f != s->family) {
        Aperture* fresh = apt_create(apt_type_of_family(f, 0));
        if (s->edited && fresh) {
            // What the old shape can pass on goes through the carried part of the record into the
            // new one, so sizes already typed need not be entered again after a change of shape.
            apt_save_params(s->edited, adp_carried(&g_aptdlg_params));
            apt_load_params(fresh, adp_carried(&g_aptdlg_params));
        }
        apt_delete(s->edited);
        s->edited = fresh;
        s->family = fresh ? f : kAptdlgFamilyNone;
    }
    if (s->edited && f != kAptdlgFamilyCustom) {
        // adp_init clears the whole record, so the carried part is copied out and put back around
        // it. Without this, values would be lost on a way through several shapes.
        AptDialogRecord carried = *adp_carried(&g_aptdlg_params);
        adp_init(&g_aptdlg_params);
        *adp_carried(&g_aptdlg_params) = carried;
        apt_put_params(s->edited, &g_aptdlg_params);
    }
    aptdlg_show_fields(s);
    // When an entry goes from no shape to a shape with fields, the cursor jumps to the first
    // value. For custom shapes that box is disabled, so the focus stays where it was.
    if (previous == kAptdlgFamilyNone && s->family != kAptdlgFamilyNone && adp_field_count(&g_aptdlg_params) > 0) {
        HWND box = GetDlgItem(s->dlg, kAptdlgValue);
        if (IsWindowEnabled(box)) {
            SetFocus(box);
            SendMessage(box, EM_SETSEL, 0, -1);
        }
    }
}

void aptdlg_pick_cap(AptdlgState* s, const char* name)
{
    // The name is looked up in the library now selected. An unknown name, or no edited aperture,
    // leaves everything unchanged.
    CapRec* cap = cap_find(aptdlg_cap_list(s), name);
    if (!cap || !s->edited)
        return;
    adp_set_custom_cap(&g_aptdlg_params, cap);
    adp_set_custom_name(&g_aptdlg_params, cap->name);
    adp_set_custom(&g_aptdlg_params, 1);
    adp_set_rotation(&g_aptdlg_params, 0.0);
    apt_get_params(s->edited, &g_aptdlg_params);
    apt_put_params(s->edited, &g_aptdlg_params);
    aptdlg_show_fields(s);
}

void aptdlg_set_source(AptdlgState* s, int external)
{
    int changed = s->external != external;
    s->external = external;
    // Switching to the external library before a file is chosen leaves the old names in the box;
    // aptdlg_choose_library refills it later.
    if (changed && (!external || s->ext_file[0]))
        aptdlg_fill_names(s);
    EnableWindow(GetDlgItem(s->dlg, kAptdlgLibrary), external);
    EnableWindow(GetDlgItem(s->dlg, kAptdlgLibFile), external);
    if (external) {
        aptdlg_show(s->dlg, kAptdlgLibrary, true);
        aptdlg_show(s->dlg, kAptdlgLibFile, true);
        SetDlgItemText(s->dlg, kAptdlgLibFile, s->ext_file);
    }
}

void aptdlg_choose_library(AptdlgState* s)
{
    char* name = ui_file_dialog(s->app, 1010, 0);
    // A null or empty name means no file was chosen, and the previous library stays in force.
    if (!name || !name[0])
        return;
    str_copy_n(s->ext_file, name, sizeof s->ext_file);
    SetDlgItemText(s->dlg, kAptdlgLibFile, s->ext_file);
    // The command carrying the path is posted before the names are listed, since the list is read
    // from the external library.
    cmd_macro_post(s->app, 10308, 1, 1, 0, 0, 0, s->ext_file);
    aptdlg_fill_names(s);
}

void aptdlg_pick_choice(AptdlgState* s, int choice)
{
    if (!s->edited)
        return;
    Aperture* converted = apt_convert_variant(s->edited, choice);
    // The conversion may hand back a new aperture, the same one or null. Just a new one replaces
    // the edited aperture, so the old one is not deleted while still in use.
    if (converted && converted != s->edited) {
        apt_delete(s->edited);
        s->edited = converted;
    }
    s->family = aptdlg_family_of(s->edited);
    adp_init(&g_aptdlg_params);
    apt_put_params(s->edited, &g_aptdlg_params);
    aptdlg_show_fields(s);
    CheckDlgButton(s->dlg, kAptdlgChoice + choice, BST_CHECKED);
    SetFocus(GetDlgItem(s->dlg, kAptdlgChoice + choice));
}

void aptdlg_toggle_check(AptdlgState* s, int i)
{
    // The new state is worked out and set by hand, so the check controls must not toggle
    // themselves. An automatic check box would already have flipped by now and would be flipped
    // straight back.
    int on = IsDlgButtonChecked(s->dlg, kAptdlgCheck + i) != BST_CHECKED;
    CheckDlgButton(s->dlg, kAptdlgCheck + i, on ? BST_CHECKED : BST_UNCHECKED);
    adp_set_option(&g_aptdlg_params, i, on);
    aptdlg_read_record(s);
    aptdlg_show_fields(s);
}

// ---- D-code box, Enter, Reset ---------------------------------------------------------------

void aptdlg_dcode_changed(AptdlgState* s)
{
    char text[32] = "";
    GetDlgItemText(s->dlg, kAptdlgDcode, text, sizeof text);
    char* end = nullptr;
    unsigned long dcode = std::strtoul(text, &end, 10);
    // Text without leading digits leaves end at the start and is refused like a number below 10.
    if (end == text || dcode < 10) {
        aptdlg_refuse(s, kAptdlgDcode, "Dcode must be 10 or greater");
        return;
    }
    // Numbers over 99999 become -1 before the conversion to int, and the validity test below then
    // turns them down. That also covers "-5", which strtoul wraps to a huge value. Such input is
    // ignored without a message.
    int index = dcode > 99999 ? -1 : apt_index_of_dcode(int(dcode));
    if (index == s->current || !apt_table_valid_index(s->work, index))
        return;
    s->current = index;
    aptdlg_load_entry(s);
    // An unused index would be missing from the used-only list, so the filter is widened and the
    // radio buttons follow it.
    if (!apt_table_is_used(s->work, index) && g_aptdlg_filter == kAptdlgFilterUsedOnly) {
        g_aptdlg_filter = kAptdlgFilterUsedOrDefined;
        CheckRadioButton(s->dlg, kAptdlgFilterUsedOrDefined, kAptdlgFilterEntire, g_aptdlg_filter);
    }
    aptdlg_show_fields(s);
    if (aptdlg_row_of(s, index) < 0)
        aptdlg_fill_list(s);
    aptdlg_select_row(s);
}

// Writes the edited aperture into the current working entry, or clears the entry when there is no
// shape. It returns 1 when the working table was updated and 0 when validation or storing failed;
// callers then keep the edit open. The application's table is not touched here.
int aptdlg_apply(AptdlgState* s)
{
    char message[kAptTextBytes] = "";
    if (s->family == kAptdlgFamilyNone || !s->edited) {
        apt_table_clear(s->work, s->current);
        aptdlg_fill_list(s);
        return 1;
    }
    if (!s->edited->validate(message)) {
        ui_message_box(s->app, message, kAptdlgErrorCaption);
        return 0;
    }
    aptdlg_read_record(s);
    CapRec* cap = apt_cap(s->edited);
    // An external custom is copied into the project library first, so that the table entry refers
    // to a project record. A project record of the same name is the target of the copy, and the
    // code goes on using it after cap_delete, so that call with 0 has to leave the record itself
    // in place.
    if (s->family == kAptdlgFamilyCustom && s->external && cap) {
        LibList* project = cap_library(s->app, 0);
        CapRec* copy = cap_find(project, cap->name);
        if (copy)
            cap_delete(s->app, project, copy, 0);
        else
            copy = cap_add(project, cap->name);
        if (copy) {
            cap_copy(s->app, cap, copy);
            apt_set_cap(s->edited, copy);
        }
    }
    // The table gets a clone of its own, so that the edited aperture can go on changing or be
    // deleted without affecting the entry.
    Aperture* stored = apt_clone(s->edited);
    if (!stored || apt_table_set(s->work, s->current, &stored) != 1)
        return 0;
    return 1;
}

void aptdlg_enter(AptdlgState* s)
{
    if (aptdlg_apply(s)) {
        aptdlg_select_row(s);
        // After entering the highest defined index the dialog moves on to the next free one, so
        // that apertures can be added in a row: from 14 it goes to 15. At the end of the capacity
        // it stays. Elsewhere, or under the used-only filter, it steps to the next entry shown.
        if (s->current == apt_table_highest(s->work) && g_aptdlg_filter != kAptdlgFilterUsedOnly)
            s->current = s->current + 1 < apt_table_capacity(s->work) ? s->current + 1 : s->current;
        else
            aptdlg_step_current(s);
        if (aptdlg_row_of(s, s->current) < 0)
            aptdlg_fill_list(s);
        aptdlg_redraw_rows(s);
        aptdlg_show_current(s);
    }
    SetFocus(GetDlgItem(s->dlg, kAptdlgShape));
}

// ---- Next Undefined, Go To Custom, Compress ------------------------------------------------------

void aptdlg_next_undefined(AptdlgState* s)
{
    ApertureIter it{};
    apt_iter_create(&it, s->work, -1, 1);
    int first = apt_iter_first(&it);
    if (first < 0) {
        ui_message_box(s->app, "No undefined apertures in table!", "Find Undefined");
        return;
    }
    int next = -1, last = first;
    // One pass finds both the first undefined index after the current one and the last one
    // overall. With 4, 9 and 12 undefined and 9 current, next is 12; with 12 current there is no
    // next, and the user is asked whether to go back to 4.
    for (int i = first; i >= 0; i = apt_iter_next(&it)) {
        if (next < 0 && i > s->current)
            next = i;
        last = i;
    }
    if (next >= 0) {
        s->current = next;
    } else {
        char text[160];
        str_format(text, sizeof text, "Last %s is dcode %d.\nDo you want to Continue from top?", "Undefined",
                   apt_dcode_of_index(last));
        if (ui_ask_ok_cancel(s->app, text, "Search Aperture Table") == 0)  // OK
            s->current = first;
        else
            aptdlg_fix_current(s);
    }
    if (aptdlg_row_of(s, s->current) < 0)
        aptdlg_fill_list(s);
    aptdlg_show_current(s);
}

LRESULT aptdlg_custsel_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AptdlgState* s = g_aptdlg;
    if (msg == WM_INITDIALOG) {
        ui_place_center(s->app, dlg);
        HWND box = GetDlgItem(dlg, kAptdlgCustselCombo);
        // The limit of 32 characters keeps typed text within the 40-byte buffers used below.
        SendMessage(box, CB_LIMITTEXT, 32, 0);
        for (int i = apt_table_first_custom(s->work); i >= 0; i = apt_table_next_custom(s->work, i)) {
            CapRec* cap = apt_table_entry_cap(s->work, i);
            SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cap ? cap->name : ""));
        }
        SendMessage(box, CB_SETCURSEL, 0, 0);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp), code = HIWORD(wp);
    HWND box = GetDlgItem(dlg, kAptdlgCustselCombo);
    if (id == kAptdlgCustselCombo && code == CBN_EDITUPDATE) {
        char typed[40] = "";
        GetWindowText(box, typed, sizeof typed);
        SendMessage(box, CB_SHOWDROPDOWN, TRUE, 0);
        int found = int(SendMessage(box, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(typed)));
        // With no name starting this way, the typed text is left as it is.
        if (found < 0) {
            MessageBeep(0);
            return TRUE;
        }
        char full[40] = "";
        SendMessage(box, CB_GETLBTEXT, WPARAM(found), reinterpret_cast<LPARAM>(full));
        SendMessage(box, CB_SETCURSEL, WPARAM(found), 0);
        SetWindowText(box, full);
        // Completes the name while typing. After "AB" finds "ABC1", the box shows the full name
        // with everything past the second character selected, so the next keystroke replaces the
        // guessed tail.
        SendMessage(box, CB_SETEDITSEL, 0, MAKELPARAM(WORD(std::strlen(typed)), WORD(-1)));
        return TRUE;
    }
    if (id == kAptdlgOk) {
        char typed[40] = "";
        GetWindowText(box, typed, sizeof typed);
        int found = int(SendMessage(box, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(typed)));
        int index = -1;
        for (int i = apt_table_first_custom(s->work); found >= 0 && i >= 0; i = apt_table_next_custom(s->work, i)) {
            CapRec* cap = apt_table_entry_cap(s->work, i);
            // The combo search above accepts a mere beginning; this comparison demands the full
            // name in the same case. If several entries use the same custom, the lowest in the
            // iteration order wins.
            if (cap && std::strcmp(cap->name, typed) == 0) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            ui_message_box(s->app, "Custom not referenced in aperture table!", "Find Custom");
            return TRUE;
        }
        // The result travels through the aperture dialog's state, where aptdlg_go_to_custom picks
        // it up; on Cancel the index stays unchanged.
        s->current = index;
        EndDialog(dlg, 1);
        return TRUE;
    }
    // The Return key arrives as IDOK and just moves the focus on. The dialog's own OK button has a
    // different id, handled above.
    if (id == IDOK) {
        SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
        return TRUE;
    }
    if (id == kAptdlgCancel || id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

void aptdlg_go_to_custom(AptdlgState* s)
{
    if (apt_table_first_custom(s->work) < 0) {
        ui_message_box(s->app, "No Customs in aperture table!", "Find Custom");
        return;
    }
    custsel_dialog(s->app, s->dlg);
    if (aptdlg_row_of(s, s->current) < 0)
        aptdlg_fill_list(s);
    aptdlg_show_current(s);
}

// Records one command per entry whose working aperture differs from the
// application's.
void aptdlg_commit(AptdlgState* s)
{
    ApertureTable* app_table = s->app->apertures;
    // The range covers the longer of the two tables. If the application has apertures up to 20 and
    // the working copy up to 15, indices 16 to 20 are still visited and their deletion is
    // recorded.
    int last = std::max(apt_table_highest(app_table), apt_table_highest(s->work));
    // Records are written in the application's unit setting, not in the unit picked in this
    // dialog, which affects the display alone.
    int unit = s->app->settings ? s->app->settings->unit_system : 0;
    for (int i = 0; i <= last; ++i) {
        Aperture* w = apt_table_get(s->work, i);
        Aperture* a = apt_table_get(app_table, i);
        bool wu = apt_table_is_undefined(w), au = apt_table_is_undefined(a);
        if (wu && au)
            continue;
        if (!wu && !au && apt_equals(w, a))
            continue;
        // Defined before and undefined now: the command needs no more than the D-code. In the
        // remaining case below, the full record goes along as text.
        if (wu) {
            cmd_macro_post(s->app, 11006, apt_dcode_of_index(i), 0, 0, 0, 0, nullptr);
            continue;
        }
        char text[kAptTextBytes] = "";
        apt_write_record(w, text, unit, kAptdlgCommitResolution);
        cmd_macro_post(s->app, 11005, apt_dcode_of_index(i), 0, 0, 0, 0, text);
    }
}

void aptdlg_compress(AptdlgState* s)
{
    // Refused while a used entry has no aperture; the user has to define these first, for which
    // Next Undefined is there.
    if (apt_table_has_used_undefined(s->work)) {
        int help = 0;
        const char* text = msg_get(324, 101, &help, nullptr, nullptr);
        msg_show(text ? text : "", kSeverityError, help);
        return;
    }
    if (ui_ask_ok_cancel(s->app,
                         "Compress commits table changes, removes unused apertures, and cannot be undone.\n"
                         "Do you want to Continue?",
                         "Compress Apertures") != 0)  // Cancel
        return;
    // The entered changes must reach the application's table before the commands that follow work
    // on it. An edit for which Enter was not pressed is not part of the working table and is
    // dropped when the entry is reloaded below.
    aptdlg_commit(s);
    cmd_macro_post(s->app, 10413, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_post(s->app, 10061, 0, 0, 0, 0, 0, nullptr);
    // The old copy no longer matches the application's table, so it is thrown away and taken anew,
    // and the current index starts again from the application's.
    aptdlg_free_table(s->work);
    s->work = aptdlg_copy_table(s->app);
    s->current = apt_current_dcode(s->app);
    aptdlg_fix_current(s);
    aptdlg_load_entry(s);
    aptdlg_show_fields(s);
    aptdlg_fill_list(s);
    aptdlg_redraw_rows(s);
    aptdlg_select_row(s);
}

// ---- units, filter, OK, Cancel -------------------------------------------------------------------

void aptdlg_units(AptdlgState* s, int mm)
{
    // A millimetre display gets one more digit, since a millimetre is much larger than a mil:
    // resolution 100 becomes 1000 and goes back to 100 on return. Clicking the unit already in
    // force must not scale again, hence the test of s->unit.
    if (mm && s->unit == 0) {
        s->unit = 1;
        if (s->resolution < 1000000)
            s->resolution *= 10;
    } else if (!mm && s->unit == 1) {
        s->unit = 0;
        if (s->resolution > 10)
            s->resolution /= 10;
    }
    aptdlg_fix_current(s);
    aptdlg_redraw_rows(s);
    // Reloads the entry from the working table, so values typed but not entered are dropped by a
    // change of units.
    aptdlg_show_current(s);
}

void aptdlg_filter(AptdlgState* s, int filter)
{
    // Clicking the active filter again leaves the rows and their sort order as they are.
    if (filter == g_aptdlg_filter)
        return;
    g_aptdlg_filter = filter;
    aptdlg_fix_current(s);
    aptdlg_fill_list(s);
    aptdlg_select_row(s);
}

// Frees what the state owns. OK and Cancel call it, and apt_table_dialog calls it once more after
// the dialog returns, so both pointers are left null.
void aptdlg_end(AptdlgState* s)
{
    apt_delete(s->edited);
    s->edited = nullptr;
    aptdlg_free_table(s->work);
}

void aptdlg_ok(AptdlgState* s)
{
    if (aptdlg_edit_differs(s)) {
        char text[160];
        str_format(text, sizeof text, "Enter not pressed. OK to change Dcode %d in table?",
                   apt_dcode_of_index(s->current));
        // Yes applies the edit, and if that fails the dialog stays open for a correction. Any
        // other answer goes on without the pending edit but still commits what was entered before.
        if (ui_ask_yes_no(s->app, text, "Save Aperture Table") == kAnswerYes && !aptdlg_apply(s))
            return;
    }
    aptdlg_commit(s);
    AppState* app = s->app;
    HWND dlg = s->dlg;
    // Freed after the commit, which reads the working table, and before the dialog closes, so that
    // focus messages sent during the closing find no table and are ignored by aptdlg_proc.
    aptdlg_end(s);
    cmd_macro_post(app, 10061, 0, 0, 0, 0, 0, nullptr);
    ui_dlg_end_command(dlg, 0);
}

// ---- opening ---------------------------------------------------------------------------------

void aptdlg_make_list(AptdlgState* s)
{
    RECT r;
    // A static control in the dialog template marks the place. The list is created over its
    // rectangle and the static is hidden.
    ui_dlg_item_rect(s->dlg, kAptdlgListFrame, &r);
    ShowWindow(GetDlgItem(s->dlg, kAptdlgListFrame), SW_HIDE);
    s->list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             r.left, r.top, r.right - r.left, r.bottom - r.top, s->dlg,
                             reinterpret_cast<HMENU>(std::intptr_t(kAptdlgList)), nullptr, nullptr);
    SendMessage(s->list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    const char* names[] = {"Used", "Dcode", "Shape", "Parameters", "Angle"};
    const int widths[] = {40, 50, 65, 125, 60};
    for (int c = 0; c < 5; ++c) {
        LVCOLUMN col;
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        col.cx = widths[c];
        col.pszText = const_cast<char*>(names[c]);
        // The sub-item number comes back with a click on the header and is then used as the sort
        // column, so it must equal the column's position.
        col.iSubItem = c;
        SendMessage(s->list, LVM_INSERTCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&col));
    }
}

void aptdlg_init(AptdlgState* s)
{
    AppState* app = s->app;
    HWND dlg = s->dlg;
    s->unit = app->settings && app->settings->unit_system == 1 ? 1 : 0;
    s->resolution = app->settings ? app->settings->resolution : 100;
    // Leaves room for six characters besides the decimals. With two decimals that makes eight,
    // enough for 10000.00, the largest length in mils.
    for (int i = 0; i < kAptdlgParamBoxes; ++i)
        SendDlgItemMessage(dlg, kAptdlgValue + i, EM_LIMITTEXT, WPARAM(unit_decimals(s->resolution) + 6), 0);
    s->work = aptdlg_copy_table(app);
    s->external = 0;
    s->ext_file[0] = '\0';
    aptdlg_make_list(s);
    CheckRadioButton(dlg, kAptdlgFilterUsedOrDefined, kAptdlgFilterEntire, g_aptdlg_filter);
    CheckRadioButton(dlg, kAptdlgMil, kAptdlgMm, s->unit ? kAptdlgMm : kAptdlgMil);
    HWND shape = GetDlgItem(dlg, kAptdlgShape);
    SendMessage(shape, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("None"));
    // Rows have to line up with family numbers, as the row is used as the family directly. That is
    // why an empty text is added when no sample aperture can be made, and why the combo must not
    // sort. The sample serves just to get the name.
    for (int f = 1; f <= 16; ++f) {
        Aperture* a = apt_create(apt_type_of_family(f, 0));
        SendMessage(shape, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a ? apt_type_long_name_b(apt_type(a)) : ""));
        apt_delete(a);
    }
    // Despite the function's name the result is used as a table index, not as a D-code number.
    s->current = apt_current_dcode(app);
    aptdlg_fix_current(s);
    // The list is filled after the current index is settled, because it makes a row for that
    // index.
    aptdlg_fill_list(s);
    ui_place_center(app, dlg);
    aptdlg_hide_options(s);
    aptdlg_load_entry(s);
    aptdlg_show_fields(s);
    aptdlg_select_row(s);
    // The preview is painted on the dialog itself within this control's rectangle, so the control
    // is hidden to keep it from drawing over the picture.
    ShowWindow(GetDlgItem(dlg, kAptdlgPreview), SW_HIDE);
}

LRESULT aptdlg_notify(AptdlgState* s, NMHDR* hdr)
{
    if (int(hdr->idFrom) != kAptdlgList)
        return FALSE;
    if (hdr->code == LVN_GETDISPINFO) {
        auto* di = reinterpret_cast<NMLVDISPINFO*>(hdr);
        // Text is written straight into the buffer the list supplies, up to its stated size, and
        // skipped when there is no real buffer.
        if ((di->item.mask & LVIF_TEXT) && di->item.pszText && di->item.pszText != LPSTR_TEXTCALLBACK)
            aptdlg_cell_text(s, int(di->item.lParam), di->item.iSubItem, di->item.pszText, di->item.cchTextMax);
        return TRUE;
    }
    if (hdr->code == LVN_COLUMNCLICK) {
        int column = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
        SendMessage(s->list, LVM_SORTITEMS, WPARAM(column), reinterpret_cast<LPARAM>(&aptdlg_compare_rows));
        s->sort_column = column;
        aptdlg_select_row(s);
        return TRUE;
    }
    if (hdr->code == LVN_ITEMACTIVATE || (hdr->code == LVN_ITEMCHANGED && !s->selecting)) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        // Moving the selection sends one notice for the row that loses it and one for the row that
        // gains it; the first is of no interest.
        if (hdr->code == LVN_ITEMCHANGED && !(nm->uNewState & LVIS_SELECTED))
            return TRUE;
        LVITEM it;
        it.mask = LVIF_PARAM;
        it.iItem = nm->iItem;
        if (nm->iItem < 0 || !SendMessage(s->list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)))
            return TRUE;
        // Selecting the row already current does not reload it, so a pending edit survives.
        // Activating it does reload, which discards the edit.
        if (int(it.lParam) != s->current || hdr->code == LVN_ITEMACTIVATE) {
            s->current = int(it.lParam);
            aptdlg_load_entry(s);
            aptdlg_show_fields(s);
        }
        return TRUE;
    }
    if (hdr->code == LVN_KEYDOWN) {
        auto* kd = reinterpret_cast<NMLVKEYDOWN*>(hdr);
        int rows = int(SendMessage(s->list, LVM_GETITEMCOUNT, 0, 0));
        int row = aptdlg_row_of(s, s->current);
        // A page is one row less than fits, so that a row of context remains, and at least 1. With
        // 12 rows visible the step is 11: from row 25 of 30, Page Down ends at row 29, and from
        // row 5, Page Up ends at row 0.
        int page = std::max(int(SendMessage(s->list, LVM_GETCOUNTPERPAGE, 0, 0)) - 1, 1);
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        int to = -1;
        if (kd->wVKey == VK_PRIOR)
            to = std::max(row - page, 0);
        else if (kd->wVKey == VK_NEXT)
            to = std::min(row + page, rows - 1);
        else if (kd->wVKey == VK_HOME && ctrl)
            to = 0;
        else if (kd->wVKey == VK_END && ctrl)
            to = rows - 1;
        // The row count is tested as well, because Ctrl+Home asks for row 0 even in an empty list.
        if (to >= 0 && rows > 0) {
            LVITEM it;
            it.mask = LVIF_PARAM;
            it.iItem = to;
            SendMessage(s->list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
            s->current = int(it.lParam);
            aptdlg_show_current(s);
        }
        return TRUE;
    }
    return FALSE;
}

// Focus moves to another control: the D-code box is checked unless the
// focus went to Cancel or Reset.
bool aptdlg_focus_to_cancel(HWND dlg)
{
    // Used for the value and angle boxes too. Without it, a wrong value would bring up a message
    // just when the user is trying to abandon it. If no control of this thread has the focus, the
    // answer is false and the field is checked.
    HWND focus = GetFocus();
    return focus && (focus == GetDlgItem(dlg, kAptdlgCancel) || focus == GetDlgItem(dlg, kAptdlgReset));
}

LRESULT aptdlg_command(AptdlgState* s, int id, int code)
{
    HWND dlg = s->dlg;
    if (id >= kAptdlgValue && id < kAptdlgValue + kAptdlgParamBoxes) {
        if (code == EN_KILLFOCUS && !aptdlg_focus_to_cancel(dlg))
            aptdlg_check_value(s, id - kAptdlgValue);
        else if (code == EN_SETFOCUS)
            SendDlgItemMessage(dlg, id, EM_SETSEL, 0, -1);
        return TRUE;
    }
    if (id == kAptdlgAngle) {
        if (code == EN_KILLFOCUS && !aptdlg_focus_to_cancel(dlg))
            aptdlg_check_angle(s);
        else if (code == EN_SETFOCUS)
            SendDlgItemMessage(dlg, id, EM_SETSEL, 0, -1);
        return TRUE;
    }
    if (id == kAptdlgDcode) {
        if (code == EN_KILLFOCUS && !aptdlg_focus_to_cancel(dlg))
            aptdlg_dcode_changed(s);
        return TRUE;
    }
    if (id == kAptdlgShape) {
        if (code == CBN_SELCHANGE) {
            aptdlg_shape_changed(s, int(SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0)));
        } else if (code == CBN_KILLFOCUS) {
            char typed[80] = "";
            GetDlgItemText(dlg, id, typed, sizeof typed);
            int f = int(SendDlgItemMessage(dlg, id, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(typed)));
            int now = s->family == kAptdlgFamilyNone ? 0 : s->family;
            // Covers a name typed into the box, which sends no selection change. Text that matches
            // no row counts as "None". The comparison avoids rebuilding the aperture when the
            // shape is still the same.
            if (std::max(f, 0) != now)
                aptdlg_shape_changed(s, std::max(f, 0));
        }
        return TRUE;
    }
    if (id == kAptdlgCapName) {
        char name[kCapNameBytes] = "";
        if (code == CBN_SELCHANGE) {
            int sel = int(SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0));
            // CB_GETLBTEXT writes without knowing the buffer's size, so the length is asked for
            // first. A name that does not fit leaves the text empty.
            if (sel >= 0 && SendDlgItemMessage(dlg, id, CB_GETLBTEXTLEN, WPARAM(sel), 0) < kCapNameBytes)
                SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(name));
            aptdlg_pick_cap(s, name);
        } else if (code == CBN_KILLFOCUS) {
            GetDlgItemText(dlg, id, name, sizeof name);
            if (std::strcmp(name, adp_custom_name(&g_aptdlg_params)) != 0 && cap_find(aptdlg_cap_list(s), name))
                aptdlg_pick_cap(s, name);
        }
        return TRUE;
    }
    // Everything below reacts to clicks. BN_CLICKED is 0, the same code the Esc key's IDCANCEL
    // carries, so that passes too.
    if (code != BN_CLICKED)
        return FALSE;
    if (id >= kAptdlgChoice && id < kAptdlgChoice + kAdpVariants) {
        aptdlg_pick_choice(s, id - kAptdlgChoice);
        return TRUE;
    }
    if (id >= kAptdlgCheck && id < kAptdlgCheck + kAdpOptions) {
        aptdlg_toggle_check(s, id - kAptdlgCheck);
        return TRUE;
    }
    switch (id) {
    case kAptdlgFilterUsedOrDefined:
    case kAptdlgFilterUsedOnly:
    case kAptdlgFilterEntire:
        aptdlg_filter(s, id);
        return TRUE;
    case kAptdlgMil:
    case kAptdlgMm:
        aptdlg_units(s, id == kAptdlgMm);
        return TRUE;
    case kAptdlgProjectLib:
    case kAptdlgExternalLib:
        aptdlg_set_source(s, id == kAptdlgExternalLib);
        return TRUE;
    case kAptdlgLibrary:
        aptdlg_choose_library(s);
        return TRUE;
    case kAptdlgEnter:
        // The Return key can trigger this button while the focus is in another field. It then just
        // moves to the next control, which makes the field left behind run its check; the entry is
        // stored when the button itself has the focus.
        if (GetFocus() == GetDlgItem(dlg, kAptdlgEnter))
            aptdlg_enter(s);
        else
            SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
        return TRUE;
    case kAptdlgReset:
        aptdlg_show_current(s);
        SetFocus(GetDlgItem(dlg, kAptdlgShape));
        return TRUE;
    case kAptdlgNextUndefined:
        aptdlg_next_undefined(s);
        return TRUE;
    case kAptdlgGoToCustom:
        aptdlg_go_to_custom(s);
        return TRUE;
    case kAptdlgCompress:
        aptdlg_compress(s);
        return TRUE;
    case kAptdlgOk:
        aptdlg_ok(s);
        return TRUE;
    case kAptdlgCancel:
    case IDCANCEL:
        // No commands are posted, so the entered changes vanish with the working copy. What
        // Compress has already committed stays.
        aptdlg_end(s);
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT aptdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    AptdlgState* s = g_aptdlg;
    if (!s)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        s->dlg = dlg;
        aptdlg_init(s);
        return TRUE;
    case WM_NOTIFY:
        return aptdlg_notify(s, reinterpret_cast<NMHDR*>(lp));
    case WM_PAINT:
        // The preview is drawn directly and FALSE is returned, so the dialog's normal painting
        // still takes place.
        aptdlg_draw_preview(s);
        return FALSE;
    case WM_COMMAND:
        if (!s->work && LOWORD(wp) != IDCANCEL)
            return TRUE;  // the dialog is closing
        return aptdlg_command(s, LOWORD(wp), HIWORD(wp));
    default:
        return FALSE;
    }
}

}  // namespace

// The procedure works on g_aptdlg, so this may be called only while the aperture dialog is open.
// The result is 1 when a custom was found and 0 on Cancel.
int custsel_dialog(AppState* app, HWND owner)
{
    HINSTANCE instance = app && app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "CUSTSEL_DLG", owner, aptdlg_custsel_proc, 0));
}

int apt_table_dialog(AppState* app)
{
    if (!app || !app->apertures)
        return 0;
    AptdlgState state;
    state.app = app;
    AptdlgState* outer = g_aptdlg;
    // Set before the dialog is created, because WM_INITDIALOG arrives inside DialogBoxParam and
    // needs the state. The earlier pointer is put back at the end, so a nested opening does not
    // disturb the outer one.
    g_aptdlg = &state;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    LRESULT r = DialogBoxParam(instance, "IDD_APDIALOG", owner, aptdlg_proc, 0);
    aptdlg_end(&state);  // a dialog ended some other way leaves nothing behind
    g_aptdlg = outer;
    // DialogBoxParam returns -1 when the dialog cannot be created; that is reported as 0, like a
    // dialog without a result.
    return int(r > 0 ? r : 0);
}

int apt_table_edit_cmd(AppState* app)
{
    if (!app)
        return 0;
    // The feedback graphics are taken off before the dialog opens and drawn again at the very end,
    // after any redraw of the view and the cursor move. The command is marked done whatever the
    // dialog returned.
    ui_feedback_erase(app);
    ui_status_message(app, "APERTURE TABLE: Edit...");
    if (apt_table_dialog(app))
        draw_redraw_view(app, 0);
    if (app->command)
        app->command->done = 1;
    ui_cursor_to_view_center(app);
    ui_feedback_redraw(app);
    return 1;
}

int cmd_tables_apertures(AppState* app) { return apt_table_edit_cmd(app); }
