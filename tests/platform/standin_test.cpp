/*
 * Checks that a function marked with STANDIN names itself on stderr once although it is called
 * twice.
 */
#include "plat/standin.h"

#include <gtest/gtest.h>

namespace {

int missing_feature()
{
    STANDIN();
    return 0;
}

}  // namespace

TEST(StandIn, ReportsEachFunctionOnce)
{
    testing::internal::CaptureStderr();
    missing_feature();
    missing_feature();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "stand-in: missing_feature\n");
}
