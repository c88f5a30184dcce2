// Which design layer receives the data of each matrix row: one free layer
// per row, named after it; a row whose features switch between dark and
// clear spreads over several layers joined in a composite.
#pragma once

#include <cstdint>

#include "odb/odb_matrix.h"

struct AppState;
struct ListHead;
class OdbErrorLog;

constexpr int kOdbDark = 1;
constexpr int kOdbClear = -1;

struct OdbLayerMapEntry : public OdbNode {
    OdbMatrixLayer* row = nullptr;
    OdbName row_name;
    LayerRec* current = nullptr;      // receives the next feature
    std::int32_t current_polarity = kOdbDark;
    std::int32_t composite = -1;      // -1 until the row needs one
    std::int32_t members = 0;         // members added to the composite
    LayerRec* layer = nullptr;        // the row's layer, later the last one added
    std::int32_t layer_polarity = kOdbDark;
    std::uint8_t drill = 0, rout = 0;
    LayerRec* row_layer = nullptr;    // the layer made for the row
};

class OdbLayerMapList : public OdbNode {
public:
    // binds the design (its current layer list) and starts the free-layer
    // search at its first layer
    void bind(AppState* app);
    // The row's design layer (rows without a name and COMPONENT rows get
    // none): a free layer named after the row, unique among the layer
    // names, of the row's design type. 0 when no layer could be had.
    int make_layer(OdbMatrixLayer* row);
    // before a file of the row is converted: its first layer, dark
    void begin(OdbLayerMapEntry* entry);
    // the layer for a feature of polarity p (kOdbDark or kOdbClear): a
    // change of polarity adds a layer to the row's composite
    LayerRec* layer_for(OdbLayerMapEntry* entry, int polarity);
    bool uses(const OdbLayerMapEntry* entry, const LayerRec* layer) const;
    // the matrix's row mapper (assign_outer_layers)
    static int map_row(void* list, OdbMatrixLayer* row);

    AppState* app = nullptr;
    LayerRec* search = nullptr;
    std::uint8_t top_side = 0;  // set by the first copper row: later silk, mask, paste rows are the bottom's
    OdbRecordList entries;  // OdbLayerMapEntry

private:
    LayerRec* free_layer();
    bool used_by_any(const LayerRec* layer) const;
    int add_member(OdbLayerMapEntry* entry, bool first);
};

// the lowest composite number no composite with members uses
int odb_next_free_composite(AppState* app);
