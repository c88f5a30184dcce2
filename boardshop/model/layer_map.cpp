// Layer mapping: the mirror partner of every layer (default pairing, reset,
// set, pairing by type against another list), the Layer Map Table that edits
// the partners on a copy of the current list and records the differences,
// and the import mapping tables with their IMPORT Layer Mapping and Select
// Target Layers dialogs.
#include <cstdint>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "plat/plat.h"

using namespace plat;

namespace {

// Each type stands in at most one pair, and lmap_counterpart reads a pair from both sides: type 7
// gives 8 and type 8 gives 7. A type added to a second pair would be found only in the first.
constexpr int kLmapPairs[][2] = {{0, 3}, {7, 8}, {11, 12}, {16, 17}, {19, 20}};
constexpr int kLmapTypeNc = 21;
constexpr int kMcLmapSet = 10094;
constexpr const char* kLmapSelf = "[Map To Self]";

// The counterpart type of a type that has one, else -1.
int lmap_counterpart(int type)
{
    // Type 12 matches the right side of {11, 12} and gives 11, while type 6 matches no pair and
    // falls through to -1.
    for (const auto& p : kLmapPairs) {
        if (p[0] == type)
            return p[1];
        if (p[1] == type)
            return p[0];
    }
    return -1;
}

// Marks the running command as done. A call made without a running command has no effect.
void lmap_finished(AppState* app)
{
    if (app && app->command)
        app->command->done = 1;
}

}  // namespace

// Type 6 counts as mirrored although it has no counterpart type, so lyr_map_defaults and
// lyr_map_by_type don't pair it with another layer.
int lyr_type_has_mirror(int type)
{
    return lmap_counterpart(type) >= 0 || type == 6 ? 1 : 0;
}

// Pairs each layer with the first layer of its counterpart type. Layers whose type has no
// counterpart, or whose counterpart type is absent from the list, keep the partner they have.
// Several layers of one type all receive the same partner, which lmap_record later refuses in the
// table.
int lyr_map_defaults(ListHead* list, int force)
{
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l)) {
        const int other = lmap_counterpart(lyr_type(l));
        if (other < 0)
            continue;
        LayerRec* partner = lyr_partner(l);
        // Without force, a partner that is a different layer counts as a deliberate choice and
        // stays. No partner, or the layer itself, counts as unmapped and may be replaced.
        if (!force && partner && partner != l)
            continue;
        if (LayerRec* first = lyr_first_of_type(list, other))
            lyr_put_partner(l, first);
    }
    return 1;
}

// Makes every layer its own partner, which the rest of this code treats as unmapped.
int lyr_map_reset(AppState* app)
{
    if (!app)
        return 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        lyr_put_partner(l, l);
    return 1;
}

// Takes layer numbers as stored, one below those the table shows. A partner of -1 means the layer
// itself. An unknown layer or partner returns 0 and changes nothing.
int lyr_map_set(AppState* app, int number, int partner)
{
    if (!app || number < 0 || partner < -1)
        return 0;
    LayerRec* l = lyr_find(app->current_list, number);
    if (!l)
        return 0;
    LayerRec* p = partner == -1 ? l : lyr_find(app->current_list, partner);
    if (!p)
        return 0;
    lyr_put_partner(l, p);
    return 1;
}

// Looks in the other list for the same type, not the counterpart type, and only for types that
// belong to a pair. The remaining layers, and those without a match, become their own partner. A
// partner found here is a record of the other list, so that list has to outlive the mapping.
int lyr_map_by_type(ListHead* list, ListHead* other)
{
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l)) {
        LayerRec* partner = nullptr;
        if (lmap_counterpart(lyr_type(l)) >= 0)
            partner = lyr_first_of_type(other, lyr_type(l));
        lyr_put_partner(l, partner ? partner : l);
    }
    return 1;
}

int mc_edit_lmap(AppState* app, int a1, int a2)
{
    return lyr_map_set(app, a1, a2);
}

// Runs without force, so partners already set to another layer survive, unlike the Default button
// of the table, which overwrites them.
int mc_edit_lmapdefaults(AppState* app)
{
    return app ? lyr_map_defaults(app->current_list, 0) : 0;
}

int mc_edit_lmapreset(AppState* app)
{
    return lyr_map_reset(app);
}

// ---- import mapping tables ------------------------------------------------------

ImportLayerMap* lyr_import_map_new(int count)
{
    // A count below 1 still allocates one entry. lyr_import_map_free applies the same limit, so
    // both compute the same size for the same count.
    if (count < 1)
        count = 1;
    const auto bytes = std::uint32_t(sizeof(ImportLayerMap) * std::uint32_t(count));
    auto* entries = static_cast<ImportLayerMap*>(mem_alloc(bytes));
    if (!entries) {
        MessageBox(nullptr, "Out of memory initializing", "Layer Mapping", MB_OK);
        return nullptr;
    }
    // Zeroed entries have no targets and are not present, so they can be cleared, freed or shown
    // before anything is filled in.
    std::memset(static_cast<void*>(entries), 0, bytes);
    return entries;
}

// Frees the target nodes but not the layers they point to, which belong to the layer list. The
// entry's name and present flag stay, so the entry can be filled again.
int lyr_import_map_clear(ImportLayerMap* entry)
{
    if (!entry)
        return 0;
    ImportLayerTarget* t = entry->targets;
    while (t) {
        // The link is read before the node is freed, because the node's memory is gone afterwards.
        ImportLayerTarget* next = t->next;
        mem_free(t, sizeof(ImportLayerTarget));
        t = next;
    }
    entry->targets = nullptr;
    entry->count = 0;
    return 1;
}

// The count has to be the one given to lyr_import_map_new, since it sets both the number of
// entries cleared and the size handed to mem_free.
void lyr_import_map_free(ImportLayerMap* entries, int count)
{
    if (!entries)
        return;
    const int n = count < 1 ? 1 : count;
    for (int i = 0; i < n; ++i)
        lyr_import_map_clear(&entries[i]);
    mem_free(entries, std::uint32_t(sizeof(ImportLayerMap) * std::uint32_t(n)));
}

// Returns 0 on success and 2 when memory runs out, unlike its neighbours, which return 1 on
// success. A null entry also returns 0. The new node goes to the front, so adding A and then B
// leaves B, A. Duplicates are not looked for.
int lyr_import_map_add(ImportLayerMap* entry, LayerRec* layer)
{
    if (!entry)
        return 0;
    auto* node = static_cast<ImportLayerTarget*>(mem_alloc(sizeof(ImportLayerTarget)));
    if (!node)
        return 2;
    node->next = entry->targets;
    node->layer = layer;
    entry->targets = node;
    ++entry->count;
    return 0;
}

// A null name is stored as an empty one, and the size of the name field limits the copy.
int lyr_import_map_put_name(ImportLayerMap* entry, const char* name)
{
    if (!entry)
        return 0;
    str_copy_n(entry->name, name ? name : "", int(sizeof entry->name));
    return 1;
}

namespace {

// ---- Layer Map Table ------------------------------------------------------------

struct LmapDialog {
    AppState* app;
    // A private copy of the current list on which the dialog works. lyr_map_dialog creates and
    // frees it, so edits here don't reach the design until lmap_record posts commands.
    ListHead* work;
    ScrollBarList scroll;
};

// Index in the list of the layer shown in the top row. A negative scroll position is taken as 0,
// so the rows never ask for a negative index.
int lmap_first_row(LmapDialog* d)
{
    const int pos = ui_scroll_pos(&d->scroll, kLmapScroll);
    return pos < 0 ? 0 : pos;
}

// The partner's number; the layer's own for none.
int lmap_partner_number(LayerRec* l)
{
    // No partner and being one's own partner give the same number, so the row display and the
    // duplicate check treat both alike.
    LayerRec* p = lyr_partner(l);
    return p ? lyr_number(p) : lyr_number(l);
}

// Redraws the visible window of the table from the working copy: with the scroll position at 4,
// row 2 shows the layer at index 6. It runs after each change that the rows cannot show by
// themselves.
void lmap_fill_rows(HWND dlg, LmapDialog* d)
{
    for (int row = 0; row < kLmapRows; ++row) {
        LayerRec* l = lyr_nth(d->work, lmap_first_row(d) + row);
        const BOOL on = l ? TRUE : FALSE;
        for (int base : {kLmapNumber, kLmapName, kLmapType, kLmapTarget})
            EnableWindow(GetDlgItem(dlg, base + row), on);
        if (!l) {
            for (int base : {kLmapNumber, kLmapName, kLmapType})
                SetDlgItemText(dlg, base + row, "");
            // Index -1 removes the selection, so an empty row doesn't keep the target of the layer
            // it showed before scrolling.
            SendDlgItemMessage(dlg, kLmapTarget + row, CB_SETCURSEL, WPARAM(-1), 0);
            continue;
        }
        char number[16];
        // Numbers are stored from 0 and shown from 1, so layer 0 appears as 1.
        str_format(number, sizeof number, "%d", lyr_number(l) + 1);
        SetDlgItemText(dlg, kLmapNumber + row, number);
        SetDlgItemText(dlg, kLmapName + row, lyr_name(l));
        SetDlgItemText(dlg, kLmapType + row, lyr_type_of_layer_name(l));
        const int partner = lmap_partner_number(l);
        // Entry 0 is the self entry. It stays selected for an unmapped layer and also when the
        // partner's number is not among the entries.
        int entry = 0;
        if (partner != lyr_number(l)) {
            const int n = int(SendDlgItemMessage(dlg, kLmapTarget + row, CB_GETCOUNT, 0, 0));
            // Entries are matched by the layer number in their item data, as the position in the
            // box is not the layer number. The search starts at 1 because entry 0 carries -1.
            for (int i = 1; i < n; ++i)
                if (int(SendDlgItemMessage(dlg, kLmapTarget + row, CB_GETITEMDATA, WPARAM(i), 0)) == partner)
                    entry = i;
        }
        // Setting the selection from code sends no CBN_SELCHANGE, so filling the rows does not run
        // lmap_target_chosen.
        SendDlgItemMessage(dlg, kLmapTarget + row, CB_SETCURSEL, WPARAM(entry), 0);
    }
}

void lmap_scrolled(HWND dlg, void* user, int, int, int)
{
    if (user)
        lmap_fill_rows(dlg, static_cast<LmapDialog*>(user));
}

// Applies to the row's own layer only. Types 9, 10 and 15 count as NC here, while a target counts
// as NC only with type 21. A type 9 row can therefore map to type 21, but a type 21 row cannot map
// to type 9.
bool lmap_row_is_nc(int type)
{
    return type == kLmapTypeNc || type == 9 || type == 10 || type == 15;
}

// Stores the choice of one row in the working copy. Only this layer's partner changes: mapping 1
// to 4 does not map 4 back to 1. Targets used twice are accepted here and refused on OK.
void lmap_target_chosen(HWND dlg, LmapDialog* d, int row)
{
    LayerRec* l = lyr_nth(d->work, lmap_first_row(d) + row);
    const int index = int(SendDlgItemMessage(dlg, kLmapTarget + row, CB_GETCURSEL, 0, 0));
    if (!l || index < 0)
        return;
    // Handled before the item data is read, because the -1 stored on this entry is not a layer
    // number.
    if (index == 0) {
        lyr_put_partner(l, l);
        return;
    }
    const int number = int(SendDlgItemMessage(dlg, kLmapTarget + row, CB_GETITEMDATA, WPARAM(index), 0));
    LayerRec* target = lyr_find_existing(d->work, number);
    if (!target)
        return;
    const bool row_nc = lmap_row_is_nc(lyr_type(l));
    const bool target_nc = lyr_type(target) == kLmapTypeNc;
    if (row_nc != target_nc) {
        MessageBox(dlg, "NC Data layers can only be mapped from or to other NC Data layers", "Merge Layer Mapping",
                   MB_OK);
        // The box already displays the refused choice, so the rows are refilled from the copy to
        // bring back the partner still in force.
        lmap_fill_rows(dlg, d);
        return;
    }
    lyr_put_partner(l, target);
}

// OK: refused while two layers share a partner; else the differences from
// the design as "edit_lmap@" commands. -1 while refused, else 1 when any
// command was recorded.
int lmap_record(HWND dlg, LmapDialog* d)
{
    // Compares every layer with every other before anything is posted, so a refusal leaves the
    // design unchanged. An unmapped layer occupies its own number: if layer 0 maps to 3 while 3
    // maps to itself, the message reads "Layers 4 and 1 both map to 4". Mapping 3 back to 0 clears
    // the clash.
    for (LayerRec* l = lyr_first(d->work); l; l = lyr_next(l)) {
        for (LayerRec* o = lyr_first(d->work); o; o = lyr_next(o)) {
            if (o == l || lmap_partner_number(o) != lmap_partner_number(l))
                continue;
            char message[128];
            str_format(message, sizeof message, "Layers %d and %d both map to %d", lyr_number(o) + 1,
                       lyr_number(l) + 1, lmap_partner_number(l) + 1);
            MessageBox(dlg, message, "Fix or Cancel", MB_OK | MB_ICONWARNING);
            SetFocus(GetDlgItem(dlg, kLmapDefault));
            // The negative result tells lmap_proc to keep the dialog open.
            return -1;
        }
    }
    int result = 0;
    for (LayerRec* l = lyr_first(d->work); l; l = lyr_next(l)) {
        // The copy and the design hold different records for the same layer, so the two are
        // matched by number.
        LayerRec* real = lyr_find_existing(d->app->current_list, lyr_number(l));
        LayerRec* real_partner = lyr_partner(real);
        LayerRec* partner = lyr_partner(l);
        // Partners are compared by number because they lie in different lists and their pointers
        // would never match. A design layer without a partner counts as changed, since lmap_init
        // gave its copy one.
        if (partner && (!real_partner || lyr_number(partner) != lyr_number(real_partner))) {
            cmd_macro_post(d->app, kMcLmapSet, lyr_number(l), lyr_number(partner), 0, 0, 0, nullptr);
            result = 1;
        } else if (!partner && real_partner) {
            // In lyr_map_set a partner of -1 maps the layer to itself.
            cmd_macro_post(d->app, kMcLmapSet, lyr_number(l), -1, 0, 0, 0, nullptr);
            result = 1;
        }
    }
    return result;
}

// Prepares the copy first, then the target boxes, then the scroll bar, and fills the rows last,
// because lmap_fill_rows needs all three.
void lmap_init(HWND dlg, LmapDialog* d)
{
    SetWindowText(dlg, "Layer Mapping for Mirrored Parts");
    ShowWindow(GetDlgItem(dlg, kLmapByNum), SW_HIDE);
    // partners of the copy still point into the design: point them at the copy
    for (LayerRec* l = lyr_first(d->work); l; l = lyr_next(l)) {
        LayerRec* p = lyr_partner(l);
        // The number links a design record to its copy. A partner whose number is not in the copy
        // is replaced by the layer itself.
        LayerRec* mine = p ? lyr_find_existing(d->work, lyr_number(p)) : nullptr;
        lyr_put_partner(l, mine ? mine : l);
    }
    for (int row = 0; row < kLmapRows; ++row) {
        const int id = kLmapTarget + row;
        // Has to be the first string added: lmap_fill_rows and lmap_target_chosen both take index
        // 0 as the self entry.
        SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kLmapSelf));
        SendDlgItemMessage(dlg, id, CB_SETITEMDATA, 0, LPARAM(-1));
        for (LayerRec* l = lyr_first(d->work); l; l = lyr_next(l)) {
            char label[64];
            lyr_label_with_type(l, label);
            // The number is attached at the index the box returns, which stays right even if the
            // box places the string elsewhere than at the end.
            const int i = int(SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label)));
            SendDlgItemMessage(dlg, id, CB_SETITEMDATA, WPARAM(i), LPARAM(lyr_number(l)));
        }
    }
    ui_scroll_register(&d->scroll, dlg, kLmapScroll, 2, 0, kLmapRows, lyr_count(d->work), d, lmap_scrolled);
    lmap_fill_rows(dlg, d);
}

// The LmapDialog pointer arrives with WM_INITDIALOG and is kept in DWLP_USER. Messages that come
// earlier find null there, hence the checks on d.
LRESULT lmap_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LmapDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        lmap_init(dlg, reinterpret_cast<LmapDialog*>(lp));
        return 1;
    case WM_VSCROLL:
        return d ? ui_scroll_message(&d->scroll, dlg, msg, wp, lp) : 0;
    case WM_COMMAND: {
        if (!d)
            return 0;
        const int id = LOWORD(wp);
        if (id >= kLmapTarget && id < kLmapTarget + kLmapRows) {
            // Other notifications of the target boxes, such as focus changes, are swallowed
            // without effect.
            if (HIWORD(wp) == CBN_SELCHANGE)
                lmap_target_chosen(dlg, d, id - kLmapTarget);
            return 1;
        }
        switch (id) {
        case kLmapDefault:
            // Forced defaults replace partners chosen by hand, but only in the copy, so Cancel
            // still discards them.
            lyr_map_defaults(d->work, 1);
            lmap_fill_rows(dlg, d);
            return 1;
        case IDOK: {
            const int result = lmap_record(dlg, d);
            // A refused table stays open for correction. Otherwise the result is 1 if commands
            // were posted and 0 if nothing differed.
            if (result >= 0)
                EndDialog(dlg, result);
            return 1;
        }
        case IDCANCEL:
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        if (d)
            ui_scroll_free_all(&d->scroll);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

// Returns 1 only if the table posted at least one change. Cancel, OK without differences and a
// failed copy all return 0.
int lyr_map_dialog(AppState* app, HWND owner)
{
    if (!app)
        return 0;
    LmapDialog d{};
    d.app = app;
    d.work = lyr_list_copy(app->current_list);
    if (!d.work)
        return 0;
    const int result = int(DialogBoxParam(nullptr, "LMAP_DLG", owner, lmap_proc, reinterpret_cast<LPARAM>(&d)));
    ui_scroll_free_all(&d.scroll);
    // The records are cleared while the head still exists, and the head is freed after them.
    lyr_list_clear(app, d.work);
    lyr_list_free_head(d.work);
    // DialogBoxParam gives -1 when the dialog cannot be created, which counts as no change here.
    return result > 0 ? 1 : 0;
}

// The view is redrawn only after a recorded change, but the command is marked done in either case,
// so Cancel ends it too.
int lyr_map_command(AppState* app)
{
    if (!app)
        return 0;
    ui_status_message(app, "TABLE: Layer Map Edit...");
    HWND owner = app->window ? app->window->main : nullptr;
    if (lyr_map_dialog(app, owner))
        ui_redraw_view(app);
    lmap_finished(app);
    return 1;
}

int cmd_tables_layers_mapping(AppState* app)
{
    return lyr_map_command(app);
}

namespace {

// ---- IMPORT Layer Mapping and Select Target Layers ---------------------------------

struct LmapImport {
    AppState* app;
    const char* source;
    // Borrowed from the caller. The row buttons change these entries directly, not a copy.
    ImportLayerMap* entries;
    int count;
    ScrollBarList scroll;
};

struct LmapTargets {
    AppState* app;
    const char* source;
    // The entry being edited. It keeps its old targets until OK.
    ImportLayerMap* entry;
    std::uint8_t* checked;  // one per layer of the current list, in list order
    // Taken when the dialog opens. It is the length of checked and the bound for each index into
    // it.
    int layers;
    int all_on;             // the toggle reads "All On"
    ScrollBarList scroll;
};

int lmap_import_first(LmapImport* m)
{
    const int pos = ui_scroll_pos(&m->scroll, kLmapImpScroll);
    return pos < 0 ? 0 : pos;
}

// A row is blank with both buttons off when it lies past the table or its entry is not present.
// Absent entries keep their row, so the number shown stays the entry's index plus 1.
void lmap_import_fill(HWND dlg, LmapImport* m)
{
    for (int row = 0; row < kLmapImpRows; ++row) {
        const int index = lmap_import_first(m) + row;
        ImportLayerMap* e = index < m->count ? &m->entries[index] : nullptr;
        if (!e || !e->present) {
            for (int base : {kLmapImpNumber, kLmapImpName, kLmapImpTarget})
                SetDlgItemText(dlg, base + row, "");
            EnableWindow(GetDlgItem(dlg, kLmapImpOne + row), FALSE);
            EnableWindow(GetDlgItem(dlg, kLmapImpMany + row), FALSE);
            continue;
        }
        char text[64];
        str_format(text, sizeof text, "%d  ", index + 1);
        SetDlgItemText(dlg, kLmapImpNumber + row, text);
        char name[8];
        str_copy_n(name, e->name, 7);
        SetDlgItemText(dlg, kLmapImpName + row, name);
        // The same buffer is reused for the target column: empty without targets, the layer's
        // label for one, a fixed text for several.
        if (e->count <= 0 || !e->targets)
            text[0] = '\0';
        else if (e->count == 1)
            lyr_label_with_type(e->targets->layer, text);
        else
            str_copy(text, "<Multiple>");
        SetDlgItemText(dlg, kLmapImpTarget + row, text);
        // Choosing a single layer replaces the whole target list, so that button is off while an
        // entry has several targets. The other button stays on and can reduce them.
        EnableWindow(GetDlgItem(dlg, kLmapImpOne + row), e->count > 1 ? FALSE : TRUE);
        EnableWindow(GetDlgItem(dlg, kLmapImpMany + row), TRUE);
    }
}

void lmap_import_scrolled(HWND dlg, void* user, int, int, int)
{
    if (user)
        lmap_import_fill(dlg, static_cast<LmapImport*>(user));
}

int lmap_targets_first(LmapTargets* t)
{
    const int pos = ui_scroll_pos(&t->scroll, kLmapSelScroll);
    return pos < 0 ? 0 : pos;
}

// Shows the visible part of the checked array. Rows past the last layer are hidden and unchecked,
// and the array is read only where a layer exists.
void lmap_targets_fill(HWND dlg, LmapTargets* t)
{
    for (int row = 0; row < kLmapSelRows; ++row) {
        const int index = lmap_targets_first(t) + row;
        LayerRec* l = index < t->layers ? lyr_nth(t->app->current_list, index) : nullptr;
        char label[64] = "";
        if (l)
            lyr_label_with_type(l, label);
        SetDlgItemText(dlg, kLmapSelCheck + row, label);
        ShowWindow(GetDlgItem(dlg, kLmapSelCheck + row), l ? SW_SHOW : SW_HIDE);
        CheckDlgButton(dlg, kLmapSelCheck + row, l && t->checked[index] ? 1 : 0);
    }
    // The button names what the next press will do, not the present state.
    SetDlgItemText(dlg, kLmapSelToggle, t->all_on ? "All On" : "All Off");
}

void lmap_targets_scrolled(HWND dlg, void* user, int, int, int)
{
    if (user)
        lmap_targets_fill(dlg, static_cast<LmapTargets*>(user));
}

// Check boxes and the toggle work on the checked array, and the entry itself is rewritten only on
// OK, so Cancel leaves its targets as they were.
LRESULT lmap_targets_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* t = reinterpret_cast<LmapTargets*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        t = reinterpret_cast<LmapTargets*>(lp);
        char head[96];
        str_format(head, sizeof head, "For %s Layer: %s", t->source, t->entry->name);
        SetDlgItemText(dlg, kLmapSelHead, head);
        ui_scroll_register(&t->scroll, dlg, kLmapSelScroll, 2, 0, kLmapSelRows, t->layers, t,
                           lmap_targets_scrolled);
        lmap_targets_fill(dlg, t);
        return 1;
    }
    case WM_VSCROLL:
        return t ? ui_scroll_message(&t->scroll, dlg, msg, wp, lp) : 0;
    case WM_COMMAND: {
        if (!t)
            return 0;
        const int id = LOWORD(wp);
        if (id >= kLmapSelCheck && id < kLmapSelCheck + kLmapSelRows) {
            const int index = lmap_targets_first(t) + id - kLmapSelCheck;
            if (index < t->layers) {
                // The array holds the state and the box follows it, so a check survives when its
                // row scrolls out of view.
                t->checked[index] = t->checked[index] ? 0 : 1;
                CheckDlgButton(dlg, id, t->checked[index]);
            }
            return 1;
        }
        switch (id) {
        case kLmapSelToggle:
            // Covers all layers, including those scrolled out of view. With all_on at 1 every
            // layer is checked, and the button then reads "All Off".
            for (int i = 0; i < t->layers; ++i)
                t->checked[i] = t->all_on ? 1 : 0;
            t->all_on = !t->all_on;
            lmap_targets_fill(dlg, t);
            return 1;
        case IDOK:
            // The old targets go first, so the new list holds just the checked layers. As nodes
            // are added at the front, it ends up in reverse layer order.
            lyr_import_map_clear(t->entry);
            // A nonzero result means memory ran out. The loop stops and the targets added so far
            // remain.
            for (int i = 0; i < t->layers; ++i)
                if (t->checked[i] && lyr_import_map_add(t->entry, lyr_nth(t->app->current_list, i)) != 0)
                    break;
            EndDialog(dlg, 1);
            return 1;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        if (t)
            ui_scroll_free_all(&t->scroll);
        return 0;
    default:
        return 0;
    }
}

// Opens the target dialog for one entry, with the boxes of its present targets checked. The result
// is not needed, because the OK branch has already written to the entry.
void lmap_import_many(HWND dlg, LmapImport* m, ImportLayerMap* e)
{
    LmapTargets t{};
    t.app = m->app;
    t.source = m->source;
    t.entry = e;
    t.layers = lyr_count(m->app->current_list);
    // An entry without targets starts with "All On", one with targets starts with "All Off".
    t.all_on = e->count <= 0 ? 1 : 0;
    // At least one byte is requested, so an empty layer list still gets a valid array.
    const auto bytes = std::uint32_t(t.layers > 0 ? t.layers : 1);
    t.checked = static_cast<std::uint8_t*>(mem_alloc(bytes));
    if (!t.checked)
        return;
    std::memset(t.checked, 0, bytes);
    for (ImportLayerTarget* n = e->targets; n; n = n->next) {
        int i = 0;
        // Targets are found by record, not by number. A target that is not in the current list
        // checks no box and is dropped on OK.
        for (LayerRec* l = lyr_first(m->app->current_list); l; l = lyr_next(l), ++i)
            if (l == n->layer)
                t.checked[i] = 1;
    }
    DialogBoxParam(nullptr, "MLYRMAP_DLG", dlg, lmap_targets_proc, reinterpret_cast<LPARAM>(&t));
    ui_scroll_free_all(&t.scroll);
    mem_free(t.checked, bytes);
}

void lmap_import_one(HWND dlg, LmapImport* m, ImportLayerMap* e)
{
    // The answer counts from 1, so 5 selects layer number 4. A result of -2 leaves the entry
    // alone, while 0 and other negative values empty it.
    const int chosen = lyr_select_dialog(m->app, dlg, 1, 0);
    if (chosen == -2)
        return;
    lyr_import_map_clear(e);
    if (chosen > 0)
        if (LayerRec* l = lyr_find_existing(m->app->current_list, chosen - 1))
            lyr_import_map_add(e, l);
}

LRESULT lmap_import_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* m = reinterpret_cast<LmapImport*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        m = reinterpret_cast<LmapImport*>(lp);
        char title[96];
        str_format(title, sizeof title, "%s Layer Mapping", m->source);
        SetWindowText(dlg, title);
        SetDlgItemText(dlg, kLmapImpSourceHead, m->source);
        SetDlgItemText(dlg, kLmapImpOwnHead, "boardshop");
        // The range is never smaller than the visible rows: a short table registers kLmapImpRows
        // lines and its surplus rows stay blank.
        ui_scroll_register(&m->scroll, dlg, kLmapImpScroll, 2, 0, kLmapImpRows,
                           m->count > kLmapImpRows ? m->count : kLmapImpRows, m, lmap_import_scrolled);
        lmap_import_fill(dlg, m);
        return 1;
    }
    case WM_VSCROLL:
        return m ? ui_scroll_message(&m->scroll, dlg, msg, wp, lp) : 0;
    case WM_COMMAND: {
        if (!m)
            return 0;
        const int id = LOWORD(wp);
        const bool one = id >= kLmapImpOne && id < kLmapImpOne + kLmapImpRows;
        const bool many = id >= kLmapImpMany && id < kLmapImpMany + kLmapImpRows;
        if (one || many) {
            const int index = lmap_import_first(m) + id - (one ? kLmapImpOne : kLmapImpMany);
            // Checked again before the entry is used, since a row may lie past the table or belong
            // to an absent entry.
            if (index < m->count && m->entries[index].present) {
                if (one)
                    lmap_import_one(dlg, m, &m->entries[index]);
                else
                    lmap_import_many(dlg, m, &m->entries[index]);
                lmap_import_fill(dlg, m);
            }
            return 1;
        }
        switch (id) {
        case kLmapImpEdit:
            lyr_table_dialog(m->app, dlg);
            // The layer table may have changed what the target labels show, so the rows are filled
            // again.
            lmap_import_fill(dlg, m);
            return 1;
        case IDOK:
            EndDialog(dlg, 1);
            return 1;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        if (m)
            ui_scroll_free_all(&m->scroll);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

// Returns the caller's own table on OK and null otherwise. Null does not mean that the table was
// freed or restored: the caller still owns it, and edits made before Cancel remain in it.
ImportLayerMap* lyr_import_map_dialog(AppState* app, const char* source, ImportLayerMap* entries, int count)
{
    if (!app || !entries)
        return nullptr;
    LmapImport m{};
    m.app = app;
    m.source = source ? source : "";
    m.entries = entries;
    m.count = count;
    HWND owner = app->window ? app->window->main : nullptr;
    const auto result = DialogBoxParam(nullptr, "LYRMAP_DLG", owner, lmap_import_proc, reinterpret_cast<LPARAM>(&m));
    ui_scroll_free_all(&m.scroll);
    return result == 1 ? entries : nullptr;
}
