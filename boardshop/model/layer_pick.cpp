// The layer chooser used all over the program (single and multi-select,
// optional "all" and "none" entries, or the list of layer sets), and the Set
// Layer and Kill Layer dialogs whose number text becomes layer macro
// commands.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kLpickMsgAll = 5;
constexpr int kLpickMsgNone = 6;
constexpr int kLpickTypeNc = 21;
constexpr int kLpickOnOffChars = 80;
constexpr int kMcLpickSetLayer = 10001;
constexpr int kMcLpickEditLayer = 10024;
constexpr int kLpickSame = -2;

// The chooser's entry kinds, kept as item data.
constexpr LPARAM kLpickEntryAll = 1;
constexpr LPARAM kLpickEntryNone = 2;
constexpr LPARAM kLpickEntryItem = 3;

// Lives on the stack of lyr_pick_dialog and reaches lpick_proc through the dialog's user slot.
// That holds because the dialog is modal, so the frame outlives the window.
struct LpickDialog {
    AppState* app;
    LayerPickParams* params;
};

// Turns a list row into the chooser's result: -1 for "all", 0 for "none", otherwise the number
// read back from the row's own text, and -2 if that text does not parse. For a layer the result is
// the number as shown, so "L5" gives 5 and callers subtract 1 to get the stored number 4.
int lpick_entry_result(HWND dlg, LayerPickParams* p, int index)
{
    char text[128] = {};
    SendDlgItemMessage(dlg, kLyrPickList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    LPARAM data = SendDlgItemMessage(dlg, kLyrPickList, LB_GETITEMDATA, WPARAM(index), 0);
    // The kind comes from the item data, so the wording of the "all" and "none" entries, which
    // comes from the message table, is not parsed.
    if (data == kLpickEntryAll)
        return -1;
    if (data == kLpickEntryNone)
        return 0;
    if (p->set_list)
        return lyr_set_parse_label(text);
    int number = -2;
    if (std::sscanf(text, "L%d", &number) != 1)
        return -2;
    return number;
}

// The item data has to go to the row LB_ADDSTRING reports, because a sorted list box may place the
// text elsewhere than at the end.
int lpick_add(HWND dlg, const char* text, LPARAM data)
{
    int index = int(SendDlgItemMessage(dlg, kLyrPickList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    SendDlgItemMessage(dlg, kLyrPickList, LB_SETITEMDATA, WPARAM(index), data);
    return index;
}

// Fills the list with the optional entries first, then either the non-empty layer sets or the
// marked layers. Preselection applies to layers only; for sets, chosen stays -1.
void lpick_fill(HWND dlg, LpickDialog* d)
{
    LayerPickParams* p = d->params;
    if (p->with_all)
        lpick_add(dlg, msg_status_text(kLpickMsgAll), kLpickEntryAll);
    if (p->with_none)
        lpick_add(dlg, msg_status_text(kLpickMsgNone), kLpickEntryNone);
    int chosen = -1;
    if (p->set_list) {
        SetWindowText(dlg, "Layer Set List");
        char label[96];
        for (LayerSet* s = lyr_set_first_nonempty(dsn_layer_sets(d->app)); s; s = lyr_set_next_nonempty(s)) {
            lyr_set_label(s, label);
            lpick_add(dlg, label, kLpickEntryItem);
        }
    } else {
        char label[64];
        // Only marked layers are listed, so the caller must set the marks before opening the
        // chooser. Marks left from an earlier use would otherwise decide what is offered.
        for (LayerRec* l = lyr_first(d->app->current_list); l; l = lyr_next(l)) {
            if (!lyr_marked(l))
                continue;
            lyr_label_with_type(l, label);
            int index = lpick_add(dlg, label, kLpickEntryItem);
            if (lyr_number(l) == p->preselect)
                chosen = index;
        }
    }
    // A multiple-selection list box does not respond to LB_SETCURSEL. It needs LB_SETSEL, which
    // takes the row in the last argument.
    if (chosen >= 0 && p->multi)
        SendDlgItemMessage(dlg, kLyrPickList, LB_SETSEL, 1, LPARAM(chosen));
    else if (chosen >= 0)
        SendDlgItemMessage(dlg, kLyrPickList, LB_SETCURSEL, WPARAM(chosen), 0);
}

// Multi-select OK: every selected entry's result; -2 for none or no memory.
int lpick_collect(HWND dlg, LayerPickParams* p)
{
    // Results of an earlier collection are freed first, since the pointer is overwritten below.
    lyr_pick_release(p);
    int n = int(SendDlgItemMessage(dlg, kLyrPickList, LB_GETSELCOUNT, 0, 0));
    if (n <= 0)
        return -2;
    auto* rows = static_cast<int*>(mem_alloc(std::uint32_t(n) * sizeof(int)));
    auto* results = static_cast<std::int32_t*>(mem_alloc(std::uint32_t(n) * sizeof(std::int32_t)));
    // Both allocations are tried before the test, so whichever one succeeded has to be given back
    // here.
    if (!rows || !results) {
        if (rows)
            mem_free(rows, std::uint32_t(n) * sizeof(int));
        if (results)
            mem_free(results, std::uint32_t(n) * sizeof(std::int32_t));
        return -2;
    }
    n = int(SendDlgItemMessage(dlg, kLyrPickList, LB_GETSELITEMS, WPARAM(n), reinterpret_cast<LPARAM>(rows)));
    for (int i = 0; i < n; ++i)
        results[i] = lpick_entry_result(dlg, p, rows[i]);
    mem_free(rows, std::uint32_t(n) * sizeof(int));
    // Ownership of the array passes to the params. lyr_pick_release works out the block size from
    // count, so a caller must not alter count before releasing.
    p->results = results;
    p->count = n;
    return n > 0 ? results[0] : -2;
}

// The value given to EndDialog becomes the return value of lyr_pick_dialog. The user slot is still
// null for messages that come before WM_INITDIALOG, hence the test of d.
LRESULT lpick_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LpickDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        lpick_fill(dlg, reinterpret_cast<LpickDialog*>(lp));
        return 1;
    case WM_COMMAND:
        if (!d)
            return 0;
        switch (LOWORD(wp)) {
        case kLyrPickList:
            // In single selection a click on an entry is already the answer and closes the dialog.
            // The preselection made in lpick_fill does not trigger this, because LB_SETCURSEL
            // sends no LBN_SELCHANGE.
            if (HIWORD(wp) == LBN_SELCHANGE && !d->params->multi) {
                int index = int(SendDlgItemMessage(dlg, kLyrPickList, LB_GETCURSEL, 0, 0));
                EndDialog(dlg, index >= 0 ? lpick_entry_result(dlg, d->params, index) : -2);
            }
            return 1;
        case IDOK:
            if (d->params->multi) {
                EndDialog(dlg, lpick_collect(dlg, d->params));
            } else {
                int index = int(SendDlgItemMessage(dlg, kLyrPickList, LB_GETCURSEL, 0, 0));
                EndDialog(dlg, index >= 0 ? lpick_entry_result(dlg, d->params, index) : -2);
            }
            return 1;
        case IDCANCEL:
            EndDialog(dlg, -2);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Appends a decimal digit without overflowing. With value 214748364 a digit 7 still gives
// 2147483647, while a digit 8 lowers the bound to 214748363 and yields INT_MAX. Further digits
// then leave it at INT_MAX.
int lpick_saturated(int value, int digit)
{
    if (value > (INT_MAX - digit) / 10)
        return INT_MAX;
    return value * 10 + digit;
}

// Working state of one lyr_on_off_parse call. The pointers refer to the caller's results, and
// named is indexed by the layer's place in the list, not by its number.
struct LpickNamed {
    ListHead* layers;
    int* first;
    int* missing;
    unsigned char* named;  // one mark per layer position
};

// Marks the layers whose shown number lies in low to high, both included. A reversed range such as
// 7 to 3 matches nothing and is not reported as missing.
void lpick_name_range(LpickNamed& n, int low, int high, bool single)
{
    int position = 0;
    bool any = false;
    for (LayerRec* l = lyr_first(n.layers); l; l = lyr_next(l), ++position) {
        // compared as number + 1 in 64 bits: the text's numbers saturate at
        // INT_MAX
        const long long shown = static_cast<long long>(lyr_number(l)) + 1;
        if (shown < low || shown > high)
            continue;
        any = true;
        n.named[position] = 1;
        // Set only once, so it belongs to the first part of the text that matched: for "5,2" it is
        // the layer shown as 5.
        if (*n.first < 0)
            *n.first = lyr_number(l);
    }
    // Zero can stand for "nothing missing" because a lone 0 in the text is treated as all layers
    // and is not passed here as a single number.
    if (single && !any && *n.missing == 0)
        *n.missing = low;
}

}  // namespace

// ---- the layer chooser ---------------------------------------------------------------

int lyr_pick_dialog(AppState* app, LayerPickParams* params)
{
    if (!app || !params)
        return -2;
    // Cleared before the dialog runs, so after a cancel the caller finds no results and can still
    // call lyr_pick_release.
    params->results = nullptr;
    params->count = 0;
    LpickDialog d{app, params};
    const char* name = params->template_name ? params->template_name
                       : params->multi       ? "LAYERSELECT_MULTI_DLG"
                                             : "LAYERSELECT_DLG";
    // the "all" entry's -1 is also the platform's answer for a missing
    // template; the chooser's templates are always registered
    return int(DialogBoxParam(nullptr, name, params->owner, lpick_proc, reinterpret_cast<LPARAM>(&d)));
}

// Used by the caller when done and by lpick_collect before a new collection. The fields are reset
// after the free, so a repeated call has nothing left to free.
void lyr_pick_release(LayerPickParams* params)
{
    if (params && params->results)
        mem_free(params->results, std::uint32_t(params->count) * sizeof(std::int32_t));
    if (params) {
        params->results = nullptr;
        params->count = 0;
    }
}

int lyr_select_dialog(AppState* app, HWND owner, int with_all, int with_none)
{
    if (!app)
        return -2;
    // Every layer is marked because lpick_fill skips unmarked ones, and another chooser may have
    // narrowed the marks before.
    lyr_mark_all(app->current_list, 1);
    LayerPickParams p{};
    p.with_all = with_all;
    p.with_none = with_none;
    p.preselect = lyr_current_number(app);
    p.owner = owner;
    return lyr_pick_dialog(app, &p);
}

int lyr_select_one(AppState* app, HWND owner)
{
    return lyr_select_dialog(app, owner, 0, 0);
}

// Offers NC layers only, by marking just those. With neither extra entry enabled, a positive
// result is a shown layer number: 8 looks up the layer numbered 7. Cancel gives null.
LayerRec* lyr_pick_nc_layer(AppState* app)
{
    if (!app)
        return nullptr;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        lyr_put_marked(l, lyr_type(l) == kLpickTypeNc ? 1 : 0);
    LayerPickParams p{};
    p.preselect = -1;
    p.owner = app->window ? app->window->main : nullptr;
    int r = lyr_pick_dialog(app, &p);
    return r > 0 ? lyr_find_existing(app->current_list, r - 1) : nullptr;
}

// Returns the chosen set's number. Cancel and unreadable labels, -2 from the chooser, become -1
// here.
int lyr_set_pick_dialog(AppState* app, HWND owner)
{
    LayerPickParams p{};
    p.preselect = -1;
    p.owner = owner;
    p.set_list = 1;
    int r = lyr_pick_dialog(app, &p);
    return r > 0 ? r : -1;
}

// ---- Set Layer and Kill Layer ----------------------------------------------------------

int lyr_on_off_parse(ListHead* layers, const char* text, int* out, int capacity, int* first, int* missing)
{
    int dummy_first = -1;
    int dummy_missing = 0;
    if (!first)
        first = &dummy_first;
    if (!missing)
        missing = &dummy_missing;
    *first = -1;
    *missing = 0;
    const int total = lyr_count(layers);
    if (!text || total <= 0)
        return 0;
    // One byte per layer. Marking first and listing later keeps a layer named twice from being
    // returned twice.
    auto* named = static_cast<unsigned char*>(mem_alloc(std::uint32_t(total)));
    if (!named)
        return 0;
    std::memset(named, 0, std::size_t(total));
    LpickNamed n{layers, first, missing, named};
    int value = 0;
    bool digits = false;
    bool in_range = false;
    int low = 0;
    // Ends the number or range being read and resets for the next one. A lone 0 names every layer,
    // while "0-5" is an ordinary range covering 1 to 5. A range without a second number names
    // nothing, as digits is false by then.
    auto complete = [&]() {
        if (digits) {
            if (in_range)
                lpick_name_range(n, low, value, false);
            else if (value == 0)
                lpick_name_range(n, INT_MIN, INT_MAX, false);
            else
                lpick_name_range(n, value, value, true);
        }
        value = 0;
        digits = false;
        in_range = false;
    };
    const char* p = text;
    // Leading spaces are skipped before counting, so they do not use up the character limit of the
    // loop below.
    while (*p == ' ')
        ++p;
    for (int i = 0; p[i] && i < kLpickOnOffChars; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            value = lpick_saturated(value, c - '0');
            digits = true;
        } else if ((c == '-' || c == ':') && !in_range) {
            if (digits) {
                low = value;
                in_range = true;
            }
            value = 0;
            digits = false;
        } else if (c == ' ' || c == ',') {
            complete();
        }
    }
    // The last number usually has no separator after it, so it is completed here.
    complete();
    // Results come in list order, whatever the order of the text. With layers shown as 1 to 6,
    // "4,2-5" returns the stored numbers 1, 2, 3, 4, and first is 3.
    int position = 0;
    int count = 0;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l), ++position)
        if (named[position] && count < capacity && out)
            out[count++] = lyr_number(l);
    mem_free(named, std::uint32_t(total));
    return count;
}

namespace {

struct LonoffDialog {
    AppState* app;
    int off;
};

// Serves both the Set Layer and the Kill Layer template; the off flag alone tells them apart.
LRESULT lonoff_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LonoffDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        // The same limit the parser applies, and the text buffer below has one more byte for the
        // terminator.
        SendDlgItemMessage(dlg, kLyrOnOffText, EM_LIMITTEXT, kLpickOnOffChars, 0);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return 1;
        }
        if (LOWORD(wp) != IDOK || !d)
            return 0;
        {
            AppState* app = d->app;
            const int off = d->off;
            char text[kLpickOnOffChars + 1] = {};
            GetDlgItemText(dlg, kLyrOnOffText, text, sizeof text);
            const int total = lyr_count(app->current_list);
            // Room for all layers is enough, because the parser returns each layer at most once.
            int* numbers = total > 0 ? static_cast<int*>(mem_alloc(std::uint32_t(total) * sizeof(int))) : nullptr;
            int first = -1;
            int missing = 0;
            int n = numbers ? lyr_on_off_parse(app->current_list, text, numbers, total, &first, &missing) : 0;
            for (int i = 0; i < n; ++i)
                cmd_macro_post(app, kMcLpickEditLayer, numbers[i], kLpickSame, kLpickSame, kLpickSame, off, nullptr);
            // Only when switching on, the first layer named in the text also gets a set-layer
            // command, posted after the edit commands for all named layers.
            if (!off && first >= 0)
                cmd_macro_post(app, kMcLpickSetLayer, first, 0, 0, 0, 0, nullptr);
            if (numbers)
                mem_free(numbers, std::uint32_t(total) * sizeof(int));
            // The number is shown as it was typed. The layers that do exist have had their
            // commands posted by now, and the dialog closes all the same.
            if (!off && missing) {
                char message[64];
                str_format(message, sizeof message, "Non-existent Layer : %d", missing);
                MessageBox(dlg, message, "Layer Set", MB_OK);
            }
            EndDialog(dlg, 1);
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int lyr_on_off_dialog(AppState* app, int off)
{
    if (!app)
        return 0;
    HWND owner = app->window ? app->window->main : nullptr;
    // Reduced to 0 or 1 because the flag is passed on as an argument of the posted macro command.
    LonoffDialog d{app, off ? 1 : 0};
    return int(DialogBoxParam(nullptr, off ? "KILLLAYER_DLG" : "SETLAYER_DLG", owner, lonoff_proc,
                              reinterpret_cast<LPARAM>(&d)));
}

int mc_layer_set(AppState* app)
{
    ui_status_message(app, "LAYER: Set Layer On...");
    return lyr_on_off_dialog(app, 0);
}

int mc_layer_kill(AppState* app)
{
    ui_status_message(app, "LAYER: Set Layer Off...");
    return lyr_on_off_dialog(app, 1);
}
