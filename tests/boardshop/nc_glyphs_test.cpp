// Drilled-text glyphs: the two sets' repertoires and totals, the invariants of
// every glyph, the worked examples of both sets and orientations, and bytes
// without a glyph advancing the cursor.
#include "nc/nc.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using NcGlyphHit = std::pair<std::int32_t, std::int32_t>;

std::vector<std::pair<int, int>> ncglyph_test_points(int set, int vertical, int code)
{
    std::vector<std::pair<int, int>> out;
    const char* p = nc_glyph_points(set, vertical, code);
    for (; p && *p; p += p[3] ? 4 : 3)
        out.emplace_back(p[0] - '0', p[2] - '0');
    return out;
}

int ncglyph_test_collect(void* context, std::int32_t x, std::int32_t y)
{
    static_cast<std::vector<NcGlyphHit>*>(context)->emplace_back(x, y);
    return 1;
}

std::vector<NcGlyphHit> ncglyph_test_layout(int set, int vertical, std::int32_t x, std::int32_t y,
                                            std::int32_t size, const char* text)
{
    std::vector<NcGlyphHit> hits;
    EXPECT_EQ(nc_glyph_layout(set, vertical, x, y, size, text, ncglyph_test_collect, &hits), 1) << text;
    return hits;
}

TEST(NcGlyphs, RepertoiresAndTotals)
{
    struct Case {
        const char* set_name;
        int set, characters, hits, columns;
        std::string repertoire;
    } cases[] = {{"Excellon", 0, 40, 509, 7, "*+-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                 {"Sieb & Meyer", 1, 49, 621, 5, "!\"()+,-./0123456789:=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ"}};
    for (const Case& c : cases) {
        std::string repertoire;
        int hits = 0;
        for (int code = 0; code < 256; ++code) {
            auto h = ncglyph_test_points(c.set, 0, code);
            if (h.empty())
                continue;
            repertoire += char(code);
            hits += int(h.size());
            auto v = ncglyph_test_points(c.set, 1, code);
            // the vertical glyph holds the same points, none twice
            std::set<std::pair<int, int>> hs(h.begin(), h.end()), vs(v.begin(), v.end());
            EXPECT_EQ(hs.size(), h.size()) << c.set_name << " " << char(code);
            EXPECT_EQ(vs.size(), v.size()) << c.set_name << " " << char(code);
            EXPECT_EQ(hs, vs) << c.set_name << " " << char(code);
            for (auto [col, row] : h) {
                EXPECT_LT(col, c.columns) << c.set_name << " " << char(code);
                EXPECT_LE(row, 6) << c.set_name << " " << char(code);
                // the Excellon grid is a half pitch: no neighbours in one row
                if (c.set == 0) {
                    EXPECT_EQ(hs.count({col + 1, row}), 0u) << char(code) << " " << col << "," << row;
                }
            }
        }
        EXPECT_EQ(int(repertoire.size()), c.characters) << c.set_name;
        EXPECT_EQ(hits, c.hits) << c.set_name;
        EXPECT_EQ(repertoire, c.repertoire) << c.set_name;
    }
    EXPECT_EQ(nc_glyph_points(0, 0, '<'), nullptr);
    EXPECT_EQ(nc_glyph_points(1, 1, '<'), nullptr);
    EXPECT_EQ(nc_glyph_set_for_format(5), 0);
    EXPECT_EQ(nc_glyph_set_for_format(6), 1);
    EXPECT_EQ(nc_glyph_set_for_format(7), 1);
}

TEST(NcGlyphs, WorkedExamples)
{
    const std::int32_t s = 1270000;
    EXPECT_EQ(ncglyph_test_layout(0, 0, 0, 0, s, "-"),
              (std::vector<NcGlyphHit>{{762000, 4572000}, {2286000, 4572000}, {3810000, 4572000}}));
    EXPECT_EQ(
        ncglyph_test_layout(1, 1, 10000000, 0, s, "-"),
        (std::vector<NcGlyphHit>{
            {5428000, 0}, {5428000, 1524000}, {5428000, 3048000}, {5428000, 4572000}, {5428000, 6096000}}));
    // the next character starts one advance on, also after a byte without a glyph
    auto two = ncglyph_test_layout(0, 0, 0, 0, s, "-a-");
    ASSERT_EQ(two.size(), 6u);
    EXPECT_EQ(two[3], (NcGlyphHit{762000 + 2 * 7620000, 4572000}));
    auto up = ncglyph_test_layout(1, 1, 10000000, 0, s, " -");
    ASSERT_EQ(up.size(), 5u);
    EXPECT_EQ(up[0], (NcGlyphHit{5428000, 9144000}));
    auto one = ncglyph_test_layout(0, 0, 0, 0, s, "1");
    EXPECT_EQ(one.front(), (NcGlyphHit{762000, 0}));
    EXPECT_EQ(one.back(), (NcGlyphHit{3810000, 0}));
    // the vertical Excellon "/" runs from its top point down
    EXPECT_EQ(ncglyph_test_points(0, 1, '/').front(), (std::pair<int, int>{6, 6}));
    EXPECT_EQ(ncglyph_test_points(0, 0, '/').front(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(ncglyph_test_points(0, 0, '0').front(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(ncglyph_test_points(1, 0, '0').front(), (std::pair<int, int>{0, 1}));
}

TEST(NcGlyphs, EmptyMissingAndSizeZero)
{
    EXPECT_TRUE(ncglyph_test_layout(0, 0, 5, 6, 1270000, "").empty());
    EXPECT_TRUE(ncglyph_test_layout(1, 0, 5, 6, 1270000, "*").empty());
    EXPECT_TRUE(ncglyph_test_layout(0, 1, 5, 6, 1270000, "!<a").empty());
    std::vector<NcGlyphHit> none;
    EXPECT_EQ(nc_glyph_layout(0, 0, 0, 0, 1270000, nullptr, ncglyph_test_collect, &none), 0);
    auto zero = ncglyph_test_layout(1, 0, 5, 6, 0, "AB");
    ASSERT_FALSE(zero.empty());
    EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](const NcGlyphHit& h) {
        return h == NcGlyphHit{5, 6};
    }));
}

// A hit that cannot be made is left out, the others are placed, and the
// answer says so.
TEST(NcGlyphs, RefusedHitAnswersZero)
{
    struct Refuser {
        int calls = 0;
        static int emit(void* context, std::int32_t, std::int32_t)
        {
            return ++static_cast<Refuser*>(context)->calls == 2 ? 0 : 1;
        }
    } refuser;
    EXPECT_EQ(nc_glyph_layout(0, 0, 0, 0, 1270000, "-", Refuser::emit, &refuser), 0);
    EXPECT_EQ(refuser.calls, 3);
}

} // namespace
