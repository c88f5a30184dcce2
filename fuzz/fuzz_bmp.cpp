// BMP files: the bytes are a BMP file; a bitmap read from it is measured and
// its corner pixels read, then freed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plat/plat.h"

namespace {

const std::string& fuzz_bmp_path()
{
    // Runs once per process, so every later input overwrites the same file.
    static const std::string path = [] {
        char tmpl[] = "/tmp/korvel-fuzz-bmp-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        return std::string(made) + "/input.bmp";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(fuzz_bmp_path().c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes, so the loader below, which opens the file by name, sees
    // the whole input.
    std::fclose(f);
    plat::HBITMAP bitmap = plat::LoadBitmapBMP(fuzz_bmp_path().c_str());
    if (!bitmap)
        return 0;
    plat::BITMAP info{};
    // A refused file is a normal result, but a bitmap once returned must report a positive size;
    // abort makes the fuzzer record a crash.
    if (plat::GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        std::abort();
    // A 3x2 bitmap gives x 0 and 2, y 0 and 1; a single pixel is read four times.
    for (int y : {0, int(info.bmHeight) - 1})
        for (int x : {0, int(info.bmWidth) - 1})
            if (plat::GetBitmapPixel(bitmap, x, y) == plat::CLR_INVALID)
                std::abort();
    plat::DeleteObject(bitmap);
    return 0;
}
