// The panel model's records as the panel view reads them. Kept apart from
// poly.h so that code which only calls the panel functions does not see the
// layouts.
#pragma once

#include <cstdint>

struct LayerRec;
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
// A layer a vent applies to.
struct VentLayer {
    VentLayer* prev;
    VentLayer* next;
    LayerRec* layer;
};
struct VentLayerList {
    VentLayer* first;
    VentLayer* last;
    std::int32_t count;
};
// A venting of the panel's free area on some layers: its filled area as
// polygon Items and the strokes derived from them.
struct PanelVent {
    PanelVent* prev;
    PanelVent* next;
    char name[80];                        // one word, at most 79 characters
    VentLayerList layers;                 // layers the vent applies to
    ListHead* rendered_items;             // the vent's filled area (polygon Items)
    ListHead* outline_items;              // derived border strokes (line Items)
};
struct PanelVentList {
    PanelVent* first;
    PanelVent* last;
    std::int32_t count;
    std::int32_t counter;
};
struct PanelModel {
    StepImage* images;                    // first step image
    std::int32_t bitblt_images;           // "BitBlt Circuit Images"
    ListHead* items;                      // the panel's own Items
    ListHead* pads;                       // the panel's own pads (PadNode)
    std::int32_t box[4];                  // panel area {min x, max y, max x, min y}
    ListHead* symbol_insts;               // the symbol instances placed on the panel
    PanelVentList vents;                  // the panel's vents
};
