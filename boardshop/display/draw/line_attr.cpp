// Vertex lists to device points (placed, transformed, clipped to the view)
// and drawn lines of a width: stroked on the device where a pen can do it,
// completed in world coordinates with discs, flashes and thick segments.
#include <algorithm>
#include <cstdlib>

#include "aperture/aperture.h"
#include "display/draw/flash_image.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

std::int32_t lattr_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

struct LattrRunBuilder {
    DrawCtx* ctx;
    DrawRuns* runs;
    int total = 0;
    int in_run = 0;
    const bool plain = !ctx->xform->matrix_on && ctx->xform->rotation == 0;
    const std::int64_t lim = dev_limit();

    void add(std::int32_t x, std::int32_t y)
    {
        POINT p{};
        if (!plain || !draw_xform_point_plain(x, y, &p.x, &p.y, ctx->xform, lim))
            draw_xform_point(x, y, &p.x, &p.y, ctx->xform);
        POINT* out = ctx->cache->points;
        if (in_run > 0 && out[total - 1].x == p.x && out[total - 1].y == p.y)
            return;
        out[total++] = p;
        ++in_run;
    }
    void end()
    {
        if (in_run > 0)
            runs->counts.push_back(in_run);
        in_run = 0;
    }
};

}  // namespace

int draw_vertices_clipped(ListHead* vertices, std::int32_t grow, DrawRuns* runs, DrawCtx* ctx)
{
    runs->counts.clear();
    const int n = vtx_count(vertices);
    if (n <= 0 || !gdi_points_reserve(ctx->cache, 2 * n))
        return 8;
    LattrRunBuilder b{ctx, runs};
    const bool clip = ctx->cull && ctx->step_state && ctx->step_state->words[0];
    VertexNode* v = vtx_first(vertices);
    if (!clip && !ctx->xform->placement_on) {
        // every vertex as it is: one run
        for (; v; v = vtx_next(v))
            b.add(v->x, v->y);
        b.end();
        return runs->counts.empty() ? 8 : 7;
    }
    const std::int32_t* vb = ctx->view_box;
    const Box box{lattr_clamp32(std::int64_t(vb[0]) - grow), lattr_clamp32(std::int64_t(vb[1]) + grow),
                  lattr_clamp32(std::int64_t(vb[2]) + grow), lattr_clamp32(std::int64_t(vb[3]) - grow)};
    DbPoint prev{v->x, v->y};
    draw_place_point(ctx->xform, &prev.x, &prev.y);
    if (!clip || n == 1) {
        if (!clip || (prev.x >= box.minx && prev.x <= box.maxx && prev.y >= box.miny && prev.y <= box.maxy))
            b.add(prev.x, prev.y);
    }
    for (v = vtx_next(v); v; v = vtx_next(v)) {
        DbPoint cur{v->x, v->y};
        draw_place_point(ctx->xform, &cur.x, &cur.y);
        if (!clip) {
            b.add(cur.x, cur.y);
        } else {
            DbPoint c1{}, c2{};
            if (!geo_clip_segment(prev.x, prev.y, cur.x, cur.y, &box, &c1, &c2)) {
                b.end();
            } else {
                if (c1.x != prev.x || c1.y != prev.y)
                    b.end();
                if (b.in_run == 0)
                    b.add(c1.x, c1.y);
                b.add(c2.x, c2.y);
                if (c2.x != cur.x || c2.y != cur.y)
                    b.end();
            }
        }
        prev = cur;
    }
    b.end();
    return runs->counts.empty() ? 8 : 7;
}

void draw_line_attr(AppState* app, const DrawAttr* a, ListHead* vertices, DrawCtx* ctx, FlashImage* table, int arrows)
{
    if (!a || vtx_count(vertices) < 2)
        return;
    std::int32_t world_w = 0;
    int w = 0, kind = 29, round = 0;
    FlashImage* image = nullptr;
    if (a->width >= 0) {
        world_w = a->width;
        w = xform_scale_width(world_w, ctx->xform->scale_y);
        round = (a->flags >> 7) & 1;
    } else {
        image = flash_image_find(table, a->dcode);
        if (image) {
            world_w = image->line_width;
            w = image->line_width_px;
            kind = image->aperture ? apt_type(image->aperture) : 1;
        }
        round = kind == 1;
    }
    // The runs' counts are kept from line to line, so that a line allocates
    // nothing; a line drawn while another is in hand has runs of its own.
    static DrawRuns kept;
    static bool kept_in_use = false;
    DrawRuns own;
    DrawRuns& runs = kept_in_use ? own : kept;
    struct Hold {
        bool* flag;
        bool was;
        ~Hold() { *flag = was; }
    } hold{&kept_in_use, kept_in_use};
    kept_in_use = true;
    if (draw_vertices_clipped(vertices, 0, &runs, ctx) == 8)
        return;
    if (ctx->fill_mode == 0)
        round = 1;
    const int win_w = std::abs(ctx->window_box[2] - ctx->window_box[0]);
    const int win_h = std::abs(ctx->window_box[1] - ctx->window_box[3]);
    const bool too_wide = !ctx->wide_coords && w > std::min(win_w, win_h) / 10;
    int r = 0;
    if (!(too_wide && ctx->fill_mode == 1) && ctx->fill_mode != 2) {
        r = 1;
        int at = 0;
        for (int count : runs.counts) {
            // later runs may move the point buffer: take it afresh
            r = std::min(r, draw_stroke(app, ctx->cache->points + at, count, w, kind, round, ctx));
            at += count;
        }
    }
    if (arrows) {
        int at = 0;
        for (int count : runs.counts) {
            draw_arrows(ctx->cache->points + at, count, w, ctx);
            at += count;
        }
    }
    if (r != 0)
        return;
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (a->width >= 0) {
        std::int32_t saved[4];
        std::copy(ctx->view_box, ctx->view_box + 4, saved);
        const std::int32_t h = world_w / 2;
        ctx->view_box[0] = lattr_clamp32(std::int64_t(saved[0]) - h);
        ctx->view_box[1] = lattr_clamp32(std::int64_t(saved[1]) + h);
        ctx->view_box[2] = lattr_clamp32(std::int64_t(saved[2]) + h);
        ctx->view_box[3] = lattr_clamp32(std::int64_t(saved[3]) - h);
        VertexNode* prev = nullptr;
        for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
            if (round)
                draw_disc_culled(v->x, v->y, world_w, ctx);
            if (prev) {
                const DbPoint p1{prev->x, prev->y}, p2{v->x, v->y};
                draw_segment_world(&p1, &p2, world_w, kind, ctx);
            }
            prev = v;
        }
        std::copy(saved, saved + 4, ctx->view_box);
        return;
    }
    if (!image || image->state == kFlashNone)
        return;
    draw_flash_brush_new(ctx, ctx->draw_brush_colour);
    VertexNode* prev = nullptr;
    for (VertexNode* v = vtx_first(vertices); v && !ctx->aborted; v = vtx_next(v)) {
        std::int32_t x = v->x, y = v->y;
        draw_place_point(ctx->xform, &x, &y);
        draw_flash_image(app, x, y, image, ctx);
        if (prev) {
            const DbPoint p1{prev->x, prev->y}, p2{v->x, v->y};
            draw_segment_world(&p1, &p2, world_w, kind, ctx);
        }
        prev = v;
    }
    draw_flash_brush_free(ctx);
}
