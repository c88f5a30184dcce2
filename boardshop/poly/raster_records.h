// Records of the 1-bit raster: the bitmap with its window in database units,
// span rows of stamps (an aperture's footprint or a polygon scanned once),
// and the work node of a composite's layer. Private to poly/ and its tests.
#pragma once

#include <cstdint>

#include "model/model.h"

struct Aperture;
struct LayerRec;

constexpr std::uint32_t kRasterMagic = 0xDEADBEEFu;

// one run of dark pixels of a stamp row, columns relative to the stamp
struct SpanNode {
    SpanNode* next;
    std::int32_t first;
    std::int32_t last;
};

struct RasterStamp {
    RasterStamp* next;         // link in a stamp list (a cache or a layer's polygons)
    int single_pixel;          // 1: paints the placement pixel only, no rows
    int column_offset;         // column 0 relative to the pixel it is placed on
    int row_offset;            // row 0 likewise
    std::int32_t x_offset;     // column 0's centre from the placement point (units)
    std::int32_t y_offset;
    Aperture* aperture;        // the aperture it was made from (null for a polygon)
    std::int32_t w, h;         // nominal size (units)
    int reference;             // 0
    Box box;                   // extent relative to the placement point (units)
    int pixel_width;
    int pixel_height;          // rows 0 .. pixel_height - 1 hold spans
    SpanNode** rows;
    std::int32_t pixel;        // the pixel size it was made for
};

struct RasterBitmap {
    std::uint32_t magic;       // kRasterMagic
    std::int32_t minx;         // centre of pixel column 0 (units)
    std::int32_t maxy;         // centre of the top row
    std::int32_t maxx;         // centre of the last column
    std::int32_t miny;         // centre of pixel row 0
    std::int32_t width;        // pixels a row, odd
    std::int32_t height;       // rows, odd
    std::int32_t bytes_per_row;
    std::int32_t span_x;       // width x pixel size
    std::int32_t span_y;
    std::int32_t half_x;       // (width / 2) x pixel size
    std::int32_t half_y;
    std::int32_t pixel;        // pixel size in units (12,700 is 1 mil)
    std::uint8_t** rows;       // row 0 is the bottom of the window
    std::uint8_t* buffer;      // height x bytes_per_row + 4 bytes
    std::uint32_t buffer_bytes;
    RasterStamp* flash_stamps; // aperture stamps made for this pixel size
};


// sets (polarity 1) or clears pixels x0..x1 of row y, clipped to the raster
void rst_span_clipped(RasterBitmap* raster, int y, int x0, int x1, int polarity);
