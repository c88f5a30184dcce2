// Standard symbol names and the symbol-to-aperture cache.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "model/fields.h"
#include "odb/odb_symcache.h"

namespace {

constexpr int kOdbStdRows = 29;  // rows 0 and 28 empty
constexpr int kOdbStdTexts = 6;

// Each type's texts: the prefix, then what stands between the numbers.
const char* const kOdbStdSymbols[kOdbStdRows][kOdbStdTexts] = {
    {},
    {"bfr"},
    {"bfs"},
    {"di", "x"},
    {"donut_r", "x"},
    {"donut_s", "x"},
    {"el", "x"},
    {"hex_l", "x", "x"},
    {"hex_s", "x", "x"},
    {"hole", "xpx", "x"},
    {"moire", "x", "x", "x", "x", "x"},
    {"null"},
    {"oct", "x", "x"},
    {"oval", "x"},
    {"oval_h", "x"},
    {"rect", "x"},
    {"rect", "x", "xc", "x"},
    {"rect", "x", "xr", "x"},
    {"r"},
    {"s"},
    {"sr_ths", "x", "x", "x", "x"},
    {"s_ths", "x", "x", "x", "x"},
    {"s_tho", "x", "x", "x", "x"},
    {"rc_ths", "x", "x", "x", "x", "x"},
    {"rc_tho", "x", "x", "x", "x", "x"},
    {"thr", "x", "x", "x", "x"},
    {"ths", "x", "x", "x", "x"},
    {"tri", "x"},
    {},
};
constexpr int kOdbNullType = 11;
constexpr int kOdbRectChamfered = 16;  // rect w x h xc r [x corners]
constexpr int kOdbRectRounded = 17;    // rect w x h xr r [x corners]

struct OdbStdRun {
    const char* begin;
    int length;
};

bool odb_std_text_char(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool odb_std_number_char(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// A run's number: the whole run or nothing ("1.2.3" and "." are no number).
bool odb_std_number(const OdbStdRun& run, double* value)
{
    return field_parse_real(std::string_view(run.begin, size_t(run.length)), value);
}

bool odb_std_run_is(const OdbStdRun& run, const char* text)
{
    return int(std::strlen(text)) == run.length && strncasecmp(run.begin, text, size_t(run.length)) == 0;
}

int odb_std_row_texts(int row)
{
    int n = 0;
    while (n < kOdbStdTexts && kOdbStdSymbols[row][n])
        ++n;
    return n;
}

// The standard type of the name and its numbers; a name ending in
// "_<angle>" gives that angle in *turn (0 when it has none).
int odb_std_parse(const char* name, double params[kOdbSymbolParams], int* turn)
{
    *turn = 0;
    for (int i = 0; i < kOdbSymbolParams; ++i)
        params[i] = 0;
    if (!name || !*name)
        return 0;
    OdbStdRun texts[kOdbStdTexts], numbers[kOdbStdTexts];
    int text_count = 0, number_count = 0;
    bool last_is_number = false;
    for (const char* p = name; *p;) {
        const bool text = odb_std_text_char(*p);
        if (!text && !odb_std_number_char(*p))
            return 0;
        const char* start = p;
        while (*p && (text ? odb_std_text_char(*p) : odb_std_number_char(*p)))
            ++p;
        int& count = text ? text_count : number_count;
        if (count == kOdbStdTexts)
            return 0;
        (text ? texts : numbers)[count++] = OdbStdRun{start, int(p - start)};
        last_is_number = !text;
    }
    // "_<angle>" at the end
    if (text_count > 1 && last_is_number && number_count > 0 && texts[text_count - 1].begin[0] == '_' &&
        texts[text_count - 1].begin < numbers[number_count - 1].begin) {
        // a whole turn or more is the same turn; what is left fits an int
        double angle = 0;
        if (!odb_std_number(numbers[number_count - 1], &angle))
            return 0;
        *turn = int(std::fmod(angle, 360.0));
        --text_count;
        --number_count;
    }
    if (text_count == 1 && number_count == 0 && odb_std_run_is(texts[0], "null"))
        return kOdbNullType;
    if (text_count != number_count || text_count == 0)
        return 0;
    for (int row = 1; row < kOdbStdRows - 1; ++row) {
        const int row_texts = odb_std_row_texts(row);
        // only the corner count of the rounded and chamfered rectangles may
        // be left out: "oval20" is a name cut short, not an oval of height 0
        const bool optional_last = row == kOdbRectChamfered || row == kOdbRectRounded;
        if (row_texts != text_count && !(optional_last && row_texts == text_count + 1))
            continue;
        bool match = true;
        for (int i = 0; i < text_count && match; ++i)
            match = odb_std_run_is(texts[i], kOdbStdSymbols[row][i]);
        if (!match)
            continue;
        if (row != kOdbNullType)
            for (int i = 0; i < number_count; ++i)
                if (!odb_std_number(numbers[i], &params[i])) {
                    for (int k = 0; k < kOdbSymbolParams; ++k)
                        params[k] = 0;
                    return 0;
                }
        return row;
    }
    return 0;
}

}  // namespace

int parse_standard(const char* name, double params[kOdbSymbolParams])
{
    // only an unturned symbol is standard
    int turn = 0;
    const int type = odb_std_parse(name, params, &turn);
    if (turn != 0) {
        for (int i = 0; i < kOdbSymbolParams; ++i)
            params[i] = 0;
        return 0;
    }
    return type;
}

int parse_standard_turned(const char* name, double params[kOdbSymbolParams], int* turn)
{
    int angle = 0;
    const int type = odb_std_parse(name, params, &angle);
    if (turn)
        *turn = angle;
    if (!type || angle == 0) {
        for (int i = 0; i < kOdbSymbolParams; ++i)
            params[i] = 0;
        return 0;
    }
    return type;
}

int OdbSymbolCache::dcode_for(const char* name, int rotation, int mirror, int hint)
{
    if (!name || !*name)
        return -1;
    OdbEach<OdbSymbolCacheEntry> each(entries);
    while (OdbSymbolCacheEntry* e = each.Next())
        if (e->rotation == rotation && e->mirror == (mirror ? 1 : 0) && e->name.equals(name))
            return e->index;
    double params[kOdbSymbolParams];
    const int type = parse_standard(name, params);
    int index = -1;
    if (type)
        index = apt_table_add_std_symbol(table_, app_, type, params, double(rotation), mirror ? 1 : 0, hint);
    if (index < 0 && users_)
        index = users_->dcode_for_user(name, rotation, mirror ? 1 : 0);
    // The writer names a standard aperture turned by an angle that is no
    // quarter turn after its symbol with "_<angle>" (features carry only
    // quarter turns); with no user symbol of that name it is that aperture.
    int turn = 0;
    const int turned = index < 0 ? parse_standard_turned(name, params, &turn) : 0;
    if (turned)
        index = apt_table_add_std_symbol(table_, app_, turned, params, double((rotation + turn) % 360),
                                         mirror ? 1 : 0, hint);
    if (index < 0)
        return -1;
    OdbSymbolCacheEntry* entry = new OdbSymbolCacheEntry;
    if (!entry)
        return index;
    entry->name.assign(name);
    entry->rotation = rotation;
    entry->mirror = std::uint8_t(mirror ? 1 : 0);
    entry->index = index;
    entries.Add(entry);
    return index;
}
