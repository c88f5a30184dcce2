// Frame bitmaps in the machine's run-length bytes: one line of runs, and the
// nine writers that read a frame's raster in the order of the layer's
// rotation and mirror.
#pragma once

#include <cstdio>

struct RasterBitmap;
struct RunNode;

// One bitmap line as runs in reading order, the first run of the colour
// first_set (1: its pixels are set); colours alternate. The line's last
// pixel is not written. Each byte holds up to 127 pixels, bit 7 for copper
// (set pixels on a positive layer, clear ones on a negative layer); the
// output state counts the bytes and the copper pixels. 1, or 0 on a write
// error.
int aoi_bmr_write_line(const RunNode* runs, std::FILE* stream, int first_set);

// A frame's raster written line by line, every line but the last of the
// writer's order; 1, or 0 on a write error or when memory runs out.
using AoiBmrWriter = int (*)(const RasterBitmap* raster, std::FILE* stream);
// indexed by rotation + 3 x mirror
extern const AoiBmrWriter aoi_bmr_writers[9];
