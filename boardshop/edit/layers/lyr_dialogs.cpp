// The layer list dialogs: Remove Layers (LAYERREMOVE_DLG, with its command
// 325), Copy To Layers (LAYERCOPYTO_DLG, the copy command's targets) and Add
// Layers (ADDLAYER_DLG). The two list dialogs show 16 rows of the layer list
// at a time under one scroll bar; the Remove Layers rows post edit_removelyr@.
#include <cstdlib>
#include <vector>

#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The two list dialogs run modally over an LdDialog on the caller's stack: ld_run fills its rows
// from the current layer list, ld_proc handles the messages and ld_show repaints the visible
// slots. Ticks live in the rows and not in the check boxes, so they survive scrolling. When the
// dialog ends with 1, the caller walks the ticked rows and posts a macro command for each; the
// Remove path asks further questions first. The Add dialog keeps no list and only returns the
// number typed.
constexpr int kLdRows = 16;
// The number, name, type, data and tick values each begin a run of controls, one per visible row:
// slot i is base + i. The tick boxes take 2630 to 2645, which stays clear of the cycle button at
// 2651, so more rows need a look at these ranges.
constexpr int kLdScroll = 2002, kLdNumber = 5000, kLdName = 2601, kLdType = 2700, kLdHasData = 4500,
              kLdTick = 2630, kLdCycle = 2651, kLdOk = 1998, kLdCancel = 1999;
constexpr int kLdAddEdit = 2920;
constexpr int kLdTypeNc = 21, kLdTypeSilkTop = 7, kLdTypeSilkBottom = 8;

struct LdRow {
    LayerRec* layer;
    std::uint8_t has_data;
    std::uint8_t ticked;  // remove, or copy to
};

struct LdDialog {
    LdDialog(AppState* a, bool c) : app(a), copy(c) {}
    AppState* app;
    bool copy;  // Copy To Layers
    // For Remove, the action the next press of the cycle button takes: 0 Compress, 1 Set All, 2
    // Clr All. For Copy, the tick value the button last gave to the rows.
    int mode = 0;
    std::vector<LdRow> rows;
    ScrollBarList scroll{};
};

int ld_top(LdDialog* d) { return ui_scroll_pos(&d->scroll, kLdScroll); }

// Repaints all 16 slots from the rows, starting at the scroll position. Slots past the last row
// are blanked and their tick box is disabled: with 5 layers, slots 5 to 15.
void ld_show(HWND dlg, LdDialog* d)
{
    static const char* const kRemoveLabels[] = {"Compress", "Set All", "Clr All"};
    static const char* const kCopyLabels[] = {"Set All", "Clr All"};
    SetDlgItemText(dlg, kLdCycle, d->copy ? kCopyLabels[d->mode & 1] : kRemoveLabels[d->mode % 3]);
    const int top = ld_top(d);
    for (int i = 0; i < kLdRows; ++i) {
        const int r = top + i;
        const bool row = r < int(d->rows.size());
        char number[16] = "";
        char type[64] = "";
        if (row) {
            LayerRec* l = d->rows[std::size_t(r)].layer;
            // Layer numbers count from 0 inside and are shown from 1.
            str_format(number, sizeof number, "%d", lyr_number(l) + 1);
            str_copy_n(type, lyr_type_name(lyr_type(l), lyr_nc_subtype(l)), sizeof type);
        }
        SetDlgItemText(dlg, kLdNumber + i, number);
        SetDlgItemText(dlg, kLdName + i, row ? d->rows[std::size_t(r)].layer->name : "");
        SetDlgItemText(dlg, kLdType + i, type);
        if (!d->copy)
            CheckDlgButton(dlg, kLdHasData + i, row && d->rows[std::size_t(r)].has_data ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kLdTick + i, row && d->rows[std::size_t(r)].ticked ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(GetDlgItem(dlg, kLdTick + i), row ? TRUE : FALSE);
    }
}

void ld_scrolled(HWND dlg, void* user, int, int, int) { ld_show(dlg, static_cast<LdDialog*>(user)); }

// Applies the action the button shows and moves on to the next, overwriting ticks set by hand.
// Remove first ticks the layers without data, then all, then none. Copy flips mode before using
// it, so 0 becomes 1, all rows are ticked and the label turns to Clr All.
void ld_cycle(HWND dlg, LdDialog* d)
{
    if (d->copy) {
        d->mode = (d->mode + 1) & 1;
        for (LdRow& r : d->rows)
            r.ticked = std::uint8_t(d->mode);
    } else {
        for (LdRow& r : d->rows)
            r.ticked = d->mode == 0 ? !r.has_data : d->mode == 1 ? 1 : 0;
        d->mode = (d->mode + 1) % 3;
    }
    ld_show(dlg, d);
}

bool ld_in_composite(AppState* app, LayerRec* layer) { return comp_number_of_layer(comp_list(app), lyr_number(layer)) >= 0; }

// Outside the Symbol editor: the part or symbol definitions hold data on the layer.
bool ld_library_uses(AppState* app, LayerRec* layer)
{
    struct Seen {
        LayerRec* layer;
        bool found;
    } seen{layer, false};
    // The lambda captures nothing and gets its state through the context pointer. It returns 0
    // once the layer is found, and found is never reset, so a later call cannot lose the result.
    fp_defs_visit_layers(
        app,
        [](void* context, LayerRec* l) {
            auto* s = static_cast<Seen*>(context);
            if (l == s->layer)
                s->found = true;
            return s->found ? 0 : 1;
        },
        &seen);
    return seen.found || sym_docs_use_layer(app, layer);
}

// After OK: the questions, then one edit_removelyr@ per ticked layer.
void ld_remove_ticked(AppState* app, LdDialog* d)
{
    bool any = false;
    for (const LdRow& r : d->rows)
        any = any || r.ticked;
    if (!any)
        return;
    if (ui_message_box_style(app, "Layer Remove cannot be undone.\nDo you want to Continue?", "Layer Remove",
                             MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The composite question is asked once for all ticked layers together, and not in the Symbol
    // editor.
    const bool symbol = app->current_editor == kEditorSymbol;
    if (!symbol) {
        bool composite = false;
        for (const LdRow& r : d->rows)
            composite = composite || (r.ticked && ld_in_composite(app, r.layer));
        if (composite && ui_message_box_style(app, "Some Layers are used in Composites.\nDo you want to Continue?",
                                              "Layer Remove", MB_OKCANCEL) != IDOK)
            return;
    }
    const int count = int(d->rows.size());
    char text[160];
    for (int i = 0; i < count; ++i) {
        // Progress is reported at every tenth row: with 40 layers at 0, 25, 50 and 75 percent. A
        // zero result stops the loop, but this does not take back commands already posted.
        if (i % 10 == 0 && !ui_progress("Remove Layers", i * 100 / count))
            break;
        const LdRow& r = d->rows[std::size_t(i)];
        if (!r.ticked)
            continue;
        LayerRec* l = r.layer;
        const int number = lyr_number(l);
        const int type = lyr_type(l);
        // This case decides alone: one Yes/No question, then on to the next row without the layer
        // map and layer set questions.
        if (!symbol && (type == kLdTypeSilkTop || type == kLdTypeSilkBottom) && ld_library_uses(app, l)) {
            str_format(text, sizeof text,
                       "layer %d is a [%s] layer and contains data in your part library\nDo you want to Continue?",
                       number + 1, lyr_type_name(type, 0));
            if (ui_message_box_style(app, text, "Layer Remove", MB_YESNO) != IDNO)
                cmd_macro_post(app, 10084, number, 0, 0, 0, 0, nullptr);
            continue;
        }
        // A layer that is its own partner has no map, the state lr_drop_layer also restores.
        // Cancel skips only this layer, not the rest.
        if (l->partner && l->partner != l) {
            str_format(text, sizeof text, "Layer Map exists for layer %d\nDo you want to Continue?", number + 1);
            if (ui_message_box_style(app, text, "Layer Remove", MB_OKCANCEL) != IDOK)
                continue;
        }
        const int set = lyr_set_containing(dsn_layer_sets(app), number);
        if (set >= 0) {
            str_format(text, sizeof text, "Layer Set %d contains layer %d\nDo you want to Continue?", set,
                       number + 1);
            if (ui_message_box_style(app, text, "Layer Remove", MB_OKCANCEL) != IDOK)
                continue;
        }
        cmd_macro_post(app, 10084, number, 0, 0, 0, 0, nullptr);
    }
    ui_progress_close();
    cmd_start(app, 400);
}

bool ld_layer_has_data(AppState* app, LayerRec* layer)
{
    if (app->current_editor == kEditorSymbol)
        return !lyr_is_unused_in_editor(app, layer);
    return !lyr_is_unused(app, layer);
}

LRESULT ld_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores the pointer; messages that arrive earlier, such as
    // WM_SETFONT, take the default branch and do not touch d.
    auto* d = reinterpret_cast<LdDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<LdDialog*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(d->app, dlg);
        if (d->rows.empty()) {
            ui_message_box(d->app, "NO Layers to Remove", "Layer Remove");
            EndDialog(dlg, 0);
            return TRUE;
        }
        for (int i = 0; i < kLdRows; ++i)
            SendDlgItemMessage(dlg, kLdName + i, EM_LIMITTEXT, 16, 0);
        // Has to come before ld_show, which reads the scroll position through ld_top.
        ui_scroll_register(&d->scroll, dlg, kLdScroll, 2, 0, kLdRows, int(d->rows.size()), d, ld_scrolled);
        ld_show(dlg, d);
        SetFocus(GetDlgItem(dlg, kLdTick));
        // FALSE tells the dialog manager to keep the focus that was just set.
        return FALSE;
    }
    case WM_VSCROLL:
        return ui_scroll_message(&d->scroll, dlg, msg, wp, lp);
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id >= kLdTick && id < kLdTick + kLdRows) {
            // The slot becomes a row through the scroll position: with top 4, id 2633 is row 7.
            const int r = ld_top(d) + id - kLdTick;
            if (r < int(d->rows.size()))
                d->rows[std::size_t(r)].ticked = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
            return TRUE;
        }
        if (id == kLdCycle) {
            ld_cycle(dlg, d);
            return TRUE;
        }
        if (id == kLdOk || id == IDOK) {
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (id == kLdCancel || id == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

int ld_run(AppState* app, LdDialog* d, const char* name)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        d->rows.push_back(LdRow{l, std::uint8_t(!d->copy && ld_layer_has_data(app, l)), 0});
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    // Blocks until EndDialog. The result is 1 for OK, 0 for Cancel and -1 if the dialog could not
    // be created, so callers compare with 1 instead of testing for nonzero.
    const auto r = DialogBoxParam(instance, name, app->window ? app->window->main : nullptr, ld_proc,
                                  reinterpret_cast<LPARAM>(d));
    ui_scroll_free_all(&d->scroll);
    return int(r);
}

struct LdAdd {
    AppState* app;
};

LRESULT ld_add_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(reinterpret_cast<LdAdd*>(lp)->app, dlg);
        SetDlgItemText(dlg, kLdAddEdit, "1");
        SetFocus(GetDlgItem(dlg, kLdAddEdit));
        // The default 1 is selected whole, so the first key typed replaces it; EN_SETFOCUS below
        // does the same whenever the field gets the focus.
        SendDlgItemMessage(dlg, kLdAddEdit, EM_SETSEL, 0, -1);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    if (id == kLdAddEdit && HIWORD(wp) == EN_SETFOCUS) {
        SendDlgItemMessage(dlg, kLdAddEdit, EM_SETSEL, 0, -1);
        return TRUE;
    }
    if (id == kLdOk || id == IDOK) {
        char text[81] = "";
        GetDlgItemText(dlg, kLdAddEdit, text, sizeof text);
        // strtol stops at the first character that is not part of a number: "3x" gives 3, while
        // "x", "-2" and an empty field end as 0, the same result as Cancel.
        const long n = std::strtol(text, nullptr, 10);
        EndDialog(dlg, n > 0 ? n : 0);
        return TRUE;
    }
    if (id == kLdCancel || id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int cmd_edit_layers_remove(AppState* app, int event)
{
    CommandState* c = app->command;
    if (event == kEventStart) {
        c->done = 0;
        ui_status_message(app, "Remove Layer Data...");
        // While a macro runs no dialog opens and the command just completes. Otherwise the modal
        // dialog and its questions all run within the start event.
        if (!c->macro_running) {
            LdDialog d{app, false};
            if (ld_run(app, &d, "LAYERREMOVE_DLG") == 1) {
                ui_cursor_wait();
                ld_remove_ticked(app, &d);
                ui_cursor_arrow();
            }
        }
        c->done = 1;
    } else if (event == kEventEnd) {
        c->done = 1;
    }
    return 1;
}

int lyr_copy_to_dialog(AppState* app)
{
    LdDialog d{app, true};
    if (ld_run(app, &d, "LAYERCOPYTO_DLG") != 1)
        return 0;
    // OK with nothing ticked posts nothing and still returns 1.
    for (const LdRow& r : d.rows)
        if (r.ticked)
            cmd_macro_post(app, 10129, lyr_number(r.layer), 1, 0, 0, 0, nullptr);
    return 1;
}

int lyr_add_dialog(AppState* app, HWND owner)
{
    LdAdd d{app};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "ADDLAYER_DLG", owner, ld_add_proc, reinterpret_cast<LPARAM>(&d)));
}
