// The module: its file name, the command line rebuilt from main()'s words so
// that the platform's splitting gives them back, and the string table.
#include <cstring>

#include "plat/module.h"
#include "plat/process.h"
#include "gtest/gtest.h"

namespace {

using namespace plat;

TEST(Module, CommandLineSplitsBackIntoTheSameWords)
{
    const char* argv[] = {"/opt/korvel/boardshop", "/Mrun.mac", "My Board.pcb", "say \"hi\"", "dir\\", "back\\\\\"x"};
    set_command_line(6, argv);
    std::vector<std::string> words(argv, argv + 6);
    EXPECT_EQ(split_command_line(GetCommandLine()), words);
    EXPECT_EQ(std::string(GetCommandLine()).rfind("/opt/korvel/boardshop /Mrun.mac \"My Board.pcb\"", 0), 0u);
}

TEST(Module, FileNameAndStrings)
{
    char path[4096];
    ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
    EXPECT_NE(std::strstr(path, "platform_tests"), nullptr);
    register_string(8, "Flying Probe Editor");
    char buf[8];
    EXPECT_EQ(LoadString(nullptr, 8, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Flying ");
    EXPECT_EQ(LoadString(nullptr, 9999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

}  // namespace
