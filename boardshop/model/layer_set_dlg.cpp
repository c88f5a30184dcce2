// The layer-set editors: User, Blind and Buried, MCM Technology and the
// Layer Stackup, all editing a working copy of the design's layer sets and
// recording the differences at OK as layer-set macro commands; and the
// stackup-on-demand question of the Symbol editor.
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

constexpr int kLsdMcm = 0;
constexpr int kLsdBlind = 1;
constexpr int kLsdUser = 2;
constexpr int kLsdStackup = 3;
constexpr int kLsdTypeInsulator = 18;
constexpr int kLsdTypeNc = 21;
constexpr int kMcLsdLayerOrds = 11165;
constexpr const char* kLsdDerivedText =
    "Existing Padstack and Net information may conflict with change.\nYou should Explode all Padstacks and Nets.\n "
    "Then run Net Extract again";

// State of one editor, on the stack of lyr_set_dialog. work is a copy owned by the dialog, so
// Cancel only has to discard it. selected points into work, or is null, and must be reset when its
// set is deleted.
struct LsdDialog {
    AppState* app;
    int type;
    LayerSetList work;
    LayerSet* selected;
    int warn_armed;   // the derived-data warning is still to be shown
    // Scroll range in member orders, fixed when the dialog opens.
    int rows;
    ScrollBarList scroll;
};

bool lsd_electrical(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 14;
}

// Types that may have several sets and show them in a list box. The other two forms edit one
// selected set without a list.
bool lsd_list_form(int type)
{
    return type == kLsdBlind || type == kLsdUser;
}

// Looks at the first padstack table only and stops at the first padstack that is not undefined.
bool lsd_padstacks_defined(AppState* app)
{
    PadstackTable* table = app->padstack_tables[0];
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (!pst_is_undefined(p))
            return true;
    return false;
}

// An NC data layer with at least one drill hit.
bool lsd_has_drill_hits(AppState* app, LayerRec* layer)
{
    if (lyr_type(layer) != kLsdTypeNc)
        return false;
    NcHitWalk* cursor = nullptr;
    WalkNcHit hit{};
    if (walk_nc_hits_first(app, layer, &cursor, &hit) != kWalkDelivered)
        return false;
    // One delivered hit answers the question, so the walk is abandoned early and its cursor has to
    // be freed here.
    walk_nc_hits_free(app, cursor);
    return true;
}

void lsd_warn_once(HWND dlg, LsdDialog* d)
{
    if (!d->warn_armed)
        return;
    // Disarmed before the message box opens, because the box runs its own message loop while it is
    // up.
    d->warn_armed = 0;
    MessageBox(dlg, kLsdDerivedText, "Derived Data Exists", MB_OK | MB_ICONWARNING);
}

int lsd_first_row(LsdDialog* d)
{
    const int pos = ui_scroll_pos(&d->scroll, kLsetScroll);
    return pos < 0 ? 0 : pos;
}

LayerSet* lsd_first_of_type(LsdDialog* d)
{
    for (LayerSet* s = d->work.first; s; s = s->next)
        if (s->type == d->type)
            return s;
    return nullptr;
}

// Null both for an order without a member and for a member without a layer; the rows show either
// as blank. A null set is accepted.
LayerRec* lsd_member_layer(LayerSet* set, int order)
{
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next)
        if (m->order == order)
            return m->layer;
    return nullptr;
}

// Redraws the controls from the state in d. Editing functions change work or selected first and
// then call this, so no control text serves as the data.
void lsd_fill(HWND dlg, LsdDialog* d)
{
    if (lsd_list_form(d->type)) {
        SendDlgItemMessage(dlg, kLsetList, LB_RESETCONTENT, 0, 0);
        int selected = -1;
        for (LayerSet* s = d->work.first; s; s = s->next) {
            if (s->type != d->type)
                continue;
            char label[128];
            lyr_set_list_label(s, label);
            const int i = int(SendDlgItemMessage(dlg, kLsetList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label)));
            if (s == d->selected)
                selected = i;
        }
        // With no selected set in the list this sends -1, which clears the list box selection.
        SendDlgItemMessage(dlg, kLsetList, LB_SETCURSEL, WPARAM(selected), 0);
    } else if (d->type == kLsdMcm) {
        char hotkey[64] = "";
        if (d->selected)
            lyr_set_hotkey_text(d->selected, hotkey);
        SetDlgItemText(dlg, kLsetHotkey, hotkey);
    }
    SetDlgItemText(dlg, kLsetName, d->selected ? d->selected->name : "");
    const BOOL on = d->selected ? TRUE : FALSE;
    for (int row = 0; row < kLsetRows; ++row) {
        // Orders count from 1. With the list scrolled to position 3, row 0 shows order 4.
        const int order = lsd_first_row(d) + row + 1;
        char text[64];
        str_format(text, sizeof text, "%d", order);
        SetDlgItemText(dlg, kLsetOrder + row, text);
        EnableWindow(GetDlgItem(dlg, kLsetOrder + row), on);
        // The buffer still holds the order number, so it is emptied for rows without a layer.
        text[0] = '\0';
        if (LayerRec* l = lsd_member_layer(d->selected, order))
            lyr_label_with_type(l, text);
        SetDlgItemText(dlg, kLsetLayer + row, text);
    }
    char label[64] = "";
    if (d->selected && d->selected->drill)
        lyr_label_with_type(d->selected->drill, label);
    SetDlgItemText(dlg, kLsetDrillText, label);
    label[0] = '\0';
    if (d->work.thru_drill)
        lyr_label_with_type(d->work.thru_drill, label);
    SetDlgItemText(dlg, kLsetThruText, label);
}

void lsd_scrolled(HWND dlg, void* user, int, int, int)
{
    if (user)
        lsd_fill(dlg, static_cast<LsdDialog*>(user));
}

// Adds a set of the dialog's type under a free number and selects it. Called with a null dlg, it
// changes only the data, for use before the window exists or when the caller refills the dialog
// itself.
void lsd_add(HWND dlg, LsdDialog* d)
{
    // An empty selected set is already a new one to fill in, so repeated clicks do not pile up
    // empty sets.
    if (d->selected && lyr_set_is_empty(d->selected))
        return;
    LayerSet* s = lyr_set_get(&d->work, lyr_set_free_number(&d->work));
    if (!s)
        return;
    lyr_set_put_type(s, d->type);
    d->selected = s;
    if (dlg)
        lsd_fill(dlg, d);
}

// The chooser over the marked layers with its first entry: -2 cancelled,
// -1 the first entry, else the layer number + 1.
int lsd_pick(AppState* app, HWND dlg)
{
    LayerPickParams p{};
    p.with_all = 1;
    p.preselect = -1;
    p.owner = dlg;
    return lyr_pick_dialog(app, &p);
}

void lsd_order_clicked(HWND dlg, LsdDialog* d, int row)
{
    LayerSet* set = d->selected;
    if (!set)
        return;
    const int order = lsd_first_row(d) + row + 1;
    // Sets the marks that the chooser lists. Layers already in the set are left out, including the
    // one on the clicked row. Electrical layers are offered for every type, User and Stackup sets
    // also take all others, and an MCM set takes insulators besides.
    for (LayerRec* l = lyr_first(d->app->current_list); l; l = lyr_next(l)) {
        int eligible = 0;
        if (lyr_set_order_of(set, l) < 0) {
            if (lsd_electrical(lyr_type(l)))
                eligible = 1;
            else if (set->type == kLsdUser || set->type == kLsdStackup)
                eligible = 1;
            else if (set->type == kLsdMcm)
                eligible = lyr_type(l) == kLsdTypeInsulator ? 1 : 0;
        }
        lyr_put_marked(l, eligible);
    }
    const int chosen = lsd_pick(d->app, dlg);
    // Cancel returns before the warning, so the warning stays armed until something is really
    // about to change.
    if (chosen == -2)
        return;
    lsd_warn_once(dlg, d);
    // The chooser returns the shown number, so 3 looks up layer 2. Its first entry, -1, results in
    // a null layer for this order.
    LayerRec* layer = chosen > 0 ? lyr_find_existing(d->app->current_list, chosen - 1) : nullptr;
    lyr_set_put_member(set, order, layer);
    lsd_fill(dlg, d);
}

// The through drill belongs to the whole list of sets and needs no selected set; the other drill
// layer belongs to the selected one. Only NC layers with hits are offered for either.
void lsd_drill_clicked(HWND dlg, LsdDialog* d, bool thru)
{
    if (!thru && !d->selected)
        return;
    for (LayerRec* l = lyr_first(d->app->current_list); l; l = lyr_next(l))
        lyr_put_marked(l, lsd_has_drill_hits(d->app, l) ? 1 : 0);
    const int chosen = lsd_pick(d->app, dlg);
    if (chosen == -2)
        return;
    lsd_warn_once(dlg, d);
    LayerRec* layer = chosen > 0 ? lyr_find_existing(d->app->current_list, chosen - 1) : nullptr;
    if (thru)
        lyr_sets_put_thru_drill(&d->work, layer);
    else
        lyr_set_put_drill_layer(d->selected, layer);
    lsd_fill(dlg, d);
}

// Stores the typed name in the selected set. Refused names, empty or with a space, are replaced in
// the field by the present name.
void lsd_take_name(HWND dlg, LsdDialog* d)
{
    char text[32] = {};
    GetDlgItemText(dlg, kLsetName, text, sizeof text);
    if (!d->selected) {
        SetDlgItemText(dlg, kLsetName, "");
        return;
    }
    if (!text[0]) {
        MessageBox(dlg, "Name must not be empty", "Illegal Layer Set Name", MB_OK);
        SetDlgItemText(dlg, kLsetName, d->selected->name);
        return;
    }
    if (std::strchr(text, ' ')) {
        MessageBox(dlg, "Name must not contain Spaces", "Illegal Layer Set Name", MB_OK);
        SetDlgItemText(dlg, kLsetName, d->selected->name);
        return;
    }
    // Compared without regard to case, so a name that differs only in case counts as unchanged.
    if (str_icompare(text, d->selected->name) != 0) {
        lyr_set_put_name(d->selected, text);
        lsd_fill(dlg, d);
    }
}

void lsd_delete(HWND dlg, LsdDialog* d)
{
    if (!d->selected)
        return;
    char label[64];
    char text[96];
    lyr_set_label(d->selected, label);
    str_format(text, sizeof text, "Deleting Lyrset:  %s", label);
    if (MessageBox(dlg, text, "Edit Lyrsets", MB_OKCANCEL) != IDOK)
        return;
    lsd_warn_once(dlg, d);
    lyr_set_delete(&d->work, d->selected->number);
    // The old pointer refers to the set just deleted, so another one is selected at once. When
    // none of this type is left, a new empty set takes its place and the dialog still has
    // something to edit.
    d->selected = lsd_first_of_type(d);
    if (!d->selected)
        lsd_add(nullptr, d);
    lsd_fill(dlg, d);
}

void lsd_reset(HWND dlg, LsdDialog* d)
{
    if (!d->selected)
        return;
    lsd_warn_once(dlg, d);
    // The members keep their orders and lose only their layers.
    for (LayerSetMember* m = d->selected->first; m; m = m->next)
        m->layer = nullptr;
    lsd_fill(dlg, d);
}

void lsd_list_chosen(HWND dlg, LsdDialog* d)
{
    const int i = int(SendDlgItemMessage(dlg, kLsetList, LB_GETCURSEL, 0, 0));
    if (i < 0)
        return;
    char text[128] = {};
    // The set is found by the number in its label, not by its row, because the list box holds only
    // the sets of one type. If no set is found, the selection stays.
    SendDlgItemMessage(dlg, kLsetList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
    if (LayerSet* s = lyr_set_find(&d->work, lyr_set_parse_label(text)))
        d->selected = s;
    lsd_fill(dlg, d);
}

const char* lsd_title(int type)
{
    switch (type) {
    case kLsdMcm:
        return "Layer Set for MCM Technology";
    case kLsdBlind:
        return "Layer Sets for Blind and Buried Vias";
    case kLsdUser:
        return "User Layer Sets";
    default:
        return "Layer Stackup";
    }
}

void lsd_init(HWND dlg, LsdDialog* d)
{
    SetWindowText(dlg, lsd_title(d->type));
    if (d->type == kLsdStackup)
        ShowWindow(GetDlgItem(dlg, kLsetCheck), SW_HIDE);
    SendDlgItemMessage(dlg, kLsetName, EM_LIMITTEXT, 16, 0);
    ui_scroll_register(&d->scroll, dlg, kLsetScroll, 2, 0, kLsetRows, d->rows, d, lsd_scrolled);
    lsd_fill(dlg, d);
}

LRESULT lsd_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LsdDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        lsd_init(dlg, reinterpret_cast<LsdDialog*>(lp));
        return 1;
    case WM_VSCROLL:
        return d ? ui_scroll_message(&d->scroll, dlg, msg, wp, lp) : 0;
    case WM_COMMAND: {
        if (!d)
            return 0;
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        // The name is taken when the field loses the focus, not on every keystroke.
        if (id == kLsetName) {
            if (code == EN_KILLFOCUS)
                lsd_take_name(dlg, d);
            return 1;
        }
        // A command can arrive while the name field still has the focus, for instance OK through
        // the Enter key. The name is stored first so that it is not missed; Cancel discards it
        // anyway.
        if (id != IDCANCEL && GetFocus() == GetDlgItem(dlg, kLsetName))
            lsd_take_name(dlg, d);
        // The order buttons have consecutive ids, so the difference is the visible row.
        if (id >= kLsetOrder && id < kLsetOrder + kLsetRows) {
            lsd_order_clicked(dlg, d, id - kLsetOrder);
            return 1;
        }
        switch (id) {
        case kLsetList:
            if (code == LBN_SELCHANGE)
                lsd_list_chosen(dlg, d);
            return 1;
        case kLsetDrill:
            lsd_drill_clicked(dlg, d, false);
            return 1;
        case kLsetThru:
            lsd_drill_clicked(dlg, d, true);
            return 1;
        case kLsetAdd:
            lsd_add(dlg, d);
            return 1;
        case kLsetDelete:
            lsd_delete(dlg, d);
            return 1;
        case kLsetReset:
            lsd_reset(dlg, d);
            return 1;
        case kLsetCheck:
            // Checks the working copy, so unsaved edits are included.
            lyr_set_check(d->app, d->app->current_list, &d->work);
            return 1;
        case IDOK: {
            // The design's sets are compared with the working copy and the differences recorded as
            // commands. The extra command for the stackup follows only if something was recorded.
            const int result = lyr_set_record_changes(d->app, dsn_layer_sets(d->app), &d->work);
            if (d->type == kLsdStackup && result)
                cmd_macro_post(d->app, kMcLsdLayerOrds, 0, 0, 0, 0, 0, nullptr);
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

const char* lsd_template(int type)
{
    switch (type) {
    case kLsdBlind:
        return "LSET_DRILL_DLG";
    case kLsdUser:
        return "LSET_USER_DLG";
    default:
        return "LSET_STACKUP_DLG";
    }
}

}  // namespace

int lyr_set_dialog(AppState* app, int type)
{
    if (!app)
        return 0;
    HWND owner = app->window ? app->window->main : nullptr;
    LayerSetList* design = dsn_layer_sets(app);
    // MCM sets and blind or buried sets exclude each other, so each of these two editors refuses
    // to open while the design has a set of the other type.
    if (type == kLsdMcm && lyr_set_find_by_type(design, kLsdBlind)) {
        MessageBox(owner,
                   "Cannot have MCM Layer Set\nMCM Technology is incompatable with Blind and Buried vias ",
                   "Blind and Buried Layer Sets exist", MB_OK);
        return 0;
    }
    if (type == kLsdBlind && lyr_set_find_by_type(design, kLsdMcm)) {
        MessageBox(owner,
                   "Cannot have blind and buried Layer Sets\nMCM Technology is incompatable with Blind and buried "
                   "vias ",
                   "MCM Layer Set exists", MB_OK);
        return 0;
    }
    if (type < kLsdMcm || type > kLsdStackup) {
        if (owner)
            SetWindowText(owner, "ERROR - please call customer support");
        return 0;
    }
    LsdDialog d{};
    d.app = app;
    d.type = type;
    d.work.thru_drill = design ? design->thru_drill : nullptr;
    int largest = 0;
    // All non-empty sets are copied under their own numbers, not just those of the edited type,
    // because the whole list is compared at OK.
    for (LayerSet* s = lyr_set_first_nonempty(design); s; s = lyr_set_next_nonempty(s)) {
        lyr_set_copy(s, lyr_set_get(&d.work, s->number));
        for (LayerSetMember* m = s->first; m; m = m->next)
            largest = m->order > largest ? m->order : largest;
    }
    const int layers = lyr_count(app->current_list);
    // Enough rows for every layer, and for the highest order in use if that is larger: with 6
    // layers and a member at order 9 there are 9 rows, so that member can be reached.
    d.rows = layers > largest ? layers : largest;
    // Armed only for MCM and blind or buried sets, and only if such a set and a defined padstack
    // already exist.
    d.warn_armed = lyr_set_find_by_type(design, type) && type != kLsdUser && type != kLsdStackup &&
                           lsd_padstacks_defined(app)
                       ? 1
                       : 0;
    // If the design has no set of this type, an empty one is prepared. The null dlg is needed as
    // the window does not exist yet.
    d.selected = lsd_first_of_type(&d);
    if (!d.selected)
        lsd_add(nullptr, &d);
    const auto result = DialogBoxParam(nullptr, lsd_template(type), owner, lsd_proc, reinterpret_cast<LPARAM>(&d));
    ui_scroll_free_all(&d.scroll);
    lyr_set_clear_list(&d.work);
    // A dialog that could not be created returns -1 and counts as no change.
    return result > 0 ? 1 : 0;
}

int cmd_layer_sets_table(AppState* app, int arg)
{
    const int result = lyr_set_dialog(app, arg);
    // The active command is finished whatever the outcome, cancel and refusal included.
    if (app && app->command)
        app->command->done = 1;
    return result;
}

int lyr_stackup_required(AppState* app)
{
    if (!app)
        return 0;
    HWND owner = app->window ? app->window->main : nullptr;
    if (MessageBox(owner, "Layer Stackup is required for this operation\nCreate it now?",
                   "Not ready to work with Symbols", MB_YESNO) != IDYES)
        return 0;
    lyr_set_dialog(app, kLsdStackup);
    // The design itself is asked, because the dialog's result tells only whether changes were
    // recorded, not whether a stackup exists.
    return lyr_set_find_by_type(dsn_layer_sets(app), kLsdStackup) ? 1 : 0;
}
