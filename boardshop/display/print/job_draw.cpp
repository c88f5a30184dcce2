// Drawing one layer or one composite of an output job onto a printer's
// device context: a drawing context of the job's own (scale, position,
// rotation, mirror, colours), nothing of the screen's view state, and the
// layer data drawn in the job's two colours. Layers and composites are only
// ever found: a job never changes the design.
#include "display/print/prn.h"

#include <cstdint>

#include "display/draw/draw_ctx.h"
#include "display/draw/flash_image.h"
#include "display/draw/redraw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nced/nced.h"
#include "plat/gdi.h"

namespace {

constexpr plat::COLORREF kJobWhite = 0xFFFFFF;
constexpr std::int32_t kJobChordTol = 12700;
constexpr int kJobPoints = 512;

// The sum is taken in 64 bits, because two large coordinates of the same sign could overflow 32
// bits. The division cuts toward zero, so -3 and 0 give -1.
std::int32_t job_half_sum(std::int32_t a, std::int32_t b)
{
    return std::int32_t((std::int64_t(a) + std::int64_t(b)) / 2);
}

// Both public entry points, draw_layer_job and draw_composite_job, ask this to choose between the
// panel view and the job's own drawing.
bool job_on_panel(AppState* app)
{
    return app->current_editor == kEditorPanel || (app->current_editor == kEditorNc && nced_panel_mode(app));
}

// The job's pass: context, flash table without bitmaps, point buffer.
struct JobPass {
    // draw_ctx_job_begin stores the addresses of xform, step and cache in ctx, so a pass must stay
    // where it is, neither copied nor moved, until job_pass_end.
    DrawCtx ctx{};
    ViewXform xform{};
    StepDrawState step{};
    GdiCache cache{};
    FlashImage* table = nullptr;
};

// The context comes first because the flash table is built for it, and the points are reserved in
// the cache which that same call has just reset.
void job_pass_begin(AppState* app, PrintJob* job, JobPass* p)
{
    draw_ctx_job_begin(app, &p->ctx, &p->xform, &p->step, &p->cache, job);
    flash_table_build_view(app, &p->table, &p->ctx, 0);
    gdi_points_reserve(&p->cache, kJobPoints);
}

// Undoes job_pass_begin. The raster operation saved at the start is put back on the job's device
// context; saved_rop2 is read after draw_ctx_end, so that call has to leave the field alone.
void job_pass_end(AppState* app, PrintJob* job, JobPass* p)
{
    gdi_batch_free(&p->cache, p->ctx.dc);
    gdi_points_free(&p->cache);
    draw_ctx_end(&p->ctx);
    flash_table_free_view(app, p->table);
    p->table = nullptr;
    plat::SetROP2(job->dc, p->ctx.saved_rop2);
    gdi_cache_release(&p->cache, job->dc);
}

}  // namespace

// Each of the four records is reset before it is filled, so values from an earlier job do not
// carry over. The context keeps pointers to the transform, step state and cache, which must
// therefore outlive it.
void draw_ctx_job_begin(AppState* app, DrawCtx* ctx, ViewXform* xform, StepDrawState* step, GdiCache* cache,
                        PrintJob* job)
{
    *ctx = DrawCtx{};
    ctx->dc = job->dc;
    ctx->mem_dc = plat::CreateCompatibleDC(job->dc);
    ctx->flash_dc = plat::CreateCompatibleDC(job->dc);
    // A memory context that could not be created is skipped. The objects selected here are stock
    // objects, so nothing has to be deleted for them later.
    for (plat::HDC m : {ctx->mem_dc, ctx->flash_dc}) {
        if (!m)
            continue;
        plat::SelectObject(m, plat::GetStockObject(plat::WHITE_BRUSH));
        plat::SelectObject(m, plat::GetStockObject(plat::WHITE_PEN));
        plat::SetPolyFillMode(m, plat::ALTERNATE);
    }
    // SetROP2 returns the mode that was set before; job_pass_end needs it to restore the device.
    ctx->saved_rop2 = plat::SetROP2(job->dc, plat::R2_COPYPEN);
    plat::SetPolyFillMode(job->dc, plat::ALTERNATE);
    *cache = GdiCache{};
    ctx->cache = cache;

    ctx->fill_mode = job->fill_mode;
    ctx->mask_rop = 0x00E20746u;
    ctx->cull = 0;
    ctx->fixed_colours = job->fixed_colours;
    ctx->monochrome = plat::GetDeviceCaps(job->dc, plat::NUMCOLORS) < 3;
    ctx->grey = ctx->monochrome ? 0 : 0xC0C0C0;
    ctx->not_highlight = 1;
    ctx->quad_fallback = 1;
    // The merged and outline choices come from the settings of the current editor, so
    // current_editor has to be a valid index into view_options.
    const int e = app->current_editor;
    const EditorViewOptions& vo = app->settings->view_options[e];
    ctx->show_merged = vo.merged;
    ctx->symbol_editor = e == kEditorSymbol;
    ctx->outline_top = vo.outline_top;
    ctx->outline_bottom = vo.outline_bottom;
    ctx->drag_x = app->session->cursor_x;
    ctx->drag_y = app->session->cursor_y;
    ctx->mask_w = app->session->client_w;
    ctx->mask_h = app->session->client_h;

    // The bg_ and bg_clear_ colours are the fixed pair of the job: white and the draw colour.
    // draw_job_composite copies from them when it swaps colours for a negative layer and never
    // changes them itself.
    ctx->bg_pen_colour = ctx->bg_brush_colour = kJobWhite;
    ctx->clear_pen_colour = ctx->clear_brush_colour = kJobWhite;
    ctx->bg_clear_pen_colour = ctx->bg_clear_brush_colour = job->draw_colour;
    ctx->draw_pen_colour = ctx->draw_brush_colour = job->draw_colour;
    ctx->flash_pen_colour = ctx->flash_brush_colour = job->flash_colour;
    ctx->chord_tol = kJobChordTol;
    ctx->wide_coords = 1;

    *step = StepDrawState{};
    step->words[0] = 1;
    ctx->step_state = step;

    *xform = ViewXform{};
    xform->scale_x = xform->scale_y = job->scale * job->zoom;
    xform->flip_y = job->y_up ? 0 : 1;
    // Only a value above zero turns the job; zero and negative values both leave it upright.
    xform->rotation = job->rotated > 0 ? 270 : 0;
    xform->mirror_x = job->mirrored != 0 ? 1 : 0;
    // The box is stored as min x, max y, max x, min y, and view_box below keeps the same order.
    const std::int32_t minx = job->box[0], maxy = job->box[1], maxx = job->box[2], miny = job->box[3];
    const std::int32_t cx = job_half_sum(minx, maxx), cy = job_half_sum(miny, maxy);
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The opposite corners are transformed relative to the box centre while the transform's own
    // centre and device centre are still unset; those are filled in afterwards. Moving the
    // assignments above these calls would count them twice.
    draw_xform_point(minx - cx, maxy - cy, &x1, &y1, xform);
    draw_xform_point(maxx - cx, miny - cy, &x2, &y2, xform);
    // Rotation and mirroring can make either corner the left or top one, so the smaller coordinate
    // is used. With the origin at pixel 100 and corners at -300 and 300, device_cx becomes 100 +
    // 300 = 400, which puts the left edge back at 100.
    xform->device_cx = xform_scale_clamp(job->origin_x, job->scale) - (x1 < x2 ? x1 : x2);
    xform->device_cy = xform_scale_clamp(job->origin_y, job->scale) - (y1 < y2 ? y1 : y2);
    xform->centre_x = cx;
    xform->centre_y = cy;
    ctx->xform = xform;

    // The printable size in database units; a scale of zero or less gives an empty size instead of
    // a division by zero. A zoom below 1 shows more of the design and widens it: 6000 pixels at
    // scale 0.001 are 6000000 units, and at zoom 0.5 they are 12000000. A zoom above 1 does not
    // shrink it.
    double w = job->scale > 0.0 ? job->width_px / job->scale : 0.0;
    double h = job->scale > 0.0 ? job->height_px / job->scale : 0.0;
    if (job->zoom < 1.0 && job->zoom > 0.0) {
        w /= job->zoom;
        h /= job->zoom;
    }
    // The minimum corner is set first because the maximum corner is computed from it.
    ctx->view_box[0] = std::int32_t(cx - w * 0.5);
    ctx->view_box[3] = std::int32_t(cy - h * 0.5);
    ctx->view_box[2] = std::int32_t(ctx->view_box[0] + w);
    ctx->view_box[1] = std::int32_t(ctx->view_box[3] + h);
    ctx->window_box[0] = 0;
    ctx->window_box[1] = job->height_px;
    ctx->window_box[2] = job->width_px;
    ctx->window_box[3] = 0;
    ctx->max_image_w = job->width_px / 4;
    ctx->max_image_h = job->height_px / 4;
}

// A layer the design does not hold prints nothing.
int draw_job_one_layer(AppState* app, int number, DrawCtx* ctx, FlashImage* table)
{
    LayerRec* layer = lyr_find_existing(app->current_list, number);
    if (!layer)
        return 0;
    // The pens and brushes are made on each call from the context's present colours; this lets a
    // composite recolour the context between its layers.
    plat::HPEN flash_pen = plat::CreatePen(plat::PS_SOLID, 1, ctx->flash_pen_colour);
    plat::HBRUSH flash_brush = plat::CreateSolidBrush(ctx->flash_brush_colour);
    plat::HPEN draw_pen = plat::CreatePen(plat::PS_SOLID, 1, ctx->draw_pen_colour);
    // Draw data is filled in fill mode 1 only. Other modes use the hollow stock brush, which is
    // not ours to delete, hence the same test at the end.
    plat::HBRUSH draw_brush = ctx->fill_mode == 1 ? plat::CreateSolidBrush(ctx->draw_brush_colour)
                                                  : reinterpret_cast<plat::HBRUSH>(plat::GetStockObject(plat::HOLLOW_BRUSH));
    draw_layer_data(app, layer, ctx, table, flash_pen, flash_brush, draw_pen, draw_brush);
    plat::DeleteObject(plat::ToObj(flash_pen));
    plat::DeleteObject(plat::ToObj(flash_brush));
    plat::DeleteObject(plat::ToObj(draw_pen));
    if (ctx->fill_mode == 1)
        plat::DeleteObject(plat::ToObj(draw_brush));
    return 1;
}

// A result of 1 means the pass was run, not that anything was drawn: a number without a layer
// gives 1 as well.
int draw_job_layer(AppState* app, PrintJob* job)
{
    JobPass p;
    job_pass_begin(app, job, &p);
    draw_job_one_layer(app, job->number, &p.ctx, p.table);
    job_pass_end(app, job, &p);
    return 1;
}

int draw_job_composite(AppState* app, PrintJob* job)
{
    Composite* composite = nullptr;
    // The first composite with the number ends the search. It runs before job_pass_begin, so
    // returning early leaves nothing to undo.
    for (Composite* c = comp_first(app); c && !composite; c = comp_next(c))
        if (comp_number(c) == job->number)
            composite = c;
    if (!composite)
        return 0;
    JobPass p;
    job_pass_begin(app, job, &p);
    DrawCtx& ctx = p.ctx;
    // The background is the job's box filled with the draw colour, laid down before the layers so
    // that negative ones can cut white out of it.
    if (comp_background(composite) == 1) {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        draw_xform_point(job->box[0], job->box[1], &x1, &y1, &p.xform);
        draw_xform_point(job->box[2], job->box[3], &x2, &y2, &p.xform);
        plat::HPEN pen = plat::CreatePen(plat::PS_SOLID, 1, ctx.draw_pen_colour);
        plat::HBRUSH brush = plat::CreateSolidBrush(ctx.draw_brush_colour);
        plat::HGDIOBJ old_pen = plat::SelectObject(job->dc, plat::ToObj(pen));
        plat::HGDIOBJ old_brush = plat::SelectObject(job->dc, plat::ToObj(brush));
        // The corners are sorted because rotation or mirroring may swap them. Rectangle leaves out
        // its right and bottom edges, hence the + 1: corners 10 and 50 are passed as 10 and 51 and
        // cover pixels 10 to 50.
        plat::Rectangle(job->dc, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 < x2 ? x2 : x1) + 1,
                        (y1 < y2 ? y2 : y1) + 1);
        // The old objects go back first, since a pen or brush must not be deleted while it is
        // selected into a device context.
        plat::SelectObject(job->dc, old_pen);
        plat::SelectObject(job->dc, old_brush);
        plat::DeleteObject(plat::ToObj(pen));
        plat::DeleteObject(plat::ToObj(brush));
    }
    // Entries are drawn in list order, so a negative layer erases only what came before it, and a
    // later positive layer draws over the gap again.
    for (CompositeLayer* entry = comp_layer_first(composite); entry; entry = comp_layer_next(entry)) {
        const int number = comp_layer_number(entry);
        if (number < 0)
            continue;
        // Everything but -1 counts as positive. All six colours are set again here because the
        // context is shared by the entries and the one before may have been negative.
        if (comp_layer_polarity(entry) != -1) {
            ctx.draw_pen_colour = ctx.draw_brush_colour = job->draw_colour;
            ctx.flash_pen_colour = ctx.flash_brush_colour = job->flash_colour;
            ctx.clear_pen_colour = ctx.bg_pen_colour;
            ctx.clear_brush_colour = ctx.bg_brush_colour;
        } else {
            // A negative layer draws both its lines and its flashes in the background white, and
            // its clear parts in the draw colour.
            ctx.flash_pen_colour = ctx.draw_pen_colour = ctx.bg_pen_colour;
            ctx.flash_brush_colour = ctx.draw_brush_colour = ctx.bg_brush_colour;
            ctx.clear_pen_colour = ctx.bg_clear_pen_colour;
            ctx.clear_brush_colour = ctx.bg_clear_brush_colour;
        }
        draw_job_one_layer(app, number, &ctx, p.table);
    }
    job_pass_end(app, job, &p);
    return 1;
}

int draw_layer_job(AppState* app, PrintJob* job)
{
    // The drawing functions below use app, job and the device context without checking them, so
    // they are checked here.
    if (!app || !job || !job->dc)
        return 0;
    if (job_on_panel(app))
        return draw_panel_view(app, 1, job, 0);
    return draw_job_layer(app, job);
}

// Works like draw_layer_job, but passes 1 as the last argument of draw_panel_view where a layer
// job passes 0.
int draw_composite_job(AppState* app, PrintJob* job)
{
    if (!app || !job || !job->dc)
        return 0;
    if (job_on_panel(app))
        return draw_panel_view(app, 1, job, 1);
    return draw_job_composite(app, job);
}
