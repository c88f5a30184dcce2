// The attribute editor: the Attributes dialog on a working copy of a list,
// its recorded form (every change posted as an attribute macro command), the
// table commands of the board, footprint and panel lists, and the interactive
// command that opens the dialog on a picked component or net (AttrRec lists).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "checks/checks.h"
#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/poly.h"

using namespace plat;

namespace {

// Lets the user edit attributes (category, key and value texts) on a working copy and then brings
// the result back to the target list. The copy either replaces the contents of the list outright
// or is compared with them, and the differences are posted as macro commands: one command names
// the attribute, a second sets its value. Those commands look up their target list again from the
// running command and the selection, so the selection must last until the final one is posted. One
// process-wide record holds the pick filter, another the attribute the last macro command made
// current.
constexpr int kFieldChars = 80;  // each dialog field
// A control character is used because a printable mark such as '-' could also be part of a
// category, and the entry would then be split in the wrong place.
constexpr char kPairMark = 3;    // between category and key in a list entry
constexpr int kMcEditAttribute = 10850;
// Carries the new value but no category or key. It acts on the attribute that the Edit or Add
// command before it made current, so it has to follow that command directly.
constexpr int kMcChangeAttributeValue = 10851;
constexpr int kMcAddAttribute = 10848;
constexpr int kMcDeleteAttribute = 10849;

// Shared by the main dialog and the New Attribute dialog, which both get its address through
// DWLP_USER. It lives on the stack of the function that runs the dialog, and that function clears
// `copy` afterwards whatever the answer was.
struct AttDialog {
    AppState* app;
    ListHead copy;     // the working copy the dialog edits
    // Points into `copy` and is null when the copy is empty. Whoever removes this record must move
    // the pointer on in the same step.
    AttrRec* current;  // attribute of the copy shown in the fields
    char title[64];
};

const char* att_text_or_empty(const char* text) { return text ? text : ""; }

void att_field_get(HWND dlg, int id, char* out, int size)
{
    GetDlgItemText(dlg, id, out, size);
    // Trimming here makes a field of blanks count as empty in the "required" tests that follow.
    str_trim(out);
}

// ---- the list of the dialog ----------------------------------------------------------

void att_dialog_enable(HWND dlg, bool on)
{
    // The Add button, OK and Cancel are left out on purpose: with an empty list the user must
    // still be able to add a first attribute or leave the dialog.
    for (int id : {kAttDlgCategory, kAttDlgKey, kAttDlgValue, kAttDlgList, kAttDlgDelete})
        EnableWindow(GetDlgItem(dlg, id), on ? 1 : 0);
}

void att_dialog_fill_fields(HWND dlg, const AttDialog* d)
{
    SetDlgItemText(dlg, kAttDlgCategory, att_text_or_empty(att_category(d->current)));
    SetDlgItemText(dlg, kAttDlgKey, att_text_or_empty(att_key(d->current)));
    SetDlgItemText(dlg, kAttDlgValue, att_text_or_empty(att_value(d->current)));
}

// One entry per attribute that has a category, stored as category, mark, key;
// the current attribute's entry selected.
void att_dialog_fill_list(HWND dlg, const AttDialog* d)
{
    // The list is rebuilt from the records whenever something changes, so no entry has to be
    // patched in place. Entries hold texts, not pointers, and are resolved again by name when they
    // are needed.
    SendDlgItemMessage(dlg, kAttDlgList, LB_RESETCONTENT, 0, 0);
    int row = 0;
    // Stays -1 when there is no current attribute or when it has no category. LB_SETCURSEL with -1
    // takes the selection away.
    int selected = -1;
    for (AttrRec* a = att_first(const_cast<ListHead*>(&d->copy)); a; a = a->next) {
        if (!a->category)
            continue;
        char entry[2 * kFieldChars + 4];
        std::snprintf(entry, sizeof entry, "%s%c%s", a->category, kPairMark, att_text_or_empty(a->key));
        SendDlgItemMessage(dlg, kAttDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        if (a == d->current)
            selected = row;
        // Counts entries, not attributes. With a first attribute that has no category and a
        // current one after it, the current one is row 0, not row 1.
        ++row;
    }
    // LB_SETCURSEL does not send LBN_SELCHANGE, so refilling the list from within the selection
    // handler does not start that handler again.
    SendDlgItemMessage(dlg, kAttDlgList, LB_SETCURSEL, WPARAM(selected), 0);
}

// The attribute an entry names: its text split at the mark.
AttrRec* att_dialog_entry_attr(HWND dlg, AttDialog* d, int index)
{
    if (index < 0)
        return nullptr;
    LRESULT n = SendDlgItemMessage(dlg, kAttDlgList, LB_GETTEXTLEN, WPARAM(index), 0);
    // The length is tested before the text is fetched because LB_GETTEXT takes no buffer size. The
    // limit is 162 characters (80 + mark + 80, and one spare), which fits the 164 characters of
    // `entry`. LB_ERR is negative and is caught here as well.
    if (n < 0 || n > 2 * kFieldChars + 2)
        return nullptr;
    char entry[2 * kFieldChars + 4] = {};
    SendDlgItemMessage(dlg, kAttDlgList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(entry));
    char* mark = std::strchr(entry, kPairMark);
    if (!mark)
        return nullptr;
    *mark = 0;
    // The lookup ignores case and gives null when no record of the copy matches, so callers must
    // be ready for null.
    return att_find(&d->copy, entry, mark + 1);
}

// "<category>-<key>=\"value\"" in the selection colours when selected.
void att_dialog_draw_entry(HWND dlg, AttDialog* d, const DRAWITEMSTRUCT* di)
{
    // Windows sends item -1 when the list box is empty and just the focus is to be drawn; there is
    // no entry to look up then.
    if (!di || int(di->itemID) < 0)
        return;
    // The entry supplies the name, but the value shown is read from the record itself. A null
    // result is harmless below: the accessors pass null on, and it is drawn as empty texts.
    AttrRec* a = att_dialog_entry_attr(dlg, d, int(di->itemID));
    bool selected = (di->itemState & ODS_SELECTED) != 0;
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(di->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(di->hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // A value longer than the dialog allows, for instance one that came from elsewhere, is cut by
    // snprintf in the display; the record keeps its full text.
    char shown[3 * kFieldChars + 16];
    std::snprintf(shown, sizeof shown, "<%s>-<%s>=\"%s\"", att_text_or_empty(att_category(a)),
                  att_text_or_empty(att_key(a)), att_text_or_empty(att_value(a)));
    TextOut(di->hDC, r.left + 2, r.top, shown, int(std::strlen(shown)));
}

// A refused field: OK sends the user back to it (the action stops), Cancel
// lets the action go on without saving.
bool att_dialog_refuse(HWND dlg, const char* text, int field)
{
    if (MessageBox(dlg, text, "Error", MB_OKCANCEL) == IDOK) {
        SetFocus(GetDlgItem(dlg, field));
        return false;
    }
    return true;
}

// The fields into the current attribute; false when the action is to stop.
bool att_dialog_commit(HWND dlg, AttDialog* d)
{
    // With nothing selected there is nothing to store, and the action may go on.
    if (!d->current)
        return true;
    char category[kFieldChars + 1], key[kFieldChars + 1], value[kFieldChars + 1];
    att_field_get(dlg, kAttDlgCategory, category, sizeof category);
    att_field_get(dlg, kAttDlgKey, key, sizeof key);
    att_field_get(dlg, kAttDlgValue, value, sizeof value);
    if (!*category)
        return att_dialog_refuse(dlg, "Category is required", kAttDlgCategory);
    if (!*key)
        return att_dialog_refuse(dlg, "Key is required", kAttDlgKey);
    if (!*value)
        return att_dialog_refuse(dlg, "Value is required", kAttDlgValue);
    // The comparison ignores case, as the list lookup does. Changing "power" to "POWER" is
    // therefore no rename: category and key keep their old spelling and just the value is stored.
    bool renamed = str_icompare(category, att_text_or_empty(d->current->category)) != 0 ||
                   str_icompare(key, att_text_or_empty(d->current->key)) != 0;
    if (renamed) {
        AttrRec* other = att_find(&d->copy, category, key);
        // The pair of category and key must stay unique in the copy, since entries and macro
        // commands find their attribute by that pair alone.
        if (other && other != d->current) {
            char text[2 * kFieldChars + 64];
            std::snprintf(text, sizeof text, "Category-Key combination <%s>-<%s> is already defined.", category,
                          key);
            // As with the empty fields, Cancel in this box returns true: the caller goes on and
            // the typed texts are dropped, while the record keeps what it had.
            return att_dialog_refuse(dlg, text, kAttDlgCategory);
        }
        att_put_category(d->current, category);
        att_put_key(d->current, key);
    }
    att_put_value(d->current, value);
    // The entry texts are built from category and key, so after a rename the old entry would no
    // longer lead to its record.
    att_dialog_fill_list(dlg, d);
    return true;
}

// ---- the New Attribute dialog ---------------------------------------------------------

LRESULT att_add_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        // EM_LIMITTEXT matches the buffers of kFieldChars + 1 used when the fields are read back,
        // so typed text is not cut there.
        for (int id : {kAttDlgCategory, kAttDlgKey, kAttDlgValue})
            SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kFieldChars, 0);
        return 1;
    case WM_COMMAND: {
        auto* d = reinterpret_cast<AttDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return 1;
        }
        if (LOWORD(wp) != IDOK || !d)
            return 0;
        char category[kFieldChars + 1], key[kFieldChars + 1], value[kFieldChars + 1];
        att_field_get(dlg, kAttDlgCategory, category, sizeof category);
        att_field_get(dlg, kAttDlgKey, key, sizeof key);
        att_field_get(dlg, kAttDlgValue, value, sizeof value);
        const char* refusal = !*category ? "Category is required"
                              : !*key    ? "Key is required"
                              : !*value  ? "Value is required"
                                         : nullptr;
        // Declared outside the block below because `refusal` may point into it and is still read
        // when the message box opens.
        char text[2 * kFieldChars + 64];
        if (!refusal && att_find(&d->copy, category, key)) {
            std::snprintf(text, sizeof text, "Category-Key combination <%s>-<%s> is already defined.", category,
                          key);
            refusal = text;
        }
        if (refusal) {
            MessageBox(dlg, refusal, "Error", MB_OK);
            // Returning without EndDialog keeps the dialog open with its texts, so the user can
            // correct the field that was refused.
            return 1;
        }
        AttrRec* a = att_add(&d->copy, category, key, value);
        if (a)
            d->current = a;
        // When memory runs out att_add gives null; the dialog then closes with 0 and the attribute
        // that was current before stays current.
        EndDialog(dlg, a ? 1 : 0);
        return 1;
    }
    default:
        return 0;
    }
}

// ---- the Attributes dialog -------------------------------------------------------------

LRESULT att_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that
    // one, hence the tests of `d` in the cases below.
    auto* d = reinterpret_cast<AttDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<AttDialog*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        SetWindowText(dlg, d->title);
        for (int id : {kAttDlgCategory, kAttDlgKey, kAttDlgValue})
            SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kFieldChars, 0);
        // The current attribute has to be set before the three calls below, as all of them depend
        // on it.
        d->current = att_first(&d->copy);
        att_dialog_fill_list(dlg, d);
        att_dialog_fill_fields(dlg, d);
        att_dialog_enable(dlg, d->current != nullptr);
        return 1;
    case WM_DRAWITEM:
        if (d)
            att_dialog_draw_entry(dlg, d, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return 1;
    case WM_COMMAND:
        if (!d)
            return 0;
        switch (LOWORD(wp)) {
        case kAttDlgList: {
            if (HIWORD(wp) != LBN_SELCHANGE)
                return 0;
            int index = int(SendDlgItemMessage(dlg, kAttDlgList, LB_GETCURSEL, 0, 0));
            // The clicked entry is resolved before the commit, because the commit refills the list
            // and moves the selection back to the old attribute. The record pointer outlives that,
            // since a commit changes texts but removes no record.
            AttrRec* chosen = att_dialog_entry_attr(dlg, d, index);
            if (!att_dialog_commit(dlg, d)) {
                // The click has already moved the highlight. Refilling puts it back on the
                // attribute whose fields were refused, so that list and fields agree again.
                att_dialog_fill_list(dlg, d);
                return 1;
            }
            if (chosen)
                d->current = chosen;
            att_dialog_fill_list(dlg, d);
            att_dialog_fill_fields(dlg, d);
            return 1;
        }
        case kAttDlgAdd:
            if (!att_dialog_commit(dlg, d))
                return 1;
            // A result of 1 means that the inner dialog has already made the new attribute
            // current; refilling the list and the fields is all that is left to do.
            if (DialogBoxParam(nullptr, "ADDATTRIBDLG", dlg, att_add_proc, reinterpret_cast<LPARAM>(d)) == 1) {
                att_dialog_fill_list(dlg, d);
                att_dialog_fill_fields(dlg, d);
                att_dialog_enable(dlg, true);
            }
            return 1;
        case kAttDlgDelete:
            if (d->current) {
                // The fields are not committed first, so an attribute with an empty or refused
                // field can still be deleted.
                AttrRec* next = att_remove(&d->copy, d->current);
                // The attribute after the deleted one becomes current, or the first one when the
                // last was deleted. With A, B, C, deleting C leads back to A; deleting a sole
                // attribute leaves null and disables the fields.
                d->current = next ? next : att_first(&d->copy);
                att_dialog_fill_list(dlg, d);
                att_dialog_fill_fields(dlg, d);
                att_dialog_enable(dlg, d->current != nullptr);
            }
            return 1;
        case IDOK:
            if (att_dialog_commit(dlg, d))
                EndDialog(dlg, 1);
            return 1;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Runs the dialog on d->copy; 1 after OK.
int att_dialog_run(AppState* app, HWND owner, AttDialog* d, const char* kind)
{
    d->app = app;
    std::snprintf(d->title, sizeof d->title, "Edit %s Attributes", kind ? kind : "");
    HINSTANCE instance = app && app->window ? app->window->instance : nullptr;
    // DialogBoxParam can also return -1 when the dialog cannot be created. Comparing with 1 turns
    // that into the same 0 as Cancel, so the caller leaves its list alone.
    return DialogBoxParam(instance, "ATTRIBUTEDLG", owner, att_dialog_proc, reinterpret_cast<LPARAM>(d)) == 1 ? 1
                                                                                                          : 0;
}

HWND att_main_window(AppState* app) { return app && app->window ? app->window->main : nullptr; }

void att_post_pair(AppState* app, int id, const char* category, const char* key)
{
    char text[kAttPairText];
    att_pair_encode(category, key, text, sizeof text);
    cmd_macro_post(app, id, 0, 0, 0, 0, 0, text);
}

}  // namespace

// ---- the text of the attribute macro commands -------------------------------------------

int att_pair_encode(const char* category, const char* key, char* out, int size)
{
    if (!out || size < 1)
        return 0;
    int n = 0;
    bool fits = true;
    // Leaves room for the terminator and drops what does not fit. The text is thus closed properly
    // even when it is cut, and the result 0 tells the caller about it.
    auto put = [&](char c) {
        if (n + 1 < size)
            out[n++] = c;
        else
            fits = false;
    };
    // A backtick inside a part is doubled, because a single one separates the parts: category
    // "A`B" with key "C" becomes "A``B`C".
    for (const char* p = att_text_or_empty(category); *p; ++p) {
        if (*p == '`')
            put('`');
        put(*p);
    }
    put('`');
    for (const char* p = att_text_or_empty(key); *p; ++p) {
        if (*p == '`')
            put('`');
        put(*p);
    }
    out[n] = 0;
    return fits ? 1 : 0;
}

// Splits the text at the first single backtick and undoes the doubling. Both buffers must hold
// kAttPairPart + 1 characters and are emptied first, so they are valid strings even on failure.
// Without a separator the whole text lands in `category` and the result is 0.
int att_pair_decode(const char* text, char* category, char* key)
{
    if (!category || !key)
        return 0;
    category[0] = key[0] = 0;
    if (!text)
        return 0;
    char* part = category;
    int n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '`') {
            if (p[1] == '`') {
                // Skips the first of the two backticks; the second is stored below as an ordinary
                // character.
                ++p;
            } else if (part == category) {
                // The category is closed here, before `part` moves on, since the terminator after
                // the loop closes just the part reached last. Later single backticks belong to the
                // key.
                category[n] = 0;
                part = key;
                n = 0;
                continue;
            }
        }
        // Characters beyond the limit are dropped, but scanning goes on so that the separator
        // after a long category is still found.
        if (n < kAttPairPart)
            part[n++] = *p;
    }
    part[n] = 0;
    return part == key ? 1 : 0;
}

// ---- editing ------------------------------------------------------------------------------

int att_edit_dialog(AppState* app, HWND owner, ListHead* list, const char* kind)
{
    if (!list)
        return 0;
    AttDialog d{};
    if (!att_list_copy_into(&d.copy, list)) {
        // A failed copy may already hold some records, which have to be freed before leaving.
        att_list_clear(&d.copy);
        return 0;
    }
    int ok = att_dialog_run(app, owner, &d, kind);
    if (ok) {
        // The list is emptied and refilled in place, so its head stays where it is and pointers to
        // the head remain valid. Pointers to its old records do not.
        att_list_clear(list);
        att_list_append_list(list, &d.copy);
    }
    att_list_clear(&d.copy);
    return ok;
}

// Runs the dialog and then replays the outcome as macro commands instead of swapping the lists. A
// renamed attribute is found under neither name on the other side, so it is posted as a Delete of
// the old pair and an Add of the new one, which puts it at the end of the list. Returns 1 after OK
// even if nothing was changed.
int att_edit_recorded(AppState* app, ListHead* list, const char* kind)
{
    if (!list)
        return 0;
    AttDialog d{};
    if (!att_list_copy_into(&d.copy, list)) {
        att_list_clear(&d.copy);
        return 0;
    }
    int ok = att_dialog_run(app, att_main_window(app), &d, kind);
    if (ok) {
        // The loop walks over this snapshot because a posted Delete frees records of `list` while
        // the loop is still running.
        ListHead before{};
        if (!att_list_copy_into(&before, list)) {
            // Without memory for the snapshot the changes cannot be worked out. The edited copy
            // then replaces the contents of the list directly, and no command is posted.
            att_list_clear(&before);
            att_list_clear(list);
            att_list_append_list(list, &d.copy);
        } else {
            // Each command runs on the target list as it is posted.
            for (AttrRec* a = att_first(&before); a; a = a->next) {
                AttrRec* edited = att_find(&d.copy, a->category, a->key);
                if (!edited) {
                    att_post_pair(app, kMcDeleteAttribute, a->category, a->key);
                    continue;
                }
                if (std::strcmp(att_text_or_empty(a->value), att_text_or_empty(edited->value)) != 0) {
                    att_post_pair(app, kMcEditAttribute, a->category, a->key);
                    // The value goes out as text of its own, so it needs no backtick escaping.
                    cmd_macro_post(app, kMcChangeAttributeValue, 0, 0, 0, 0, 0, att_text_or_empty(edited->value));
                }
                // Whatever was matched leaves the copy. What remains after the loop is new, and
                // the next loop posts it as additions.
                att_remove(&d.copy, edited);
            }
            for (AttrRec* a = att_first(&d.copy); a; a = a->next) {
                att_post_pair(app, kMcAddAttribute, a->category, a->key);
                cmd_macro_post(app, kMcChangeAttributeValue, 0, 0, 0, 0, 0, att_text_or_empty(a->value));
            }
            att_list_clear(&before);
        }
        // Not earlier: for a component or net the commands posted above find their target through
        // the first reference of the selection.
        edit_sel_clear(app, 1);
    }
    att_list_clear(&d.copy);
    return ok;
}

// Does nothing while a macro runs, since the recorded attribute commands make the changes then and
// a dialog would stop the playback. Otherwise the command is marked done after the dialog, whether
// it ended with OK or Cancel.
int att_table_command(AppState* app, ListHead* list, const char* kind)
{
    if (!app || (app->command && app->command->macro_running))
        return 0;
    att_edit_recorded(app, list, kind);
    ui_cursor_to_view_center(app);
    if (app->command)
        app->command->done = 1;
    return 1;
}

// Translates the word used in the dialog title into the list it belongs to. The macro commands use
// the same function, so dialog and playback reach the same list. An unknown word gives null.
ListHead* att_table_list(AppState* app, const char* kind)
{
    if (!app || !kind)
        return nullptr;
    if (std::strcmp(kind, "Board") == 0)
        return dsn_attr_list(app, kDsnBoardAttributes);
    if (std::strcmp(kind, "Footprint") == 0)
        return lib_fp_attributes(dsn_part_footprint(app));
    if (std::strcmp(kind, "Panel") == 0)
        return pnl_attributes(app);
    return nullptr;
}

int cmd_attribute_table(AppState* app, const char* kind)
{
    return att_table_command(app, att_table_list(app, kind), kind);
}

// ---- the interactive command on components and nets ---------------------------------------

namespace {

struct AttPickState {
    SelectionFilter* filter;
    int saved_snap;
};
AttPickState g_att_pick;

void att_pick_filter_make(AppState* app, int mode)
{
    // The filter is also made anew when the command resumes, so the old one is released first.
    if (g_att_pick.filter)
        edit_filter_free(app, g_att_pick.filter);
    g_att_pick.filter = edit_filter_new(app);
    SelectionFilter* f = g_att_pick.filter;
    if (!f)
        return;
    edit_filter_layers_from_display(app, f);
    edit_filter_set_all_kinds(app, f, 0);
    // Mode 1 is the component form of the command; any other mode selects for nets.
    if (mode == 1) {
        edit_filter_set_kind(app, f, 22, 1);
    } else {
        for (int kind : {31, 32, 33, 23})
            edit_filter_set_kind(app, f, kind, 1);
    }
}

// The picked pin, pad, via or item becomes its net; components and nets stay.
void att_pick_to_owner(ListHead* selection)
{
    auto* ref = selection ? static_cast<ItemRef*>(selection->first) : nullptr;
    if (!ref)
        return;
    switch (ref->kind) {
    case 3:
    case 6:
    // These kinds can belong to a net. The reference is rewritten in place: the net is looked up
    // while `kind` and the `w` fields are still intact, then the reference becomes kind 5 with the
    // net in `w1`. A pad without a net gets kind 0, which the caller treats as nothing picked.
    case 7: {
        CompPin* pin = ref->kind == 3 ? ref_pin(ref) : nullptr;
        PadNode* pad = ref->kind == 6 ? ref_pad(ref) : nullptr;
        Via* via = ref->kind == 7 ? ref_via(ref) : nullptr;
        NetRec* net = pin ? pin->net : pad ? pad->net : via ? via->net : nullptr;
        ref->kind = net ? 5 : 0;
        ref->w1 = net;
        ref->w2 = ref->w3 = ref->w4 = nullptr;
        break;
    }
    case 4:
    case 5:
        break;
    default:
        ref->kind = 0;
        break;
    }
}

}  // namespace

// Drives the command by event number: 0 starts it, 1 is a pick, 3 and 4 end it, 6 prepares the
// filter again. Start and end belong together, since the end puts back the object snap saved at
// the start and frees the filter made there.
int att_change_command(AppState* app, int x, int y, int event, int mode)
{
    if (!app)
        return 0;
    switch (event) {
    case 0:
        g_att_pick.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        att_pick_filter_make(app, mode);
        ui_status_message(app, mode == 1 ? "CHANGE Device Attributes: Select Component..."
                                         : "CHANGE Net Attributes:  Select Net...");
        return 1;
    case 1: {
        if (!app->selection)
            return 0;
        int picked = pick_toggle_near(app, x, y, app_snap_distance(app), 0, g_att_pick.filter, app->selection);
        att_pick_to_owner(app->selection);
        auto* ref = static_cast<ItemRef*>(app->selection->first);
        // A running macro stops here with the pick left in the selection, where the attribute
        // commands that follow look for their target. A reference of kind 0 names no owner and is
        // cleared instead.
        if (!picked || !ref || ref->kind == 0 || (app->command && app->command->macro_running)) {
            if (ref && ref->kind == 0)
                edit_sel_clear(app, 1);
            return 1;
        }
        ref_list_highlight(app->selection);
        ListHead* list = nullptr;
        const char* kind = "Component";
        if (ref->kind == 4) {
            list = static_cast<Component*>(ref->w1)->attributes;
        } else {
            list = net_attributes(static_cast<NetRec*>(ref->w1));
            kind = "Net";
        }
        // After OK att_edit_recorded has cleared the selection itself; after Cancel, or when the
        // object has no list, it is cleared here.
        if (!att_edit_recorded(app, list, kind))
            edit_sel_clear(app, 1);
        return 1;
    }
    case 3:
    case 4:
        edit_sel_clear(app, 1);
        if (app->command)
            app->command->done = 1;
        app_snap_object_set(app, g_att_pick.saved_snap);
        edit_filter_free(app, g_att_pick.filter);
        // Nulled so that the next start does not free the same filter a second time.
        g_att_pick.filter = nullptr;
        return 1;
    case 6:
        att_pick_filter_make(app, mode);
        return 1;
    default:
        return 0;
    }
}

// ---- the attribute macro commands -----------------------------------------------------

namespace {

// The list the running command edits, and the attribute the last command
// made current (checked against its list before every use).
struct AttMacroState {
    // `list` and `current` belong together, as do `pst_index` and `pst_current`. The padstack pair
    // stores an index in place of a list pointer, and the list is looked up again at use.
    ListHead* list;
    AttrRec* current;
    int pst_index;
    AttrRec* pst_current;
};
AttMacroState g_att_macro;

// Works out the list from the id of the running command: 380 and 381 take the component (kind 4)
// or net (kind 5) that comes first in the selection, the other three take a fixed table. Any other
// command has no target, and the attribute commands then return 0.
ListHead* att_macro_target(AppState* app)
{
    if (!app || !app->command)
        return nullptr;
    switch (app->command->id) {
    case 380:
    case 381: {
        auto* ref = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr;
        if (!ref)
            return nullptr;
        if (ref->kind == 4)
            return static_cast<Component*>(ref->w1)->attributes;
        return ref->kind == 5 ? net_attributes(static_cast<NetRec*>(ref->w1)) : nullptr;
    }
    case 711:
        return att_table_list(app, "Board");
    case 712:
        return att_table_list(app, "Footprint");
    case 385:
        return att_table_list(app, "Panel");
    default:
        return nullptr;
    }
}

// Compares addresses and does not read through `attr`, because that record may have been freed
// since it was made current.
bool att_in_list(ListHead* list, AttrRec* attr)
{
    for (AttrRec* a = att_first(list); a; a = a->next)
        if (a == attr)
            return true;
    return false;
}

ListHead* att_padstack_list(AppState* app, int index)
{
    if (!app || index < 0)
        return nullptr;
    Padstack* p = pst_nth(app->padstack_tables[0], index);
    return p ? p->attributes : nullptr;
}

// Add, Delete and Edit on a list; the attribute made current (null for none).
AttrRec* att_macro_apply(ListHead* list, int op, const char* text)
{
    char category[kAttPairPart + 1], key[kAttPairPart + 1];
    // Empty names are refused along with malformed text, so a macro cannot create an attribute
    // that the dialog would reject as incomplete.
    if (!list || !att_pair_decode(text, category, key) || !*category || !*key)
        return nullptr;
    AttrRec* a = att_find(list, category, key);
    switch (op) {
    case kMcAddAttribute:
        // Adding a pair that exists already makes the existing attribute current and leaves its
        // value alone, which avoids a duplicate. A new one starts with an empty value.
        return a ? a : att_add(list, category, key, "");
    case kMcDeleteAttribute:
        if (a)
            att_remove(list, a);
        // Nothing is current after a Delete, so a Change Value that follows it directly returns 0.
        return nullptr;
    default:
        return a;
    }
}

int att_macro_run(AppState* app, int op, const char* text)
{
    ListHead* list = att_macro_target(app);
    if (!list)
        return 0;
    g_att_macro.list = list;
    // Replaced even when the text names no attribute, so that a later value cannot land on an
    // attribute chosen by an earlier command. The result 1 means that a target list was found, not
    // that an attribute matched.
    g_att_macro.current = att_macro_apply(list, op, text);
    return 1;
}

int att_pst_macro_run(AppState* app, int op, int index, const char* text)
{
    ListHead* list = att_padstack_list(app, index);
    if (!list)
        return 0;
    g_att_macro.pst_index = index;
    g_att_macro.pst_current = att_macro_apply(list, op, text);
    return 1;
}

int att_set_value(ListHead* list, AttrRec* current, const char* text)
{
    // The record may have been removed, or its list emptied, since it was made current; it must
    // still be in the list before it is written to.
    if (!current || !att_in_list(list, current))
        return 0;
    att_put_value(current, text ? text : "");
    return 1;
}

}  // namespace

int mc_Add_Attribute(AppState* app, const char* text) { return att_macro_run(app, kMcAddAttribute, text); }
int mc_Delete_Attribute(AppState* app, const char* text) { return att_macro_run(app, kMcDeleteAttribute, text); }
int mc_Edit_Attribute(AppState* app, const char* text) { return att_macro_run(app, kMcEditAttribute, text); }

int mc_Change_Attribute_Value(AppState* app, const char* text)
{
    // The user or the macro may have moved on to another object between the two commands. The
    // value is accepted just when the target is still the list in which the attribute was chosen.
    if (att_macro_target(app) != g_att_macro.list)
        return 0;
    return att_set_value(g_att_macro.list, g_att_macro.current, text);
}

int mc_Add_Padstack_Attr(AppState* app, int a1, const char* text)
{
    return att_pst_macro_run(app, kMcAddAttribute, a1, text);
}

int mc_Delete_Padstack_Attr(AppState* app, int a1, const char* text)
{
    return att_pst_macro_run(app, kMcDeleteAttribute, a1, text);
}

int mc_Edit_Padstack_Attr(AppState* app, int a1, const char* text)
{
    return att_pst_macro_run(app, kMcEditAttribute, a1, text);
}

int mc_Change_Padstack_Attr_Value(AppState* app, const char* text)
{
    // The padstack is looked up again by its index, and the attribute must still be found in the
    // list that this gives.
    return att_set_value(att_padstack_list(app, g_att_macro.pst_index), g_att_macro.pst_current, text);
}
