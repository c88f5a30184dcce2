// Unit conversion between database units and the user's units, and the
// number texts of the conversions.
#include "ZemUnit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

char ZemUnit::m_Text[ZemUnit::TextSize];

namespace {

// Six decimals are written; "res" of them are kept.
constexpr int kDecimals = 6;

bool StartsNumber(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
}

bool InNumber(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

}  // namespace

const char* ZemUnit::UnitStr() const
{
    switch (unit) {
    case Mils: return "mils";
    case MM: return "mm";
    case Inch: return "in";
    }
    return nullptr;
}

int32_t ZemUnit::DBPerUnit() const
{
    switch (unit) {
    case Mils: return 12700;
    case MM: return 500000;
    case Inch: return 12700000;
    }
    return 0;
}

int32_t ZemUnit::Unit_To_DB(double v) const { return GmRoundToInt(v * DBPerUnit()); }

GmPoint ZemUnit::UnitLoc_To_DBLoc(const GmDPoint& p) const
{
    return GmPoint(Unit_To_DB(p.x), Unit_To_DB(p.y));
}

double ZemUnit::DB_To_Unit(int32_t d) const
{
    // An unknown unit has no scale; answer 0 rather than an infinity.
    int32_t per = DBPerUnit();
    return per ? double(d) / per : 0.0;
}

GmDPoint ZemUnit::DBLoc_To_UnitLoc(const GmPoint& p) const
{
    return GmDPoint(DB_To_Unit(p.x), DB_To_Unit(p.y));
}

int ZemUnit::Str_To_Dbl(const char* text, double& value, int& used)
{
    if (!text)
        return 0;
    int i = 0;
    for (;;) {
        while (text[i] && !StartsNumber(text[i]))
            ++i;
        if (!text[i])
            return 0;
        int start = i++;
        bool digits = std::isdigit(static_cast<unsigned char>(text[start]));
        while (InNumber(text[i])) {
            digits = digits || std::isdigit(static_cast<unsigned char>(text[i]));
            ++i;
        }
        // A lone sign or point is no number: look on after it.
        if (!digits)
            continue;
        // The number's characters go into a string of their own, so a number
        // of any length reads without a fixed buffer.
        std::string taken(text + start, text + i);
        value = std::strtod(taken.c_str(), nullptr);
        used = i;
        return i - start;
    }
}

bool ZemUnit::UnitStr_To_DB(const char* text, int32_t& d) const
{
    double v;
    int used;
    if (Str_To_Dbl(text, v, used) == 0)
        return false;
    d = Unit_To_DB(v);
    return true;
}

bool ZemUnit::UnitLocStr_To_DBLoc(const char* text, GmPoint& p) const
{
    double x, y;
    int used = 0, more = 0;
    if (Str_To_Dbl(text, x, used) == 0)
        return false;
    if (Str_To_Dbl(text + used, y, more) == 0)
        y = x;
    p = UnitLoc_To_DBLoc(GmDPoint(x, y));
    return true;
}

const char* ZemUnit::Dbl_To_Str(double v, int cut) const
{
    int n = std::snprintf(m_Text, TextSize, "%.06f", v);
    if (n < 0 || n >= TextSize) {
        // Too long for the buffer with six decimals (|v| beyond about 1e72):
        // exponent form with the kept decimals instead.
        int keep = res < 0 ? 0 : (res > kDecimals ? kDecimals : res);
        std::snprintf(m_Text, TextSize, "%.*e", keep, v);
        return m_Text;
    }
    char* dot = std::strchr(m_Text, '.');
    if (!dot)
        return m_Text;  // inf or nan: nothing to cut
    int len = n;
    int decimals = len - int(dot - m_Text) - 1;
    int drop = kDecimals - res;
    if (drop > decimals)
        drop = decimals;
    for (int i = 0; i < drop; ++i) {
        if (cut != 1 && m_Text[len - 1] != '0')
            break;
        m_Text[--len] = '\0';
    }
    if (len > 0 && m_Text[len - 1] == '.')
        m_Text[--len] = '\0';
    return m_Text;
}

const char* ZemUnit::DB_To_UnitStr(int32_t d, int cut) const
{
    return Dbl_To_Str(DB_To_Unit(d), cut);
}

const char* ZemUnit::DBLoc_To_UnitLocStr(const GmPoint& p, int cut) const
{
    std::string text = DB_To_UnitStr(p.x, cut);
    text += ':';
    text += DB_To_UnitStr(p.y, cut);
    size_t n = std::min(text.size(), size_t(TextSize - 1));
    std::memcpy(m_Text, text.data(), n);
    m_Text[n] = '\0';
    return m_Text;
}
