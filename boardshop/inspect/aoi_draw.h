// Drawing of scan areas, frames, exclusion zones and the registration pin
// of an inspection job on the design view: show 1 draws, 0 erases.
#pragma once

struct AppState;
struct AoiFrame;
struct AoiRegPin;
struct AoiZone;
struct ListHead;

// the outline of every frame
void aoi_frames_draw(AppState* app, const ListHead* frames, int show);
// the alignment frame in the colour of the layer after the inspected design
// layer (the first layer after the last one), erased first; nothing when
// that layer does not exist or the frame's rectangle is all zero
void aoi_frame_draw_align(AppState* app, const AoiFrame* frame, int show, int layer);
// each area's outline and a cross at its origin; with frames, its frames and
// its alignment frame
void aoi_areas_draw(AppState* app, const ListHead* areas, int show, int with_frames, int layer);
// a zone as a rectangle filled with the diagonal cross brush
void aoi_zone_draw(AppState* app, const AoiZone* zone, int show);
void aoi_zones_draw(AppState* app, const ListHead* zones, int show);
// every area's zones, then the areas without their frames
void aoi_areas_zones_draw(AppState* app, const ListHead* areas, int on);
// a small cross at the pin, by exclusive-or
void aoi_pin_draw(AppState* app, const AoiRegPin* pin);
