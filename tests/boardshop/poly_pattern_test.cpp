// Fill pattern files: the hatch example written byte for byte and read back
// into a design lacking its apertures, D-code patterns with their aperture
// lines, the older numeric form (and damaged ones), newer versions and
// over-long words.
#include <cstring>
#include <fstream>
#include <sstream>

#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

using poly_test::kMil;

std::string ppat_read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PolyPattern : public poly_test::Fixture {
protected:
    apt_test::Dir dir;
    std::string file(const char* name, const std::string& text)
    {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool has_round(std::int32_t size)
    {
        for (int i = 0; i < 1000; ++i)
            if (apt_table_valid_index(state->apertures, i) && apt_type(apt_table_get(state->apertures, i)) == 1 &&
                apt_size_x(apt_table_get(state->apertures, i)) == size)
                return true;
        return false;
    }
};

TEST_F(PolyPattern, HatchRowsByteForByteAndReadBackAddsApertures)
{
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    s.word[kFwType] = kFillHatched;
    s.word[kFwDcode] = 12;  // 5 mil outline
    const std::int32_t widths[3] = {10 * kMil, 0, 5 * kMil}, angles[3] = {0, 45, 90};
    for (int i = 0; i < 3; ++i) {
        s.word[kFwLineDcode + i] = widths[i];
        s.word[kFwLineAngle + i] = angles[i];
        s.word[kFwStep + i] = 20 * kMil;
    }
    const std::string path = dir.file("hatch.pat");
    ASSERT_EQ(fill_pattern_write(state, path.c_str(), &s), 1);
    EXPECT_EQ(ppat_read_file(path), "FillPattern 1.00\nFillType Hatch\nOutline 63500\n"
                                    "Row 1 127000 0 254000\nRow 2 0 45 254000\nRow 3 63500 90 254000\n");
    // a design without those widths gets them as new round apertures
    apt_table_clear(state->apertures, apt_index_of_dcode(10));
    apt_table_clear(state->apertures, apt_index_of_dcode(12));
    ASSERT_FALSE(has_round(10 * kMil));
    FillSettings r{};
    r.word[kFwLayer] = 7;
    ASSERT_EQ(fill_pattern_read(state, path.c_str(), &r), 1);
    EXPECT_EQ(r.word[kFwType], kFillHatched);
    EXPECT_EQ(r.word[kFwLayer], 7) << "kept";
    EXPECT_TRUE(has_round(10 * kMil));
    EXPECT_TRUE(has_round(5 * kMil));
    EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwLineDcode]), 10 * kMil);
    EXPECT_EQ(r.word[kFwLineDcode + 1], 0) << "line 2 unused";
    EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwLineDcode + 2]), 5 * kMil);
    EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwDcode]), 5 * kMil);
    EXPECT_EQ(r.word[kFwLineAngle + 1], 45);
}

TEST_F(PolyPattern, DcodePatternCarriesItsApertureLines)
{
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    s.word[kFwType] = kFillDcode;
    s.word[kFwDcode] = 5;  // below D10: written as no outline
    s.word[kFwLineDcode] = 13;
    s.word[kFwLineDcode + 1] = 0;
    s.word[kFwStep + 2] = 30 * kMil;
    const std::string path = dir.file("dcode.pat");
    ASSERT_EQ(fill_pattern_write(state, path.c_str(), &s), 1);
    const std::string text = ppat_read_file(path);
    EXPECT_NE(text.find("Outline 0\nYStep 381000\nRow 1 13 254000 254000\nRow 2 0 254000 254000\n\nAPTABLE2\n13  "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 12), "END_APTABLE\n");
    // read into a design lacking D13: the aperture line enters it
    apt_table_clear(state->apertures, apt_index_of_dcode(13));
    FillSettings r{};
    ASSERT_EQ(fill_pattern_read(state, path.c_str(), &r), 1);
    EXPECT_EQ(r.word[kFwType], kFillDcode);
    EXPECT_EQ(r.word[kFwDcode], 0);
    EXPECT_EQ(r.word[kFwLineDcode], 13);
    EXPECT_EQ(r.word[kFwStep + 2], 30 * kMil);
    ASSERT_TRUE(apt_table_valid_index(state->apertures, apt_index_of_dcode(13)));
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, apt_index_of_dcode(13))), 2);
    EXPECT_EQ(apt_size_x(apt_table_get(state->apertures, apt_index_of_dcode(13))), 10 * kMil);
}

TEST_F(PolyPattern, OlderFormsNewerVersionsAndOverlongWords)
{
    struct Case {
        const char* what;
        const char* text;
        int type;
        int dcode1, angle2, step3;
    } cases[] = {
        {"older form 4: hatched, units", "4\n10 45 0 127000\n11 90 0 254000\n0 0 0 381000\n", 1, 10, 90, 381000},
        {"older form 1: mils", "1\n10 20 0 30 0 0\n11 5.5 0 60\n", 1, 10, 60, 254000},
        {"version 1.01 is left at the defaults", "FillPattern 1.01\nFillType Hatch\nOutline 0\nRow 1 0 77 5\n", 0,
         10, 45, 254000},
        // a word cut to the buffer would leave "Row" at its end to be read as a keyword
        {"an over-long word is no keyword",
         "FillPattern 1.00\nFillType Hatch\nOutline 0\n"
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXRow 2 0 33 44\n",
         1, 10, 45, 254000},
        {"an over-long row word is skipped",
         "FillPattern 1.00\nFillType Hatch\nOutline 0\n"
         "RowXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX 2 0 33 44\n",
         1, 10, 45, 254000},
    };
    for (const Case& c : cases) {
        FillSettings r{};
        ASSERT_EQ(fill_pattern_read(state, file("p.pat", c.text).c_str(), &r), 1) << c.what;
        EXPECT_EQ(r.word[kFwType], c.type) << c.what;
        EXPECT_EQ(r.word[kFwLineDcode], c.dcode1) << c.what;
        EXPECT_EQ(r.word[kFwLineAngle + 1], c.angle2) << c.what;
        EXPECT_EQ(r.word[kFwStep + 2], c.step3) << c.what;
    }
    // a step or offset no pattern word holds marks the file as damaged: the
    // record keeps the defaults
    const char* damaged[] = {
        "u\n0Inf",
        "1\n10 20 0 30 nan 0\n",
        "0\n10 300000 0 0 0 0\n",
        "1\n10 20 0 30 0 0\n11 1e300 0 60\n",
        "4\n10 45 3200000000 127000\n",
        "4\n10 45 0 -3200000000\n",
    };
    for (const char* text : damaged) {
        FillSettings r{};
        EXPECT_EQ(fill_pattern_read(state, file("bad.pat", text).c_str(), &r), 0) << text;
        EXPECT_EQ(r.word[kFwType], 0) << text;
        EXPECT_EQ(r.word[kFwLineDcode], 10) << text;
        EXPECT_EQ(r.word[kFwStep + 2], 254000) << text;
    }
    FillSettings r{};
    EXPECT_EQ(fill_pattern_read(state, dir.file("missing.pat").c_str(), &r), 0);
    EXPECT_EQ(r.word[kFwLineAngle + 1], 45) << "the defaults all the same";
    EXPECT_EQ(fill_pattern_write(state, (dir.file("no-such-folder") + "/x.pat").c_str(), &r), 0);
}

}  // namespace
