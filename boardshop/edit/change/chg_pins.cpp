// Update Part Pins (the pins of every placed instance of a footprint taken
// from one picked component or from its footprint, padstacks mirrored for
// instances on the other side) with CHG_PARTPIN_DLG, and the Symbol editor's
// drill edits: the drill edit record (the frame's symbol-drill settings)
// loaded from the picked hit or sequence, edited by the drill size dialogs
// and applied by SymDrillEditDo@ / DrillSeqEditDo@.
#include <cstring>

#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/symbols/symbols.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kCpText = 1055, kCpFromPart = 1056, kCpFromFootprint = 1057, kCpOk = 1998, kCpCancel = 1999;

// Changed by OK alone, so cancelling leaves the earlier choice to be preselected the next time the
// dialog opens.
int g_cp_choice = kCpFromPart;  // the radio button chosen last, for the program run

// Only the first reference of the selection counts as the picked one. Null covers both a missing
// selection and an empty one, so callers test the result and nothing else.
ItemRef* cp_first(AppState* app) { return app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; }

// The redraw has to come first, because it walks the very references that the clear takes out of
// the selection.
void cp_clear(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

struct CpDialog {
    AppState* app;
};

// The dialog changes no pins itself: OK posts the choice as a command and returns 1, while cancel
// or an unusable pick returns 0.
LRESULT cp_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* d = reinterpret_cast<CpDialog*>(lp);
        // Windows passes the DialogBoxParam argument in lp for WM_INITDIALOG only, so it is stored
        // in the window for the WM_COMMAND branch to read back.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        // Without a picked component (reference kind 4) there is nothing to name in the text, so
        // the dialog ends here, before it is shown.
        ItemRef* r = cp_first(d->app);
        Component* c = r && r->kind == 4 ? ref_component(r) : nullptr;
        if (!c) {
            msg_show(msg_text(336, 3), kSeverityWarning, 0);
            EndDialog(dlg, 0);
            return TRUE;
        }
        char text[96];
        str_format(text, sizeof text, "The pins of all instances of footprint %s",
                   c->footprint ? c->footprint->name : "");
        SetDlgItemText(dlg, kCpText, text);
        CheckDlgButton(dlg, g_cp_choice, BST_CHECKED);
        SetFocus(GetDlgItem(dlg, kCpOk));
        ui_place_center(d->app, dlg);
        // FALSE tells Windows to leave the focus where SetFocus put it; TRUE would move it to the
        // first tab stop.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<CpDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    const int id = LOWORD(wp);
    // IDOK and IDCANCEL are tested beside the dialog's own buttons because Enter and Esc arrive
    // under those ids.
    if (id == kCpOk || id == IDOK) {
        g_cp_choice = IsDlgButtonChecked(dlg, kCpFromFootprint) == BST_CHECKED ? kCpFromFootprint : kCpFromPart;
        // The argument is 1 for the footprint and 0 for the component, the two values
        // mc_edit_chgpartpins accepts as from_footprint.
        cmd_macro_post(d->app, 10998, g_cp_choice == kCpFromFootprint ? 1 : 0, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == kCpCancel || id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

// The mirrored padstack of P: an equal one of the table, else a blank one
// filled; null when neither exists.
Padstack* cp_mirrored(AppState* app, Padstack* source)
{
    // The mirror is built in a scratch padstack first, so the table is touched only once it is
    // known whether an equal entry exists. The scratch is released on every path; what the caller
    // gets is a table entry or null.
    PadstackTable* table = app->padstack_tables[0];
    Padstack scratch;
    pst_init(&scratch);
    cln_padstack_from_via(app, source, &scratch);
    Padstack* found = pst_find_equal(table, &scratch);
    if (found) {
        found->in_use = 1;
    } else if ((found = pst_find_blank_unused(table)) != nullptr) {
        pst_copy(found, &scratch);
        // Once the blank is filled and marked, the next pin with the same source padstack finds it
        // as an equal entry instead of using up another blank.
        found->in_use = 1;
        pst_name_from_dcode(app, found);
    }
    pst_release(&scratch);
    return found;
}

// Names are compared without regard to case, so "a1" matches "A1". With duplicate names the first
// in list order wins, and a null list gives null.
CompPin* cp_namesake(ListHead* pins, const char* name)
{
    for (auto* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next)
        if (str_icompare(p->name, name) == 0)
            return p;
    return nullptr;
}

// Pins whose mirrored padstack could not be had keep theirs; counted.
int cp_update_target(AppState* app, Component* target, ListHead* source_pins, bool mirror)
{
    int kept = 0;
    ListHead* pins = cmp_pins(target);
    for (auto* s = source_pins ? static_cast<CompPin*>(source_pins->first) : nullptr; s; s = s->next) {
        CompPin* t = cp_namesake(pins, s->name);
        // A pin is not copied onto itself, and the kinds must agree because kind 2 takes its shape
        // from padstack and the others from smt_dcode.
        if (!t || t == s || t->kind != s->kind)
            continue;
        if (s->kind == 2) {
            Padstack* p = mirror && s->padstack ? cp_mirrored(app, s->padstack) : s->padstack;
            if (!p) {
                ++kept;
                continue;
            }
            // The change is recorded while the pin still holds its old padstack; recording after
            // the set would keep the new value as the old one.
            pin_record_change(app, pins, t);
            pin_set_padstack(t, p);
        } else {
            pin_record_change(app, pins, t);
            t->smt_dcode = s->smt_dcode;
        }
    }
    return kept;
}

}  // namespace

int chg_partpins_dialog(AppState* app)
{
    // The struct may live on the stack because DialogBoxParam is modal and returns only after
    // EndDialog, whose value becomes the result.
    CpDialog d{app};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "CHG_PARTPIN_DLG", app->window ? app->window->main : nullptr, cp_dialog_proc,
                              reinterpret_cast<LPARAM>(&d)));
}

int mc_edit_chgpartpins(AppState* app, int from_footprint)
{
    ItemRef* r = cp_first(app);
    Component* picked = r && r->kind == 4 ? ref_component(r) : nullptr;
    // A bad argument or an unusable pick is turned away before undo_begin_step, so a refused call
    // opens no undo step.
    if ((from_footprint != 0 && from_footprint != 1) || !picked || !picked->footprint) {
        edit_sel_clear(app, 1);
        return 0;
    }
    undo_begin_step(app);
    FootprintDef* footprint = picked->footprint;
    ListHead* source_pins = from_footprint ? footprint->pins : cmp_pins(picked);
    // Null when the footprint is the source, so the loop below updates the picked component too;
    // otherwise the picked one is skipped as the source itself.
    Component* source = from_footprint ? nullptr : picked;
    // Footprint pins count as top-side pins.
    const bool source_bottom = source ? !cmp_is_top(source) : false;
    int kept = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        if (c->footprint == footprint && c != source)
            kept += cp_update_target(app, c, source_pins, !cmp_is_top(c) != source_bottom);
    app_mark_modified(app);
    cp_clear(app);
    ui_redraw_view(app);
    // The message waits until all instances are done, so it appears once however many pins were
    // kept, and not at all while a macro runs.
    if (kept && !app->command->macro_running)
        ui_message_box(app, "The padstack table is full: pins whose mirrored padstack could not be made kept theirs.",
                       "Update Pins of Parts");
    return 1;
}

// ---- drill edits ----------------------------------------------------------------------

int drill_seq_to_record(SymDrillSeq* seq, SymDrillSettings* record)
{
    if (!seq || !record)
        return 0;
    record->first = seq->first_spec;
    record->last = seq->last_spec;
    record->drill_type = seq->plated;
    record->hits = seq->hits;
    return 1;
}

int drill_hit_to_record(SymDrillHit* hit, SymDrillSettings* record)
{
    if (!hit || !record)
        return 0;
    record->general = hit->spec;
    record->drill_type = hit->plated;
    return 1;
}

// The exact inverse of drill_seq_to_record: a field added to one has to be added to the other, or
// an edit would lose it.
int drill_record_to_seq(const SymDrillSettings* record, SymDrillSeq* seq)
{
    if (!seq || !record)
        return 0;
    seq->first_spec = record->first;
    seq->last_spec = record->last;
    seq->plated = record->drill_type;
    seq->hits = record->hits;
    return 1;
}

int drill_record_to_hit(const SymDrillSettings* record, SymDrillHit* hit)
{
    if (!hit || !record)
        return 0;
    hit->spec = record->general;
    hit->plated = record->drill_type;
    return 1;
}

// Returns 0 and leaves the record untouched when nothing is picked, the frame has no record, or
// the pick is neither a sequence (51) nor a hit (52).
int drill_edit_load(AppState* app)
{
    ItemRef* r = cp_first(app);
    if (!r || !app->sym_drill)
        return 0;
    if (r->kind == 51)
        return drill_seq_to_record(ref_drill_sequence(r), app->sym_drill);
    if (r->kind == 52)
        return drill_hit_to_record(ref_drill_hit(r), app->sym_drill);
    return 0;
}

int mc_DrillSeqEditDo(AppState* app)
{
    ItemRef* r = cp_first(app);
    SymDrillSeq* seq = r && r->kind == 51 ? ref_drill_sequence(r) : nullptr;
    // The copy for undo is allocated before anything changes. If there is no sequence, no record
    // or no memory, block is null and the edit is skipped, though the selection is still cleared.
    auto* block = seq && app->sym_drill ? static_cast<SymDrillSeq*>(mem_alloc(sizeof(SymDrillSeq))) : nullptr;
    if (block) {
        undo_begin_step(app);
        *block = *seq;
        // The struct copy also took the link to the next sequence in the live list; the undo copy
        // must stand alone.
        block->next = nullptr;
        drill_record_to_seq(app->sym_drill, seq);
        // The journal keeps the block when undo_record succeeds. When it fails the block is still
        // ours and is freed here, and the edit stands without an undo entry.
        if (!undo_record(app, kUndoChanged, kUndoSymDrillSeq, nullptr, seq, block, nullptr))
            sym_drill_seq_free(block);
        app_mark_modified(app);
    }
    cp_clear(app);
    return block ? 1 : 0;
}

// The counterpart of mc_DrillSeqEditDo for a single hit, with the same order: copy, detach the
// copy, edit the live hit, then hand the copy to undo.
int mc_SymDrillEditDo(AppState* app)
{
    ItemRef* r = cp_first(app);
    SymDrillHit* hit = r && r->kind == 52 ? ref_drill_hit(r) : nullptr;
    auto* block = hit && app->sym_drill ? static_cast<SymDrillHit*>(mem_alloc(sizeof(SymDrillHit))) : nullptr;
    if (block) {
        undo_begin_step(app);
        *block = *hit;
        block->next = nullptr;
        drill_record_to_hit(app->sym_drill, hit);
        if (!undo_record(app, kUndoChanged, kUndoSymDrillHit, nullptr, hit, block, nullptr))
            sym_drill_hit_free(block);
        app_mark_modified(app);
    }
    cp_clear(app);
    return block ? 1 : 0;
}
