// The command toolbar's lists of design records: the composites (shown in
// 1104 while composite view is on) and the footprints of the current part
// library (1138 or 1154). Both do nothing while the toolbar is closed or the
// list is not on it.
#include <cstdio>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

// The toolbar's list control, null while the toolbar is closed or the
// list is not on it.
HWND tbl_list(AppState* s, int id)
{
    HWND tb = s && s->window ? s->window->toolbar : nullptr;
    return tb ? GetDlgItem(tb, id) : nullptr;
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
        char label[kCompositeNameChars + 16];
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
