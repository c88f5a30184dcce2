// The panel model's records: the one PanelModel of the run, its panel and
// step-array parameters, the step-and-repeat images and their list, and the
// vents. Kept apart from poly.h so that code which only calls the panel
// functions does not see the layouts.
#pragma once

#include <cstdint>

#include "model/model.h"

struct AppState;
struct Design;
struct LayerRec;
struct PanelSymbol;

// The panel's size and borders and the step-array parameters. Lengths in
// database units (2 nm); a box is {left, top, right, bottom}.
struct PanelParams {
    std::int32_t reserved;                // 2; not saved
    std::int32_t width, height;           // "PANELDIMENSION"
    std::int32_t border;                  // all four sides while borders_differ is clear
    std::uint8_t borders_differ;
    std::int32_t border_left, border_right, border_top, border_bottom;
    std::int32_t min_spacing_x, min_spacing_y;  // "MINIMAGESPACING"; saved, not used
    std::uint8_t manual;                  // auto-calculation off
    std::int32_t rotation;                // quarter turns 0..3, counter-clockwise
    std::int32_t spacing_x, spacing_y;    // gap with use_space_between, else the pitch
    std::uint8_t use_space_between;
    double copies_x_exact, copies_y_exact;  // fractional counts of the last calculation
    std::int32_t copies_x, copies_y;      // "IMAGECOPIES"
    std::uint8_t compute_copies;          // 1: counts from spacing; 0: spacing from counts
    std::uint8_t setup_done;              // "PESETUPDONE"
    std::uint8_t defaults_done;           // "PEDEFAULTDONE"
    Box image_box;                        // extents of the design data
    std::int32_t image_w, image_h;
    Box outline_box;                      // the board outline's extents, else the image box
    std::int32_t outline_w, outline_h;    // the image size used for stepping
};

// One placed copy of the design: its data moved so that the design's anchor
// lands on (loc_x, loc_y), then turned by the angle about that point. No
// design data is copied; consumers map it through the transform.
struct StepImage {
    AppState* state;
    StepImage* prev;
    StepImage* next;
    std::int32_t id;                      // 0 until a list assigns one
    Design* design;                       // the design repeated
    std::int32_t loc_x, loc_y;            // "IMAGELOC"
    double angle;                         // degrees, counter-clockwise
    std::int32_t mirror;                  // saved and read back, never applied
    Box box;                              // the design data's extents, design coordinates
    Box placed_box;                       // box mapped onto the panel
    Box outline_box;                      // the board outline's extents, else box
    Box placed_outline_box;
    std::uint8_t highlighted;
    ListHead* display_items;              // outline and id label, unplaced; built on demand
    ListHead* placed_display_items;       // display_items mapped; rebuilt on demand
    Matrix3 transform;                    // design coordinates to panel coordinates
};

// The image list. head.first/last are StepImage pointers; the head comes
// first so that the list and its head convert into each other (the journal
// and the walkers hold the head).
struct StepImageList {
    ListHead head;
    AppState* owner;                      // journal owner; null: not journalled
    std::int32_t next_id;                 // starts at 1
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
struct PanelSymbolList {
    PanelSymbol* first;
    PanelSymbol* last;
    std::int32_t count;
    std::int32_t next_id;                 // starts at 1
};

// The Panel editor's model: one per run, made with the application state.
struct PanelModel {
    AppState* state;
    ListHead* items;                      // the panel's own drawing (Items)
    PanelSymbolList symbols;
    ListHead* attributes;                 // AttrRec
    ListHead* pads;                       // the panel's own flashes (PadNode)
    ListHead* notes;                      // the panel's design notes
    StepImageList images;
    PanelParams* params;                  // owned
    PanelVentList vents;
    ListHead* symbol_insts;               // symbol instances placed on the panel
    ListHead* align_pins;                 // AlignPin, saved as marker points
    PanelSymbol* current_symbol;          // target of the symbol macro commands
    PanelVent* current_vent;              // target of the vent macro commands
    std::uint8_t images_changed;          // read and cleared by pnl_images_changed_take
    std::uint8_t bitblt_images;           // "BitBlt_StepImages"
};
