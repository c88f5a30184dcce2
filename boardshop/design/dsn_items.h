// Running state of the item-record readers and writers of the design file,
// shared by the graphic, text and font sections of this folder.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"

struct LayerRec;
struct ListHead;

// Reader state: modal attribute records change it; it lasts for one load.
struct DsnItemReader {
    DrawAttr attr;            // current layer, D-code, flags, width
    std::int32_t group;       // current group id
    std::int32_t sym_des;     // symbol layer designation, 0 none
    std::int32_t sym_type;    // layer type of the last "SYM_LAYER"
    LayerRec* sym_layer;      // the layer found for it
    std::int32_t sym_of_type; // "SYMBOL_LAYER_OF_TYPE", 31 after a reset
    std::int32_t new_layers_shown;  // the new-layer message was shown this load
};
DsnItemReader* dsn_item_reader();

// Reads the number that ends an item record and validates it as a
// step-and-repeat reference.
int dsn_read_sr_number(std::FILE* stream);
// The attributes of the next item as the reader makes it (type-bound when a
// symbol layer designation is set).
void dsn_item_reader_ex(DrawAttrEx* out);
// The layer list the readers use (the custom-aperture list while one is read).
ListHead* dsn_read_layers(AppState* app);
void dsn_set_read_layers(ListHead* layers);
// the list set by dsn_set_read_layers, null when none
ListHead* dsn_read_layers_override();
