// The variable text table dialog: labels and values edited on a copy of the
// design's table, the differences posted as macro commands on OK.
#include "display/display.h"
#include "display/text/vartext.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"

#include <cstring>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Runs a modal dialog on a private copy of the design's table, so Cancel has nothing to undo. One
// VtDialog, kept in the window's user slot, carries the copy and the selected entry from message
// to message. The value field flows back into that entry when it loses focus and before Add, the
// removal of unused labels and OK. On OK the copy is compared with the design's table label by
// label, and the differences go out as macro commands.
constexpr int kVtDlgValueChars = 512;
constexpr int kVtDlgLabelChars = 79;
constexpr int kVtMcAdd = 11086;
constexpr int kVtMcEdit = 11087;
constexpr int kVtMcChange = 11088;
constexpr int kVtMcDelete = 11113;
constexpr int kVtCmdRefresh = 400;

struct VtDialog {
    AppState* app;
    VarTextTable* copy;
    // Points into copy, so it must be reset whenever its entry may have been freed; null while no
    // entry is selected.
    VarTextEntry* current;
    char label[kVtDlgLabelChars + 1];  // the Add dialog's result
};

void vt_enable(HWND dlg, int id, bool on)
{
    EnableWindow(GetDlgItem(dlg, id), on ? 1 : 0);
}

void vt_fill_list(HWND dlg, VtDialog* d)
{
    SendDlgItemMessage(dlg, kVtDlgList, LB_RESETCONTENT, 0, 0);
    for (VarTextEntry* e = d->copy->first; e; e = e->next)
        SendDlgItemMessage(dlg, kVtDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->label));
}

void vt_update_unused(HWND dlg, VtDialog* d)
{
    vt_enable(dlg, kVtDlgDelUnused, vartext_first_idle(d->app, d->copy) != nullptr);
}

// Row numbers equal positions in the copy, which holds as long as the list box keeps the order in
// which vt_fill_list adds the labels. A negative index, such as LB_ERR for no selection, and one
// past the end both give null.
VarTextEntry* vt_entry_at(VtDialog* d, int index)
{
    VarTextEntry* e = d->copy->first;
    for (int i = 0; e && i < index; ++i)
        e = e->next;
    return index < 0 ? nullptr : e;
}

int vt_index_of(VtDialog* d, const VarTextEntry* entry)
{
    int i = 0;
    for (VarTextEntry* e = d->copy->first; e; e = e->next, ++i)
        if (e == entry)
            return i;
    // Passed on as a row number, -1 makes LB_SETCURSEL clear the selection.
    return -1;
}

// The value field, when it holds some text, becomes the current entry's value.
void vt_take_value(HWND dlg, VtDialog* d)
{
    if (!d->current)
        return;
    char value[kVtDlgValueChars + 1];
    GetDlgItemText(dlg, kVtDlgValue, value, sizeof value);
    if (*value)
        vartext_set_value(d->current, value);
}

void vt_no_current(HWND dlg, VtDialog* d)
{
    d->current = nullptr;
    SetDlgItemText(dlg, kVtDlgValue, "");
    vt_enable(dlg, kVtDlgDel, false);
    vt_enable(dlg, kVtDlgValue, false);
}

void vt_make_current(HWND dlg, VtDialog* d, VarTextEntry* e)
{
    d->current = e;
    SendDlgItemMessage(dlg, kVtDlgList, LB_SETCURSEL, WPARAM(vt_index_of(d, e)), 0);
    SetDlgItemText(dlg, kVtDlgValue, e && e->value ? e->value : "");
    vt_enable(dlg, kVtDlgDel, e != nullptr);
    vt_enable(dlg, kVtDlgValue, e != nullptr);
}

LRESULT vt_add_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        SendDlgItemMessage(dlg, kVtDlgLabel, EM_LIMITTEXT, kVtDlgLabelChars, 0);
        return 1;
    case WM_COMMAND: {
        auto* d = reinterpret_cast<VtDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
        if (LOWORD(wp) == kVtDlgCancel || LOWORD(wp) == IDCANCEL) {  // Cancel, Escape
            EndDialog(dlg, 0);
            return 1;
        }
        if (LOWORD(wp) != kVtDlgOk || !d)
            return 0;
        char text[kVtDlgLabelChars + 1];
        GetDlgItemText(dlg, kVtDlgLabel, text, sizeof text);
        // spaces are not part of a label, unless it is blank throughout
        char* out = d->label;
        // "REV NO" is stored as "REVNO", while three spaces stay three spaces. The result is never
        // longer than the input, so it fits the label buffer of the same size.
        bool blank = true;
        for (const char* p = text; *p; ++p)
            if (*p != ' ')
                blank = false;
        for (const char* p = text; *p; ++p)
            if (blank || *p != ' ')
                *out++ = *p;
        *out = 0;
        // An empty label keeps the dialog open, so a result of 1 means that the label holds at
        // least one character.
        if (*d->label)
            EndDialog(dlg, 1);
        return 1;
    }
    default:
        return 0;
    }
}

void vt_add(HWND dlg, VtDialog* d)
{
    d->label[0] = 0;
    HINSTANCE instance = d->app->window ? d->app->window->instance : nullptr;
    if (DialogBoxParam(instance, "ADD_VARIABLE_TEXT_DLG", dlg, vt_add_proc, reinterpret_cast<LPARAM>(d)) != 1)
        return;
    if (vartext_find(d->copy, d->label))
        return;
    VarTextEntry* e = vartext_add(d->copy, d->label);
    if (!e)
        return;
    // The list is refilled first because the new entry's row must exist before it can be selected.
    vt_fill_list(dlg, d);
    vt_make_current(dlg, d, e);
    vt_update_unused(dlg, d);
}

void vt_delete(HWND dlg, VtDialog* d)
{
    if (!d->current)
        return;
    if (vartext_label_in_use(d->app, d->current->label)) {
        const char* title = msg_status_text(3);
        if (MessageBox(dlg,
                       "This variable text label is still used\nin a symbol instance and cannot be deleted\n"
                       "Should I clear the text value instead?",
                       title ? title : "", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // The field is emptied along with the value; otherwise the next vt_take_value would
            // put the old text back.
            vartext_set_value(d->current, nullptr);
            SetDlgItemText(dlg, kVtDlgValue, "");
        }
        return;
    }
    vartext_remove(d->app, d->copy, d->current);
    vt_fill_list(dlg, d);
    vt_no_current(dlg, d);
    vt_update_unused(dlg, d);
}

bool vt_same_value(const VarTextEntry* a, const VarTextEntry* b)
{
    if (!a->value || !b->value)
        return false;
    return std::strcmp(a->value, b->value) == 0;
}

// Posts what turns the design's table into the copy.
void vt_post(VtDialog* d)
{
    // For a table A=1, B=2, D=4 and a copy A=1, B=3, C without a value, this posts Delete D, Edit
    // B, Change "3", Add C and Change with an empty string.
    AppState* app = d->app;
    VarTextTable* table = vartext_table(app);
    if (!table)
        return;
    // The labels are copied out before the first post, because the delete command frees entries of
    // the table this loop walks.
    std::vector<std::string> gone;
    for (VarTextEntry* e = table->first; e; e = e->next)
        if (!vartext_find(d->copy, e->label))
            gone.emplace_back(e->label);
    for (const std::string& label : gone)
        cmd_macro_post(app, kVtMcDelete, 0, 0, 0, 0, 0, label.c_str());
    // Deletions do not set this: the dialog removes only labels that no variable text in the
    // panel's symbol instances uses.
    bool changed = false;
    for (VarTextEntry* e = d->copy->first; e; e = e->next) {
        VarTextEntry* had = vartext_find(table, e->label);
        if (!had) {
            // Change carries a value but no label and acts on the entry that the last Add or Edit
            // made current, so each pair must stay together in this order.
            cmd_macro_post(app, kVtMcAdd, 0, 0, 0, 0, 0, e->label);
            cmd_macro_post(app, kVtMcChange, 0, 0, 0, 0, 0, vartext_entry_value(e));
            changed = true;
        } else if (!vt_same_value(had, e)) {
            cmd_macro_post(app, kVtMcEdit, 0, 0, 0, 0, 0, e->label);
            cmd_macro_post(app, kVtMcChange, 0, 0, 0, 0, 0, vartext_entry_value(e));
            changed = true;
        }
    }
    if (changed)
        cmd_start(app, kVtCmdRefresh);
}

LRESULT vt_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<VtDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        // The pointer was read above before it was stored, so it is set again for the calls below.
        d = reinterpret_cast<VtDialog*>(lp);
        ui_window_center(dlg);
        SendDlgItemMessage(dlg, kVtDlgValue, EM_LIMITTEXT, kVtDlgValueChars, 0);
        vt_fill_list(dlg, d);
        vt_no_current(dlg, d);
        vt_update_unused(dlg, d);
        return 1;
    case WM_COMMAND:
        if (!d)
            return 0;
        switch (LOWORD(wp)) {
        case kVtDlgList:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                int index = int(SendDlgItemMessage(dlg, kVtDlgList, LB_GETCURSEL, 0, 0));
                // Clicking the list takes the focus from the value field, so EN_KILLFOCUS has
                // already saved the old entry's text by now.
                if (VarTextEntry* e = vt_entry_at(d, index))
                    vt_make_current(dlg, d, e);
            }
            return 1;
        case kVtDlgValue:
            if (HIWORD(wp) == EN_KILLFOCUS)
                vt_take_value(dlg, d);
            return 1;
        case kVtDlgAdd:
            vt_take_value(dlg, d);
            vt_add(dlg, d);
            return 1;
        case kVtDlgDel:
            vt_delete(dlg, d);
            return 1;
        case kVtDlgDelUnused:
            // This has to come before the removal, which may free the current entry.
            vt_take_value(dlg, d);
            if (vartext_remove_idle(d->app, d->copy)) {
                vt_fill_list(dlg, d);
                vt_no_current(dlg, d);
            }
            vt_update_unused(dlg, d);
            return 1;
        case kVtDlgOk:
            vt_take_value(dlg, d);
            EndDialog(dlg, 1);
            return 1;
        case kVtDlgCancel:
        case IDCANCEL:  // Escape
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace

int vartext_dialog(AppState* state)
{
    if (!state || !state->design)
        return 0;
    VtDialog d{};
    d.app = state;
    d.copy = vartext_copy(state);
    if (!d.copy)
        return 0;
    HINSTANCE instance = state->window ? state->window->instance : nullptr;
    HWND owner = state->window ? state->window->main : nullptr;
    auto r = DialogBoxParam(instance, "VARIABLE_TEXT_DLG", owner, vt_dialog_proc, reinterpret_cast<LPARAM>(&d));
    // DialogBoxParam gives -1 when the dialog cannot be created, so the test is for exactly 1.
    if (r == 1)
        vt_post(&d);
    // The copy is freed after OK and Cancel alike, but not before vt_post has read it.
    vartext_free(d.copy);
    return r == 1 ? 1 : 0;
}
