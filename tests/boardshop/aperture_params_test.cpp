// The aperture dialog's parameter record: bounded counts, indexes and texts,
// and the rotation that only a rotatable record reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "aperture/apt_params.h"

namespace {

// Fills an ApertureParams on the stack through the adp_ setters and reads it back through the
// getters. adp_init has to come first, and a count has to be set before the entries it covers can
// be stored. Out-of-range input is clamped or ignored, so the callers get no error to check.
TEST(ApertureParams, CountsAndFieldIndexesAreBounded)
{
    ApertureParams set;
    adp_init(&set);
    EXPECT_EQ(adp_field_count(&set), 0);
    adp_set_field_count(&set, -3);
    EXPECT_EQ(adp_field_count(&set), 0);
    adp_set_field_count(&set, 11);
    EXPECT_EQ(adp_field_count(&set), 10);

    adp_set_field_count(&set, 2);
    adp_set_field_name(&set, 1, "Height");
    adp_set_field_value(&set, 1, 127000, kAdpLength);
    adp_set_field_value(&set, 2, 5, kAdpCount);  // beyond the count: ignored
    // A negative index is dropped just like one past the count.
    adp_set_field_name(&set, -1, "x");
    EXPECT_STREQ(adp_field_name(&set, 1), "Height");
    EXPECT_EQ(adp_field_value(&set, 1), 127000);
    EXPECT_EQ(adp_field_kind(&set, 1), kAdpLength);
    // Reading the raw array shows that the value was not stored, rather than merely hidden by the
    // getter.
    EXPECT_EQ(set.values[2], 0);
    EXPECT_EQ(adp_field_value(&set, 2), 0);
    EXPECT_STREQ(adp_field_name(&set, 2), "");

    adp_set_variant_count(&set, 9);
    // With the count clamped from 9 to 5, the usable indexes are 0 to 4.
    EXPECT_EQ(adp_variant_count(&set), 5);
    adp_set_variant_name(&set, 5, "beyond");
    adp_set_variant_name(&set, 4, "Rectangle");
    EXPECT_STREQ(adp_variant_name(&set, 4), "Rectangle");
    EXPECT_STREQ(adp_variant_name(&set, 5), "");
    adp_set_option_count(&set, 7);
    EXPECT_EQ(adp_option_count(&set), 4);
    adp_set_option(&set, 4, 1);
    adp_set_option(&set, 3, 1);
    adp_set_option_name(&set, 0, "Square Ends");
    EXPECT_EQ(adp_option(&set, 3), 1);
    EXPECT_EQ(adp_option(&set, 4), 0);
    EXPECT_STREQ(adp_option_name(&set, 0), "Square Ends");
}

TEST(ApertureParams, TextsAreCutToTheirRoom)
{
    ApertureParams set;
    adp_init(&set);
    adp_set_field_count(&set, 1);
    const std::string long_text(200, 'n');
    adp_set_field_name(&set, 0, long_text.c_str());
    EXPECT_EQ(std::strlen(adp_field_name(&set, 0)), 79u);
    adp_set_custom_name(&set, long_text.c_str());
    EXPECT_EQ(std::strlen(adp_custom_name(&set)), 34u);
    // A null text empties the name instead of leaving the old one.
    adp_set_custom_name(&set, nullptr);
    EXPECT_STREQ(adp_custom_name(&set), "");
    adp_set_variant_name(&set, 0, long_text.c_str());
    EXPECT_EQ(std::strlen(adp_variant_name(&set, 0)), 79u);
}

TEST(ApertureParams, RotationOnlyWhenRotatableAndCarriedValues)
{
    ApertureParams set;
    adp_init(&set);
    adp_set_rotation(&set, 30.0);
    EXPECT_DOUBLE_EQ(adp_rotation(&set), 0.0);
    adp_set_rotatable(&set, 1);
    // The 30 degrees set earlier were kept; the flag gates the getter, not the setter.
    EXPECT_DOUBLE_EQ(adp_rotation(&set), 30.0);

    // The pointer leads into the set itself, so writes through it appear in set.carried and it
    // must not outlive the set.
    AptDialogRecord* carried = adp_carried(&set);
    ASSERT_NE(carried, nullptr);
    carried->size = 635000;
    carried->rotation = 90.0;
    EXPECT_EQ(set.carried.size, 635000);

    EXPECT_EQ(adp_field_value(nullptr, 0), 0);
    EXPECT_STREQ(adp_custom_name(nullptr), "");
    EXPECT_EQ(adp_carried(nullptr), nullptr);
    adp_set_field_count(nullptr, 3);  // does nothing
}

} // namespace
