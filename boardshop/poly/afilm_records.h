// Autofilm's records: the kept spreading record, its edit copy while the
// dialog runs, and the working values the spreading reads. Kept apart from
// poly.h: only Autofilm's own files and their tests see the layout.
#pragma once

#include <cstdint>

#include "model/model.h"

struct AppState;

// Spacing modes: the dialog's radio-button identifiers.
constexpr std::int32_t kAfilmSpaceBetween = 1006;  // the spacing is the gap between images
constexpr std::int32_t kAfilmOffset = 1007;        // the spacing is the pitch

// One spreading of the displayed layers onto films. Lengths in database
// units (2 nm); the data box is {left, top, right, bottom}.
struct PanelizeRec {
    std::int32_t spread;                 // 1: spread the layers
    std::int32_t target;                 // number of the first film layer
    char name[264];                      // carried along
    std::int32_t film_w, film_h;
    std::int32_t space_x, space_y;       // a gap (kAfilmSpaceBetween) or a pitch (kAfilmOffset)
    std::int32_t mode;                   // kAfilmSpaceBetween or kAfilmOffset
    std::int32_t outline;                // 1: each image keeps an outline margin
    std::int32_t margin;                 // around each image
    std::int32_t outline_v2, outline_v3; // carried along
    std::int32_t spare;                  // not copied
    std::int32_t border_x, border_y;     // film border left/right, bottom/top
    std::int32_t film_fixed;             // 1 greys the film size field
    std::int32_t copies_mode;            // carried along
    double copies_x, copies_y;           // carried along
    Box data_box;                        // displayed data when the dialog opened
    std::int32_t spare2[6];
    std::int32_t centre;                 // 1: images centred in equal cells
};

// The kept record (null until a command makes it), the edit copy (null
// outside the dialog), the working values and the margin in use.
PanelizeRec* afilm_kept();
PanelizeRec* afilm_kept_make();
PanelizeRec* afilm_edit();
PanelizeRec* afilm_working();
std::int32_t afilm_margin_in_use();
// the next number of the "afilm%d.gbr" names
int afilm_film_number();
// the border and spacing defaults held in memory (x, y each)
void afilm_defaults(std::int32_t border[2], std::int32_t spacing[2]);
// reads "Default_Border_Space" and "Default_Image_Space" into the defaults
void afilm_read_defaults();
// 1 once the defaults went into the record since start-up or the last reset
int afilm_defaults_taken();
void afilm_set_defaults_taken(int taken);

// How many images of w by h fit across and down a film of the record; the
// margin is the one in use.
void afilm_images_per_film(const PanelizeRec* rec, std::int64_t w, std::int64_t h, std::int32_t margin,
                           int* across, int* down);
// 1 one film, 2 extra films, 3 too small (the record's data box, and the
// layers that take part in the current list)
int afilm_fit_test(AppState* app, const PanelizeRec* rec);
// the first grid (scanning across first) holding count images; unchanged
// when none does
void afilm_grid_for_count(int count, int* across, int* down);
// displayed layers holding data, in the current list
int afilm_layer_count(AppState* app);
int afilm_layer_takes_part(AppState* app, LayerRec* layer);
// The pitch and the offset that moves the data's lower-left corner into the
// first cell of a film box; margin as the caller uses it.
struct AfilmPlacement {
    std::int64_t pitch_x, pitch_y;
    std::int64_t dx, dy;
};
AfilmPlacement afilm_placement(const PanelizeRec* rec, const Box& data, const Box& film, int across, int down,
                               std::int32_t margin);
// rounded half away from zero to a multiple of 12,700 (1 mil), or of 5,000
// (0.01 mm) in millimetre units
std::int64_t afilm_round_offset(std::int64_t value, int metric);
// the film-box corners placed by an origin mode {left, top, right, bottom};
// the mode actually used (any unknown one is 3)
int afilm_filmbox_place(int mode, std::int32_t w, std::int32_t h, std::int32_t out[4]);
// a field "x:y" (or "x") in the units: 1 and both values in database units
int afilm_parse_pair(const char* text, int unit, std::int32_t* x, std::int32_t* y);
// "%.4lf:%.4lf": inches in mil units, the unit itself otherwise
void afilm_format_pair(std::int32_t x, std::int32_t y, int unit, char* out, int size);
// The spreading of "panelization@" with the working values; 1 when it ran.
int afilm_spread(AppState* app);
// The preview of the edit copy drawn into the view (the film and a cell per
// layer of the first film); the view's centre and size are changed.
void afilm_preview_draw(AppState* app, PanelizeRec* rec);
