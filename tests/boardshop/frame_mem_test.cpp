// Memory layer: the three counters, the 16-byte pool, the emergency reserve
// and the out-of-memory road.
#include "frame/frame.h"
#include "plat/plat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

TEST(FrameMemory, CountersFollowAllocateAndReleasePairs)
{
    long data = mem_data_bytes(), system = mem_system_bytes(), font = mem_font_bytes();
    void* a = mem_alloc(40);
    void* b = mem_alloc_or_die(24);
    void* c = mem_alloc_system(100);
    void* d = mem_alloc_font(7);
    EXPECT_EQ(mem_data_bytes(), data + 64);
    EXPECT_EQ(mem_system_bytes(), system + 100);
    EXPECT_EQ(mem_font_bytes(), font + 7);
    mem_free(a, 40);
    mem_free(b, 24);
    mem_free_system(c, 100);
    EXPECT_EQ(mem_free_font(d, 7), font);
    EXPECT_EQ(mem_data_bytes(), data);
    EXPECT_EQ(mem_system_bytes(), system);
}

TEST(FrameMemory, ReleasingNullStillLowersTheCounter)
{
    long data = mem_data_bytes(), system = mem_system_bytes(), font = mem_font_bytes();
    mem_free(nullptr, 40);
    mem_free_system(nullptr, 40);
    mem_free_font(nullptr, 40);
    EXPECT_EQ(mem_data_bytes(), data - 40);
    EXPECT_EQ(mem_system_bytes(), system - 40);
    EXPECT_EQ(mem_font_bytes(), font - 40);
    mem_free(nullptr, std::uint32_t(-40));  // put the counters back
    mem_free_system(nullptr, std::uint32_t(-40));
    mem_free_font(nullptr, std::uint32_t(-40));
}

// Ending the kit frees every pool cell, also those the shared design of the
// other tests holds: that part runs in a child process.
TEST(FrameMemoryDeathTest, PoolBlockLeavesDataCounterUnchangedAndPoolIsMadeOnce)
{
    mem_kit_start();
    long data = mem_data_bytes();
    void* block = mem_pool_alloc();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mem_pool_created(), 1);
    EXPECT_EQ(mem_data_bytes(), data + 16);
    void* second = mem_pool_alloc();
    EXPECT_NE(second, block);
    mem_pool_free(second);
    mem_pool_free(block);
    EXPECT_EQ(mem_data_bytes(), data);
    EXPECT_EXIT(
        {
            mem_kit_end();
            std::exit(mem_pool_created() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FrameMemory, ReserveInitResetsDataCounterAndTakesTenKilobytes)
{
    void* early = mem_alloc(123);
    long system = mem_system_bytes();
    void* reserve = mem_reserve_init(nullptr);
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(mem_data_bytes(), 0);
    EXPECT_EQ(mem_system_bytes(), system + 10240);
    EXPECT_EQ(mem_reserve_held(), 1);
    mem_free(early, 123);
    EXPECT_EQ(mem_data_bytes(), -123);  // released after the reset
    mem_free_system(reserve, 10240);
}

TEST(FrameMemory, InjectedFailureGivesNullToThePlainAllocators)
{
    long data = mem_data_bytes();
    mem_kit_inject_failure(0);
    EXPECT_EQ(mem_alloc(10), nullptr);
    EXPECT_EQ(mem_data_bytes(), data);  // a failed allocation is not counted
    mem_kit_inject_failure(1);
    void* ok = mem_alloc_system(8);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(mem_alloc_font(8), nullptr);
    mem_free_system(ok, 8);
    mem_kit_inject_failure(0);
    EXPECT_EQ(mem_alloc_or_die(0), nullptr);  // a size of 0 never exits
}

// The out-of-memory road runs in a child process, in a temporary folder of
// its own (the design is saved to the current folder); at exit the child
// prints how many boxes it showed, what they said and whether the save file
// was written, then removes the folder.
std::string g_oom_folder;

void print_boxes_at_exit()
{
    int boxes = 0;
    for (const auto& e : plat::ui_log())
        if (e.kind == "box") {
            ++boxes;
            std::fprintf(stderr, "BOX[%s|%s]\n", e.caption.c_str(), e.text.c_str());
        }
    std::fprintf(stderr, "BOXES=%d\n", boxes);
    if (!g_oom_folder.empty()) {
        std::error_code ec;
        std::fprintf(stderr, "SAVED=%d\n", std::filesystem::exists(g_oom_folder + "/savekorvel.cam", ec) ? 1 : 0);
        std::filesystem::remove_all(g_oom_folder, ec);
    }
}

void run_out_of_memory(int answer)
{
    plat::test_begin();
    plat::expect_box("Out Of Memory", answer);
    if (answer == plat::IDYES)
        plat::expect_box("saved to the file SAVEKORVEL.CAM", plat::IDOK);
    char folder[] = "/tmp/korvel-oom-XXXXXX";
    if (mkdtemp(folder) && chdir(folder) == 0)
        g_oom_folder = folder;
    std::atexit(print_boxes_at_exit);
    // The state the exit works on: its design is what gets saved.
    mem_reserve_init(app_state_create(nullptr, nullptr, nullptr, 0, 0xFFFFFF));
    mem_kit_inject_failure(0);
    mem_alloc_or_die(64);
    std::fprintf(stderr, "returned\n");
    std::_Exit(3);
}

TEST(FrameMemoryDeathTest, AllocationFailureAsksThenSavesOnYesAndExitsZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_out_of_memory(plat::IDYES), testing::ExitedWithCode(0),
                "Should your data be saved to the file SAVEKORVEL.CAM(.|\n)*"
                "Your data has been saved to the file SAVEKORVEL.CAM(.|\n)*BOXES=2\nSAVED=1");
}

TEST(FrameMemoryDeathTest, AllocationFailureAnsweredNoShowsOneBoxAndSavesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_out_of_memory(plat::IDNO), testing::ExitedWithCode(0), "BOXES=1\nSAVED=0");
}

}  // namespace
