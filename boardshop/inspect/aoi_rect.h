// Rectangle operations of the inspection job: tests, the subtraction of a
// rectangle from a set of rectangles, and the look-ups of scan areas and
// frames. Rectangles are Boxes {minx, maxy, maxx, miny} in database units.
#pragma once

#include <cstdint>

struct AoiFrame;
struct AoiScanArea;
struct AoiStepRepeat;
struct Box;
struct ListHead;

// overlap or touch; 0 for a null rectangle
int aoi_rect_overlaps(const Box* record, const Box* rect);
// record lies inside rect (edges included)
int aoi_rect_inside(const Box* record, const Box* rect);
// b lies inside a
int aoi_rect_inside_of(const Box* a, const Box* b);
int aoi_rect_has_point(std::int32_t x, std::int32_t y, const Box* record);
int aoi_rect_equal(const Box* a, const Box* b);
void aoi_rect_move(Box* record, std::int32_t dx, std::int32_t dy);
// about (x, y) by degrees, reordered afterwards
void aoi_rect_rotate(Box* record, std::int32_t x, std::int32_t y, double angle);
// the common part of two rectangles that overlap
void aoi_rect_intersection(Box* out, const Box* a, const Box* b);

// Rectangle sets: lists of AoiZone.
void aoi_zones_add_rect(ListHead* list, const Box* rect);
// appends the up to four parts of a outside i when i lies inside a
void aoi_rect_subtract(const Box* a, const Box* i, ListHead* list);
void aoi_zones_subtract(ListHead* list, const Box* b);
// excludes everything of the area outside the master and its images
void aoi_area_exclude_outside_images(AoiScanArea* area, const AoiStepRepeat* sr);

AoiScanArea* aoi_area_containing_rect(const ListHead* areas, const Box* rect);
// the same for a record that begins with its rectangle
AoiScanArea* aoi_area_containing(const Box* record, const ListHead* areas);
AoiScanArea* aoi_area_at_point(const ListHead* areas, std::int32_t x, std::int32_t y);
AoiFrame* aoi_area_frame_at(const AoiScanArea* area, int col, int row);
// only when exactly one frame holds the point
AoiFrame* aoi_area_frame_at_point(const AoiScanArea* area, std::int32_t x, std::int32_t y);
AoiFrame* aoi_area_align_frame(const AoiScanArea* area);
AoiFrame* aoi_areas_align_frame(const ListHead* areas);
int aoi_areas_have_align(const ListHead* areas);
void aoi_areas_clear_align(ListHead* areas);
void aoi_areas_keep_last_align(ListHead* areas);
