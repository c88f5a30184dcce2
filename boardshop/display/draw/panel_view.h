// The panel view: the step list of a pass, one panel layer with its step
// images, and the layers of a panel redraw.
#pragma once

#include <cstdint>
#include <vector>

#include "display/draw/redraw.h"

struct AppState;
struct DrawCtx;
struct FlashImage;
struct LayerRec;
struct ListHead;
struct PanelModel;
struct StepImage;

// One step image in view: its placement offset and image number.
struct PanelStep {
    std::int32_t x, y;
    std::int32_t number;
    StepImage* image;
};
struct PanelStepList {
    std::vector<PanelStep> entries;
    std::int32_t max_w = 0, max_h = 0;  // largest image extents, world units
};
// every step image meeting the view box (all when the context does not cull)
void panel_step_list_build(AppState* app, DrawCtx* ctx, PanelStepList* out);
// the panel's own data on the layer: NC paths on an NC layer; else panel
// symbols, items and pads in the context's colours
void draw_panel_layer(AppState* app, DrawCtx* ctx, LayerRec* layer, FlashImage* table);
// the layer's data of every listed step image, through a moved transform
void draw_step_images_layer(AppState* app, DrawCtx* ctx, LayerRec* layer, FlashImage* table,
                            const LayerObjects* objects, const PanelStepList* steps);
// the listed layers with data, each in its own or the clear colours, with
// the images layer by layer when images_by_layer is set
void draw_panel_list_layers(AppState* app, DrawCtx* ctx, LayerDrawNode* list, FlashImage* table,
                            const PanelStepList* steps, int images_by_layer);
// One panel symbol as the panel layer draws it: its items, its generated
// fill items and its second item list; a negative symbol is the panel's area
// less its margin with the shapes cut out. Through the context's mask when
// it fills by mask, else straight onto the target in the current colours.
struct PanelSymbolDraw {
    ListHead* items;
    ListHead* items_b;
    ListHead* fill;
    int negative;
    std::int32_t margin;
};
void draw_panel_symbol(AppState* app, DrawCtx* ctx, FlashImage* table, PanelModel* panel, const PanelSymbolDraw* d);
// one step image in a mode: the circuit's layers through the image's
// placement, or its grey outline when circuit images are off
int draw_step_image_ref(AppState* app, StepImage* image, DrawCtx* ctx, FlashImage* table, int mode);
