// Setting up and ending a drawing pass, saving the context around bitmap
// drawing, and polling for input while a pass runs.
#include <initializer_list>
#include <new>

#include "display/draw/draw_ctx.h"
#include "frame/frame.h"
#include "plat/messages.h"
#include "plat/queue.h"

using namespace plat;

namespace {

// One slot shared by every context: draw_placement_off fills it and draw_placement_on reads it.
// The calls go in pairs and don't nest, since a second off would overwrite the saved value with 0.
std::int32_t g_saved_placement = 0;

constexpr int kCmdEditPin = 314;

}  // namespace

// Overwrites ctx, step and cache whatever they held and refills xform. The context keeps pointers
// to all three helpers, so the caller must keep them alive for the whole pass.
void draw_ctx_begin(AppState* app, DrawCtx* ctx, ViewXform* xform, StepDrawState* step,
                    GdiCache* cache, int mode, int mask_fill, int fill_mode)
{
    const int e = app->current_editor;
    Settings* set = app->settings;
    SessionState* ses = app->session;
    const EditorView& v = ses->views[e];
    const EditorViewOptions& vo = set->view_options[e];
    *ctx = DrawCtx{};
    ctx->dc = app->window->dc;

    // two memory device contexts like the window's, made when first asked
    // for (most drawings of single objects need neither)
    ctx->memory_like = ctx->dc;
    // The flags only mark the memory contexts as due; draw_ctx_mem_dc and draw_ctx_flash_dc create
    // them at the first request.
    ctx->mem_dc_due = ctx->flash_dc_due = true;
    // The fill mode tested here is the one in the settings, not the fill_mode argument.
    const int rop2 = set->transparent && mode == 0 && set->fill_mode == 1 ? R2_MERGEPEN : R2_COPYPEN;
    ctx->saved_rop2 = SetROP2(ctx->dc, rop2);
    SetPolyFillMode(ctx->dc, ALTERNATE);
    *cache = GdiCache{};
    ctx->cache = cache;
    // Must come before the boxes and pixel sizes below, which read the rotation, device centre and
    // scale from xform.
    view_xform_fill(app, xform);
    ctx->xform = xform;

    ctx->fill_mode = fill_mode;
    ctx->view_box[0] = ses->view_box[0];
    ctx->view_box[1] = ses->view_box[1];
    ctx->view_box[2] = ses->view_box[2];
    ctx->view_box[3] = ses->view_box[3];
    // Works on the context's copy, so the session's own view box keeps its values.
    view_box_square(ctx->view_box, xform->rotation);
    const int cw = v.area_w, ch = v.area_h;
    // The window box is centred on the device centre: a width of 800 around x = 400 gives 0 to
    // 800. Halves are truncated, so a width of 801 gives the same box.
    ctx->window_box[0] = xform->device_cx - cw / 2;
    ctx->window_box[1] = xform->device_cy - ch / 2;
    ctx->window_box[2] = xform->device_cx + cw / 2;
    ctx->window_box[3] = xform->device_cy + ch / 2;
    ctx->max_image_w = cw / 4;
    ctx->max_image_h = ch / 4;
    ctx->cull = mode != 8;
    *step = StepDrawState{};
    step->words[0] = 1;
    ctx->step_state = step;
    ctx->mask_rop = set->transparent && mode == 0 ? 0x006A01E9u : 0x00E20746u;
    const COLORREF bg = app->window->background;
    ctx->bg_pen_colour = ctx->bg_brush_colour = bg;
    ctx->bg_clear_pen_colour = ctx->bg_clear_brush_colour = bg;
    ctx->clear_pen_colour = ctx->clear_brush_colour = bg;
    const int colours = GetDeviceCaps(ctx->dc, NUMCOLORS);
    // Tests for exactly 1 or 2 because NUMCOLORS gives -1 on devices with more than 8 bits per
    // pixel, which a plain "at most 2" would take for monochrome.
    ctx->monochrome = colours == 1 || colours == 2;
    ctx->grey = ctx->monochrome ? 0 : 0xC0C0C0;
    ctx->pin_edit = app->command && app->command->id == kCmdEditPin;
    // Mode 8 counts as highlighting like mode 2, but also has culling switched off above.
    ctx->highlight = mode == 2 || mode == 8;
    ctx->not_highlight = !ctx->highlight;
    ctx->show_padstack_ids = vo.padstack_marks && fill_mode == 1;
    ctx->cap_editor = e == kEditorCap;
    ctx->cap_editor2 = ctx->cap_editor;
    ctx->show_merged = vo.merged && !ctx->highlight;
    ctx->symbol_editor = e == kEditorSymbol;
    ctx->outline_top = vo.outline_top;
    ctx->outline_bottom = vo.outline_bottom;
    ctx->drag_x = ses->cursor_x;
    ctx->drag_y = ses->cursor_y;
    // No busy flag is kept on the running command: every pass may be
    // interrupted.
    ctx->interruptible = 1;
    ctx->nc_editor = e == kEditorNc;
    ctx->panel_mode = e == kEditorPanel;
    ctx->mode = mode;
    ctx->annotate_gate = 1;
    const std::int32_t px8 = view_px_to_db(app, 8);
    // Eight pixels in database units, capped at 12700: 5000 stays 5000, while 20000 becomes 12700
    // when zoomed far out.
    ctx->chord_tol = px8 < 12700 ? px8 : 12700;
    ctx->sym_drill_radius = set->sym_drill_size / 2;
    ctx->sym_drill_radius_px = xform_scale_clamp(ctx->sym_drill_radius, xform->scale_x);
    ctx->pin_marker_half = set->pin_size / 2;
    ctx->mask_w = cw;
    ctx->mask_h = ch;
    ctx->mask_fill = mask_fill;
    ctx->quad_fallback = 1;
    ctx->wide_coords = 1;
    dev_limits_set(ctx->wide_coords);
}

namespace {

// A memory device context like `like`: white brush and pen, alternate filling.
HDC dctx_memory_dc(HDC like)
{
    HDC m = CreateCompatibleDC(like);
    if (m) {
        SelectObject(m, GetStockObject(WHITE_BRUSH));
        SelectObject(m, GetStockObject(WHITE_PEN));
        SetPolyFillMode(m, ALTERNATE);
    }
    return m;
}

}  // namespace

HDC draw_ctx_mem_dc(DrawCtx* ctx)
{
    // The flag is cleared before the attempt, so a failed creation is not retried and later calls
    // return null too.
    if (ctx->mem_dc_due) {
        ctx->mem_dc_due = false;
        ctx->mem_dc = dctx_memory_dc(ctx->memory_like);
    }
    return ctx->mem_dc;
}

HDC draw_ctx_flash_dc(DrawCtx* ctx)
{
    if (ctx->flash_dc_due) {
        ctx->flash_dc_due = false;
        ctx->flash_dc = dctx_memory_dc(ctx->memory_like);
    }
    return ctx->flash_dc;
}

void draw_ctx_end(DrawCtx* ctx)
{
    // The saved objects go back in before the contexts are deleted, so that whatever was selected
    // in their place is released from them.
    if (ctx->mem_dc && ctx->mem_dc_saved)
        SelectObject(ctx->mem_dc, ctx->mem_dc_saved);
    if (ctx->flash_dc && ctx->flash_dc_saved)
        SelectObject(ctx->flash_dc, ctx->flash_dc_saved);
    if (ctx->mem_dc)
        DeleteDC(ctx->mem_dc);
    if (ctx->flash_dc)
        DeleteDC(ctx->flash_dc);
    // With the handles nulled, a second call finds nothing to delete.
    ctx->mem_dc = nullptr;
    ctx->flash_dc = nullptr;
}

// Returns a heap copy that the caller hands to draw_ctx_pop, which frees it. Null means the
// allocation failed and nothing was saved.
DrawCtxSave* draw_ctx_push(DrawCtx* ctx)
{
    auto* s = new (std::nothrow) DrawCtxSave;
    if (!s)
        return nullptr;
    s->dc = ctx->dc;
    s->flash_pen_colour = ctx->flash_pen_colour;
    s->flash_brush_colour = ctx->flash_brush_colour;
    s->draw_pen_colour = ctx->draw_pen_colour;
    s->draw_brush_colour = ctx->draw_brush_colour;
    s->clear_pen_colour = ctx->clear_pen_colour;
    s->clear_brush_colour = ctx->clear_brush_colour;
    s->cull = ctx->cull;
    // Saved by value, since ctx->xform points at a structure that bitmap drawing may change in
    // place; pop writes back into that structure.
    s->xform = *ctx->xform;
    return s;
}

void draw_ctx_pop(DrawCtxSave* s, DrawCtx* ctx)
{
    // A failed push may be passed straight in; the context then stays as it is.
    if (!s)
        return;
    ctx->dc = s->dc;
    ctx->flash_pen_colour = s->flash_pen_colour;
    ctx->flash_brush_colour = s->flash_brush_colour;
    ctx->draw_pen_colour = s->draw_pen_colour;
    ctx->draw_brush_colour = s->draw_brush_colour;
    ctx->clear_pen_colour = s->clear_pen_colour;
    ctx->clear_brush_colour = s->clear_brush_colour;
    ctx->cull = s->cull;
    *ctx->xform = s->xform;
    delete s;
}

void draw_poll(AppState* app, DrawCtx* ctx)
{
    ctx->drawn = 1;
    ++ctx->poll_count;
    // The queue is looked at only once the counter passes 100. Calls to draw_count add to the same
    // counter, so 60 of them and 41 polls reach 101 and trigger a check.
    if (!ctx->interruptible || ctx->poll_count <= 100)
        return;
    HWND main = app && app->window ? app->window->main : nullptr;
    MSG msg{};
    // Each pair is the lowest and highest message to match, so a peek sees one kind only.
    // PM_NOREMOVE leaves the input queued for the normal message loop.
    const UINT kinds[][2] = {
        {WM_KEYDOWN, WM_KEYDOWN},         {WM_SYSKEYDOWN, WM_SYSKEYDOWN},
        {WM_LBUTTONDOWN, WM_LBUTTONDOWN}, {WM_RBUTTONDOWN, WM_RBUTTONDOWN},
        {WM_MBUTTONDOWN, WM_MBUTTONDOWN},
    };
    int waiting = 0;
    for (const auto& k : kinds)
        if (PeekMessage(&msg, main, k[0], k[1], PM_NOREMOVE)) {
            waiting = 1;
            break;
        }
    // Rewritten at each full check, so it holds the latest answer. Nothing stops here; the drawing
    // code has to test the flag.
    ctx->aborted = waiting;
    ctx->poll_count = 0;
}

// Brings the next queue check closer without making one itself or setting drawn.
void draw_count(DrawCtx* ctx)
{
    ++ctx->poll_count;
}

void draw_placement_off(DrawCtx* ctx)
{
    g_saved_placement = ctx->xform->placement_on;
    ctx->xform->placement_on = 0;
}

// Needs an earlier draw_placement_off, whose saved value it puts back, so placement that was
// already off stays off.
void draw_placement_on(DrawCtx* ctx)
{
    ctx->xform->placement_on = g_saved_placement;
}
