// The panel model's records as the panel view reads them. Kept apart from
// poly.h so that code which only calls the panel functions does not see the
// layouts.
#pragma once

#include <cstdint>

struct ListHead;

// A step-and-repeat image: a copy of the circuit placed on the panel.
struct StepImage {
    StepImage* next;
    std::int32_t number;                  // image number
    std::int32_t offset_x, offset_y;      // placement offset of the circuit
    double angle;                         // degrees, counter-clockwise
    double matrix[9];                     // placement, row-major (x' = m0 x + m1 y + m2)
    std::int32_t extents[4];              // {left, top, right, bottom}, world
    ListHead* outline;                    // outline Items of the image
};
struct PanelModel {
    StepImage* images;                    // first step image
    std::int32_t bitblt_images;           // "BitBlt Circuit Images"
    ListHead* items;                      // the panel's own Items
    ListHead* pads;                       // the panel's own pads (PadNode)
    std::int32_t box[4];                  // panel area {min x, max y, max x, min y}
    ListHead* symbol_insts;               // the symbol instances placed on the panel
};
