// D-code numbering of the aperture table: every index maps to one D-code and
// back, with D70..D73 placed between the twenties and thirties.
#include <gtest/gtest.h>

#include <set>

#include "aperture/aperture.h"

namespace {

TEST(ApertureDcode, ListedIndexesAndCodes)
{
    struct Case {
        const char* name;
        int index;
        int dcode;
    } cases[] = {
        {"first", 0, 10},        {"last of tens", 9, 19},  {"D70", 10, 70},
        {"D71", 11, 71},         {"D20", 12, 20},          {"D29", 21, 29},
        {"D72", 22, 72},         {"D73", 23, 73},          {"D30", 24, 30},
        {"D69", 63, 69},         {"D74", 64, 74},          {"D9999", 9989, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apt_dcode_of_index(c.index), c.dcode) << c.name;
        EXPECT_EQ(apt_index_of_dcode(c.dcode), c.index) << c.name;
    }
}

TEST(ApertureDcode, CodesOutsideTheTableHaveNoIndex)
{
    for (int dcode : {-1, 0, 9, 10000, 12345})
        EXPECT_EQ(apt_index_of_dcode(dcode), -1) << dcode;
    EXPECT_EQ(apt_dcode_of_index(-1), -1);
}

TEST(ApertureDcode, EveryIndexRoundTripsOntoDistinctCodes)
{
    std::set<int> seen;
    for (int index = 0; index < kApertureTableEntries; ++index) {
        int dcode = apt_dcode_of_index(index);
        ASSERT_GE(dcode, 10);
        ASSERT_LE(dcode, 9999);
        ASSERT_EQ(apt_index_of_dcode(dcode), index) << index;
        seen.insert(dcode);
    }
    // 9,990 entries cover D10..D9999 exactly
    EXPECT_EQ(seen.size(), 9990u);
}

} // namespace
