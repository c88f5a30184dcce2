// The footprint definition record (FootprintDef): a part's outline, pads,
// pins and texts about its anchor. Placed components read and share its
// lists; the library code owns the record.
#pragma once

#include <cstdint>

#include "model/model.h"

struct FootprintDef {
    char name[16];             // at most 15 characters
    std::uint8_t shared;       // the type byte ("TYPE"): 0 an ordinary part; non-zero a
                               // shared definition whose lists placed components use
                               // (1: a merged design)
    std::uint8_t has_height;
    std::int32_t anchor_x;     // database units
    std::int32_t anchor_y;
    Box box;
    ListHead* outline;         // closed vertex list, or null
    std::int32_t height;
    char insert_name[16];
    std::int32_t use_count;    // live components placed from it
    ListHead* graphics;        // Items
    ListHead* pads;            // PadNodes
    ListHead* pins;            // CompPins
    ListHead* mech_pins;       // CompPins
    ListHead* refdes_items;    // text Items
    ListHead* device_items;    // text Items
    ListHead* attributes;      // AttrRecs
    ListHead* nc_data;
    FootprintDef* next;
};

// A named list of footprint definitions (also the shape of the custom-aperture
// lists): the design keeps three of each.
constexpr int kLibListNameChars = 264;  // with the terminator
struct LibList {
    FootprintDef* first;
    FootprintDef* last;
    char name[kLibListNameChars];
};
