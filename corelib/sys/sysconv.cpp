// SYS_Convert: the shared unit table, numeric and text conversion of lengths
// and angles, and the minimum routing grid.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "sfmmsgdb.h"
#include "sysconv.h"

namespace {

struct UnitEntry {
    int type;
    SYS_String name;
    int precision;  // default decimals
    double factor;  // base units per user unit
};

// Names come from the string table (45104 .. 45107) when the table is filled.
UnitEntry* unit_table()
{
    static UnitEntry table[4];
    static std::once_flag filled;
    std::call_once(filled, [] {
        const int precision[4] = {2, 5, 5, 2};
        const double factor[4] = {38100.0, 1500000.0, 38100000.0, 1500.0};
        for (int i = 0; i < 4; ++i)
            table[i] = UnitEntry{i, TR(45104 + i), precision[i], factor[i]};
    });
    return table;
}

const UnitEntry& unit(int type)
{
    if (type >= 0 && type < 4)
        return unit_table()[type];
    static const UnitEntry fallback{-1, SYS_String(""), 1, 1.0};
    return fallback;
}

constexpr double kDegreesPerUnit = 5.555555555555555e-7;  // 1 / 1,800,000

// "%.*f" into a buffer of BufferSize characters, trailing zeros trimmed on
// request.
char* format_number(char* buf, int precision, double v, int trim)
{
    std::snprintf(buf, SYS_Convert::BufferSize, "%.*f", precision, v);
    if (trim)
        SYS_Convert::TrimStrNumber(buf);
    return buf;
}

}  // namespace

SYS_String SYS_Convert::UnitTypeObj::GetName() const
{
    return handle == 0 ? SYS_String("") : unit(handle - 1).name;
}

int SYS_Convert::UnitTypeObj::GetType() const
{
    return handle == 0 ? -1 : unit(handle - 1).type;
}

void SYS_Convert::SetData(SYS_UnitType t, const SYS_Point& o)
{
    const UnitEntry* table = unit_table();
    unitType = t;
    origin = o;
    zeroTrim = 1;
    for (int i = 0; i < 4; ++i)
        unitPrecision[i] = table[i].precision;
    anglePrecision = 3;
}

// A unit type outside the table uses the fallback entry's precision.
int SYS_Convert::GetUnitPrecision() const
{
    return unitType >= 0 && unitType < 4 ? unitPrecision[unitType] : unit(unitType).precision;
}

void SYS_Convert::SetUnitPrecision(int p)
{
    if (unitType >= 0 && unitType < 4)
        unitPrecision[unitType] = p;
}

SYS_String SYS_Convert::GetUnitName(SYS_UnitType t)
{
    return unit(t).name;
}

long SYS_Convert::User2Base(double v) const
{
    double f = unit(unitType).factor;
    if (!(std::fabs(v) <= 2147483647.0 / f))
        return OverflowMarker;
    return SYS_Round(v * f);
}

double SYS_Convert::User2BaseDouble(double v) const
{
    return v * unit(unitType).factor;
}

double SYS_Convert::Base2User(double v) const
{
    return v / unit(unitType).factor;
}

// The whole text must be read (leading white space allowed); an empty text
// is 0. What was read is stored even on failure.
int SYS_Convert::Str2Double(const char* text, double* out)
{
    if (!text)
        text = "";
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    *out = v;
    if (*end != 0)
        return 0;
    if (errno == ERANGE && std::isinf(v))
        return 0;
    return 1;
}

// strtol of a 32-bit library: beyond the 32-bit range it stores the bound and
// fails.
int SYS_Convert::Str2Long(const char* text, long* out)
{
    if (!text)
        text = "";
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    bool range = errno == ERANGE || v > INT32_MAX || v < INT32_MIN;
    if (v > INT32_MAX)
        v = INT32_MAX;
    if (v < INT32_MIN)
        v = INT32_MIN;
    *out = static_cast<long>(v);
    return *end == 0 && !range;
}

int SYS_Convert::Str2Base(const char* text, long* out) const
{
    double v;
    if (!Str2Double(text, &v))
        return 0;
    long b = User2Base(v);
    if (b < -SYS_COORD_LIMIT || b > SYS_COORD_LIMIT)
        return 0;
    *out = b;
    return 1;
}

int SYS_Convert::Str2Base(const char* text, double* out) const
{
    double v;
    if (!Str2Double(text, &v))
        return 0;
    *out = User2BaseDouble(v);
    return 1;
}

int SYS_Convert::Str2Measure(const char* text, long* out) const
{
    double v;
    if (!Str2Double(text, &v) || v < 0)
        return 0;
    *out = User2Base(v);
    return 1;
}

int SYS_Convert::Str2Angle(const char* text, long* out)
{
    double v;
    if (!Str2Double(text, &v))
        return 0;
    *out = SYS_Trunc(v * 1800000.0);
    return 1;
}

char* SYS_Convert::Base2Str(char* buf, double v) const
{
    return format_number(buf, GetUnitPrecision(), Base2User(v), zeroTrim);
}

SYS_String SYS_Convert::Base2Str(double v) const
{
    char buf[BufferSize];
    return SYS_String(Base2Str(buf, v));
}

SYS_String SYS_Convert::Point2String(const SYS_Point& p) const
{
    SYS_String x = CoordX2String(p.GetX()), y = CoordY2String(p.GetY());
    return FormattedString("(%s,%s)", static_cast<const char*>(x), static_cast<const char*>(y));
}

char* SYS_Convert::Angle2Str(char* buf, long a) const
{
    return format_number(buf, anglePrecision, a * kDegreesPerUnit, zeroTrim);
}

SYS_String SYS_Convert::Angle2Str(long a) const
{
    char buf[BufferSize];
    return SYS_String(Angle2Str(buf, a));
}

char* SYS_Convert::TrimStrNumber(char* buf)
{
    if (!buf || !*buf || !std::strchr(buf, '.'))
        return buf;
    char* p = buf + std::strlen(buf) - 1;
    while (p > buf && *p == '0')
        --p;
    if (*p == '.')
        *p = 0;
    else
        p[1] = 0;
    return buf;
}

// The nearest multiple of the grid, halves away from zero.
long SYS_Convert::AlignToMinRoutingGrid(long v)
{
    long g = GetMinRoutingGrid();
    long r = std::labs(v % g);
    if (r == 0)
        return v;
    long step = r >= g / 2 ? g - r : -r;
    return v >= 0 ? v + step : v - step;
}

SYS_Point SYS_Convert::AlignToMinRoutingGrid(const SYS_Point& p)
{
    return SYS_Point(AlignToMinRoutingGrid(p.GetX()), AlignToMinRoutingGrid(p.GetY()));
}
