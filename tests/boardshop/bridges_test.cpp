// Every subsystem's interface header compiles on its own and together with
// the others, and a stand-in reports itself once and returns its caller's
// failure value.
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "model/model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs fn twice and returns what the two calls printed on standard error.
template <typename Fn>
std::string stderr_of_two_calls(Fn fn)
{
    testing::internal::CaptureStderr();
    fn();
    fn();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(Bridges, ModelStandInsReturnFailure)
{
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(lst_new_counted(), nullptr); }),
              "stand-in: lst_new_counted\n");
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(lyr_number(nullptr), -1); }),
              "stand-in: lyr_number\n");
    EXPECT_EQ(stderr_of_two_calls([] {
                  EXPECT_EQ(pick_hit_point(nullptr, 0, 0, 0, nullptr, nullptr), 1);
              }),
              "stand-in: pick_hit_point\n");
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(mc_setunit(nullptr, 1), 0); }),
              "stand-in: mc_setunit\n");
}

TEST(Bridges, ModelPickTableIsEmptyUntilBuilt)
{
    EXPECT_EQ(pick_table[0].kind, 0);
    EXPECT_EQ(hilite_list_active, 0);
}

TEST(Bridges, DisplayDesignEditStandInsReturnFailure)
{
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(font_find_simple(nullptr), nullptr); }),
              "stand-in: font_find_simple\n");
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(dsn_write(nullptr, nullptr, "x.pcb"), 1); }),
              "stand-in: dsn_write\n");
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(dsn_read(nullptr, 0, nullptr), 0); }),
              "stand-in: dsn_read\n");
    EXPECT_EQ(stderr_of_two_calls([] { EXPECT_EQ(edit_filter_new(nullptr), nullptr); }),
              "stand-in: edit_filter_new\n");
}

TEST(Bridges, RecordsKeepTheirFixedSizes)
{
    EXPECT_EQ(sizeof(DrillSpec), 24u);
    EXPECT_EQ(sizeof(Box), 16u);
    EXPECT_EQ(sizeof(SelectionFilter::kinds), 71u);
    EXPECT_EQ(sizeof(SelectionFilter::dcodes), 9990u);
}
