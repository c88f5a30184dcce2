// The panel, symbol instances and NC paths of the walk tests' doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"

struct StepImage {
    std::int32_t dx, dy;
};

struct SymInst {
    std::int32_t dx, dy;
    ListHead items;
    ListHead pads;
    LayerRec* nc_layer;
    ListHead nc_paths;
};

struct NcLoc {
    std::int32_t x, y;
    bool last;
};

struct NcPath {
    int kind;
    int tool;
    int panel;
    std::vector<NcLoc> locs;
    NcPath* next;
};

namespace walk_doubles {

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

}  // namespace walk_doubles
