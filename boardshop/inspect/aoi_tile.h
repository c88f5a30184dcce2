// Scan frame tiling: the grid of camera frames that covers a scan area along
// the machine's axes, which follow the layer's rotation and mirror.
#pragma once

#include <cstdint>

struct AoiFrame;
struct AoiLayer;
struct AoiScanArea;
struct Box;
struct ListHead;

void aoi_box_normalize(Box* out, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// (x1, y2) and (x2, y1): a stored rectangle's lower-left and upper-right
void aoi_box_corners(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t a[2],
                     std::int32_t b[2]);
// 1 when the rectangle, shrunk by one unit, touches no rectangle record of
// the list
int aoi_rect_clear_of(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const ListHead* list);
// the origin corner of a rectangle {x1 min x, y1 max y, x2 max x, y2 min y}
void aoi_scan_area_set_origin(const AoiLayer* layer, AoiScanArea* area, std::int32_t x1, std::int32_t y1,
                              std::int32_t x2, std::int32_t y2);
// the rectangle's extent along machine X and Y in whole pixels
void aoi_scan_area_pixels(const AoiLayer* layer, const Box* rect, int* out_x, int* out_y, float q);
// appends the frame grid (callers empty the list first) and grows the area
// to it; 0 when the machine's overlaps leave no step
int aoi_scan_area_tile(const AoiLayer* layer, AoiScanArea* area);
// 1 when the last tiling was refused with a message of its own (the caller
// adds none)
int aoi_scan_area_tile_told();
void aoi_frame_place(const AoiLayer* layer, AoiFrame* frame, std::int32_t fw, std::int32_t fh, std::int32_t x,
                     std::int32_t y, const std::int32_t m[2]);
void aoi_scan_area_fit_frames(const AoiLayer* layer, AoiScanArea* area, const AoiFrame* last);
// distances along machine X and Y
void aoi_machine_offset(const AoiLayer* layer, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t out[2]);
// the layer's pixel size in mils, 1000 / dpi to six decimals; 0 when the
// dpi is not positive
double aoi_layer_pixel_mils(const AoiLayer* layer);
