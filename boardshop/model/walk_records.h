// The layer item index node and the cursors of the item, flash, padstack and
// NC hit walks. Private to model/; other subsystems hold the cursors by
// pointer and read elements through the walk operations of model.h.
#pragma once

#include <cstdint>

#include "frame/frame.h"
#include "model/records.h"

struct PanelModel;
struct PanelVent;
struct StepImage;
struct SymbolInst;
using SymInst = SymbolInst;

// One node of a layer's item index; the first node of every index is a
// sentinel that names no Item.
struct LayerIndexNode {
    Item* item;
    void* owner;  // the record whose Item list holds the Item; 0 the design's
    LayerIndexNode* next;
};

// A node of a walk's partner list: a layer whose mirror partner is the
// walked layer.
struct WalkPartner {
    LayerRec* layer;
    WalkPartner* next;
};

struct ItemWalk {
    int phase;           // 0..6; 5 finished
    int list_selector;   // component lists: 0 refdes, 1 device, 2 graphics
    LayerRec* layer;
    WalkPartner* partners;
    int mirror;          // mirror code of the current component
    WalkDesc saved;      // the element being repeated per step image
    ListHead* images;    // step images; null when not repeating
    StepImage* image;    // current step image
    int repeat_once;
    int skip_symbols;
    void* symbol;        // current panel symbol entry
    SymInst* instance;   // current symbol instance
    ListHead* panel_items;
    LayerIndexNode* node;
    Component* component;
    Item* item;
    Item* fill_item;     // current fill line or void
    PadNode* fill_pad;
    VertexNode* vertex;
    Box window;          // box-limited walk; used when windowed is set
    int windowed;
    int symbol_list;     // panel symbol: 0 layout list, 1 second list
    PanelVent* vent;     // current vent (phase 6)
    int vent_list;       // vent: 0 its Items, 1 its derived lines
    int pending;         // 1 while the saved element goes through the images
    int started;         // the current phase has begun
};

struct FlashWalk {
    int phase;  // 0..7; 7 finished
    LayerRec* layer;
    ListHead* panel_pads;
    WalkPartner* partner;  // current partner node
    WalkPartner* partners;
    ListHead* images;
    StepImage* image;
    int repeat_once;
    WalkFlash saved;
    int pending;
    Box window;
    int windowed;
    void* record;      // current pad, via, component or instance
    void* sub_record;  // current pin, pad, net or definition pad
    void* owner;       // current net (phase 4) or component (phases 5, 6)
};

struct FlashAllWalk {
    int state;  // 0 flash phase, 1 fill-pad phase
    LayerRec* layer;
    int form;   // 0 design, 1 panel, 2 steps, 3 one step
    FlashWalk* flash;
    ItemWalk* items;
    WalkDesc desc;
    PadNode* fill_pad;
};

struct PadstackWalk {
    int phase;  // 0..3
    ListHead* images;
    StepImage* image;
    int repeat_once;
    WalkPadstack saved;
    int pending;
    Via* via;
    Component* component;
    NetRec* net;
    CompPin* pin;
};

struct NcHitWalk {
    int phase;  // 0..3
    LayerRec* layer;
    StepImage* image;
    SymInst* instance;
    void* entry;       // the instance's per-layer NC entry
    NcPath* temp_path; // the copy of a path made for the current step image
    NcPath* path;
    NcLoc* loc;
};

// Internal helpers shared by the walk files.
WalkPartner* walk_partners_build(AppState* app, LayerRec* layer, int* ok);
void walk_partners_free(WalkPartner* list);
int walk_partners_has(WalkPartner* list, LayerRec* layer);
DbPoint walk_xform_point(const EditTransform* t, DbPoint p);
void walk_component_xform(Component* c, EditTransform* out);
