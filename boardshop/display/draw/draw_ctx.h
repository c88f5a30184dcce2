// The drawing context of one drawing pass: target device, view transform,
// the cache of pens and brushes with its batch of pending polylines, and the
// colours and flags of the pass.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "display/display.h"
#include "plat/gdi.h"

// Wide pen of the cache: newest first, at most five.
struct WidePenNode {
    WidePenNode* next;
    plat::COLORREF colour;
    std::int32_t width;
    plat::HPEN pen;
};

// Pens, brushes and the polyline batch of a pass.
struct GdiCache {
    plat::POINT* points;          // device point buffer
    std::int32_t points_cap;
    plat::POINT* batch_points;    // 16,000 points, made on first use
    plat::DWORD* batch_counts;    // 20 counts
    std::int32_t batch_n_points;
    std::int32_t batch_n_lines;
    plat::HPEN* palette_pens;     // 16 one-pixel pens, made on first use
    plat::HBRUSH* palette_brushes;
    plat::HPEN custom_pen;
    plat::HBRUSH custom_brush;
    plat::HPEN current_pen;
    WidePenNode* wide_pens;
    std::int32_t wide_pen_count;
};

constexpr int kBatchMaxPoints = 16000;
constexpr int kBatchMaxLines = 20;
constexpr int kWidePenMax = 5;

// Word 0 view clipping, 2 circuit bitmap in use, 3 step raster operation,
// 4 the pass's step placements.
struct StepDrawState {
    std::intptr_t words[5];
};

struct FlashImage;
struct FlashStamps;
struct DbPoint;
struct Box;
struct ListHead;

struct DrawCtx {
    plat::HDC mem_dc;
    FlashImage* flash_image_selected;
    plat::HDC flash_dc;
    plat::HGDIOBJ mem_dc_saved, flash_dc_saved;
    // the memory device contexts are made on first use (draw_ctx_mem_dc,
    // draw_ctx_flash_dc), like this one
    plat::HDC memory_like;
    bool mem_dc_due, flash_dc_due;
    plat::HDC step_dc;
    plat::HDC dc;
    std::int32_t fill_mode;        // 0 centre lines, 1 filled, 2 outlines
    std::int32_t view_box[4];      // min x, max y, max x, min y (world)
    std::int32_t window_box[4];    // left, bottom, right, top (pixels)
    std::int32_t max_image_w, max_image_h;
    std::int32_t cull;
    ViewXform* xform;
    StepDrawState* step_state;
    GdiCache* cache;
    void* pst_show;
    plat::DWORD mask_rop;
    std::int32_t saved_rop2;
    plat::COLORREF flash_pen_colour, flash_brush_colour;
    plat::COLORREF draw_pen_colour, draw_brush_colour;
    plat::COLORREF bg_pen_colour, bg_brush_colour, bg_clear_pen_colour, bg_clear_brush_colour;
    plat::COLORREF clear_pen_colour, clear_brush_colour;
    plat::COLORREF grey;
    std::int32_t pin_edit;
    std::int32_t pst_show_on;
    std::int32_t not_highlight;
    std::int32_t show_padstack_ids;
    std::int32_t cap_editor;
    std::int32_t show_merged;
    std::int32_t symbol_editor;
    std::int32_t type6_data;
    std::int32_t outline_top, outline_bottom;
    std::int32_t highlight;
    std::int32_t drag_x, drag_y;
    std::int32_t fixed_colours;
    std::int32_t monochrome;
    std::int32_t drawn;
    std::int32_t interruptible;
    std::int32_t aborted;
    std::int32_t poll_count;
    std::int32_t cap_editor2;
    std::int32_t nc_editor;
    std::int32_t panel_mode;
    std::int32_t mode;
    void* last_layer;
    void* composite_bg;
    plat::HBRUSH flash_brush;
    std::int32_t annotate_gate;
    std::int32_t chord_tol;
    std::int32_t sym_drill_radius;
    std::int32_t sym_drill_radius_px;
    std::int32_t pin_marker_half;
    plat::HBITMAP mask_bitmap;
    std::int32_t mask_w, mask_h;
    std::int32_t mask_fill;
    std::int32_t quad_fallback;
    std::int32_t wide_coords;
    FlashStamps* stamps;  // set: bitmap flashes wait there (draw_flash_stamps_flush)
};

// Saved part of a context while drawing into a bitmap.
struct DrawCtxSave {
    plat::HDC dc;
    plat::COLORREF flash_pen_colour, flash_brush_colour;
    plat::COLORREF draw_pen_colour, draw_brush_colour;
    plat::COLORREF clear_pen_colour, clear_brush_colour;
    std::int32_t cull;
    ViewXform xform;
};

// Sets up a pass on the main window's device context; ends it.
void draw_ctx_begin(AppState* app, DrawCtx* ctx, ViewXform* xform, StepDrawState* step,
                    GdiCache* cache, int mode, int mask_fill, int fill_mode);
void draw_ctx_end(DrawCtx* ctx);
// The drawing's memory device contexts (null when none could be made).
plat::HDC draw_ctx_mem_dc(DrawCtx* ctx);
plat::HDC draw_ctx_flash_dc(DrawCtx* ctx);
// saves and restores the device, colours, culling and transform; pop of
// null does nothing
DrawCtxSave* draw_ctx_push(DrawCtx* ctx);
void draw_ctx_pop(DrawCtxSave* save, DrawCtx* ctx);
// counts a drawn shape and, every 101st while interruptible, looks for
// waiting button or key presses (aborted)
void draw_poll(AppState* app, DrawCtx* ctx);
void draw_count(DrawCtx* ctx);
// placement switched off around primitives given placed points; put back
void draw_placement_off(DrawCtx* ctx);
void draw_placement_on(DrawCtx* ctx);

// Lengths in pixels: a radius or half-size, rounded half away from zero and
// held inside the device limits; a stroke width, which turns [2.0, 2.5) into
// 3 first; a device sum held inside the limits.
std::int32_t xform_scale_clamp(std::int32_t value, double scale);
std::int32_t xform_scale_width(std::int32_t value, double scale);
std::int32_t dev_add_clamp(std::int32_t a, std::int32_t b);
// the device limit now in force (32,767 or 2,147,483,647)
std::int32_t dev_limit();
// draw_xform_point of a view without matrix and rotation, done inline for
// the loops over many points, with the same rounding; false (nothing
// stored) where that function would clamp or pull the point in: the caller
// then asks it. lim is dev_limit().
inline bool draw_xform_point_plain(std::int32_t x, std::int32_t y, std::int32_t* out_x, std::int32_t* out_y,
                                   const ViewXform* t, std::int64_t lim)
{
    const double fx = (double(x) - t->centre_x) * t->scale_x;
    const double fy = (double(y) - t->centre_y) * t->scale_y;
    if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9))
        return false;
    const std::int64_t sx = std::int64_t(fx + std::copysign(0.5, fx));
    const std::int64_t sy = std::int64_t(fy + std::copysign(0.5, fy));
    const std::int64_t px = t->mirror_x ? std::int64_t(t->device_cx) - sx : std::int64_t(t->device_cx) + sx;
    const std::int64_t py = t->flip_y ? std::int64_t(t->device_cy) - sy : sy - std::int64_t(t->device_cy);
    if (px < -lim || px > lim || py < -lim || py > lim)
        return false;
    *out_x = std::int32_t(px);
    *out_y = std::int32_t(py);
    return true;
}
// with rotation 90 or 270 the box becomes a square about its centre
void view_box_square(std::int32_t* box, int rotation);

// Pen cache and polyline batch.
plat::HGDIOBJ gdi_select_pen(GdiCache* cache, plat::HDC dc, plat::HPEN pen);
void gdi_batch_add(GdiCache* cache, plat::HDC dc, const plat::POINT* points, int count);
void gdi_batch_flush(GdiCache* cache, plat::HDC dc);
void gdi_batch_free(GdiCache* cache, plat::HDC dc);
int gdi_points_reserve(GdiCache* cache, int count);
void gdi_points_free(GdiCache* cache);
plat::HPEN gdi_palette_pen(GdiCache* cache, int index);
plat::HBRUSH gdi_palette_brush(GdiCache* cache, int index);
plat::HPEN gdi_wide_pen(GdiCache* cache, int width, plat::COLORREF colour);
// deletes the wide pens (after each layer of a pass); a selected one is
// replaced by the black stock pen first
void gdi_wide_pens_free(GdiCache* cache, plat::HDC dc);
// deletes every pen and brush of the cache and frees its buffers
void gdi_cache_release(GdiCache* cache, plat::HDC dc);

// Colour selection (nothing while fixed_colours is set).
void draw_select_palette(int index, DrawCtx* ctx);
void draw_select_rgb(DrawCtx* ctx);
plat::COLORREF draw_contrast_colour(AppState* app, DrawCtx* ctx);

// Pixel split of a stroke width: pixels on either side of the centre line.
void draw_px_split(int w, int* half, int* other_half);

// Stroke primitives on device points.
void draw_line_ctx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DrawCtx* ctx);
void draw_dev_rect(int x1, int y1, int x2, int y2, plat::HDC dc);
void draw_seg_rect_px(const plat::POINT* p1, const plat::POINT* p2, int w, DrawCtx* ctx);
void draw_seg_px(const plat::POINT* p1, const plat::POINT* p2, int w, int kind, DrawCtx* ctx);
int draw_stroke_px(const plat::POINT* points, int count, int w, int kind, int round, DrawCtx* ctx);

// World-point primitives: the placement of the transform is applied first
// while placement_on is set.
void draw_place_point(const ViewXform* xform, std::int32_t* x, std::int32_t* y);
// angle step in degrees of circles and arcs for radius r and tolerance t
double draw_arc_step(double r, double t);
// one Ellipse of a circle, its device box made square
void draw_ellipse_box(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx);
void draw_square_fix(int* left, int* top, int* right, int* bottom);
// a thick segment between world points
void draw_segment_world(const DbPoint* p1, const DbPoint* p2, std::int32_t w, int kind, DrawCtx* ctx);
// a rectangle item as a 4-point polygon; a box outline into the batch
void draw_rect_item(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DrawCtx* ctx);
void draw_box_outline(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, DrawCtx* ctx);

// The layer's flash (draw) colour index selected as pen and, in fill mode 1,
// brush; the flash (draw) pen and brush colours set to it. In the Cap editor
// the first layer of the design stands for every layer.
struct LayerRec;
void draw_use_flash_colour(AppState* app, LayerRec* layer, DrawCtx* ctx);
void draw_use_draw_colour(AppState* app, LayerRec* layer, DrawCtx* ctx);

// a device polyline stroked (kind 2 handed on as 3), then the input poll;
// nonzero when its ends and joints are complete
int draw_stroke(AppState* app, const plat::POINT* points, int count, int w, int kind, int round, DrawCtx* ctx);
// direction arrows at the end of every segment of a polyline w pixels wide
void draw_arrows(const plat::POINT* points, int count, int w, DrawCtx* ctx);

// Device point runs of a vertex list: the points sit one run after another
// in the cache's point buffer.
struct DrawRuns {
    std::vector<int> counts;
};
// Vertices moved by the context placement and transformed, repeated points
// dropped; while culling with view clipping on, only the parts inside the
// view box grown by grow are kept (a line leaving and entering the box
// makes several runs). 8: nothing visible, 7: points in the buffer.
int draw_vertices_clipped(ListHead* vertices, std::int32_t grow, DrawRuns* runs, DrawCtx* ctx);

// Discs, boxes, markers and arcs.
int draw_box_visible(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, const DrawCtx* ctx);
void draw_circle_points(std::int32_t x, std::int32_t y, std::int32_t diameter, double tol, ListHead* out);
void draw_disc(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx);
void draw_disc_poly(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx);
void draw_disc_culled(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx);
void draw_box_world(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DrawCtx* ctx);
void draw_box_rec(const Box* box, DrawCtx* ctx);
void draw_square_marker(std::int32_t x, std::int32_t y, DrawCtx* ctx);
void draw_square_marker_culled(std::int32_t x, std::int32_t y, DrawCtx* ctx);
void draw_pin_marker(std::int32_t x, std::int32_t y, DrawCtx* ctx);
void draw_pin_marker_culled(std::int32_t x, std::int32_t y, DrawCtx* ctx);
void draw_pin_marker_flash(std::int32_t x, std::int32_t y, DrawCtx* ctx);
void draw_cross_px(std::int32_t x, std::int32_t y, int half_w, int half_h, DrawCtx* ctx);
int draw_make_odd(int v);
void draw_dev_arc(plat::POINT centre, std::int32_t r, plat::POINT first, plat::POINT second, plat::HDC dc);
void draw_round_seg_outline(const plat::POINT* p1, const plat::POINT* p2, int w, DrawCtx* ctx);
// an arc of a width, counter-clockwise from start to end (world points,
// the context placement applied)
void draw_arc_item(std::int32_t width, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx,
                   std::int32_t sy, std::int32_t ex, std::int32_t ey, DrawCtx* ctx);

// NC colours: in the NC editor the tool's display colour for everything;
// elsewhere the layer's draw colour (and, for draw_use_nc_colour, its
// flash colour unless the tool mills).
struct NcTool;
void draw_use_nc_draw_colour(AppState* app, LayerRec* layer, NcTool* tool, DrawCtx* ctx);
void draw_use_nc_colour(AppState* app, LayerRec* layer, NcTool* tool, DrawCtx* ctx);
