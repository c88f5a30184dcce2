// Photoplot coordinate words: a database value scaled by the output slot's
// units and decimal digits, written with the slot's zero suppression, and
// the value a reader of that text gets back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// Writing and reading back must cap the width alike, or the zeros put back by gbr_coord_readback
// would change the value.
constexpr int kGfmtMaxWidth = 13;

// Null without an app or settings. Each caller has its own answer then: scale 0, empty text, fits
// 1, and the readback returns its input.
const OutputFormats* gfmt_formats(AppState* app)
{
    return app && app->settings ? &app->settings->formats : nullptr;
}

// Slots outside 0 to 2 fall back to slot 0.
int gfmt_slot(int slot)
{
    return slot < 0 || slot > 2 ? 0 : slot;
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The limits are tested while the
// value is still a double, because converting an out-of-range double to an integer is undefined.
std::int32_t gfmt_round(double scaled)
{
    double r = scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5;
    r = std::trunc(r);
    if (r > 2147483647.0)
        return 2147483647;
    if (r < -2147483648.0)
        return INT32_MIN;
    return std::int32_t(r);
}

// The minus sign takes a place of its own, as printf counts it in the field width: 2 integer and 4
// decimal digits give 6, or 7 for a negative number.
int gfmt_width(const OutputFormats* f, int slot, std::int32_t n)
{
    int w = f->integer_digits[slot] + f->decimal_digits[slot] + (n < 0 ? 1 : 0);
    if (w < 1)
        w = 1;
    return w > kGfmtMaxWidth ? kGfmtMaxWidth : w;
}

int gfmt_digit_count(std::int32_t n)
{
    // Widened first, since negating the lowest 32-bit value would overflow.
    long long v = n < 0 ? -static_cast<long long>(n) : n;
    int count = 1;
    while (v >= 10) {
        v /= 10;
        ++count;
    }
    return count;
}

}  // namespace

// Gives the value as a count of the last decimal place. Unit 0 has 12700 database steps per
// thousandth, hence the pivot at 3 decimals: 1270000 is 100 thousandths, so 4 decimals give 1000
// and 2 give 10. Unit 1 has 500000 steps per whole unit. Other unit codes give 0.
double gbr_coord_scale(AppState* app, double value, int slot)
{
    const OutputFormats* f = gfmt_formats(app);
    if (!f)
        return 0.0;
    slot = gfmt_slot(slot);
    int d = f->decimal_digits[slot];
    double factor = 1.0;
    if (f->unit[slot] == 0) {
        if (d < 3)
            for (int i = 0; i < 3 - d; ++i)
                factor *= 0.1;
        else
            for (int i = 0; i < d - 3; ++i)
                factor *= 10.0;
        return value / 12700.0 * factor;
    }
    if (f->unit[slot] == 1) {
        for (int i = 0; i < d; ++i)
            factor *= 10.0;
        return value * 2e-6 * factor;
    }
    return 0.0;
}

// The result lives in one static buffer that the next call overwrites, so copy it before asking
// for a second coordinate.
const char* gbr_coord_text(AppState* app, std::int32_t value, int slot)
{
    static char text[48];
    text[0] = '\0';
    const OutputFormats* f = gfmt_formats(app);
    if (!f)
        return text;
    slot = gfmt_slot(slot);
    // Type 7 is written with a decimal point, without scaling or zero suppression.
    if (f->type[slot] == 7) {
        if (f->unit[slot] == 1)
            std::snprintf(text, sizeof text, "%.3f", unit_from_db(value, 1));
        else
            std::snprintf(text, sizeof text, "%.4f", unit_from_db(value, 2));
        return text;
    }
    std::int32_t n = gfmt_round(gbr_coord_scale(app, value, slot));
    int w = gfmt_width(f, slot, n);
    switch (f->zero[slot]) {
    case 1: {
        // Padding to full width comes first, so that the leading digits fix the place value once
        // trailing zeros go. With 2 and 4 digits, 15000 becomes 015000, then 015. Zero keeps one
        // digit.
        std::snprintf(text, sizeof text, "%0*ld", w, static_cast<long>(n));
        std::size_t len = std::strlen(text);
        while (len > 1 && text[len - 1] == '0')
            text[--len] = '\0';
        break;
    }
    case 2:
        std::snprintf(text, sizeof text, "%0*ld", w, static_cast<long>(n));
        break;
    default:
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(n));
        break;
    }
    return text;
}

int gbr_coord_fits(AppState* app, std::int32_t value, int slot)
{
    const OutputFormats* f = gfmt_formats(app);
    if (!f)
        return 1;
    slot = gfmt_slot(slot);
    if (f->type[slot] == 7)
        return 1;
    std::int32_t n = gfmt_round(gbr_coord_scale(app, value, slot));
    // The sign is not counted. With 2 and 4 digits 999999 fits and 1000000 does not; the writer
    // would print all seven digits, because a printf width is only a minimum.
    return gfmt_digit_count(n) <= f->integer_digits[slot] + f->decimal_digits[slot];
}

// Passes the value through the text of slot 0 and parses it again, so the result carries the
// rounding of the output format.
std::int32_t gbr_coord_readback(AppState* app, std::int32_t value)
{
    const OutputFormats* f = gfmt_formats(app);
    if (!f)
        return value;
    char text[48];
    str_copy_n(text, gbr_coord_text(app, value, 0), int(sizeof text));
    int unit = f->unit[0] == 1 ? 1 : 2;
    if (f->type[0] == 7)
        return unit_to_db(std::atof(text), unit);
    if (f->unit[0] != 0 && f->unit[0] != 1)
        return 0;
    // Puts back the suppressed trailing zeros before parsing: 015 becomes 015000, read as 15000,
    // which over a denominator of 10000 is 1.5 units.
    if (f->zero[0] == 1) {
        int w = f->integer_digits[0] + f->decimal_digits[0] + (text[0] == '-' ? 1 : 0);
        if (w > kGfmtMaxWidth)
            w = kGfmtMaxWidth;
        int len = int(std::strlen(text));
        while (len < w)
            text[len++] = '0';
        text[w] = '\0';
    }
    double denominator = 1.0;
    for (int i = 0; i < f->decimal_digits[0]; ++i)
        denominator *= 10.0;
    return unit_ratio_to_db(double(std::atol(text)), unit, denominator);
}

DbPoint gbr_coord_pair(AppState* app, std::int32_t x, std::int32_t y)
{
    return DbPoint{gbr_coord_readback(app, x), gbr_coord_readback(app, y)};
}

// Builds a new list that the caller owns and keeps each vertex type. A null input gives an empty
// list; a failed append frees the partial copy and returns null.
ListHead* gbr_snap_vertex_list(AppState* app, ListHead* vertices)
{
    ListHead* out = vtx_list_new();
    if (!out)
        return nullptr;
    for (VertexNode* v = vertices ? vtx_first(vertices) : nullptr; v; v = vtx_next(v)) {
        std::int32_t x = 0, y = 0;
        int type = 0;
        vtx_get(v, &x, &y, &type);
        DbPoint p = gbr_coord_pair(app, x, y);
        if (!vtx_append(out, p.x, p.y, type)) {
            vtx_list_free(out, 1);
            return nullptr;
        }
    }
    return out;
}

ListHead* gbr_snap_polygon(AppState* app, ListHead* vertices)
{
    ListHead* out = gbr_snap_vertex_list(app, vertices);
    // Rounding can bring separate vertices onto the same point, so the cleanup works on the
    // snapped copy.
    if (out)
        poly_cleanup(out);  // its answer is not needed here
    return out;
}
