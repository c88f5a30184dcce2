// The step-and-repeat set-up of an inspection job: its records, the
// rectangles of the repeated images, the look-ups for regions of interest,
// and exclusion zones kept in step between the master and its copies.
#include "inspect/aoi_sr.h"

#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_records.h"

namespace {

void aoi_sr_image_free(void* image)
{
    mem_free(image, sizeof(AoiSrImage));
}

// the image's rectangle for a zone (or any rectangle) of the master
Box aoi_sr_place_rect(const AoiStepRepeat* sr, const AoiSrImage* image, const Box& rect)
{
    Box r = rect;
    aoi_rect_move(&r, image->x - sr->ref_x, image->y - sr->ref_y);
    aoi_rect_rotate(&r, image->x, image->y, image->angle);
    return r;
}

}  // namespace

AoiStepRepeat* aoi_sr_new()
{
    auto* sr = static_cast<AoiStepRepeat*>(mem_alloc_or_die(sizeof(AoiStepRepeat)));
    std::memset(sr, 0, sizeof *sr);
    sr->matrix = static_cast<AoiSrMatrix*>(mem_alloc_or_die(sizeof(AoiSrMatrix)));
    aoi_matrix_clear(sr->matrix);
    sr->images = plist_new();
    return sr;
}

void aoi_sr_free(AoiStepRepeat* sr)
{
    if (!sr)
        return;
    plist_free_with(sr->images, aoi_sr_image_free);
    mem_free(sr->matrix, sizeof(AoiSrMatrix));
    mem_free(sr, sizeof(AoiStepRepeat));
}

void aoi_sr_reset(AoiStepRepeat* sr)
{
    if (!sr)
        return;
    aoi_matrix_clear(sr->matrix);
    plist_clear_with(sr->images, aoi_sr_image_free);
    sr->master = Box{0, 0, 0, 0};
    sr->ref_x = sr->ref_y = 0;
}

void aoi_sr_copy(AoiStepRepeat* to, const AoiStepRepeat* from)
{
    if (!to || !from)
        return;
    to->master = from->master;
    to->ref_x = from->ref_x;
    to->ref_y = from->ref_y;
    aoi_matrix_copy(to->matrix, from->matrix);
    AOI_FOR_EACH(const AoiSrImage, image, from->images)
        aoi_sr_add_image(to, image->x, image->y, image->angle);
}

AoiSrImage* aoi_sr_add_image(AoiStepRepeat* sr, std::int32_t x, std::int32_t y, double angle)
{
    if (!sr)
        return nullptr;
    if (!sr->images)
        sr->images = plist_new();
    auto* image = static_cast<AoiSrImage*>(mem_alloc_or_die(sizeof(AoiSrImage)));
    image->x = x;
    image->y = y;
    image->angle = angle;
    plist_push(sr->images, image);
    return image;
}

void aoi_sr_drop_last_image(AoiStepRepeat* sr)
{
    if (sr && sr->images && sr->images->last)
        plist_remove_free(sr->images, static_cast<PtrNode*>(sr->images->last), aoi_sr_image_free);
}

void aoi_sr_trim_images(AoiStepRepeat* sr)
{
    if (!sr || !sr->images)
        return;
    if (sr->images->count < 3) {
        aoi_sr_drop_last_image(sr);
        return;
    }
    while (sr->images->count > 2)
        aoi_sr_drop_last_image(sr);
}

int aoi_sr_master_valid(const AoiStepRepeat* sr)
{
    return sr && sr->master.maxx - sr->master.minx >= 1 && sr->master.maxy - sr->master.miny >= 1 &&
           aoi_rect_has_point(sr->ref_x, sr->ref_y, &sr->master);
}

int aoi_sr_has_images(const AoiStepRepeat* sr)
{
    return sr && sr->images && sr->images->first;
}

int aoi_sr_complete(const AoiStepRepeat* sr)
{
    return aoi_sr_master_valid(sr) && aoi_sr_has_images(sr);
}

Box aoi_image_rect(const AoiStepRepeat* sr, const AoiSrImage* image)
{
    if (!sr || !image)
        return Box{0, 0, 0, 0};
    return aoi_sr_place_rect(sr, image, sr->master);
}

void aoi_matrix_copy(AoiSrMatrix* to, const AoiSrMatrix* from)
{
    if (to && from)
        *to = *from;
}

void aoi_matrix_clear(AoiSrMatrix* matrix)
{
    if (matrix)
        *matrix = AoiSrMatrix{0, 0, 0, 0};
}

void aoi_image_copy(AoiSrImage* to, const AoiSrImage* from)
{
    if (to && from)
        *to = *from;
}

int aoi_sr_image_at_point(const AoiStepRepeat* sr, std::int32_t x, std::int32_t y, Box* out)
{
    Box point{x, y, x, y};
    return aoi_sr_image_around(sr, &point, out);
}

int aoi_sr_image_around(const AoiStepRepeat* sr, const Box* rect, Box* out)
{
    if (!sr || !rect)
        return 1;
    if (aoi_rect_inside(rect, &sr->master)) {
        if (out)
            *out = sr->master;
        return 0;
    }
    AOI_FOR_EACH(const AoiSrImage, image, sr->images) {
        Box r = aoi_image_rect(sr, image);
        if (aoi_rect_inside(rect, &r)) {
            if (out)
                *out = r;
            return 0;
        }
    }
    return 1;
}

void aoi_sr_replicate_zone(const AoiStepRepeat* sr, const AoiZone* zone, ListHead* areas)
{
    if (!sr || !zone)
        return;
    AOI_FOR_EACH(const AoiSrImage, image, sr->images) {
        Box r = aoi_sr_place_rect(sr, image, zone->rect);
        AoiScanArea* area = aoi_area_containing_rect(areas, &r);
        if (!area)
            continue;  // a copy outside every scan area is dropped
        AoiZone* copy = aoi_zone_new();
        copy->rect = r;
        copy->flag = 1;
        if (!area->zones)
            area->zones = plist_new();
        plist_push(area->zones, copy);
    }
}

void aoi_sr_unreplicate_zone(const AoiStepRepeat* sr, const AoiZone* zone, ListHead* areas)
{
    if (!sr || !zone)
        return;
    AOI_FOR_EACH(const AoiSrImage, image, sr->images) {
        Box r = aoi_sr_place_rect(sr, image, zone->rect);
        AoiScanArea* area = aoi_area_containing_rect(areas, &r);
        if (!area || !area->zones)
            continue;
        for (auto* node = static_cast<PtrNode*>(area->zones->first); node; node = node->next) {
            auto* z = static_cast<AoiZone*>(node->record);
            if (z && z->flag == 1 && aoi_rect_equal(&z->rect, &r)) {
                plist_remove_free(area->zones, node, [](void* p) { aoi_zone_free(static_cast<AoiZone*>(p)); });
                break;
            }
        }
    }
}
