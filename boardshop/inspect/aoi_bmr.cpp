// Frame bitmaps in the machine's run-length bytes. A frame's raster (row 0
// at the bottom of the frame, column 0 at its left) is read line by line in
// the order of the layer's rotation and mirror; every line but the last is
// written, each without its last pixel.
#include "inspect/aoi_bmr.h"

#include <cstdint>

#include "inspect/aoi_output.h"
#include "poly/poly.h"

namespace {

constexpr int kAoiRunPiece = 127;  // pixels in one byte
constexpr unsigned kAoiCopperBit = 0x80;

using AoiLineReader = RunNode* (*)(int, const RasterBitmap*, int*);

// How one writer reads the raster: rows or columns, their order, and the
// direction along each line.
struct AoiBmrOrder {
    bool columns;           // lines are columns (else rows)
    bool descending;        // last line first (the first line is then not written)
    AoiLineReader read;     // one line as runs
};

int aoi_bmr_write(const RasterBitmap* raster, std::FILE* stream, const AoiBmrOrder& order)
{
    const int lines = order.columns ? rst_bitmap_columns(raster) : rst_bitmap_rows(raster);
    for (int i = 0; i < lines - 1; ++i) {
        const int line = order.descending ? lines - 1 - i : i;
        int first = 0;
        RunNode* runs = order.read(line, raster, &first);
        if (!runs)
            return 0;
        const int ok = aoi_bmr_write_line(runs, stream, first);
        rst_runs_free(&runs);
        if (!ok)
            return 0;
    }
    return 1;
}

// index = rotation + 3 x mirror; rotation 0 "0 Rot", 1 "-90 Rot", 2 "90 Rot";
// mirror 0 "Normal", 1 "X Mirror", 2 "Y Mirror"
constexpr AoiBmrOrder kAoiBmrOrders[9] = {
    {false, false, rst_row_runs},             // 0 Rot, Normal
    {true, true, rst_column_runs},            // -90 Rot, Normal
    {true, false, rst_column_runs_reverse},   // 90 Rot, Normal
    {false, true, rst_row_runs},              // 0 Rot, X Mirror
    {true, false, rst_column_runs},           // -90 Rot, X Mirror
    {true, true, rst_column_runs_reverse},    // 90 Rot, X Mirror
    {false, false, rst_row_runs_reverse},     // 0 Rot, Y Mirror
    {true, true, rst_column_runs_reverse},    // -90 Rot, Y Mirror
    {true, false, rst_column_runs},           // 90 Rot, Y Mirror
};

template <int N>
int aoi_bmr_writer(const RasterBitmap* raster, std::FILE* stream)
{
    return aoi_bmr_write(raster, stream, kAoiBmrOrders[N]);
}

}  // namespace

const AoiBmrWriter aoi_bmr_writers[9] = {aoi_bmr_writer<0>, aoi_bmr_writer<1>, aoi_bmr_writer<2>,
                                         aoi_bmr_writer<3>, aoi_bmr_writer<4>, aoi_bmr_writer<5>,
                                         aoi_bmr_writer<6>, aoi_bmr_writer<7>, aoi_bmr_writer<8>};

int aoi_bmr_write_line(const RunNode* runs, std::FILE* stream, int first_set)
{
    if (!stream)
        return 0;
    AoiOutputState* out = aoi_output_state();
    int set = first_set ? 1 : 0;
    for (const RunNode* run = runs; run; run = run->next, set ^= 1) {
        std::int32_t length = run->length - (run->next ? 0 : 1);
        const bool copper = out->polarity == 0 ? set : !set;
        while (length > 0) {
            const int piece = length > kAoiRunPiece ? kAoiRunPiece : length;
            length -= piece;
            if (std::fputc(piece | (copper ? kAoiCopperBit : 0), stream) == EOF)
                return 0;
            if (copper)
                out->copper_pixels += piece;
            ++out->bytes_written;
        }
    }
    return 1;
}
