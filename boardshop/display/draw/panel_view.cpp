// The panel view: the panel's own data on each layer and the step-and-repeat
// images of the circuit, drawn layer by layer through a moved transform or
// drawn once into an off-screen bitmap copied to every image position; on
// the screen or for an output job in the job's two colours.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/draw/panel_view.h"
#include "display/draw/poly_fill.h"
#include "display/draw/redraw.h"
#include "display/draw/sym_draw.h"
#include "display/symbols/symbols.h"
#include "display/print/prn.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

using namespace plat;

namespace {

// Layers of this lyr_type take the first branch of draw_panel_layer, which draws NC paths and
// nothing else of the panel's.
constexpr int kPvNcType = 21;
// Tolerance in degrees: an image at 0.0005 counts as unturned and one at 90.0005 as an exact
// quarter turn.
constexpr double kPvAngleEps = 0.001;

// Callers pass the difference of two 32-bit values, which always fits 64 bits, so the negation
// cannot overflow.
std::int64_t pv_abs64(std::int64_t v)
{
    return v < 0 ? -v : v;
}

// The view array is read as min x, max y, max x, min y, so its y values run downwards. The image's
// corners may be stored in either order and are sorted first. A box that only touches the view's
// edge still counts as overlapping.
bool pv_overlaps(const StepImage* image, const std::int32_t* view)
{
    const Box& e = image->placed_box;
    const std::int32_t minx = e.minx < e.maxx ? e.minx : e.maxx, maxx = e.minx < e.maxx ? e.maxx : e.minx;
    const std::int32_t miny = e.miny < e.maxy ? e.miny : e.maxy, maxy = e.miny < e.maxy ? e.maxy : e.miny;
    return maxx >= view[0] && minx <= view[2] && maxy >= view[3] && miny <= view[1];
}

// A null handle leaves the object already selected in place, so a failed creation does not stop
// the drawing. Pens go through the cache, which tracks the current one; brushes are selected
// directly.
void pv_select(DrawCtx* ctx, HPEN pen, HBRUSH brush)
{
    if (pen)
        gdi_select_pen(ctx->cache, ctx->dc, pen);
    if (brush)
        SelectObject(ctx->dc, brush);
}

// the panel-level NC paths of the layer whose kind is in the set
void pv_nc_paths(AppState* app, LayerRec* layer, const int* kinds, int n, DrawCtx* ctx, FlashImage* table)
{
    ListHead* list = nc_panel_paths(app, layer);
    if (!list)
        return;
    // The abort flag is tested before each path, so once it is set no further path is started.
    for (NcPath* p = nc_path_next_panel(list, nullptr); p && !ctx->aborted; p = nc_path_next_panel(list, p)) {
        const int k = nc_path_kind(p);
        for (int i = 0; i < n; ++i)
            if (k == kinds[i]) {
                draw_nc_path_entry(app, layer, p, ctx, table);
                break;
            }
    }
}

// every Item of the list on the layer (all for a null layer)
void pv_items(AppState* app, ListHead* list, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    // A null list draws nothing, so callers can hand over a lookup's result without testing it.
    for (Item* it = list ? static_cast<Item*>(list->first) : nullptr; it && !ctx->aborted; it = it->next)
        if (!layer || it->layer == layer)
            draw_item_view(app, it, ctx, table);
}

// the panel symbols on the layer that have items
void pv_panel_symbols(AppState* app, PanelModel* panel, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    for (void* s = pnl_first_symbol(panel); s && !ctx->aborted; s = pnl_symbol_next(s)) {
        if (!pnl_symbol_on_layer(s, layer))
            continue;
        ListHead* items = pnl_symbol_items(panel, s);
        if (!items || !items->first)
            continue;
        PanelSymbolDraw d{};
        d.items = items;
        d.items_b = pnl_symbol_items_b(s);
        d.fill = pnl_symbol_fill_items(panel, s);
        d.negative = pnl_symbol_negative(s);
        d.margin = pnl_symbol_margin(s);
        draw_panel_symbol(app, ctx, table, panel, &d);
        // Only the fill list is freed here; items and items_b are left alone. It has to outlive
        // draw_panel_symbol, which walks it.
        itm_list_free(d.fill);
    }
}

// the panel's vents on the layer, drawn as panel symbols are: the filled
// area with fresh clearances as its voids, the clearances in the clear
// colour and the stroked border; a clear vent is the panel's area less its
// edge offset with the vent's shapes cut out
void pv_vents(AppState* app, PanelModel* panel, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    for (PanelVent* v = pnl_vent_first_on_layer(panel, layer); v && !ctx->aborted;
         v = pnl_vent_next_on_layer(v, layer)) {
        ListHead* items = pnl_vent_items(panel, v);
        if (!items || !items->first)
            continue;
        PanelSymbolDraw d{};
        d.items = items;
        d.fill = pnl_vent_clearances(panel, v);
        d.items_b = pnl_vent_outline_items(v);
        d.negative = pnl_vent_is_clear(v);
        d.margin = pnl_vent_panel_offset(v);
        draw_panel_symbol(app, ctx, table, panel, &d);
        // The clearances were generated for this one drawing, so they are freed before the next
        // vent makes its own.
        itm_list_free(d.fill);
    }
}

// the instances' definitions on the layer, placed: items or pads
void pv_instances(AppState* app, PanelModel* panel, LayerRec* layer, int pads, DrawCtx* ctx, FlashImage* table)
{
    // draw_panel_layer comes here twice per layer: with pads 0 while the draw pen and brush are
    // selected, and with pads 1 under the flash ones.
    ListHead* list = panel->symbol_insts;
    for (auto* i = static_cast<SymbolInst*>(list ? list->first : nullptr); i && !ctx->aborted; i = i->next)
        draw_symbol_instance_layer(app, i, layer, pads, ctx, table);
}

// every step image's outline Items (only one's when given) with a
// one-pixel pen and solid brush
void pv_image_outlines(AppState* app, PanelModel* panel, DrawCtx* ctx, FlashImage* table, COLORREF colour,
                       StepImage* only = nullptr)
{
    // Anything still queued was meant for the previous pen, so it is written out before the pen
    // changes.
    gdi_batch_flush(ctx->cache, ctx->dc);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    HGDIOBJ old_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);
    pv_select(ctx, pen, brush);
    // The context's draw colours must agree with the selected pen and brush while the items are
    // drawn; both are put back below.
    const COLORREF pen_colour = ctx->draw_pen_colour, brush_colour = ctx->draw_brush_colour;
    ctx->draw_pen_colour = ctx->draw_brush_colour = colour;
    // With a single image given, the step expression yields null after the first pass, so its
    // neighbours in the list are not drawn.
    for (StepImage* im = only ? only : pnl_first_image(panel); im && !ctx->aborted; im = only ? nullptr : im->next)
        pv_items(app, pnl_image_display_items(im), nullptr, ctx, table);
    // The queued outlines must reach the device while the temporary pen is still selected; flushed
    // later, they would come out in the old pen.
    gdi_batch_flush(ctx->cache, ctx->dc);
    ctx->draw_pen_colour = pen_colour;
    ctx->draw_brush_colour = brush_colour;
    // The old objects go back first, because GDI objects must not be deleted while they are
    // selected into a device context.
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old_pen));
    SelectObject(ctx->dc, old_brush);
    if (pen)
        DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
}

// the whole view in the background layer's colour
void pv_background(DrawCtx* ctx)
{
    // Without a background layer nothing is painted; draw_panel_view then sets the background
    // clear colours from the composite colour instead.
    auto* bg = static_cast<LayerRec*>(ctx->composite_bg);
    if (!bg)
        return;
    const COLORREF c = clr_palette_color(lyr_draw_color(bg));
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = CreateSolidBrush(c);
    HGDIOBJ old_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    HGDIOBJ old_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);
    pv_select(ctx, pen, brush);
    // Copy mode makes the fill replace what is there whatever raster mode was active. It is not
    // put back here; draw_panel_view restores the saved mode at its end.
    SetROP2(ctx->dc, R2_COPYPEN);
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The view box holds two opposite corners, in elements 0 and 1 and in 2 and 3, so transforming
    // those two points gives the whole rectangle.
    draw_xform_point(ctx->view_box[0], ctx->view_box[1], &x1, &y1, ctx->xform);
    draw_xform_point(ctx->view_box[2], ctx->view_box[3], &x2, &y2, ctx->xform);
    draw_dev_rect(x1, y1, x2, y2, ctx->dc);
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old_pen));
    SelectObject(ctx->dc, old_brush);
    if (pen)
        DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
}

// The off-screen circuit bitmap of one pass.
struct PvCircuitBitmap {
    // Stays null unless circuit_bitmap_begin succeeds. The memory device context that holds the
    // bitmap is kept in ctx->step_dc, not here.
    HBITMAP bitmap = nullptr;
    // What the memory device context held when it was created; pv_circuit_bitmap_release selects
    // these back before deleting anything.
    HGDIOBJ old_bitmap = nullptr, old_pen = nullptr, old_brush = nullptr;
    // Size in pixels, including the border added by circuit_bitmap_begin.
    std::int32_t w = 0, h = 0;
    std::int32_t turn = 0;  // the images' turn in degrees: 0, 90, 180 or 270
};

// The turn every step image shares with the first, in whole degrees, when it
// is a whole number of quarter turns; -1 when the images turn differently or
// by another angle: a bitmap drawn once cannot be copied into such images.
std::int32_t pv_images_quarter_turn(const PanelModel* panel)
{
    const StepImage* first = pnl_first_image(const_cast<PanelModel*>(panel));
    if (!first)
        return 0;
    const double a0 = first->angle;
    if (!std::isfinite(a0))
        return -1;
    // Written as a negated "within tolerance" test so that a NaN angle, for which every comparison
    // is false, also counts as different.
    for (const StepImage* im = first->next; im; im = im->next)
        if (!(std::fabs(im->angle - a0) <= kPvAngleEps))
            return -1;
    if (std::fabs(a0) <= kPvAngleEps)
        return 0;
    // The nearest quarter turn is found first and the distance to it checked. 45 degrees rounds to
    // 0 quarters, is 45 away and is refused; 450 rounds to 5 quarters exactly.
    const double quarters = std::nearbyint(a0 / 90.0);
    if (std::fabs(a0 - quarters * 90.0) > kPvAngleEps)
        return -1;
    // Brings the quarters into 0 to 3. 450 degrees is 5 quarters, leaving 1 and a turn of 90; -90
    // is -1 quarter, becoming 3 and a turn of 270.
    double q = std::fmod(quarters, 4.0);
    if (q < 0)
        q += 4.0;
    return std::int32_t(q) * 90;
}

// Builds the step list in every case, then decides whether the circuit can be drawn once and
// copied. Success shows as words[2] set to 1 together with ctx->step_dc and a filled bm. The early
// returns leave words[2] as it was, and draw_panel_view reads it to choose between copying the
// bitmap and drawing the images layer by layer.
void circuit_bitmap_begin(AppState* app, DrawCtx* ctx, PanelStepList* steps, int bitmaps, PvCircuitBitmap* bm)
{
    StepDrawState* st = ctx->step_state;
    st->words[0] = 0;
    panel_step_list_build(app, ctx, steps);
    const Settings* set = app->settings;
    const int e = app->current_editor;
    if (!set->view_options[e].circuit_images || steps->max_w <= 0 || steps->max_h <= 0 || !bitmaps ||
        !app->panel->bitblt_images)
        return;
    // The three extra pixels leave room around the drawing: a circuit 100 pixels wide gets a
    // 103-pixel bitmap, covers pixels 1 to 101 and keeps columns 0 and 102 free.
    const std::int32_t w = dev_add_clamp(xform_scale_clamp(steps->max_w, ctx->xform->scale_x), 3);
    const std::int32_t h = dev_add_clamp(xform_scale_clamp(steps->max_h, ctx->xform->scale_y), 3);
    const std::int32_t client_w = ctx->window_box[2] - ctx->window_box[0];
    // The window box's y values may run either way, so the height is taken without its sign.
    const std::int32_t client_h = std::abs(ctx->window_box[1] - ctx->window_box[3]);
    // A circuit as wide or as high as the window, or larger, gets no bitmap, which also bounds the
    // bitmap's size by the window's.
    if (w >= client_w || h >= client_h)
        return;
    const std::int32_t turn = pv_images_quarter_turn(app->panel);
    if (turn < 0)
        return;
    // A negated or composite view gets words[0] but no bitmap, so its images are drawn layer by
    // layer.
    if (set->negate_layer || set->composite_view) {
        st->words[0] = 2;
        return;
    }
    // The bitmap is made compatible with the target device context, not the new memory one, which
    // starts with a one-bit bitmap and would give a monochrome result.
    bm->bitmap = CreateCompatibleBitmap(ctx->dc, w, h);
    HDC dc = bm->bitmap ? CreateCompatibleDC(ctx->dc) : nullptr;
    // If either creation failed, whatever was made is deleted and words[2] is left alone, so the
    // images are still drawn, only without the bitmap.
    if (!dc) {
        if (bm->bitmap)
            DeleteObject(bm->bitmap);
        bm->bitmap = nullptr;
        return;
    }
    bm->w = w;
    bm->h = h;
    bm->turn = turn;
    bm->old_bitmap = SelectObject(dc, bm->bitmap);
    bm->old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    bm->old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SetPolyFillMode(dc, ALTERNATE);
    ctx->step_dc = dc;
    st->words[0] = 2;
    // SRCPAINT ORs source into target, so the bitmap's black background leaves the panel's drawing
    // untouched and only the circuit's coloured pixels are added.
    st->words[3] = std::intptr_t(SRCPAINT);
    // Set last, once device context and bitmap are ready: this is the flag draw_panel_view tests
    // before calling circuit_bitmap_draw.
    st->words[2] = 1;
}

void pv_circuit_bitmap_release(DrawCtx* ctx, PvCircuitBitmap* bm)
{
    // The device context is the sign that a bitmap exists, so calling this when none was made does
    // nothing.
    if (!ctx->step_dc)
        return;
    // The bitmap must be out of the device context before it can be deleted, hence the original
    // objects go back first.
    SelectObject(ctx->step_dc, bm->old_bitmap);
    SelectObject(ctx->step_dc, bm->old_pen);
    SelectObject(ctx->step_dc, bm->old_brush);
    DeleteDC(ctx->step_dc);
    DeleteObject(bm->bitmap);
    ctx->step_dc = nullptr;
    ctx->step_state->words[2] = 0;
    *bm = PvCircuitBitmap{};
}

// the top-left device corner of a world box under the transform
void pv_device_corner(const ViewXform* xform, std::int32_t minx, std::int32_t miny, std::int32_t maxx,
                      std::int32_t maxy, std::int32_t* out_x, std::int32_t* out_y)
{
    // All four corners are transformed because a rotation, mirror or flip can bring any of them to
    // the top left. The smallest x and y are taken separately, so they may come from different
    // corners.
    const std::int32_t xs[2] = {minx, maxx}, ys[2] = {miny, maxy};
    bool first = true;
    for (std::int32_t x : xs)
        for (std::int32_t y : ys) {
            std::int32_t px = 0, py = 0;
            draw_xform_point(x, y, &px, &py, xform);
            if (first || px < *out_x)
                *out_x = px;
            if (first || py < *out_y)
                *out_y = py;
            first = false;
        }
}

// Saturates instead of wrapping: a sum beyond the 32-bit range becomes the nearest limit.
std::int32_t pv_clamp32(std::int64_t v)
{
    return std::int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// The circuit drawn once into the bitmap, turned as the images are, the
// top-left device corner of its box on pixel (1, 1); the bitmap then copied
// to every listed image, each image's offset turned and scaled into pixels.
void circuit_bitmap_draw(AppState* app, DrawCtx* ctx, LayerDrawNode* list, FlashImage* table,
                         const PanelStepList* steps, const PvCircuitBitmap* bm, PanelModel* panel)
{
    StepImage* first = pnl_first_image(panel);
    if (!first || !ctx->step_dc)
        return;
    ViewXform* view = ctx->xform;
    const HDC saved_dc = ctx->dc;
    const std::int32_t saved_cull = ctx->cull;
    // Culling is off because the bitmap needs the whole circuit: it is copied to every listed
    // image, including parts that lie outside the view for one of them.
    ctx->cull = 0;
    // the circuit's box as the images turn it, before its offset: the first
    // image's extents less its offset
    const Box& e = first->placed_box;
    // With a placed box from 1200 to 1500 and loc_x 1000 the circuit itself spans 200 to 500. The
    // subtraction is done in 64 bits and clamped, as extreme coordinates could overflow 32.
    const std::int32_t minx = pv_clamp32(std::int64_t(e.minx < e.maxx ? e.minx : e.maxx) - first->loc_x);
    const std::int32_t maxx = pv_clamp32(std::int64_t(e.minx < e.maxx ? e.maxx : e.minx) - first->loc_x);
    const std::int32_t miny = pv_clamp32(std::int64_t(e.miny < e.maxy ? e.miny : e.maxy) - first->loc_y);
    const std::int32_t maxy = pv_clamp32(std::int64_t(e.miny < e.maxy ? e.maxy : e.miny) - first->loc_y);
    // the origin of the copies: that box's corner in the view
    std::int32_t origin_x = 0, origin_y = 0;
    // This is where the circuit would appear with no offset at all; each copy below is this point
    // plus the image's own offset in pixels.
    pv_device_corner(view, minx, miny, maxx, maxy, &origin_x, &origin_y);
    // world centre (0, 0), the corner on pixel (1, 1) of the bitmap
    ViewXform copy = *view;
    // Both centres are zeroed so that the next corner measurement gives the plain scaled position,
    // from which the shift to pixel (1, 1) follows.
    copy.centre_x = copy.centre_y = 0;
    copy.device_cx = copy.device_cy = 0;
    copy.matrix_on = 0;
    std::int32_t corner_x = 0, corner_y = 0;
    // Measured while copy still has the view's rotation only. The box already includes the images'
    // turn, so adding bm->turn to the rotation before this would count it twice.
    pv_device_corner(&copy, minx, miny, maxx, maxy, &corner_x, &corner_y);
    // A corner_x of -40 gives 41, moving that corner to pixel 1.
    copy.device_cx = pv_clamp32(1 - std::int64_t(corner_x));
    // The sign of the shift depends on flip_y: a corner_y of -30 gives 31 with it and -31 without.
    copy.device_cy = pv_clamp32(copy.flip_y ? 1 - std::int64_t(corner_y) : std::int64_t(corner_y) - 1);
    // the circuit turned by the view's rotation and the images' turn; flash
    // images are drawn as outlines meanwhile, as a bitmap made unturned
    // cannot be stamped turned
    copy.rotation = (view->rotation + bm->turn) % 360;
    copy.extra_rotation = bm->turn;
    ctx->xform = &copy;
    // From here until the flush below everything lands in the bitmap; transform and device context
    // are switched together and put back together.
    ctx->dc = ctx->step_dc;
    // A new bitmap's contents are undefined, and black is the value that adds nothing when the
    // copies are ORed into the target.
    PatBlt(ctx->dc, 0, 0, bm->w, bm->h, BLACKNESS);

    for (LayerDrawNode* n = list; n && !ctx->aborted; n = n->next) {
        if (!n->has_data)
            continue;
        // Only the circuit's own layer data goes into the bitmap. The panel's data is drawn
        // separately by draw_panel_list_layers, or it would be repeated at every image.
        draw_layer_colours(app, n->layer, ctx);
        LayerObjects o{};
        layer_objects_make(ctx, &o);
        draw_layer_data(app, n->layer, ctx, table, &o);
        layer_objects_delete(&o);
        gdi_wide_pens_free(ctx->cache, ctx->dc);
    }
    // Lines still queued belong to the bitmap, so they are written before the context returns to
    // the target.
    gdi_batch_flush(ctx->cache, ctx->dc);
    ctx->dc = saved_dc;
    ctx->xform = view;

    HGDIOBJ old_brush = SelectObject(ctx->dc, GetStockObject(WHITE_BRUSH));
    const DWORD rop = DWORD(ctx->step_state->words[3]);
    // The entries are those that passed the view test when the list was built, so images out of
    // sight cost no copy.
    for (const PanelStep& s : steps->entries) {
        // the offset in pixels, each value scaled on its own axis, then
        // turned with the view
        const std::int64_t sx = xform_scale_clamp(s.x, view->scale_x);
        const std::int64_t sy = xform_scale_clamp(s.y, view->scale_y);
        std::int64_t dx = sx, dy = sy;
        // The double modulo brings negative rotations into range: -90 becomes 270. At 90 an offset
        // of (10, 0) becomes (0, 10).
        switch (((view->rotation % 360) + 360) % 360) {
        case 90: dx = -sy; dy = sx; break;
        case 180: dx = -sx; dy = -sy; break;
        case 270: dx = sy; dy = -sx; break;
        default: break;
        }
        // Mirror and flip come after the turn, since they act on device axes; applied earlier they
        // would swap axes at 90 and 270 degrees.
        if (view->mirror_x)
            dx = -dx;
        if (view->flip_y)
            dy = -dy;
        // pixel (1, 1) of the bitmap on the image's corner
        const std::int32_t x = pv_clamp32(std::int64_t(origin_x) + dx - 1);
        // With origin_y 300 and dy -50 the copy starts at 249, so the bitmap's row 1 lands on 250,
        // where the image's corner belongs.
        const std::int32_t y = pv_clamp32(std::int64_t(origin_y) + dy - 1);
        // Adding zero through dev_add_clamp changes nothing but applies its device range limit to
        // the position.
        BitBlt(ctx->dc, dev_add_clamp(x, 0), dev_add_clamp(y, 0), bm->w, bm->h, ctx->step_dc, 0, 0, rop);
    }
    SelectObject(ctx->dc, old_brush);
    ctx->cull = saved_cull;
}

// The view settings a job changes, put back afterwards.
struct PvJobSave {
    std::int32_t circuit_images = 0, bitblt = 0, composite_view = 0, composite_id = 0;
    // Parallel vectors, one entry per layer: index i holds a layer's number and its two colours.
    std::vector<std::int32_t> numbers, flash, draw;
};

// Must run before the job changes any setting, layer colour or palette entry. Each call pushes the
// palette once and needs one pv_job_restore to pop it.
void pv_job_save(AppState* app, PvJobSave* s)
{
    Settings* set = app->settings;
    s->circuit_images = set->view_options[app->current_editor].circuit_images;
    s->bitblt = app->panel->bitblt_images;
    s->composite_view = set->composite_view;
    s->composite_id = set->composite_id;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        s->numbers.push_back(l->number);
        s->flash.push_back(l->flash_color);
        s->draw.push_back(l->draw_color);
    }
    clr_palette_push();
}

void pv_job_restore(AppState* app, const PvJobSave& s)
{
    Settings* set = app->settings;
    set->view_options[app->current_editor].circuit_images = s.circuit_images;
    set->composite_view = s.composite_view;
    set->composite_id = s.composite_id;
    app->panel->bitblt_images = s.bitblt;
    // Layers are found again by number, not by a kept pointer; one that no longer exists is
    // skipped.
    for (std::size_t i = 0; i < s.numbers.size(); ++i)
        if (LayerRec* l = lyr_find_existing(app->current_list, s.numbers[i])) {
            l->flash_color = s.flash[i];
            l->draw_color = s.draw[i];
        }
    clr_palette_pop();
}

}  // namespace

// ---- step list --------------------------------------------------------------------------------

void panel_step_list_build(AppState* app, DrawCtx* ctx, PanelStepList* out)
{
    // The list is emptied first, so the same object can be built again without keeping old
    // entries.
    out->entries.clear();
    out->max_w = out->max_h = 0;
    PanelModel* panel = app->panel;
    for (StepImage* im = pnl_first_image(panel); im; im = im->next) {
        // Two 32-bit coordinates can differ by more than 32 bits hold, so the size is worked out
        // in 64 and capped when stored.
        const std::int64_t w = pv_abs64(std::int64_t(im->placed_box.maxx) - im->placed_box.minx);
        const std::int64_t h = pv_abs64(std::int64_t(im->placed_box.maxy) - im->placed_box.miny);
        // The maxima cover every image, even those the view test leaves out, and width and height
        // may come from different images.
        if (w > out->max_w)
            out->max_w = std::int32_t(w > INT32_MAX ? INT32_MAX : w);
        if (h > out->max_h)
            out->max_h = std::int32_t(h > INT32_MAX ? INT32_MAX : h);
        // With culling off every image is listed. The entry keeps a pointer to the image itself,
        // so the list is valid only while the panel's images stay in place.
        if (!ctx->cull || pv_overlaps(im, ctx->view_box))
            out->entries.push_back(PanelStep{im->loc_x, im->loc_y, im->id, im});
    }
}

// ---- panel symbols ------------------------------------------------------------------------------

void draw_panel_symbol(AppState* app, DrawCtx* ctx, FlashImage* table, PanelModel* panel, const PanelSymbolDraw* d)
{
    if (!ctx || !d)
        return;
    // Culling is off for the whole symbol and put back at the end.
    const std::int32_t cull = ctx->cull;
    ctx->cull = 0;
    gdi_batch_flush(ctx->cache, ctx->dc);
    DrawCtxSave* save = nullptr;
    // With mask filling the symbol is built in a one-bit mask and then painted through it. If the
    // memory device context or the mask cannot be had, save stays null and the same items are
    // drawn straight onto the target.
    if (ctx->mask_fill && draw_ctx_mem_dc(ctx)) {
        // Created on first use and kept for later symbols; draw_panel_view deletes it when the
        // view is finished.
        if (!ctx->mask_bitmap)
            ctx->mask_bitmap = CreateBitmap(ctx->mask_w, ctx->mask_h, 1, 1, nullptr);
        if (ctx->mask_bitmap)
            save = draw_ctx_push(ctx);
    }
    const bool fill = ctx->fill_mode == 1;
    // in fill mode 1 a negative symbol's shapes are cut out of its area
    const bool cut = save && d->negative && fill;
    HGDIOBJ old_bm = nullptr, old_pen = nullptr, old_brush = nullptr;
    HPEN cache_pen = ctx->cache->current_pen;
    if (save) {
        // White mask bits mark what is kept. A positive symbol draws its shapes white on black; a
        // cut one draws them black into a white panel area.
        const COLORREF on = cut ? 0 : 0xFFFFFF;
        ctx->flash_pen_colour = ctx->flash_brush_colour = on;
        ctx->draw_pen_colour = ctx->draw_brush_colour = on;
        ctx->clear_pen_colour = ctx->clear_brush_colour = 0;
        // the cache's pen belongs to the target's device context
        ctx->cache->current_pen = nullptr;
        ctx->dc = ctx->mem_dc;
        old_bm = SelectObject(ctx->dc, ctx->mask_bitmap);
        // The mask still holds the previous symbol, so it is cleared in full each time.
        PatBlt(ctx->dc, 0, 0, ctx->mask_w, ctx->mask_h, BLACKNESS);
        old_pen = SelectObject(ctx->dc, GetStockObject(WHITE_PEN));
        old_brush = SelectObject(ctx->dc, GetStockObject(fill ? WHITE_BRUSH : HOLLOW_BRUSH));
        if (d->negative && panel) {
            // the panel's area less the margin on every side
            const std::int64_t m = d->margin;
            const Box box = pnl_model_panel_box(panel);
            std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // The margin moves each corner inwards: a box from 0 to 1000 on both axes with margin
            // 50 gives corners (50, 950) and (950, 50).
            draw_xform_point(std::int32_t(std::int64_t(box.minx) + m), std::int32_t(std::int64_t(box.maxy) - m),
                             &x1, &y1, ctx->xform);
            draw_xform_point(std::int32_t(std::int64_t(box.maxx) - m), std::int32_t(std::int64_t(box.miny) + m),
                             &x2, &y2, ctx->xform);
            draw_dev_rect(x1, y1, x2, y2, ctx->dc);
        }
        // The area above was filled with the white pen and brush; only now do the stock objects
        // turn black, so that the items remove from it.
        if (cut) {
            SelectObject(ctx->dc, GetStockObject(BLACK_PEN));
            SelectObject(ctx->dc, GetStockObject(BLACK_BRUSH));
        }
    }
    pv_items(app, d->items, nullptr, ctx, table);
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (d->fill && d->fill->first) {
        // the generated fill in the clear colour, filled
        const COLORREF c = ctx->clear_pen_colour;
        const bool stock = c == 0xFFFFFF || c == 0;
        HPEN pen = stock ? nullptr : CreatePen(PS_SOLID, 1, c);
        HBRUSH brush = stock ? nullptr : CreateSolidBrush(c);
        // Black and white use stock objects, which need no deletion. If creating a coloured pen or
        // brush fails, the white stock one stands in.
        HGDIOBJ fp = SelectObject(ctx->dc, pen ? HGDIOBJ(pen) : GetStockObject(c ? WHITE_PEN : BLACK_PEN));
        HGDIOBJ fb = SelectObject(ctx->dc, brush ? HGDIOBJ(brush) : GetStockObject(c ? WHITE_BRUSH : BLACK_BRUSH));
        HPEN fill_cache_pen = ctx->cache->current_pen;
        // The pen was selected past the cache, so its record is cleared; otherwise the cache could
        // take its old pen for the selected one.
        ctx->cache->current_pen = nullptr;
        const COLORREF dp = ctx->draw_pen_colour, db = ctx->draw_brush_colour;
        ctx->draw_pen_colour = ctx->draw_brush_colour = c;
        const std::int32_t mode = ctx->fill_mode;
        // The fill list is drawn solid whatever the view's fill mode; the mode returns right after
        // the flush.
        ctx->fill_mode = 1;
        pv_items(app, d->fill, nullptr, ctx, table);
        gdi_batch_flush(ctx->cache, ctx->dc);
        ctx->fill_mode = mode;
        ctx->draw_pen_colour = dp;
        ctx->draw_brush_colour = db;
        SelectObject(ctx->dc, fb);
        SelectObject(ctx->dc, fp);
        ctx->cache->current_pen = fill_cache_pen;
        if (pen)
            DeleteObject(pen);
        if (brush)
            DeleteObject(brush);
    }
    // Drawn after the fill, so the clear shapes do not cover the border.
    pv_items(app, d->items_b, nullptr, ctx, table);
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (save) {
        // The order matters: the memory device context gets its objects back while ctx->dc still
        // names it, and draw_ctx_pop then returns the context to the target for the copy.
        SelectObject(ctx->dc, old_brush);
        SelectObject(ctx->dc, old_pen);
        draw_ctx_pop(save, ctx);
        ctx->cache->current_pen = cache_pen;
        // the mask paints the target through the draw brush selected there
        BitBlt(ctx->dc, 0, 0, ctx->mask_w, ctx->mask_h, ctx->mem_dc, 0, 0, ctx->mask_rop);
        // The mask is released only after the copy, which reads from it.
        SelectObject(ctx->mem_dc, old_bm);
        ctx->drawn = 1;
    }
    ctx->cull = cull;
}

// ---- one layer ----------------------------------------------------------------------------------

void draw_step_images_layer(AppState* app, DrawCtx* ctx, LayerRec* layer, FlashImage* table,
                            const LayerObjects* objects, const PanelStepList* steps)
{
    ViewXform* view = ctx->xform;
    const std::int32_t cull = ctx->cull;
    // The view box is in panel coordinates while the layer data is in the circuit's own, so
    // culling against it would drop visible items. The list was already filtered per image.
    ctx->cull = 0;
    for (const PanelStep& s : steps->entries) {
        if (ctx->aborted)
            break;
        ViewXform copy = *view;
        const double angle = s.image->angle;
        if (std::fabs(angle) <= kPvAngleEps) {
            // Moving the view's centre back by the offset moves the circuit forward by it: with
            // centre 5000 and offset 2000, circuit point 3000 is at the centre, which is panel
            // point 5000.
            copy.centre_x = std::int32_t(std::int64_t(copy.centre_x) - s.x);
            copy.centre_y = std::int32_t(std::int64_t(copy.centre_y) - s.y);
        } else {
            // For a turned image the centre is not moved, so the image's matrix has to bring both
            // its turn and its offset.
            for (int i = 0; i < 9; ++i)
                copy.matrix[i] = s.image->transform.m[i];
            copy.matrix_on = 1;
            copy.extra_rotation = std::int32_t(angle);
        }
        ctx->xform = &copy;
        draw_layer_data(app, layer, ctx, table, objects);
        // The context must not keep pointing at copy, which ends with this pass of the loop.
        ctx->xform = view;
    }
    ctx->cull = cull;
}

void draw_panel_layer(AppState* app, DrawCtx* ctx, LayerRec* layer, FlashImage* table)
{
    // Except on NC layers the colours are the caller's to set beforehand: the pens and brushes
    // made here come from whatever the context holds. Draws panel data only; the step images are a
    // separate call.
    PanelModel* panel = app->panel;
    if (!panel || !layer)
        return;
    gdi_batch_flush(ctx->cache, ctx->dc);
    HGDIOBJ prev_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    HGDIOBJ prev_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);
    if (lyr_type(layer) == kPvNcType) {
        draw_layer_colours(app, layer, ctx);
        LayerObjects o{};
        layer_objects_make(ctx, &o);
        pv_select(ctx, o.draw_pen, o.draw_brush);
        // The layer's visibility flags count only when annotate_gate is set; with it clear the
        // paths are drawn regardless.
        if (layer->draw_visible || !ctx->annotate_gate) {
            static const int kMill[] = {1, 5, 7};
            pv_nc_paths(app, layer, kMill, 3, ctx, table);
        }
        // Paths queued under the draw pen are written before the flash pen is selected.
        gdi_batch_flush(ctx->cache, ctx->dc);
        pv_select(ctx, o.flash_pen, o.flash_brush);
        if (layer->flash_visible || !ctx->annotate_gate) {
            static const int kDrill[] = {2, 3, 4, 6, 8};
            pv_nc_paths(app, layer, kDrill, 5, ctx, table);
        }
        // These two kinds ignore both visibility flags and use the flash pen and brush still
        // selected.
        static const int kMarks[] = {9, 10};
        pv_nc_paths(app, layer, kMarks, 2, ctx, table);
        gdi_batch_flush(ctx->cache, ctx->dc);
        gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(prev_pen));
        SelectObject(ctx->dc, prev_brush);
        layer_objects_delete(&o);
        return;
    }
    LayerObjects o{};
    layer_objects_make(ctx, &o);
    pv_select(ctx, o.draw_pen, o.draw_brush);
    // Symbols and vents can paint clear areas, so they come first; items and then pads drawn
    // afterwards stay on top of them.
    pv_panel_symbols(app, panel, layer, ctx, table);
    pv_vents(app, panel, layer, ctx, table);
    pv_items(app, panel->items, layer, ctx, table);
    pv_instances(app, panel, layer, 0, ctx, table);
    gdi_batch_flush(ctx->cache, ctx->dc);
    pv_select(ctx, o.flash_pen, o.flash_brush);
    if (panel->pads)
        for (PadNode* p = static_cast<PadNode*>(panel->pads->first); p && !ctx->aborted; p = p->next)
            if (p->layer == layer && !p->removed)
                draw_dcode_flash_at(app, p->dcode, p->x, p->y, nullptr, ctx, table);
    // Second pass over the instances, now for their pads, while the flash pen and brush are
    // selected.
    pv_instances(app, panel, layer, 1, ctx, table);
    gdi_batch_flush(ctx->cache, ctx->dc);
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(prev_pen));
    SelectObject(ctx->dc, prev_brush);
    layer_objects_delete(&o);
}

void draw_panel_list_layers(AppState* app, DrawCtx* ctx, LayerDrawNode* list, FlashImage* table,
                            const PanelStepList* steps, int images_by_layer)
{
    for (LayerDrawNode* n = list; n && !ctx->aborted; n = n->next) {
        if (!n->has_data)
            continue;
        // The colours are set before layer_objects_make, which builds the pens and brushes from
        // them.
        if (n->dark)
            draw_layer_colours(app, n->layer, ctx);
        else
            draw_layer_clear_set(ctx);
        LayerObjects o{};
        layer_objects_make(ctx, &o);
        // The panel's own data and the images of one layer are drawn together before the next
        // layer, so the layer order holds across both.
        draw_panel_layer(app, ctx, n->layer, table);
        if (images_by_layer)
            draw_step_images_layer(app, ctx, n->layer, table, &o, steps);
        layer_objects_delete(&o);
        // a clear layer's clear colours go back to the background's, so the
        // clear items of later layers are not drawn in the composite colour
        if (!n->dark) {
            ctx->clear_pen_colour = ctx->monochrome ? 0xFFFFFF : ctx->bg_pen_colour;
            ctx->clear_brush_colour = ctx->bg_brush_colour;
        }
        gdi_wide_pens_free(ctx->cache, ctx->dc);
    }
}

int draw_panel_layer_mode(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    if (!app->panel || !layer)
        return 0;
    PanelStepList steps;
    // The list is built with the context's culling as it stands, so only images in view are listed
    // when it is on. No layer colours are set here; the caller's mode decides them.
    panel_step_list_build(app, ctx, &steps);
    draw_panel_layer(app, ctx, layer, table);
    LayerObjects o{};
    layer_objects_make(ctx, &o);
    draw_step_images_layer(app, ctx, layer, table, &o, &steps);
    layer_objects_delete(&o);
    return 1;
}

// ---- one step image in a mode --------------------------------------------------------------------

int draw_step_image_ref(AppState* app, StepImage* image, DrawCtx* ctx, FlashImage* table, int mode)
{
    if (!app || !image || !ctx)
        return 0;
    // The session's edit transform is kept and put back on the way out, so drawing an image leaves
    // it as the caller had it.
    const EditTransform saved_drag = app->session->edit_transform;
    // With circuit images switched on the whole circuit is drawn at the image's place; otherwise
    // only the image's outline is.
    if (app->settings->view_options[app->current_editor].circuit_images) {
        COLORREF composite = 0;
        LayerDrawNode* list = nullptr;
        draw_list_prepare(app, ctx, &composite, &list);
        ViewXform* view = ctx->xform;
        ViewXform copy = *view;
        // The matrix is used here even for an unturned image, unlike draw_step_images_layer, which
        // shifts the centre in that case.
        for (int i = 0; i < 9; ++i)
            copy.matrix[i] = image->transform.m[i];
        copy.matrix_on = 1;
        copy.extra_rotation = std::int32_t(image->angle);
        const std::int32_t cull = ctx->cull;
        ctx->cull = 0;
        ctx->xform = &copy;
        for (LayerDrawNode* n = list; n && !ctx->aborted; n = n->next) {
            if (!n->has_data)
                continue;
            // Only mode 0 takes the layers' own colours; every other mode keeps those the context
            // already has for the whole image.
            if (mode == 0) {
                if (n->dark)
                    draw_layer_colours(app, n->layer, ctx);
                else
                    draw_layer_clear_set(ctx);
            }
            LayerObjects o{};
            layer_objects_make(ctx, &o);
            draw_layer_data(app, n->layer, ctx, table, &o);
            layer_objects_delete(&o);
            gdi_wide_pens_free(ctx->cache, ctx->dc);
        }
        ctx->xform = view;
        ctx->cull = cull;
        draw_list_free(list);
    } else if (app->panel) {
        // Modes 2, 4, 6 and 8 draw the outline in the context's draw colour, the others in grey.
        const bool fixed = mode == 2 || mode == 4 || mode == 6 || mode == 8;
        pv_image_outlines(app, app->panel, ctx, table, fixed ? ctx->draw_pen_colour : ctx->grey, image);
    }
    app->session->edit_transform = saved_drag;
    return 1;
}

int draw_step_image_mode(AppState* app, StepImage* image, int mode)
{
    if (!app || !image || app->settings->graphics_off)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    // Everything begun here, the flash table and the saved pen and brush included, is handed to
    // draw_mode_end, so the two calls must stay paired.
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_step_image_ref(app, image, ctx, table, mode);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

// ---- the view ------------------------------------------------------------------------------------

int draw_panel_view(AppState* app, int to_device, void* job_rec, int composite)
{
    // Returns nonzero when the drawing was interrupted and 0 when it ran through, so this early 0
    // is not an error code.
    if (!app || !app->settings || !app->panel)
        return 0;
    auto* job = static_cast<PrintJob*>(job_rec);
    Settings* set = app->settings;
    const int e = app->current_editor;
    DrawCtx ctx{};
    ViewXform xform{};
    StepDrawState step{};
    GdiCache cache{};
    if (job) {
        draw_ctx_job_begin(app, &ctx, &xform, &step, &cache, job);
        // A job runs to its end: with this cleared the input check after the drawing is skipped.
        ctx.interruptible = 0;
    } else {
        draw_ctx_begin(app, &ctx, &xform, &step, &cache, 0, 1, set->fill_mode);
    }
    if (ctx.interruptible)
        draw_input_indicator_clear(app);

    PvJobSave saved;
    COLORREF composite_colour = ctx.bg_clear_pen_colour;
    LayerDrawNode* list = nullptr;
    if (job) {
        // Comes before any change below; the matching restore is the last step of the function.
        pv_job_save(app, &saved);
        clr_palette_set(0, job->draw_colour);
        clr_palette_set(1, job->flash_colour);
        // A job always shows full circuits and never the bitmap copy, whatever the user's view
        // settings are.
        set->view_options[e].circuit_images = 1;
        app->panel->bitblt_images = 0;
        if (composite) {
            for (Composite* c = comp_first(app); c; c = comp_next(c))
                if (comp_number(c) == job->number)
                    for (CompositeLayer* cl = comp_layer_first(c); cl; cl = comp_layer_next(cl))
                        if (LayerRec* l = lyr_find_existing(app->current_list, comp_layer_number(cl))) {
                            // Palette entries 0 and 1 were just set to the job's draw and flash
                            // colours, so these indices put every layer of the composite into
                            // those two.
                            l->draw_color = 0;
                            l->flash_color = 1;
                        }
            set->composite_view = 1;
            set->composite_id = job->number;
            draw_list_build(app, &ctx, &composite_colour, &list);
        } else if (LayerRec* l = lyr_find_existing(app->current_list, job->number)) {
            l->draw_color = 0;
            l->flash_color = 1;
            // A single-layer job gets a list of one node. If the layer is unknown or the
            // allocation fails the list stays null and nothing is drawn.
            list = new (std::nothrow) LayerDrawNode{nullptr, l, 1, 1};
        }
    } else {
        draw_list_build(app, &ctx, &composite_colour, &list);
    }

    int result = 0;
    FlashImage* table = nullptr;
    if (list) {
        const int bitblt = (GetDeviceCaps(ctx.dc, RASTERCAPS) & RC_BITBLT) != 0;
        // Bitmaps are for an unrotated screen view on a device that can copy them; jobs and
        // to_device output always draw directly.
        const int bitmaps = !job && !to_device && bitblt && xform.rotation == 0;
        // Without mask filling draw_panel_symbol skips its mask and draws straight onto the
        // device.
        if (!bitmaps)
            ctx.mask_fill = 0;
        flash_table_build_view(app, &table, &ctx, bitmaps);
        gdi_points_reserve(ctx.cache, 512);
        PadstackShow* pst = nullptr;
        pst_show_build(app, list, &pst, &xform, set->view_options[e].padstack_marks && ctx.fill_mode == 1);
        ctx.pst_show = pst;
        ctx.pst_show_on = 1;
        draw_list_reverse(&list);
        draw_list_mark_components(app, &ctx, list);
        // Runs after the list is reversed, so the last layer with data in drawing order wins.
        for (LayerDrawNode* n = list; n; n = n->next)
            if (n->has_data)
                ctx.last_layer = n->layer;

        // A job for a single layer paints no background.
        if (!job || composite) {
            if (ctx.composite_bg)
                pv_background(&ctx);
            else
                ctx.bg_clear_pen_colour = ctx.bg_clear_brush_colour = composite_colour;
        }
        PanelStepList steps;
        PvCircuitBitmap bm;
        circuit_bitmap_begin(app, &ctx, &steps, bitmaps, &bm);
        const int images_on = set->view_options[e].circuit_images;
        // The images are drawn exactly one way: layer by layer here, from the bitmap below, or as
        // grey outlines when circuit images are off.
        const int by_layer = images_on && !step.words[2];
        draw_panel_list_layers(app, &ctx, list, table, &steps, by_layer);
        // the outlines of the panel's symbol instances
        ListHead* insts = app->panel->symbol_insts;
        for (auto* i = static_cast<SymbolInst*>(insts ? insts->first : nullptr); i && !ctx.aborted; i = i->next)
            draw_symbol_instance_outline(i, &ctx);
        // The bitmap is copied after all panel layers are drawn; as it only adds colour, the
        // panel's data beneath remains.
        if (images_on && step.words[2])
            circuit_bitmap_draw(app, &ctx, list, table, &steps, &bm, app->panel);
        else if (!images_on)
            pv_image_outlines(app, app->panel, &ctx, table, ctx.grey);
        pv_circuit_bitmap_release(&ctx, &bm);
        result = ctx.aborted;
        // A screen redraw that finished drawing still counts as interrupted if input is waiting at
        // this point.
        if (!result && ctx.interruptible && draw_input_indicator_set(app))
            result = 1;
    }
    // Queued output and the point buffer are dealt with before draw_ctx_end, and the cache is
    // released after it.
    gdi_batch_free(ctx.cache, ctx.dc);
    gdi_points_free(ctx.cache);
    draw_ctx_end(&ctx);
    gdi_cache_release(ctx.cache, ctx.dc);
    if (ctx.mask_bitmap) {
        DeleteObject(ctx.mask_bitmap);
        ctx.mask_bitmap = nullptr;
    }
    // The table was built only when there was a list, so it is freed under the same condition;
    // this must come before the list itself is freed.
    if (list)
        flash_table_free_view(app, table);
    draw_list_free(list);
    pst_show_free(static_cast<PadstackShow*>(ctx.pst_show));
    ctx.pst_show = nullptr;
    SetROP2(ctx.dc, ctx.saved_rop2);
    // Last, so that the job's colours and settings stay in force until all drawing and clean-up is
    // done.
    if (job)
        pv_job_restore(app, saved);
    return result;
}
