// The attribute changes of the change frame: D-code, padstack, fixture probe
// and stiffener definition, and destination layer, each applied to the
// selection under one undo step, with the list dialog (DCODE_DLG) and the
// destination dialog (CHGDESLYR_DLG) that post them. Pins and vias own
// padstacks, not D-codes: a D-code change on one layer derives the padstack
// that differs on that layer only, found in the table or made in a blank one.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

// Both dialog procedures answer kCvOk and kCvCancel as well as the system's IDOK and IDCANCEL,
// which dialog boxes send for Return and Escape.
constexpr int kCvLabel = 1000, kCvEdit = 2100, kCvList = 1997, kCvOk = 1998, kCvCancel = 1999;
constexpr int kCvLineChars = 160;
constexpr int kCvDestCombo = 1070;

// Null both for no selection and for an empty one, so the loops over the selection need no test of
// their own.
ItemRef* cv_first(AppState* app) { return app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; }

// Closing half of a change. The drawing walks app->selection, so it has to come before
// edit_sel_clear.
void cv_finish(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    app_mark_modified(app);
}

// ---- padstack derivation ------------------------------------------------------------

struct CvDcodeRun {
    bool ignore_padstacks = false;  // the user chose Ignore: pins and vias keep theirs
    // Set when cv_derive ends without a padstack. It stops the loop in mc_edit_chgdcode after the
    // current reference; the references already changed stay changed, within the same undo step.
    bool abort = false;
};

// Turns a blank, unused table entry into a copy of scratch and names it. Returns null, with the
// table untouched, when there is no such entry; scratch remains the caller's to release.
Padstack* cv_take_blank(AppState* app, Padstack* scratch)
{
    Padstack* blank = pst_find_blank_unused(app->padstack_tables[0]);
    if (!blank)
        return nullptr;
    pst_copy(blank, scratch);
    blank->in_use = 1;
    pst_name_from_dcode(app, blank);
    return blank;
}

// A null table counts as one without unused entries. The in_use flags are taken as they stand, so
// cv_derive refreshes them with pst_mark_used_all first.
bool cv_any_unused(PadstackTable* table)
{
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (!p->in_use)
            return true;
    return false;
}

// The padstack that is P with aperture index i on layer L; P itself when the
// user ignores padstacks; null when the derivation gives up.
Padstack* cv_derive(AppState* app, Padstack* source, LayerRec* layer, int index, CvDcodeRun* run)
{
    PadstackTable* table = app->padstack_tables[0];
    // The new aperture goes into a local copy, because other pins and vias may share the source
    // padstack and must keep theirs.
    Padstack scratch;
    pst_init(&scratch);
    pst_copy(&scratch, source);
    pst_set_layer_dcode(&scratch, layer, index);
    // The table is searched before a blank is taken, so an equal padstack is reused and does not
    // cost another entry. The match may be an unused one, hence the in_use mark and the name given
    // when it has none.
    Padstack* result = pst_find_equal(table, &scratch);
    if (result) {
        result->in_use = 1;
        if (!result->name[0])
            pst_name_from_dcode(app, result);
    } else {
        result = cv_take_blank(app, &scratch);
    }
    if (!result) {
        pst_mark_used_all(app);
        const bool retry = cv_any_unused(table);
        // Retry only makes sense if something can be freed. With no unused entry the last two
        // arguments drop from 7 and 3 to 3 and 2, and the test of answer 3 below also demands
        // retry.
        const int answer = ui_ask_three_buttons(
            app, "CHANGE Dcode", "Padstack table full.  Abort, Ignore padstacks, or remove unused and Retry?",
            "Abort", "Ignore", "Retry", retry ? 7 : 3, retry ? 3 : 2);
        if (answer == 2) {
            // Returning the source makes the caller see no difference and leave the pin or via
            // alone. The flag keeps later pins and vias from coming here, so the question is not
            // asked again during this change.
            run->ignore_padstacks = true;
            result = source;
        } else if (answer == 3 && retry) {
            bool cleared = false;
            // All unused, defined entries are cleared in one go, not just one, so later references
            // of the same change find blanks too.
            for (Padstack* p = table->first; p; p = p->next)
                if (!p->in_use && !pst_is_undefined(p)) {
                    pst_clear(p);
                    cleared = true;
                }
            if (cleared)
                app_mark_modified(app);
            result = cv_take_blank(app, &scratch);
        }
        // Reached with null after Abort and also after a Retry that still found no blank; both end
        // the change.
        if (!result)
            run->abort = true;
    }
    pst_release(&scratch);
    return result;
}

// The old value is copied before the pad is written. Once undo_record accepts the copy it belongs
// to the journal; when the record is refused the copy is freed here.
void cv_pad_dcode(AppState* app, PadNode* pad, int index)
{
    auto* copy = static_cast<std::int32_t*>(mem_alloc(sizeof(std::int32_t)));
    if (copy) {
        *copy = pad_dcode(app, pad);
        if (!undo_record(app, kUndoChanged, kUndoPad, nullptr, pad, copy, nullptr))
            mem_free(copy, sizeof(std::int32_t));
    }
    pad_set_dcode(pad, index);
}

// One reference of a D-code change; 1 when an arc or circle was skipped.
int cv_dcode_ref(AppState* app, ItemRef* ref, int index, bool round, CvDcodeRun* run)
{
    switch (ref->kind) {
    case 1: {
        Item* item = ref_item(ref);
        if (!item)
            return 0;
        const int kind = itm_kind(item);
        // Arcs and circles take only a round aperture. The 1 returned is summed by
        // mc_edit_chgdcode, which tells the user about the skipped ones.
        if (!round && (kind == kItemArc || kind == kItemCircle))
            return 1;
        undo_record_attr(app, item);
        item->aperture = index;
        return 0;
    }
    case 3: {
        Component* c = ref_component(ref);
        CompPin* pin = ref_pin(ref);
        if (!pin)
            return 0;
        // A pin of kind 1 holds its aperture directly in smt_dcode. Other pins get it through a
        // padstack, so they need a derived one.
        if (pin->kind == 1) {
            pin_record_change(app, cmp_pins(c), pin);
            pin->smt_dcode = index;
        } else if (!run->ignore_padstacks && pin->padstack) {
            Padstack* derived = cv_derive(app, pin->padstack, ref_stored_layer(ref), index, run);
            // Derived is null after an abort and equals the pin's own padstack after Ignore, or
            // when the layer already had this aperture. In these cases nothing is written and no
            // undo record is made.
            if (derived && derived != pin->padstack) {
                pin_record_change(app, cmp_pins(c), pin);
                pin_set_padstack(pin, derived);
            }
        }
        return 0;
    }
    case 6:
        if (PadNode* pad = ref_pad(ref))
            cv_pad_dcode(app, pad, index);
        return 0;
    case 7: {
        Via* via = ref_via(ref);
        LayerRec* layer = ref_stored_layer(ref);
        if (run->ignore_padstacks || !via || !layer || !via->padstack)
            return 0;
        Padstack* derived = cv_derive(app, via->padstack, layer, index, run);
        if (derived && derived != via->padstack) {
            // The record takes the old padstack pointer, so it must be made before the assignment
            // below.
            undo_record(app, kUndoChanged, kUndoVia, ref_via_list(ref), via, via->padstack, nullptr);
            via->padstack = derived;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- value dialog -------------------------------------------------------------------

struct CvDialog {
    AppState* app;
    // 313 lists padstacks, 315 D-codes, 1116 probe definitions; other values list stiffener
    // definitions. It also decides how typed text and list lines are read.
    int command;
};

void cv_add(HWND dlg, const char* text)
{
    SendDlgItemMessage(dlg, kCvList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

ListHead* cv_definitions(AppState* app, int command)
{
    FixtureRule* rule = dsn_test_point_record(app);
    return command == 1116 ? tf_rule_probe_defs(rule) : tf_rule_stiffener_defs(rule);
}

// Fills the list with lines that cv_line_number can read back: the choice is returned as the
// number at the start of the line, not as the list position.
void cv_fill(HWND dlg, CvDialog* d)
{
    AppState* app = d->app;
    char line[kCvLineChars];
    switch (d->command) {
    case 313: {
        SetWindowText(dlg, "Change Pad Stack");
        SetDlgItemText(dlg, kCvLabel, "Pad Stack Id:");
        // The in_use flags are refreshed before the filter below, which drops an undefined
        // padstack only if it is unused.
        pst_mark_used_all(app);
        PadstackTable* table = app->padstack_tables[0];
        for (Padstack* p = table ? table->first : nullptr; p; p = p->next) {
            if (!p->in_use && pst_is_undefined(p))
                continue;
            // Numbers are shown from 1: the padstack with pst_number 0 appears as "1: ...", and
            // mc_edit_chgpadstk subtracts the 1 again.
            str_format(line, sizeof line, "%d: %s", pst_number(p) + 1, p->name[0] ? p->name : "[Undefined]");
            cv_add(dlg, line);
        }
        break;
    }
    case 315: {
        SetWindowText(dlg, "Change Dcode");
        ApertureTable* t = app->apertures;
        // The last index is inclusive and the table may have gaps, so empty and undefined entries
        // are skipped one by one.
        const int last = apt_table_last_index(t);
        for (int i = 0; i <= last; ++i) {
            if (!apt_table_get(t, i) || apt_table_entry_undefined(t, i))
                continue;
            apt_table_entry_line(t, i, line, app->settings->unit_system, app->settings->resolution);
            cv_add(dlg, line);
        }
        break;
    }
    default: {
        SetWindowText(dlg, d->command == 1116 ? "Change Probe" : "Change Stiffener");
        SetDlgItemText(dlg, kCvLabel, d->command == 1116 ? "Probe List:" : "Stiffener List:");
        ListHead* defs = cv_definitions(app, d->command);
        for (auto* def = defs ? static_cast<ProbeDef*>(defs->first) : nullptr; def; def = tf_pindef_next(def))
            cv_add(dlg, tf_pindef_label(app, def));
        break;
    }
    }
}

// Reads the number that starts a list line: "12: name" gives 12, and under command 315 a line
// starting with "D10" gives 10. Returns -1 for a negative line, an overlong line or one without a
// leading number.
int cv_line_number(HWND dlg, int line, int command)
{
    char text[kCvLineChars] = "";
    // LB_GETTEXT takes no buffer size, so the length is checked first. LB_GETTEXTLEN leaves out
    // the terminator; 159 characters is therefore the longest line that fits.
    if (line < 0 || SendDlgItemMessage(dlg, kCvList, LB_GETTEXTLEN, WPARAM(line), 0) >= kCvLineChars)
        return -1;
    SendDlgItemMessage(dlg, kCvList, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(text));
    int number = -1;
    const char* from = command == 315 && text[0] == 'D' ? text + 1 : text;
    if (std::sscanf(from, "%d", &number) != 1)
        return -1;
    return number;
}

// With nothing selected LB_GETCURSEL gives -1, which cv_line_number passes on as -1, the same
// result as Cancel.
int cv_selected(HWND dlg, int command)
{
    return cv_line_number(dlg, int(SendDlgItemMessage(dlg, kCvList, LB_GETCURSEL, 0, 0)), command);
}

// Selects the first line that starts with the typed text. For D-codes, typing 1 looks for "D1" and
// may stop at D10; typing 12 then moves on to D12. Without a match the old selection stays.
void cv_select_typed(HWND dlg, int command)
{
    char typed[64] = "";
    GetDlgItemText(dlg, kCvEdit, typed, sizeof typed);
    char prefix[80];
    str_format(prefix, sizeof prefix, "%s%s", command == 315 ? "D" : "", typed);
    const int count = int(SendDlgItemMessage(dlg, kCvList, LB_GETCOUNT, 0, 0));
    const std::size_t n = std::strlen(prefix);
    for (int line = 0; line < count; ++line) {
        char text[kCvLineChars] = "";
        if (SendDlgItemMessage(dlg, kCvList, LB_GETTEXTLEN, WPARAM(line), 0) >= kCvLineChars)
            continue;
        SendDlgItemMessage(dlg, kCvList, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(text));
        if (strncasecmp(text, prefix, n) == 0) {
            // LB_SETCURSEL sends no LBN_SELCHANGE, so selecting from the typed text does not close
            // the dialog as a click in the list does.
            SendDlgItemMessage(dlg, kCvList, LB_SETCURSEL, WPARAM(line), 0);
            return;
        }
    }
}

LRESULT cv_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // Later messages do not carry the pointer, so it is kept in the window. It points to a
        // local of chg_value_dialog, which outlives the modal dialog.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* d = reinterpret_cast<CvDialog*>(lp);
        ui_place_center(d->app, dlg);
        cv_fill(dlg, d);
        // the digits typed at once go into "Enter Dcode #", which selects the
        // line; Return then chooses it
        SetFocus(GetDlgItem(dlg, kCvEdit));
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move
        // the focus to its default control.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<CvDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    const int id = LOWORD(wp), code = HIWORD(wp);
    if (id == kCvEdit && code == EN_CHANGE) {
        cv_select_typed(dlg, d->command);
        return TRUE;
    }
    // A single click on a list line is already the final choice, equal to OK.
    if ((id == kCvList && code == LBN_SELCHANGE) || id == kCvOk || id == IDOK) {
        EndDialog(dlg, cv_selected(dlg, d->command));
        return TRUE;
    }
    if (id == kCvCancel || id == IDCANCEL) {
        EndDialog(dlg, -1);
        return TRUE;
    }
    return FALSE;
}

// ---- destination dialog -------------------------------------------------------------

const char* const kCvDestinations[] = {"All Layers", "All Electrical Layers", "All Layers of Type", "Current Layer"};

struct CvDestDialog {
    AppState* app;
    int preselect;  // 1..4
};

LRESULT cv_dest_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* d = reinterpret_cast<CvDestDialog*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(d->app, dlg);
        // The strings are added in the order of the destination values, since the position in the
        // combo box is what becomes the value.
        for (const char* text : kCvDestinations)
            SendDlgItemMessage(dlg, kCvDestCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessage(dlg, kCvDestCombo, CB_SETCURSEL, WPARAM(d->preselect - 1), 0);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<CvDestDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    const int id = LOWORD(wp);
    if (id == kCvOk || id == IDOK) {
        const LRESULT chosen = SendDlgItemMessage(dlg, kCvDestCombo, CB_GETCURSEL, 0, 0);
        // The combo counts from 0 and destinations from 1: "All Electrical Layers" at position 1
        // is posted as 2. No selection gives 4, the current layer.
        cmd_macro_post(d->app, 11114, chosen >= 0 ? int(chosen) + 1 : 4, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 1);
        return TRUE;
    }
    if (id == kCvCancel || id == IDCANCEL) {
        // Cancel is posted as a command of its own, so the command side hears of either outcome.
        cmd_macro_post(d->app, 11115, 0, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

// The apply loop of the padstack, probe and destination changes.
template <typename Fn>
int cv_apply(AppState* app, Fn&& each)
{
    // This drawing has to happen while the objects still hold their old values; cv_finish draws
    // the same list again with the new ones.
    draw_ref_list(app, app->selection, 6);
    undo_begin_step(app);
    // The link to the next reference is read after the call, so the callback must not free or
    // unlink the reference it gets.
    for (ItemRef* r = cv_first(app); r; r = r->next)
        each(r);
    cv_finish(app);
    return 1;
}

}  // namespace

// Runs the list dialog modally and returns the number at the start of the chosen line, or -1 for
// Cancel or no selection.
int chg_value_dialog(AppState* app, int command)
{
    CvDialog d{app, command};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "DCODE_DLG", app->window ? app->window->main : nullptr, cv_dialog_proc,
                              reinterpret_cast<LPARAM>(&d)));
}

// Finds the smallest scope among the selected items and pads, for the dialog to start with: scopes
// 3 and 2 give 2. Other kinds count as 4, as does an empty selection, and a scope below 1 is
// ignored.
int chg_destlayer_preselect(AppState* app)
{
    int lowest = 4;
    for (ItemRef* r = cv_first(app); r; r = r->next) {
        int scope = 4;
        if (r->kind == 1 && ref_item(r))
            scope = ref_item(r)->scope;
        else if (r->kind == 6 && ref_pad(r))
            scope = ref_pad(r)->scope;
        if (scope >= 1 && scope < lowest)
            lowest = scope;
    }
    return lowest;
}

int chg_destlayer_dialog(AppState* app, int preselect)
{
    // Values outside 1..4 become 4, because cv_dest_proc uses preselect - 1 as a combo position.
    CvDestDialog d{app, preselect >= 1 && preselect <= 4 ? preselect : 4};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "CHGDESLYR_DLG", app->window ? app->window->main : nullptr, cv_dest_proc,
                              reinterpret_cast<LPARAM>(&d)));
}

int mc_edit_chgdcode(AppState* app, int dcode)
{
    const int index = apt_index_of_dcode(dcode);
    // D-codes below D10 and from D10000 have no table entry: nothing to give
    if (index < 0 || !apt_table_valid_index(app->apertures, index)) {
        mc_edit_dialog_cancel(app);
        return 0;
    }
    const bool round = apt_table_entry_type(app->apertures, index) == 1;
    // The steps are those of cv_apply, written out because this loop must be able to stop early
    // and has to count the skipped references.
    draw_ref_list(app, app->selection, 6);
    undo_begin_step(app);
    CvDcodeRun run;
    int skipped = 0;
    for (ItemRef* r = cv_first(app); r && !run.abort; r = r->next)
        skipped += cv_dcode_ref(app, r, index, round, &run);
    cv_finish(app);
    // The message box waits for an answer, so it is left out while a macro runs.
    if (skipped && !app->command->macro_running)
        ui_message_box(app, "Did not change dcode of Arcs or Circles", "CHANGE Dcode");
    return 1;
}

int mc_edit_chgpadstk(AppState* app, int number)
{
    Padstack* p = pst_nth(app->padstack_tables[0], number - 1);
    // The number counts from 1, so 0 and the dialog's -1 are refused here, before anything is
    // drawn or an undo step is begun.
    if (number < 1 || !p)
        return 0;
    return cv_apply(app, [&](ItemRef* r) {
        if (r->kind == 3) {
            CompPin* pin = ref_pin(r);
            // Only pins of kind 2 take the padstack; those of other kinds are passed over without
            // an undo record.
            if (!pin || pin->kind != 2)
                return;
            pin_record_change(app, cmp_pins(ref_component(r)), pin);
            pin_set_padstack(pin, p);
        } else if (r->kind == 7) {
            Via* via = ref_via(r);
            if (!via)
                return;
            undo_record(app, kUndoChanged, kUndoVia, ref_via_list(r), via, via->padstack, nullptr);
            via->padstack = p;
        }
        p->in_use = 1;
    });
}

int mc_bn_change_pin_def(AppState* app, void* definitions, int id)
{
    auto* defs = static_cast<ListHead*>(definitions);
    return cv_apply(app, [&](ItemRef* r) {
        if (r->kind != 39 && r->kind != 41)
            return;
        auto* pin = static_cast<ProbePin*>(ref_fixture_obj(r));
        Fixture* fixture = ref_fixture(r);
        // A pin is left as it is when the given list has no definition with this id, so it never
        // points to an id that cannot be found.
        if (!pin || !fixture || !tf_pindef_find(defs, id))
            return;
        ListHead* pins = r->kind == 39 ? tf_fixture_probes(fixture) : tf_fixture_stiffeners(fixture);
        ListHead* plates = nullptr;
        ListHead* own_defs = nullptr;
        // Fetches the definition list the pin has used so far and the plates its holes belong to,
        // found through the list that holds the pin.
        tf_pin_list_context(app, pins, &own_defs, &plates);
        // the journal keeps the old id with the pin's own list and the list
        // applied, so that undo and redo make the holes each had
        auto* copy = static_cast<PinDefChange*>(mem_alloc(sizeof(PinDefChange)));
        if (copy) {
            *copy = PinDefChange{pin->pindef_id, own_defs};
            if (!undo_record(app, kUndoChanged, r->kind, pins, pin, copy, defs))
                mem_free(copy, sizeof(PinDefChange));
        }
        // The new id must be in place before the next two calls, which receive the pin but not the
        // id.
        pin->pindef_id = id;
        tf_pin_plate_holes(defs, plates, pin);
        tf_pin_calc_bbox(app, pin);
    });
}

// Only items and pads carry a scope; other selected kinds are left alone. Each old scope is
// recorded before it is overwritten, and a pad keeps its scope_type.
int mc_edit_chgdestlyr(AppState* app, int destination)
{
    return cv_apply(app, [&](ItemRef* r) {
        if (r->kind == 1 && ref_item(r)) {
            Item* item = ref_item(r);
            undo_record_attr_ex(app, item);
            item->scope = std::uint8_t(destination);
        } else if (r->kind == 6 && ref_pad(r)) {
            PadNode* pad = ref_pad(r);
            undo_record_pad_scope(app, pad);
            pad_set_scope(pad, destination, pad->scope_type);
        }
    });
}
