// Feed rates of NC tools as the user reads and types them. Stored rates are
// database units per second; the rate unit is inches per minute in mils, in
// millimetres metres per minute for Sieb & Meyer mill output, else
// millimetres per second.
#include "frame/frame.h"
#include "nc/nc.h"
#include "nced/nced.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kNcrDbPerInch = 12700000.0;
constexpr double kNcrMmPerDb = 0.000002;

} // namespace

double nced_rate_factor(AppState* app, int mm)
{
    if (!mm)
        return 60.0 / kNcrDbPerInch;
    return nc_mill_format_sieb_meyer(app) ? kNcrMmPerDb * 0.06 : kNcrMmPerDb;
}

double nced_rate_from_stored(AppState* app, int mm, double stored)
{
    return stored * nced_rate_factor(app, mm);
}

int nced_rate_to_stored(AppState* app, int mm, double entry, std::int32_t* out)
{
    if (!(entry >= 0.0))
        return 0;
    // the entry multiplied out (inches per minute: × 12,700,000 / 60), truncated
    double stored = mm ? entry * 500000.0 : entry * (kNcrDbPerInch / 60.0);
    if (mm && nc_mill_format_sieb_meyer(app))
        stored *= 1000.0 / 60.0;
    stored = std::trunc(stored);
    if (stored >= 2147483647.0)
        return 0;
    *out = static_cast<std::int32_t>(stored);
    return 1;
}

const char* nced_rate_text(AppState* app, int mm, std::int32_t stored, char* buffer, int size)
{
    std::snprintf(buffer, std::size_t(size), "%1.3f", nced_rate_from_stored(app, mm, stored));
    return buffer;
}

const char* nced_rate_caption(AppState* app, int mm)
{
    if (!mm)
        return "Inch/Min";
    return nc_mill_format_excellon(app) ? "MM/Sec" : "M/Min";
}

int nced_units_mm(AppState* app)
{
    return app && app->settings && app->settings->unit_system == 1 ? 1 : 0;
}

double nc_feed_for_unit(AppState* app, double value)
{
    return nced_rate_from_stored(app, nced_units_mm(app), value);
}
