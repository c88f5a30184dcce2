// The panel, symbol instances and NC paths of the walk tests' doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"

struct StepImage {
    std::int32_t dx, dy;
};

struct SymbolInst {
    std::int32_t dx, dy;
    ListHead items;
    ListHead pads;
    LayerRec* nc_layer;
    ListHead nc_paths;
};

struct NcLoc {
    std::int32_t x, y;
    bool last;
    int kind;                  // 0 a line to the next, 2 an arc, 4 a hit ...
    std::int32_t cx, cy;       // arc centre
};

struct NcPath {
    int kind;
    int tool;
    int panel;
    std::vector<NcLoc> locs;
    NcPath* next;
};

namespace walk_doubles {

// An aperture of the doubles: a round tool (w across) or a w by h
// rectangle, with the outline Items it flashes.
struct Tool {
    int polygonal;
    std::int32_t w, h;
    ListHead* outline;
};
inline Aperture* as_aperture(Tool* t) { return reinterpret_cast<Aperture*>(t); }

struct Panel {
    ListHead items{};
    ListHead pads{};
    ListHead image_head{};
    std::vector<StepImage> images;
    std::vector<SymInst> instances;
    DbPoint origin{0, 0};
    std::vector<EditTransform> seen_transforms;
    int temp_deleted = 0;
};
extern Panel g;

// The edit engine's replays of journalled operations: the operation and
// the session's edit transform each ran under.
struct Replay {
    int operation;
    EditTransform transform;
};
extern std::vector<Replay> replays;

// An Item's vertices through an edit transform as the edit engine applies
// it: mirror (1 negates y, 2 x, about the centre), rotate about the centre,
// then offset; rounded to the nearest unit.
void transform_item(Item* item, const EditTransform& t);

}  // namespace walk_doubles
