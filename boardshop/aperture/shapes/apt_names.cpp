// Shape name tables: family, subtype and shape-type names by number, and the
// lookups from a word back to a number. Every accessor answers a text ("" for
// a number outside its list), never null.
#include "aperture/aperture.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

namespace {

constexpr int kFamilies = 18;   // 0 "[None]" .. 17 "Undefined"
constexpr int kSubtypes = 17;   // 0 (empty) .. 16 "Simple"
constexpr int kTypes = 30;      // 0 "[None]" .. 29 "Undefined"
// Type 29 lies past this count, so apt_type_long_name answers "" for it and the word "Undefined"
// is not found as a type.
constexpr int kNamedTypes = 29; // the first long list ends before "Undefined"

// The position in the table is the number itself, so moving or inserting a name would change what
// apt_family_of_name returns and what apt_type_of_family makes of it.
const char* const kFamilyNames[kFamilies] = {
    "[None]", "Round",   "Square",  "Rectangle", "Target",  "Thermal",
    "Custom", "Donut",   "Octagon", "Oblong",    "Bullet",  "Butterfly",
    "Diamond", "Ellipse", "Hexagon", "Moire",    "Triangle", "Undefined"};

// Words are searched in this short table only: "Rnd" gives 1, while "Round" from the long table is
// not found.
const char* const kSubtypeShort[kSubtypes] = {
    "",     "Rnd",  "Sq",      "Reg", "Irr",    "Horiz",  "Vert",  "Whole", "Half",
    "Cham", "Antique", "Cut", "RndBox", "StrBox", "SqRnd", "Rect", "Simple"};

const char* const kSubtypeLong[kSubtypes] = {
    "",        "Round",   "Square",    "Regular",      "Irregular",
    "Horizontal", "Vertical", "Whole",  "Half",         "Chamfer",
    "Antique", "Cut",     "Round Box", "Straight Box", "Square Round",
    "Rectangle", "Simple"};

const char* const kTypeShort[kTypes] = {
    "None",      "Round",     "Square",    "Rectangle",    "Target",
    "Thermal",   "Custom",    "Donut",     "Octagon",      "Oblong",
    "Bullet",    "RectRnd",   "RectCham",  "Donut Sq",     "Bfly",
    "Bfly Sq",   "Diamond",   "Ellipse",   "Hexagon",      "Hex Horiz",
    "Hex Vert",  "Moire",     "Null",      "Oct Irreg",    "Therm Rnd",
    "Therm Sq",  "Therm Sq Rnd", "Therm Rect", "Triangle", "Undefined"};

// The first long list: searched by name; type 26 reads "Thermal Sq Rnd" and
// the list ends before "Undefined". The second list differs only there.
const char* const kTypeLong[kNamedTypes] = {
    "[None]",           "Round",            "Square",
    "Rectangle",        "Target",           "Thermal",
    "Custom",           "Donut",            "Octagon",
    "Oblong",           "Bullet",           "Rectangle Rounded",
    "Rectangle Chamfered", "Donut Square",  "Butterfly",
    "Butterfly Square", "Diamond",          "Ellipse",
    "Hexagon",          "Hexagon Horizontal", "Hexagon Vertical",
    "Moire",            "Null",             "Octagon Irregular",
    "Thermal Round",    "Thermal Square",   "Thermal Sq Rnd",
    "Thermal Rectangle", "Triangle"};

constexpr int kSqRoundType = 26;

// The bound comes from the caller, so count must belong to the list passed with it. A negative
// index, or one equal to count, gives the empty text.
const char* pick(const char* const* list, int count, int index)
{
    return index >= 0 && index < count ? list[index] : "";
}

// Index of the word in the list (case-insensitive), -1 when none.
int find_word(const char* const* list, int count, const char* word)
{
    if (!word)
        return -1;
    for (int i = 0; i < count; ++i)
        if (strcasecmp(list[i], word) == 0)
            return i;
    return -1;
}

bool blank(const char* word)
{
    if (!word)
        return true;
    // The cast matters because isspace is undefined for negative values, which a plain char above
    // 127 may be.
    for (; *word; ++word)
        if (!isspace(static_cast<unsigned char>(*word)))
            return false;
    return true;
}

} // namespace

// Narrower than the table: 0 and 17 also answer "", although apt_family_of_name returns them for
// "[None]" and "Undefined".
const char* apt_family_name(int family)
{
    return family >= 1 && family <= 16 ? kFamilyNames[family] : "";
}

const char* apt_family_long_name(int family)
{
    return apt_family_name(family);
}

const char* apt_subtype_name(int subtype)
{
    return pick(kSubtypeShort, kSubtypes, subtype);
}

const char* apt_subtype_long_name(int subtype)
{
    return pick(kSubtypeLong, kSubtypes, subtype);
}

const char* apt_type_long_name(int type)
{
    return pick(kTypeLong, kNamedTypes, type);
}

// The two differing numbers are caught before the first list is asked: 26 gives "Thermal Sq Round"
// and 29 gives "Undefined", while 30 still gives "".
const char* apt_type_long_name_b(int type)
{
    if (type == kSqRoundType)
        return "Thermal Sq Round";
    if (type == 29)
        return "Undefined";
    return apt_type_long_name(type);
}

const char* apt_type_short_name(int type)
{
    return pick(kTypeShort, kTypes, type);
}

// An unknown or null word falls back to 6, the number of "Custom".
int apt_family_of_name(const char* word)
{
    int found = find_word(kFamilyNames, kFamilies, word);
    return found < 0 ? 6 : found;
}

// A null or blank word means no subtype and gives 0. An unknown word gives 17, one past the last
// subtype, for which both subtype name lookups answer "".
int apt_subtype_of_name(const char* word)
{
    if (blank(word))
        return 0;
    int found = find_word(kSubtypeShort, kSubtypes, word);
    return found < 0 ? 17 : found;
}

// Only the first long list is searched: "Thermal Sq Rnd" gives 26, while "Thermal Sq Round" is
// unknown and gives 6.
int apt_type_of_name(const char* word)
{
    int found = find_word(kTypeLong, kNamedTypes, word);
    return found < 0 ? 6 : found;
}

int apt_type_of_family(int family, int subtype)
{
    // Plain type of each family 0..17, then the subtypes that refine it.
    static const int kPlain[kFamilies] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                          10, 14, 16, 17, 18, 21, 28, 29};
    static const struct {
        int family, subtype, type;
    } kRefined[] = {
        {3, 1, 11},  {3, 9, 12},  {5, 1, 24}, {5, 2, 25}, {5, 14, 26},
        {5, 15, 27}, {7, 2, 13},  {8, 4, 23}, {11, 2, 15}, {14, 5, 19},
        {14, 6, 20},
    };
    if (family < 1 || family >= kFamilies)
        return 0;
    // A listed pair goes before the plain type: family 5 with subtype 14 gives 26, while family 5
    // with subtype 3 is not listed and stays 5. No pair and no plain entry leads to type 22.
    for (const auto& r : kRefined)
        if (r.family == family && r.subtype == subtype)
            return r.type;
    return kPlain[family];
}

// A non-null out needs room for 32 bytes. The test is on the value, not on the printed text, so
// 0.004 writes "0.00" and returns 1, while a value within 1e-6 of zero empties the text and
// returns 0.
int apt_format_angle(double value, char* out)
{
    if (!out)
        return 0;
    if (value > 1e-6 || value < -1e-6) {
        std::snprintf(out, 32, "%0.2lf", value);
        return 1;
    }
    out[0] = '\0';
    return 0;
}
