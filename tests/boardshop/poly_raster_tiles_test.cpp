// The tile raster: its size from a resolution and a scan box side, the walk
// of its window over an area, filling, counting (which clears), and discs
// drawn into it against their exact area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/model.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

// Exercises square rasters directly, with no design behind them. A raster is made from a
// resolution and a side, its window is placed by the tile walk, and shapes are drawn at
// coordinates relative to that window. Counting also clears, so one raster can serve several
// checks in a row. The tests that count bits call rst_bitcount_init first and rst_bitcount_free at
// the end.
struct TileSizeCase {
    const char* name;
    // Units per pixel, and the scan box side in the same units.
    std::int32_t resolution, side;
    int pixels;             // a side, always odd
    std::int32_t tile_side; // pixels x resolution
};

TEST(RasterTiles, SideIsTheScanBoxInWholePixelsMadeOdd)
{
    // In the part pixel case 10 / 3 rounds up to 4, which is even and becomes 5, so the tile side
    // is 5 x 3 = 15, more than the side asked for.
    const TileSizeCase cases[] = {
        {"1000 mil at 5 mil: 200 made odd", 63500, 12700000, 201, 12763500},
        {"1000 mil at 1 mil: 1000 made odd", 12700, 12700000, 1001, 12712700},
        {"1000 mil at 0.5 mil: 2000 made odd", 6350, 12700000, 2001, 12706350},
        {"a part pixel rounds up", 3, 10, 5, 15},
        {"no side still one pixel", 10, 0, 1, 10},
    };
    for (const TileSizeCase& c : cases) {
        RasterBitmap* r = nullptr;
        ASSERT_EQ(rst_bitmap_new_square(&r, c.resolution, c.side), 0) << c.name;
        EXPECT_EQ(r->width, c.pixels) << c.name;
        EXPECT_EQ(r->height, c.pixels) << c.name;
        EXPECT_EQ(r->bytes_per_row, (c.pixels + 7) / 8) << c.name;
        EXPECT_EQ(rst_tile_side(r), c.tile_side) << c.name;
        EXPECT_EQ(rst_resolution(r), c.resolution) << c.name;
        rst_free_bitmap(&r);
        EXPECT_EQ(r, nullptr);
    }
}

TEST(RasterTiles, ResolutionBelowOneOrAHugeTileMakesNoRaster)
{
    // Starts as a non-null dummy that is never dereferenced, so the null check shows that the
    // failing call itself stored null.
    RasterBitmap* r = reinterpret_cast<RasterBitmap*>(1);
    EXPECT_EQ(rst_bitmap_new_square(&r, 0, 12700000), 2);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(rst_bitmap_new_square(&r, -5, 100), 2);
    EXPECT_EQ(rst_bitmap_new_square(&r, 1, 2000000000), 2);  // two billion pixels a side
    EXPECT_EQ(r, nullptr);
}

TEST(RasterTiles, WalkCoversTheAreaRowByRowFromTheBottomLeft)
{
    RasterBitmap* r = nullptr;
    ASSERT_EQ(rst_bitmap_new_square(&r, 10, 100), 0);  // 11 pixels, tile side 110
    const std::int32_t left = -50, bottom = 20, right = 170, top = 150;  // the last tile starts on right
    std::vector<std::pair<std::int32_t, std::int32_t>> corners;
    // The window steps by the tile side of 110: x goes -50, 60, 170, and 170 still counts because
    // it equals right. The next row starts at 130; a third would start at 240, above top.
    for (int s = rst_tile_first(r, left, top, right, bottom); s == kRstTileMoved;
         s = rst_tile_next(r, left, top, right, bottom)) {
        const Box w = rst_window(r);
        // The window's maximum is inclusive, so a side of 110 units spans 109.
        EXPECT_EQ(w.maxx - w.minx, 109);
        EXPECT_EQ(w.maxy - w.miny, 109);
        corners.emplace_back(w.minx, w.miny);
        // Stops a walk that never ends.
        ASSERT_LT(corners.size(), 20u);
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>> want = {
        {-50, 20}, {60, 20}, {170, 20}, {-50, 130}, {60, 130}, {170, 130}};
    EXPECT_EQ(corners, want);
    rst_free_bitmap(&r);
}

TEST(RasterTiles, FillSetsEveryPixelButThePaddingAndCountingClears)
{
    RasterBitmap* r = nullptr;
    ASSERT_EQ(rst_bitmap_new_square(&r, 1, 9), 0);  // 9 x 9, two bytes a row
    ASSERT_EQ(rst_bitcount_init(), 0);
    rst_fill(r);
    for (int y = 0; y < 9; ++y) {
        EXPECT_EQ(r->rows[y][0], 0xFF);
        // The ninth pixel is the high bit of the second byte. The other seven bits are padding and
        // must stay clear, or the count would exceed 81.
        EXPECT_EQ(r->rows[y][1], 0x80);
    }
    EXPECT_EQ(rst_count_and_clear(r), 81);
    EXPECT_EQ(rst_count_and_clear(r), 0);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(r->rows[y][0] | r->rows[y][1], 0);
    rst_bitcount_free();
    rst_free_bitmap(&r);
}

struct DiscCase {
    const char* name;
    std::int32_t resolution, diameter, dx, dy;  // centre moved off the window's middle
};

TEST(RasterTiles, DiscCoversItsAreaWithinItsPerimeterTimesThePixel)
{
    const DiscCase cases[] = {
        {"20 mil at 1 mil, centred", 12700, 254000, 0, 0},
        {"20 mil at 1 mil, off grid", 12700, 254000, 3000, -4100},
        {"100 mil at 5 mil", 63500, 1270000, 17000, 29000},
        {"3 pixels", 100, 300, 0, 0},
    };
    ASSERT_EQ(rst_bitcount_init(), 0);
    for (const DiscCase& c : cases) {
        RasterBitmap* r = nullptr;
        // Twice the diameter leaves half a diameter free on every side, more than any dx or dy in
        // the table, so the disc is not clipped.
        ASSERT_EQ(rst_bitmap_new_square(&r, c.resolution, 2 * c.diameter), 0) << c.name;
        // Places the window, so it must come before minx and miny are read.
        rst_tile_first(r, 0, 0, 0, 0);
        const std::int32_t cx = r->minx + r->half_x + c.dx, cy = r->miny + r->half_y + c.dy;
        ASSERT_EQ(rst_draw_disc(r, cx, cy, c.diameter, 1), 0);
        const double p = c.resolution, radius = c.diameter / 2.0;
        const double area = double(rst_count_and_clear(r)) * p * p;
        const double exact = 3.141592653589793 * radius * radius;
        // Allows one pixel of error along the perimeter: for 20 mil at 1 mil, about 314 pixels
        // give or take 63.
        EXPECT_NEAR(area, exact, 2 * 3.141592653589793 * radius * p) << c.name;
        // a clear disc over a filled raster leaves the rest
        rst_fill(r);
        // Polarity -1 clears pixels. In the first case the raster is 41 x 41, so about 1681 - 314
        // = 1367 pixels stay set.
        rst_draw_disc(r, cx, cy, c.diameter, -1);
        const double left = double(rst_count_and_clear(r)) * p * p;
        EXPECT_NEAR(left, double(r->width) * r->height * p * p - exact, 2 * 3.141592653589793 * radius * p) << c.name;
        rst_free_bitmap(&r);
    }
    rst_bitcount_free();
}

}  // namespace
