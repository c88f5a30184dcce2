// Drawing of an inspection job on the design view: scan areas with their
// frames and alignment frame, exclusion zones, the registration pin and the
// step-and-repeat images. Shown in the highlight mode (4), erased in mode 6,
// with the current drawing attributes without aperture or width.
#include "display/display.h"
#include "frame/frame.h"
#include "inspect/aoi_draw.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_sr.h"
#include "model/model.h"

namespace {

constexpr int kAoiShowMode = 4;
constexpr int kAoiEraseMode = 6;
// Used to show the alignment frame and the master region, which are thereby set apart from the
// highlighted outlines.
constexpr int kAoiNormalMode = 0;
constexpr int kAoiZoneFill = 5;  // the diagonal cross brush

int aoi_draw_mode(int show) { return show ? kAoiShowMode : kAoiEraseMode; }

// the current drawing attributes without aperture and width
DrawAttr aoi_draw_attr(AppState* app)
{
    // Starts from zeros, so a missing application state or attribute block still gives defined
    // values.
    DrawAttr a{};
    if (app && app->attr)
        a = *app->attr;
    a.dcode = -1;
    a.width = 0;
    return a;
}

void aoi_draw_rect(AppState* app, DrawAttr* attr, const Box& r, int mode)
{
    draw_box(app, attr, r.minx, r.miny, r.maxx, r.maxy, mode);
}

// All four words must be zero; a rectangle that merely touches the origin is still a real one.
bool aoi_rect_zero(const Box& r) { return r.minx == 0 && r.maxy == 0 && r.maxx == 0 && r.miny == 0; }

}  // namespace

void aoi_frames_draw(AppState* app, const ListHead* frames, int show)
{
    if (!app)
        return;
    DrawAttr attr = aoi_draw_attr(app);
    AOI_FOR_EACH(const AoiFrame, frame, frames)
        aoi_draw_rect(app, &attr, frame->rect, aoi_draw_mode(show));
}

void aoi_frame_draw_align(AppState* app, const AoiFrame* frame, int show, int layer)
{
    if (!app || !frame || aoi_rect_zero(frame->rect))
        return;
    ListHead* layers = app->current_list;
    LayerRec* inspected = lyr_find_existing(layers, layer);
    if (!inspected)
        return;
    // the next layer's colour stands out against the inspected layer's data
    LayerRec* colour = lyr_next(inspected) ? lyr_next(inspected) : lyr_first(layers);
    DrawAttr attr = aoi_draw_attr(app);
    // The borrowed layer supplies the colour only; the rectangle still comes from the frame.
    attr.layer = colour;
    // Runs for both values of show: it clears what an earlier pass left on this outline, and with
    // show 0 it is the whole job.
    aoi_draw_rect(app, &attr, frame->rect, kAoiEraseMode);
    if (show)
        aoi_draw_rect(app, &attr, frame->rect, kAoiNormalMode);
}

void aoi_areas_draw(AppState* app, const ListHead* areas, int show, int with_frames, int layer)
{
    if (!app)
        return;
    DrawAttr attr = aoi_draw_attr(app);
    const int mode = aoi_draw_mode(show);
    AOI_FOR_EACH(const AoiScanArea, area, areas) {
        aoi_draw_rect(app, &attr, area->rect, mode);
        draw_point_marker(app, area->origin[0], area->origin[1], mode);
        if (with_frames) {
            // Frames go first and the alignment frame second, so that its own colour ends on top
            // and is not covered by the highlight.
            aoi_frames_draw(app, area->frames, show);
            aoi_frame_draw_align(app, aoi_area_align_frame(area), show, layer);
        }
    }
}

void aoi_zone_draw(AppState* app, const AoiZone* zone, int show)
{
    if (!app || !zone)
        return;
    const Box& r = zone->rect;
    draw_filled_box(app, r.minx, r.miny, r.maxx, r.maxy, aoi_draw_mode(show), kAoiZoneFill);
}

void aoi_zones_draw(AppState* app, const ListHead* zones, int show)
{
    AOI_FOR_EACH(const AoiZone, zone, zones)
        aoi_zone_draw(app, zone, show);
}

void aoi_areas_zones_draw(AppState* app, const ListHead* areas, int on)
{
    AOI_FOR_EACH(const AoiScanArea, area, areas)
        aoi_zones_draw(app, area->zones, on);
    // Without frames the layer number is not looked up, so -1 serves as a filler.
    aoi_areas_draw(app, areas, on, 0, -1);
}

// There is no show flag, because under exclusive-or a second call at the same point removes the
// cross. Calls must therefore come in pairs with the pin unmoved between them.
void aoi_pin_draw(AppState* app, const AoiRegPin* pin)
{
    if (app && pin)
        draw_point_cross(app, pin->x, pin->y);
}

void aoi_image_draw(AppState* app, const AoiStepRepeat* sr, const AoiSrImage* image, int show)
{
    if (!app || !sr || !image)
        return;
    DrawAttr attr = aoi_draw_attr(app);
    const int mode = aoi_draw_mode(show);
    // The rectangle is worked out from the set-up and the image at each call, so erasing hits the
    // old outline only while both are unchanged. Callers erase first, then edit, then draw.
    aoi_draw_rect(app, &attr, aoi_image_rect(sr, image), mode);
    draw_point_marker(app, image->x, image->y, mode);
}

void aoi_sr_draw(AppState* app, const AoiStepRepeat* sr, int show)
{
    if (!app || !sr)
        return;
    AOI_FOR_EACH(const AoiSrImage, image, sr->images)
        aoi_image_draw(app, sr, image, show);
    DrawAttr attr = aoi_draw_attr(app);
    // The master comes after the images, so its outline lies on top where they overlap.
    aoi_draw_rect(app, &attr, sr->master, show ? kAoiNormalMode : kAoiEraseMode);
    // The reference point has a meaning only within a valid master; before that its marker is left
    // out.
    if (aoi_sr_master_valid(sr))
        draw_point_marker(app, sr->ref_x, sr->ref_y, aoi_draw_mode(show));
}
