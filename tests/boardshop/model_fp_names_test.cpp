// Footprint names are cut to the 15 characters the design keeps.
#include <cstring>

#include "model/model.h"

#include <gtest/gtest.h>

// The cut is made in place: 27 characters become 15 and return 1, names of 3 or exactly 15 stay
// unchanged, and a null pointer returns 0.
TEST(ModelFpNames, CutKeepsFifteenCharacters)
{
    char text[64];
    std::strcpy(text, "CONNECTOR_40PIN_RIGHT_ANGLE");
    EXPECT_EQ(fp_name_cut(text), 1);
    EXPECT_STREQ(text, "CONNECTOR_40PIN");
    std::strcpy(text, "SO8");
    fp_name_cut(text);
    EXPECT_STREQ(text, "SO8");
    std::strcpy(text, "ABCDEFGHIJKLMNO");
    fp_name_cut(text);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(fp_name_cut(nullptr), 0);
}
