// Variants: conversions, comparison and range validation; string keys.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scc.h"
#include "sfmmsgdb.h"
#include "sysstd.h"

// Holds a value that is empty, a whole number, a floating-point number or a text, and converts it
// to the kind asked for. m_type tells which member counts; assignment, comparison and Validate
// build on the conversion operators. A text that is no number raises SYS_Exception, so Validate
// can raise it too.
SCC_Variant SCC_Convertor::Convert(SCC_Variant value, int) { return value; }

void SCC_Variant::Clear()
{
    m_type = Empty;
    m_string = "";
    m_long = 0;
    m_double = 0;
}

SCC_Variant& SCC_Variant::operator=(const SCC_Variant& v)
{
    if (this == &v) return *this;
    // Clearing first keeps an old text from lingering in m_string, which Validate measures.
    Clear();
    m_type = v.m_type;
    switch (v.m_type) {
    case Long:
        m_long = long(v);
        break;
    case Double:
        m_double = double(v);
        break;
    case String:
        m_string = SYS_String(v);
        break;
    default:
        break;
    }
    return *this;
}

// A text read as a number: blanks and tabs around it are allowed, anything
// else is an invalid format; an empty text reads as 0.
static double ReadNumber(const SYS_String& text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return 0.0;
    char* end = nullptr;
    // For "12x" end stops at the x and the text is refused, while strtod itself accepts forms such
    // as "1e3" or "nan".
    double v = std::strtod(p, &end);
    while (*end == ' ' || *end == '\t') ++end;
    if (*end || end == p) throw SYS_Exception("%s", static_cast<const char*>(TR(45062)));
    return v;
}

SCC_Variant::operator long() const
{
    double v;
    switch (m_type) {
    case Long:
        return m_long;
    case Double:
        v = m_double;
        break;
    case String:
        v = ReadNumber(m_string);
        break;
    default:
        return 0;
    }
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        throw SYS_Exception("%s", static_cast<const char*>(TR(45063)));
    return static_cast<long>(v);  // toward zero
}

SCC_Variant::operator double() const
{
    switch (m_type) {
    case Long:
        return static_cast<double>(m_long);
    case Double:
        return m_double;
    case String:
        return ReadNumber(m_string);
    default:
        return 0.0;
    }
}

SCC_Variant::operator SYS_String() const
{
    switch (m_type) {
    case Long:
        return FormattedString("%ld", m_long);
    case Double:
        // Six decimals are written, so 0.0000001 becomes "0.000000".
        return FormattedString("%f", m_double);
    case String:
        return m_string;
    default:
        return SYS_String();
    }
}

bool SCC_Variant::operator==(const SCC_Variant& v) const
{
    switch (v.GetSuperiorType(m_type)) {
    case Long:
        return m_long == v.m_long;
    case Double: {
        double a = double(*this), b = double(v);
        return !(a < b) && !(a > b);  // unordered counts as equal
    }
    case String:
        return std::strcmp(SYS_String(*this), SYS_String(v)) == 0;
    default:
        return false;
    }
}

// A spec is a range or a greatest text length. For "[0, 100)" the value 0 passes and 100 fails,
// and a failed range overwrites the value with the message. A leading # tests the converted value.
int SCC_Variant::Validate(SYS_String spec, SCC_Convertor* conv)
{
    if (spec.IsEmpty() || IsEmpty()) return 1;
    bool convert = false;
    if (spec.GetAt(0) == '#') {
        spec = spec.Mid(1);
        convert = true;
    }
    const bool useConv = convert && conv;
    const SCC_Variant tested = useConv ? conv->Convert(*this, 1) : *this;

    char open = 0, close = 0;
    double low = 0, high = 0;
    if (std::sscanf(spec, "%c %lf , %lf %c", &open, &low, &high, &close) == 4) {
        const double x = double(tested);
        const bool lowOk = open == '[' ? x >= low : x > low;
        const bool highOk = close == ']' ? x <= high : x < high;
        if (lowOk && highOk) return 1;
        if (useConv) {
            // The limits are converted back so that the message shows them on the unconverted
            // value's scale.
            low = double(conv->Convert(SCC_Variant(low), 0));
            high = double(conv->Convert(SCC_Variant(high), 0));
        }
        *this = SCC_Variant(FormattedString(TR(45064), open, low, high, close));
        return 0;
    }
    int maximum = 0;
    if (std::sscanf(spec, "%d", &maximum) != 1) return 1;  // neither a range nor a length: no limit
    // Numbers leave m_string empty and so have length 0 here.
    return m_string.GetLength() <= maximum;
}
