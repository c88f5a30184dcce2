// Records and operations of the 1-bit raster engine: the bitmap of a window
// of the design, span rows of stamps (an aperture's footprint or a polygon
// scanned once), run lists, the rendering context and the region queue.
// Private to poly/ and its tests; other subsystems reach the engine through
// poly/poly.h.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"
#include "poly/poly.h"

struct Aperture;
struct AppState;
struct LayerRec;
struct Padstack;

constexpr std::uint32_t kRasterMagic = 0xDEADBEEFu;

// one run of dark pixels of a stamp row, columns relative to the stamp; a
// node may be shared by several rows (mirror rows, the rows of a rectangle)
struct SpanNode {
    SpanNode* next;
    std::int32_t first;
    std::int32_t last;
};

struct RasterStamp {
    RasterStamp* next;         // link in a stamp list (a cache or a layer's polygons)
    int single_pixel;          // 1: paints the placement pixel only, no rows
    int column_offset;         // column 0 relative to the pixel it is placed on
    int row_offset;            // row 0 likewise
    std::int32_t x_offset;     // column 0 from a placement point (units): -(W / 2)
    std::int32_t y_offset;
    Aperture* aperture;        // the aperture it was made from (null for a polygon)
    std::int32_t w, h;         // nominal size (units)
    int reference;             // 0
    Box box;                   // extent relative to the placement point (units)
    int pixel_width;
    int pixel_height;          // rows 0 .. pixel_height may hold spans
    SpanNode** rows;
    std::int32_t pixel;        // the pixel size it was made for
    AppState* state;           // whose temporary apertures its builders may use
};

struct RasterBitmap {
    std::uint32_t magic;       // kRasterMagic
    std::int32_t minx;         // centre of pixel column 0 (units)
    std::int32_t maxy;         // centre of the top row
    std::int32_t maxx;         // centre of the last column
    std::int32_t miny;         // centre of pixel row 0
    std::int32_t width;        // pixels a row, odd
    std::int32_t height;       // rows, odd
    std::int32_t bytes_per_row;
    std::int32_t span_x;       // width x pixel size
    std::int32_t span_y;
    std::int32_t half_x;       // (width / 2) x pixel size
    std::int32_t half_y;
    std::int32_t pixel;        // pixel size in units (12,700 is 1 mil)
    std::uint8_t** rows;       // row 0 is the bottom of the window
    std::uint8_t* buffer;      // height x bytes_per_row + 4 bytes
    std::uint32_t buffer_bytes;
    RasterStamp* flash_stamps; // the tile drawing's aperture stamps for this pixel size
};

// RunNode, one run of a run-length encoded row or column, is declared in
// poly/poly.h with the line readers.

// The rendering context every drawing operation takes: the bitmap, the stamp
// cache of the operation (freed at its end), the polarity and, for item
// lists, an offset added to every coordinate. pixel is the size stamps are
// made for (the bitmap's when there is one).
struct RasterCtx {
    AppState* state;
    RasterBitmap* bitmap;
    RasterStamp** cache;
    int polarity;
    std::int32_t dx, dy;
    std::int32_t pixel;
};

// results of the drawing operations
constexpr int kRstOk = 0;
constexpr int kRstNoMemory = 2;

// rounding division of a distance by the pixel size, half away from zero
inline std::int64_t rst_rdiv(std::int64_t p, std::int64_t v)
{
    return v >= 0 ? (v + p / 2) / p : (v - p / 2) / p;
}

// ---- bitmaps ----
int rst_bitmap_create(RasterBitmap** out, std::int32_t pixel, std::int32_t w, std::int32_t h);
int rst_bitmap_create_square(RasterBitmap** out, std::int32_t pixel, std::int32_t size);
// a cleared bitmap of exactly these pixel counts (window fields 0); sizes in
// 64 bits, 2 when they cannot be held or memory runs out
int rst_bitmap_alloc(RasterBitmap** out, std::int64_t width, std::int64_t height, std::int32_t pixel);
int rst_bitmap_clone_empty(RasterBitmap** out, const RasterBitmap* model);
// the model's window with a margin; rect gets {left, top, right, bottom} in
// pixels of the model's window inside the new bitmap
int rst_bitmap_create_margin(RasterBitmap** out, const RasterBitmap* model, std::int32_t margin, Box* rect);
void rst_bitmap_centre(RasterBitmap* b, std::int32_t cx, std::int32_t cy);
int rst_bitmap_set_origin(RasterBitmap* b, std::int32_t minx, std::int32_t miny);
int rst_bitmap_next_tile(RasterBitmap* b, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t overlap);
void rst_clear_bitmap(RasterBitmap* b);
void rst_bitmap_fill(RasterBitmap* b);
int rst_bitmap_is_valid(const RasterBitmap* b);
int rst_same_size(const RasterBitmap* a, const RasterBitmap* b);
int rst_copy(RasterBitmap* dst, const RasterBitmap* src);
int rst_xor(RasterBitmap* a, const RasterBitmap* b);
int rst_and(RasterBitmap* a, const RasterBitmap* b);
int rst_rotate_into(RasterBitmap* dst, const RasterBitmap* src, int angle);
int rst_blit_centred(RasterBitmap* dst, const RasterBitmap* src);
int rst_flip_rows(RasterBitmap** out, const RasterBitmap* src);
int rst_mirror(RasterBitmap** out, const RasterBitmap* src);
int rst_min_side(const RasterBitmap* b);
int rst_popcount_init();
void rst_popcount_free();
long rst_count(const RasterBitmap* b);
long rst_count_clear(RasterBitmap* b);

// ---- rows, spans and pixels (pixels) ----
void rst_pixel_put(RasterBitmap* b, int x, int y, int polarity);
int rst_pixel_inside(const RasterBitmap* b, int x, int y);
int rst_pixel_set_new(RasterBitmap* b, int x, int y);
int rst_pixel_take(RasterBitmap* b, int x, int y);
int rst_pixel_move(RasterBitmap* a, RasterBitmap* b, int x, int y);
void rst_span(RasterBitmap* b, int y, int x0, int x1, int polarity);
void rst_span_clamped(RasterBitmap* b, int y, int a, int c, int polarity);
void rst_rect(RasterBitmap* b, int x0, int y0, int x1, int y1, int polarity);
int rst_row_first_set(const std::uint8_t* row, int bytes);
int rst_row_last_set(const std::uint8_t* row, int bytes);
int rst_first_set_pixel(const RasterBitmap* b, int* x, int* y);
// sets (polarity 1) or clears pixels x0..x1 of row y, clipped to the raster
inline void rst_span_clipped(RasterBitmap* b, int y, int x0, int x1, int polarity)
{
    rst_span_clamped(b, y, x0, x1, polarity);
}

// ---- outline ring, block search, rows to spans ----
int rst_outline_ring(RasterBitmap** out, const RasterBitmap* src, std::int32_t n);
int rst_find_block(const RasterBitmap* b, int w, int h, DbPoint* at, int x0, int y0, int x1, int y1);
int rst_find_block_all(const RasterBitmap* b, int w, int h, DbPoint* at);
int rst_row_to_spans(SpanNode** list, const std::uint8_t* row, int width);
void rst_span_nodes_release(SpanNode* list);
void rst_span_pool_free();

// ---- stamps ----
RasterStamp* rst_stamp_create(AppState* state, Aperture* aperture, std::int32_t w, std::int32_t h,
                              std::int32_t pixel);
int rst_stamp_rows_full(RasterStamp* s, int first_col, int last_col, int first_row, int last_row);
void rst_free_stamp(RasterStamp** slot);
void rst_free_stamps(RasterStamp** head);
RasterStamp* rst_stamp_cache_get(AppState* state, RasterStamp** cache, Aperture* aperture, std::int32_t pixel);
// a new stamp (the caller frees it) of a temporary round (shape 1) or square
// (shape 2) of the size, for the bitmap's pixel size
RasterStamp* rst_stamp_temp(AppState* state, const RasterBitmap* b, std::int32_t size, int shape);
// the state's temporary-aperture list, or the engine's own without a state
struct TempApertureList;
TempApertureList* rst_temp_apertures(AppState* state);
// frees every span row of a stamp, keeping the stamp
void rst_stamp_clear_rows(RasterStamp* s);
void rst_shrink_on(std::int32_t amount);
void rst_shrink_off();
int rst_shrink_active();
std::int32_t rst_shrink_amount();
std::int32_t rst_shrink_size(std::int32_t s);
std::int32_t rst_grow_size(std::int32_t s);
void rst_stamp_at_pixel(RasterBitmap* b, const RasterStamp* s, int x, int y, int polarity);
void rst_stamp_at_point(RasterBitmap* b, const RasterStamp* s, std::int32_t x, std::int32_t y, int polarity);
int rst_flash(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t x, std::int32_t y,
              Aperture* aperture, int polarity);
void rst_rows_draw(RasterBitmap* b, SpanNode* const* rows, int last_row, std::int64_t x0, std::int64_t y0,
                   int polarity);
// the half chord round(sqrt(r^2 - d^2)), at most r
int rst_half_chord(int r, double d);

// ---- aperture geometry drawn into a bitmap ----
void rst_thin_line(RasterBitmap* b, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   int polarity);
int rst_sweep_segment(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t x1, std::int32_t y1,
                      std::int32_t x2, std::int32_t y2, Aperture* aperture, int polarity, DbPoint ends[2]);
int rst_band_segment(RasterBitmap* b, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     Aperture* aperture, int polarity);
int rst_draw_arc(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity, DbPoint start, DbPoint end,
                 DbPoint centre, std::int32_t dx, std::int32_t dy, Aperture* aperture);
int rst_draw_geometry(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t dx, std::int32_t dy,
                      ListHead* items, int polarity);
// one Item at the offset (a negative Item takes the opposite polarity);
// lines and arcs with the given pen, or without one a pen of the Item's
// width; circles are discs as in aperture geometry, or with ring_circles
// (drawn design Items) rings of the pen's width
int rst_draw_item_one(AppState* state, RasterBitmap* b, RasterStamp** cache, Item* it, std::int32_t dx,
                      std::int32_t dy, int polarity, Aperture* pen, bool ring_circles = false);
// a closed ring and its voids (vertex lists) scan-converted at the offset
int rst_scan_polygon(RasterBitmap* b, ListHead* ring, ListHead* voids, std::int32_t dx, std::int32_t dy,
                     int polarity);

// ---- outline fill and target composition ----
int rst_outline_fill(AppState* state, RasterStamp* s, ListHead* items, const Box* extents);
int rst_target_fill(AppState* state, RasterStamp* s, std::int32_t w, double rotation);
// the outline fill of one closed ring of points (units, relative to the flash point)
int rst_outline_fill_ring(RasterStamp* s, const DbPoint* ring, int count, const Box* extents);

// ---- regions and contours ----
int rst_region_take(RasterBitmap* b, int x, int y, DbPoint* low, DbPoint* high);
int rst_region_move(RasterBitmap* a, RasterBitmap* b, int x, int y, DbPoint* low, DbPoint* high);
// test hook: the fill queue may hold at most this many entries (0: no limit)
void rst_region_queue_limit(std::uint32_t entries);
int rst_contour_first(const RasterBitmap* b, DbPoint* at, int* dir);
void rst_contour_next(const RasterBitmap* b, DbPoint* at, int* dir);
int rst_grow_along_contour(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp);
int rst_shrink_along_contour(RasterBitmap* dst, const RasterBitmap* src, const RasterStamp* stamp);

// ---- layer rendering ----
// a solid polygon of a layer scanned once into span rows
struct RasterPoly {
    RasterPoly* next;
    std::int32_t origin_x, origin_y;  // the polygon's box left and bottom (units)
    Box box;
    int last_row;
    SpanNode** rows;  // last_row + 1 lists, spans in pixels from the origin
};
// one polygon outline with its voids scanned; null when memory runs out
RasterPoly* rst_poly_make(ListHead* ring, ListHead* voids, std::int32_t pixel);
// the same with the void rings given as vertex lists
RasterPoly* rst_poly_make_rings(ListHead* ring, const std::vector<ListHead*>& voids, std::int32_t pixel);
void rst_poly_free(RasterPoly* poly);
int rst_polys_draw(RasterBitmap* b, RasterPoly* list, int polarity);
int rst_flash_in_window(AppState* state, RasterBitmap* b, RasterStamp** cache, Aperture* aperture, std::int32_t x,
                        std::int32_t y, int polarity);
int rst_draw_layer(AppState* state, RasterBitmap* b, LayerRec* layer, RasterStamp** cache, int polarity);
// the layer's solid polygons scanned, mapped through components, symbols
// and step images; the _any form takes the walk of the current editor (the
// panel's in the Panel editor)
int rst_poly_prescan(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* count);
int rst_poly_prescan_any(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* count);
void rst_prescan_free(RasterPoly** list);
// the pre-scan with the number of every item walked (all kinds) in *items;
// panel 1 walks the panel's own items
int rst_poly_prescan_items(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* items,
                           int panel);
// one item of a layer walk as the layer rendering draws it (solid polygons
// are left to the pre-scan); 0, or 2 when memory runs out
int rst_draw_walked_item(AppState* state, RasterBitmap* b, RasterStamp** cache, ItemWalk* walk, const WalkDesc& d,
                         int polarity);
// one pre-scan list per layer for callers that pre-scan several layers;
// the words are the caller's
struct RasterPrescanGroup {
    RasterPrescanGroup* next;
    std::int32_t words[3];
    RasterPoly* prescan;
};
RasterPrescanGroup* rst_prescan_group_new();
// frees the groups of the list with their pre-scan lists
void rst_prescan_groups_free(RasterPrescanGroup** list);
// one drawn item moved by (dx, dy): lines swept with a flash at each vertex,
// rectangles, circles, arcs and polygons; 1 drawn, 0 for another kind, no
// aperture, no bitmap or exhausted memory
int rst_draw_item(AppState* state, Item* item, RasterBitmap* b, std::int32_t dx, std::int32_t dy,
                  RasterStamp** cache, int polarity);
// a polygon item by its subtype: scanned, its fill lines and pads, or
// nothing for a plane area; 0, or 2 when a part was not drawn
// the larger of the sizes of a padstack's two drill tools in the state's table; 0 for none
std::int32_t rst_padstack_drill(AppState* state, Padstack* padstack);
int rst_draw_polygon(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t dx, std::int32_t dy,
                     Item* poly, int polarity);
// a pad's aperture at its position; 1 drawn, 0 without stamp or bitmap
struct PadNode;
int rst_draw_pad(AppState* state, PadNode* pad, RasterBitmap* b, RasterStamp** cache, int polarity);
// item references (kinds 1, 12) and pad references (6, 13); 1 drawn. The
// list form keeps its own stamp cache, stops at the first reference not
// drawn and answers the last result (0 for an empty list)
struct ItemRef;
int rst_draw_ref(AppState* state, ItemRef* ref, RasterBitmap* b, RasterStamp** cache, int polarity);
int rst_draw_ref_list(AppState* state, ListHead* refs, RasterBitmap* b, int polarity);
// round flashes of the tool size at the hits of the board's NC drill paths
// (else the padstack pins' drills), or of the panel's NC drill paths
int rst_draw_drills(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity);
int rst_draw_panel_drills(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity);
// the vents listing the layer: their items with the polarity, their
// clearances with the opposite one
int rst_draw_vents(AppState* state, LayerRec* layer, RasterBitmap* b, RasterStamp** cache, int polarity);
// clears the bitmap and draws the layer dark: pre-scanned polygons, flashes,
// then every other item; 1 when everything was drawn, 0 when memory ran out
int rst_render_layer(AppState* state, RasterBitmap* b, RasterStamp** cache, RasterPoly* prescan, LayerRec* layer);

// ---- bitmap files and the bitmap commands ----
int rst_bmp_write(const RasterBitmap* b, const char* name, int reverse_rows);
RasterBitmap* rst_bmp_read(const char* name);
int rst_write_bitmap_cmd(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t pixel, const char* name);
int rst_set_bitmap1_cmd(AppState* state, const char* name);
int rst_set_bitmap2_cmd(AppState* state, const char* name);
int rst_compare_bitmaps_cmd(AppState* state, int n, int report, int difference, const char* name);
