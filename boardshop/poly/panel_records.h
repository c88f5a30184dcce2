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
struct SymbolInst;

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

// A layer a vent applies to, with the layer's label as it was when added.
struct VentLayer {
    VentLayer* prev;
    VentLayer* next;
    LayerRec* layer;
    char label[48];                       // "L%d:%s" of the layer
};
struct VentLayerList {
    VentLayer* first;
    VentLayer* last;
    std::int32_t count;
};
// One hatch line of a vent's pattern.
struct VentHatchLine {
    std::uint8_t enabled;                 // 1
    std::int32_t width;
    std::int32_t spacing;
    double angle;                         // degrees, kept within -0.001 .. 180.001
    std::int32_t aperture;                // aperture-table index, -1 none yet
};
// One dot row of a vent's pattern.
struct VentDotLine {
    std::uint8_t enabled;                 // 1
    std::int32_t shape;                   // aperture shape type, 1 round
    std::int32_t size;
    std::int32_t x_step;
    std::int32_t x_offset;
    std::int32_t aperture;                // aperture-table index, -1 none yet
};
// Marks a vent puts on the polygon Items of its filled area (their polygon
// flags word): every area polygon, patterned, drawn clear.
constexpr std::uint8_t kVentMarkArea = 1, kVentMarkPattern = 2, kVentMarkClear = 4;
// A venting of the panel's free area on some layers: dots, hatch lines or
// solid copper between the panel edge and the images, kept clear of the
// placed symbols; or only a frame along the edge ("galvanic").
struct PanelVent {
    PanelVent* prev;
    PanelVent* next;
    char name[80];                        // one word, at most 79 characters
    VentLayerList layers;                 // layers the vent applies to
    std::int32_t panel_offset;            // kept from the panel edge
    std::int32_t image_offset;            // kept from each image's outline
    std::int32_t symbol_offset;           // kept from each placed symbol's box
    std::int32_t galvanic_width;          // width of the galvanic frame
    std::int32_t pattern_offset_x, pattern_offset_y;  // the pattern's phase, never negative
    std::uint8_t galvanic;                // 1: only a frame along the panel edge
    std::uint8_t offset_pattern;          // 1: the phase comes from the pattern offset
    std::uint8_t outline;                 // 1: border and holes of a hatched vent stroked
    std::uint8_t no_partials;             // 1: dots rendered into panel Items on request
    std::int32_t polarity;                // 1: drawn clear
    std::int32_t pattern;                 // 0 solid, 1 dots, 2 hatch
    VentHatchLine hatch[3];
    ListHead* hatch_items;                // spare list of the hatch pattern
    VentDotLine dots[2];
    std::int32_t dot_y_step;              // between successive dot rows
    ListHead* dot_items;                  // spare list of the dot pattern
    ListHead* rendered_items;             // the vent's filled area, built once
    ListHead* outline_items;              // border strokes, rebuilt on demand
    ListHead* boundary;                   // board outline grown by the image offset
};
struct PanelVentList {
    PanelVent* first;
    PanelVent* last;
    std::int32_t count;
    std::int32_t counter;
};
// A placement rule for one library symbol on the panel: at an absolute
// location, or at offsets from the panel's edges or centre.
struct SymbolDef;
struct PanelSymbol {
    PanelSymbol* prev;
    PanelSymbol* next;
    std::int32_t id;                      // 0 until the list assigns one
    std::uint8_t absolute;                // 1: the offset is the location
    std::uint8_t placed;                  // 1: an instance exists for this rule
    std::uint8_t moved;                   // the next placement moves the instance
    std::int32_t horz_mode;               // 0 from the left, 1 centred, 2 from the right
    std::int32_t vert_mode;               // 0 from the bottom, 1 centred, 2 from the top
    std::int32_t offset_x, offset_y;
    std::int32_t loc_x, loc_y;            // where it was last placed
    double angle;                         // degrees
    SymbolDef* definition;
    SymbolInst* instance;                 // the placed instance, or null
    std::int32_t nc_rank;                 // 1: a secondary NC layer of its own
    LayerRec* nc_layer;                   // receives the symbol's drills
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
