// The job's matrix/matrix file: its steps (columns) and layers (rows), the
// layer types and how a row becomes a design layer and back.
#pragma once

#include <cstdint>

#include "odb/odb_block.h"

struct AppState;
struct Composite;
struct CompositeLayer;
struct LayerRec;
struct OdbLayerMapEntry;

enum OdbLayerType {
    kOdbComponent = 0, kOdbDocument, kOdbDrill, kOdbMixed, kOdbPowerGround, kOdbRout, kOdbSignal,
    kOdbSilkScreen, kOdbSolderMask, kOdbSolderPaste,
};

class OdbMatrixStep : public OdbCloneable<OdbMatrixStep, OdbBlockRecord> {
public:
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    // COL and NAME
    const int* RequiredKeys() const override;
    std::int16_t col = 0;
    OdbName name;
};

class OdbMatrixLayer : public OdbCloneable<OdbMatrixLayer, OdbBlockRecord> {
public:
    OdbMatrixLayer() = default;
    // the export form: context BOARD, type DOCUMENT, the name lower-cased
    OdbMatrixLayer(int row, const char* name, bool negative, Composite* composite, LayerRec* design_layer);
    // the component-layer form: type COMPONENT
    OdbMatrixLayer(int row, const char* name);
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    // ROW, CONTEXT, TYPE, NAME and POLARITY; the layer span and old name may be left out
    const int* RequiredKeys() const override;
    void set_name(const char* text);

    std::int16_t row = 0;
    std::uint8_t board = 1;  // CONTEXT: 1 BOARD, 0 MISC
    std::int32_t type = kOdbDocument;
    OdbName name;
    std::uint8_t negative = 0;
    OdbName start_name, end_name, old_name;
    OdbLayerMapEntry* mapping = nullptr;  // not owned
    OdbRecord* tools = nullptr;           // the layer's drill tools file, not owned
    Composite* composite = nullptr;       // export: the design composite the row stands for
    LayerRec* design_layer = nullptr;     // export: the design layer; import: the layer made for the row
};

class OdbMatrixFile : public OdbCloneable<OdbMatrixFile, OdbBlockRoot> {
public:
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) override;
    OdbRecordList steps, layers;
};

int is_top_components(const OdbMatrixLayer* row);
// sets the row's type (and for planes its polarity) from a design layer type
void type_from_design(OdbMatrixLayer* row, int design_type);
// the design layer type a row becomes; top_side carries across the rows
int odb_design_type(const OdbMatrixLayer* row, bool* top_side);
// The design layers a row stands for on export: its composite's layers in
// composite order, each with its clear flag, or its single design layer.
class OdbRowLayerIter {
public:
    OdbRowLayerIter(AppState* app, const OdbMatrixLayer* row) : app_(app), row_(row) {}
    // the next layer, null after the last
    LayerRec* Next(bool* clear);

private:
    AppState* app_;
    const OdbMatrixLayer* row_;
    CompositeLayer* entry_ = nullptr;
    bool started_ = false;
};
// 1 when the design layer is the row's own or one of its composite's
int maps_to(AppState* app, const OdbMatrixLayer* row, const LayerRec* layer);
// 1 when the row's layer (or its composite's first) is copper: Top,
// Internal, a plane or Bottom; also when it has none
int is_copper_like(AppState* app, const OdbMatrixLayer* row);
// Makes a row's design layer through the layer mapping (rows that have one
// and COMPONENT rows are left alone); supplied by the layer translators.
using OdbMapRow = int (*)(void* context, OdbMatrixLayer* row);
// The outer layers after mapping: the first signal row becomes Top, the
// last Bottom, component rows take the mapping of their outer layer, and
// the two outer layers are made mirror partners.
void assign_outer_layers(OdbMatrixFile* matrix, OdbMapRow map_row, void* context);
