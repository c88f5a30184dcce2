// Frame images of a scan area: file names, frame size, sample frames.
#pragma once

#include <cstdint>
#include <cstdio>

struct AoiFrame;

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
