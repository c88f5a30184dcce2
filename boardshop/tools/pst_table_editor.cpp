// The padstack table editor (PADSTACK_EDIT_DLG, Tables > Padstacks): the
// design's padstacks are copied into the working table, edited there, and on
// OK every difference is posted as a macro command, so the design table
// changes only through those commands and a recording replays the edit.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Runs a modal dialog over two padstack lists that are walked in step, the design's and a working
// one. One PstEditor, owned by pst_table_dialog and reached through the window's user data, holds
// the number being shown, the top layer row and the flags of listed padstacks. The button and edit
// handlers change the working record and then refresh the list, the rows or both from it. OK
// compares the two lists pair by pair and posts the differences, while Cancel posts none. Both
// ways out go through pst_ed_end, which empties the working table, so the comparison has to be
// finished before it runs.
constexpr int kPstEdList = 4016;
constexpr int kPstEdName = 4017;
constexpr int kPstEdDelete = 4018;
constexpr int kPstEdAdd = 4020;
constexpr int kPstEdDeleteUnused = 4021;
constexpr int kPstEdId = 4022;
constexpr int kPstEdLayerSet = 4023;
constexpr int kPstEdLayerSetLabel = 4024;
constexpr int kPstEdAttributes = 4025;
constexpr int kPstEdLayerName = 2601;    // rows 1-10: 2601-2610
constexpr int kPstEdLayerButton = 2630;  // rows 1-10: 2630-2639
constexpr int kPstEdAperture = 4000;     // rows 1-10: 4000-4009
constexpr int kPstEdScroll = 2002;
constexpr int kPstEdOk = 1998;
constexpr int kPstEdCancel = 1999;

constexpr int kPstEdRows = 10;
constexpr int kPstEdEntries = 10000;  // padstack numbers 0..9999 in each table
constexpr int kPstEdNameTyped = 16;  // the edit's limit; 15 are kept
constexpr int kPstEdNcLayerType = 21;
constexpr int kPstEdScrollControl = 2;  // registration kind of a scroll-bar control

constexpr int kMcSetPadstack = 10002;
constexpr int kMcEditPadstack = 10025;
constexpr int kMcPadstackName = 10026;
constexpr int kMcDrillAssign = 10110;
constexpr int kMcPadstackRemoveUnused = 10577;
constexpr int kMcAddPadstackAttr = 10852;
constexpr int kMcDeletePadstackAttr = 10853;
constexpr int kMcEditPadstackAttr = 10854;
// Carries the text for the add or edit command posted just before it. It is sent without a
// padstack number or key, so nothing may be posted in between.
constexpr int kMcPadstackAttrValue = 10855;

// Lives on the stack of pst_table_dialog, which is enough because the dialog is modal: the window
// procedure uses the pointer only while that call is still running.
struct PstEditor {
    AppState* app;
    // Counted from 0, while the list and the id label show it plus one.
    int current;    // padstack number shown in the rows
    int first_row;  // position of the top row in the layer list
    int layers;
    // The list box stores no padstack numbers, so a list position is turned back into a number by
    // counting the set flags. That works only while the working table is chained in ascending
    // number order.
    std::vector<unsigned char> listed;  // by padstack number: shown in the list
    ScrollBarList scroll;
};

PadstackTable* pst_ed_design(AppState* app) { return app->padstack_tables[0]; }
PadstackTable* pst_ed_work(AppState* app) { return app->padstack_tables[1]; }
Padstack* pst_ed_current(PstEditor* d) { return pst_nth(pst_ed_work(d->app), d->current); }

int pst_ed_resolution(AppState* app)
{
    // A missing or non-positive resolution becomes 1, so apt_describe is not handed zero.
    return app->settings && app->settings->resolution > 0 ? app->settings->resolution : 1;
}

int pst_ed_unit(AppState* app) { return app->settings ? app->settings->unit_system : 0; }

bool pst_ed_has_layer_sets(AppState* app)
{
    LayerSetList* sets = dsn_layer_sets(app);
    return sets && sets->first;
}

// The list's text for a padstack without a name: made from its apertures
// for a defined one, without storing it (the working name stays empty).
void pst_ed_shown_name(AppState* app, Padstack* p, char* out, int size)
{
    if (p->name[0]) {
        std::snprintf(out, std::size_t(size), "%s", p->name);
        return;
    }
    if (pst_is_undefined(p)) {
        std::snprintf(out, std::size_t(size), "%s", "[Undefined]");
        return;
    }
    pst_name_from_dcode(app, p);
    std::snprintf(out, std::size_t(size), "%s", p->name);
    // Clearing the made name again matters for OK: pst_ed_post_padstack compares names, and a
    // leftover one would be posted as a rename the user never typed.
    p->name[0] = '\0';
}

void pst_ed_show_id(HWND dlg, PstEditor* d)
{
    char id[40];
    std::snprintf(id, sizeof id, "Padstack Id: %d ", d->current + 1);
    SetDlgItemText(dlg, kPstEdId, id);
}

// Rebuilds the list box and the listed flags together; the two must not drift apart, since
// pst_ed_list_chosen reads one through the other.
void pst_ed_fill_list(HWND dlg, PstEditor* d)
{
    SendDlgItemMessage(dlg, kPstEdList, LB_RESETCONTENT, 0, 0);
    d->listed.assign(std::size_t(kPstEdEntries), 0);
    int selected = -1;
    int position = 0;
    for (Padstack* p = pst_ed_work(d->app)->first; p; p = p->next) {
        const bool defined = !pst_is_undefined(p);
        // Empty, unused entries are left out, except the current one, so that a number just taken
        // by pst_ed_add is visible before it has any aperture.
        if (p->number != d->current && !defined && !p->in_use)
            continue;
        if (p->number >= 0 && p->number < kPstEdEntries)
            d->listed[std::size_t(p->number)] = 1;
        char name[sizeof p->name + 16];
        pst_ed_shown_name(d->app, p, name, int(sizeof name));
        char line[64];
        // A padstack with number 4 that is in use and named VIA reads "* 5: VIA".
        std::snprintf(line, sizeof line, "%c %d: %s", p->in_use ? '*' : ' ', p->number + 1, name);
        SendDlgItemMessage(dlg, kPstEdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        if (p->number == d->current)
            selected = position;
        ++position;
    }
    // If the current number is not in the table, selected is still -1, which removes the
    // selection.
    SendDlgItemMessage(dlg, kPstEdList, LB_SETCURSEL, WPARAM(selected), 0);
    pst_ed_show_id(dlg, d);
}

// "%-4d %s": D-code and description, or the empty shape's text.
void pst_ed_aperture_text(AppState* app, Padstack* p, LayerRec* layer, char* out, int size)
{
    // A negative index means the layer has no aperture; an index the aperture table does not hold
    // gets the same text.
    const int index = pst_dcode_of_layer(p, layer);
    Aperture* a = index >= 0 ? apt_table_get(app->apertures, index) : nullptr;
    if (!a) {
        std::snprintf(out, std::size_t(size), "%s", apt_type_long_name(0));
        return;
    }
    char description[256] = "";
    apt_describe(a, description, pst_ed_unit(app), pst_ed_resolution(app));
    description[sizeof description - 1] = '\0';
    std::snprintf(out, std::size_t(size), "%-4d %s", apt_dcode_of_index(index), description);
}

// Control ids are the base plus the row. With first_row 3, row 2 shows layer position 5 in
// controls 2603, 2632 and 4002.
void pst_ed_show_row(HWND dlg, PstEditor* d, int row)
{
    LayerRec* layer = lyr_nth(d->app->current_list, d->first_row + row);
    HWND button = GetDlgItem(dlg, kPstEdLayerButton + row);
    // Rows past the last layer are blanked and their button disabled, so texts left from an
    // earlier scroll position do not stay behind.
    if (!layer) {
        SetDlgItemText(dlg, kPstEdLayerName + row, "");
        SetDlgItemText(dlg, kPstEdLayerButton + row, "");
        SetDlgItemText(dlg, kPstEdAperture + row, "");
        EnableWindow(button, FALSE);
        return;
    }
    SetDlgItemText(dlg, kPstEdLayerName + row, lyr_name(layer));
    char number[16];
    std::snprintf(number, sizeof number, "%d", lyr_number(layer) + 1);
    SetDlgItemText(dlg, kPstEdLayerButton + row, number);
    // Layers of this type still show their aperture, but with the button disabled none can be
    // picked for them.
    EnableWindow(button, lyr_type(layer) != kPstEdNcLayerType);
    char text[320];
    pst_ed_aperture_text(d->app, pst_ed_current(d), layer, text, int(sizeof text));
    SetDlgItemText(dlg, kPstEdAperture + row, text);
}

void pst_ed_show_rows(HWND dlg, PstEditor* d)
{
    for (int r = 0; r < kPstEdRows; ++r)
        pst_ed_show_row(dlg, d, r);
    Padstack* p = pst_ed_current(d);
    SetDlgItemText(dlg, kPstEdName, p ? p->name : "");
    char set[16];
    std::snprintf(set, sizeof set, "%d", p ? p->layer_set : -1);
    SetDlgItemText(dlg, kPstEdLayerSet, set);
}

void pst_ed_redraw(HWND dlg, PstEditor* d)
{
    pst_ed_fill_list(dlg, d);
    pst_ed_show_rows(dlg, d);
}

void pst_ed_scrolled(HWND dlg, void* user, int, int position, int)
{
    auto* d = static_cast<PstEditor*>(user);
    // The scroll position is the list position of the top layer, so every row has to be drawn
    // again.
    d->first_row = position;
    pst_ed_show_rows(dlg, d);
}

void pst_ed_init(HWND dlg, PstEditor* d)
{
    AppState* app = d->app;
    ui_window_center(dlg);
    Padstack* session = app->session ? app->session->current_padstack : nullptr;
    // Without a session padstack the editor opens on number 0.
    d->current = session ? session->number : 0;
    d->first_row = 0;
    d->layers = lyr_count(app->current_list);
    const int shown = pst_ed_has_layer_sets(app) ? SW_SHOW : SW_HIDE;
    ShowWindow(GetDlgItem(dlg, kPstEdLayerSet), shown);
    ShowWindow(GetDlgItem(dlg, kPstEdLayerSetLabel), shown);
    // Usage is brought up to date first, because pst_ed_fill_list below reads in_use for the
    // asterisk and for leaving entries out.
    pst_mark_used_all(app);
    Padstack* w = pst_ed_work(app)->first;
    // Records are paired by place in the chain, not by number, so both tables must hold the same
    // numbers in the same order. pst_ed_ok relies on the same pairing.
    for (Padstack* p = pst_ed_design(app)->first; p && w; p = p->next, w = w->next)
        pst_copy(w, p);
    pst_ed_fill_list(dlg, d);
    SendDlgItemMessage(dlg, kPstEdName, EM_LIMITTEXT, kPstEdNameTyped, 0);
    pst_ed_show_rows(dlg, d);
    ui_scroll_register(&d->scroll, dlg, kPstEdScroll, kPstEdScrollControl, 0, kPstEdRows, d->layers, d,
                       pst_ed_scrolled);
    SetFocus(GetDlgItem(dlg, kPstEdList));
}

void pst_ed_list_chosen(HWND dlg, PstEditor* d)
{
    const int at = int(SendDlgItemMessage(dlg, kPstEdList, LB_GETCURSEL, 0, 0));
    if (at < 0)
        return;
    int position = 0;
    // With 0, 3 and 7 listed, choosing position 1 passes number 0 as position 0 and stops at
    // number 3.
    for (int n = 0; n < kPstEdEntries; ++n) {
        if (!d->listed[std::size_t(n)])
            continue;
        if (position++ == at) {
            d->current = n;
            break;
        }
    }
    // the label follows the choice, not only a refill of the list
    pst_ed_show_id(dlg, d);
    pst_ed_show_rows(dlg, d);
}

void pst_ed_take_name(HWND dlg, PstEditor* d)
{
    Padstack* p = pst_ed_current(d);
    if (!p)
        return;
    // The buffer is larger than the edit's limit, so a name one character too long arrives whole
    // and can be recognised as cut.
    char text[kPstEdNameTyped + 8] = "";
    GetDlgItemText(dlg, kPstEdName, text, sizeof text);
    // Measured before the terminator is written on the next line; afterwards the text would always
    // seem to fit.
    const bool cut = std::strlen(text) >= sizeof p->name;
    text[sizeof p->name - 1] = '\0';
    if (cut)
        SetDlgItemText(dlg, kPstEdName, text);
    pst_set_name(p, text);
    pst_ed_fill_list(dlg, d);
}

void pst_ed_pick_aperture(HWND dlg, PstEditor* d, int row)
{
    LayerRec* layer = lyr_nth(d->app->current_list, d->first_row + row);
    Padstack* p = pst_ed_current(d);
    if (!layer || !p)
        return;
    // Zero empties the layer, a positive D-code is stored as its table index, and a negative
    // result leaves the layer as it was.
    const int dcode = dcode_dialog(d->app, dlg, 1);
    if (dcode == 0)
        pst_set_layer_dcode(p, layer, -1);
    else if (dcode > 0)
        pst_set_layer_dcode(p, layer, apt_index_of_dcode(dcode));
    pst_ed_show_row(dlg, d, row);
    SetFocus(GetDlgItem(dlg, kPstEdLayerButton + row));
}

void pst_ed_add(HWND dlg, PstEditor* d)
{
    // Takes the lowest number not listed. With 0, 1 and 3 listed that is 2. An empty current entry
    // counts as listed, so a second Add moves on to 4, and 2 drops out of the list again.
    for (int n = 0; n < kPstEdEntries; ++n) {
        if (d->listed[std::size_t(n)])
            continue;
        d->current = n;
        pst_ed_redraw(dlg, d);
        return;
    }
    MessageBox(dlg, "Cannot Get A New Padstack", "New Padstack", MB_OK);
}

void pst_ed_delete(HWND dlg, PstEditor* d)
{
    Padstack* p = pst_ed_current(d);
    if (!p)
        return;
    const bool used = p->in_use != 0;
    if (used && MessageBox(dlg, "Padstack is Used. Delete Anyway?", "Delete Pads in Padstack", MB_YESNO) != IDYES)
        return;
    pst_clear(p);
    // Written again after the clear, so a padstack the design still uses keeps its asterisk and
    // its place in the list whether or not it still counts as defined.
    p->in_use = used ? 1 : 0;
    if (!used) {
        // Zero doubles as "none found" and as the fallback, which is why the downward search can
        // stop at 1. With 0, 2, 5 and 9 listed, deleting 5 moves to 9, and deleting 9 moves to 5.
        // The flags still describe the list before the delete until the redraw below.
        int next = 0;
        for (int n = d->current + 1; n < kPstEdEntries && !next; ++n)
            if (d->listed[std::size_t(n)])
                next = n;
        for (int n = d->current - 1; n >= 1 && !next; --n)
            if (d->listed[std::size_t(n)])
                next = n;
        d->current = next;
    }
    pst_ed_redraw(dlg, d);
}

void pst_ed_delete_unused(HWND dlg, PstEditor* d)
{
    mac_record_comment(d->app, kMcPadstackRemoveUnused, 0, 0, 0, 0, 0, nullptr);
    for (Padstack* p = pst_ed_work(d->app)->first; p; p = p->next)
        if (!p->in_use && !pst_is_undefined(p))
            pst_clear(p);
    // If the current padstack is not in use, the first one in use takes its place, or number 0
    // when there is none.
    Padstack* current = pst_ed_current(d);
    if (!current || !current->in_use) {
        d->current = 0;
        for (Padstack* p = pst_ed_work(d->app)->first; p; p = p->next) {
            if (p->in_use) {
                d->current = p->number;
                break;
            }
        }
    }
    pst_ed_redraw(dlg, d);
}

// Holds copies of the texts, so an entry stays valid when the attribute list it came from changes.
struct PstEdAttr {
    std::string category, key, value;
};

std::vector<PstEdAttr> pst_ed_attributes(ListHead* list)
{
    std::vector<PstEdAttr> out;
    // Null texts become empty strings: std::string cannot be built from null, and the comparisons
    // later need a value on both sides.
    for (AttrRec* a = att_first(list); a; a = att_next(a))
        out.push_back({att_category(a) ? att_category(a) : "", att_key(a) ? att_key(a) : "",
                       att_value(a) ? att_value(a) : ""});
    return out;
}

// The attribute differences of padstack n. The design's list is read into a
// copy first: the posted commands change it while it is compared.
void pst_ed_post_attributes(AppState* app, int n, Padstack* design, Padstack* work)
{
    const std::vector<PstEdAttr> before = pst_ed_attributes(design->attributes);
    const std::vector<PstEdAttr> after = pst_ed_attributes(work->attributes);
    char text[kAttPairText + 1];
    // This loop finds deletions and changed values, the next one additions. From A=1, B=2 to B=3,
    // C=4 it posts delete A, then edit B with value 3; the second loop adds C with value 4.
    for (const PstEdAttr& a : before) {
        if (!att_pair_encode(a.category.c_str(), a.key.c_str(), text, int(sizeof text)))
            continue;
        AttrRec* w = att_find(work->attributes, a.category.c_str(), a.key.c_str());
        if (!w) {
            cmd_macro_post(app, kMcDeletePadstackAttr, n, 0, 0, 0, 0, text);
        } else if (a.value != (att_value(w) ? att_value(w) : "")) {
            cmd_macro_post(app, kMcEditPadstackAttr, n, 0, 0, 0, 0, text);
            cmd_macro_post(app, kMcPadstackAttrValue, 0, 0, 0, 0, 0, att_value(w));
        }
    }
    for (const PstEdAttr& a : after) {
        bool known = false;
        // Only category and key decide here, as a changed value was already posted above.
        for (const PstEdAttr& b : before)
            known = known || (b.category == a.category && b.key == a.key);
        if (known || !att_pair_encode(a.category.c_str(), a.key.c_str(), text, int(sizeof text)))
            continue;
        cmd_macro_post(app, kMcAddPadstackAttr, n, 0, 0, 0, 0, text);
        cmd_macro_post(app, kMcPadstackAttrValue, 0, 0, 0, 0, 0, a.value.c_str());
    }
}

// One padstack's differences in the order replay needs: layers, drills, then
// the name (a layer command names an unnamed padstack from its apertures).
bool pst_ed_post_padstack(AppState* app, Padstack* design, Padstack* work)
{
    const int n = work->number;
    bool changed = false;
    // Decided before anything is posted, because a layer command can give the design record a
    // name. Compared afterwards, a padstack unnamed on both sides would look renamed, and the
    // empty name would be posted over the made one.
    const bool renamed = std::strcmp(design->name, work->name) != 0;
    changed = renamed;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        const int wanted = pst_dcode_of_layer(work, l);
        if (pst_dcode_of_layer(design, l) == wanted)
            continue;
        // The aperture goes out as a table index, not a D-code, and is negative when the layer was
        // emptied.
        cmd_macro_post(app, kMcEditPadstack, n, lyr_number(l), wanted, 0, 0, nullptr);
        changed = true;
    }
    if (design->drill_tool != work->drill_tool || design->drill_tool_alt != work->drill_tool_alt) {
        cmd_macro_post(app, kMcDrillAssign, n, work->drill_tool, work->drill_tool_alt, 0, 0, nullptr);
        changed = true;
    }
    if (renamed)
        cmd_macro_post(app, kMcPadstackName, n, 0, 0, 0, 0, work->name);
    // Attribute differences are posted but do not count in the result, which tells whether the
    // name, a layer or a drill changed.
    pst_ed_post_attributes(app, n, design, work);
    return changed;
}

int pst_ed_ok(PstEditor* d)
{
    AppState* app = d->app;
    Padstack* session = app->session ? app->session->current_padstack : nullptr;
    // Switching the session's current padstack is posted ahead of the edits and does not by itself
    // make the result 1.
    if (session && session->number != d->current)
        cmd_macro_post(app, kMcSetPadstack, d->current, 0, 0, 0, 0, nullptr);
    bool changed = false;
    Padstack* w = pst_ed_work(app)->first;
    // The call must stay on the left of the ||. With changed on the left, the first difference
    // found would stop the remaining padstacks from being posted.
    for (Padstack* p = pst_ed_design(app)->first; p && w; p = p->next, w = w->next)
        changed = pst_ed_post_padstack(app, p, w) || changed;
    return changed ? 1 : 0;
}

void pst_ed_end(HWND dlg, PstEditor* d, int result)
{
    // WM_DESTROY frees the same list once more after EndDialog, so this call has to tolerate a
    // list that is already freed.
    ui_scroll_free_all(&d->scroll);
    pst_reset_all(pst_ed_work(d->app));
    EndDialog(dlg, result);
}

LRESULT pst_ed_command(HWND dlg, PstEditor* d, int id, int code)
{
    // A click or a list choice does not always take the focus first: the
    // name is kept before the other control acts, as when the edit loses it.
    const bool cancelled = id == kPstEdCancel || id == IDCANCEL;
    const bool acts = code == BN_CLICKED || (id == kPstEdList && code == LBN_SELCHANGE);
    if (id != kPstEdName && !cancelled && acts && GetFocus() == GetDlgItem(dlg, kPstEdName))
        pst_ed_take_name(dlg, d);
    if (id == kPstEdName) {
        if (code == EN_KILLFOCUS)
            pst_ed_take_name(dlg, d);
        return 1;
    }
    // Ids 2630 to 2639 become rows 0 to 9.
    if (id >= kPstEdLayerButton && id < kPstEdLayerButton + kPstEdRows) {
        pst_ed_pick_aperture(dlg, d, id - kPstEdLayerButton);
        return 1;
    }
    switch (id) {
    case kPstEdList:
        if (code == LBN_SELCHANGE)
            pst_ed_list_chosen(dlg, d);
        return 1;
    case kPstEdAdd:
        pst_ed_add(dlg, d);
        return 1;
    case kPstEdDelete:
        pst_ed_delete(dlg, d);
        return 1;
    case kPstEdDeleteUnused:
        pst_ed_delete_unused(dlg, d);
        return 1;
    case kPstEdAttributes:
        // Edits the working record's list; the changes reach the design through
        // pst_ed_post_attributes on OK.
        if (Padstack* p = pst_ed_current(d))
            att_edit_dialog(d->app, dlg, p->attributes, "Padstack");
        return 1;
    case IDOK:  // Enter
        // Enter only moves to the next control; the dialog is accepted through the kPstEdOk
        // button.
        ui_dlg_next_ctl(dlg);
        return 1;
    case kPstEdOk:
        // The argument is evaluated before pst_ed_end starts, so the differences are posted while
        // the working table is still filled.
        pst_ed_end(dlg, d, pst_ed_ok(d));
        return 1;
    case kPstEdCancel:
    case IDCANCEL:
        pst_ed_end(dlg, d, 0);
        return 1;
    default:
        return 0;
    }
}

LRESULT pst_ed_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<PstEditor*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before pst_ed_init runs, since its calls can send messages back to this
        // procedure. Messages that arrive before WM_INITDIALOG find a null pointer, hence the
        // checks below.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        pst_ed_init(dlg, reinterpret_cast<PstEditor*>(lp));
        // Zero tells Windows to leave the focus where pst_ed_init put it; otherwise it would set
        // the default focus itself.
        return 0;  // the list has the focus
    case WM_VSCROLL:
        return d ? ui_scroll_message(&d->scroll, dlg, msg, wp, lp) : 0;
    case WM_COMMAND:
        return d ? pst_ed_command(dlg, d, LOWORD(wp), HIWORD(wp)) : 0;
    case WM_DESTROY:
        if (d)
            ui_scroll_free_all(&d->scroll);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int pst_table_dialog(AppState* app)
{
    if (!app || !app->window || !pst_ed_design(app) || !pst_ed_work(app))
        return 0;
    PstEditor d{};
    d.app = app;
    const LRESULT r = DialogBoxParam(app->window->instance, "PADSTACK_EDIT_DLG", app->window->main, pst_ed_proc,
                                     reinterpret_cast<LPARAM>(&d));
    // Only 1 reports a change; a cancelled dialog gives 0, and one that could not be created is
    // treated the same way.
    return r == 1 ? 1 : 0;
}

// Opens and finishes within one call: the command is marked done whether or not anything changed,
// and the view is redrawn only after a reported change.
int pst_table_edit_command(AppState* app)
{
    ui_feedback_erase(app);
    ui_status_message(app, "PADSTACK TABLE: Edit...");
    if (pst_table_dialog(app))
        ui_redraw_view(app);
    app->command->done = 1;
    ui_cursor_to_view_center(app);
    ui_feedback_redraw(app);
    return 1;
}
