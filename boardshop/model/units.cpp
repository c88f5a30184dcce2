// Units and number text: conversion between database units (2 nm) and mils,
// millimetres, inches or raw units, with the out-of-range flag; numbers read
// out of text; the fixed, trimmed and paired texts; the current unit and
// resolution of the Settings.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "model/geo_internal.h"
#include "model/model.h"

namespace {

constexpr int kUnitsTextSize = 80;
// The formatters hand out a pointer to this one buffer, so a text holds only until the next call
// that writes here. A caller that needs two texts at once must copy the first.
char g_units_text[kUnitsTextSize];        // every formatter but the whole-number one
char g_whole_text[kUnitsTextSize];  // unit_format_whole
char g_area_name[kUnitsTextSize];   // unit_name_area
// Describes the latest conversion alone: one that fits clears it again, so read it before
// converting another value.
int g_out_of_range;            // set by every conversion into database units

// Longest number text num_parse_field copies; longer runs of digits are
// skipped past but not read.
constexpr int kNumberText = 63;

// Without an app or settings the unit falls back to 0, mils, and the resolution below to 10, one
// decimal, so the _cur functions still work then.
int current_unit(AppState* app)
{
    return app && app->settings ? app->settings->unit_system : 0;
}

int current_resolution(AppState* app)
{
    return app && app->settings ? app->settings->resolution : 10;
}

// Prints into a buffer of kTextSize; a text that does not fit is cut there.
void print_fixed(char* out, double value, int decimals)
{
    std::snprintf(out, kUnitsTextSize, "%.*f", decimals, value);
}

// Prints seven decimals, then drops trailing zeros, but keeps at least the decimals the resolution
// asks for. With resolution 100, 2.5 becomes "2.5000000", five zeros may go, and "2.50" is left.
// Non-zero digits are never cut, so 1.2345 stays "1.2345" even at resolution 10.
void trim_into(char* out, double value, int resolution)
{
    std::snprintf(out, kUnitsTextSize, "%.07f", value);
    const char* point = std::strchr(out, '.');
    if (!point)
        return;
    std::size_t len = std::strlen(out);
    int n = static_cast<int>(len - (point - out) - 1) - unit_decimals(resolution);
    while (n > 0 && len > 0 && out[len - 1] == '0') {
        out[--len] = '\0';
        --n;
    }
    // With a resolution of no decimals the zeros can all go, and "3." must still lose its point.
    if (len > 0 && out[len - 1] == '.')
        out[--len] = '\0';
}

// "x:y" into the shared buffer, cut to its size.
const char* join_pair(const char* x, const char* y)
{
    // The text is put together outside the shared buffer and copied in last, so x or y may itself
    // point into that buffer.
    std::string text = x;
    text += ':';
    text += y;
    std::size_t n = std::min(text.size(), std::size_t(kUnitsTextSize - 1));
    std::memcpy(g_units_text, text.data(), n);
    g_units_text[n] = '\0';
    return g_units_text;
}

}  // namespace

// Database units in one of the given unit. A code other than 1 to 3 counts as mils: 25400 nm at 2
// nm each is 12700.
double unit_factor(int unit)
{
    switch (unit) {
    case 1:
        return 500000.0;
    case 2:
        return 12700000.0;
    case 3:
        return 1.0;
    default:
        return 12700.0;
    }
}

double unit_from_db(std::int32_t value, int unit)
{
    return value / unit_factor(unit);
}

double unit_from_db_f(double value, int unit)
{
    return value / unit_factor(unit);
}

double unit_from_db_cur(AppState* app, std::int32_t value)
{
    return unit_from_db(value, current_unit(app));
}

std::int32_t unit_to_db(double value, int unit)
{
    double factor = unit_factor(unit);
    // The limits are brought into the caller's unit so that the test comes before the
    // multiplication, and round32 is not handed a product beyond the limit.
    double high = geo::kLimit / factor, low = -geo::kLimit / factor;
    if (value < low) {
        g_out_of_range = 1;
        return -715000000;
    }
    if (value > high) {
        g_out_of_range = 1;
        return 715000000;
    }
    g_out_of_range = 0;
    return geo::round32(value * factor);
}

std::int32_t unit_to_db_cur(AppState* app, double value)
{
    return unit_to_db(value, current_unit(app));
}

// A non-zero numerator over zero gives an infinity, which the range test in unit_to_db clamps and
// flags.
std::int32_t unit_ratio_to_db(double numerator, int unit, double denominator)
{
    return unit_to_db(numerator / denominator, unit);
}

// Counts steps of 1/resolution of a unit: 25400 in mils is 2.0, which at resolution 10 makes 20
// steps.
std::int32_t unit_from_db_steps(std::int32_t value, int unit, int resolution)
{
    return geo::round32(unit_from_db(value, unit) * resolution);
}

int unit_out_of_range()
{
    return g_out_of_range;
}

// The number must come first, after blanks at most; null or other text converts as 0. Unlike
// num_parse_field, this also reads an exponent.
std::int32_t unit_parse_to_db(const char* text, int unit)
{
    double value = 0.0;
    if (!text || std::sscanf(text, "%lf", &value) != 1)
        value = 0.0;
    return unit_to_db(value, unit);
}

std::int32_t unit_parse_to_db_cur(AppState* app, const char* text)
{
    return unit_parse_to_db(text, current_unit(app));
}

// Finds the next number anywhere in the text and returns the length of its run, 0 if there is
// none. "x=12.5mm" gives 12.5, returns 4 and sets index to 6, just past the run. On 0 neither
// output is written.
int num_parse_field(const char* text, double* value, int* index)
{
    if (!text)
        return 0;
    int i = 0;
    auto starts = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; };
    while (text[i] && !starts(text[i]))
        ++i;
    if (!text[i])
        return 0;
    char number[kNumberText + 1];
    int start = i, n = 0;
    number[n++] = text[i++];
    // A sign counts only at the start, so "10-20" splits into 10 and -20. An exponent letter ends
    // the run as well.
    while ((text[i] >= '0' && text[i] <= '9') || text[i] == '.') {
        if (n < kNumberText)
            number[n++] = text[i];
        ++i;
    }
    number[n] = '\0';
    if (index)
        *index = i;
    double v;
    // A run such as a lone "-" is not a number: value keeps what the caller put there, though the
    // length returned is still 1.
    if (value && std::sscanf(number, "%lf", &v) == 1)
        *value = v;
    return i - start;
}

int num_parse_pair(const char* text, double* first, double* second)
{
    double a = 0.0, b = 0.0;
    int index = 0, found = 0;
    if (num_parse_field(text, &a, &index)) {
        found = 1;
        // A single number serves for both, so "5" yields 5 and 5 with a result of 1. Text without
        // a number yields two zeros and 0.
        b = a;
        int more = 0;
        // The second search starts where the first run ended; its own index counts from there and
        // is not needed.
        if (num_parse_field(text + index, &b, &more))
            found = 2;
    }
    if (first)
        *first = a;
    if (second)
        *second = b;
    return found;
}

int unit_parse_pair_to_db(const char* text, std::int32_t* x, std::int32_t* y,
                          int unit)
{
    // Left unset because num_parse_pair writes both on every path, even for null text.
    double a, b;
    int found = num_parse_pair(text, &a, &b);
    if (x)
        *x = unit_to_db(a, unit);
    if (y)
        *y = unit_to_db(b, unit);
    return found;
}

int unit_parse_pair_to_db_cur(AppState* app, const char* text,
                              std::int32_t* x, std::int32_t* y)
{
    return unit_parse_pair_to_db(text, x, y, current_unit(app));
}

// The power of ten in the resolution: 10 gives 1, 1000 gives 3, up to 7 for 10000000. Anything
// else, 1 included, gives 0.
int unit_decimals(int resolution)
{
    int decimals = 1;
    for (int r = 10; r <= 10000000; r *= 10, ++decimals)
        if (r == resolution)
            return decimals;
    return 0;
}

const char* unit_format_fixed(double value, int resolution)
{
    print_fixed(g_units_text, value, unit_decimals(resolution));
    return g_units_text;
}

const char* unit_format_trimmed(double value, int resolution)
{
    trim_into(g_units_text, value, resolution);
    return g_units_text;
}

const char* unit_format_db(std::int32_t value, int unit, int resolution)
{
    return unit_format_fixed(unit_from_db(value, unit), resolution);
}

const char* unit_format_db_f(double value, int unit, int resolution)
{
    return unit_format_fixed(unit_from_db_f(value, unit), resolution);
}

const char* unit_format_db_trimmed(std::int32_t value, int unit,
                                   int resolution)
{
    return unit_format_trimmed(unit_from_db(value, unit), resolution);
}

const char* unit_format_db_cur(AppState* app, std::int32_t value)
{
    return unit_format_db(value, current_unit(app), current_resolution(app));
}

const char* unit_format_db_cur_trimmed(AppState* app, std::int32_t value)
{
    return unit_format_db_trimmed(value, current_unit(app),
                                  current_resolution(app));
}

const char* unit_format_xy(std::int32_t x, std::int32_t y, int unit,
                           int resolution)
{
    // Each half needs its own buffer, since the shared one can hold only one text before they are
    // joined.
    char tx[kUnitsTextSize];
    print_fixed(tx, unit_from_db(x, unit), unit_decimals(resolution));
    char ty[kUnitsTextSize];
    print_fixed(ty, unit_from_db(y, unit), unit_decimals(resolution));
    return join_pair(tx, ty);
}

const char* unit_format_xy_trimmed(std::int32_t x, std::int32_t y, int unit,
                                   int resolution)
{
    char tx[kUnitsTextSize];
    trim_into(tx, unit_from_db(x, unit), resolution);
    char ty[kUnitsTextSize];
    trim_into(ty, unit_from_db(y, unit), resolution);
    return join_pair(tx, ty);
}

const char* unit_format_xy_cur_trimmed(AppState* app, std::int32_t x,
                                       std::int32_t y)
{
    return unit_format_xy_trimmed(x, y, current_unit(app),
                                  current_resolution(app));
}

const char* unit_format_xy_cur(AppState* app, std::int32_t x, std::int32_t y)
{
    return unit_format_xy(x, y, current_unit(app), current_resolution(app));
}

const char* unit_format_area(double area, int unit, int resolution)
{
    double factor = unit_factor(unit);
    // The divisor is the squared factor over a million, 161.29 for mils. The result is thus in
    // square units when the area comes in millions of square database units.
    return unit_format_fixed(area / (factor * factor * 0.000001), resolution);
}

// Rounds rather than cuts: 20320 in mils is 1.6 and prints as "2". The separate buffer lets this
// text outlive calls to the other formatters.
const char* unit_format_whole(std::int32_t value, int unit)
{
    print_fixed(g_whole_text, unit_from_db(value, unit), 0);
    if (char* point = std::strchr(g_whole_text, '.'))
        *point = '\0';
    return g_whole_text;
}

const char* unit_format_whole_cur(AppState* app, std::int32_t value)
{
    return unit_format_whole(value, current_unit(app));
}

const char* unit_name(int unit)
{
    return msg_status_text(unit == 0 ? 11 : unit == 2 ? 9 : 10);
}

const char* unit_name_cur(AppState* app)
{
    return unit_name(current_unit(app));
}

const char* unit_name_area(int unit)
{
    std::snprintf(g_area_name, sizeof g_area_name, "Sq %s", unit_name(unit));
    return g_area_name;
}

std::int32_t unit_capped_product(std::int32_t a, std::int32_t b)
{
    // Multiplied in 64 bits, since 100000 * 100000 would overflow 32 bits before the cap could
    // apply.
    long long product = static_cast<long long>(a) * b;
    return product > 10000000 ? 10000000 : static_cast<std::int32_t>(product);
}

// One decimal for mils and two for the other units, as unit_decimals reads these values.
int unit_default_resolution(int unit)
{
    return unit == 0 ? 10 : 100;
}

namespace {

// What follows a change of the current unit or resolution, changed or not.
void unit_changed(AppState* app)
{
    // Uses app unchecked; both setters test it before they call.
    app_mark_modified(app);
    ui_toolbar_fill_grids(app);
    if (app->current_editor == 2)
        ui_toolbar_show_width(app);
}

}  // namespace

int unit_set_current(AppState* app, int unit)
{
    // A code outside 0..3 is refused: the toolbar's grid presets exist only
    // for the real units.
    if (!app || !app->settings || unit < 0 || unit > 3)
        return 0;
    app->settings->unit_system = unit;
    unit_changed(app);
    return 1;
}

// Takes any number, but one that unit_decimals does not know makes the fixed texts print without
// decimals.
int unit_set_resolution(AppState* app, int resolution)
{
    if (!app || !app->settings)
        return 0;
    app->settings->resolution = resolution;
    unit_changed(app);
    return 1;
}
