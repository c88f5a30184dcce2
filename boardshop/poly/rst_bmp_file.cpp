// Bitmap files: a 1-bit Windows bitmap (118-byte header, two-colour
// palette, rows padded to four bytes, little-endian) that also carries the
// raster record at offset 62, which alone identifies it as this program's.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr int kRbfHeader = 118;      // bytes before the pixel rows
constexpr int kRbfRecordAt = 62;     // the raster record's 13 words
constexpr int kRbfRecordWords = 13;
constexpr std::int32_t kRbfUnitsPerMm = 500000;

void rbf_put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void rbf_put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t rbf_get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// bytes of one stored row: the bitmap row padded to four bytes
std::int64_t rbf_stride(std::int64_t width) { return (width + 31) / 32 * 4; }

}  // namespace

int rst_bmp_write(const RasterBitmap* b, const char* name, int reverse_rows)
{
    if (!rst_bitmap_is_valid(b) || !name)
        return 0;
    const std::int64_t stride = rbf_stride(b->width);
    const std::int64_t image = stride * b->height;
    if (image + kRbfHeader > INT32_MAX)
        return 0;
    std::FILE* f = std::fopen(name, "wb");
    if (!f)
        return 0;
    std::uint8_t h[kRbfHeader] = {};
    h[0] = 'B';
    h[1] = 'M';
    rbf_put32(h + 2, std::uint32_t(kRbfHeader + image));
    rbf_put32(h + 10, kRbfHeader);
    rbf_put32(h + 14, 40);
    rbf_put32(h + 18, std::uint32_t(b->width));
    rbf_put32(h + 22, std::uint32_t(b->height));
    rbf_put16(h + 26, 1);
    rbf_put16(h + 28, 1);
    const std::uint32_t per_metre = std::uint32_t(kRbfUnitsPerMm / b->pixel) * 1000u;
    rbf_put32(h + 38, per_metre);
    rbf_put32(h + 42, per_metre);
    // palette: 0 white, 1 black (a set pixel is dark)
    h[54] = h[55] = h[56] = 0xFF;
    const std::int32_t record[kRbfRecordWords] = {std::int32_t(b->magic), b->minx,    b->maxy,   b->maxx, b->miny,
                                                  b->width,              b->height,  b->bytes_per_row,
                                                  b->span_x,             b->span_y,  b->half_x, b->half_y, b->pixel};
    for (int i = 0; i < kRbfRecordWords; ++i)
        rbf_put32(h + kRbfRecordAt + 4 * i, std::uint32_t(record[i]));
    std::vector<std::uint8_t> rows(std::size_t(image), 0);
    for (int y = 0; y < b->height; ++y) {
        const int from = reverse_rows ? b->height - 1 - y : y;
        std::memcpy(rows.data() + std::size_t(y) * std::size_t(stride), b->rows[from], std::size_t(b->bytes_per_row));
    }
    const bool ok = std::fwrite(h, 1, kRbfHeader, f) == std::size_t(kRbfHeader) &&
                    std::fwrite(rows.data(), 1, rows.size(), f) == rows.size();
    const bool closed = std::fclose(f) == 0;
    return ok && closed ? 1 : 0;
}

RasterBitmap* rst_bmp_read(const char* name)
{
    if (!name)
        return nullptr;
    std::FILE* f = std::fopen(name, "rb");
    if (!f)
        return nullptr;
    std::uint8_t h[kRbfHeader];
    RasterBitmap* b = nullptr;
    std::int32_t w[kRbfRecordWords];
    bool ok = std::fread(h, 1, kRbfHeader, f) == std::size_t(kRbfHeader);
    if (ok) {
        for (int i = 0; i < kRbfRecordWords; ++i)
            w[i] = std::int32_t(rbf_get32(h + kRbfRecordAt + 4 * i));
        // the record must describe rows that the file holds in full
        const std::int64_t width = w[5], height = w[6];
        ok = std::uint32_t(w[0]) == kRasterMagic && width >= 1 && height >= 1 && w[7] == (width + 7) / 8 &&
             w[12] >= 1;
        if (ok) {
            ok = std::fseek(f, 0, SEEK_END) == 0;
            const long length = ok ? std::ftell(f) : -1;
            ok = length >= 0 && std::int64_t(length) >= kRbfHeader + rbf_stride(width) * height &&
                 std::fseek(f, kRbfHeader, SEEK_SET) == 0;
        }
        if (ok)
            ok = rst_bitmap_alloc(&b, width, height, w[12]) == kRstOk;
    }
    if (ok) {
        b->minx = w[1];
        b->maxy = w[2];
        b->maxx = w[3];
        b->miny = w[4];
        b->span_x = w[8];
        b->span_y = w[9];
        b->half_x = w[10];
        b->half_y = w[11];
        const std::size_t stride = std::size_t(rbf_stride(b->width));
        std::vector<std::uint8_t> row(stride);
        for (int y = 0; y < b->height && ok; ++y) {
            ok = std::fread(row.data(), 1, stride, f) == stride;
            std::memcpy(b->rows[y], row.data(), std::size_t(b->bytes_per_row));
            // the padding bits past the width stay clear, whatever the file holds
            if (b->width % 8)
                b->rows[y][b->bytes_per_row - 1] &= std::uint8_t(0xFF00 >> (b->width % 8));
        }
    }
    std::fclose(f);
    if (!ok)
        rst_free_bitmap(&b);
    return b;
}
