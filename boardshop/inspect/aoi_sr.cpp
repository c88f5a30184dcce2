// The step-and-repeat set-up of an inspection job: its records, the
// rectangles of the repeated images, the look-ups for regions of interest,
// and exclusion zones kept in step between the master and its copies.
#include "inspect/aoi_sr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "edit/edit.h"
#include "frame/frame.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_records.h"
#include "model/model.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// Frees one image record, and is handed to the list functions as their release callback. The size
// must match the one aoi_sr_add_image allocates.
void aoi_sr_image_free(void* image)
{
    mem_free(image, sizeof(AoiSrImage));
}

// the image's rectangle for a zone (or any rectangle) of the master
Box aoi_sr_place_rect(const AoiStepRepeat* sr, const AoiSrImage* image, const Box& rect)
{
    // The move comes first and brings the master's reference point onto the image's point, so the
    // turn that follows pivots about that point. With the reference at (10, 10) and an image at
    // (110, 10) with angle 0, a zone spanning x 12 to 20 lands at 112 to 120.
    Box r = rect;
    aoi_rect_move(&r, image->x - sr->ref_x, image->y - sr->ref_y);
    aoi_rect_rotate(&r, image->x, image->y, image->angle);
    return r;
}

// A pattern of more images than this is refused: they could only overlap.
constexpr std::int64_t kAoiSrMaxSteps = 10000;

// 1 when an object lies exactly at the point
int aoi_sr_object_at(AppState* app, SelectionFilter* filter, std::int32_t x, std::int32_t y)
{
    // One filter serves both picks of aoi_sr_image_ok, so its range is reset before each.
    edit_filter_range_reset(filter);
    ItemRef* ref = pick_item_near(app, x, y, 0, filter);
    if (!ref)
        return 0;
    // Only the existence of the object matters, so the picked reference is given back at once.
    ref_release(ref);
    return 1;
}

// -1 when the master lies nearer the high edge of the data, else +1
int aoi_sr_direction(std::int32_t e_min, std::int32_t e_max, std::int32_t m_min, std::int32_t m_max)
{
    // Compares the gap at each end: data 0 to 100 with a master 10 to 30 leaves 70 above and 10
    // below, giving +1. Equal gaps also give +1. The differences are taken in 64 bits because two
    // 32-bit coordinates can lie further apart than 32 bits hold.
    return std::llabs(std::int64_t(e_max) - m_max) < std::llabs(std::int64_t(e_min) - m_min) ? -1 : 1;
}

// Positions s, s + d dir, ... within [e_min, e_max]; one less when the
// master moved to the last of them leaves the data's extent.
int aoi_sr_steps(std::int64_t s, std::int64_t d, int dir, std::int32_t e_min, std::int32_t e_max,
                 std::int32_t m_lo, std::int32_t m_hi)
{
    if (s < e_min || s > e_max)
        return 0;
    // d must not be 0, which aoi_sr_apply_pattern rules out beforehand. The count includes the
    // start position itself: s 0, d 30, data 0 to 100 and dir +1 give 100 / 30 + 1 = 4 positions.
    // A master spanning 0 to 20 would reach 110 at the last one, so the result drops to 3.
    const std::int64_t room = dir > 0 ? std::int64_t(e_max) - s : s - std::int64_t(e_min);
    std::int64_t n = room / d + 1;
    if (n > 0) {
        const std::int64_t last = s + d * dir * (n - 1);
        const std::int64_t shift = last - s;
        if (m_lo + shift < e_min || m_hi + shift > e_max)
            --n;
    }
    // Capping at one above the limit keeps the value within int and the caller's product small,
    // yet still large enough for the caller to refuse the pattern.
    return int(std::min<std::int64_t>(n, kAoiSrMaxSteps + 1));
}

}  // namespace

// Decides whether an image may stand at the point, without adding it. The master must be valid, an
// object must lie at both the master's reference point and the new point, and the new rectangle
// must overlap neither a listed image nor the master. Only the overlap failures show a message,
// and quiet suppresses it; the other failures return 0 silently.
int aoi_sr_image_ok(AppState* app, const AoiStepRepeat* sr, std::int32_t x, std::int32_t y, double angle, int quiet)
{
    if (!sr || !aoi_sr_master_valid(sr))
        return 0;
    const AoiSrImage image{x, y, angle};
    SelectionFilter* filter = edit_filter_new(app);
    if (!filter)
        return 0;
    edit_filter_layers_from_display(app, filter);
    edit_filter_set_all_kinds(app, filter, 1);
    const int found = aoi_sr_object_at(app, filter, sr->ref_x, sr->ref_y) && aoi_sr_object_at(app, filter, x, y);
    // Freed before the result is tested, so that both outcomes release it.
    edit_filter_free(app, filter);
    if (!found)
        return 0;
    const Box r = aoi_image_rect(sr, &image);
    AOI_FOR_EACH(const AoiSrImage, other, sr->images) {
        const Box o = aoi_image_rect(sr, other);
        if (aoi_rect_overlaps(&r, &o)) {
            if (!quiet)
                ui_message_box_style(nullptr, "S&R images must not overlap with each other.", "Error", plat::MB_OK);
            return 0;
        }
    }
    if (aoi_rect_overlaps(&r, &sr->master)) {
        if (!quiet)
            ui_message_box_style(nullptr, "Master image must not overlap with S&R image.", "Error", plat::MB_OK);
        return 0;
    }
    return 1;
}

// Fills the data's extent with a grid of images spaced by the two guides. The guides give only the
// step sizes; the direction on each axis comes from where the master lies in the data. An
// incomplete record is left alone without a message.
void aoi_sr_apply_pattern(AppState* app, AoiStepRepeat* sr)
{
    if (!aoi_sr_complete(sr))
        return;
    if (sr->images->count != 2) {
        ui_message_box_style(nullptr, "Two guiding SR images, one in X-direction and one in Y-direction, are needed",
                             "Error", plat::MB_OK);
        return;
    }
    // the guide farther from the master's point in x steps along x (the
    // second when both are as far)
    auto* first = static_cast<AoiSrImage*>(static_cast<PtrNode*>(sr->images->first)->record);
    auto* second = static_cast<AoiSrImage*>(static_cast<PtrNode*>(sr->images->last)->record);
    const std::int64_t dx1 = std::llabs(std::int64_t(first->x) - sr->ref_x);
    const std::int64_t dx2 = std::llabs(std::int64_t(second->x) - sr->ref_x);
    // With the reference at (0, 0) and guides at (100, 5) and (3, 80), the first is farther in x,
    // so step_x is 100 and step_y is 80. The small offsets 5 and 3 are ignored.
    const AoiSrImage* gx = dx1 > dx2 ? first : second;
    const AoiSrImage* gy = gx == first ? second : first;
    const std::int64_t step_x = std::llabs(std::int64_t(sr->ref_x) - gx->x);
    const std::int64_t step_y = std::llabs(std::int64_t(sr->ref_y) - gy->y);
    if (step_x == 0 || step_y == 0) {
        // a guide level with the master's point would step forever
        ui_message_box_style(nullptr, "A guiding SR image lies level with the master's reference point: no pattern.",
                             "Error", plat::MB_OK);
        return;
    }
    Box e;
    sel_all_extents(app, &e);
    const Box& m = sr->master;
    const int dir_x = aoi_sr_direction(e.minx, e.maxx, m.minx, m.maxx);
    const int dir_y = aoi_sr_direction(e.miny, e.maxy, m.miny, m.maxy);
    const int nx = aoi_sr_steps(sr->ref_x, step_x, dir_x, e.minx, e.maxx, m.minx, m.maxx);
    const int ny = aoi_sr_steps(sr->ref_y, step_y, dir_y, e.miny, e.maxy, m.miny, m.maxy);
    if (nx < 1)
        return;
    if (std::int64_t(nx) * ny > kAoiSrMaxSteps) {
        ui_message_box_style(nullptr, "The pattern would hold more than 10000 SR images.", "Error", plat::MB_OK);
        return;
    }
    int failures = 0;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            if (i + j <= 1)
                continue;  // the master and the two guides
            const std::int32_t x = std::int32_t(sr->ref_x + i * step_x * dir_x);
            const std::int32_t y = std::int32_t(sr->ref_y + j * step_y * dir_y);
            // Each accepted image joins the list at once, so later positions are tested against it
            // too. The test runs quietly, and the failures are reported together after the loop.
            if (aoi_sr_image_ok(app, sr, x, y, 0.0, 1))
                aoi_sr_add_image(sr, x, y, 0.0);
            else
                ++failures;
        }
    if (failures)
        ui_message_box_style(nullptr, "One or more attempt(s) to apply pattern failed.", "Info", plat::MB_OK);
}

// Rebuilds the record from the design's own step-and-repeat data, discarding what it held. Returns
// 0 and leaves the record untouched when the design has none.
int aoi_sr_from_design(AppState* app, AoiStepRepeat* sr)
{
    if (!sr || app_sr_count() < 1)
        return 0;
    aoi_sr_reset(sr);
    // the numbers in use run from 1 up to the first free one (256 when all
    // 255 are taken); the highest in use takes part too
    const int free_id = std::min(app_sr_free_id(), 256);
    int chosen = 1;
    Box master{};
    for (int n = 1; n < free_id; ++n) {
        const Box b = sr_number_extents(app, n);
        if (b.minx <= b.maxx && b.miny <= b.maxy) {
            chosen = n;
            master = b;
            break;
        }
    }
    if (chosen == 1 && !(master.minx <= master.maxx && master.miny <= master.maxy))
        master = sr_number_extents(app, 1);
    sr->master = master;
    // The master's minimum corner becomes the reference point, and the offsets count from it: a
    // corner at x 500 with an offset of 200 puts an image at x 700.
    sr->ref_x = master.minx;
    sr->ref_y = master.miny;
    std::int32_t point[2];
    for (SrOffset* o = app_sr_next_offset(chosen, point, nullptr); o; o = app_sr_next_offset(chosen, point, o))
        aoi_sr_add_image(sr, static_cast<std::int32_t>(std::int64_t(master.minx) + point[0]),
                         static_cast<std::int32_t>(std::int64_t(master.miny) + point[1]), 0.0);
    return 1;
}

// The caller owns the result and releases it with aoi_sr_free, which also releases the matrix and
// the image list made here.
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

// Empties the record but keeps its matrix and list allocated for reuse. The zero-sized master then
// fails aoi_sr_master_valid until a new one is set.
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
    // Images are added to those the target already holds, so an exact copy needs a new or reset
    // target. Each is a separate record, and the two lists can be freed independently.
    AOI_FOR_EACH(const AoiSrImage, image, from->images)
        aoi_sr_add_image(to, image->x, image->y, image->angle);
}

// The list owns the returned record. Nothing is checked here; a caller that must avoid overlaps
// asks aoi_sr_image_ok first.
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

// Cuts a filled pattern back to two images, the number aoi_sr_apply_pattern requires. With two or
// fewer it removes just one: 7 become 2, 2 become 1, 1 becomes 0.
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

// Both sides must measure at least one unit and the reference point must belong to the rectangle.
// A null record counts as not valid.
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

// Searches with a rectangle of zero size, so the return value follows aoi_sr_image_around: 0 means
// found.
int aoi_sr_image_at_point(const AoiStepRepeat* sr, std::int32_t x, std::int32_t y, Box* out)
{
    Box point{x, y, x, y};
    return aoi_sr_image_around(sr, &point, out);
}

// Returns 0 when the master or an image encloses the rectangle and 1 when none does. The master is
// tried first, then the images in list order, and out is written only on success.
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
        // The scan area is looked up for the copy's own rectangle, so a copy may belong to a
        // different area than its original.
        AoiScanArea* area = aoi_area_containing_rect(areas, &r);
        if (!area)
            continue;  // a copy outside every scan area is dropped
        AoiZone* copy = aoi_zone_new();
        copy->rect = r;
        // Flag 1 marks the zone as a copy; aoi_sr_unreplicate_zone removes only zones carrying it.
        copy->flag = 1;
        if (!area->zones)
            area->zones = plist_new();
        plist_push(area->zones, copy);
    }
}

// Finds the copies by computing their rectangles again, so it must run before the zone, the
// reference point or the images change; otherwise the old copies no longer match and stay behind.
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
            // The flag spares a zone with the same rectangle that isn't marked as a copy.
            if (z && z->flag == 1 && aoi_rect_equal(&z->rect, &r)) {
                plist_remove_free(area->zones, node, [](void* p) { aoi_zone_free(static_cast<AoiZone*>(p)); });
                // The node has just been removed, so the loop must not go on to read its next
                // pointer. One copy is taken away per image, matching the one that replication
                // adds.
                break;
            }
        }
    }
}
