// The check-parameter tables of the mask checks and the solder-bridge
// check: ids by layer and clearance, the sections written and read back,
// and a section cut short that keeps what was read.
#include <cstdio>
#include <string>

#include "checks/checks.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace {

struct ChkParams : ::testing::Test {
    frame_test::TempDir dir;
    void TearDown() override
    {
        chk_lyrch_free();
        chk_bridge_free();
    }
    std::string written(int (*write)(std::FILE*))
    {
        const std::string path = dir.file("t.txt");
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_EQ(write(f), 0);
        std::fclose(f);
        return frame_test::read_file(path);
    }
    // reads the text after its first word with the reader, which gives
    // `expected` (0: a fault of the load)
    void read(const std::string& text, int (*reader)(std::FILE*, const char*), const char* record, int expected = 1)
    {
        const std::string path = dir.file("r.txt");
        frame_test::write_file(path, text);
        std::FILE* f = std::fopen(path.c_str(), "r");
        char head[80] = {};
        ASSERT_EQ(std::fscanf(f, "%79s", head), 1);
        EXPECT_EQ(reader(f, record), expected);
        std::fclose(f);
    }
};

int chk_params_lyrch_write(std::FILE* f)
{
    return chk_lyrch_write(f, "*LYR_LYRCH_ERROR", "LYR_LYRCH_ERROR", "*LYR_LYRCH_ERROR_END");
}

TEST_F(ChkParams, IdsByLayerAndClearance)
{
    EXPECT_EQ(chk_lyrch_id(7, 127000), 1);
    EXPECT_EQ(chk_lyrch_id(7, 254000), 2);
    EXPECT_EQ(chk_lyrch_id(8, 127000), 3);
    EXPECT_EQ(chk_lyrch_id(7, 127000), 1);
    EXPECT_EQ(chk_lyrch_layer(3), 8);
    EXPECT_EQ(chk_lyrch_layer(9), -1);
    EXPECT_EQ(chk_bridge_id(50000, 0), 1);
    EXPECT_EQ(chk_bridge_id(50000, 3), 2);
    EXPECT_EQ(chk_bridge_layer(2), 3);
    EXPECT_EQ(layer_check_pair_layer(2), 7);
    EXPECT_EQ(bridge_pair_layer(1), 0);
}

TEST_F(ChkParams, SectionsRoundTripNewestFirst)
{
    EXPECT_EQ(written(chk_params_lyrch_write), "") << "an empty table writes nothing";
    chk_lyrch_id(7, 127000);
    chk_lyrch_id(8, 254000);
    const std::string text = written(chk_params_lyrch_write);
    EXPECT_EQ(text, "*LYR_LYRCH_ERROR\nLYR_LYRCH_ERROR 2 8 254000\nLYR_LYRCH_ERROR 1 7 127000\n*LYR_LYRCH_ERROR_END\n");
    chk_lyrch_free();
    read(text, chk_lyrch_read, "LYR_LYRCH_ERROR");
    EXPECT_EQ(chk_lyrch_layer(2), 8);
    EXPECT_EQ(chk_lyrch_layer(1), 7);
    // each load reverses the order; ids are looked up by value
    EXPECT_EQ(chk_lyrch_first()->id, 1);

    chk_bridge_id(60000, 0);
    const std::string bridges = written(chk_bridge_write);
    EXPECT_EQ(bridges, "*BRIDGE_ERROR\nBRIDGE_ERROR 1 0 60000\n*BRIDGE_ERROR_END\n");
    chk_bridge_free();
    read(bridges, chk_bridge_read, "BRIDGE_ERROR");
    EXPECT_EQ(chk_bridge_layer(1), 0);
}

// A record short of its numbers at the end of the file, or one whose number
// does not fit, is a fault of the load; what was read before it stays read.
TEST_F(ChkParams, ATruncatedOrOverlongRecordIsAFault)
{
    read("*LYR_LYRCH_ERROR\nLYR_LYRCH_ERROR 1 7 127000\nLYR_LYRCH_ERROR 2 8", chk_lyrch_read, "LYR_LYRCH_ERROR", 0);
    EXPECT_EQ(chk_lyrch_layer(1), 7);
    EXPECT_EQ(chk_lyrch_layer(2), -1);
    read("*BRIDGE_ERROR\nBRIDGE_ERROR 1 3 " + std::string(300, '9') + "\n", chk_bridge_read, "BRIDGE_ERROR", 0);
    EXPECT_EQ(chk_bridge_layer(1), -1) << "a number that does not fit is taken nowhere";
    // a section of good records reads whole
    read("*BRIDGE_ERROR\nBRIDGE_ERROR 1 3 127000\n*BRIDGE_ERROR_END\n", chk_bridge_read, "BRIDGE_ERROR");
    EXPECT_EQ(chk_bridge_layer(1), 3);
}

}  // namespace
