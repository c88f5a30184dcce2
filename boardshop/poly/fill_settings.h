// The fill-settings record of polygon Items and the current fill state of the
// program run. Private to poly/; other subsystems reach the record through
// poly.h (the design file through poly_params_*).
#pragma once

#include <cstdint>

// 22 words; lengths in database units (12,700 per mil).
struct FillSettings {
    std::int32_t word[22];
};

// word numbers
enum FillWord : int {
    kFwType = 0,          // 0 solid, 1 hatched, 2 D-code
    kFwLayer = 1,         // layer number; -1 the active layer
    kFwDcode = 2,         // D-code number of solid strokes and the border; 0 none
    kFwLargest = 3,       // derived: the widest D-code the fill uses
    kFwMethod = 4,        // 0 outline, 1 raster, 2 vector
    kFwFlags = 5,         // 2 no border, 8 phase from words 20 and 21
    kFwLineDcode = 6,     // 6..8: hatch lines 1-3 / D-code rows 1-2
    kFwLineAngle = 9,     // 9..11: hatch angles in whole degrees
    kFwRowOffset = 12,    // 12..14: D-code rows' X offsets
    kFwStep = 15,         // 15..17: hatch spacings / row X steps and the Y step
    kFwReserved = 18,
    kFwClearance = 19,    // pour clearance
    kFwPhaseX = 20,
    kFwPhaseY = 21,
};

constexpr int kFillSolid = 0, kFillHatched = 1, kFillDcode = 2;
constexpr int kFillOutline = 0, kFillRaster = 1, kFillVector = 2;
constexpr int kFillFlagNoBorder = 2, kFillFlagPhase = 8;

// The current fill state of the run (not saved with the design).
struct PolyFillState {
    FillSettings current;
    int add_mode;         // 0 draw border, 1 select border, 2 area fill
    int fill_to_border;
    int delete_islands;
    std::int32_t area_fill_resolution;  // -1 by view, 1 by clearance, else >= 12,700
    int active_layer;     // 1: new polygons go to the active layer (word 1 is -1)
    int defaults_set;     // the Polygon Settings dialog set the defaults once
};
