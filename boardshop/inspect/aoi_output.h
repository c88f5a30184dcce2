// The data directory of one inspected layer: the output state of the layer
// being written, data file names, the directory helpers and the run-length
// byte encoding of the frame bitmaps.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"

struct AoiFrame;
struct AoiLayer;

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

// One bitmap line given as run lengths in reading order, the first run of
// the colour first_set (1: its pixels are set); colours alternate. The last
// pixel of the line is not written. Each byte holds up to 127 pixels, bit 7
// for copper. 1, or 0 on a write error.
int aoi_bmr_write_line(const std::int32_t* runs, int count, std::FILE* stream, int first_set);
