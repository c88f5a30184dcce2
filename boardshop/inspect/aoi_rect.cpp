// Rectangle tests and sets of the inspection job: scan areas, frames and
// exclusion zones, with the subtraction that turns what lies outside regions
// of interest and repeated images into exclusion zones.
#include "inspect/aoi_rect.h"

#include <algorithm>

#include "inspect/aoi_records.h"
#include "inspect/aoi_sr.h"
#include "model/model.h"
#include "tools/tools.h"

int aoi_rect_overlaps(const Box* record, const Box* rect)
{
    return record && rect && geo_boxes_overlap(record, rect);
}

// The test is inclusive, so equal rectangles lie inside each other and aoi_rect_intersection may
// return either one.
int aoi_rect_inside(const Box* record, const Box* rect)
{
    return record && rect && record->minx >= rect->minx && record->maxx <= rect->maxx &&
           record->miny >= rect->miny && record->maxy <= rect->maxy;
}

int aoi_rect_inside_of(const Box* a, const Box* b)
{
    return aoi_rect_inside(b, a);
}

// Edges count as inside, so a point on the border shared by two neighbours belongs to both; the
// look-ups by point have to settle that case.
int aoi_rect_has_point(std::int32_t x, std::int32_t y, const Box* record)
{
    return record && x >= record->minx && x <= record->maxx && y >= record->miny && y <= record->maxy;
}

int aoi_rect_equal(const Box* a, const Box* b)
{
    return a && b && a->minx == b->minx && a->maxy == b->maxy && a->maxx == b->maxx && a->miny == b->miny;
}

void aoi_rect_move(Box* record, std::int32_t dx, std::int32_t dy)
{
    if (!record)
        return;
    record->minx += dx;
    record->maxx += dx;
    record->miny += dy;
    record->maxy += dy;
}

// Turning can swap which corner is lower or further left, so the box is rebuilt from the smaller
// and larger coordinates. About (0, 0) by 180 degrees, {10, 40, 30, 20} becomes {-30, -20, -10,
// -40}.
void aoi_rect_rotate(Box* record, std::int32_t x, std::int32_t y, double angle)
{
    if (!record)
        return;
    DbPoint a{record->minx, record->miny};
    DbPoint b{record->maxx, record->maxy};
    sel_transform_point(0, 0, x, y, angle, 0, &a);
    sel_transform_point(0, 0, x, y, angle, 0, &b);
    *record = Box{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

// The rectangles must overlap or touch. Disjoint ones give a reversed box: x ranges 0..10 and
// 20..30 yield minx 20 and maxx 10. Touching ones give a box of zero width or height.
void aoi_rect_intersection(Box* out, const Box* a, const Box* b)
{
    if (!out || !a || !b)
        return;
    if (aoi_rect_inside(a, b))
        *out = *a;
    else if (aoi_rect_inside(b, a))
        *out = *b;
    else
        *out = Box{std::max(a->minx, b->minx), std::min(a->maxy, b->maxy), std::min(a->maxx, b->maxx),
                   std::max(a->miny, b->miny)};
}

// The list gets a new zone holding its own copy of the rectangle, so a caller may pass a local
// Box.
void aoi_zones_add_rect(ListHead* list, const Box* rect)
{
    if (!list || !rect)
        return;
    AoiZone* zone = aoi_zone_new();
    zone->rect = *rect;
    plist_push(list, zone);
}

// With a = {0, 100, 100, 0} and i = {20, 80, 60, 30} the parts are bottom {0, 30, 100, 0}, top {0,
// 100, 100, 80}, left {0, 80, 20, 30} and right {60, 80, 100, 30}. They share edges but no area. A
// side where i meets the edge of a adds no part, so i equal to a appends nothing.
void aoi_rect_subtract(const Box* a, const Box* i, ListHead* list)
{
    if (!a || !i || !aoi_rect_inside(i, a))
        return;
    // full-width strips below and above i, then the pieces beside it
    if (i->miny != a->miny) {
        Box bottom{a->minx, i->miny, a->maxx, a->miny};
        aoi_zones_add_rect(list, &bottom);
    }
    if (i->maxy != a->maxy) {
        Box top{a->minx, a->maxy, a->maxx, i->maxy};
        aoi_zones_add_rect(list, &top);
    }
    if (i->minx != a->minx) {
        Box left{a->minx, i->maxy, i->minx, i->miny};
        aoi_zones_add_rect(list, &left);
    }
    if (i->maxx != a->maxx) {
        Box right{i->maxx, i->maxy, a->maxx, i->miny};
        aoi_zones_add_rect(list, &right);
    }
}

// Each zone that shares area with b is replaced by its parts outside b; a zone wholly covered by b
// disappears. The parts are new zones and take over only the rectangle, not the flag.
void aoi_zones_subtract(ListHead* list, const Box* b)
{
    if (!list || !b)
        return;
    // the pieces join the set only after the pass, so b never cuts them again
    ListHead pieces{};
    auto* node = static_cast<PtrNode*>(list->first);
    while (node) {
        // The link is read first because the node may be freed below.
        PtrNode* next = node->next;
        auto* zone = static_cast<AoiZone*>(node->record);
        if (zone && aoi_rect_overlaps(&zone->rect, b)) {
            Box cut;
            aoi_rect_intersection(&cut, &zone->rect, b);
            // A zone that merely touches b has a cut without area and stays whole. Otherwise zone
            // {0, 10, 10, 0} against b {10, 8, 20, 2} would be split into three parts for nothing.
            if (cut.maxx != cut.minx && cut.maxy != cut.miny) {
                // The parts are computed before the removal, which frees the rectangle they are
                // read from.
                aoi_rect_subtract(&zone->rect, &cut, &pieces);
                plist_remove_free(list, node, [](void* r) { aoi_zone_free(static_cast<AoiZone*>(r)); });
            }
        }
        node = next;
    }
    plist_splice(list, &pieces);
}

// Starts with the whole area as one zone and cuts away the master, then each image; what remains
// is appended to the area's zones, and those already there stay.
void aoi_area_exclude_outside_images(AoiScanArea* area, const AoiStepRepeat* sr)
{
    if (!area || !sr)
        return;
    ListHead set{};
    aoi_zones_add_rect(&set, &area->rect);
    aoi_zones_subtract(&set, &sr->master);
    AOI_FOR_EACH(const AoiSrImage, image, sr->images) {
        Box r = aoi_image_rect(sr, image);
        aoi_zones_subtract(&set, &r);
    }
    if (!area->zones)
        area->zones = plist_new();
    plist_splice(area->zones, &set);
}

AoiScanArea* aoi_area_containing_rect(const ListHead* areas, const Box* rect)
{
    AOI_FOR_EACH(AoiScanArea, area, areas)
        if (aoi_rect_inside(rect, &area->rect))
            return area;
    return nullptr;
}

AoiScanArea* aoi_area_containing(const Box* record, const ListHead* areas)
{
    return aoi_area_containing_rect(areas, record);
}

AoiScanArea* aoi_area_at_point(const ListHead* areas, std::int32_t x, std::int32_t y)
{
    AOI_FOR_EACH(AoiScanArea, area, areas)
        if (aoi_rect_has_point(x, y, &area->rect))
            return area;
    return nullptr;
}

AoiFrame* aoi_area_frame_at(const AoiScanArea* area, int col, int row)
{
    if (!area)
        return nullptr;
    AOI_FOR_EACH(AoiFrame, frame, area->frames)
        if (frame->col == col && frame->row == row)
            return frame;
    return nullptr;
}

// A point outside all frames also gives null, so callers can't tell it from a point in an overlap.
AoiFrame* aoi_area_frame_at_point(const AoiScanArea* area, std::int32_t x, std::int32_t y)
{
    if (!area)
        return nullptr;
    AoiFrame* found = nullptr;
    AOI_FOR_EACH(AoiFrame, frame, area->frames)
        if (aoi_rect_has_point(x, y, &frame->rect)) {
            if (found)
                return nullptr;  // in the overlap of neighbouring frames
            found = frame;
        }
    return found;
}

// Columns and rows count from 1, so the (0, 0) of an area without an align frame matches no frame.
AoiFrame* aoi_area_align_frame(const AoiScanArea* area)
{
    return area ? aoi_area_frame_at(area, area->align_frame[0], area->align_frame[1]) : nullptr;
}

// The first area with an align frame decides; the result is still null when its frame list lacks
// that column and row.
AoiFrame* aoi_areas_align_frame(const ListHead* areas)
{
    AOI_FOR_EACH(AoiScanArea, area, areas)
        if (area->align_frame[0] && area->align_frame[1])
            return aoi_area_align_frame(area);
    return nullptr;
}

int aoi_areas_have_align(const ListHead* areas)
{
    AOI_FOR_EACH(AoiScanArea, area, areas)
        if (area->align_frame[0] && area->align_frame[1])
            return 1;
    return 0;
}

void aoi_areas_clear_align(ListHead* areas)
{
    AOI_FOR_EACH(AoiScanArea, area, areas)
        area->align_frame[0] = area->align_frame[1] = 0;
}

// When the last area has an align frame, it becomes the only one in the list; otherwise nothing
// changes.
void aoi_areas_keep_last_align(ListHead* areas)
{
    if (!areas || !areas->last)
        return;
    auto* last = static_cast<AoiScanArea*>(static_cast<PtrNode*>(areas->last)->record);
    if (!last || !last->align_frame[0] || !last->align_frame[1])
        return;
    // Saved first, because the clearing covers the last area too.
    int col = last->align_frame[0], row = last->align_frame[1];
    aoi_areas_clear_align(areas);
    last->align_frame[0] = col;
    last->align_frame[1] = row;
}
