// The outside programs the tests read results back with are part of the test
// set-up, not optional oracles: without them this test fails, naming each
// one, while the tests that use them skip.
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OutsideTools, EveryRequiredToolWasFoundAtConfigure)
{
    const struct {
        const char* name;
        const char* path;
        const char* package;
    } tools[] = {
        {"gerbv", KORVEL_GERBV, "gerbv"},
        {"ImageMagick convert", KORVEL_MAGICK, "imagemagick"},
        {"ImageMagick compare", KORVEL_COMPARE, "imagemagick"},
        {"python3", KORVEL_PYTHON, "python3"},
        {"hp2xx", KORVEL_HP2XX, "hp2xx"},
    };
    for (const auto& t : tools)
        EXPECT_NE(std::string(t.path), "") << t.name << " (Debian package " << t.package
                                           << ") was not found when the tests were configured; scripts/setup installs it";
}

}  // namespace
