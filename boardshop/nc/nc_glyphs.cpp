// Drilled text as drill hits: the glyph of each character scaled by the
// tool size and laid out along the text, horizontal or reading upwards.
#include "nc/nc_glyphs.h"

#include "nc/nc.h"

#include <cmath>

int nc_glyph_set_for_format(int drill_format)
{
    return drill_format == 5 ? 0 : 1;
}

const char* nc_glyph_points(int set, int vertical, int code)
{
    if (set < 0 || set > 1)
        return nullptr;
    for (int pass = vertical ? 1 : 0; pass >= 0; --pass) {
        const NcGlyphTable& table = kNcGlyphTables[set][pass];
        for (int i = 0; i < table.count; ++i)
            if (table.glyphs[i].code == code)
                return table.glyphs[i].points;
    }
    return nullptr;
}

// Each product is one multiplication in double precision, truncated once.
NcGlyphPitch nc_glyph_pitch(int set, std::int32_t size)
{
    const std::int32_t q = std::int32_t(std::trunc(1.2 * size));
    if (set == 0)
        return NcGlyphPitch{std::int32_t(std::trunc(0.6 * size)), q, std::int32_t(std::trunc(6.0 * size))};
    return NcGlyphPitch{q, q, 6 * q};
}

int nc_glyph_layout(int set, int vertical, std::int32_t x, std::int32_t y, std::int32_t size,
                    const char* text, int (*emit)(void* context, std::int32_t x, std::int32_t y),
                    void* context)
{
    if (!text)
        return 0;
    const NcGlyphPitch pitch = nc_glyph_pitch(set, size);
    std::int32_t cursor = vertical ? y : x;
    int result = 1;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;
         ++p, cursor += pitch.advance) {
        const char* points = nc_glyph_points(set, vertical, *p);
        for (const char* q = points; q && q[0] && q[1] == ',' && q[2]; q += q[3] ? 4 : 3) {
            const std::int32_t c = (q[0] - '0') * pitch.column;
            const std::int32_t r = (q[2] - '0') * pitch.row;
            const int placed = vertical ? emit(context, x - r, cursor + c) : emit(context, cursor + c, y + r);
            // a hit that cannot be made is left out; the others are still placed
            if (!placed)
                result = 0;
        }
    }
    return result;
}
