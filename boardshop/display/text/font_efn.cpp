// EFN stroke fonts: a title line, the base height N (ascent N + 2), then one
// block per character: the code line, "F" the x origin, "W" the advance, and
// point lines "X..Y.." with "L" lifting the pen, up to "E". Points are stored
// relative to the x origin and the base line y 55.
#include "display/text/font.h"

#include "frame/frame.h"
#include "model/model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kEfnLine = 80;       // a line of 78 characters, its line feed and NUL
constexpr long kEfnBaseLine = 55;
// No value of a font's cell (base height, x origin, advance, point) lies
// beyond this; a larger one marks a damaged file. Within it every offset and
// extent below stays far inside 32 bits.
constexpr long kEfnMaxValue = 1000000;

// The number after the leading letter of an "F" or "W" line.
long efn_value_after_letter(const char* line)
{
    return std::strtol(line[0] ? line + 1 : line, nullptr, 10);
}

bool efn_value_fits(long v)
{
    return v >= -kEfnMaxValue && v <= kEfnMaxValue;
}

// "X%ldY%ld": false for a line that is not a point. The numbers saturate
// where scanf's would be undefined.
bool efn_parse_point(const char* line, long* x, long* y)
{
    if (line[0] != 'X')
        return false;
    char* end = nullptr;
    *x = std::strtol(line + 1, &end, 10);
    if (end == line + 1 || *end != 'Y')
        return false;
    const char* y_text = end + 1;
    *y = std::strtol(y_text, &end, 10);
    return end != y_text;
}

}  // namespace

int font_efn_read(AppState* state, FontRec* font)
{
    if (!font)
        return 0;
    font->state = std::uint8_t(font->state & ~kFontLoaded);
    bool have_y = false;
    long low_y = 0, high_y = 0;

    std::FILE* f = nullptr;
    for (const char* dir : {path_program_dir(), path_startup_dir(), path_home_dir()})
        if (!f)
            f = font_open_in(dir, font->file_name, "r");
    if (!f) {
        font->state |= kFontNotFound;
        return 0;
    }
    font->state |= kFontReadFailed;

    char line[kEfnLine];
    long n = 0;
    if (std::fgets(line, sizeof line, f) && std::fgets(line, sizeof line, f))
        n = std::strtol(line, nullptr, 10);
    if (!efn_value_fits(n)) {
        std::fclose(f);
        return 0;
    }
    std::int32_t ascent = std::int32_t(n + 2);

    if (!font->face_name) {
        char face[kPathSize];
        font_set_face_name(font, font_face_from_file(font->file_name, face, sizeof face));
    }
    if (!font_init(font, nullptr, nullptr, 32, 126, 32, ascent, 0, kFontTableSet)) {
        std::fclose(f);
        return 0;
    }

    bool ok = true;
    while (ok && std::fgets(line, sizeof line, f)) {
        long code = std::strtol(line, nullptr, 10);
        long origin = 0, advance = 0;
        if (std::fgets(line, sizeof line, f))
            origin = efn_value_after_letter(line);
        if (std::fgets(line, sizeof line, f))
            advance = efn_value_after_letter(line);
        if (code < 32 || code > 126 || !efn_value_fits(origin) || !efn_value_fits(advance)) {
            ok = false;
            break;
        }
        FontGlyph* glyph = font_glyph_init(font, std::uint32_t(code), std::int32_t(advance));
        GlyphStroke* stroke = nullptr;
        while (std::fgets(line, sizeof line, f)) {
            if (line[0] == 'E')
                break;
            if (line[0] == 'L') {
                stroke = nullptr;
                continue;
            }
            long x = 0, y = 0;
            if (!efn_parse_point(line, &x, &y))
                continue;
            if (!efn_value_fits(x) || !efn_value_fits(y)) {
                ok = false;
                break;
            }
            if (!stroke && !(stroke = font_glyph_add_stroke(glyph, kGlyphStrokeOpen))) {
                ok = false;
                break;
            }
            long sy = y - kEfnBaseLine;
            if (!vtx_append(stroke->vertices, std::int32_t(x - origin), std::int32_t(sy), 0)) {
                ok = false;
                break;
            }
            low_y = have_y ? std::min(low_y, sy) : sy;
            high_y = have_y ? std::max(high_y, sy) : sy;
            have_y = true;
        }
    }
    std::fclose(f);
    if (!ok)
        return 0;  // the state stays as the table set-up left it: not loaded
    // A file without points has no y extent: its descent is 0.
    font->descent = have_y ? std::int32_t((high_y - low_y) - ascent) : 0;
    font->state = std::uint8_t((font->state & ~kFontReadFailed) | kFontLoaded);
    font_measure_capital(state, font);
    return 1;
}
