// Raster stamps of apertures: the disc rows of small rounds, single-pixel
// stamps, full rows of squares at quarter turns, the outline fill of a
// turned square, rings (and a hole under half a pixel), the Target's
// composition, the stamp cache, and feature shrink.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "poly/raster_records.h"

#include "poly_test_util.h"

namespace {

using poly_test::kMil;
using Rows = std::vector<std::vector<std::pair<int, int>>>;

class RasterStamps : public poly_test::Fixture {
protected:
    RasterStamp* cache = nullptr;
    std::vector<Aperture*> made;
    void TearDown() override
    {
        rst_free_stamps(&cache);
        rst_shrink_off();
        for (Aperture* a : made)
            apt_delete(a);
        poly_test::Fixture::TearDown();
    }
    Aperture* donut(std::int32_t outer, std::int32_t inner)
    {
        auto* d = static_cast<AptDonut*>(apt_create(kAptDonut));
        d->outer = outer;
        d->inner = inner;
        made.push_back(d);
        return d;
    }
    Aperture* aperture(int type, std::int32_t size, std::int32_t second = 0, double rotation = 0.0)
    {
        Aperture* a = apt_create(type);
        apt_set_size_x(a, size);
        if (second)
            apt_set_second_size(a, second);
        if (rotation != 0.0)
            apt_set_rotation(a, rotation);
        made.push_back(a);
        return a;
    }
    // a fresh stamp at 1 mil pixels (not cached)
    RasterStamp* stamp(Aperture* a)
    {
        RasterStamp* s = rst_stamp_cache_get(state, &cache, a, kMil);
        if (s) {
            cache = s->next;  // taken off the cache: each test owns its own
            s->next = nullptr;
            owned.push_back(s);
        }
        return s;
    }
    std::vector<RasterStamp*> owned;
    void clear_owned()
    {
        for (RasterStamp*& s : owned)
            rst_free_stamp(&s);
        owned.clear();
    }
    ~RasterStamps() override { clear_owned(); }
};

Rows rows_of(const RasterStamp* s)
{
    Rows out;
    for (int r = 0; s->rows && r <= s->pixel_height; ++r) {
        std::vector<std::pair<int, int>> row;
        for (const SpanNode* n = s->rows[r]; n; n = n->next)
            row.emplace_back(n->first, n->last);
        out.push_back(row);
    }
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

bool stamp_has(const RasterStamp* s, int x, int y)
{
    if (y < 0 || y > s->pixel_height)
        return false;
    for (const SpanNode* n = s->rows[y]; n; n = n->next)
        if (x >= n->first && x <= n->last)
            return true;
    return false;
}

long stamp_count(const RasterStamp* s)
{
    long n = 0;
    for (int r = 0; s->rows && r <= s->pixel_height; ++r)
        for (const SpanNode* p = s->rows[r]; p; p = p->next)
            n += p->last - p->first + 1;
    return n;
}

TEST_F(RasterStamps, SmallRoundsHaveTheirDiscRows)
{
    struct Case {
        int pixels;
        Rows rows;
    } const cases[] = {
        {3, {{{0, 2}}, {{0, 2}}, {{0, 2}}}},
        {4, {{{1, 2}}, {{0, 3}}, {{0, 3}}, {{1, 2}}}},
        {5, {{{1, 3}}, {{0, 4}}, {{0, 4}}, {{0, 4}}, {{1, 3}}}},
        {8, {{{2, 5}}, {{1, 6}}, {{0, 7}}, {{0, 7}}, {{0, 7}}, {{0, 7}}, {{1, 6}}, {{2, 5}}}},
    };
    for (const Case& c : cases) {
        RasterStamp* s = stamp(aperture(1, c.pixels * kMil));
        ASSERT_NE(s, nullptr) << c.pixels;
        EXPECT_EQ(s->single_pixel, 0);
        EXPECT_EQ(rows_of(s), c.rows) << c.pixels << " pixels";
    }
}

TEST_F(RasterStamps, TinyAndUndefinedAperturesPaintOnePixel)
{
    RasterBitmap* b = nullptr;
    ASSERT_EQ(rst_bitmap_create(&b, kMil, 10 * kMil, 10 * kMil), 0);
    rst_bitmap_centre(b, 0, 0);
    // a free entry of the D-code table holds the undefined aperture
    Aperture* undefined = apt_table_get(state->apertures, 500);
    ASSERT_EQ(apt_type(undefined), 29);
    for (Aperture* a : {aperture(1, 2 * kMil / 5), undefined}) {
        RasterStamp* s = stamp(a);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->single_pixel, 1);
        EXPECT_EQ(rst_stamp_tiny(s), 1);
        rst_stamp_at_point(b, s, 2 * kMil, -kMil, 1);
        EXPECT_EQ(rst_count(b), 1);
        EXPECT_EQ(rst_pixel_test(b, 5 + 2, 5 - 1), 1);
        rst_clear_bitmap(b);
    }
    rst_free_bitmap(&b);
}

TEST_F(RasterStamps, SquaresAtQuarterTurnsAreFullRowsAndTurnedOnesOutlineFilled)
{
    for (double turn : {0.0, 90.0, 180.0}) {
        RasterStamp* s = stamp(aperture(2, 20 * kMil, 0, turn));
        ASSERT_NE(s, nullptr) << turn;
        EXPECT_EQ(stamp_count(s), 400) << turn;
        EXPECT_EQ(s->rows[0], s->rows[19]) << turn;  // one shared node
    }
    // a rounded rectangle at no turn is the whole rectangle too
    RasterStamp* rr = stamp(aperture(11, 20 * kMil, 10 * kMil));
    ASSERT_NE(rr, nullptr);
    EXPECT_EQ(stamp_count(rr), 200);

    RasterStamp* s = stamp(aperture(2, 20 * kMil, 0, 45.0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pixel_width, 28);  // the turned extents, 20 x sqrt 2
    // the diamond: area about 400 pixels, narrow at the ends, wide in the middle
    EXPECT_NEAR(double(stamp_count(s)), 400.0, 24.0);
    int middle = 0, low = 0;
    for (int x = 0; x < 30; ++x) {
        middle += stamp_has(s, x, 14);
        low += stamp_has(s, x, 1);
    }
    EXPECT_GE(middle, 26);
    EXPECT_LE(low, 6);
    EXPECT_FALSE(stamp_has(s, 0, 0));
    EXPECT_FALSE(stamp_has(s, 27, 27));
}

TEST_F(RasterStamps, RingsAndAHoleUnderHalfAPixel)
{
    // a donut of 40 mil with a hole of 10 mil: the middle row's gap is 9 pixels
    RasterStamp* s = stamp(donut(40 * kMil, 10 * kMil));
    ASSERT_NE(s, nullptr);
    const Rows rows = rows_of(s);
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows[20], (std::vector<std::pair<int, int>>{{0, 15}, {25, 40}}));
    EXPECT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[40], rows[0]);
    // a hole under half a pixel draws the disc: one span a row, no gap
    RasterStamp* d = stamp(donut(10 * kMil, 2 * kMil / 5));
    ASSERT_NE(d, nullptr);
    const Rows disc = rows_of(d);
    ASSERT_EQ(disc.size(), 11u);
    for (const auto& row : disc)
        EXPECT_EQ(row.size(), 1u);
    EXPECT_EQ(disc[5], (std::vector<std::pair<int, int>>{{0, 10}}));
}

TEST_F(RasterStamps, TargetIsARingWithCrossedBars)
{
    RasterStamp* s = stamp(aperture(4, 40 * kMil));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->pixel_width, 40);
    // stamp pixel (20, 20) is the flash point; one pixel is one mil
    struct Probe {
        int dx, dy;
        bool dark;
        const char* what;
    } const probes[] = {
        {0, 0, true, "centre, under both bars"},
        {15, 0, true, "on the first bar"},
        {0, -15, true, "on the second bar"},
        {6, 6, true, "in the ring (radius 8.5)"},
        {3, 3, false, "in the hole (radius 4.2)"},
        {12, 12, false, "outside the ring (radius 17)"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(stamp_has(s, 20 + p.dx, 20 + p.dy), p.dark) << p.what;
}

TEST_F(RasterStamps, FeatureShrinkMakesOuterSizesSmallerAndHolesLarger)
{
    rst_shrink_on(2 * kMil);
    EXPECT_EQ(rst_comp_enabled(), 1);
    EXPECT_EQ(rst_shrink_size(20 * kMil), 18 * kMil);
    EXPECT_EQ(rst_grow_size(10 * kMil), 12 * kMil);
    RasterStamp* r20 = stamp(aperture(1, 20 * kMil));
    RasterStamp* r2 = stamp(aperture(1, 2 * kMil));
    ASSERT_TRUE(r20 && r2);
    EXPECT_EQ(r20->w, 18 * kMil);
    EXPECT_EQ(r20->pixel_width, 18);
    EXPECT_EQ(r2->w, kMil);  // never below 1 mil
    // the donut's outer 40 mil becomes 38, its hole of 10 mil 12: an 11-pixel gap
    RasterStamp* shrunk = stamp(donut(40 * kMil, 10 * kMil));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(rows_of(shrunk)[19], (std::vector<std::pair<int, int>>{{0, 13}, {25, 38}}));
    // an outline-filled stamp makes work bitmaps; the mode stays on
    ASSERT_NE(stamp(aperture(2, 20 * kMil, 0, 30.0)), nullptr);
    EXPECT_EQ(rst_shrink_active(), 1);
    // making a bitmap ends the mode
    RasterBitmap* b = nullptr;
    ASSERT_EQ(rst_bitmap_create(&b, kMil, kMil, kMil), 0);
    EXPECT_EQ(rst_shrink_active(), 0);
    EXPECT_EQ(rst_shrink_size(20 * kMil), 20 * kMil);
    rst_free_bitmap(&b);
}

TEST_F(RasterStamps, CacheGivesOneStampPerApertureAndFlashesPlaceIt)
{
    RasterBitmap* b = nullptr;
    ASSERT_EQ(rst_bitmap_create(&b, kMil, 40 * kMil, 40 * kMil), 0);
    rst_bitmap_centre(b, 0, 0);
    Aperture* a = aperture(1, 4 * kMil);
    Aperture* same = aperture(1, 4 * kMil);
    EXPECT_EQ(rst_flash(state, b, &cache, 0, 0, a, 1), 0);
    EXPECT_EQ(rst_flash(state, b, &cache, 10 * kMil, 0, same, 1), 0);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->next, nullptr);  // equal apertures share the stamp
    EXPECT_EQ(rst_count(b), 2 * 12);
    EXPECT_EQ(rst_flash(state, b, &cache, 0, 0, nullptr, 1), 2);
    // a stamp partly outside is clipped
    rst_clear_bitmap(b);
    EXPECT_EQ(rst_flash(state, b, &cache, -20 * kMil, 20 * kMil, a, 1), 0);
    EXPECT_GT(rst_count(b), 0);
    EXPECT_LT(rst_count(b), 12);
    rst_free_bitmap(&b);
}

}  // namespace
