// Bitmap files and the bitmap commands: the file's header and rows (read
// back here and by ImageMagick), the reader's refusal of files that do not
// hold what their record says, the comparison with its report and
// difference bitmap (checked against ImageMagick's pixel count), and the
// commands' refusals with their own messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "plat/testdriver.h"
#include "poly/raster_records.h"

#include "poly_test_util.h"

namespace {

using poly_test::kMil;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first, as bitmap files store them. The step through uint8_t matters
// where char is signed: 0x80 would otherwise widen to 0xFFFFFF80 and spoil the higher bytes. There
// is no range check, so the caller makes sure that four bytes are there.
std::uint32_t word(const std::string& s, std::size_t at)
{
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}

// Empty lines in the middle are kept, since the expected reports contain them. A final newline
// adds no extra empty line.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        out.push_back(line);
    return out;
}

class RasterCompare : public poly_test::Fixture {
protected:
    apt_test::Dir dir;
    // Bitmaps put in here are freed by TearDown, even when an ASSERT ends the test early, so a
    // test must not free them itself.
    std::vector<RasterBitmap*> bitmaps;
    void SetUp() override
    {
        poly_test::Fixture::SetUp();
        // The reports give positions in the current unit, and the expected texts are written in
        // mils.
        state->settings->unit_system = 0;  // mils
    }
    void TearDown() override
    {
        // A reference to the stored pointer, because rst_free_bitmap takes the pointer's address.
        for (RasterBitmap*& b : bitmaps)
            rst_free_bitmap(&b);
        poly_test::Fixture::TearDown();
    }
    // a w x h bitmap of 1 mil pixels whose pixel (0, 0) is the origin
    RasterBitmap* bitmap(int w, int h)
    {
        RasterBitmap* b = nullptr;
        // rst_bitmap_alloc takes the pixel counts as given. rst_bitmap_create would make them odd
        // and turn 60 into 61.
        EXPECT_EQ(rst_bitmap_alloc(&b, w, h, kMil), 0);
        bitmaps.push_back(b);
        return b;
    }
    std::string write(RasterBitmap* b, const std::string& name)
    {
        const std::string path = dir.file(name);
        EXPECT_EQ(rst_bmp_write(b, path.c_str(), 0), 1);
        return path;
    }
    // names both files and compares them; the report's lines after its header
    std::vector<std::string> compare(const std::string& a, const std::string& b, int n, const std::string& base,
                                     int difference = 1)
    {
        // Both names have to be set before each comparison, because a comparison uses them up. The
        // base name has no extension; the command adds .rpt for the report and .bmp for the
        // difference.
        EXPECT_EQ(rst_set_bitmap1_cmd(state, a.c_str()), 1);
        EXPECT_EQ(rst_set_bitmap2_cmd(state, b.c_str()), 1);
        EXPECT_EQ(rst_compare_bitmaps_cmd(state, n, 1, difference, dir.file(base).c_str()), 1);
        std::vector<std::string> lines = lines_of(read_all(dir.file(base + ".rpt")));
        EXPECT_GE(lines.size(), 2u);
        // EXPECT does not stop the function, so this test keeps the indexing below off a list that
        // is too short.
        if (lines.size() >= 2) {
            EXPECT_EQ(lines[0], "' Vantorix Bitmap Comparison Log File Version: 1.0");
            // Only the start of the second header line is checked, and then both lines are dropped
            // so that callers compare the body alone.
            EXPECT_EQ(lines[1].substr(0, 2), "' ");
            lines.erase(lines.begin(), lines.begin() + 2);
        }
        return lines;
    }
    std::string last_box()
    {
        // Walks the log from its newest entry back, so earlier boxes do not matter. With no box at
        // all the result is empty.
        for (auto it = plat::ui_log().rbegin(); it != plat::ui_log().rend(); ++it)
            if (it->kind == "box")
                return it->caption + ": " + it->text;
        return "";
    }
};

TEST_F(RasterCompare, FileHeaderRowsAndReadingBack)
{
    RasterBitmap* b = nullptr;
    // 1000 pixels is even, so the bitmap becomes 1001 x 1001.
    ASSERT_EQ(rst_bitmap_create(&b, kMil, 1000 * kMil, 1000 * kMil), 0);
    bitmaps.push_back(b);
    rst_bitmap_centre(b, 500 * kMil, -200 * kMil);
    rst_rect(b, 0, 0, 9, 4, 1);
    rst_pixel_put(b, 1000, 1000, 1);
    const std::string path = write(b, "inch.bmp");
    const std::string bytes = read_all(path);
    // 14 bytes of file header, 40 of bitmap header and 8 of palette make 62, and a record of 56
    // bytes brings that to 118. A row of 1001 pixels needs 126 bytes and is padded to 128, a
    // multiple of four. The size is asserted first because the reads below rely on it.
    ASSERT_EQ(bytes.size(), 118u + 1001u * 128u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(word(bytes, 2), 118u + 1001u * 128u);
    EXPECT_EQ(word(bytes, 10), 118u);
    EXPECT_EQ(word(bytes, 14), 40u);
    EXPECT_EQ(word(bytes, 18), 1001u);
    // A positive height means that the first row in the file is the bottom one, which is why row 0
    // can be stored first and the picture is still upright.
    EXPECT_EQ(word(bytes, 22), 1001u);
    // The plane count and the bits per pixel are 16-bit fields side by side, so the mask drops the
    // upper half of each word.
    EXPECT_EQ(word(bytes, 26) & 0xFFFF, 1u);
    EXPECT_EQ(word(bytes, 28) & 0xFFFF, 1u);
    EXPECT_EQ(word(bytes, 38), 39000u);
    EXPECT_EQ(word(bytes, 42), 39000u);
    EXPECT_EQ(word(bytes, 54), 0x00FFFFFFu);  // white, then black
    EXPECT_EQ(word(bytes, 58), 0u);
    EXPECT_EQ(word(bytes, 62), kRasterMagic);
    EXPECT_EQ(std::int32_t(word(bytes, 66)), b->minx);
    // The record is a series of four-byte words from offset 62, and the pixel size is word 12.
    EXPECT_EQ(word(bytes, 62 + 4 * 12), std::uint32_t(kMil));
    // Columns 0 to 9 of row 0 are set: ten bits, 0xFF and then the top two of the next byte.
    EXPECT_EQ(std::uint8_t(bytes[118]), 0xFF);  // row 0 first: upright
    EXPECT_EQ(std::uint8_t(bytes[119]), 0xC0);

    RasterBitmap* back = rst_bmp_read(path.c_str());
    ASSERT_NE(back, nullptr);
    bitmaps.push_back(back);
    EXPECT_EQ(back->width, 1001);
    EXPECT_EQ(back->miny, b->miny);
    EXPECT_EQ(back->half_x, b->half_x);
    // The XOR turns the copy into its own difference from b, so the zero count below means every
    // pixel agreed.
    EXPECT_EQ(rst_xor(back, b), 0);
    EXPECT_EQ(rst_count(back), 0);

    // The skip stands after the checks that need no outside tool, so those run in any case.
    if (std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick not found";
    const std::string info =
        apt_test::capture(std::string("'") + KORVEL_MAGICK + "' '" + path + "' -format '%w %h %z %k' info:");
    // Width, height, bit depth and number of distinct colours, as an independent reader sees them.
    EXPECT_EQ(info, "1001 1001 1 2");
}

TEST_F(RasterCompare, ReaderRefusesFilesThatDoNotHoldWhatTheyClaim)
{
    RasterBitmap* b = bitmap(21, 5);
    rst_rect(b, 0, 0, 20, 4, 1);
    const std::string good = read_all(write(b, "good.bmp"));
    // Gives a copy of the good file with the four bytes at one offset replaced, lowest first, so
    // each case differs from a valid file in a single word. In the record, word 5 is the width, 6
    // the height, 7 the bytes per row and 12 the pixel size. The true values are 21 pixels, 5 rows
    // and 3 bytes, so a width of 40, for example, would need 5 bytes a row.
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[at + std::size_t(i)] = char(value >> (8 * i));
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"no magic", patched(62, 0x12345678u)},
        {"bytes per row not (width + 7) / 8", patched(62 + 4 * 7, 2)},
        {"width past the rows", patched(62 + 4 * 5, 40)},
        {"a height the file does not hold", patched(62 + 4 * 6, 6)},
        {"a huge size", patched(62 + 4 * 6, 0x7FFFFFF0u)},
        {"no width", patched(62 + 4 * 5, 0)},
        {"no pixel size", patched(62 + 4 * 12, 0)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"only a header", good.substr(0, 100)},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("bad.bmp");
        // The stream is a temporary and is closed at the end of this statement, so the bytes are
        // on file before the reader opens it. Each case overwrites the one before.
        std::ofstream(path, std::ios::binary) << c.bytes;
        RasterBitmap* r = rst_bmp_read(path.c_str());
        EXPECT_EQ(r, nullptr) << c.name;
        // Matters only when the check above fails and a bitmap was returned after all.
        rst_free_bitmap(&r);
    }
    EXPECT_EQ(rst_bmp_read(dir.file("missing.bmp").c_str()), nullptr);
    // The untouched file is accepted, so the refusals above come from the patches and not from the
    // file they started from.
    RasterBitmap* r = rst_bmp_read(dir.file("good.bmp").c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(rst_count(r), 21 * 5);
    rst_free_bitmap(&r);
}

TEST_F(RasterCompare, DefectsSmallerThanTheSizeAreIgnored)
{
    RasterBitmap* a = bitmap(60, 40);
    RasterBitmap* b = bitmap(60, 40);
    rst_rect(a, 0, 0, 59, 2, 1);  // the same in both
    rst_rect(b, 0, 0, 59, 2, 1);
    // However tall it is, no 3 x 3 block fits into a sliver two pixels wide, so at size 3 it is
    // not reported.
    rst_rect(b, 5, 10, 6, 35, 1);    // a 2-pixel-wide sliver
    rst_rect(b, 30, 20, 32, 22, 1);  // a 3 x 3 block with a tail
    // Touches the block only at a corner and is too small by itself. It still belongs to the
    // region, so the reported box reaches to 33 : 23 and not 32 : 22.
    rst_pixel_put(b, 33, 23, 1);
    rst_pixel_put(a, 50, 30, 1);  // a single pixel
    const std::string pa = write(a, "a.bmp"), pb = write(b, "b.bmp");
    const std::vector<std::string> report = compare(pa, pb, 3, "diff");
    const std::vector<std::string> want = {
        "Comparing " + pa + " with " + pb,
        "",
        "' Compare failed at (  30.000 :  20.000 )  (  33.000 :  23.000 )",
        "",
        "' Compare FAILED",
    };
    EXPECT_EQ(report, want);
    // the difference bitmap holds the reported region, rows stored top first
    RasterBitmap* diff = rst_bmp_read(dir.file("diff.bmp").c_str());
    ASSERT_NE(diff, nullptr);
    bitmaps.push_back(diff);
    // Nine pixels of the block and one of the tail. The sliver and the single pixel are left out
    // here as well.
    EXPECT_EQ(rst_count(diff), 10);
    // The rows are reversed in this file, so row 20 of 40 is found at 39 - 20 = 19.
    EXPECT_EQ(rst_pixel_test(diff, 30, 39 - 20), 1);
    EXPECT_EQ(rst_pixel_test(diff, 33, 39 - 23), 1);
    // the names are used up
    plat::expect_box("Comparing Bitmaps", plat::kDefaultButton);
    // The same state without new names is refused, so one pair of names serves one comparison.
    EXPECT_EQ(rst_compare_bitmaps_cmd(state, 3, 0, 0, ""), 0);
    EXPECT_EQ(last_box(), "Comparing Bitmaps: Compare bitmaps file problem");

    if (std::string(KORVEL_COMPARE).empty())
        GTEST_SKIP() << "ImageMagick not found";
    int status = 0;
    // The compare tool prints its figure on the error stream, hence the redirection, and exits
    // with a non-zero status when the images differ, so the status is taken separately.
    const std::string ae = apt_test::capture(std::string("'") + KORVEL_COMPARE + "' -metric AE '" + pa + "' '" + pb +
                                                 "' null: 2>&1",
                                             &status);
    // ImageMagick knows no smallest size and counts each differing pixel: 52 in the sliver, 10 in
    // the region and the single one, 63 in all.
    EXPECT_EQ(ae, std::to_string(2 * 26 + 10 + 1));
}

TEST_F(RasterCompare, EqualFilesPassAndLeaveAnEmptyDifferenceFile)
{
    RasterBitmap* a = bitmap(33, 9);
    rst_rect(a, 3, 3, 20, 5, 1);
    // One bitmap written under two names, so the files have the same pixels and the same record.
    const std::string pa = write(a, "a.bmp"), pb = write(a, "b.bmp");
    const std::vector<std::string> report = compare(pa, pb, 1, "same");
    EXPECT_EQ(report, (std::vector<std::string>{"Comparing " + pa + " with " + pb, "", "", "' Compare PASSED"}));
    // Empty means zero bytes: not even a header is written when nothing differs.
    EXPECT_EQ(read_all(dir.file("same.bmp")).size(), 0u);
}

TEST_F(RasterCompare, SizesThatDifferFailWithoutRegions)
{
    RasterBitmap* a = bitmap(33, 9);
    RasterBitmap* b = bitmap(33, 11);
    rst_pixel_put(b, 4, 4, 1);
    const std::string pa = write(a, "a.bmp"), pb = write(b, "b.bmp");
    const std::vector<std::string> report = compare(pa, pb, 1, "sizes");
    // The result is FAILED, but no region line stands between the empty ones, since bitmaps of 9
    // and 11 rows are not compared pixel by pixel.
    EXPECT_EQ(report, (std::vector<std::string>{"Comparing " + pa + " with " + pb, "", "", "' Compare FAILED"}));
    // the difference file is the second bitmap as read, rows reversed
    RasterBitmap* diff = rst_bmp_read(dir.file("sizes.bmp").c_str());
    ASSERT_NE(diff, nullptr);
    bitmaps.push_back(diff);
    EXPECT_EQ(diff->height, 11);
    // Row 4 of 11 is at 10 - 4 = 6 once the rows are reversed.
    EXPECT_EQ(rst_pixel_test(diff, 4, 6), 1);
}

TEST_F(RasterCompare, RegionBoxesInTheCurrentUnit)
{
    RasterBitmap* a = bitmap(40, 40);
    RasterBitmap* b = bitmap(40, 40);
    rst_rect(b, 10, 20, 12, 25, 1);
    // One pixel is set only in the first file and the other only in the second, so a region may
    // join differences from both sides.
    rst_pixel_put(a, 1, 1, 1);  // touching diagonally: one region with n = 1
    rst_pixel_put(b, 2, 2, 1);
    const std::string pa = write(a, "a.bmp"), pb = write(b, "b.bmp");
    std::vector<std::string> report = compare(pa, pb, 1, "boxes", 0);
    // The title line, an empty line, two regions, an empty line and the verdict. It is an ASSERT
    // because the lines are indexed next.
    ASSERT_EQ(report.size(), 6u);
    EXPECT_EQ(report[2], "' Compare failed at (   1.000 :   1.000 )  (   2.000 :   2.000 )");
    // The box names the positions of its first and last pixels, both included: columns 10 to 12
    // and rows 20 to 25.
    EXPECT_EQ(report[3], "' Compare failed at (  10.000 :  20.000 )  (  12.000 :  25.000 )");
    EXPECT_FALSE(std::ifstream(dir.file("boxes.bmp")).good());  // no difference file asked for
}

TEST_F(RasterCompare, CommandsRefuseWhatTheyCannotDo)
{
    // The file name alone is 270 characters, and the folder's path comes on top.
    const std::string long_name = dir.file(std::string(270, 'n'));
    // Each case holds a call to be made later, since its box has to be announced before the
    // command runs. The lambdas capture by reference, so the names they use must live until the
    // loop is over.
    struct Case {
        const char* name;
        std::function<int()> run;
        const char* box;
    } const cases[] = {
        {"a name with an extension", [&] { return rst_write_bitmap_cmd(state, 0, 0, 10, 10, kMil, dir.file("x.y").c_str()); },
         "Bitmap: Write bitmap parameters are not correct."},
        {"no name", [&] { return rst_write_bitmap_cmd(state, 0, 0, 10, 10, kMil, ""); },
         "Bitmap: Write bitmap parameters are not correct."},
        {"no pixel size", [&] { return rst_write_bitmap_cmd(state, 0, 0, 10, 10, 0, dir.file("x").c_str()); },
         "Bitmap: Write bitmap parameters are not correct."},
        {"a name too long", [&] { return rst_write_bitmap_cmd(state, 0, 0, 10, 10, kMil, long_name.c_str()); },
         "Bitmap: Write bitmap parameters are not correct."},
        {"a folder that is not there",
         [&] { return rst_write_bitmap_cmd(state, 0, 0, 10, 10, kMil, dir.file("no/such").c_str()); },
         "Bitmap: Write bitmap parameters are not correct."},
        {"a missing file", [&] { return rst_set_bitmap1_cmd(state, dir.file("none.bmp").c_str()); },
         "Set Bitmap: Bitmap file name missing or file does not exist"},
        {"no name to set", [&] { return rst_set_bitmap2_cmd(state, nullptr); },
         "Set Bitmap: Bitmap file name missing or file does not exist"},
        {"a name too long to set", [&] { return rst_set_bitmap2_cmd(state, long_name.c_str()); },
         "Set Bitmap: Bitmap file name missing or file does not exist"},
        {"a report folder that is not there",
         [&] { return rst_compare_bitmaps_cmd(state, 1, 1, 0, dir.file("no/such").c_str()); },
         "Bitmap: Bitmap compare parameters are not correct or directory does not exist."},
        {"a report name too long", [&] { return rst_compare_bitmaps_cmd(state, 1, 1, 0, long_name.c_str()); },
         "Bitmap: Bitmap compare parameters are not correct or directory does not exist."},
    };
    for (const Case& c : cases) {
        // The caption is the part of the expected text before its first colon, matching the way
        // last_box joins caption and text.
        plat::expect_box(std::string(c.box).substr(0, std::string(c.box).find(':')), plat::kDefaultButton);
        EXPECT_EQ(c.run(), 0) << c.name;
        // Several cases share a caption, so the full text is compared too, to tell one refusal
        // from another.
        EXPECT_EQ(last_box(), c.box) << c.name;
    }
    // The case without a pixel size used this name, and its refusal must not leave a file behind.
    EXPECT_FALSE(std::ifstream(dir.file("x.bmp")).good());
}

}  // namespace
