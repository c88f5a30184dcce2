// Region operations on bitmaps: the 8-connected flood fill that removes a
// region of set pixels (or moves it into a second bitmap) and reports its
// pixel box, and the contour walk along the outer boundary of the first
// object, used to grow or shrink it by a stamp.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

// One pending pixel of the fill and the neighbours still to examine from it.
struct FloodEntry {
    std::int32_t x, y;
    std::uint8_t mask;
};

// neighbour bits of FloodEntry::mask
constexpr std::uint8_t kRrgUpLeft = 0x80, kRrgUp = 0x40, kRrgUpRight = 0x20, kRrgRight = 0x10;
constexpr std::uint8_t kRrgDownRight = 0x08, kRrgDown = 0x04, kRrgDownLeft = 0x02, kRrgLeft = 0x01;

constexpr std::uint32_t kRrgQueueStep = 5000;  // entries the queue starts with and grows by

// The first-in first-out ring of one fill; one exists at a time, so fills
// must not be nested.
struct FloodQueue {
    FloodEntry* ring = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t head = 0;  // next to pop
    std::uint32_t count = 0;
    bool failed = false;     // a push found it full and it could not grow
};
FloodQueue g_rrg_queue;

// test hook: the queue may hold at most this many entries (0: no limit)
std::uint32_t g_rrg_queue_limit = 0;

bool rrg_queue_make()
{
    FloodQueue& q = g_rrg_queue;
    assert(!q.ring);
    if (g_rrg_queue_limit && g_rrg_queue_limit < kRrgQueueStep)
        return false;
    q.ring = static_cast<FloodEntry*>(mem_alloc(std::uint32_t(kRrgQueueStep * sizeof(FloodEntry))));
    if (!q.ring)
        return false;
    q.capacity = kRrgQueueStep;
    q.head = q.count = 0;
    q.failed = false;
    return true;
}

void rrg_queue_free()
{
    FloodQueue& q = g_rrg_queue;
    if (q.ring)
        mem_free(q.ring, std::uint32_t(q.capacity * sizeof(FloodEntry)));
    q = FloodQueue{};
}

bool rrg_push(std::int32_t x, std::int32_t y, std::uint8_t mask)
{
    FloodQueue& q = g_rrg_queue;
    if (q.count == q.capacity) {
        // grow by a step, keeping the pending entries in order
        const std::uint32_t bigger = q.capacity + kRrgQueueStep;
        auto* ring = (g_rrg_queue_limit && bigger > g_rrg_queue_limit)
                         ? nullptr
                         : static_cast<FloodEntry*>(mem_alloc(std::uint32_t(bigger * sizeof(FloodEntry))));
        if (!ring) {
            q.failed = true;
            return false;
        }
        for (std::uint32_t i = 0; i < q.count; ++i)
            ring[i] = q.ring[(q.head + i) % q.capacity];
        mem_free(q.ring, std::uint32_t(q.capacity * sizeof(FloodEntry)));
        q.ring = ring;
        q.capacity = bigger;
        q.head = 0;
    }
    q.ring[(q.head + q.count) % q.capacity] = FloodEntry{x, y, mask};
    ++q.count;
    return true;
}

FloodEntry rrg_pop()
{
    FloodQueue& q = g_rrg_queue;
    const FloodEntry e = q.ring[q.head];
    q.head = (q.head + 1) % q.capacity;
    --q.count;
    return e;
}

// the test-and-take step: 1 when the pixel was set in the source, taken and pushed
using RrgTake = int (*)(RasterBitmap* src, RasterBitmap* second, int x, int y, std::uint8_t mask);

int rrg_take_clear(RasterBitmap* src, RasterBitmap*, int x, int y, std::uint8_t mask)
{
    if (!rst_pixel_take(src, x, y))
        return 0;
    rrg_push(x, y, mask);
    return 1;
}

int rrg_take_move(RasterBitmap* src, RasterBitmap* second, int x, int y, std::uint8_t mask)
{
    if (!rst_pixel_move(src, second, x, y))
        return 0;
    rrg_push(x, y, mask);
    return 1;
}

// Pops until empty; each neighbour is pushed with the mask that leaves out
// what an earlier neighbour of the same entry examines itself.
int rrg_fill(RasterBitmap* src, RasterBitmap* second, int x, int y, DbPoint* low, DbPoint* high, RrgTake take)
{
    DbPoint lo{x, y}, hi{x, y};
    const int w = src->width, h = src->height;
    while (g_rrg_queue.count > 0 && !g_rrg_queue.failed) {
        const FloodEntry e = rrg_pop();
        lo.x = std::min(lo.x, e.x);
        lo.y = std::min(lo.y, e.y);
        hi.x = std::max(hi.x, e.x);
        hi.y = std::max(hi.y, e.y);
        const int ex = e.x, ey = e.y;
        const bool up = ey < h - 1, down = ey > 0, left = ex > 0, right = ex < w - 1;
        bool ul = false, u = false, ur = false, r = false, dr = false, d = false, dl = false;
        if ((e.mask & kRrgUpLeft) && up && left)
            ul = take(src, second, ex - 1, ey + 1, 0xE3);
        if ((e.mask & kRrgUp) && up)
            u = take(src, second, ex, ey + 1, ul ? 0x20 : 0xE0);
        if ((e.mask & kRrgUpRight) && up && right)
            ur = take(src, second, ex + 1, ey + 1, u ? 0x38 : ul ? 0x78 : 0xF8);
        if ((e.mask & kRrgRight) && right)
            r = take(src, second, ex + 1, ey, ur ? 0x08 : 0x38);
        if ((e.mask & kRrgDownRight) && down && right)
            dr = take(src, second, ex + 1, ey - 1, r ? 0x0E : ur ? 0x1E : 0x3E);
        if ((e.mask & kRrgDown) && down)
            d = take(src, second, ex, ey - 1, dr ? 0x02 : 0x0E);
        if ((e.mask & kRrgDownLeft) && down && left) {
            std::uint8_t m = d ? 0x83 : dr ? 0x87 : 0x8F;
            if (ul)
                m = std::uint8_t(m & ~kRrgUpLeft);
            dl = take(src, second, ex - 1, ey - 1, m);
        }
        if ((e.mask & kRrgLeft) && left)
            take(src, second, ex - 1, ey, ul ? (dl ? 0x00 : 0x02) : (dl ? 0x80 : 0x83));
    }
    const bool ok = !g_rrg_queue.failed;
    rrg_queue_free();
    if (low)
        *low = lo;
    if (high)
        *high = hi;
    return ok ? 1 : 0;
}

}  // namespace

void rst_region_queue_limit(std::uint32_t entries) { g_rrg_queue_limit = entries; }

int rst_region_take(RasterBitmap* b, int x, int y, DbPoint* low, DbPoint* high)
{
    // a seed outside the bitmap has no region
    if (!rst_bitmap_is_valid(b) || !rst_pixel_inside(b, x, y) || !rrg_queue_make())
        return 0;
    rst_pixel_put(b, x, y, -1);
    rrg_push(x, y, 0xFF);
    return rrg_fill(b, nullptr, x, y, low, high, rrg_take_clear);
}

int rst_region_move(RasterBitmap* a, RasterBitmap* b, int x, int y, DbPoint* low, DbPoint* high)
{
    if (!rst_bitmap_is_valid(a) || !rst_bitmap_is_valid(b) || !rst_pixel_inside(a, x, y) || !rst_same_size(a, b) ||
        !rst_pixel_test(a, x, y) || !rrg_queue_make())
        return 0;
    rst_pixel_move(a, b, x, y);
    rrg_push(x, y, 0xFF);
    return rrg_fill(a, b, x, y, low, high, rrg_take_move);
}

// ---- contours ----

namespace {

// the move of each contour direction code
constexpr int kRrgStepX[8] = {1, 0, -1, -1, -1, 0, 1, 1};
constexpr int kRrgStepY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

bool rrg_set(const RasterBitmap* b, int x, int y)
{
    return rst_pixel_inside(b, x, y) && rst_pixel_test(const_cast<RasterBitmap*>(b), x, y);
}

int rrg_along(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp, int polarity)
{
    if (rst_copy(dst, src) != 0)
        return 1;
    DbPoint start{};
    int dir = 0;
    if (!rst_contour_first(src, &start, &dir))
        return 0;
    DbPoint second = start;
    int sd = dir;
    rst_contour_next(src, &second, &sd);
    DbPoint cur = start;
    // every boundary pixel is visited at most a few times
    const std::int64_t guard = 8 * std::int64_t(src->width) * src->height + 8;
    for (std::int64_t n = 0; n < guard; ++n) {
        rst_stamp_at_pixel(dst, stamp, cur.x, cur.y, polarity);
        DbPoint next = cur;
        rst_contour_next(src, &next, &dir);
        if (next.x == start.x && next.y == start.y) {
            DbPoint after = next;
            int ad = dir;
            rst_contour_next(src, &after, &ad);
            if (after.x == second.x && after.y == second.y)
                break;
        }
        cur = next;
    }
    return 0;
}

}  // namespace

int rst_contour_first(const RasterBitmap* b, DbPoint* at, int* dir)
{
    int x = 0, y = 0;
    if (!rst_first_set_pixel(b, &x, &y))
        return 0;
    *at = DbPoint{x, y};
    *dir = 5;
    return 1;
}

void rst_contour_next(const RasterBitmap* b, DbPoint* at, int* dir)
{
    for (int turn = 2; turn >= -4; --turn) {
        const int d = ((*dir + turn) % 8 + 8) % 8;
        const int x = at->x + kRrgStepX[d], y = at->y + kRrgStepY[d];
        if (rrg_set(b, x, y)) {
            *at = DbPoint{x, y};
            *dir = d;
            return;
        }
    }
}

int rst_grow_along_contour(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp)
{
    return rrg_along(dst, src, stamp, 1);
}

int rst_shrink_along_contour(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp)
{
    return rrg_along(dst, src, stamp, -1);
}
