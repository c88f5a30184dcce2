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
// 1 when a library file names a footprint graphic's layer of this type by
// its type ("FPLAYERTYPE"), 0 when by its number ("FPLAYERID")
int dsn_layer_written_by_type(int type);

// Mill drawings of older files (lines, arcs and circles on Mill layers)
// turned into NC paths while one graphic section is read; the state lasts
// for that section.
struct NcPath;
struct DsnMillConvert {
    ListHead* nc_data;      // a footprint's NC data: where converted lines go; null elsewhere
    NcPath* last;           // the route the next converted record may continue
    LayerRec* last_layer;   // its layer
    int circles;            // a circle was converted
};
// 1 for a layer of type Mill
int dsn_mill_layer(LayerRec* layer);
// A line continues the last route when it starts at its end (or at the start
// of a one-arc route, which is turned round), else starts a mill path in
// the footprint's NC data or the layer's paths; arcs the same, joined at
// either end, new ones always in the layer's paths; a circle becomes a mill
// circle cutting inside. The tool is the path's tool reference; 0 when
// nothing could be made.
int dsn_mill_line(AppState* app, DsnMillConvert* c, LayerRec* layer, int tool, ListHead* vertices, int sr);
int dsn_mill_arc(AppState* app, DsnMillConvert* c, LayerRec* layer, int tool, std::int32_t cx, std::int32_t cy,
                 std::int32_t radius, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, int sr);
int dsn_mill_circle(AppState* app, DsnMillConvert* c, LayerRec* layer, int tool, std::int32_t cx, std::int32_t cy,
                    std::int32_t radius, int sr);
// At the section's end, when circles were converted: mill paths of a
// circle's tool that end within 1 mil of its rim are lead lines; a lead from
// outside makes the circle cut outside; the leads are deleted. 1 when the
// pass ran.
int dsn_mill_finish(AppState* app, DsnMillConvert* c, ListHead* layers);
