// Frame images of a scan area: each frame of the run's layer (or composite)
// rendered as a 1-bit bitmap, written through the orientation writers, its
// copper fill measured; file names, frame size and the sample frames.
#pragma once

#include <cstdint>
#include <cstdio>

struct AoiFrame;
struct ListHead;

// builds the frame's file name (kAoiText bytes) and opens it byte for byte
// in the output directory: "R<layer>.<seq>" under FILE_CONVENTION 1, else
// the area in two digits, column and row in three, ".BMR"; none for another
// convention or a file that cannot be made
std::FILE* aoi_frame_file_open(const AoiFrame* frame, char* name);
// the layer's pixel, and the machine's frame width and height, in database
// units
void aoi_frame_size_db(std::int32_t* pixel, std::int32_t* width, std::int32_t* height);
// the output state's two sample frames after this frame's fill: the one
// nearest 50 % and the second nearest (ties keep the earlier frame)
void aoi_frame_samples_update(AoiFrame* frame);

// FRAME_WIDTH x FRAME_HEIGHT remembered when the machine tables are loaded;
// read from the machine file when it was not
void aoi_frame_pixels_set(long count);
long aoi_frame_pixels();
// Renders and writes every frame of one scan area of the output state's
// layer; 1 when all were written (also for no frames), 0 when the source is
// missing, memory runs out, a frame fails or the user cancels.
int aoi_scan_area_rasterize(ListHead* frames);
// one frame: its file (none when it holds no copper), its fill and skip
// mark, the sample frames; 1, or 0 when the file could not be written
int aoi_frame_rasterize(AoiFrame* frame);
