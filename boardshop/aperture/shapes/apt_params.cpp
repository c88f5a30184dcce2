// Accessors of the aperture dialog's parameter record. Every copy into a
// text field is bounded by the field's room, every index by the count in use
// and by the room of its array.
#include "aperture/apt_params.h"

#include <cstring>

namespace {

// Needs a room of at least 1. With room 0, the value room - 1 is -1, which turns into a huge
// unsigned limit and nothing would be cut.
void copy_text(char* dst, int room, const char* text)
{
    // A null text is stored as an empty string, so dst still ends up terminated.
    if (!text)
        text = "";
    std::size_t n = std::strlen(text);
    // One place is kept for the terminator: with room 8 and a text of 10 characters, n becomes 7
    // and the zero goes to dst[7].
    if (n > static_cast<std::size_t>(room - 1))
        n = static_cast<std::size_t>(room - 1);
    std::memcpy(dst, text, n);
    dst[n] = '\0';
}

// Clamps a count, not an index, so room itself is a legal result. With room 3, -2 gives 0 and 5
// gives 3.
int bounded(int n, int room)
{
    return n < 0 ? 0 : n > room ? room : n;
}

bool in_fields(const ApertureParams* set, int i)
{
    // The null test has to come first because set->count is read after it.
    return set && i >= 0 && i < set->count && i < kAdpFields;
}

// Variant names and check boxes are filled in any order with their counts,
// so their indexes are bounded by the room of the arrays.
bool in_variants(const ApertureParams* set, int i)
{
    // variant_count is not consulted, so a name stored beyond it can still be read back.
    return set && i >= 0 && i < kAdpVariants;
}

bool in_options(const ApertureParams* set, int i)
{
    return set && i >= 0 && i < kAdpOptions;
}

} // namespace

// Once cleared, the field count is 0 and in_fields refuses every index until adp_set_field_count
// has run. A cap pointer held before is dropped, not released.
void adp_init(ApertureParams* set)
{
    if (set)
        std::memset(static_cast<void*>(set), 0, sizeof *set);
}

// Call this before filling fields, since names and values at or beyond the count are dropped
// without notice. Raising the count doesn't clear the slots it opens.
void adp_set_field_count(ApertureParams* set, int n)
{
    if (set)
        set->count = bounded(n, kAdpFields);
}

void adp_set_field_name(ApertureParams* set, int i, const char* text)
{
    if (in_fields(set, i))
        copy_text(set->names[i], kAdpNameChars, text);
}

void adp_set_field_value(ApertureParams* set, int i, std::int32_t value,
                         int kind)
{
    if (!in_fields(set, i))
        return;
    set->values[i] = value;
    set->kinds[i] = kind;
}

// The flag is kept in one byte, so pass 0 or 1: 256 would be stored as 0.
void adp_set_rotatable(ApertureParams* set, int flag)
{
    if (set)
        set->rotatable = static_cast<std::uint8_t>(flag);
}

// The angle is stored whatever the rotatable flag says, so the two setters may run in either
// order. adp_rotation applies the flag on reading.
void adp_set_rotation(ApertureParams* set, double angle)
{
    if (set)
        set->rotation = angle;
}

void adp_set_custom(ApertureParams* set, int flag)
{
    if (set)
        set->custom = static_cast<std::uint8_t>(flag);
}

void adp_set_custom_name(ApertureParams* set, const char* text)
{
    if (set)
        copy_text(set->custom_name, kAdpCustomChars, text);
}

// Just the pointer is kept, with no copy made, so the cap has to outlive its use through this
// record.
void adp_set_custom_cap(ApertureParams* set, CapRec* cap)
{
    if (set)
        set->cap = cap;
}

void adp_set_has_variants(ApertureParams* set, int flag)
{
    if (set)
        set->has_variants = static_cast<std::uint8_t>(flag);
}

void adp_set_variant_count(ApertureParams* set, int n)
{
    if (set)
        set->variant_count = bounded(n, kAdpVariants);
}

void adp_set_variant_name(ApertureParams* set, int i, const char* text)
{
    if (in_variants(set, i))
        copy_text(set->variant_names[i], kAdpNameChars, text);
}

void adp_set_variant(ApertureParams* set, int i)
{
    if (set)
        set->variant = i;
}

void adp_set_has_options(ApertureParams* set, int flag)
{
    if (set)
        set->has_options = static_cast<std::uint8_t>(flag);
}

void adp_set_option_count(ApertureParams* set, int n)
{
    if (set)
        set->option_count = bounded(n, kAdpOptions);
}

void adp_set_option_name(ApertureParams* set, int i, const char* text)
{
    if (in_options(set, i))
        copy_text(set->option_names[i], kAdpNameChars, text);
}

void adp_set_option(ApertureParams* set, int i, int value)
{
    if (in_options(set, i))
        set->options[i] = static_cast<std::uint8_t>(value);
}

int adp_field_count(const ApertureParams* set)
{
    return set ? set->count : 0;
}

// The pointer leads into the record itself, so a later adp_set_field_name on the same index
// changes the text it shows. A refused index gives an empty string, never null.
const char* adp_field_name(const ApertureParams* set, int i)
{
    return in_fields(set, i) ? set->names[i] : "";
}

// A refused index and a stored 0 look the same to the caller.
std::int32_t adp_field_value(const ApertureParams* set, int i)
{
    return in_fields(set, i) ? set->values[i] : 0;
}

int adp_field_kind(const ApertureParams* set, int i)
{
    return in_fields(set, i) ? set->kinds[i] : 0;
}

int adp_rotatable(const ApertureParams* set)
{
    return set ? set->rotatable : 0;
}

// The stored angle counts only while rotatable is set; otherwise the reader sees 0.0, even if an
// angle was stored.
double adp_rotation(const ApertureParams* set)
{
    return set && set->rotatable ? set->rotation : 0.0;
}

int adp_custom(const ApertureParams* set)
{
    return set ? set->custom : 0;
}

const char* adp_custom_name(const ApertureParams* set)
{
    return set ? set->custom_name : "";
}

CapRec* adp_custom_cap(const ApertureParams* set)
{
    return set ? set->cap : nullptr;
}

int adp_has_variants(const ApertureParams* set)
{
    return set ? set->has_variants : 0;
}

int adp_variant_count(const ApertureParams* set)
{
    return set ? set->variant_count : 0;
}

const char* adp_variant_name(const ApertureParams* set, int i)
{
    return in_variants(set, i) ? set->variant_names[i] : "";
}

int adp_variant(const ApertureParams* set)
{
    return set ? set->variant : 0;
}

int adp_has_options(const ApertureParams* set)
{
    return set ? set->has_options : 0;
}

int adp_option_count(const ApertureParams* set)
{
    return set ? set->option_count : 0;
}

const char* adp_option_name(const ApertureParams* set, int i)
{
    return in_options(set, i) ? set->option_names[i] : "";
}

int adp_option(const ApertureParams* set, int i)
{
    return in_options(set, i) ? set->options[i] : 0;
}

// Hands out a writable pointer to a member of the record, valid only as long as the record is. The
// caller must not free it.
AptDialogRecord* adp_carried(ApertureParams* set)
{
    return set ? &set->carried : nullptr;
}
