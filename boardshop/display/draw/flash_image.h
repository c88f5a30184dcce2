// Flash images: one entry per aperture-table index decides once per pass how
// that aperture's flashes are drawn (bitmap, one pixel, outline items, not at
// all); the primitives stamp flashes and draw lines of a width through it.
#pragma once

#include <cstdint>
#include <vector>

#include "display/draw/draw_ctx.h"

struct Aperture;
struct ApertureTable;
struct Component;
struct DrawAttr;
struct ListHead;
struct PadNode;

enum FlashState : std::int32_t {
    kFlashUndecided = 0,
    kFlashBitmap = 1,
    kFlashPixel = 2,
    kFlashOutline = 3,
    kFlashNone = 4,
};

struct FlashImage {
    std::int32_t index;             // aperture-table index; -1 ends the table
    std::int32_t state;             // FlashState
    std::int32_t image_w, image_h;  // pixels, with a one-pixel margin all round
    std::int32_t line_width;        // database units: the width of lines drawn with it
    std::int32_t line_width_px;
    std::int32_t origin_x, origin_y;        // where the aperture goes in the image, database units from its lower left
    std::int32_t offset_x, offset_y;        // from the flash position to the corners that place the image
    std::int32_t origin_px_x, origin_px_y;  // the origin in pixels
    Aperture* aperture;
    std::int32_t cull_box[4];  // view box grown so that a flash inside may touch the view
    plat::HBITMAP bitmap;      // state 1: owned by the aperture's display cache
};

// Placement of a component or symbol instance: points are mirrored, turned
// about the origin, then moved by the offset.
struct Placement {
    std::int32_t dx, dy;
    std::int32_t ox, oy;
    double angle;        // degrees
    std::int32_t mirror;  // 1 negates y about the origin, 2 x
};
void placement_apply(const Placement* p, std::int32_t* x, std::int32_t* y);

// The table of a pass: one undecided entry per defined index (outline items
// for every entry when bitmaps are not allowed), ended by the terminator.
// null without memory. flash_table_free frees the array only.
FlashImage* flash_table_build(ApertureTable* table, DrawCtx* ctx, int allow_bitmaps);
void flash_table_free(FlashImage* table);
FlashImage* flash_image_find(FlashImage* table, int index);

void flash_image_size(Aperture* aperture, FlashImage* entry, const ViewXform* xform, const DrawCtx* ctx);
void flash_image_decide(AppState* app, FlashImage* entry, DrawCtx* ctx);
int flash_image_wants_bitmap(const FlashImage* entry, const DrawCtx* ctx);
plat::HBITMAP flash_bitmap_make(Aperture* aperture, DrawCtx* ctx);

void draw_flash_image(AppState* app, std::int32_t x, std::int32_t y, FlashImage* entry, DrawCtx* ctx);
// Flash stamps of one image waiting to be transferred together: while a
// context holds such a queue, draw_flash_image puts its bitmap stamps into
// it and draws whatever else it draws only after the waiting stamps.
struct FlashStamps {
    static constexpr int kMax = 1 << 18;
    FlashImage* image = nullptr;
    int count = 0;
    plat::POINT at[kMax];
};
// The waiting stamps drawn, in the order they came.
void draw_flash_stamps_flush(DrawCtx* ctx);
// The flashes of a layer's registered pads from the reference node on, in
// order, as draw_dcode_flash_at draws each (removed pads left out; stops
// when the drawing is aborted).
struct RefNode;
void draw_pad_ref_flashes(AppState* app, RefNode* first, DrawCtx* ctx, FlashImage* table);
// Every pad through draw_dcode_flash_at, flash by flash (on), for tests
// comparing the two roads; gives the setting before.
bool draw_pad_flashes_general(bool on);
void draw_flash_culled(AppState* app, std::int32_t x, std::int32_t y, FlashImage* entry, DrawCtx* ctx);
void draw_aperture_outline(std::int32_t x, std::int32_t y, Aperture* aperture, DrawCtx* ctx);
int draw_dcode_flash_at(AppState* app, int index, std::int32_t x, std::int32_t y, const Placement* placement,
                        DrawCtx* ctx, FlashImage* table);
int draw_flash_at(AppState* app, int index, std::int32_t x, std::int32_t y, DrawCtx* ctx, FlashImage* table);
// a component's pad flashed at its location placed by the component
struct Component;
struct PadNode;
int draw_component_pad_flash(AppState* app, Component* component, PadNode* pad, DrawCtx* ctx, FlashImage* table);
// the flash brush of a run of flashes (none in fill mode 1, where the
// selected brush is used)
void draw_flash_brush_new(DrawCtx* ctx, plat::COLORREF colour);
void draw_flash_brush_free(DrawCtx* ctx);

// Lines of a width and the vertex lists that carry them.
void draw_line_attr(AppState* app, const DrawAttr* attr, ListHead* vertices, DrawCtx* ctx, FlashImage* table,
                    int arrows);
// Item lists translated by (dx, dy): outlines of apertures and custom
// geometry; only fixed-width items are drawn.
void draw_item_list_offset(ListHead* items, std::int32_t dx, std::int32_t dy, int flag, DrawCtx* ctx);
