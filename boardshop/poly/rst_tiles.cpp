// The square tile raster: a 1-bit bitmap (set bit = copper) whose window is
// swept over an area tile by tile, filled, counted through a bit-count
// table and cleared as it is counted. Pixel x of a row lives in byte x / 8 at
// bit 7 - x % 8; row 0 is the bottom of the window.
#include <cassert>
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

std::uint8_t* g_rst_bitcount = nullptr;  // 256 set-bit counts, one per byte value

constexpr std::uint8_t kRstFromBit[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr std::uint8_t kRstToBit[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// the largest pixel buffer a tile may take: a side of 2,000 pixels is about
// 500 KB; far larger requests are refused rather than attempted
constexpr std::int64_t kRstMaxBufferBytes = std::int64_t(1) << 30;

}  // namespace

int rst_bitcount_init()
{
    if (g_rst_bitcount)
        return 0;
    auto* table = static_cast<std::uint8_t*>(mem_alloc(256));
    if (!table)
        return 2;
    for (int v = 0; v < 256; ++v) {
        int n = 0;
        for (int b = v; b; b >>= 1)
            n += b & 1;
        table[v] = std::uint8_t(n);
    }
    g_rst_bitcount = table;
    return 0;
}

void rst_bitcount_free()
{
    if (g_rst_bitcount)
        mem_free(g_rst_bitcount, 256);
    g_rst_bitcount = nullptr;
}

int rst_bitmap_new_square(RasterBitmap** out, std::int32_t resolution, std::int32_t side)
{
    assert(out);
    *out = nullptr;
    if (resolution < 1 || side < 0)
        return 2;
    std::int64_t n = (std::int64_t(side) + resolution - 1) / resolution;
    if (n % 2 == 0)
        ++n;
    const std::int64_t bytes_per_row = (n + 7) / 8;
    const std::int64_t buffer_bytes = n * bytes_per_row + 4;
    if (buffer_bytes > kRstMaxBufferBytes || n * resolution > INT32_MAX)
        return 2;
    auto* r = static_cast<RasterBitmap*>(mem_alloc(sizeof(RasterBitmap)));
    if (!r)
        return 2;
    std::memset(r, 0, sizeof *r);
    r->buffer = static_cast<std::uint8_t*>(mem_alloc(std::uint32_t(buffer_bytes)));
    r->rows = static_cast<std::uint8_t**>(mem_alloc(std::uint32_t(n * sizeof(std::uint8_t*))));
    if (!r->buffer || !r->rows) {
        if (r->buffer)
            mem_free(r->buffer, std::uint32_t(buffer_bytes));
        if (r->rows)
            mem_free(r->rows, std::uint32_t(n * sizeof(std::uint8_t*)));
        mem_free(r, sizeof(RasterBitmap));
        return 2;
    }
    std::memset(r->buffer, 0, std::size_t(buffer_bytes));
    r->magic = kRasterMagic;
    r->width = r->height = std::int32_t(n);
    r->bytes_per_row = std::int32_t(bytes_per_row);
    r->pixel = resolution;
    r->span_x = r->span_y = std::int32_t(n * resolution);
    r->half_x = r->half_y = std::int32_t((n / 2) * resolution);
    r->buffer_bytes = std::uint32_t(buffer_bytes);
    for (std::int64_t i = 0; i < n; ++i)
        r->rows[i] = r->buffer + i * bytes_per_row;
    *out = r;
    return 0;
}

void rst_free_bitmap(RasterBitmap** slot)
{
    if (!slot || !*slot)
        return;
    RasterBitmap* r = *slot;
    rst_free_poly_stamps(&r->flash_stamps);
    mem_free(r->buffer, r->buffer_bytes);
    mem_free(r->rows, std::uint32_t(r->height * sizeof(std::uint8_t*)));
    r->magic = 0;
    mem_free(r, sizeof(RasterBitmap));
    *slot = nullptr;
}

std::int32_t rst_resolution(RasterBitmap* raster) { return raster ? raster->pixel : 0; }

std::int32_t rst_tile_side(RasterBitmap* raster) { return raster ? raster->span_x : 0; }

Box rst_window(RasterBitmap* raster)
{
    return raster ? Box{raster->minx, raster->maxy, raster->maxx, raster->miny} : Box{0, 0, 0, 0};
}

namespace {

int rst_tile_place(RasterBitmap* r, std::int64_t x, std::int64_t y)
{
    r->minx = std::int32_t(x);
    r->miny = std::int32_t(y);
    r->maxx = std::int32_t(x + r->span_x - 1);
    r->maxy = std::int32_t(y + r->span_y - 1);
    return kRstTileMoved;
}

}  // namespace

int rst_tile_first(RasterBitmap* raster, std::int32_t left, std::int32_t, std::int32_t, std::int32_t bottom)
{
    assert(raster);
    return rst_tile_place(raster, left, bottom);
}

int rst_tile_next(RasterBitmap* raster, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t)
{
    assert(raster);
    // 64-bit steps: the last tile may reach past the 32-bit range of the extents
    std::int64_t x = std::int64_t(raster->minx) + raster->span_x;
    std::int64_t y = raster->miny;
    if (x > right) {
        y += raster->span_y;
        x = left;
    }
    if (y > top || y > INT32_MAX - std::int64_t(raster->span_y))
        return kRstTilesDone;
    return rst_tile_place(raster, x, y);
}

void rst_fill(RasterBitmap* raster)
{
    assert(raster && raster->magic == kRasterMagic);
    const int full = raster->width / 8, rest = raster->width % 8;
    for (int y = 0; y < raster->height; ++y) {
        std::uint8_t* row = raster->rows[y];
        std::memset(row, 0xFF, std::size_t(full));
        if (rest)
            row[full] = kRstToBit[rest - 1];
    }
}

long rst_count_and_clear(RasterBitmap* raster)
{
    assert(raster && raster->magic == kRasterMagic);
    const bool own = g_rst_bitcount == nullptr;
    if (own && rst_bitcount_init() != 0)
        return 0;
    long count = 0;
    std::uint8_t* p = raster->buffer;
    const std::uint8_t* end = p + std::size_t(raster->height) * std::size_t(raster->bytes_per_row);
    for (; p < end; ++p) {
        if (*p) {
            count += g_rst_bitcount[*p];
            *p = 0;
        }
    }
    if (own)
        rst_bitcount_free();
    return count;
}

int rst_pixel_test(RasterBitmap* raster, int x, int y)
{
    if (!raster || x < 0 || y < 0 || x >= raster->width || y >= raster->height)
        return 0;
    return (raster->rows[y][x >> 3] & (0x80 >> (x & 7))) ? 1 : 0;
}

// sets (polarity 1) or clears pixels x0..x1 of row y, clipped to the raster
void rst_span_clipped(RasterBitmap* r, int y, int x0, int x1, int polarity)
{
    if (y < 0 || y >= r->height)
        return;
    if (x0 < 0)
        x0 = 0;
    if (x1 > r->width - 1)
        x1 = r->width - 1;
    if (x0 > x1)
        return;
    std::uint8_t* row = r->rows[y];
    const int b0 = x0 >> 3, b1 = x1 >> 3;
    const bool set = polarity == 1;
    if (b0 == b1) {
        const std::uint8_t m = kRstFromBit[x0 & 7] & kRstToBit[x1 & 7];
        row[b0] = set ? std::uint8_t(row[b0] | m) : std::uint8_t(row[b0] & ~m);
        return;
    }
    const std::uint8_t m0 = kRstFromBit[x0 & 7], m1 = kRstToBit[x1 & 7];
    row[b0] = set ? std::uint8_t(row[b0] | m0) : std::uint8_t(row[b0] & ~m0);
    if (b1 - b0 > 1)
        std::memset(row + b0 + 1, set ? 0xFF : 0x00, std::size_t(b1 - b0 - 1));
    row[b1] = set ? std::uint8_t(row[b1] | m1) : std::uint8_t(row[b1] & ~m1);
}
