// The library list record: a new list is empty and holds its name, cut to
// the field with its terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/footprint.h"
#include "display/display.h"
#include "frame/frame.h"

namespace {

TEST(LibListTest, NewListIsEmptyAndNamed)
{
    const struct {
        const char* name;
        std::string given;
        std::string want;
    } cases[] = {
        {"empty", "", ""},
        {"short", "tempFps", "tempFps"},
        {"exactly the field", std::string(263, 'a'), std::string(263, 'a')},
        {"longer than the field", std::string(400, 'b'), std::string(263, 'b')},
    };
    for (const auto& c : cases) {
        LibList* list = lib_list_new(c.given.c_str());
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_EQ(list->first, nullptr) << c.name;
        EXPECT_EQ(list->last, nullptr) << c.name;
        EXPECT_EQ(std::string(list->name), c.want) << c.name;
        mem_free(list, sizeof(LibList));
    }
    LibList* none = lib_list_new(nullptr);
    EXPECT_STREQ(none->name, "");
    mem_free(none, sizeof(LibList));
}

}  // namespace
