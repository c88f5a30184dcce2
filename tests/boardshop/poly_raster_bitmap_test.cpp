// The 1-bit bitmap: sizes from a window and a pixel size, the window's
// centre, fills and spans that leave the row padding clear, whole-bitmap
// operations, turning into a bitmap of the turned size, run-length rows and
// columns, the block search and the outline ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/model.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

// Frees its bitmap at the end of the scope, also when an ASSERT leaves the test early. It must not
// be copied, since both copies would free the same bitmap, and b should be empty when a new bitmap
// is put in.
struct OwnedBitmap {
    RasterBitmap* b = nullptr;
    ~OwnedBitmap() { rst_free_bitmap(&b); }
    RasterBitmap* operator->() const { return b; }
};

// a bitmap of exactly w x h pixels (p = 10 units)
RasterBitmap* pixels(int w, int h)
{
    // The caller owns the result. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    RasterBitmap* b = nullptr;
    EXPECT_EQ(rst_bitmap_alloc(&b, w, h, 10), 0);
    return b;
}

// Lists pixels row by row from row 0 and left to right within a row, so expected lists must be in
// that order: {2, 0} comes before {1, 4}.
std::vector<std::pair<int, int>> set_pixels(RasterBitmap* b)
{
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x)
            if (rst_pixel_test(b, x, y))
                out.emplace_back(x, y);
    return out;
}

// Uses up the list: the nodes are released after their lengths are copied, so a list can be passed
// in only once.
std::vector<int> runs(RunNode* list)
{
    std::vector<int> out;
    for (RunNode* r = list; r; r = r->next)
        out.push_back(r->length);
    rst_runs_release(list);
    return out;
}

TEST(RasterBitmap, SizesAreWholePixelsMadeOdd)
{
    // The size is divided by the pixel, rounded up and then made odd: 10 / 3 gives 4 and so 5,
    // while 7 / 3 gives 3 and stays. An odd count leaves one pixel exactly in the middle.
    struct Case {
        const char* name;
        std::int32_t pixel, w, h;
        int width, height;
    } const cases[] = {
        {"10 p is even: 11 pixels", 12700, 127000, 127000, 11, 11},
        {"11 p stays 11", 12700, 139700, 139700, 11, 11},
        {"zero width still one pixel", 12700, 0, 25400, 1, 3},
        {"a part pixel counts whole", 3, 10, 7, 5, 3},
        {"one inch at one mil", 12700, 12700000, 12700000, 1001, 1001},
    };
    for (const Case& c : cases) {
        OwnedBitmap b;
        ASSERT_EQ(rst_bitmap_create(&b.b, c.pixel, c.w, c.h), 0) << c.name;
        EXPECT_EQ(b->width, c.width) << c.name;
        EXPECT_EQ(b->height, c.height) << c.name;
        EXPECT_EQ(b->bytes_per_row, (c.width + 7) / 8) << c.name;
        // The span follows the final pixel count and not the size asked for: 11 pixels of 12700
        // make 139700 where 127000 was requested.
        EXPECT_EQ(b->span_x, c.width * c.pixel) << c.name;
        // The division drops the half, so this is the distance from the first pixel to the middle
        // one: 11 / 2 = 5 pixels.
        EXPECT_EQ(b->half_y, (c.height / 2) * c.pixel) << c.name;
        EXPECT_EQ(b->magic, kRasterMagic) << c.name;
        EXPECT_EQ(rst_count(b.b), 0) << c.name;
    }
}

TEST(RasterBitmap, SizesThatCannotBeHeldAreRefusedNotWrapped)
{
    // 200,000 x 200,000 pixels: 5e9 bytes, which 32-bit sizes would wrap
    RasterBitmap* b = reinterpret_cast<RasterBitmap*>(8);
    // The pointer starts out non-null, so the check after this call proves that a refusal sets it
    // to null and does not merely leave it.
    EXPECT_EQ(rst_bitmap_create(&b, 1, 200000, 200000), 2);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(rst_bitmap_create(&b, 0, 100, 100), 2);  // no pixel size
    EXPECT_EQ(b, nullptr);
    // Nine pixels need little memory; it is the span of 3 x 1,000,000,000 that exceeds
    // 2,147,483,647, the most a signed 32-bit value holds.
    EXPECT_EQ(rst_bitmap_alloc(&b, 3, 3, 1000000000), 2);  // span past 32 bits
    EXPECT_EQ(b, nullptr);
}

TEST(RasterBitmap, CentreMapsTheMiddlePixelOntoThePoint)
{
    OwnedBitmap b;
    ASSERT_EQ(rst_bitmap_create(&b.b, 100, 1000, 500), 0);  // 11 x 5
    rst_bitmap_centre(b.b, 7000, -3000);
    // The middle column of 11 is 5, so minx is 7000 - 500 = 6500. The middle row of 5 is 2, so
    // miny is -3000 - 200 = -3200.
    EXPECT_EQ(b->minx + (b->width / 2) * b->pixel, 7000);
    EXPECT_EQ(b->miny + (b->height / 2) * b->pixel, -3000);
    // The maximum is the position of the last pixel itself and not one past it: 6500 + 10 x 100.
    EXPECT_EQ(b->maxx, 7500);
    EXPECT_EQ(b->maxy, -2800);
    rst_bitmap_centre(nullptr, 0, 0);  // ignored
}

TEST(RasterBitmap, TilesSweepAnAreaWithOverlap)
{
    OwnedBitmap b;
    ASSERT_EQ(rst_bitmap_create(&b.b, 10, 100, 100), 0);  // 11 pixels, span 110
    std::vector<std::pair<int, int>> corners;
    // Both calls answer 7 while there is a tile to handle. A span of 110 less the overlap of 10
    // gives steps of 100, so x takes 0 and 100 and stops before 200, which is past 150. Then y
    // moves on and x starts again.
    for (int s = rst_bitmap_set_origin(b.b, 0, 0); s == 7; s = rst_bitmap_next_tile(b.b, 0, 150, 150, 10))
        corners.emplace_back(b->minx, b->miny);
    const std::vector<std::pair<int, int>> want = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    EXPECT_EQ(corners, want);
}

TEST(RasterBitmap, FillAndSpansKeepThePaddingClear)
{
    OwnedBitmap b;
    b.b = pixels(9, 3);
    rst_bitmap_fill(b.b);
    for (int y = 0; y < 3; ++y) {
        // The leftmost pixel is the top bit of its byte. The ninth pixel is alone in the second
        // byte, so only 0x80 may be set there.
        EXPECT_EQ(b->rows[y][0], 0xFF);
        EXPECT_EQ(b->rows[y][1], 0x80);
    }
    EXPECT_EQ(rst_count(b.b), 9 * 3);
    // Returns the count from before the clearing, so one call does both.
    EXPECT_EQ(rst_count_clear(b.b), 27);
    EXPECT_EQ(rst_count(b.b), 0);

    OwnedBitmap s;
    s.b = pixels(21, 2);
    // Both ends belong to the span: columns 2 to 5 are four bits, 0011 1100.
    rst_span(s.b, 0, 2, 5, 1);  // one byte only
    EXPECT_EQ(s->rows[0][0], 0x3C);
    EXPECT_EQ(s->rows[0][1], 0);
    rst_span(s.b, 1, 0, 20, 1);  // a whole row, not its padding
    EXPECT_EQ(s->rows[1][0], 0xFF);
    EXPECT_EQ(s->rows[1][1], 0xFF);
    // 21 pixels use five bits of the third byte; the other three are padding.
    EXPECT_EQ(s->rows[1][2], 0xF8);
    // -1 clears. Columns 0 to 2 survive in the first byte (0xE0) and 18 to 20 in the third (0x38).
    rst_span(s.b, 1, 3, 17, -1);
    EXPECT_EQ(s->rows[1][0], 0xE0);
    EXPECT_EQ(s->rows[1][2], 0x38);
    // 30 and 19 are swapped, then 30 is cut to the last column, 20. That sets columns 19 and 20,
    // 0001 1000.
    rst_span_clamped(s.b, 0, 30, 19, 1);  // ordered and clamped
    EXPECT_EQ(s->rows[0][2], 0x18);
    rst_span_clamped(s.b, 5, 0, 3, 1);  // row outside: nothing
    EXPECT_EQ(rst_count(s.b), 4 + 3 + 3 + 2);
}

TEST(RasterBitmap, RectanglesClipToTheBitmap)
{
    OwnedBitmap b;
    b.b = pixels(11, 11);
    // A rectangle wholly outside must be dropped: merely pulling its ends into range would set
    // column 0.
    rst_rect(b.b, -10, 2, -1, 4, 1);  // wholly left
    EXPECT_EQ(rst_count(b.b), 0);
    // The rows are given in reverse, 4 to 2, and are still filled.
    rst_rect(b.b, -10, 4, 0, 2, 1);  // reaches column 0: three pixels of column 0
    EXPECT_EQ(set_pixels(b.b), (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 4}}));
    rst_rect(b.b, 9, 9, 40, 40, 1);
    EXPECT_EQ(rst_count(b.b), 3 + 4);
}

TEST(RasterBitmap, CombiningRefusesBitmapsOfAnotherSize)
{
    OwnedBitmap a, b, c;
    a.b = pixels(13, 5);
    b.b = pixels(13, 6);
    c.b = pixels(13, 5);
    rst_rect(a.b, 0, 0, 5, 4, 1);
    rst_rect(c.b, 3, 0, 12, 4, 1);
    EXPECT_EQ(rst_xor(a.b, b.b), 1);
    // A refused operation answers 1 and leaves its target as it was, here 6 x 5 pixels.
    EXPECT_EQ(rst_count(a.b), 30);
    EXPECT_EQ(rst_copy(a.b, b.b), 1);
    // Columns 0 to 5 and 3 to 12 share 3 to 5 in five rows. The result of 15 also shows that the
    // refused copy left a intact.
    EXPECT_EQ(rst_and(a.b, c.b), 0);
    EXPECT_EQ(rst_count(a.b), 3 * 5);
    // Source and target may be the same bitmap; the result is then empty.
    EXPECT_EQ(rst_xor(a.b, a.b), 0);
    EXPECT_EQ(rst_count(a.b), 0);
    // Here 1 means yes, whereas the combining calls above answer 0 for success.
    EXPECT_EQ(rst_same_size(a.b, c.b), 1);
    EXPECT_EQ(rst_same_size(a.b, b.b), 0);
    EXPECT_EQ(rst_copy(a.b, c.b), 0);
    EXPECT_EQ(rst_count(a.b), 50);
}

TEST(RasterBitmap, TurnsFitTheTurnedSizeOrAreRefused)
{
    OwnedBitmap src, wide, tall;
    src.b = pixels(5, 3);
    wide.b = pixels(5, 3);
    tall.b = pixels(3, 5);
    rst_pixel_put(src.b, 0, 0, 1);
    rst_pixel_put(src.b, 4, 1, 1);
    // a quarter turn needs the width and height swapped
    EXPECT_EQ(rst_rotate_into(wide.b, src.b, 90), 1);
    EXPECT_EQ(rst_count(wide.b), 0);
    EXPECT_EQ(rst_rotate_into(tall.b, src.b, 180), 1);
    EXPECT_EQ(rst_rotate_into(tall.b, src.b, 90), 0);
    // At 90, (x, y) goes to (height - 1 - y, x): (0, 0) lands on (2, 0) and (4, 1) on (1, 4).
    EXPECT_EQ(set_pixels(tall.b), (std::vector<std::pair<int, int>>{{2, 0}, {1, 4}}));
    // The next check compares the whole set of pixels, so those of the first turn are taken out
    // beforehand.
    rst_clear_bitmap(tall.b);
    EXPECT_EQ(rst_rotate_into(tall.b, src.b, 270), 0);
    // At 270, (x, y) goes to (y, width - 1 - x), so (4, 1) lands on (1, 0) and (0, 0) on (0, 4).
    EXPECT_EQ(set_pixels(tall.b), (std::vector<std::pair<int, int>>{{1, 0}, {0, 4}}));
    EXPECT_EQ(rst_rotate_into(wide.b, src.b, 180), 0);
    EXPECT_EQ(set_pixels(wide.b), (std::vector<std::pair<int, int>>{{0, 1}, {4, 2}}));
}

TEST(RasterBitmap, FlipMirrorAndCentredCopy)
{
    OwnedBitmap src, flipped, mirrored, big;
    src.b = pixels(16, 3);
    rst_pixel_put(src.b, 1, 0, 1);
    ASSERT_EQ(rst_flip_rows(&flipped.b, src.b), 0);
    EXPECT_EQ(set_pixels(flipped.b), (std::vector<std::pair<int, int>>{{1, 2}}));
    ASSERT_EQ(rst_mirror(&mirrored.b, src.b), 0);
    EXPECT_EQ(set_pixels(mirrored.b), (std::vector<std::pair<int, int>>{{14, 0}}));
    big.b = pixels(40, 7);
    // Success is 1 here, unlike rst_copy. Columns move by whole bytes, so the pixel lands at 16 +
    // 1, while rows are centred exactly: (7 - 3) / 2 = 2.
    EXPECT_EQ(rst_blit_centred(big.b, src.b), 1);
    EXPECT_EQ(set_pixels(big.b), (std::vector<std::pair<int, int>>{{1 + 8 * 2, 2}}));  // byte offset (5-2+1)/2 = 2
    // A source larger than its target is refused.
    EXPECT_EQ(rst_blit_centred(src.b, big.b), 0);
    EXPECT_EQ(rst_min_side(big.b), 7);
}

TEST(RasterBitmap, MarginBitmapHoldsTheModelInWholeBytes)
{
    OwnedBitmap model, out;
    ASSERT_EQ(rst_bitmap_create(&model.b, 100, 1000, 500), 0);  // 11 x 5
    rst_bitmap_centre(model.b, 0, 0);
    Box rect{};
    // 250 / 100 is rounded up to 3 pixels, which is used as it is above and below. At the sides it
    // grows to a whole byte, so the model's rows still begin on a byte boundary.
    ASSERT_EQ(rst_bitmap_create_margin(&out.b, model.b, 250, &rect), 0);  // n = 3, 8 pixels a side
    EXPECT_EQ(out->width, 11 + 16);
    EXPECT_EQ(out->height, 5 + 6);
    // The rectangle is in pixels of the new bitmap and includes both ends: 8 to 8 + 10 across and
    // 3 to 3 + 4 down.
    EXPECT_EQ(rect.minx, 8);
    EXPECT_EQ(rect.miny, 3);
    EXPECT_EQ(rect.maxx, 18);
    EXPECT_EQ(rect.maxy, 7);
    // the model's pixel (0, 0) is the same point in the new bitmap
    EXPECT_EQ(out->minx + rect.minx * out->pixel, model->minx);
    EXPECT_EQ(out->miny + rect.miny * out->pixel, model->miny);
}

TEST(RasterBitmap, RunsOfRowsAndColumns)
{
    OwnedBitmap b;
    b.b = pixels(9, 20);
    rst_span(b.b, 0, 0, 2, 1);
    int colour = -1;
    // Runs alternate in colour, so the lengths and the colour of the first run describe the whole
    // row. The last run ends at the width, 9, and leaves out the padding bits.
    EXPECT_EQ(runs(rst_runs_row(0, b.b, &colour)), (std::vector<int>{3, 6}));
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(runs(rst_runs_row_reverse(0, b.b, &colour)), (std::vector<int>{6, 3}));
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(runs(rst_runs_row(1, b.b, &colour)), (std::vector<int>{9}));
    EXPECT_EQ(colour, 0);
    rst_rect(b.b, 4, 5, 4, 16, 1);
    // From row 0 upwards: rows 0 to 4 clear, 5 to 16 set, 17 to 19 clear.
    EXPECT_EQ(runs(rst_runs_col_up(4, b.b, &colour)), (std::vector<int>{5, 12, 3}));
    EXPECT_EQ(colour, 0);
    // Starts at the last row, so the one set pixel in row 0 comes at the end.
    EXPECT_EQ(runs(rst_runs_col_down(0, b.b, &colour)), (std::vector<int>{19, 1}));
    EXPECT_EQ(colour, 0);
    OwnedBitmap wide;
    wide.b = pixels(40, 1);
    rst_span(wide.b, 0, 5, 30, 1);
    EXPECT_EQ(runs(rst_runs_row(0, wide.b, &colour)), (std::vector<int>{5, 26, 9}));
    EXPECT_EQ(runs(rst_runs_row_reverse(0, wide.b, &colour)), (std::vector<int>{9, 26, 5}));
    rst_run_pool_free();
}

TEST(RasterBitmap, BlockSearchFindsTheFirstWholeBlock)
{
    OwnedBitmap b;
    b.b = pixels(40, 30);
    rst_rect(b.b, 2, 2, 3, 3, 1);      // 2 x 2
    rst_rect(b.b, 20, 10, 22, 12, 1);  // 3 x 3
    DbPoint at{};
    // The 2 x 2 block is met first but is too small, so the search goes on to the 3 x 3 one.
    ASSERT_EQ(rst_find_block_all(b.b, 3, 3, &at), 1);
    EXPECT_EQ(at.x, 20);
    EXPECT_EQ(at.y, 10);
    ASSERT_EQ(rst_find_block_all(b.b, 0, -4, &at), 1);  // below 1 counts as 1
    EXPECT_EQ(at.x, 2);
    EXPECT_EQ(at.y, 2);
    // The area ends at column 21, itself included, and the block needs column 22.
    EXPECT_EQ(rst_find_block(b.b, 3, 3, &at, 0, 0, 21, 29), 0);  // cut by the area
    // a block wider than the fixed masks, across bytes
    rst_rect(b.b, 5, 20, 35, 22, 1);
    ASSERT_EQ(rst_find_block_all(b.b, 30, 3, &at), 1);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 20);
}

TEST(RasterBitmap, FirstSetPixelsOfRowsAndTheBuffer)
{
    OwnedBitmap b;
    b.b = pixels(70, 4);
    rst_pixel_put(b.b, 45, 1, 1);
    rst_pixel_put(b.b, 9, 3, 1);
    EXPECT_EQ(rst_row_first_set(b->rows[1], b->bytes_per_row), 45);
    EXPECT_EQ(rst_row_last_set(b->rows[0], b->bytes_per_row), -1);
    int x = 0, y = 0;
    ASSERT_EQ(rst_first_set_pixel(b.b, &x, &y), 1);
    EXPECT_EQ(x, 45);
    EXPECT_EQ(y, 1);
    // x and y are both input and output: the search begins at the position they hold. Starting
    // from row 2 it passes over the pixel in row 1.
    x = 0;
    y = 2;
    ASSERT_EQ(rst_first_set_pixel(b.b, &x, &y), 1);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 3);
    rst_pixel_put(b.b, 9, 3, -1);
    // The search starts from (9, 3), where the last hit left it, so the pixel still set at (45, 1)
    // lies behind it and is not found.
    EXPECT_EQ(rst_first_set_pixel(b.b, &x, &y), 0);
}

TEST(RasterBitmap, OutlineRingSurroundsTheFirstObject)
{
    OwnedBitmap src, ring;
    ASSERT_EQ(rst_bitmap_create(&src.b, 10, 200, 200), 0);  // 21 x 21
    rst_rect(src.b, 8, 8, 12, 10, 1);
    // The distance is in units and not pixels: 20 at 10 units a pixel is two.
    ASSERT_EQ(rst_outline_ring(&ring.b, src.b, 20), 1);  // two pixels wide
    int colour = -1;
    // Columns 5 to 7 and 13 to 15 are set, and the object's own columns 8 to 12 between them stay
    // clear.
    EXPECT_EQ(runs(rst_runs_row(9, ring.b, &colour)), (std::vector<int>{5, 3, 5, 3, 5}));
    EXPECT_EQ(runs(rst_runs_row(7, ring.b, &colour)), (std::vector<int>{6, 9, 6}));  // [L-2, R+2]
    EXPECT_EQ(runs(rst_runs_row(6, ring.b, &colour)), (std::vector<int>{7, 7, 7}));  // [L-1, R+1]
    EXPECT_EQ(runs(rst_runs_row(11, ring.b, &colour)), (std::vector<int>{5, 11, 5}));  // [L-3, R+3]
    EXPECT_EQ(runs(rst_runs_row(12, ring.b, &colour)), (std::vector<int>{6, 9, 6}));
    EXPECT_EQ(rst_count(src.b), 15);  // the source is not touched
    rst_run_pool_free();
}

TEST(RasterBitmap, RowsBecomeSpans)
{
    OwnedBitmap b;
    b.b = pixels(30, 1);
    rst_span(b.b, 0, 1, 3, 1);
    // Columns 8 to 23 fill exactly two whole bytes, which must still come out as one span. The
    // last span is a single pixel at the end of the row, next to the padding.
    rst_span(b.b, 0, 8, 23, 1);
    rst_span(b.b, 0, 29, 29, 1);
    SpanNode* list = nullptr;
    ASSERT_EQ(rst_row_to_spans(&list, b->rows[0], b->width), 1);
    std::vector<std::pair<int, int>> got;
    for (SpanNode* n = list; n; n = n->next)
        got.emplace_back(n->first, n->last);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 3}, {8, 23}, {29, 29}}));
    // The nodes go back before the pool is freed, and the list must not be read after this; got
    // holds the values by then.
    rst_span_nodes_release(list);
    rst_span_pool_free();
}

}  // namespace
