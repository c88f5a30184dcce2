// The Reorder Layers dialog: the layers of the current list as an order
// list the user rearranges by picking an entry and clicking where it goes,
// or by giving it a new number; OK records the final order as reorder macro
// commands. Also the auto-scroll timer and its start-delay dialog, and the
// Change Layer Number dialog.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"

#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kMcLshfRenumber = 10412;
constexpr int kMcLshfInit = 10911;
constexpr int kMcLshfPosition = 10912;
constexpr int kMcLshfApply = 10913;
constexpr UINT_PTR kLshfTimer = 1;
constexpr UINT kLshfTickMs = 25;
constexpr int kLshfDefaultDelay = 17;
constexpr const char* kLshfDelayKey = "LayerReorderScrollDelay";

// State of one Reorder Layers dialog, held on the stack of lyr_reorder_command and shared with the
// delay dialog. The entry list belongs to it, built by lshf_build and freed by lshf_free. The
// layers are not changed through it; only new numbers and list order are edited.
struct LshfDialog {
    AppState* app;
    LayerOrderEntry* first;
    int count;
    // Points into the list, null when no move is under way. Code that clears or sets it must call
    // lshf_refresh so that the buttons follow.
    LayerOrderEntry* picked;
    int mark_row;        // row the drop mark is drawn at, -1 none
    ScrollBarList scroll;
    HFONT heading_font;
    // auto-scroll
    int timer_on;
    int delay;           // start delay in ticks
    int ticks;
    int steps;           // rows scrolled so far
    // Ticks since the last row step, compared in lshf_tick with the current step interval.
    int sub;
    int direction;       // -1 up, 1 down
};

// Entries from a parsed number text, saturated to the int range.
long long lshf_parse_int(const char* text, bool* ok)
{
    // strtoll itself stops at the limits of long long, so even a very long number ends at the int
    // limits below. Text after the digits is ignored: "12abc" gives 12. Without digits, ok is
    // false.
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    *ok = end != text;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return v;
}

// The stored value is in timer ticks. The default of 17 ticks is 425 ms; it is used when the key
// is absent and again when the stored text is not a number.
int lshf_read_delay()
{
    char text[32];
    str_format(text, sizeof text, "%d", kLshfDefaultDelay);
    char value[32] = {};
    ini_read("Preferences", kLshfDelayKey, text, value, sizeof value);
    bool ok = false;
    const long long v = lshf_parse_int(value, &ok);
    return ok ? int(v) : kLshfDefaultDelay;
}

// Seconds to timer ticks, rounded, saturated to the int range.
int lshf_seconds_to_ticks(double seconds)
{
    // For example 0.425 seconds is 425 ms, or 17 ticks of 25 ms.
    const double ticks = std::round(seconds * 1000.0 / double(kLshfTickMs));
    // False only for NaN, which "%lf" can read from the text. Converting NaN or an out-of-range
    // value to int is undefined, so these cases are settled before the cast.
    if (!(ticks == ticks))
        return 0;
    if (ticks >= double(INT_MAX))
        return INT_MAX;
    if (ticks <= double(INT_MIN))
        return INT_MIN;
    return int(ticks);
}

void lshf_free(LshfDialog* d)
{
    LayerOrderEntry* e = d->first;
    while (e) {
        // The link is read before the entry is freed.
        LayerOrderEntry* next = e->next;
        mem_free(e, sizeof(LayerOrderEntry));
        e = next;
    }
    d->first = nullptr;
    d->count = 0;
}

void lshf_build(LshfDialog* d, ListHead* layers)
{
    // Appending through a pointer to the last link keeps the layers in their current order without
    // walking the list for each one.
    LayerOrderEntry** tail = &d->first;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        auto* e = static_cast<LayerOrderEntry*>(mem_alloc_or_die(sizeof(LayerOrderEntry)));
        std::memset(static_cast<void*>(e), 0, sizeof(LayerOrderEntry));
        e->layer = l;
        // Stored numbers start at 0; the dialog shows and accepts them plus 1.
        e->new_number = lyr_number(l);
        e->position = INT_MAX;
        *tail = e;
        tail = &e->next;
        ++d->count;
    }
}

// Null past the end as well as for a negative index. lshf_left_click relies on the first case,
// where null means "append at the end".
LayerOrderEntry* lshf_nth(LshfDialog* d, int index)
{
    LayerOrderEntry* e = d->first;
    for (int i = 0; e && i < index; ++i)
        e = e->next;
    return index < 0 ? nullptr : e;
}

LayerOrderEntry* lshf_prev(LshfDialog* d, LayerOrderEntry* of)
{
    LayerOrderEntry* prev = nullptr;
    for (LayerOrderEntry* e = d->first; e && e != of; e = e->next)
        prev = e;
    return prev;
}

// The entry must be in the list. It is only detached, not freed, and the caller has to insert it
// again or it is lost to lshf_free.
void lshf_unlink(LshfDialog* d, LayerOrderEntry* e)
{
    LayerOrderEntry* prev = lshf_prev(d, e);
    if (prev)
        prev->next = e->next;
    else
        d->first = e->next;
    e->next = nullptr;
}

// In front of before; at the end for none.
void lshf_insert_before(LshfDialog* d, LayerOrderEntry* e, LayerOrderEntry* before)
{
    // Walking over links rather than entries lets the head and the end be handled by the same two
    // assignments.
    LayerOrderEntry** at = &d->first;
    while (*at && *at != before)
        at = &(*at)->next;
    e->next = *at;
    *at = e;
}

// Each entry after e whose number is not above its predecessor's gets the
// predecessor's number + 1, until one already is above.
void lshf_bump_following(LayerOrderEntry* e)
{
    // Starting at the second entry of 0, 1, 1, 2, 5, the following ones become 2 and 3, and the 5
    // stops the loop. Stopping early keeps gaps further down the list.
    for (; e && e->next; e = e->next) {
        if (e->next->new_number > e->new_number)
            break;
        e->next->new_number = e->new_number + 1;
    }
}

// The numbers mended around an entry just moved.
void lshf_mend(LshfDialog* d, LayerOrderEntry* moved)
{
    // Moving the 2 in 0, 1, 2, 3 in front of the 1 gives 0, 2, 1, 3. The 2 does not fit between 0
    // and 1 and becomes 1, the old 1 is bumped to 2, and 3 stays. An entry that becomes first gets
    // 0.
    LayerOrderEntry* prev = lshf_prev(d, moved);
    if (!prev) {
        moved->new_number = 0;
    } else {
        // A number that already fits is kept, so dropping an entry back in its old place after
        // another entry does not close a gap.
        const bool between = moved->new_number > prev->new_number &&
                             (!moved->next || moved->new_number < moved->next->new_number);
        if (!between)
            moved->new_number = prev->new_number + 1;
    }
    lshf_bump_following(moved);
}

int lshf_first_row(LshfDialog* d)
{
    const int pos = ui_scroll_pos(&d->scroll, kLshfScroll);
    return pos < 0 ? 0 : pos;
}

// The list area in the dialog's client coordinates.
RECT lshf_list_rect(HWND dlg)
{
    // The dialog paints the rows and receives the mouse itself, so the control's screen rectangle
    // is converted to the dialog's client coordinates. Painting and hit testing both use this
    // result and must stay in step.
    RECT r{};
    HWND list = GetDlgItem(dlg, kLshfList);
    GetWindowRect(list, &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ScreenToClient(dlg, &corners[0]);
    ScreenToClient(dlg, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

int lshf_row_height(const RECT& r)
{
    const int h = (r.bottom - r.top) / kLshfRows;
    // At least 1, because the mouse code divides by this height.
    return h > 0 ? h : 1;
}

// While an entry is picked, OK, Cancel and Renumber are disabled, so the dialog cannot be accepted
// in the middle of a move. Only Change Number, which needs a picked entry, is enabled.
void lshf_enable(HWND dlg, LshfDialog* d)
{
    const BOOL picked = d->picked ? TRUE : FALSE;
    EnableWindow(GetDlgItem(dlg, kLshfChangeNumber), picked);
    EnableWindow(GetDlgItem(dlg, kLshfRenumber), !picked);
    EnableWindow(GetDlgItem(dlg, IDOK), !picked);
    EnableWindow(GetDlgItem(dlg, IDCANCEL), !picked);
}

// To be called after any change to the list, the pick or the scroll position. It repaints the list
// area and brings the buttons up to date.
void lshf_refresh(HWND dlg, LshfDialog* d)
{
    RECT r = lshf_list_rect(dlg);
    InvalidateRect(dlg, &r, TRUE);
    lshf_enable(dlg, d);
}

void lshf_paint(HWND dlg, LshfDialog* d)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(dlg, &ps);
    if (!dc)
        return;
    const RECT area = lshf_list_rect(dlg);
    const int h = lshf_row_height(area);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &area, face);
    DeleteObject(face);
    SetBkMode(dc, TRANSPARENT);
    const int width = area.right - area.left;
    // Drawing starts at the scrolled position. lshf_left_click adds the same first row to the
    // clicked one, so what is seen is what gets picked.
    LayerOrderEntry* e = lshf_nth(d, lshf_first_row(d));
    for (int row = 0; row < kLshfRows && e; ++row, e = e->next) {
        RECT cell{area.left, area.top + row * h, area.right, area.top + (row + 1) * h};
        if (e == d->picked) {
            HBRUSH hi = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &cell, hi);
            DeleteObject(hi);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        char number[16];
        str_format(number, sizeof number, "%d", e->new_number + 1);
        TextOut(dc, cell.left + 2, cell.top, number, str_length(number));
        const char* name = lyr_name(e->layer);
        TextOut(dc, cell.left + width / 8, cell.top, name, str_length(name));
        const char* type = lyr_type_of_layer_name(e->layer);
        TextOut(dc, cell.left + width * 5 / 8, cell.top, type, str_length(type));
    }
    // The mark is the top edge of its row, since a drop puts the entry in front of the row
    // clicked.
    if (d->picked && d->mark_row >= 0) {
        const int y = area.top + d->mark_row * h;
        HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, area.left, y, nullptr);
        LineTo(dc, area.right, y);
        // The former pen goes back into the device context before EndPaint releases it.
        SelectObject(dc, old);
    }
    EndPaint(dlg, &ps);
}

void lshf_timer_stop(HWND dlg, LshfDialog* d)
{
    if (d->timer_on)
        KillTimer(dlg, kLshfTimer);
    d->timer_on = 0;
}

// Called for every mouse move above or below the list. A running timer only takes the new
// direction; its counters are kept, otherwise moving the mouse would restart the delay over and
// over.
void lshf_timer_start(HWND dlg, LshfDialog* d, int direction)
{
    d->direction = direction;
    if (d->timer_on)
        return;
    d->ticks = 0;
    d->steps = 0;
    d->sub = 0;
    // If SetTimer fails, timer_on stays 0 and the next mouse move tries again.
    d->timer_on = SetTimer(dlg, kLshfTimer, kLshfTickMs, nullptr) ? 1 : 0;
}

// One 25 ms tick: the start delay, then one row every 8 ticks for the first
// 10 rows, every 4 up to row 25, every tick after that.
void lshf_tick(HWND dlg, LshfDialog* d)
{
    if (d->ticks < d->delay) {
        ++d->ticks;
        return;
    }
    // With 25 ms ticks that is a row every 200 ms at first, then every 100 ms, then every 25 ms. A
    // new start of the timer begins slowly again.
    const int every = d->steps < 10 ? 8 : d->steps < 25 ? 4 : 1;
    if (++d->sub < every)
        return;
    d->sub = 0;
    ++d->steps;
    const int first = lshf_first_row(d);
    // The highest first row that still fills the list, or 0 when all layers fit.
    const int last = d->count - kLshfRows > 0 ? d->count - kLshfRows : 0;
    int next = first + d->direction;
    next = next < 0 ? 0 : next > last ? last : next;
    // At either end of the list the clamped position does not change, so there is no needless
    // repaint.
    if (next != first) {
        ui_scroll_set_pos(&d->scroll, kLshfScroll, next);
        lshf_refresh(dlg, d);
    }
}

// Has an effect only while an entry is picked. Above or below the list it scrolls, inside the list
// it moves the drop mark, and outside the client area sideways it stops the timer.
void lshf_mouse_move(HWND dlg, LshfDialog* d, int x, int y)
{
    if (!d->picked) {
        lshf_timer_stop(dlg, d);
        return;
    }
    const RECT area = lshf_list_rect(dlg);
    RECT client{};
    GetClientRect(dlg, &client);
    if (x < client.left || x >= client.right) {
        lshf_timer_stop(dlg, d);
        return;
    }
    if (y < area.top) {
        lshf_timer_start(dlg, d, -1);
    } else if (y >= area.bottom) {
        lshf_timer_start(dlg, d, 1);
    } else {
        lshf_timer_stop(dlg, d);
        d->mark_row = (y - area.top) / lshf_row_height(area);
        InvalidateRect(dlg, &area, TRUE);
    }
}

// The first click picks an entry, the second drops it in front of the entry clicked. Below the
// last entry, at is null: a first click there picks nothing, a second one moves the picked entry
// to the end.
void lshf_left_click(HWND dlg, LshfDialog* d, int x, int y)
{
    const RECT area = lshf_list_rect(dlg);
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
        return;
    const int index = lshf_first_row(d) + (y - area.top) / lshf_row_height(area);
    LayerOrderEntry* at = lshf_nth(d, index);
    if (!d->picked) {
        d->picked = at;
        d->mark_row = -1;
        lshf_refresh(dlg, d);
        return;
    }
    LayerOrderEntry* moved = d->picked;
    d->picked = nullptr;
    lshf_timer_stop(dlg, d);
    // Dropping an entry on itself just ends the move and leaves its number alone.
    if (at != moved) {
        lshf_unlink(d, moved);
        lshf_insert_before(d, moved, at);
        lshf_mend(d, moved);
    }
    lshf_refresh(dlg, d);
}

LRESULT lshf_delay_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LshfDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        d = reinterpret_cast<LshfDialog*>(lp);
        char text[64];
        // Ticks are shown as seconds: the default 17 appears as 0.4250.
        str_format(text, sizeof text, "%0.4lf", double(d->delay) * double(kLshfTickMs) / 1000.0);
        SetDlgItemText(dlg, kLshfDelayText, text);
        return 1;
    }
    case WM_COMMAND:
        if (!d)
            return 0;
        if (LOWORD(wp) == IDOK) {
            char text[64] = {};
            GetDlgItemText(dlg, kLshfDelayText, text, sizeof text);
            double seconds = 0;
            // Text that is not a number leaves the delay as it was, and the dialog still closes.
            if (std::sscanf(text, "%lf", &seconds) == 1) {
                d->delay = lshf_seconds_to_ticks(seconds);
                char value[32];
                str_format(value, sizeof value, "%d", d->delay);
                // Saved in ticks, the unit lshf_read_delay expects, and already in force for the
                // open dialog through d.
                ini_write("Preferences", kLshfDelayKey, value);
            }
            EndDialog(dlg, 1);
            return 1;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Passes numbers between lshf_change_number and its dialog. old_number is a stored number, counted
// from 0, while chosen is counted from 1.
struct LshfNumber {
    int old_number;
    int chosen;  // number + 1 typed
};

LRESULT lshf_number_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* n = reinterpret_cast<LshfNumber*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        n = reinterpret_cast<LshfNumber*>(lp);
        char text[32];
        str_format(text, sizeof text, "%d", n->old_number + 1);
        SetDlgItemText(dlg, kLshfOldNumber, text);
        SetDlgItemText(dlg, kLshfNewNumber, text);
        return 1;
    }
    case WM_COMMAND:
        if (!n)
            return 0;
        if (LOWORD(wp) == IDOK) {
            char text[64] = {};
            GetDlgItemText(dlg, kLshfNewNumber, text, sizeof text);
            bool ok = false;
            const long long v = lshf_parse_int(text, &ok);
            // Returning without EndDialog keeps the dialog open for another try. The bounds are
            // those of the shown number, hence 1 and kLayerNumberMax + 1.
            if (!ok || v < 1 || v > kLayerNumberMax + 1)
                return 1;
            n->chosen = int(v);
            EndDialog(dlg, 1);
            return 1;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void lshf_change_number(HWND dlg, LshfDialog* d)
{
    LayerOrderEntry* e = d->picked;
    if (!e)
        return;
    LshfNumber n{e->new_number, 0};
    if (DialogBoxParam(nullptr, "CHGNUMBERDLG", dlg, lshf_number_proc, reinterpret_cast<LPARAM>(&n)) != 1)
        return;
    const int number = n.chosen - 1;
    // A number held by another entry is refused, and the entry stays picked. Its own present
    // number is accepted.
    for (LayerOrderEntry* o = d->first; o; o = o->next) {
        if (o != e && o->new_number == number) {
            MessageBox(dlg, "You have selected an invalid number", "Error", MB_OK);
            return;
        }
    }
    d->picked = nullptr;
    lshf_unlink(d, e);
    e->new_number = number;
    // The entry moves to the place its number calls for. Giving the 1 in 0, 1, 2, 3 the number 7
    // leaves the order 0, 2, 3, 7, gap included.
    LayerOrderEntry* before = d->first;
    while (before && before->new_number < number)
        before = before->next;
    lshf_insert_before(d, e, before);
    lshf_bump_following(e);
    lshf_refresh(dlg, d);
}

// Closes all gaps but keeps the order: 0, 4, 9 becomes 0, 1, 2.
void lshf_renumber(HWND dlg, LshfDialog* d)
{
    int number = 0;
    for (LayerOrderEntry* e = d->first; e; e = e->next)
        e->new_number = number++;
    mac_record_comment(d->app, kMcLshfRenumber, 0, 0, 0, 0, 0, nullptr);
    lshf_refresh(dlg, d);
}

void lshf_scrolled(HWND dlg, void* user, int, int, int)
{
    if (user)
        lshf_refresh(dlg, static_cast<LshfDialog*>(user));
}

void lshf_init(HWND dlg, LshfDialog* d)
{
    d->heading_font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    for (int id : {kLshfHeadName, kLshfHeadType})
        SendDlgItemMessage(dlg, id, WM_SETFONT, reinterpret_cast<WPARAM>(d->heading_font), 0);
    // The state starts zeroed, and row 0 would be a real mark position.
    d->mark_row = -1;
    ui_scroll_register(&d->scroll, dlg, kLshfScroll, 2, 0, kLshfRows, d->count, d, lshf_scrolled);
    lshf_enable(dlg, d);
}

LRESULT lshf_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* d = reinterpret_cast<LshfDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    // Handled ahead of the null test, because this message is the one that stores d.
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        lshf_init(dlg, reinterpret_cast<LshfDialog*>(lp));
        return 1;
    }
    if (!d)
        return 0;
    // Taken from lp for all messages, but meaningful only in the mouse cases.
    const int x = GET_X_LPARAM(lp);
    const int y = GET_Y_LPARAM(lp);
    switch (msg) {
    case WM_PAINT:
        lshf_paint(dlg, d);
        return 1;
    case WM_VSCROLL:
        return ui_scroll_message(&d->scroll, dlg, msg, wp, lp);
    case WM_LBUTTONDOWN:
        lshf_left_click(dlg, d, x, y);
        return 1;
    case WM_MOUSEMOVE:
        lshf_mouse_move(dlg, d, x, y);
        return 1;
    // With an entry picked, a right click abandons the move, which is needed because Cancel is
    // disabled then. Otherwise a right click outside the list opens the start-delay dialog.
    case WM_RBUTTONDOWN: {
        if (d->picked) {
            d->picked = nullptr;
            lshf_timer_stop(dlg, d);
            lshf_refresh(dlg, d);
            return 1;
        }
        const RECT area = lshf_list_rect(dlg);
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
            DialogBoxParam(nullptr, "LYRSCROLLDLG", dlg, lshf_delay_proc, reinterpret_cast<LPARAM>(d));
        return 1;
    }
    case WM_TIMER:
        if (wp == kLshfTimer)
            lshf_tick(dlg, d);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kLshfRenumber:
            lshf_renumber(dlg, d);
            return 1;
        case kLshfChangeNumber:
            lshf_change_number(dlg, d);
            return 1;
        case IDOK:
            lshf_timer_stop(dlg, d);
            EndDialog(dlg, 1);
            return 1;
        case IDCANCEL:
            lshf_timer_stop(dlg, d);
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    case WM_DESTROY:
        lshf_timer_stop(dlg, d);
        ui_scroll_free_all(&d->scroll);
        if (d->heading_font)
            DeleteObject(d->heading_font);
        d->heading_font = nullptr;
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int lyr_reorder_command(AppState* app)
{
    if (!app)
        return 0;
    // Refuses to run while a different command is active. No command, or one with id 0, is no
    // obstacle.
    if (app->command && app->command->id && app->command->id != kLyrReorderCommand)
        return 0;
    ui_status_message(app, "Reorder Layers");
    LshfDialog d{};
    d.app = app;
    d.delay = lshf_read_delay();
    lshf_build(&d, app->current_list);
    HWND owner = app->window ? app->window->main : nullptr;
    const auto result = DialogBoxParam(nullptr, "LYRSHFLDLG", owner, lshf_proc, reinterpret_cast<LPARAM>(&d));
    if (result == 1) {
        // The commands form one sequence: init, one position command per layer, apply. Each
        // position command carries the place, the layer's present number and its new number, and
        // unchanged layers are sent too. Swapping two layers sends 0, 1, 0 and then 1, 0, 1.
        cmd_macro_post(app, kMcLshfInit, 0, 0, 0, 0, 0, nullptr);
        int position = 0;
        for (LayerOrderEntry* e = d.first; e; e = e->next)
            cmd_macro_post(app, kMcLshfPosition, position++, lyr_number(e->layer), e->new_number, 0, 0, nullptr);
        cmd_macro_post(app, kMcLshfApply, 0, 0, 0, 0, 0, nullptr);
    }
    // Runs after WM_DESTROY has done the same, and also covers a dialog that could not be created.
    ui_scroll_free_all(&d.scroll);
    lshf_free(&d);
    if (app->command)
        app->command->done = 1;
    return 1;
}

int cmd_edit_layers_reorder(AppState* app)
{
    return lyr_reorder_command(app);
}

// Gives a client point inside a row, halfway down it, and returns the row height. The row counts
// from the top of the visible list, not from the first layer. With the top at 40 and a height of
// 16, row 2 gives y = 80.
int lyr_reorder_row_point(plat::HWND dialog, int row, int* x, int* y)
{
    const RECT area = lshf_list_rect(dialog);
    const int h = lshf_row_height(area);
    *x = area.left + 4;
    *y = area.top + row * h + h / 2;
    return h;
}
