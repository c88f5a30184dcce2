// The scroll-bar registry of dialogs that scroll themselves: one ScrollBarRec
// per bar with its position, page and total; the range is always
// 0..max(total - page, 0) and the bar is enabled exactly when total > page.
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

// Kinds 0 and 1 are the dialog's own horizontal and vertical bars, kind 2 a scroll-bar control.
// The result has to fit r->bar, which registration sets to the dialog for the first two and to the
// control for the third.
int which_bar(const ScrollBarRec* r)
{
    return r->bar_kind == 2 ? SB_CTL : (r->bar_kind == 1 ? SB_VERT : SB_HORZ);
}

void set_range(ScrollBarRec* r, BOOL redraw)
{
    // With total 50 and page 20 the range is 0..30. With total 10 and page 20 the difference is
    // -10, so the range collapses to 0..0.
    int top = r->total - r->page;
    SetScrollRange(r->bar, which_bar(r), 0, top > 0 ? top : 0, redraw);
}

void enable_bar(ScrollBarRec* r)
{
    bool on = r->total - r->page > 0;
    // A control is a window and is enabled as one. The dialog's own bars have no window handle of
    // their own and need EnableScrollBar with the bar's code.
    if (r->bar_kind == 2)
        EnableWindow(r->bar, on);
    else
        EnableScrollBar(r->bar, UINT(which_bar(r)), on ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void notify(ScrollBarRec* r, int which)
{
    if (r->callback)
        r->callback(r->dialog, r->user, which, r->position, r->page);
}

ScrollBarRec* find_id(ScrollBarList* list, int id)
{
    // A null list behaves like an empty one. If two records share an id, the one registered first
    // is found.
    for (ScrollBarRec* r = list ? list->first : nullptr; r; r = r->next)
        if (r->control_id == id)
            return r;
    return nullptr;
}

// Applies a scroll code; 1 when the position moved.
int apply_code(ScrollBarRec* r, int code, int thumb)
{
    int pos = r->position;
    switch (code) {
    case SB_LINEUP:
        if (pos >= 1)
            pos -= 1;
        break;
    case SB_LINEDOWN:
        if (pos + r->page < r->total)
            pos += 1;
        break;
    case SB_PAGEUP:
        if (pos >= 1)
            pos = pos - r->page < 0 ? 0 : pos - r->page;
        break;
    case SB_PAGEDOWN:
        if (pos + r->page < r->total) {
            // With total 50, page 20 and position 25, the step gives 45. Since 45 + 20 passes 50,
            // the position is pulled back to 30, the end of the range.
            pos += r->page;
            if (pos + r->page >= r->total)
                pos = r->total - r->page;
            if (pos < 0)
                pos = 0;
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Tracking is handled like the final drop, so the callback also runs while the thumb is
        // being dragged.
        pos = thumb;
        break;
    default:
        break;
    }
    // The flag is written on both outcomes, so it describes the latest scroll code and not just
    // the last real move.
    r->changed = pos != r->position;
    if (!r->changed)
        return 0;
    r->position = pos;
    SetScrollPos(r->bar, which_bar(r), pos, TRUE);
    return 1;
}

}  // namespace

int ui_scroll_register(ScrollBarList* list, HWND dialog, int id, int bar_kind, int position, int page, int total,
                       void* user, ScrollCallback callback)
{
    if (!list)
        return 0;
    // The list owns the record until ui_scroll_free_all releases it with the same size.
    auto* r = static_cast<ScrollBarRec*>(mem_alloc(sizeof(ScrollBarRec)));
    if (!r)
        return 0;
    *r = ScrollBarRec{nullptr, dialog, bar_kind == 2 ? GetDlgItem(dialog, id) : dialog, id, bar_kind, position, page,
                      total, user, callback, 0};
    if (list->first)
        list->last->next = r;
    else
        list->first = r;
    list->last = r;
    // The range must be set before the position, because Windows limits a scroll position to the
    // range in force.
    set_range(r, FALSE);
    SetScrollPos(r->bar, which_bar(r), position, TRUE);
    enable_bar(r);
    // The callback already runs once during registration, so whatever user points to must be ready
    // before this call.
    notify(r, bar_kind);
    return 1;
}

int ui_scroll_apply(ScrollBarList* list, HWND dialog, UINT message, HWND bar, int code, int thumb)
{
    ScrollBarRec* r = list ? list->first : nullptr;
    // A control is identified by its handle alone. The dialog's two own bars share the dialog
    // handle, so the message decides between kind 1 and kind 0.
    for (; r; r = r->next)
        if (r->bar == bar && (bar != dialog || r->bar_kind == (message == WM_VSCROLL ? 1 : 0)))
            break;
    if (!r || !apply_code(r, code, thumb))
        return 0;
    int which = r->bar_kind == 2 ? 2 : (message == WM_VSCROLL ? 1 : 0);
    notify(r, which);
    return 1;
}

int ui_scroll_message(ScrollBarList* list, HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    if (message != WM_HSCROLL && message != WM_VSCROLL)
        return 0;
    // Windows passes a control's handle in lParam and zero for a window's own bar.
    HWND bar = lp ? reinterpret_cast<HWND>(lp) : dialog;
    return ui_scroll_apply(list, dialog, message, bar, LOWORD(wp), HIWORD(wp));
}

int ui_scroll_pos(ScrollBarList* list, int id)
{
    ScrollBarRec* r = find_id(list, id);
    return r ? r->position : -1;
}

int ui_scroll_set_pos(ScrollBarList* list, int id, int position)
{
    ScrollBarRec* r = find_id(list, id);
    if (!r)
        return position;
    int pos = position < 0 ? 0 : position;
    // With total 50 and page 20, a request for 40 becomes 30. When the page exceeds the total the
    // difference is negative, and the next test brings it to 0.
    if (pos + r->page >= r->total)
        pos = r->total - r->page;
    if (pos < 0)
        pos = 0;
    r->position = pos;
    SetScrollPos(r->bar, which_bar(r), pos, TRUE);
    // Unlike a scroll message, this notifies even if the position did not change. The return value
    // is the requested position, not the limited one.
    notify(r, r->bar_kind);
    return position;
}

void ui_scroll_grow(ScrollBarList* list, int id, int amount)
{
    ScrollBarRec* r = find_id(list, id);
    if (!r)
        return;
    r->total += amount;
    set_range(r, TRUE);
    enable_bar(r);
    notify(r, r->bar_kind);
}

void ui_scroll_shrink(ScrollBarList* list, int id, int amount)
{
    ScrollBarRec* r = find_id(list, id);
    if (!r)
        return;
    // The total stops at zero: shrinking 5 by 8 leaves 0, which also disables the bar for any page
    // size of zero or more.
    r->total = r->total - amount < 0 ? 0 : r->total - amount;
    set_range(r, TRUE);
    enable_bar(r);
    notify(r, r->bar_kind);
}

void ui_scroll_free_all(ScrollBarList* list)
{
    if (!list)
        return;
    ScrollBarRec* r = list->first;
    while (r) {
        // The link is read before the record is freed, since r must not be touched afterwards.
        ScrollBarRec* next = r->next;
        mem_free(r, sizeof(ScrollBarRec));
        r = next;
    }
    // Clearing both ends leaves an empty list that can take new registrations.
    list->first = nullptr;
    list->last = nullptr;
}
