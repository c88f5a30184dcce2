// The built-in stroke font "simple.efn", written beside the program when it is
// missing. One record per glyph: the code line, "F" the x origin, "W" the
// advance, then points "X..Y.." joined in order, "Lift" between strokes and
// "EOC" at the end. The grid: base line y 55, capitals and digits up to
// y 76, x-height 69, descenders to y 48, brackets up to y 80; glyphs are
// centred on x 64.
#include "frame/frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Glyph {
    int code;
    int width;
    int origin;           // 0: 64 - width / 2
    const char* strokes;  // "x,y x,y ...", ';' lifts the pen
};

// clang-format off
const Glyph kGlyphs[] = {
    {32, 16, 0, ""},
    {33, 10, 0, "64,76 64,62;64,57 63,56 64,55 65,56 64,57"},
    {34, 12, 0, "61,76 61,70;67,76 67,70"},
    {35, 22, 0, "62,78 59,52;69,78 66,52;58,69 72,69;57,61 71,61"},
    {36, 20, 0, "70,73 67,76 61,76 58,74 58,70 60,68 68,64 70,62 70,58 67,55 61,55 58,58;64,79 64,52"},
    {37, 24, 0, "72,76 56,55;59,76 57,74 57,72 59,70 61,70 63,72 63,74 61,76 59,76;"
                "69,61 67,59 67,57 69,55 71,55 73,57 73,59 71,61 69,61"},
    {38, 20, 0, "72,55 60,70 59,73 60,75 62,76 64,75 65,73 64,70 57,62 57,58 59,56 62,55 65,55 68,57 72,62"},
    {39, 8, 0, "64,76 64,70"},
    {40, 14, 0, "67,80 64,77 62,72 61,67 61,61 62,56 64,51 67,48"},
    {41, 14, 0, "61,80 64,77 66,72 67,67 67,61 66,56 64,51 61,48"},
    {42, 16, 0, "64,72 64,60;59,69 69,63;69,69 59,63"},
    {43, 26, 0, "64,73 64,55;55,64 73,64"},
    {44, 10, 0, "65,56 64,55 63,56 64,57 65,56 65,54 64,52 63,51"},
    {45, 26, 0, "55,64 73,64"},
    {46, 10, 0, "64,57 63,56 64,55 65,56 64,57"},
    {47, 22, 0, "71,80 57,48"},
    {48, 20, 0, "62,76 59,74 58,70 58,61 59,57 62,55 66,55 69,57 70,61 70,70 69,74 66,76 62,76"},
    {49, 20, 0, "60,72 62,73 65,76 65,55"},
    {50, 20, 0, "58,71 59,74 62,76 66,76 69,74 70,71 70,68 69,66 58,55 70,55"},
    {51, 20, 0, "58,76 70,76 64,68 67,68 69,67 70,65 70,60 69,57 66,55 62,55 59,56 58,58"},
    {52, 20, 0, "67,55 67,76 57,62 71,62"},
    {53, 20, 0, "69,76 59,76 58,67 61,69 65,69 68,68 70,65 70,60 68,57 65,55 61,55 58,57"},
    {54, 20, 0, "69,73 66,76 62,76 59,74 58,70 58,60 59,57 62,55 66,55 69,57 70,60 70,62 69,65 66,67 "
                "62,67 59,65 58,62"},
    {55, 20, 0, "58,76 70,76 62,55"},
    {56, 20, 0, "62,76 59,75 58,73 58,70 60,68 64,66 68,65 70,63 70,58 68,56 66,55 62,55 60,56 58,58 "
                "58,63 60,65 64,66 68,68 70,70 70,73 69,75 66,76 62,76"},
    {57, 20, 0, "70,69 69,66 66,64 62,64 59,66 58,69 58,71 59,74 62,76 66,76 69,74 70,71 70,61 69,57 "
                "66,55 62,55 59,57"},
    {58, 10, 0, "64,69 63,68 64,67 65,68 64,69;64,57 63,56 64,55 65,56 64,57"},
    {59, 10, 0, "64,69 63,68 64,67 65,68 64,69;65,56 64,55 63,56 64,57 65,56 65,54 64,52 63,51"},
    {60, 24, 0, "72,73 56,64 72,55"},
    {61, 26, 0, "55,67 73,67;55,61 73,61"},
    {62, 24, 0, "56,73 72,64 56,55"},
    {63, 18, 0, "58,71 59,74 62,76 66,76 69,74 70,71 70,69 69,67 64,64 64,61;64,57 63,56 64,55 65,56 64,57"},
    {65, 18, 0, "57,55 64,76 71,55;59,62 69,62"},
    {66, 21, 0, "58,55 58,76 66,76 69,75 70,73 70,69 69,67 66,66 58,66;66,66 69,65 71,62 71,59 69,56 "
                "66,55 58,55"},
    {67, 21, 0, "71,71 69,74 66,76 62,76 59,74 57,71 57,60 59,57 62,55 66,55 69,57 71,60"},
    {68, 21, 0, "58,55 58,76 64,76 68,74 70,71 71,66 71,65 70,60 68,57 64,55 58,55"},
    {69, 19, 0, "70,76 58,76 58,55 70,55;58,66 66,66"},
    {70, 18, 0, "70,76 58,76 58,55;58,66 66,66"},
    {71, 21, 0, "71,71 69,74 66,76 62,76 59,74 57,71 57,60 59,57 62,55 66,55 69,57 71,60 71,64 65,64"},
    {72, 22, 0, "57,76 57,55;71,76 71,55;57,66 71,66"},
    {73, 8, 0, "64,76 64,55"},
    {74, 16, 0, "68,76 68,60 67,57 65,55 62,55 60,57 59,60"},
    {75, 21, 0, "58,76 58,55;71,76 58,62;62,66 71,55"},
    {76, 17, 54, "58,76 58,55;58,55 70,55"},
    {77, 24, 0, "57,55 57,76 64,60 71,76 71,55"},
    {78, 22, 0, "58,55 58,76 70,55 70,76"},
    {79, 22, 0, "62,76 59,74 57,71 57,60 59,57 62,55 66,55 69,57 71,60 71,71 69,74 66,76 62,76"},
    {80, 21, 0, "58,55 58,76 66,76 69,75 70,73 70,68 69,66 66,65 58,65"},
    {81, 22, 0, "62,76 59,74 57,71 57,60 59,57 62,55 66,55 69,57 71,60 71,71 69,74 66,76 62,76;65,60 71,53"},
    {82, 21, 0, "58,55 58,76 66,76 69,75 70,73 70,68 69,66 66,65 58,65;64,65 70,55"},
    {83, 20, 0, "70,73 67,76 61,76 58,74 58,70 60,68 68,64 70,62 70,58 67,55 61,55 58,58"},
    {84, 18, 0, "57,76 71,76;64,76 64,55"},
    {85, 22, 0, "58,76 58,60 60,57 63,55 65,55 68,57 70,60 70,76"},
    {86, 18, 0, "57,76 64,55 71,76"},
    {87, 24, 0, "55,76 59,55 64,70 69,55 73,76"},
    {88, 20, 0, "58,76 70,55;70,76 58,55"},
    {89, 18, 0, "57,76 64,66 71,76;64,66 64,55"},
    {90, 20, 0, "58,76 70,76 58,55 70,55"},
    {91, 14, 0, "67,80 61,80 61,48 67,48"},
    {92, 22, 0, "57,80 71,48"},
    {93, 14, 0, "61,80 67,80 67,48 61,48"},
    {95, 22, 0, "56,50 72,50"},
    {96, 8, 0, "62,76 66,71"},
    {97, 19, 0, "69,69 69,55;69,66 67,68 65,69 62,69 60,68 58,66 58,58 60,56 62,55 65,55 67,56 69,58"},
    {98, 19, 0, "59,76 59,55;59,66 61,68 63,69 66,69 68,68 70,66 70,58 68,56 66,55 63,55 61,56 59,58"},
    {99, 18, 0, "69,66 67,68 65,69 62,69 60,68 58,66 58,58 60,56 62,55 65,55 67,56 69,58"},
    {100, 19, 0, "69,76 69,55;69,66 67,68 65,69 62,69 60,68 58,66 58,58 60,56 62,55 65,55 67,56 69,58"},
    {101, 18, 0, "58,62 69,62 69,65 68,67 66,69 62,69 60,68 58,66 58,58 60,56 62,55 66,55 69,57"},
    {102, 12, 0, "69,76 66,76 64,75 63,72 63,55;60,69 68,69"},
    {103, 19, 0, "69,69 69,52 68,49 66,48 62,48 60,49;69,66 67,68 65,69 62,69 60,68 58,66 58,58 60,56 "
                 "62,55 65,55 67,56 69,58"},
    {104, 19, 0, "59,76 59,55;59,65 62,68 64,69 67,69 69,67 69,55"},
    {105, 8, 0, "64,69 64,55;64,74 63,73 64,72 65,73 64,74"},
    {106, 10, 0, "65,69 65,51 64,49 62,48 60,48;65,74 64,73 65,72 66,73 65,74"},
    {107, 17, 0, "59,76 59,55;69,69 59,60;63,63 70,55"},
    {108, 8, 0, "64,76 64,55"},
    {109, 26, 0, "55,69 55,55;55,65 57,68 59,69 61,68 64,65 64,55;64,65 66,68 68,69 70,68 73,65 73,55"},
    {110, 19, 0, "59,69 59,55;59,65 62,68 64,69 67,69 69,67 69,55"},
    {111, 19, 0, "62,69 60,68 58,66 58,58 60,56 62,55 66,55 68,56 70,58 70,66 68,68 66,69 62,69"},
    {112, 19, 0, "59,69 59,48;59,66 61,68 63,69 66,69 68,68 70,66 70,58 68,56 66,55 63,55 61,56 59,58"},
    {113, 19, 0, "69,69 69,48;69,66 67,68 65,69 62,69 60,68 58,66 58,58 60,56 62,55 65,55 67,56 69,58"},
    {114, 13, 0, "60,69 60,55;60,63 62,67 64,69 68,69"},
    {115, 17, 0, "68,66 66,69 61,69 59,67 59,65 61,63 66,61 68,59 68,57 66,55 61,55 59,57"},
    {116, 12, 0, "63,76 63,58 64,56 66,55 68,55;60,69 67,69"},
    {117, 19, 0, "59,69 59,59 61,56 64,55 66,55 69,57;69,69 69,55"},
    {118, 16, 0, "58,69 64,55 70,69"},
    {119, 22, 0, "56,69 60,55 64,65 68,55 72,69"},
    {120, 17, 0, "59,69 69,55;69,69 59,55"},
    {121, 16, 0, "58,69 64,55;70,69 64,55 61,49 59,48 57,48"},
    {122, 17, 0, "59,69 69,69 59,55 69,55"},
    {124, 8, 0, "64,80 64,48"},
    {126, 24, 0, "57,62 59,65 62,66 66,63 69,62 71,65"},
};
// clang-format on

// Walks a glyph's strokes: put(false, x, y) for each point, put(true, 0, 0)
// where the pen lifts; false as soon as put is.
template <class Put>
bool efn_glyph_walk(const Glyph& g, Put put)
{
    const char* p = g.strokes;
    while (*p) {
        if (*p == ';') {
            if (!put(true, 0L, 0L))
                return false;
            ++p;
            continue;
        }
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        long x = std::strtol(p, &end, 10);
        p = end + 1;  // past the comma
        long y = std::strtol(p, &end, 10);
        p = end;
        if (!put(false, x, y))
            return false;
    }
    return true;
}

// Writes one glyph record; false on a write error.
bool write_glyph(std::FILE* f, const Glyph& g)
{
    int origin = g.origin ? g.origin : 64 - g.width / 2;
    if (std::fprintf(f, "%d  '%c'\nF%d\nW%d\n", g.code, char(g.code), origin, g.width) < 0)
        return false;
    const bool ok = efn_glyph_walk(g, [f](bool lift, long x, long y) {
        return lift ? std::fputs("Lift\n", f) >= 0 : std::fprintf(f, "X%ldY%ld\n", x, y) >= 0;
    });
    return ok && std::fputs("EOC\n", f) >= 0;
}

// Writes dir/name with write unless it is there. The file is written beside
// it and renamed over the name only when whole, so a second program starting
// at the same time never reads a partial font.
template <class Write>
int efn_write_beside(const char* dir, const char* name, const char* mode, Write write)
{
    char path[kPathSize];
    str_copy_n(path, dir, kPathSize);
    str_append_n(path, name, kPathSize);
    if (path_exists(path))
        return 1;
    char temp[kPathSize];
    std::FILE* f = out_file_open(path, mode, temp);
    if (!f)
        return 0;  // skipped silently
    return out_file_close(f, temp, path, write(f) ? 1 : 0);
}

}  // namespace

int app_simple_efn_glyph_count()
{
    return int(sizeof kGlyphs / sizeof kGlyphs[0]);
}

int efn_write_simple(const char* dir)
{
    return efn_write_beside(dir, "simple.efn", "w", [](std::FILE* f) {
        bool ok = std::fputs("Simple vector font.\n22\n", f) >= 0;
        for (const Glyph& g : kGlyphs)
            if (ok)
                ok = write_glyph(f, g);
        return ok;
    });
}

// ---- the same glyphs as the PADS import's stroke font "ROMANSIM.FNT" ----
// Binary, little-endian: a 28-byte header (width base at 6, ascent 8, cap
// drop 10, base line 12, first and last character 20 and 22, metric 24),
// four bytes per character (stroke offset, advance, x origin), four unused
// bytes, then each character's (x, y) byte pairs: y -2 lifts the pen, y -1
// ends the character. Points are in the grid above; the base line is 55.

namespace {

constexpr int kRomFirst = 32;
constexpr int kRomLast = 126;
constexpr int kRomAscent = 21;      // capitals from the base line 55 to 76
constexpr int kRomWidthBase = 15;   // width factor 21 / 30 = 0.7
constexpr int kRomBaseLine = 55;

void rom_put16(std::vector<unsigned char>& out, std::size_t at, int value)
{
    out[at] = static_cast<unsigned char>(value & 0xFF);
    out[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

const Glyph* rom_glyph(int code)
{
    for (const Glyph& g : kGlyphs)
        if (g.code == code)
            return &g;
    return nullptr;
}

void rom_strokes(std::vector<unsigned char>& data, const Glyph& g)
{
    efn_glyph_walk(g, [&data](bool lift, long x, long y) {
        data.push_back(static_cast<unsigned char>(lift ? 0 : x));
        data.push_back(static_cast<unsigned char>(lift ? -2 : y));
        return true;
    });
    data.push_back(0);
    data.push_back(static_cast<unsigned char>(-1));
}

std::vector<unsigned char> rom_font_bytes()
{
    const int count = kRomLast - kRomFirst + 1;
    std::vector<unsigned char> out(28 + 4 * static_cast<std::size_t>(count) + 4, 0);
    rom_put16(out, 6, kRomWidthBase);
    rom_put16(out, 8, kRomAscent);
    rom_put16(out, 10, kRomAscent);
    rom_put16(out, 12, kRomBaseLine);
    rom_put16(out, 20, kRomFirst);
    rom_put16(out, 22, kRomLast);
    rom_put16(out, 24, kRomAscent);
    std::vector<unsigned char> data;
    for (int code = kRomFirst; code <= kRomLast; ++code) {
        const std::size_t entry = 28 + 4 * static_cast<std::size_t>(code - kRomFirst);
        rom_put16(out, entry, static_cast<int>(data.size()));
        const Glyph* g = rom_glyph(code);
        if (!g) {
            data.push_back(0);
            data.push_back(static_cast<unsigned char>(-1));
            continue;
        }
        const int origin = g->origin ? g->origin : 64 - g->width / 2;
        // the reader lowers the space's advance by 5 and adds 5 to every
        // advance when it measures a text
        out[entry + 2] = static_cast<unsigned char>(g->code == 32 ? g->width : g->width - 5);
        out[entry + 3] = static_cast<unsigned char>(origin);
        rom_strokes(data, *g);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

int romansim_write(const char* dir)
{
    return efn_write_beside(dir, "ROMANSIM.FNT", "wb", [](std::FILE* f) {
        const std::vector<unsigned char> bytes = rom_font_bytes();
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    });
}
