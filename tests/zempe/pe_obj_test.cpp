#include <gtest/gtest.h>
#include "pe_obj.h"
TEST(Placeholder, Builds) { SUCCEED(); }
