// The 1-bit raster bitmap: a window of the design in pixels (set bit =
// copper), made, centred and moved tile by tile; whole-bitmap operations,
// pixels, spans and rectangles, counting, run-length encoding, the outline
// ring and the block search. Pixel x of a row lives in byte x / 8 at bit
// 7 - x % 8; row 0 is the bottom of the window; the bits past the width in a
// row's last byte stay 0 under every operation.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr std::uint8_t kRbmBit[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr std::uint8_t kRbmNotBit[8] = {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE};
constexpr std::uint8_t kRbmFromBit[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr std::uint8_t kRbmToBit[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// the largest pixel buffer a bitmap may take; far larger requests are
// refused as exhausted memory rather than attempted
constexpr std::int64_t kRbmMaxBufferBytes = std::int64_t(1) << 30;

std::uint8_t* g_rbm_popcount = nullptr;  // 256 set-bit counts, one per byte value
RunNode* g_rbm_run_pool = nullptr;       // run nodes given back for reuse
SpanNode* g_rbm_span_pool = nullptr;     // span nodes given back for reuse

std::uint8_t rbm_reverse(std::uint8_t v)
{
    std::uint8_t r = 0;
    for (int b = 0; b < 8; ++b)
        if (v & (1u << b))
            r = std::uint8_t(r | (0x80u >> b));
    return r;
}

// the bit-reversal table of the mirror operation
struct RbmReverseTable {
    std::uint8_t v[256];
    RbmReverseTable()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = rbm_reverse(std::uint8_t(i));
    }
};
const RbmReverseTable kRbmReverse;

// A bitmap of the given pixel counts, every field but the window filled,
// rows cleared. 2 when memory runs out or the sizes cannot be held (sizes
// are computed in 64 bits: a fine pixel over a large window must not wrap).
int rbm_make(RasterBitmap** out, std::int64_t width, std::int64_t height, std::int32_t pixel)
{
    assert(out);
    *out = nullptr;
    if (pixel < 1 || width < 1 || height < 1)
        return kRstNoMemory;
    const std::int64_t bytes_per_row = (width + 7) / 8;
    const std::int64_t buffer_bytes = height * bytes_per_row + 4;
    const std::int64_t row_bytes = height * std::int64_t(sizeof(std::uint8_t*));
    if (buffer_bytes > kRbmMaxBufferBytes || row_bytes > kRbmMaxBufferBytes || width * pixel > INT32_MAX ||
        height * pixel > INT32_MAX)
        return kRstNoMemory;
    auto* r = static_cast<RasterBitmap*>(mem_alloc(sizeof(RasterBitmap)));
    if (!r)
        return kRstNoMemory;
    std::memset(r, 0, sizeof *r);
    r->buffer = static_cast<std::uint8_t*>(mem_alloc(std::uint32_t(buffer_bytes)));
    r->rows = r->buffer ? static_cast<std::uint8_t**>(mem_alloc(std::uint32_t(row_bytes))) : nullptr;
    if (!r->buffer || !r->rows) {
        if (r->buffer)
            mem_free(r->buffer, std::uint32_t(buffer_bytes));
        mem_free(r, sizeof(RasterBitmap));
        return kRstNoMemory;
    }
    std::memset(r->buffer, 0, std::size_t(buffer_bytes));
    r->magic = kRasterMagic;
    r->width = std::int32_t(width);
    r->height = std::int32_t(height);
    r->bytes_per_row = std::int32_t(bytes_per_row);
    r->pixel = pixel;
    r->span_x = std::int32_t(width * pixel);
    r->span_y = std::int32_t(height * pixel);
    r->half_x = std::int32_t((width / 2) * pixel);
    r->half_y = std::int32_t((height / 2) * pixel);
    r->buffer_bytes = std::uint32_t(buffer_bytes);
    for (std::int64_t i = 0; i < height; ++i)
        r->rows[i] = r->buffer + i * bytes_per_row;
    *out = r;
    return kRstOk;
}

std::int64_t rbm_odd_pixels(std::int64_t extent, std::int32_t pixel)
{
    std::int64_t n = extent > 0 ? (extent + pixel - 1) / pixel : 0;
    if (n % 2 == 0)
        ++n;
    return n;
}

bool rbm_valid(const RasterBitmap* b) { return b && b->magic == kRasterMagic; }

std::size_t rbm_pixel_bytes(const RasterBitmap* b)
{
    return std::size_t(b->height) * std::size_t(b->bytes_per_row);
}

const std::uint8_t* rbm_popcount_table(bool* own)
{
    *own = g_rbm_popcount == nullptr;
    if (*own && rst_popcount_init() != kRstOk)
        return nullptr;
    return g_rbm_popcount;
}

RunNode* rbm_run_node(std::int32_t length)
{
    RunNode* n = g_rbm_run_pool;
    if (n)
        g_rbm_run_pool = n->next;
    else
        n = static_cast<RunNode*>(mem_alloc(sizeof(RunNode)));
    if (n) {
        n->length = length;
        n->next = nullptr;
    }
    return n;
}

// Collects alternating runs; the pixel source is asked for n pixels in scan
// order, and may hand over a whole uniform byte at once.
struct RbmRuns {
    RunNode* head = nullptr;
    RunNode* tail = nullptr;
    int first = 0;    // colour of the first run
    int colour = -1;  // colour of the run being counted
    std::int32_t length = 0;
    bool failed = false;

    void add(int c, std::int32_t n)
    {
        if (colour < 0)
            first = colour = c;
        if (c == colour) {
            length += n;
            return;
        }
        flush();
        colour = c;
        length = n;
    }
    void flush()
    {
        if (length <= 0 || failed)
            return;
        RunNode* node = rbm_run_node(length);
        if (!node) {
            failed = true;
            return;
        }
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
    }
    RunNode* finish(int* first_colour)
    {
        flush();
        if (failed) {
            rst_runs_release(head);
            head = nullptr;
        }
        if (first_colour)
            *first_colour = first;
        return head;
    }
};

bool rbm_get(const RasterBitmap* b, int x, int y) { return (b->rows[y][x >> 3] & kRbmBit[x & 7]) != 0; }

void rbm_put(RasterBitmap* b, int x, int y, bool set)
{
    std::uint8_t& byte = b->rows[y][x >> 3];
    byte = set ? std::uint8_t(byte | kRbmBit[x & 7]) : std::uint8_t(byte & kRbmNotBit[x & 7]);
}

}  // namespace

// ---- making and freeing ----

int rst_bitmap_create(RasterBitmap** out, std::int32_t pixel, std::int32_t w, std::int32_t h)
{
    rst_shrink_off();
    if (pixel < 1) {
        *out = nullptr;
        return kRstNoMemory;
    }
    return rbm_make(out, rbm_odd_pixels(w, pixel), rbm_odd_pixels(h, pixel), pixel);
}

int rst_bitmap_alloc(RasterBitmap** out, std::int64_t width, std::int64_t height, std::int32_t pixel)
{
    return rbm_make(out, width, height, pixel);
}

int rst_bitmap_create_square(RasterBitmap** out, std::int32_t pixel, std::int32_t size)
{
    return rst_bitmap_create(out, pixel, size, size);
}

int rst_bitmap_clone_empty(RasterBitmap** out, const RasterBitmap* model)
{
    assert(out);
    *out = nullptr;
    if (!rbm_valid(model))
        return kRstNoMemory;
    const int r = rbm_make(out, model->width, model->height, model->pixel);
    if (r != kRstOk)
        return r;
    (*out)->minx = model->minx;
    (*out)->maxy = model->maxy;
    (*out)->maxx = model->maxx;
    (*out)->miny = model->miny;
    return kRstOk;
}

int rst_bitmap_create_margin(RasterBitmap** out, const RasterBitmap* model, std::int32_t margin, Box* rect)
{
    assert(out);
    *out = nullptr;
    if (!rbm_valid(model))
        return kRstNoMemory;
    const std::int32_t p = model->pixel;
    std::int64_t n = margin > 0 ? (std::int64_t(margin) + p - 1) / p : 1;
    if (n < 1)
        n = 1;
    const std::int64_t side = (n + 7) / 8 * 8;  // whole bytes on each side
    const int r = rbm_make(out, model->width + 2 * side, model->height + 2 * n, p);
    if (r != kRstOk)
        return r;
    rst_bitmap_centre(*out, std::int32_t((std::int64_t(model->minx) + model->maxx) / 2),
                      std::int32_t((std::int64_t(model->miny) + model->maxy) / 2));
    if (rect)
        *rect = Box{std::int32_t(side), std::int32_t(n + model->height - 1), std::int32_t(side + model->width - 1),
                    std::int32_t(n)};
    return kRstOk;
}

void rst_free_bitmap(RasterBitmap** slot)
{
    if (!slot || !*slot)
        return;
    RasterBitmap* r = *slot;
    rst_free_stamps(&r->flash_stamps);
    mem_free(r->buffer, r->buffer_bytes);
    mem_free(r->rows, std::uint32_t(std::size_t(r->height) * sizeof(std::uint8_t*)));
    r->magic = 0;
    mem_free(r, sizeof(RasterBitmap));
    *slot = nullptr;
}

// ---- window placement ----

std::int32_t rst_resolution(RasterBitmap* raster) { return raster ? raster->pixel : 0; }

std::int32_t rst_tile_side(RasterBitmap* raster) { return raster ? raster->span_x : 0; }

int rst_bitmap_columns(const RasterBitmap* b) { return rbm_valid(b) ? b->width : 0; }

int rst_bitmap_rows(const RasterBitmap* b) { return rbm_valid(b) ? b->height : 0; }

Box rst_window(RasterBitmap* raster)
{
    return raster ? Box{raster->minx, raster->maxy, raster->maxx, raster->miny} : Box{0, 0, 0, 0};
}

void rst_bitmap_centre(RasterBitmap* b, std::int32_t cx, std::int32_t cy)
{
    if (!b)
        return;
    b->minx = cx - b->half_x;
    b->maxx = cx + b->half_x;
    b->miny = cy - b->half_y;
    b->maxy = cy + b->half_y;
}

int rst_bitmap_set_origin(RasterBitmap* b, std::int32_t minx, std::int32_t miny)
{
    assert(b);
    b->minx = minx;
    b->miny = miny;
    b->maxx = std::int32_t(std::int64_t(minx) + b->span_x - 1);
    b->maxy = std::int32_t(std::int64_t(miny) + b->span_y - 1);
    return kRstTileMoved;
}

int rst_bitmap_next_tile(RasterBitmap* b, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t overlap)
{
    assert(b);
    // 64-bit steps: the last tile may reach past the 32-bit range
    std::int64_t x = std::int64_t(b->minx) + b->span_x - overlap;
    std::int64_t y = b->miny;
    if (x > right) {
        y += std::int64_t(b->span_y) - overlap;
        x = left;
    }
    if (y > top || y > INT32_MAX - std::int64_t(b->span_y))
        return kRstTilesDone;
    return rst_bitmap_set_origin(b, std::int32_t(x), std::int32_t(y));
}

// ---- whole bitmaps ----

void rst_clear_bitmap(RasterBitmap* b)
{
    assert(rbm_valid(b));
    std::memset(b->buffer, 0, rbm_pixel_bytes(b));
}

void rst_bitmap_fill(RasterBitmap* b)
{
    assert(rbm_valid(b));
    const int full = b->width / 8, rest = b->width % 8;
    for (int y = 0; y < b->height; ++y) {
        std::uint8_t* row = b->rows[y];
        std::memset(row, 0xFF, std::size_t(full));
        if (rest)
            row[full] = kRbmToBit[rest - 1];
    }
}

int rst_bitmap_is_valid(const RasterBitmap* b) { return rbm_valid(b) ? 1 : 0; }

int rst_same_size(const RasterBitmap* a, const RasterBitmap* b)
{
    return a && b && a->height == b->height && a->width == b->width ? 1 : 0;
}

int rst_copy(RasterBitmap* dst, const RasterBitmap* src)
{
    assert(rbm_valid(dst) && rbm_valid(src));
    if (dst->height != src->height || dst->bytes_per_row != src->bytes_per_row)
        return 1;
    std::memcpy(dst->buffer, src->buffer, rbm_pixel_bytes(src));
    return 0;
}

namespace {

template <class Op>
int rbm_combine(RasterBitmap* a, const RasterBitmap* b, Op op)
{
    assert(rbm_valid(a) && rbm_valid(b));
    if (a->height != b->height || a->bytes_per_row != b->bytes_per_row)
        return 1;
    const std::size_t n = rbm_pixel_bytes(a);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t x, y;
        std::memcpy(&x, a->buffer + i, 4);
        std::memcpy(&y, b->buffer + i, 4);
        x = op(x, y);
        std::memcpy(a->buffer + i, &x, 4);
    }
    for (; i < n; ++i)
        a->buffer[i] = std::uint8_t(op(std::uint32_t(a->buffer[i]), std::uint32_t(b->buffer[i])));
    return 0;
}

}  // namespace

int rst_xor(RasterBitmap* a, const RasterBitmap* b)
{
    return rbm_combine(a, b, [](std::uint32_t x, std::uint32_t y) { return x ^ y; });
}

int rst_and(RasterBitmap* a, const RasterBitmap* b)
{
    return rbm_combine(a, b, [](std::uint32_t x, std::uint32_t y) { return x & y; });
}

int rst_rotate_into(RasterBitmap* dst, const RasterBitmap* src, int angle)
{
    assert(rbm_valid(dst) && rbm_valid(src));
    // the turned source must fit the destination exactly: a quarter turn
    // swaps width and height
    const bool quarter = angle == 90 || angle == 270;
    const int want_w = quarter ? src->height : src->width;
    const int want_h = quarter ? src->width : src->height;
    if (dst->width != want_w || dst->height != want_h)
        return 1;
    const int xm = src->width - 1, ym = src->height - 1;
    for (int y = 0; y < src->height; ++y)
        for (int x = 0; x < src->width; ++x) {
            if (!rbm_get(src, x, y))
                continue;
            switch (angle) {
            case 90: rbm_put(dst, ym - y, x, true); break;
            case 180: rbm_put(dst, xm - x, ym - y, true); break;
            case 270: rbm_put(dst, y, xm - x, true); break;
            default: rbm_put(dst, x, y, true); break;
            }
        }
    return 0;
}

int rst_blit_centred(RasterBitmap* dst, const RasterBitmap* src)
{
    assert(rbm_valid(dst) && rbm_valid(src));
    if (src->height > dst->height || src->bytes_per_row > dst->bytes_per_row)
        return 0;
    const int row0 = ((dst->height - src->height) + 1) / 2;
    const int byte0 = ((dst->bytes_per_row - src->bytes_per_row) + 1) / 2;
    for (int y = 0; y < src->height; ++y)
        std::memcpy(dst->rows[row0 + y] + byte0, src->rows[y], std::size_t(src->bytes_per_row));
    return 1;
}

int rst_flip_rows(RasterBitmap** out, const RasterBitmap* src)
{
    const int r = rst_bitmap_clone_empty(out, src);
    if (r != kRstOk)
        return r;
    for (int y = 0; y < src->height; ++y)
        std::memcpy((*out)->rows[src->height - 1 - y], src->rows[y], std::size_t(src->bytes_per_row));
    return kRstOk;
}

int rst_mirror(RasterBitmap** out, const RasterBitmap* src)
{
    const int r = rst_bitmap_clone_empty(out, src);
    if (r != kRstOk)
        return r;
    const int n = src->bytes_per_row;
    for (int y = 0; y < src->height; ++y)
        for (int i = 0; i < n; ++i)
            (*out)->rows[y][i] = kRbmReverse.v[src->rows[y][n - 1 - i]];
    return kRstOk;
}

int rst_min_side(const RasterBitmap* b) { return std::min(b->width, b->height); }

int rst_popcount_init()
{
    if (g_rbm_popcount)
        return kRstOk;
    auto* table = static_cast<std::uint8_t*>(mem_alloc(256));
    if (!table)
        return kRstNoMemory;
    for (int v = 0; v < 256; ++v) {
        int n = 0;
        for (int b = v; b; b >>= 1)
            n += b & 1;
        table[v] = std::uint8_t(n);
    }
    g_rbm_popcount = table;
    return kRstOk;
}

void rst_popcount_free()
{
    if (g_rbm_popcount)
        mem_free(g_rbm_popcount, 256);
    g_rbm_popcount = nullptr;
}

long rst_count(const RasterBitmap* b)
{
    assert(rbm_valid(b));
    bool own = false;
    const std::uint8_t* table = rbm_popcount_table(&own);
    if (!table)
        return 0;
    long count = 0;
    const std::uint8_t* p = b->buffer;
    const std::uint8_t* end = p + rbm_pixel_bytes(b);
    for (; p < end; ++p)
        count += table[*p];
    if (own)
        rst_popcount_free();
    return count;
}

long rst_count_clear(RasterBitmap* b)
{
    assert(rbm_valid(b));
    bool own = false;
    const std::uint8_t* table = rbm_popcount_table(&own);
    if (!table)
        return 0;
    long count = 0;
    std::uint8_t* p = b->buffer;
    const std::uint8_t* end = p + rbm_pixel_bytes(b);
    for (; p < end; ++p)
        if (*p) {
            count += table[*p];
            *p = 0;
        }
    if (own)
        rst_popcount_free();
    return count;
}

// ---- pixels, spans, rectangles ----

void rst_pixel_put(RasterBitmap* b, int x, int y, int polarity)
{
    if (rst_pixel_inside(b, x, y))
        rbm_put(b, x, y, polarity == 1);
}

int rst_pixel_test(RasterBitmap* b, int x, int y)
{
    if (!rst_pixel_inside(b, x, y))
        return 0;
    return rbm_get(b, x, y) ? 1 : 0;
}

int rst_pixel_inside(const RasterBitmap* b, int x, int y)
{
    return b && x >= 0 && y >= 0 && x < b->width && y < b->height ? 1 : 0;
}

int rst_pixel_set_new(RasterBitmap* b, int x, int y)
{
    if (rbm_get(b, x, y))
        return 0;
    rbm_put(b, x, y, true);
    return 1;
}

int rst_pixel_take(RasterBitmap* b, int x, int y)
{
    if (!rbm_get(b, x, y))
        return 0;
    rbm_put(b, x, y, false);
    return 1;
}

int rst_pixel_move(RasterBitmap* a, RasterBitmap* b, int x, int y)
{
    if (!rbm_get(a, x, y))
        return 0;
    rbm_put(a, x, y, false);
    rbm_put(b, x, y, true);
    return 1;
}

void rst_span(RasterBitmap* b, int y, int x0, int x1, int polarity)
{
    assert(x0 <= x1 && x0 >= 0 && x1 < b->width && y >= 0 && y < b->height);
    std::uint8_t* row = b->rows[y];
    const int b0 = x0 >> 3, b1 = x1 >> 3;
    const bool set = polarity == 1;
    if (b0 == b1) {
        const std::uint8_t m = kRbmFromBit[x0 & 7] & kRbmToBit[x1 & 7];
        row[b0] = set ? std::uint8_t(row[b0] | m) : std::uint8_t(row[b0] & ~m);
        return;
    }
    const std::uint8_t m0 = kRbmFromBit[x0 & 7], m1 = kRbmToBit[x1 & 7];
    row[b0] = set ? std::uint8_t(row[b0] | m0) : std::uint8_t(row[b0] & ~m0);
    if (b1 - b0 > 1)
        std::memset(row + b0 + 1, set ? 0xFF : 0x00, std::size_t(b1 - b0 - 1));
    row[b1] = set ? std::uint8_t(row[b1] | m1) : std::uint8_t(row[b1] & ~m1);
}

void rst_span_clamped(RasterBitmap* b, int y, int a, int c, int polarity)
{
    if (y < 0 || y >= b->height)
        return;
    int x0 = std::min(a, c), x1 = std::max(a, c);
    if (x1 < 0 || x0 > b->width - 1)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, b->width - 1);
    rst_span(b, y, x0, x1, polarity);
}

void rst_rect(RasterBitmap* b, int x0, int y0, int x1, int y1, int polarity)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, b->width - 1);
    y1 = std::min(y1, b->height - 1);
    if (x0 > x1 || y0 > y1)
        return;
    for (int y = y0; y <= y1; ++y)
        rst_span(b, y, x0, x1, polarity);
}

int rst_row_first_set(const std::uint8_t* row, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        if (row[i])
            for (int bit = 0; bit < 8; ++bit)
                if (row[i] & kRbmBit[bit])
                    return i * 8 + bit;
    return -1;
}

int rst_row_last_set(const std::uint8_t* row, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        if (row[i])
            for (int bit = 7; bit >= 0; --bit)
                if (row[i] & kRbmBit[bit])
                    return i * 8 + bit;
    return -1;
}

int rst_first_set_pixel(const RasterBitmap* b, int* x, int* y)
{
    assert(rbm_valid(b) && x && y);
    if (*y < 0 || *y >= b->height)
        return 0;
    const std::size_t total = rbm_pixel_bytes(b);
    std::size_t at = std::size_t(*y) * std::size_t(b->bytes_per_row) + std::size_t(std::max(*x, 0) / 8 / 4 * 4);
    // whole zero groups of four bytes are skipped; the buffer's 4 spare bytes
    // keep the last group's read inside it
    while (at < total) {
        std::uint32_t word;
        std::memcpy(&word, b->buffer + at, 4);
        if (word == 0) {
            at += 4;
            continue;
        }
        for (std::size_t i = at; i < at + 4 && i < total; ++i) {
            const std::uint8_t v = b->buffer[i];
            if (!v)
                continue;
            for (int bit = 0; bit < 8; ++bit)
                if (v & kRbmBit[bit]) {
                    *y = int(i / std::size_t(b->bytes_per_row));
                    *x = int(i % std::size_t(b->bytes_per_row)) * 8 + bit;
                    return 1;
                }
        }
        at += 4;
    }
    return 0;
}

// ---- run-length encoding ----

RunNode* rst_runs_row(int y, const RasterBitmap* b, int* colour)
{
    assert(rbm_valid(b) && y >= 0 && y < b->height);
    RbmRuns runs;
    const std::uint8_t* row = b->rows[y];
    int x = 0;
    while (x < b->width) {
        const std::uint8_t v = row[x >> 3];
        if ((x & 7) == 0 && (v == 0x00 || v == 0xFF)) {
            const int n = std::min(8, b->width - x);
            // padding bits are clear: a full byte at the row's end is 0xFF only when every pixel is
            runs.add(v == 0xFF ? 1 : 0, n);
            x += n;
            continue;
        }
        runs.add(rbm_get(b, x, y) ? 1 : 0, 1);
        ++x;
    }
    return runs.finish(colour);
}

RunNode* rst_runs_row_reverse(int y, const RasterBitmap* b, int* colour)
{
    assert(rbm_valid(b) && y >= 0 && y < b->height);
    RbmRuns runs;
    const std::uint8_t* row = b->rows[y];
    int x = b->width - 1;
    while (x >= 0) {
        const std::uint8_t v = row[x >> 3];
        if ((x & 7) == 7 && (v == 0x00 || v == 0xFF)) {
            runs.add(v == 0xFF ? 1 : 0, 8);
            x -= 8;
            continue;
        }
        runs.add(rbm_get(b, x, y) ? 1 : 0, 1);
        --x;
    }
    return runs.finish(colour);
}

RunNode* rst_runs_col_up(int x, const RasterBitmap* b, int* colour)
{
    assert(rbm_valid(b) && x >= 0 && x < b->width);
    RbmRuns runs;
    for (int y = 0; y < b->height; ++y)
        runs.add(rbm_get(b, x, y) ? 1 : 0, 1);
    return runs.finish(colour);
}

RunNode* rst_runs_col_down(int x, const RasterBitmap* b, int* colour)
{
    assert(rbm_valid(b) && x >= 0 && x < b->width);
    RbmRuns runs;
    for (int y = b->height - 1; y >= 0; --y)
        runs.add(rbm_get(b, x, y) ? 1 : 0, 1);
    return runs.finish(colour);
}

void rst_runs_release(RunNode* list)
{
    if (!list)
        return;
    RunNode* last = list;
    while (last->next)
        last = last->next;
    last->next = g_rbm_run_pool;
    g_rbm_run_pool = list;
}

void rst_run_pool_free()
{
    for (RunNode* n = g_rbm_run_pool; n;) {
        RunNode* next = n->next;
        mem_free(n, sizeof(RunNode));
        n = next;
    }
    g_rbm_run_pool = nullptr;
}

// ---- outline ring ----

int rst_outline_ring(RasterBitmap** out, const RasterBitmap* src, std::int32_t n)
{
    assert(out);
    *out = nullptr;
    if (!rbm_valid(src) || rst_bitmap_clone_empty(out, src) != kRstOk)
        return 0;
    RasterBitmap* o = *out;
    const int w = int(rst_rdiv(src->pixel, n));
    int y0 = 0;
    while (y0 < src->height && rst_row_first_set(src->rows[y0], src->bytes_per_row) < 0)
        ++y0;
    if (y0 == src->height)
        return 1;
    int y1 = y0;
    while (y1 + 1 < src->height && rst_row_first_set(src->rows[y1 + 1], src->bytes_per_row) >= 0)
        ++y1;
    const int bpr = src->bytes_per_row;
    const int l0 = rst_row_first_set(src->rows[y0], bpr), r0 = rst_row_last_set(src->rows[y0], bpr);
    for (int k = w; k >= 1; --k)
        rst_span_clamped(o, y0 - k, l0 - 1 - (w - k), r0 + 1 + (w - k), 1);
    for (int y = y0; y <= y1; ++y) {
        const int l = rst_row_first_set(src->rows[y], bpr), r = rst_row_last_set(src->rows[y], bpr);
        rst_span_clamped(o, y, l - w - 1, l - 1, 1);
        rst_span_clamped(o, y, r + 1, r + w + 1, 1);
    }
    const int l1 = rst_row_first_set(src->rows[y1], bpr), r1 = rst_row_last_set(src->rows[y1], bpr);
    for (int k = 0; k < w; ++k)
        rst_span_clamped(o, y1 + 1 + k, l1 - w - 1 + k, r1 + w + 1 - k, 1);
    return 1;
}

// ---- block search ----

int rst_find_block(const RasterBitmap* b, int w, int h, DbPoint* at, int x0, int y0, int x1, int y1)
{
    assert(rbm_valid(b) && at);
    w = std::max(w, 1);
    h = std::max(h, 1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, b->width - 1);
    y1 = std::min(y1, b->height - 1);
    if (x1 - x0 + 1 < w || y1 - y0 + 1 < h)
        return 0;
    // for each bit offset, a mask of w set bits starting there
    const int span = (w - 1) / 8 + 2;
    constexpr int kFixedSpan = 5;  // blocks up to 24 pixels wide
    std::uint8_t fixed[8][kFixedSpan];
    std::vector<std::uint8_t> wide;
    std::uint8_t* masks = &fixed[0][0];
    if (span > kFixedSpan) {
        wide.assign(std::size_t(8 * span), 0);
        masks = wide.data();
    }
    int mask_bytes[8];
    for (int o = 0; o < 8; ++o) {
        std::uint8_t* m = masks + o * span;
        std::memset(m, 0, std::size_t(span));
        for (int i = 0; i < w; ++i)
            m[(o + i) / 8] = std::uint8_t(m[(o + i) / 8] | kRbmBit[(o + i) % 8]);
        mask_bytes[o] = (o + w + 7) / 8;
    }
    for (int y = y0; y + h - 1 <= y1; ++y) {
        const std::uint8_t* row = b->rows[y];
        for (int byte = x0 / 8; byte * 8 <= x1 - w + 1; ++byte) {
            if (!row[byte])
                continue;
            for (int o = 0; o < 8; ++o) {
                const int x = byte * 8 + o;
                if (x < x0 || x + w - 1 > x1)
                    continue;
                const std::uint8_t* m = masks + o * span;
                bool all = true;
                for (int r = 0; r < h && all; ++r) {
                    const std::uint8_t* test = b->rows[y + r] + byte;
                    for (int j = 0; j < mask_bytes[o]; ++j)
                        if ((test[j] & m[j]) != m[j]) {
                            all = false;
                            break;
                        }
                }
                if (all) {
                    *at = DbPoint{x, y};
                    return 1;
                }
            }
        }
    }
    return 0;
}

int rst_find_block_all(const RasterBitmap* b, int w, int h, DbPoint* at)
{
    return rst_find_block(b, w, h, at, 0, 0, b->width - 1, b->height - 1);
}

// ---- rows to spans ----

int rst_row_to_spans(SpanNode** list, const std::uint8_t* row, int width)
{
    assert(list);
    SpanNode** tail = list;
    while (*tail)
        tail = &(*tail)->next;
    const int bytes = (width + 7) / 8;
    int x = 0;
    while (x < width) {
        const std::uint8_t v = row[x >> 3];
        if ((x & 7) == 0 && v == 0) {
            x += 8;
            continue;
        }
        if (!(v & kRbmBit[x & 7])) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width) {
            const std::uint8_t u = row[x >> 3];
            if ((x & 7) == 0 && u == 0xFF && (x >> 3) < bytes) {
                x += 8;
                continue;
            }
            if (!(u & kRbmBit[x & 7]))
                break;
            ++x;
        }
        SpanNode* node = g_rbm_span_pool;
        if (node)
            g_rbm_span_pool = node->next;
        else
            node = static_cast<SpanNode*>(mem_alloc(sizeof(SpanNode)));
        if (!node)
            return 0;
        node->next = nullptr;
        node->first = first;
        node->last = std::min(x, width) - 1;
        *tail = node;
        tail = &node->next;
    }
    return 1;
}

void rst_span_nodes_release(SpanNode* list)
{
    while (list) {
        SpanNode* next = list->next;
        list->next = g_rbm_span_pool;
        g_rbm_span_pool = list;
        list = next;
    }
}

void rst_span_pool_free()
{
    for (SpanNode* n = g_rbm_span_pool; n;) {
        SpanNode* next = n->next;
        mem_free(n, sizeof(SpanNode));
        n = next;
    }
    g_rbm_span_pool = nullptr;
}
