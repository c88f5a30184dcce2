// The data directory of one inspected layer: output state, data file names,
// directory helpers and the run-length byte encoding of bitmap lines.
#include "inspect/aoi_output.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "inspect/aoi_records.h"

namespace {

AoiOutputState g_aoi_output;

constexpr int kAoiPathMax = 260;     // characters of a composed path
constexpr int kAoiRunPiece = 127;    // pixels in one byte
constexpr unsigned kAoiCopperBit = 0x80;

}  // namespace

AoiOutputState* aoi_output_state()
{
    return &g_aoi_output;
}

void aoi_name_add_number(char* name, int number)
{
    if (!name || number < 1 || number > 99)
        return;
    const std::size_t n = std::strlen(name);
    std::snprintf(name + n, kAoiText - n, "%02d", number);
}

void aoi_name_add_kind(char* name, int kind)
{
    static const char* const kExt[] = {".BMR", ".DAT", ".SIZ"};
    if (!name || kind < 0 || kind > 2)
        return;
    const std::size_t n = std::strlen(name);
    std::snprintf(name + n, kAoiText - n, "%s", kExt[kind]);
}

std::FILE* aoi_open_data_file(const char* name, int binary)
{
    if (!name)
        return nullptr;
    char path[kPathSize + 8];
    const int n = std::snprintf(path, sizeof path, "%s/%s", g_aoi_output.set_dir, name);
    if (n < 0 || n > kAoiPathMax)
        return nullptr;
    // text files are written byte for byte too: their writers end the lines
    // with CR LF, as the machine's side reads them
    (void)binary;
    return std::fopen(path, "wb");
}

int aoi_dir_ensure(const char* path)
{
    if (!path || !*path)
        return 0;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return 1;
    return std::filesystem::create_directory(path, ec) ? 1 : 0;
}

void aoi_dir_clear(const char* path, int remove)
{
    if (!path || !*path)
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (!entry.is_directory(ec) || entry.is_symlink(ec))
            std::filesystem::remove(entry.path(), ec);
    if (remove)
        std::filesystem::remove(path, ec);  // only when empty
}

int aoi_dir_name_ok(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return 0;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F)
            return 0;
    return 1;
}

int aoi_bmr_write_line(const std::int32_t* runs, int count, std::FILE* stream, int first_set)
{
    if (!stream || (count > 0 && !runs))
        return 0;
    int set = first_set ? 1 : 0;
    for (int i = 0; i < count; ++i, set ^= 1) {
        std::int32_t length = runs[i] - (i == count - 1 ? 1 : 0);
        const bool copper = g_aoi_output.polarity == 0 ? set : !set;
        while (length > 0) {
            const int piece = length > kAoiRunPiece ? kAoiRunPiece : length;
            length -= piece;
            const int byte = piece | (copper ? kAoiCopperBit : 0);
            if (std::fputc(byte, stream) == EOF)
                return 0;
            if (copper)
                g_aoi_output.copper_pixels += piece;
            ++g_aoi_output.bytes_written;
        }
    }
    return 1;
}
