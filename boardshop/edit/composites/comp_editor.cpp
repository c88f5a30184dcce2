// Tables > Composites (command 704): COMPOSITE_DLG edits private copies of
// the design's composites; OK compares them with the design and posts one
// composite macro command per difference, so a recorded macro repeats the
// edit without the dialog. Only Redraw points the design at the copies, and
// OK or Cancel always points it back.
#include <cstring>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kCedRows = 10;
// The slot, layer and polarity controls each take kCedRows consecutive ids from their base. Row r
// is base + r, and ced_command subtracts the base to get the row back, so these id ranges must not
// overlap.
constexpr int kCedList = 1997, kCedAdd = 501, kCedDelete = 502, kCedName = 2951, kCedBackground = 2816,
              kCedSlot = 2630, kCedLayer = 2601, kCedPolarity = 2800, kCedScroll = 2002, kCedRedraw = 1111,
              kCedOk = 1998, kCedCancel = 1999;
constexpr int kCedNameLimit = 16, kCedNameRead = 15;
constexpr int kCedTypeNc = 21, kCedTypeTemporary = 13;
constexpr int kCedMacroEdit = 10037, kCedMacroCurrent = 10038, kCedMacroBackground = 10039,
              kCedMacroReset = 10177;
constexpr int kCedNoLayerText = 5;  // status text shown in an empty row

struct CedEditor {
    AppState* app;
    CompositeList work{};            // the private copies, in number order
    Composite* current = nullptr;    // of the working list
    // Slots the scroll bar covers. It starts from the layer count or the longest composite and
    // grows in comp_editor_fill_rows when an entry lies beyond it.
    int rows = 0;
    int design_current = 0;          // the design's current number at opening
    // Null until comp_editor_load has run, which is how comp_editor_run tells that there is no
    // list to put back.
    CompositeList* design_list = nullptr;
    ScrollBarList scroll{};
};

// One macro command of the differences.
struct CedPost {
    // The arguments stand in the order the mc_ functions take them. For an edit they are number,
    // slot, layer number and polarity, with the name in text.
    int id;
    int a1, a2, a3, a4;
    std::string text;
};

int ced_top(CedEditor* e) { return ui_scroll_pos(&e->scroll, kCedScroll); }

void ced_free(CedEditor* e)
{
    // This frees the private copies, so the design must no longer point at the working list when
    // it runs.
    comp_list_free_all(&e->work);
    ui_scroll_free_all(&e->scroll);
}

// Undoes what ced_redraw changed in the design. It must run before any macro is posted, or the
// commands could edit the working copies instead of the design.
void ced_restore_design(CedEditor* e)
{
    e->app->design->composites = e->design_list;
    e->app->settings->composite_id = e->design_current;
}

// Fills the three controls of one row. A hidden row is blanked and disabled; a shown row without a
// layer gets the status text and no polarity, since there is nothing for a polarity to apply to.
void comp_editor_fill_row(HWND dlg, CedEditor* e, int r, int slot, bool shown)
{
    CompositeLayer* entry = nullptr;
    for (CompositeLayer* k = shown ? comp_layer_first(e->current) : nullptr; k; k = k->next)
        if (k->slot == slot)
            entry = k;
    char text[64] = "";
    // Slots count from 0 in the records and from 1 on screen, so slot 0 reads "1".
    if (shown)
        str_format(text, sizeof text, "%d", slot + 1);
    SetDlgItemText(dlg, kCedSlot + r, text);
    EnableWindow(GetDlgItem(dlg, kCedSlot + r), shown && e->current ? TRUE : FALSE);
    const bool held = entry && entry->layer;
    SetDlgItemText(dlg, kCedPolarity + r, held ? (entry->polarity == -1 ? "Clear" : "Dark") : "");
    EnableWindow(GetDlgItem(dlg, kCedPolarity + r), held ? TRUE : FALSE);
    text[0] = 0;
    if (held)
        lyr_label(entry->layer, text);
    else if (shown)
        str_copy_n(text, msg_status_text(kCedNoLayerText), sizeof text);
    SetDlgItemText(dlg, kCedLayer + r, text);
    EnableWindow(GetDlgItem(dlg, kCedLayer + r), shown ? TRUE : FALSE);
}

void comp_editor_fill_rows(HWND dlg, CedEditor* e, int first)
{
    Composite* c = e->current;
    SetDlgItemText(dlg, kCedName, c ? comp_name(c) : "");
    SetDlgItemText(dlg, kCedBackground, c ? (comp_background(c) == -1 ? "Clear" : "Dark") : "");
    EnableWindow(GetDlgItem(dlg, kCedName), c ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dlg, kCedBackground), c ? TRUE : FALSE);
    // Without a current composite no row is shown. Once one slot falls past the end, the rows
    // after it stay hidden as well.
    bool shown = c != nullptr;
    for (int r = 0; r < kCedRows; ++r) {
        const int slot = first + r;
        if (shown && slot >= e->rows) {
            // an entry beyond the rows makes room for itself
            if (c->last && c->last->slot >= slot) {
                ui_scroll_grow(&e->scroll, kCedScroll, c->last->slot + 1 - e->rows);
                e->rows = c->last->slot + 1;
            } else {
                shown = false;
            }
        }
        comp_editor_fill_row(dlg, e, r, slot, shown);
    }
}

// Called by the scroll list with the new top position, which is the slot of the first row.
void ced_scrolled(HWND dlg, void* user, int, int position, int)
{
    comp_editor_fill_rows(dlg, static_cast<CedEditor*>(user), position);
}

// Redraws after an edit without moving the scroll position, unlike comp_editor_set_current, which
// goes back to the top.
void ced_refill(HWND dlg, CedEditor* e) { comp_editor_fill_rows(dlg, e, ced_top(e)); }

void comp_editor_set_current(HWND dlg, CedEditor* e, Composite* c)
{
    e->current = c;
    ui_scroll_set_pos(&e->scroll, kCedScroll, 0);
    comp_editor_fill_rows(dlg, e, 0);
}

// The list box: one label per working composite, the current one selected.
void ced_fill_list(HWND dlg, CedEditor* e)
{
    // Setting a selection by message sends no LBN_SELCHANGE, so this only redraws the list. A
    // caller that changes the current composite must also call comp_editor_set_current to refresh
    // the rows.
    SendDlgItemMessage(dlg, kCedList, LB_RESETCONTENT, 0, 0);
    int line = 0;
    int selected = -1;
    for (Composite* c = e->work.first; c; c = c->next, ++line) {
        char label[kCompositeLabelChars];
        comp_label(c, label);
        SendDlgItemMessage(dlg, kCedList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        if (c == e->current)
            selected = line;
    }
    // With no current composite the index is -1, which clears the selection.
    SendDlgItemMessage(dlg, kCedList, LB_SETCURSEL, WPARAM(selected), 0);
}

bool comp_editor_load(HWND dlg, CedEditor* e)
{
    AppState* app = e->app;
    // The design's list and number are saved before anything can fail, so that closing the dialog
    // at any later point has something to restore.
    e->design_list = comp_list(app);
    e->design_current = app->settings->composite_id;
    int most = 0;
    for (Composite* d = comp_first(app); d; d = d->next) {
        // Each copy keeps its design number, because comp_editor_apply pairs the two lists by
        // number. A null here ends the dialog through ced_proc.
        Composite* w = comp_get_or_create(&e->work, comp_number(d));
        if (!w)
            return false;
        comp_copy(d, w);
        if (comp_layer_count(d) > most)
            most = comp_layer_count(d);
    }
    // Null when the design's current number has no composite; the dialog then opens with nothing
    // selected and its rows hidden.
    e->current = comp_find(&e->work, e->design_current);
    const int layers = lyr_count(app->current_list);
    // For example, 8 layers and a composite of 12 entries give 12 rows, while 8 layers and 3
    // entries give 8.
    e->rows = layers > most ? layers : most;
    SendDlgItemMessage(dlg, kCedName, EM_LIMITTEXT, kCedNameLimit, 0);
    // The scroll bar must be registered before comp_editor_set_current, which sets its position
    // and may make it grow.
    ui_scroll_register(&e->scroll, dlg, kCedScroll, 2, 0, kCedRows, e->rows, e, ced_scrolled);
    ced_fill_list(dlg, e);
    comp_editor_set_current(dlg, e, e->current);
    SetFocus(GetDlgItem(dlg, kCedList));
    return true;
}

// Opening: the dialog centred, then the working copies loaded.
bool comp_editor_init(HWND dlg, CedEditor* e)
{
    ui_place_center(e->app, dlg);
    return comp_editor_load(dlg, e);
}

// Runs when the name field loses the focus. An empty name, or one that differs only in letter
// case, counts as unchanged.
void ced_name_left(HWND dlg, CedEditor* e)
{
    char text[kCedNameRead + 1] = "";
    GetDlgItemText(dlg, kCedName, text, sizeof text);
    if (!e->current) {
        SetDlgItemText(dlg, kCedName, "");
        return;
    }
    if (text[0] && str_icompare(text, comp_name(e->current)) != 0) {
        comp_set_name(e->current, text);
        ced_fill_list(dlg, e);
    }
    // The field is written back from the record, because comp_set_name may have replaced
    // characters, and a rejected entry must give way to the name still in force.
    SetDlgItemText(dlg, kCedName, comp_name(e->current));
}

void ced_add(HWND dlg, CedEditor* e)
{
    // The list is in number order, so one past the last is free. Gaps are not filled: with 0 and 3
    // present the new number is 4. Deleting the last composite and adding one reuses its number,
    // and OK then posts the differences between the two.
    const int number = e->work.last ? e->work.last->number + 1 : 0;
    Composite* c = comp_get_or_create(&e->work, number);
    if (!c)
        return;
    e->current = c;
    ced_fill_list(dlg, e);
    comp_editor_set_current(dlg, e, c);
}

void ced_delete(HWND dlg, CedEditor* e)
{
    Composite* c = e->current;
    // Both a current composite and a selected line are needed, so the question names what the user
    // sees selected.
    if (!c || SendDlgItemMessage(dlg, kCedList, LB_GETCURSEL, 0, 0) == LB_ERR)
        return;
    char label[kCompositeLabelChars];
    comp_label(c, label);
    char question[kCompositeLabelChars + 32];
    str_format(question, sizeof question, "Deleting Composite: %s", label);
    // The answer 0 goes on with the deletion; any other value keeps the composite.
    if (ui_ask_ok_cancel(e->app, question, "Edit Composites") != 0)
        return;
    Composite* prev = nullptr;
    for (Composite* k = e->work.first; k != c; k = k->next)
        prev = k;
    // The following composite becomes current, or the previous one when the last was deleted.
    // Deleting the only one leaves null, which OK later posts as current number -1. It must be
    // read before c is freed.
    Composite* next = c->next ? c->next : prev;
    (prev ? prev->next : e->work.first) = c->next;
    if (e->work.last == c)
        e->work.last = prev;
    comp_free_layers(c);
    comp_free(c);
    e->current = next;
    ced_fill_list(dlg, e);
    comp_editor_set_current(dlg, e, next);
}

// Turns over the background and every entry together, so their contrast is kept. A background of
// -1 with a first entry of 1 becomes 1 with -1, and comp_editor_check_backgrounds judges it as
// before.
void ced_invert_background(HWND dlg, CedEditor* e)
{
    Composite* c = e->current;
    if (!c)
        return;
    c->background = c->background == 1 ? -1 : 1;
    for (CompositeLayer* k = c->first; k; k = k->next)
        k->polarity = k->polarity == -1 ? 1 : -1;
    ced_refill(dlg, e);
}

void ced_choose_layer(HWND dlg, CedEditor* e, int r)
{
    if (!e->current)
        return;
    AppState* app = e->app;
    // The marks are set afresh on every layer before the picker opens, leaving out the NC and
    // temporary types.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        lyr_put_marked(l, lyr_type(l) != kCedTypeNc && lyr_type(l) != kCedTypeTemporary ? 1 : 0);
    LayerPickParams p{};
    p.with_none = 1;
    p.preselect = -1;
    p.owner = dlg;
    // The result is one above the layer number, which leaves 0 for "none": 4 means layer 3. A
    // negative result leaves the entry as it was.
    const int chosen = lyr_pick_dialog(app, &p);
    // The row is only a screen position; with slot 10 at the top, row 2 edits slot 12.
    const int slot = ced_top(e) + r;
    if (chosen == 0)
        comp_set_slot_layer(e->current, slot, nullptr);
    else if (chosen > 0)
        comp_set_slot_layer(e->current, slot, lyr_find_existing(app->current_list, chosen - 1));
    ced_refill(dlg, e);
    SetFocus(GetDlgItem(dlg, kCedSlot + r));
}

void ced_toggle_polarity(HWND dlg, CedEditor* e, int r)
{
    // A slot without an entry gets one here with polarity 1, which the toggle below turns to -1.
    // Without a current composite the result is null and nothing happens.
    CompositeLayer* entry = comp_layer_get_or_create(e->current, ced_top(e) + r);
    if (!entry)
        return;
    entry->polarity = entry->polarity == -1 ? 1 : -1;
    ced_refill(dlg, e);
    SetFocus(GetDlgItem(dlg, kCedPolarity + r));
}

void ced_redraw(CedEditor* e)
{
    if (!e->current)
        return;
    AppState* app = e->app;
    app->settings->composite_id = e->current->number;
    // From here until ced_restore_design runs, code that reads the design's list sees the unsaved
    // copies. That is how the redraw can show edits that are not yet accepted.
    app->design->composites = &e->work;
    app->settings->composite_view = 0;
    cmd_view_composite(app, 0, 0, 0);
}

// 1 to go on: no composite whose background equals its first entry's
// polarity, or the user wants it so.
bool comp_editor_check_backgrounds(CedEditor* e)
{
    for (Composite* w = e->work.first; w; w = w->next) {
        // A composite without entries counts as different, so a newly added one raises no
        // question.
        if (comp_background_differs(w))
            continue;
        char text[160];
        str_format(text, sizeof text, "The background and first layer of composite %s are the same.  Continue anyway?",
                   comp_name(w));
        // The answer for the first match decides for the whole list, so the user sees one question
        // at most.
        return ui_message_box_style(e->app, text, "Edit Composites", MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    return true;
}

void ced_post_entry(std::vector<CedPost>& out, int number, CompositeLayer* w)
{
    // An entry without a layer is sent as layer -1 with polarity -2, and comp_edit then leaves the
    // polarity alone.
    out.push_back({kCedMacroEdit, number, w->slot, w->layer ? lyr_number(w->layer) : -1, w->layer ? w->polarity : -2,
                   ""});
}

// Compares a design composite with the working copy of the same number. The entries are merged by
// slot, which relies on both lists being in slot order.
void comp_editor_post_changes(std::vector<CedPost>& out, Composite* d, Composite* w)
{
    const int n = w->number;
    if (std::strcmp(d->name, w->name) != 0)
        out.push_back({kCedMacroEdit, n, -2, -2, -2, w->name});
    if (d->background != w->background)
        out.push_back({kCedMacroBackground, n, w->background, 0, 0, ""});
    CompositeLayer* de = d->first;
    CompositeLayer* we = w->first;
    while (de || we) {
        // A slot held only by the design was cleared in the dialog and is sent as layer -1. With
        // design slots 0 and 2 and working slots 0 and 3, this posts slot 2 as cleared and then
        // slot 3 as new.
        if (de && (!we || de->slot < we->slot)) {
            out.push_back({kCedMacroEdit, n, de->slot, -1, -2, ""});
            de = de->next;
        } else if (we && (!de || we->slot < de->slot)) {
            ced_post_entry(out, n, we);
            we = we->next;
        } else {
            // Layers are compared by pointer, since comp_copy shares the LayerRec and duplicates
            // only the entry.
            if (de->layer != we->layer || de->polarity != we->polarity)
                ced_post_entry(out, n, we);
            de = de->next;
            we = we->next;
        }
    }
}

// The name goes first and that edit creates the composite in the design. Entries without a layer
// are left out, as there is nothing to set.
void comp_editor_post_new(std::vector<CedPost>& out, Composite* w)
{
    out.push_back({kCedMacroEdit, w->number, -2, -2, -2, w->name});
    out.push_back({kCedMacroBackground, w->number, w->background, 0, 0, ""});
    for (CompositeLayer* k = w->first; k; k = k->next)
        if (k->layer)
            out.push_back({kCedMacroEdit, w->number, k->slot, lyr_number(k->layer), k->polarity, ""});
}

// The differences between the working list and the design's (both in number
// order, merged by number); 1 when a composite was added, changed or deleted.
int comp_editor_apply(CedEditor* e)
{
    // The whole difference is gathered before the first post, so the merge does not depend on what
    // a posted command does to the design's list.
    std::vector<CedPost> posts;
    Composite* d = e->design_list ? e->design_list->first : nullptr;
    for (Composite* w = e->work.first; w; w = w->next) {
        // Design numbers passed over on the way to w have no working copy left, so they were
        // deleted. Design 0, 1, 2 against working 0, 2 posts a reset for 1.
        for (; d && d->number < w->number; d = d->next)
            posts.push_back({kCedMacroReset, d->number, 0, 0, 0, ""});
        if (d && d->number == w->number) {
            comp_editor_post_changes(posts, d, w);
            d = d->next;
        } else {
            comp_editor_post_new(posts, w);
        }
    }
    for (; d; d = d->next)
        posts.push_back({kCedMacroReset, d->number, 0, 0, 0, ""});
    // Taken before the current number is added, so selecting another composite without editing
    // still gives 0, though its command is posted.
    const int changed = posts.empty() ? 0 : 1;
    const int current = e->current ? e->current->number : -1;
    if (current != e->design_current)
        posts.push_back({kCedMacroCurrent, current, 0, 0, 0, ""});
    for (const CedPost& p : posts)
        cmd_macro_post(e->app, p.id, p.a1, p.a2, p.a3, p.a4, 0, p.text.empty() ? nullptr : p.text.c_str());
    return changed;
}

LRESULT ced_command(HWND dlg, CedEditor* e, int id, int code)
{
    if (id == kCedList && code == LBN_SELCHANGE) {
        const LRESULT line = SendDlgItemMessage(dlg, kCedList, LB_GETCURSEL, 0, 0);
        char label[kCompositeLabelChars + 8] = "";
        // LB_GETTEXT takes no buffer size, so the length is checked first. It excludes the
        // terminator and must therefore be less than the buffer size.
        if (line != LB_ERR && SendDlgItemMessage(dlg, kCedList, LB_GETTEXTLEN, WPARAM(line), 0) < LRESULT(sizeof label))
            SendDlgItemMessage(dlg, kCedList, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(label));
        // The composite is found by the number in its label, not by the line index. An empty label
        // parses as -1, which gives null and so no current composite.
        comp_editor_set_current(dlg, e, comp_get_or_create(&e->work, comp_parse_label(label, nullptr)));
        return TRUE;
    }
    if (id == kCedName) {
        if (code == EN_KILLFOCUS)
            ced_name_left(dlg, e);
        return TRUE;
    }
    if (id >= kCedSlot && id < kCedSlot + kCedRows) {
        ced_choose_layer(dlg, e, id - kCedSlot);
        return TRUE;
    }
    if (id >= kCedPolarity && id < kCedPolarity + kCedRows) {
        ced_toggle_polarity(dlg, e, id - kCedPolarity);
        return TRUE;
    }
    switch (id) {
    case kCedAdd: ced_add(dlg, e); return TRUE;
    case kCedDelete: ced_delete(dlg, e); return TRUE;
    case kCedBackground: ced_invert_background(dlg, e); return TRUE;
    case kCedRedraw: ced_redraw(e); return TRUE;
    // Enter arrives as IDOK and only moves to the next control. Leaving the name field this way
    // also brings the EN_KILLFOCUS that stores the name.
    case IDOK: SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE)); return TRUE;
    case kCedOk: {
        // Answering No keeps the dialog open with all edits intact.
        if (!comp_editor_check_backgrounds(e))
            return TRUE;
        // This order matters: the design gets its own list back, and only then are the differences
        // posted against it.
        ced_restore_design(e);
        const int changed = comp_editor_apply(e);
        EndDialog(dlg, changed);
        return TRUE;
    }
    case kCedCancel:
    case IDCANCEL:
        ced_restore_design(e);
        EndDialog(dlg, 0);
        return TRUE;
    default: return FALSE;
    }
}

LRESULT ced_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* e = reinterpret_cast<CedEditor*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        e = reinterpret_cast<CedEditor*>(lp);
        // Stored in the dialog so that later messages can fetch the editor again at the top.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        if (!comp_editor_init(dlg, e))
            EndDialog(dlg, 0);
        // FALSE tells Windows to leave the focus where comp_editor_load put it, on the list.
        return FALSE;
    case WM_VSCROLL: return ui_scroll_message(&e->scroll, dlg, msg, wp, lp);
    case WM_COMMAND: return ced_command(dlg, e, LOWORD(wp), HIWORD(wp));
    case WM_CLOSE:
        ced_restore_design(e);
        EndDialog(dlg, 0);
        return TRUE;
    default: return FALSE;
    }
}

} // namespace

int comp_editor_run(AppState* app, HWND parent)
{
    if (!app || !app->design || !app->settings)
        return 0;
    const bool view_was_off = !app->settings->composite_view;
    CedEditor e{app};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    // Runs until EndDialog. Besides the 0 or 1 passed there, the result can be -1 when the dialog
    // could not be created, and the last line turns that into 0.
    const auto r = DialogBoxParam(instance, "COMPOSITE_DLG", parent, ced_proc, reinterpret_cast<LPARAM>(&e));
    // a dialog that could not open leaves the design as it was
    app->design->composites = e.design_list ? e.design_list : app->design->composites;
    // Comes after the design has its own list back, since the working copies are freed here.
    ced_free(&e);
    if (view_was_off)
        lyr_bar_redraw(app);
    return r == 1 ? 1 : 0;
}

int comp_editor_command(AppState* app)
{
    ui_feedback_erase(app);
    ui_status_message(app, "COMPOSITES: Edit...");
    // The view is redrawn only when composites really changed and the composite view is showing;
    // otherwise the screen does not depend on the edit.
    if (comp_editor_run(app, app->window ? app->window->main : nullptr) && comp_view_active(app)) {
        cmd_start(app, 400);
        lyr_changed_notify(app);
    }
    app->command->done = 1;
    ui_feedback_redraw(app);
    return 1;
}
