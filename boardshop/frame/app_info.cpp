// The information dialog "INFO_DLG": editor, version, build, file, units,
// extents of the current editor's data, memory in use and a few flags.
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"
#include "tools/tools.h"

using namespace plat;

namespace {

void set_text(HWND dlg, int id, const char* text)
{
    SetDlgItemText(dlg, id, text ? text : "");
}

// Reads one slot of the design's words as a list head; a null design or a null slot counts as an
// empty list.
bool list_non_empty(const Design* d, int word)
{
    auto* head = d ? static_cast<const ListHead*>(d->words[word]) : nullptr;
    return head && rec_word0_b(head);
}

void fill(HWND dlg, AppState* s)
{
    // One buffer serves several fields in turn: SetDlgItemText copies the string, so the next call
    // may overwrite it.
    char text[kPathSize];
    set_text(dlg, 1014, ui_title_editor_name(s, text));
    set_text(dlg, 1000, s->settings->version_text);
    set_text(dlg, 1017, "Build Number:");
    str_format(text, sizeof text, "%d", app_build_number());
    set_text(dlg, 1016, text);
    set_text(dlg, 1001, app_build_date());
    // The mask keeps the index within 0 to 7; an editor number of 9 would read entry 1.
    set_text(dlg, 1002, path_name_ext(s->file_names[s->current_editor & 7], text));
    set_text(dlg, 1004, unit_name_cur(s));
    bool metric = s->settings->unit_system > 0;
    set_text(dlg, 1009, metric ? "mm" : "inches");
    int unit = metric ? 1 : 2;
    Box box{};
    // The box is read only when this call reports extents. With minx 100 and maxx 350 the width
    // field is formatted from 250.
    if (sel_all_extents(s, &box)) {
        int res = s->settings->resolution;
        set_text(dlg, 1005, unit_format_xy_trimmed(box.minx, box.miny, unit, res));
        set_text(dlg, 1006, unit_format_xy_trimmed(box.maxx, box.maxy, unit, res));
        set_text(dlg, 1007, unit_format_db_trimmed(box.maxx - box.minx, unit, res));
        set_text(dlg, 1008, unit_format_db_trimmed(box.maxy - box.miny, unit, res));
    } else {
        for (int id = 1005; id <= 1008; ++id)
            set_text(dlg, id, "0");
    }
    // A negative byte count is shown as 0, since the cast to unsigned long would turn it into a
    // huge number.
    set_text(dlg, 1010, app_format_memory(text, sizeof text, (unsigned long)(mem_data_bytes() < 0 ? 0 : mem_data_bytes())));
    CheckDlgButton(dlg, 1013, list_non_empty(s->design, 5) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, 1012, list_non_empty(s->design, 6) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, 1018, tp_any(s) ? BST_CHECKED : BST_UNCHECKED);
    set_text(dlg, 1015, app_platform_name());
}

LRESULT info_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // lp carries the AppState only in this message, so the fields are filled here, once.
    if (msg == WM_INITDIALOG) {
        fill(dlg, reinterpret_cast<AppState*>(lp));
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {  // OK, Escape
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void app_info_dialog(AppState* state)
{
    // The window record supplies both the instance and the parent below, so no dialog opens
    // without it.
    if (!state || !state->window)
        return;
    DialogBoxParam(state->window->instance, "INFO_DLG", state->window->main, info_proc,
                   reinterpret_cast<LPARAM>(state));
}
