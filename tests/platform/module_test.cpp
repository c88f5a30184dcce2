// The module: its file name, the command line rebuilt from main()'s words so
// that the platform's splitting gives them back, and the string table.
#include <cstring>

#include "plat/gdi.h"
#include "plat/image.h"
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

namespace {

TEST(Module, BitmapResourcesLoadAsNewBitmaps)
{
    using namespace plat;
    // 3 x 2: top row red, green, blue; bottom row white, black, grey.
    std::vector<BYTE> px = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,
                            255, 255, 255, 0, 0, 0, 0, 0, 128, 128, 128, 0};
    register_bitmap("TestBMP", 3, 2, px);
    EXPECT_EQ(LoadBitmap(nullptr, "NoSuchBMP"), nullptr);
    HBITMAP a = LoadBitmap(nullptr, "testbmp");
    HBITMAP b = LoadBitmap(nullptr, "TESTBMP");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);  // each load is the caller's own
    EXPECT_EQ(GetBitmapPixel(a, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetBitmapPixel(a, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetBitmapPixel(a, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetBitmapPixel(a, 0, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetBitmapPixel(a, 2, 1), RGB(128, 128, 128));
    DeleteObject(a);
    DeleteObject(b);
    register_bitmap("Bad", 2, 2, {1, 2, 3});  // wrong size: ignored
    EXPECT_EQ(LoadBitmap(nullptr, "Bad"), nullptr);
}

}  // namespace
