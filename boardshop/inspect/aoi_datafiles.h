// Data files of one scan area in the output state's directory (the area's
// number in their names): SKIP, MASK and STEP, and the layer's size marker.
#pragma once

struct AoiScanArea;

// the holes of the layer's NC data layer inside the area, after their count
// padded to ten characters; no file without an NC data layer or holes
int aoi_write_drill(const AoiScanArea* area);
// the skipped frames as column and row, 16-bit little-endian, after their
// count; the marks are cleared; no file when none is skipped. 0 on a write
// error or a FILE_CONVENTION other than 1 or 2
int aoi_write_skip(AoiScanArea* area);
// the exclusion zones' corners in mils along the machine axes from the
// area's origin; no file without zones
int aoi_write_mask(const AoiScanArea* area);
// the offsets of the design's highest step-and-repeat number in use, in
// mils; no file when the design has none
int aoi_write_step(const AoiScanArea* area);
// "<bitmap kilobytes>.SIZ" holding one blank
int aoi_write_size();
