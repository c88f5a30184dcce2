// The aperture dialog's parameter record: what a shape offers for editing
// (named values, rotation, a custom name, variants, check boxes) and the sizes
// carried over when the dialog switches a shape to another family.
#pragma once

#include <cstdint>

struct CapRec;

constexpr int kAdpFields = 10;
constexpr int kAdpNameChars = 80;    // with the terminator
constexpr int kAdpCustomChars = 35;  // with the terminator
constexpr int kAdpVariants = 5;
constexpr int kAdpOptions = 4;

// Value kinds of a field.
enum AdpKind : std::int32_t { kAdpCount = 0, kAdpLength = 1, kAdpAngle = 2 };

// Sizes and rotation an old shape leaves for the new one on a family switch.
struct AptDialogRecord {
    std::int32_t size;         // diameter, width or outer size
    std::int32_t second_size;  // height; 0 when the shape has none
    std::int32_t inner_size;   // the donuts' hole
    double rotation;           // degrees
};

struct ApertureParams {
    std::int32_t count;                          // fields in use, 0..10
    char names[kAdpFields][kAdpNameChars];
    std::int32_t values[kAdpFields];
    std::int32_t kinds[kAdpFields];              // AdpKind; angles in 1/100 degree
    std::uint8_t rotatable;
    double rotation;                             // degrees
    std::uint8_t custom;                         // a custom aperture name is edited
    char custom_name[kAdpCustomChars];
    CapRec* cap;                                 // not owned
    std::uint8_t has_variants;
    std::int32_t variant_count;                  // 0..5
    char variant_names[kAdpVariants][kAdpNameChars];
    std::int32_t variant;                        // the shape's own variant
    std::uint8_t has_options;                    // check boxes
    std::int32_t option_count;                   // 0..4
    char option_names[kAdpOptions][kAdpNameChars];
    std::uint8_t options[kAdpOptions];           // 1 checked
    AptDialogRecord carried;
};
using AptDialogParams = ApertureParams;

// a new record: every field 0 or empty
void adp_init(ApertureParams* set);

// Setters store silently; a field index outside the count, a variant or check
// box index beyond its array, is ignored; texts are cut to their room.
void adp_set_field_count(ApertureParams* set, int n);
void adp_set_field_name(ApertureParams* set, int i, const char* text);
void adp_set_field_value(ApertureParams* set, int i, std::int32_t value,
                         int kind);
void adp_set_rotatable(ApertureParams* set, int flag);
void adp_set_rotation(ApertureParams* set, double angle);
void adp_set_custom(ApertureParams* set, int flag);
void adp_set_custom_name(ApertureParams* set, const char* text);
void adp_set_custom_cap(ApertureParams* set, CapRec* cap);
void adp_set_has_variants(ApertureParams* set, int flag);
void adp_set_variant_count(ApertureParams* set, int n);
void adp_set_variant_name(ApertureParams* set, int i, const char* text);
void adp_set_variant(ApertureParams* set, int i);
void adp_set_has_options(ApertureParams* set, int flag);
void adp_set_option_count(ApertureParams* set, int n);
void adp_set_option_name(ApertureParams* set, int i, const char* text);
void adp_set_option(ApertureParams* set, int i, int value);

// Getters: 0, 0.0 or "" for no record or an index the setters ignore.
int adp_field_count(const ApertureParams* set);
const char* adp_field_name(const ApertureParams* set, int i);
std::int32_t adp_field_value(const ApertureParams* set, int i);
int adp_field_kind(const ApertureParams* set, int i);
int adp_rotatable(const ApertureParams* set);
// the rotation when rotatable, else 0.0
double adp_rotation(const ApertureParams* set);
int adp_custom(const ApertureParams* set);
const char* adp_custom_name(const ApertureParams* set);
CapRec* adp_custom_cap(const ApertureParams* set);
int adp_has_variants(const ApertureParams* set);
int adp_variant_count(const ApertureParams* set);
const char* adp_variant_name(const ApertureParams* set, int i);
int adp_variant(const ApertureParams* set);
int adp_has_options(const ApertureParams* set);
int adp_option_count(const ApertureParams* set);
const char* adp_option_name(const ApertureParams* set, int i);
int adp_option(const ApertureParams* set, int i);
// the carried-over sizes and rotation
AptDialogRecord* adp_carried(ApertureParams* set);
