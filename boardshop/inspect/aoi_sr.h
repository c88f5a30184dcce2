// Step-and-repeat model of an inspection job: a master image (rectangle with
// a reference point) and the repeated images, each placed by its reference
// point and turned by its angle.
#pragma once

#include <cstdint>

#include "model/model.h"

struct AoiSrImage;
struct AoiSrMatrix;
struct AoiStepRepeat;
struct AoiZone;
struct ListHead;

AoiStepRepeat* aoi_sr_new();
void aoi_sr_free(AoiStepRepeat* sr);
void aoi_sr_reset(AoiStepRepeat* sr);
// appends copies of from's images; the caller resets to first
void aoi_sr_copy(AoiStepRepeat* to, const AoiStepRepeat* from);
AoiSrImage* aoi_sr_add_image(AoiStepRepeat* sr, std::int32_t x, std::int32_t y, double angle);
void aoi_sr_drop_last_image(AoiStepRepeat* sr);
// fewer than three images: the last goes; else all but the first two
void aoi_sr_trim_images(AoiStepRepeat* sr);
int aoi_sr_master_valid(const AoiStepRepeat* sr);
int aoi_sr_has_images(const AoiStepRepeat* sr);
int aoi_sr_complete(const AoiStepRepeat* sr);
Box aoi_image_rect(const AoiStepRepeat* sr, const AoiSrImage* image);
void aoi_matrix_copy(AoiSrMatrix* to, const AoiSrMatrix* from);
void aoi_matrix_clear(AoiSrMatrix* matrix);
void aoi_image_copy(AoiSrImage* to, const AoiSrImage* from);

// 0 with out the master's or the first image's rectangle holding the point
// (or the rectangle); 1 when none does
int aoi_sr_image_at_point(const AoiStepRepeat* sr, std::int32_t x, std::int32_t y, Box* out);
int aoi_sr_image_around(const AoiStepRepeat* sr, const Box* rect, Box* out);

struct AppState;
// 1 when an image at (x, y) may be added: objects under the master's and
// the image's reference points, no overlap with the master or other images
int aoi_sr_image_ok(AppState* app, const AoiStepRepeat* sr, std::int32_t x, std::int32_t y, double angle, int quiet);
// fills the grid of images that two guiding images span ("Matrix")
void aoi_sr_apply_pattern(AppState* app, AoiStepRepeat* sr);

// rebuilds the set-up from the design's step-and-repeat table: the first
// number with data is the master, its offsets the images; 0 when the design
// has no step-and-repeat data
int aoi_sr_from_design(AppState* app, AoiStepRepeat* sr);

// Drawing on the design view: show 1 draws, 0 erases. Every image's
// rectangle with a marker at its reference point, the master rectangle in
// the current drawing attributes' layer colour and, when the master is valid,
// a marker at its reference point.
void aoi_sr_draw(AppState* app, const AoiStepRepeat* sr, int show);
void aoi_image_draw(AppState* app, const AoiStepRepeat* sr, const AoiSrImage* image, int show);

// copies a master zone into every image that a scan area holds (flag 1)
void aoi_sr_replicate_zone(const AoiStepRepeat* sr, const AoiZone* zone, ListHead* areas);
// removes those copies again
void aoi_sr_unreplicate_zone(const AoiStepRepeat* sr, const AoiZone* zone, ListHead* areas);
