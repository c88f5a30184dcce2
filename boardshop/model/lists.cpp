// List heads of the data model and the shared accessor helpers: allocation of
// the counted and two-field heads, the flag-byte helpers, the point delta and
// the two trivial operations. Records link themselves (records.h).
#include <cstdint>

#include "frame/frame.h"
#include "model/records.h"

namespace {

ListHead* head_zeroed(void* block)
{
    auto* head = static_cast<ListHead*>(block);
    if (head) {
        head->first = nullptr;
        head->last = nullptr;
        head->count = 0;
    }
    return head;
}

}  // namespace

ListHead* lst_new_counted()
{
    return head_zeroed(mem_alloc_or_die(sizeof(ListHead)));
}

ListHead* lst_new_head()
{
    return head_zeroed(mem_alloc(sizeof(ListHead)));
}

ListHead* lst_new_or_die_b()
{
    return lst_new_or_die();
}

ListHead* lst_new()
{
    return head_zeroed(mem_alloc(sizeof(ListHead)));
}

ListHead* lst_new_unchecked()
{
    return head_zeroed(mem_alloc(sizeof(ListHead)));
}

void lst_free_head(ListHead* head)
{
    if (head)
        mem_free(head, sizeof(ListHead));
}

ListHead* lst_free_if_empty(ListHead* head)
{
    if (!head || head->first)
        return head;
    lst_free_head(head);
    return nullptr;
}

int lst_delete_all(AppState* app, ListHead* list)
{
    return itm_list_delete_all(app, list, 1);
}

int lst_free_records(ListHead* list)
{
    return att_list_clear(list);
}

std::uint8_t rec_flag_set_high(std::uint8_t flags)
{
    return std::uint8_t(flags | 0x80);
}

std::uint8_t rec_flag_low7(std::uint8_t flags)
{
    return std::uint8_t(flags & 0x7F);
}

int rec_flag_high(std::uint8_t flags)
{
    return (flags >> 7) & 1;
}

std::int64_t xy_pack(std::int32_t x, std::int32_t y)
{
    return std::int64_t((std::uint64_t(std::uint32_t(y)) << 32) | std::uint32_t(x));
}

std::int32_t xy_x(std::int64_t xy)
{
    return std::int32_t(std::uint32_t(std::uint64_t(xy) & 0xFFFFFFFFu));
}

std::int32_t xy_y(std::int64_t xy)
{
    return std::int32_t(std::uint32_t(std::uint64_t(xy) >> 32));
}

std::int64_t apt_xy_delta(std::int64_t a, std::int64_t b)
{
    // wraps like the 32-bit words it stands for
    return xy_pack(std::int32_t(std::uint32_t(xy_x(a)) - std::uint32_t(xy_x(b))),
                   std::int32_t(std::uint32_t(xy_y(a)) - std::uint32_t(xy_y(b))));
}

// The design's counters: item ids, pad, via and pin numbers.
int dsn_word37_clear(AppState* app)
{
    dsn_set_counter(app, kDsnItemIdCounter, 0);
    return 1;
}

int dsn_word38_clear(AppState* app)
{
    dsn_set_counter(app, kDsnPadCounter, 0);
    return 1;
}

int dsn_word39_clear(AppState* app)
{
    dsn_set_counter(app, kDsnViaCounter, 0);
    return 1;
}

int dsn_word40_clear(AppState* app)
{
    dsn_set_counter(app, kDsnPinCounter, 0);
    return 1;
}
