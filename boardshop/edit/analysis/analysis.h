// Data analysis (edit/analysis/): the eleven result records the passes fill
// and the macro language reads, the four option flags, and the run driver
// with its passes over copper and NC drill layers.
#pragma once

#include <cstdint>

#include "model/model.h"

struct AppState;
struct LayerRec;
struct NetRec;

// One finding. Sizes and points in database units.
struct AnalyzeResult {
    std::int32_t valid;   // 1 once a value has been recorded
    std::int32_t count;   // objects examined (records 0 to 6)
    std::int32_t size;    // the smallest value so far; kAnaUnset until found
    std::int32_t code;    // aperture-table index, or the drill's tool number; -1 none
    std::int32_t x1, y1;  // where the finding lies
    std::int32_t x2, y2;  // the second point of a two-point finding
    LayerRec* layer;
    NetRec* net;
    NetRec* net2;         // the other object's net of a spacing finding
};

// Record indexes of the result set.
constexpr int kAnaPadRound = 0, kAnaSmdArea = 1, kAnaSmdWidth = 2, kAnaSmdLength = 3, kAnaTrace = 4,
              kAnaLine = 5, kAnaPitch = 6, kAnaSpacing = 7, kAnaAnnular = 8, kAnaDrillToTrace = 9,
              kAnaDrill = 10, kAnaRecordCount = 11;
constexpr std::int32_t kAnaUnset = 2147483647;
// run modes: objects inside or touching the box, not wholly inside, everything
constexpr int kAnaInside = 0, kAnaOutside = 1, kAnaAll = 2;

struct AnalyzeResults {
    AnalyzeResult record[kAnaRecordCount];
    std::int64_t smd_area;  // the area record's size: width x length needs 64 bits
};

struct AnalyzeOptions {
    int pitch;          // the pitch pass
    int space;          // spacing of items and pads, and the per-pad pitch search
    int annular;        // the annular-ring search of each drill hit
    int drill_to_line;  // the drill-to-trace search of each drill hit
};

// the program-wide result set and options
AnalyzeResults* ana_results();
const AnalyzeOptions* ana_options();
void ana_result_clear(AnalyzeResult* record);

// the driver: reset, then every layer that is on, in list order; the box is
// {minx, maxy, maxx, miny} and is used as given (not normalised)
int ana_run(AppState* app, AnalyzeResults* results, const Box* box, int mode);
int ana_layer_is_copper(LayerRec* layer);
// the record's size when valid, else 500 mil
std::int32_t ana_search_margin(const AnalyzeResult* record);
// The ring of a drill of the tool size at the hit in the flash of the
// D-code: the distance between the pad's and the drill's outlines and the
// closest points (on the pad, on the drill); 1 when the pad holds the hit
// or the outlines touch or overlap. A drill that holds the whole pad
// leaves no ring: distance 0, flag 1, both points on the pad. Distance
// 715,000,000 and 0 for a D-code without an aperture.
int ana_ring_width(AppState* app, int dcode, DbPoint flash, std::int32_t tool, DbPoint hit, DbPoint points[2],
                   std::int32_t* distance);
// records into the spacing record when 0 < distance < its size
int ana_note_spacing(AnalyzeResults* results, std::int32_t distance, DbPoint p1, DbPoint p2, LayerRec* layer,
                     NetRec* net, NetRec* net2);
