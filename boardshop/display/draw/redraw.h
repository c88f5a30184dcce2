// The full redraw of the view and the drawing of one layer: the per-redraw
// layer draw list and padstack display list, the layer passes (flashes,
// items, NC data) in a layer's own or the clear colours.
#pragma once

#include <cstdint>

#include "display/draw/flash_image.h"

struct Component;
struct CompPin;
struct LayerRec;
struct Padstack;
struct Via;

// One node of the layer draw list; the list is built by pushing at the head
// and reversed once, so it is drawn in the order of building.
struct LayerDrawNode {
    LayerDrawNode* next;
    LayerRec* layer;
    std::int32_t dark;      // 1 the layer's own colours; 0 clear, in the background colours
    std::int32_t has_data;  // 0: the layer is not drawn
};

// One padstack of the per-redraw display list: a via or padstack pin is
// flashed once per padstack where it can be, not on every layer.
struct PadstackShow {
    PadstackShow* next;
    Padstack* padstack;
    std::int32_t kind;  // 0 one D-code on every listed layer, 1 D-codes differ, 2 no D-code, 3 none listed
    LayerRec* first_layer;          // first listed layer with a D-code (kinds 2, 3: last listed layer with data)
    LayerRec* first_partner_layer;  // first listed layer whose partner has one
    std::int32_t dcode;             // first aperture-table index found; 0 for kinds 2, 3
    std::int32_t designator;        // 1: the designator cross is drawn
    std::int32_t half_w_px, half_h_px;
};

// The GDI objects of one layer pass, made in this order.
struct LayerObjects {
    plat::HPEN flash_pen;
    plat::HBRUSH flash_brush;
    plat::HPEN draw_pen;
    plat::HBRUSH draw_brush;
    std::int32_t draw_brush_stock;  // the stock hollow brush: not deleted
};

// ---- layer draw list and padstack display list -------------------------------------------
// composite colour out; nodes that cannot be made are left out
void draw_list_build(AppState* app, DrawCtx* ctx, plat::COLORREF* composite_colour, LayerDrawNode** out);
// build, reverse, note the Border layer, mark component layers, note the last layer with data
void draw_list_prepare(AppState* app, DrawCtx* ctx, plat::COLORREF* composite_colour, LayerDrawNode** out);
void draw_list_reverse(LayerDrawNode** list);
void draw_list_mark_components(AppState* app, DrawCtx* ctx, LayerDrawNode* list);
void draw_list_free(LayerDrawNode* list);
void pst_show_build(AppState* app, LayerDrawNode* list, PadstackShow** out, const ViewXform* xform, int designators);
PadstackShow* pst_show_find(Padstack* padstack, DrawCtx* ctx);
void pst_show_free(PadstackShow* list);
// the flash image table of a redraw; 0, or 2 without memory
int flash_table_build_view(AppState* app, FlashImage** out, DrawCtx* ctx, int allow_bitmaps);
// the NC tools' temporary display apertures are removed with the table
void flash_table_free_view(AppState* app, FlashImage* table);

// ---- layer drawing -----------------------------------------------------------------------------
void draw_layer_colours(AppState* app, LayerRec* layer, DrawCtx* ctx);
void draw_layer_clear_set(DrawCtx* ctx);
// the four objects from the context's flash and draw colours; deleted again
void layer_objects_make(DrawCtx* ctx, LayerObjects* objs);
void layer_objects_delete(LayerObjects* objs);
void draw_list_layers(AppState* app, DrawCtx* ctx, LayerDrawNode* list, FlashImage* table);
void draw_layer_own_colours(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
void draw_layer_clear_colours(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
void draw_layer_data(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table, const LayerObjects* objs);
void draw_layer_flashes(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
void draw_layer_items(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
// one via on layer L of a layer pass
void draw_layer_via(AppState* app, Via* via, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
// pins of a component on given layer G (its partner for a bottom-side one)
void draw_component_pins(AppState* app, Component* component, ListHead* pins, LayerRec* given, DrawCtx* ctx,
                         FlashImage* table);
// the component's graphics, refdes and device items on the layer (its partner
// for a bottom-side component)
void draw_component_layer(AppState* app, Component* component, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
// the outline of the component's placed box when it meets the view
void draw_component_box(AppState* app, Component* component, DrawCtx* ctx);
Placement cmp_placement(Component* component);
// Components and nets inside a drawing begun in a mode: each object in its
// own layers' colours (a colour mode's fixed colours override them).
struct NetRec;
void draw_component_obj(AppState* app, Component* component, DrawCtx* ctx, FlashImage* table);
void draw_cmp_pin(AppState* app, Component* component, CompPin* pin, DrawCtx* ctx, FlashImage* table);
void draw_cmp_outline(AppState* app, Component* component, DrawCtx* ctx);
void draw_net_obj(AppState* app, NetRec* net, DrawCtx* ctx, FlashImage* table);
// 1 for a component whose footprint is a merged design
int cmp_is_merged(Component* component);

// ---- full redraw -----------------------------------------------------------------------------------
int draw_design_view(AppState* app, int to_device);
void draw_part_outlines(AppState* app, DrawCtx* ctx, int pass);
void draw_part_centroids(AppState* app, DrawCtx* ctx);
void draw_oneup_border(AppState* app, DrawCtx* ctx, int mode);
