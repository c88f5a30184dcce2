// Picking: the nearest item round a point and every item in an area, found
// through the data model's pick table and vetted by the selection filter.
#include "frame/frame.h"
#include "edit/edit.h"
#include "model/model.h"

namespace {

// The pointer is kept and the rows are not copied, so a table given to pick_set_table must outlive
// its use.
const PickRow* g_pick_rows;  // null: the model's pick table

const PickRow* rows()
{
    return g_pick_rows ? g_pick_rows : pick_table;
}

bool kind_enabled(SelectionFilter* filter, int kind)
{
    return edit_filter_kind_enabled(nullptr, filter, kind) != 0;
}

// the filter stores 255 when its callback is on
bool accept_on(SelectionFilter* filter)
{
    return filter->accept && filter->accept_enabled != 0;
}

bool accepted(AppState* state, SelectionFilter* filter, ItemRef* ref)
{
    return !accept_on(filter) || filter->accept(state, ref, filter->accept_data) != 0;
}

}  // namespace

void pick_set_table(const PickRow* table)
{
    g_pick_rows = table;
}

// Returns a reference the caller must release or hand to a list, or null when nothing qualifies.
// The walk starts at the row of the filter's cursor_kind and the first accepted find wins, so row
// order decides between kinds.
ItemRef* pick_item_near(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius,
                        SelectionFilter* filter)
{
    if (!filter)
        return nullptr;
    const PickRow* table = rows();
    int count = 0;
    while (table[count].kind != 0)
        ++count;
    int start = 0;
    int current = filter->cursor_kind;
    if (current) {
        for (int i = 0; i < count; ++i)
            if (table[i].kind == current) {
                start = i;
                break;
            }
    }
    std::int32_t minx = x - radius, maxy = y + radius, maxx = x + radius, miny = y - radius;
    // Wrapping covers the whole table from any start: with 5 rows and the cursor kind at row 3,
    // the visits are 3, 4, 0, 1, 2. A cursor kind missing from the table leaves start at 0. An
    // empty table gives no visits, so the modulo below is never taken with 0.
    int visits = current ? count : count - start;
    for (int v = 0; v < visits; ++v) {
        const PickRow& row = table[(start + v) % count];
        if (!kind_enabled(filter, row.kind)) {
            // The remembered kind is no longer enabled, so it is forgotten and later picks begin
            // at the first row. start was taken beforehand, so this walk goes on undisturbed.
            if (row.kind == filter->cursor_kind) {
                edit_filter_range_reset(filter);
                filter->cursor_kind = 0;
            }
            continue;
        }
        if (!row.find)
            continue;
        ItemRef* ref = row.find(state, minx, maxy, maxx, miny, filter);
        if (!ref)
            continue;
        if (accepted(state, filter, ref))
            return ref;
        // A refused find does not end the search; the next row gets its turn.
        ref_release(ref);
    }
    return nullptr;
}

// Returns a new list that the caller must release together with its head, or null when there is no
// filter or nothing was found.
ListHead* pick_items_collect(AppState* state, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                             int crossing, int outside, SelectionFilter* filter)
{
    if (!filter)
        return nullptr;
    ListHead* list = lst_new_head();
    if (!list)
        return nullptr;
    int count = 0;
    // the pads without nets and those with nets both wanted: one walk of
    // the pads for both rows, the second row's kept until its turn
    const PickRow* net_pads_row = nullptr;
    ListHead net_pads{nullptr, nullptr, 0};
    int net_pads_count = 0;
    for (const PickRow* row = rows(); row->kind != 0; ++row) {
        if (!kind_enabled(filter, row->kind) || !row->collect)
            continue;
        // The pads gathered earlier join the list and the count only here, which keeps the result
        // in table order.
        if (row == net_pads_row) {
            ref_list_append_list(&net_pads, list);
            count += net_pads_count;
            continue;
        }
        // The joint walk is used only when the later row is enabled too; otherwise this row
        // collects for itself.
        if (!net_pads_row) {
            const PickRow* later = pick_net_pads_row_after(row);
            if (later && kind_enabled(filter, later->kind)) {
                net_pads_row = later;
                count += pick_collect_pads_both(state, a1, a2, a3, a4, outside, filter, list, &net_pads,
                                                &net_pads_count);
                continue;
            }
        }
        count += row->collect(state, a1, a2, a3, a4, crossing, outside, filter, list);
    }
    if (accept_on(filter)) {
        for (auto* ref = static_cast<ItemRef*>(list->first); ref;) {
            // Read before ref is unlinked and released, after which it can no longer be followed.
            ItemRef* next = ref->next;
            if (!accepted(state, filter, ref)) {
                ref_list_remove(list, ref);
                ref_release(ref);
                if (count > 0)
                    --count;
            }
            ref = next;
        }
    }
    // Also reached when the callback refused everything, so callers test for null and need no
    // check for an empty list.
    if (count <= 0) {
        ref_release_list(list);
        lst_free_head(list);
        return nullptr;
    }
    return list;
}

ListHead* pick_items_in_area(AppState* state, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                             int crossing, SelectionFilter* filter)
{
    return pick_items_collect(state, a1, a2, a3, a4, crossing, 0, filter);
}

// Returns 1 when an item was added or marked for dropping, 0 when nothing was found or the append
// failed. After a successful append the reference belongs to selection.
int pick_toggle(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius, int snap, int highlight,
                SelectionFilter* filter, ListHead* selection)
{
    if (!selection)
        return 0;
    ItemRef* ref = pick_item_near(state, x, y, radius, filter);
    if (!ref)
        return 0;
    if (snap)
        pick_snap_cursor_to_ref(state, x, y, radius, ref);
    // The item is already selected: its entry is marked but not unlinked here, and the fresh
    // second reference is released.
    if (ItemRef* held = ref_list_find(selection, ref)) {
        ref_mark_drop(held);
        ref_release(ref);
        return 1;
    }
    if (!ref_list_append(selection, ref)) {
        ref_release(ref);
        return 0;
    }
    if (highlight)
        ref_highlight(ref);
    return 1;
}

int pick_toggle_near(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius, int snap,
                     SelectionFilter* filter, ListHead* selection)
{
    return pick_toggle(state, x, y, radius, snap, 1, filter, selection);
}

int pick_add_area(AppState* state, std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, int crossing,
                  SelectionFilter* filter, ListHead* selection)
{
    if (!selection)
        return 0;
    ListHead* found = pick_items_collect(state, a1, a2, a3, a4, crossing, 0, filter);
    if (!found)
        return 0;
    // Done before the move, while the new references can still be walked apart from those already
    // selected.
    for (auto* ref = static_cast<ItemRef*>(found->first); ref; ref = ref->next)
        ref_highlight(ref);
    int moved = ref_list_append_list(found, selection);
    // If nothing moved, the references still belong to found and are released with it.
    if (!moved)
        ref_release_list(found);
    lst_free_head(found);
    return moved ? 1 : 0;
}

int pick_snap_point_near(AppState* state, std::int32_t x, std::int32_t y, std::int32_t radius,
                         SelectionFilter* filter, DbPoint* point)
{
    ItemRef* ref = pick_item_near(state, x, y, radius, filter);
    if (!ref)
        return 0;
    int answer = pick_hit_point(state, x, y, radius, ref, point);
    ref_release(ref);
    return answer != 1;
}
