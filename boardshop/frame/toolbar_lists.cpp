// The command toolbar's lists of design records: the composites (shown in
// 1104 while composite view is on), the footprints of the current part
// library (1138 or 1154), the mill tabs (1192), the panel's step images
// (1227), the design's symbols (1229) and the fixture's stiffener
// definitions (1179). Each does nothing while the toolbar is closed or the
// list is not on it.
#include <cstdio>
#include <initializer_list>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

// The toolbar's list control, null while the toolbar is closed or the
// list is not on it.
HWND tbl_list(AppState* s, int id)
{
    HWND tb = s && s->window ? s->window->toolbar : nullptr;
    return tb ? GetDlgItem(tb, id) : nullptr;
}

// Ids of the stiffener definitions the list walks: 1 up to the first id
// the fixture lacks.
constexpr int kTblLastStiffenerId = 31;

// The text of the list's selected entry into out (empty when none).
void tbl_selected_text(HWND list, char* out, int size)
{
    out[0] = '\0';
    int at = int(SendMessage(list, CB_GETCURSEL, 0, 0));
    if (at < 0)
        return;
    int length = int(SendMessage(list, CB_GETLBTEXTLEN, WPARAM(at), 0));
    if (length < 0 || length >= size)
        return;
    SendMessage(list, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(out));
}

}  // namespace

void ui_toolbar_fill_composites(AppState* s)
{
    HWND list = tbl_list(s, 1104);
    if (!list)
        return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (Composite* c = comp_first(s); c; c = comp_next(c)) {
        char label[kCompositeLabelChars];
        comp_label(c, label);
        int at = int(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label)));
        if (comp_number(c) == s->settings->composite_id)
            selected = at;
    }
    SendMessage(list, CB_SETCURSEL, WPARAM(selected), 0);
}

void ui_toolbar_fill_parts(AppState* s, int control)
{
    HWND list = tbl_list(s, control);
    if (!list)
        return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    // the list sorts the names itself
    for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(s, s->part_library_slot)); fp; fp = lib_fp_next(fp))
        if (lib_fp_name(fp) && *lib_fp_name(fp))
            SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lib_fp_name(fp)));
    FootprintDef* placing = addcomp_current_part(s);
    int at = placing && lib_fp_name(placing)
                 ? int(SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(lib_fp_name(placing))))
                 : -1;
    SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
}

void ui_toolbar_select_part(AppState* s, const char* name)
{
    for (int id : {1154, 1138}) {
        HWND list = tbl_list(s, id);
        if (!list)
            continue;
        int at = name && *name
                     ? int(SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name)))
                     : -1;
        SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
    }
}

void ui_toolbar_fill_tabs(AppState* s)
{
    HWND list = tbl_list(s, 1192);
    if (!list || s->current_editor != kEditorNc)
        return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    NcEditorState* nc = nc_add_settings(s);
    std::uint32_t current = nc ? nc->tab_id : 0;
    ListHead* tabs = s->design ? s->design->mill_tabs : nullptr;
    int selected = -1;
    for (auto* tab = tabs ? static_cast<MillTab*>(tabs->first) : nullptr; tab; tab = tab->next) {
        char name[kMillTabNameChars];
        str_copy_n(name, tab->name, sizeof name);
        char label[kMillTabNameChars + 16];
        str_format(label, sizeof label, "%02d:%s", tab->id, name);
        int at = int(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label)));
        if (current && std::uint32_t(tab->id) == current)
            selected = at;
    }
    SendMessage(list, CB_SETCURSEL, WPARAM(selected), 0);
}

void ui_toolbar_fill_step_images(AppState* s)
{
    HWND list = tbl_list(s, 1227);
    if (!list || s->current_editor != kEditorPanel)
        return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (StepImage* image = pnl_first_image(s->panel); image; image = image->next) {
        char label[16];
        str_format(label, sizeof label, "%d", image->id);
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    SendMessage(list, CB_SETCURSEL, 0, 0);
}

void ui_toolbar_refresh_step_images(AppState* s)
{
    ui_toolbar_fill_step_images(s);
}

void ui_toolbar_fill_symbols(AppState* s)
{
    HWND list = tbl_list(s, 1229);
    if (!list)
        return;
    // the symbol shown stays current through the refill when it is still there
    char current[kPathSize];
    tbl_selected_text(list, current, sizeof current);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    // the list sorts the names itself
    SymbolListHead* own = s->design ? app_symbol_list(s, 0) : nullptr;
    for (auto* symbol = own ? static_cast<SymbolDef*>(own->first) : nullptr; symbol; symbol = sym_next(symbol))
        if (*sym_name(symbol))
            SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sym_name(symbol)));
    int at = current[0] ? int(SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(current)))
                        : -1;
    SendMessage(list, CB_SETCURSEL, WPARAM(at), 0);
}

void ui_toolbar_refresh_symbols(AppState* s)
{
    ui_toolbar_fill_symbols(s);
}

void ui_toolbar_fill_stiffeners(AppState* s)
{
    HWND list = tbl_list(s, 1179);
    if (!list || s->current_editor != kEditorNails)
        return;
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    ListHead* definitions = tf_rule_stiffener_defs(dsn_test_point_record(s));
    for (int id = 1; id <= kTblLastStiffenerId && definitions; ++id) {
        ProbeDef* definition = tf_pindef_find(definitions, id);
        if (!definition)
            break;
        const char* text = tf_pindef_label(s, definition);
        char label[80];
        str_copy_n(label, text ? text : "", sizeof label);
        SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    SendMessage(list, CB_SETCURSEL, 0, 0);
}
