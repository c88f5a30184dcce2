// Polygon fill and item drawing of the display: design items, placed items
// of components and symbols, and item lists translated to a point.
#pragma once

#include <cstdint>
#include <vector>

#include "display/draw/flash_image.h"

struct Item;
struct Component;

// rings (1 + voids), points in all and points of the largest ring
void polygon_stats(Item* poly, int* rings, int* total, int* largest);
// 8 for a ring too small to show (fewer than 3 points, or a device box
// without width or height or at most one pixel both ways), else 7
int draw_ring_transform(const plat::POINT* points, int count);
// one ring translated, moved by the placement (null: none) and the context
// placement, clipped to the grown view while culling, transformed and
// appended to out; 8 when nothing of it shows (out unchanged)
int draw_ring_points(ListHead* ring, std::int32_t dx, std::int32_t dy, const Placement* placement,
                     std::int32_t grow, std::vector<plat::POINT>* out, DrawCtx* ctx);
void draw_fill_rings(AppState* app, const plat::POINT* points, const int* counts, int rings, int total,
                     DrawCtx* ctx);
void draw_fill_rings_count(AppState* app, const plat::POINT* points, const int* counts, int rings, DrawCtx* ctx);
void draw_polygon_item(AppState* app, Item* poly, std::int32_t dx, std::int32_t dy, DrawCtx* ctx);
void draw_polygon_fill_placed(AppState* app, Item* poly, std::int32_t dx, std::int32_t dy, const Placement* placement,
                              std::int32_t grow, DrawCtx* ctx);
void draw_polygon_view(AppState* app, Item* poly, DrawCtx* ctx, FlashImage* table);
void draw_polygon_placed(AppState* app, const Placement* placement, Item* poly, DrawCtx* ctx, FlashImage* table);

// Items.
int draw_circle_meets_box(std::int32_t x, std::int32_t y, std::int32_t r, const std::int32_t* box);
void draw_item_view(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_placed_item(AppState* app, const Placement* placement, Item* item, FlashImage* table, DrawCtx* ctx);
// an item of a component placed by the component (its layer as stored)
struct Component;
void draw_component_item(AppState* app, Component* component, Item* item, FlashImage* table, DrawCtx* ctx);
// a text item stroked through its font, each stroke drawn as an item
void draw_text_view(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_placed_text(AppState* app, const Placement* placement, Item* item, FlashImage* table, DrawCtx* ctx);
void draw_circle_item(std::int32_t width, std::int32_t cx, std::int32_t cy, std::int32_t r, DrawCtx* ctx);
// a line swept by a rectangular tool w x h; the placed form moves the
// vertices by the placement first
void draw_rect_tool_line(AppState* app, ListHead* vertices, std::int32_t w, std::int32_t h, DrawCtx* ctx);
void draw_placed_rect_tool_line(AppState* app, const Placement* placement, ListHead* vertices, std::int32_t w,
                                std::int32_t h, DrawCtx* ctx);
