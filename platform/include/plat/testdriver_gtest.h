// GoogleTest helpers for tests that drive the user interface.
#pragma once

#include <gtest/gtest.h>

#include "plat/testdriver.h"

namespace plat {

// Starts each test in test mode and fails it when a modal came unexpected or
// a script entry was left unused.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { test_begin(); }
    void TearDown() override
    {
        EXPECT_EQ(unexpected_report(), "");
        EXPECT_TRUE(unused_expectations().empty()) << "unused: " << unused_expectations().front();
        test_begin();
    }
};

}  // namespace plat

#define EXPECT_NO_UNEXPECTED_UI() EXPECT_EQ(::plat::unexpected_report(), "")
