// The data directory of one inspected layer: writing it whole (every scan
// area's frame bitmaps and data files, the parameter file, the size marker),
// the output state of the layer being written, data file names and the
// directory helpers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"

struct AoiFrame;
struct AoiLayer;
struct AoiScanArea;

// Output state of the layer being written (one layer at a time).
struct AoiOutputState {
    char set_dir[kPathSize];       // the layer's output directory
    AoiLayer* layer;               // the layer set-up being written
    AppState* app;
    std::int32_t bytes_written;    // bitmap bytes of this layer so far
    std::int32_t copper_pixels;    // copper pixels of the frame being written
    std::int32_t polarity;         // 0 positive, 1 negative
    AoiFrame* sample_a;            // nearest to 50 % fill in the current area
    AoiFrame* sample_b;            // second nearest
};
AoiOutputState* aoi_output_state();

// Data file kinds.
constexpr int kAoiKindBitmap = 0;  // ".BMR"
constexpr int kAoiKindData = 1;    // ".DAT"
constexpr int kAoiKindSize = 2;    // ".SIZ"

// Parts of a data file name (kAoiText bytes): the number as two digits,
// nothing below 1 or from 100 on; the kind's extension.
void aoi_name_add_number(char* name, int number);
void aoi_name_add_kind(char* name, int kind);
// an open stream for set_dir/name (text files end their lines with CR LF
// themselves, so every file is opened byte for byte); none when the path would exceed 260
// characters or the file cannot be created
std::FILE* aoi_open_data_file(const char* name, int binary);

// 1 when the directory exists or was made
int aoi_dir_ensure(const char* path);
// removes every file of the directory; with remove also the directory
void aoi_dir_clear(const char* path, int remove);
// 1 when the text may name one directory: not empty, no separator, no ":",
// not "." or "..", no control character
int aoi_dir_name_ok(const char* name);

// Writes the layer's directory <output root>/<job>/<n>/<AOI set>, emptied
// first; the relative path "<job>\<n>\<AOI set>" (the machine's side) into
// relative (kPathSize bytes). 1 when the whole directory was written; on
// failure it is removed (and the layer's folder when that became empty) and
// "Failed to output" logged. The job name and the AOI set must each name one
// folder (aoi_dir_name_ok) and no path may exceed 260 characters.
int aoi_output_layer(AoiLayer* layer, AppState* app, const char* job_name, int n, const char* aoi_set,
                     char* relative);
// One scan area: skip marks from its exclusion zones, the frame bitmaps,
// then the DRILL, SKIP, MASK and STEP files; the sample frames stored into
// the area. 1, or 0 at the first failure.
int aoi_write_shape(AoiScanArea* area);
