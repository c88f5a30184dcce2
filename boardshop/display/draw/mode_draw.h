// Drawing in a mode and the rubber bands, boxes and marks of commands.
#pragma once

#include <cstdint>

#include "display/draw/poly_fill.h"

struct DrawAttr;
struct Item;
struct LayerRec;

// An open mode drawing, for callers drawing several objects between one
// begin and one end.
struct DrawModeHandle {
    DrawCtx* ctx;
    FlashImage* table;
    plat::HGDIOBJ prev_pen;
    plat::HGDIOBJ prev_brush;
    int del_flags;  // 1 the selected pen, 2 the brush were made by the begin
};

// Begins a drawing in the mode on the program-wide context: its colours,
// raster operation, drag placement, pen and brush; the flash table with
// bitmaps only on the screen, unrotated, outside the exclusive-or modes.
DrawCtx* draw_mode_begin(AppState* app, int mode, int to_device, FlashImage** table, plat::HGDIOBJ* prev_pen,
                         plat::HGDIOBJ* prev_brush, int* del_flags);
// the same on the screen (no output device)
inline DrawCtx* draw_mode_begin_screen(AppState* app, int mode, FlashImage** table, plat::HGDIOBJ* prev_pen,
                                       plat::HGDIOBJ* prev_brush, int* del_flags)
{
    return draw_mode_begin(app, mode, 0, table, prev_pen, prev_brush, del_flags);
}
void draw_mode_end(AppState* app, DrawCtx* ctx, FlashImage* table, plat::HGDIOBJ prev_pen, plat::HGDIOBJ prev_brush,
                   int del_flags);
// A run of drawings in one mode on the screen, each drawing what a drawing
// of its own would draw while nothing changes the apertures, the view or
// the settings between: they share one flash table, and one context with
// its pens and brushes, which each drawing after the first starts from as
// a fresh begin leaves it (the context, its transform, and the device's
// pen, brush, raster operation and fill mode put back).
struct DrawModeRun {
    int mode;
    DrawCtx* ctx;
    FlashImage* table;
    plat::HGDIOBJ prev_pen, prev_brush;
    int del_flags;
    // the flash table is built when first asked for (else null), with
    // bitmaps or not as the begin allowed
    bool table_due;
    int table_bitmaps;
    // the context as a begin with the table leaves it, and what that begin
    // selected (kept once the second drawing has begun)
    bool kept;
    DrawCtx start;
    ViewXform start_xform;
    StepDrawState start_step;
    plat::HGDIOBJ start_pen, start_brush;
    int start_rop2;
};
// the first drawing: the context, the flash table built (or, asked so,
// built by the first draw_mode_run_table)
DrawCtx* draw_mode_run_begin(AppState* app, int mode, DrawModeRun* run, bool table_when_asked = false);
// the run's flash table, built on the context as the begin left it
FlashImage* draw_mode_run_table(AppState* app, DrawModeRun* run);
// the next drawing, the one before ended
DrawCtx* draw_mode_run_next(AppState* app, DrawModeRun* run);
// the last drawing ended, the table freed
void draw_mode_run_end(AppState* app, DrawModeRun* run);
// The extents of violations' marker copies, as drc_violation_end_box
// gives them, for drawings over which the apertures do not change: a pad's
// is its point grown by its aperture, each aperture's growth asked once.
struct DrcViolationEnd;
class ViolEndBoxes {
  public:
    explicit ViolEndBoxes(AppState* app) : app_(app) {}
    // false for an end without extents
    bool box(const DrcViolationEnd& end, Box* out);

  private:
    struct Growth {
        bool known;
        std::int32_t dcode;
        std::int32_t by[4];  // added to a pad's point: min x, max y, max x, min y
    };
    AppState* app_;
    Growth grown_[16] = {};
};
// 0, or 1 when there is no memory for the handle (nothing begun)
int draw_mode_open(AppState* app, int mode, DrawModeHandle** out);
void draw_mode_close(AppState* app, DrawModeHandle* handle);

// The platform's indicator of new key and button input: cleared, and set
// since the last clear.
void draw_input_indicator_clear(AppState* app);
int draw_input_indicator_set(AppState* app);

// 1 when the layer is not switched off, or the context draws every layer
int draw_layer_drawable(const LayerRec* layer, const DrawCtx* ctx);
void draw_item_obj(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
struct PadNode;
struct Padstack;
struct Via;
struct Component;
struct ListHead;
// a polygon's void stroked as a line with the polygon's attributes, when
// the polygon's layer is drawable
void draw_void_obj(AppState* app, Item* polygon, Item* hole, DrawCtx* ctx, FlashImage* table);
// a pad's flash when its layer's flashes are drawable; the second form
// without that test, for callers that have chosen the layer
void draw_pad_obj(AppState* app, PadNode* pad, DrawCtx* ctx, FlashImage* table);
void draw_pad_on_layer(AppState* app, PadNode* pad, DrawCtx* ctx, FlashImage* table);
// every pad of a list; the pads of a list that lie on the layer
void draw_pad_list(AppState* app, ListHead* pads, DrawCtx* ctx, FlashImage* table);
void draw_pads_on_layer(AppState* app, ListHead* pads, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
void draw_via_obj(AppState* app, Via* via, DrawCtx* ctx, FlashImage* table);
// the via and every via after it by the next link
void draw_via_list(AppState* app, Via* first, DrawCtx* ctx, FlashImage* table);
// an item of a component placed with it, on the partner layer for a
// bottom-side component, when that layer's draws are drawable; every item
// of a list of the component
void draw_cmp_item(AppState* app, Component* component, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_cmp_item_list(AppState* app, Component* component, ListHead* items, DrawCtx* ctx, FlashImage* table);
// every drawable layer entry's flash (the first only in the exclusive-or
// modes), on the partner layers when asked; the designator cross when the
// context shows padstack designators and the flash is 8 pixels or more
// both ways; the marker of a padstack without aperture when nothing drew
void draw_padstack_flashes(AppState* app, std::int32_t x, std::int32_t y, Padstack* ps, int partner, DrawCtx* ctx,
                           FlashImage* table);

// Exclusive-or drawing straight on the main window.
struct XorState {
    ViewXform xform;
    GdiCache cache;
    plat::HGDIOBJ prev_pen;
    int prev_rop;
};
void xor_begin(AppState* app, XorState* x);
void xor_end(AppState* app, XorState* x);
void xor_line(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void xor_rect(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void xor_cross_mark(AppState* app, std::int32_t x, std::int32_t y);
// the tooling mark of an alignment pin: an X of half the pin's pixel size
// (kind 4 pins only; others a one-pixel X) in the foreground colour
void xor_tooling_mark(AppState* app, std::int32_t x, std::int32_t y, int kind, std::int32_t size);
// the corners of an octagon of the size about a point (world units): half
// the size out along the axes, the corners cut by 1 - 1/sqrt 2 of the size
void draw_octagon_points(std::int32_t x, std::int32_t y, std::int32_t size, DbPoint* out);
// the octagon filled with the window's current brush, by exclusive-or
void xor_octagon(AppState* app, std::int32_t x, std::int32_t y, std::int32_t size);
// two strokes back from the tip towards the tail, length pixels along it and
// half that to either side; nothing when the tip is outside the window
void xor_arrow_head(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int length);

// Device corners of two world points through the transform: first the
// lower-left (smaller x, larger device y), second the upper-right. The box
// form takes {min x, max y, max x, min y} and gives {left, bottom, right,
// top}.
void dev_rect_of_points(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, plat::POINT* first,
                        plat::POINT* second, const ViewXform* xform);
void dev_box(const std::int32_t* box, std::int32_t* out, const ViewXform* xform);
// A device segment, clipped to the window box grown by grow pixels while
// culling.
void dev_segment(const plat::POINT* first, const plat::POINT* second, int grow, DrawCtx* ctx);
// Rubber segment and box in a mode (2 and 8 exclusive-or on the window).
int draw_rubber_segment(AppState* app, const DrawAttr* attr, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, int mode);
// the same with the four attribute words given one by one
int draw_rubber_segment_attr(AppState* app, LayerRec* layer, std::int32_t dcode, std::int32_t flags,
                             std::int32_t width, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             int mode);
int draw_box_attr(AppState* app, const DrawAttr* attr, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2, int mode);

// Typed item references drawn in a mode.
struct ItemRef;
struct ListHead;
struct NcPath;
struct NcLoc;
// the view box grown by the corners taken back through the inverse of the
// session's drag placement, the window box made its device box
void draw_view_widen_for_drag(AppState* app, DrawCtx* ctx);
// a polygon item's outline and its voids' outlines in its layer's draw colour
void draw_polygon_outline_ref(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
// one reference by its kind in a begun drawing; unknown kinds draw nothing
void draw_ref_dispatch(AppState* app, const ItemRef* ref, DrawCtx* ctx, FlashImage* table);
// the annotation of one location of an NC path in a begun drawing
void draw_nc_vertex_obj(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc, DrawCtx* ctx, FlashImage* table);
// every reference of a list (nothing for an empty list or with graphics off);
// one reference in a drawing of its own; one through an open handle
int draw_ref_list(AppState* app, ListHead* list, int mode);
int draw_ref(AppState* app, ItemRef* ref, int mode);
int draw_mode_ref(AppState* app, ItemRef* ref, DrawModeHandle* handle);
// Single objects, each in a drawing of its own in the mode.
struct VertexNode;
struct CompPin;
struct Component;
struct SymbolInst;
int draw_item_plain(AppState* app, Item* item, int mode);
int draw_polyline_current(AppState* app, ListHead* vertices, int mode);
// the item's stroke through the vertex before, the vertex and the one after
int draw_vertex_run(AppState* app, Item* item, VertexNode* vertex, int mode);
// the runs of marked vertices of a line or polygon
int draw_line_runs(AppState* app, Item* item, int mode);
int draw_via_mode(AppState* app, Via* via, int mode);
int draw_fp_pin_mode(AppState* app, CompPin* pin, int mode);
int draw_cmp_pin_mode(AppState* app, Component* component, CompPin* pin, int mode);
int draw_cmp_item_mode(AppState* app, Component* component, Item* item, int mode);
// NC paths, symbol instances and the one-up border draw nothing with
// graphics off
int draw_nc_path(AppState* app, LayerRec* layer, NcPath* path, int mode);
int draw_nc_vertex_mode(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc, int mode);
int draw_nc_layer_mode(AppState* app, LayerRec* layer, int mode);
int draw_nc_layers_mode(AppState* app, int mode);
int draw_symbol_instance_mode(AppState* app, SymbolInst* instance, int mode);
int draw_oneup_border_mode(AppState* app, int mode);
// a box outline with a one-pixel pen of the context's grey
int draw_grey_box_mode(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                       int mode);
// every object drawn with the aperture of the table index, on the displayed
// layers, found by the pick engine; nothing with graphics off
int draw_dcode_items(AppState* app, int index, int mode);
// Simple apertures (Round, Square, Rectangle, Oblong, unrotated) filled
// straight onto the main window: a one-pixel pen and a solid brush of the
// colour, by exclusive-or while "Transparency" is on.
int draw_aperture_is_simple(Aperture* aperture);
int draw_simple_aperture_filled(AppState* app, Aperture* aperture, std::int32_t x, std::int32_t y,
                                plat::COLORREF colour);
