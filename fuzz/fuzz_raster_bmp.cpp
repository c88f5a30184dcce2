// The raster engine's bitmap files: the bytes are a bitmap file; a bitmap
// read from it has its record checked against its rows, is counted, written
// again and freed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

const std::string& fuzz_raster_dir()
{
    static const std::string path = [] {
        char tmpl[] = "/tmp/korvel-fuzz-raster-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        return std::string(made) + "/";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string in = fuzz_raster_dir() + "input.bmp", out = fuzz_raster_dir() + "output.bmp";
    std::FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    RasterBitmap* b = rst_bmp_read(in.c_str());
    if (!b)
        return 0;
    if (b->width < 1 || b->height < 1 || b->bytes_per_row != (b->width + 7) / 8 || b->pixel < 1)
        std::abort();
    // every row is readable, the padding clear
    if (rst_count(b) > long(b->width) * b->height)
        std::abort();
    rst_bmp_write(b, out.c_str(), 1);
    rst_free_bitmap(&b);
    return 0;
}
