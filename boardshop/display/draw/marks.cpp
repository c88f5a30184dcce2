// Test points, alignment points and bed-of-nails fixtures (plates, grids,
// probes, stiffeners and probe violations) drawn straight onto the main
// window with a pen chosen by the drawing mode, so that commands can
// highlight, erase and drag them like design objects.
#include <algorithm>
#include <cmath>

#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "checks/checks.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

// the default colour index of a probe reference outside any fixture
constexpr int kMarksLoosePinColour = 1;

std::int32_t marks_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

POINT marks_dev(const ViewXform* t, std::int64_t x, std::int64_t y)
{
    POINT p{};
    draw_xform_point(marks_clamp32(x), marks_clamp32(y), &p.x, &p.y, t);
    return p;
}

void marks_line(HDC dc, POINT a, POINT b)
{
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

// The session's drag point: the cursor.
void marks_drag_point(AppState* app, std::int32_t* x, std::int32_t* y)
{
    *x = app->session->cursor_x;
    *y = app->session->cursor_y;
}

bool marks_in_box(std::int32_t x, std::int32_t y, const std::int32_t* box)
{
    return x >= box[0] && x <= box[2] && y >= box[3] && y <= box[1];
}

bool marks_boxes_meet(const std::int32_t* a, const std::int32_t* b)
{
    return a[0] <= b[2] && a[2] >= b[0] && a[3] <= b[1] && a[1] >= b[3];
}

// A length in pixels for the grid: the product plus 0.5, truncated; 1 when
// that gives 0.
int marks_grid_px(std::int64_t length, double scale)
{
    const double v = double(length) * scale + 0.5;
    const int px = v >= 2147483647.0 ? 2147483647 : int(v);
    return px == 0 ? 1 : px;
}

// ceil and floor of a / b for b > 0
std::int64_t marks_div_up(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}
std::int64_t marks_div_down(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The points of a grid set on one axis: indexes first..last inside the
// view's range [lo, hi], points standing below origin + size.
bool marks_axis_range(std::int64_t origin, std::int64_t size, std::int64_t pitch, std::int64_t lo, std::int64_t hi,
                      std::int64_t* first, std::int64_t* last)
{
    if (size <= 0 || pitch <= 0)
        return false;
    const std::int64_t max_i = marks_div_up(size, pitch) - 1;  // origin + i pitch < origin + size
    *first = std::max<std::int64_t>(0, marks_div_up(lo - origin, pitch));
    *last = std::min<std::int64_t>(max_i, marks_div_down(hi - origin, pitch));
    return *first <= *last;
}

// One set of crosses: a row image of `crosses` crosses (the visible count of
// the first row with any, plus extra) copied onto every row in view.
void marks_grid_set(DrawCtx* ctx, std::int64_t ox, std::int64_t oy, std::int64_t sx, std::int64_t sy,
                    std::int64_t px, std::int64_t py, COLORREF colour, std::int32_t size, int extra)
{
    const ViewXform* t = ctx->xform;
    const std::int32_t* vb = ctx->view_box;
    std::int64_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    if (!marks_axis_range(ox, sx, px, vb[0], vb[2], &i0, &i1) || !marks_axis_range(oy, sy, py, vb[3], vb[1], &j0, &j1))
        return;
    // every row holds the same x positions: the first row in view has them
    const std::int64_t n = i1 - i0 + 1;
    const int r = marks_grid_px(size, t->scale_x);
    const int client_w = std::max(1, ctx->window_box[2] - ctx->window_box[0]);
    const int w = std::min(marks_grid_px(sx, t->scale_x), client_w);
    const int h = int(std::min<std::int64_t>(2LL * r, 2147483647));
    HDC mem = CreateCompatibleDC(ctx->dc);
    HBITMAP bm = mem ? CreateCompatibleBitmap(ctx->dc, w, h) : nullptr;
    if (!bm) {
        if (mem)
            DeleteDC(mem);
        return;
    }
    HGDIOBJ old_bm = SelectObject(mem, bm);
    PatBlt(mem, 0, 0, w, h, BLACKNESS);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old_pen = pen ? SelectObject(mem, pen) : nullptr;
    SetROP2(mem, R2_COPYPEN);
    const std::int64_t crosses = n + extra;
    for (std::int64_t i = 0; i < crosses; ++i) {
        const int x = marks_grid_px(i * px, t->scale_x);
        if (x > w)
            break;  // the rest lie beyond the image
        marks_line(mem, POINT{x, r}, POINT{x + 2 * r, r});
        marks_line(mem, POINT{x + r, 2 * r}, POINT{x + r, 0});
    }
    for (std::int64_t j = j0; j <= j1; ++j) {
        const POINT p = marks_dev(t, ox + i0 * px, oy + j * py);
        BitBlt(ctx->dc, p.x - r, p.y - r, w, h, mem, 0, 0, SRCINVERT);
    }
    if (pen) {
        SelectObject(mem, old_pen);
        DeleteObject(pen);
    }
    SelectObject(mem, old_bm);
    DeleteObject(bm);
    DeleteDC(mem);
}

// The fixture holding a probe (or a stiffener); null when none does.
Fixture* marks_fixture_of_pin(AppState* app, ProbePin* pin, bool* stiffener)
{
    Fixture* seen[2] = {tf_top_fixture(app), tf_bottom_fixture(app)};
    for (int k = 0; k < 2; ++k) {
        Fixture* f = seen[k];
        if (!f || (k == 1 && f == seen[0]))
            continue;
        for (int which = 0; which < 2; ++which) {
            ListHead* list = which ? &f->stiffeners : &f->probes;
            for (auto* p = static_cast<ProbePin*>(list->first); p; p = p->next)
                if (p == pin) {
                    *stiffener = which == 1;
                    return f;
                }
        }
    }
    return nullptr;
}

bool marks_pin_in(ListHead* list, ProbePin* pin)
{
    for (auto* p = static_cast<ProbePin*>(list ? list->first : nullptr); p; p = p->next)
        if (p == pin)
            return true;
    return false;
}

// A probe or stiffener reference in a mode with its fixture's colour: the
// centre line and the circles, whatever the fixture's view settings.
int marks_pin_ref(AppState* app, Fixture* fixture, ProbePin* pin, bool stiffener, int mode)
{
    if (!app || !pin || !app->window || !app->window->dc)
        return 0;
    int colour = kMarksLoosePinColour;
    if (fixture)
        colour = stiffener ? fixture->view.tool_color : fixture->view.probe_color;
    DrawCtx ctx;
    ViewXform xform;
    StepDrawState step;
    GdiCache cache;
    draw_ctx_begin(app, &ctx, &xform, &step, &cache, mode, 0, app->settings->fill_mode);
    draw_probe_marks(app, ctx.dc, ctx.xform, pin, mode, colour, 1, 1);
    gdi_cache_release(ctx.cache, ctx.dc);
    draw_ctx_end(&ctx);
    SetROP2(ctx.dc, ctx.saved_rop2);
    return 1;
}

// A box as a highlighted box of width 0: a one-pixel outline in the
// foreground colour. Drawn in the fixture's own pass, as a second mode
// drawing may not begin while one is open.
void marks_highlight_box(AppState* app, DrawCtx* ctx, const std::int32_t* box)
{
    gdi_batch_flush(ctx->cache, ctx->dc);
    MarkPen pen;
    marks_pen_begin(app, ctx->dc, 4, 0, &pen);
    const POINT a = marks_dev(ctx->xform, box[0], box[1]), b = marks_dev(ctx->xform, box[2], box[3]);
    const POINT ring[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    Polyline(ctx->dc, ring, 5);
    marks_pen_end(&pen);
    ctx->drawn = 1;
}

bool marks_nc_layer_on(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->type == 21 && l->status != 1)
            return true;
    return false;
}

}  // namespace

COLORREF mark_colour(AppState* app, int mode, int index)
{
    switch (mode) {
    case 6:
        return app->window->background;
    case 2:
    case 4:
    case 8:
        return app->window->contrast;
    default:
        return index < 0 ? 0xFFFFFF : clr_palette_color(index);
    }
}

void marks_pen_begin(AppState* app, HDC dc, int mode, int index, MarkPen* out)
{
    out->dc = dc;
    out->pen = CreatePen(PS_SOLID, 1, mark_colour(app, mode, index));
    out->old_pen = out->pen ? SelectObject(dc, out->pen) : nullptr;
    out->old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    out->old_rop = SetROP2(dc, mode == 2 || mode == 8 ? R2_XORPEN : R2_COPYPEN);
}

void marks_pen_end(MarkPen* p)
{
    SetROP2(p->dc, p->old_rop);
    SelectObject(p->dc, p->old_brush);
    if (p->pen) {
        SelectObject(p->dc, p->old_pen);
        DeleteObject(p->pen);
    }
}

// ---- test points ---------------------------------------------------------------------------

int draw_test_point(AppState* app, FixtureRule* settings, TestPoint* point, int mode)
{
    if (!app || !settings || !point || !app->window || !app->window->dc || point->side < 1 || point->side > 3)
        return 0;
    const int e = app->current_editor;
    if (e < 0 || e >= kEditorCount || !app->settings->view_options[e].test_points[point->side - 1])
        return 0;
    std::int32_t x = point->x, y = point->y;
    if (mode == 2)
        marks_drag_point(app, &x, &y);
    ViewXform t{};
    view_xform_fill(app, &t);
    HDC dc = app->window->dc;
    MarkPen pen;
    marks_pen_begin(app, dc, mode, tf_rule_tp_color(settings, point->side), &pen);
    const std::int64_t d = std::llround(double(settings->tp_size) * std::sqrt(0.5));
    const POINT at = marks_dev(&t, x, y);
    switch (point->side) {
    case 1:  // a V opening toward larger y
    case 2: {
        const std::int64_t arm = point->side == 1 ? 2 * d : -2 * d;
        marks_line(dc, marks_dev(&t, x - d, y + arm), at);
        LineTo(dc, marks_dev(&t, x + d, y + arm).x, marks_dev(&t, x + d, y + arm).y);
        break;
    }
    default:  // thru: an X
        marks_line(dc, marks_dev(&t, x + d, y - d), marks_dev(&t, x - d, y + d));
        marks_line(dc, marks_dev(&t, x - d, y - d), marks_dev(&t, x + d, y + d));
        break;
    }
    marks_pen_end(&pen);
    return 1;
}

int draw_test_point(AppState* app, void* point, int mode)
{
    return draw_test_point(app, dsn_test_point_record(app), static_cast<TestPoint*>(point), mode);
}

int draw_test_points_mode(AppState* app, FixtureRule* settings, int mode)
{
    if (!app || !settings || !app->window || !app->window->dc)
        return 0;
    DrawModeHandle* h = nullptr;
    if (draw_mode_open(app, mode, &h) != 0)
        return 0;
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (auto* tp = static_cast<TestPoint*>(net_test_point_first(net)); tp;
             tp = static_cast<TestPoint*>(net_test_point_next(tp)))
            if (marks_in_box(tp->x, tp->y, h->ctx->view_box))
                n += draw_test_point(app, settings, tp, mode);
    draw_mode_close(app, h);
    return n;
}

int draw_view_test_points(AppState* app)
{
    return draw_test_points_mode(app, dsn_test_point_record(app), 0);
}

// ---- alignment points ----------------------------------------------------------------------

int draw_align_mark(AppState* app, std::int32_t x, std::int32_t y, int mode)
{
    if (!app || !app->window || !app->window->dc)
        return 0;
    if (mode == 2)
        marks_drag_point(app, &x, &y);
    ViewXform t{};
    view_xform_fill(app, &t);
    HDC dc = app->window->dc;
    MarkPen pen;
    marks_pen_begin(app, dc, mode, -1, &pen);
    const POINT p = marks_dev(&t, x, y);
    // an X of half size 5 (the integer part of the root of 32) and a circle
    marks_line(dc, POINT{dev_add_clamp(p.x, 5), dev_add_clamp(p.y, -5)},
               POINT{dev_add_clamp(p.x, -6), dev_add_clamp(p.y, 6)});
    marks_line(dc, POINT{dev_add_clamp(p.x, 5), dev_add_clamp(p.y, 5)},
               POINT{dev_add_clamp(p.x, -6), dev_add_clamp(p.y, -6)});
    Ellipse(dc, dev_add_clamp(p.x, -8), dev_add_clamp(p.y, -8), dev_add_clamp(p.x, 8), dev_add_clamp(p.y, 8));
    marks_pen_end(&pen);
    return 1;
}

int draw_align_point(AppState* app, AlignPin* pin, int mode)
{
    if (!app || !pin)
        return 0;
    const int e = app->current_editor;
    if (pin->kind == 1 && e != kEditorProbe)
        return 0;
    if ((pin->kind == 2 || pin->kind == 3) &&
        (!(e == kEditorCam || e == kEditorNc || e == kEditorPanel) || !marks_nc_layer_on(app)))
        return 0;
    return draw_align_mark(app, pin->x, pin->y, mode);
}

int draw_marker(AppState* app, AlignPin* marker)
{
    if (!app || !marker || !app->window || !app->window->dc)
        return 0;
    ViewXform t{};
    view_xform_fill(app, &t);
    HDC dc = app->window->dc;
    MarkPen pen;
    marks_pen_begin(app, dc, 8, -1, &pen);
    const std::int64_t h = marker->side / 2;
    const POINT p1 = marks_dev(&t, marker->x - h, marker->y - h), p2 = marks_dev(&t, marker->x + h, marker->y + h);
    Ellipse(dc, std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y));
    marks_pen_end(&pen);
    return 1;
}

// ---- fixtures ------------------------------------------------------------------------------

void draw_probe_marks(AppState* app, HDC dc, const ViewXform* t, ProbePin* pin, int mode, int colour, int circles,
                      int centre_line)
{
    MarkPen pen;
    marks_pen_begin(app, dc, mode, colour, &pen);
    if (centre_line)
        marks_line(dc, marks_dev(t, pin->top_x, pin->top_y), marks_dev(t, pin->tip_x, pin->tip_y));
    if (circles) {
        if (mode == 2) {
            // dragged: a line from the top to the cursor instead
            std::int32_t cx = 0, cy = 0;
            marks_drag_point(app, &cx, &cy);
            marks_line(dc, marks_dev(t, pin->top_x, pin->top_y), marks_dev(t, cx, cy));
        } else {
            for (auto* a = static_cast<PinHole*>(pin->holes ? pin->holes->first : nullptr); a; a = a->next) {
                const std::int64_t h = a->diameter / 2;
                const POINT p1 = marks_dev(t, a->x - h, a->y - h), p2 = marks_dev(t, a->x + h, a->y + h);
                Ellipse(dc, std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y));
            }
        }
    }
    marks_pen_end(&pen);
}

int draw_probe_with(AppState* app, ProbePin* pin, int colour, int circles, int centre_line)
{
    if (!app || !pin || !app->window || !app->window->dc)
        return 0;
    ViewXform t{};
    view_xform_fill(app, &t);
    draw_probe_marks(app, app->window->dc, &t, pin, 0, colour, circles, centre_line);
    return 1;
}

int draw_probe_ref(AppState* app, ProbePin* pin, int mode)
{
    bool stiffener = false;
    Fixture* f = app ? marks_fixture_of_pin(app, pin, &stiffener) : nullptr;
    return marks_pin_ref(app, f, pin, f ? stiffener : false, mode);
}

int draw_stiffener_ref(AppState* app, ProbePin* pin, int mode)
{
    bool stiffener = true;
    Fixture* f = app ? marks_fixture_of_pin(app, pin, &stiffener) : nullptr;
    return marks_pin_ref(app, f, pin, stiffener || !f, mode);
}

int draw_fixture_pin(AppState* app, Fixture* fixture, ProbePin* pin, int mode)
{
    if (!fixture)
        return draw_probe_ref(app, pin, mode);
    return marks_pin_ref(app, fixture, pin, marks_pin_in(&fixture->stiffeners, pin), mode);
}

void draw_fixture_grid(AppState*, DrawCtx* ctx, FixtureGrid* g, int colour, std::int32_t size)
{
    if (!g || !g->points || !g->points->first)
        return;
    const COLORREF c = clr_palette_color(colour);
    const std::int64_t px = g->spacing_x, py = g->spacing_y;
    marks_grid_set(ctx, g->origin_x, g->origin_y, g->size_x, g->size_y, px, py, c, size, 1);
    if (g->double_density)
        marks_grid_set(ctx, g->origin_x + px / 2, g->origin_y + py / 2, std::int64_t(g->size_x) - px,
                       std::int64_t(g->size_y) - py, px, py, c, size, 0);
}

int draw_fixture(AppState* app, Fixture* fixture, DrawCtx* ctx)
{
    if (!app || !fixture || !ctx || !fixture->view.show_tf)
        return 0;
    const FixtureView& v = fixture->view;
    if (v.show_plates)
        for (auto* p = static_cast<FixturePlate*>(fixture->plates.first); p; p = p->next)
            marks_highlight_box(app, ctx, p->dimension);
    if (v.show_grids)
        for (auto* g = static_cast<FixtureGrid*>(fixture->grids.first); g; g = g->next)
            draw_fixture_grid(app, ctx, g, v.grid_color, v.grid_size);
    if (v.show_pins)
        for (auto* p = static_cast<ProbePin*>(fixture->probes.first); p; p = p->next)
            if (marks_boxes_meet(p->bbox, ctx->view_box))
                draw_probe_marks(app, ctx->dc, ctx->xform, p, 0, v.probe_color, v.show_pincircle, v.show_pinline);
    if (v.show_toolpins)
        for (auto* p = static_cast<ProbePin*>(fixture->stiffeners.first); p; p = p->next)
            if (marks_boxes_meet(p->bbox, ctx->view_box))
                draw_probe_marks(app, ctx->dc, ctx->xform, p, 0, v.tool_color, 1, 1);
    if (v.show_violation) {
        for (auto* e = static_cast<FixtureError*>(fixture->errors.first); e; e = e->next) {
            if (!marks_boxes_meet(e->bbox, ctx->view_box))
                continue;
            ProbePin* pins[2] = {};
            for (int k = 0; k < 2; ++k) {
                const int id = k ? e->pin2 : e->pin1;
                for (auto* p = static_cast<ProbePin*>(fixture->probes.first); p; p = p->next)
                    if (p->id == id) {
                        pins[k] = p;
                        break;
                    }
            }
            if (!pins[0] || !pins[1])
                continue;
            for (ProbePin* p : pins)
                marks_highlight_box(app, ctx, p->bbox);
        }
    }
    return 1;
}

// ---- NC annotations ------------------------------------------------------------------------

void nc_mark_circle(const DbPoint* at, DrawCtx* ctx, const Box* box, int r)
{
    std::int32_t x = at->x, y = at->y;
    draw_place_point(ctx->xform, &x, &y);
    if (!geo_point_in_box(x, y, box))
        return;
    const POINT p = marks_dev(ctx->xform, x, y);
    Ellipse(ctx->dc, dev_add_clamp(p.x, -r), dev_add_clamp(p.y, -r), dev_add_clamp(p.x, r + 1),
            dev_add_clamp(p.y, r + 1));
    ctx->drawn = 1;
}

void nc_mark_tee(const DbPoint* at, DrawCtx* ctx, const Box* box, int t)
{
    std::int32_t x = at->x, y = at->y;
    draw_place_point(ctx->xform, &x, &y);
    if (!geo_point_in_box(x, y, box))
        return;
    const POINT p = marks_dev(ctx->xform, x, y);
    marks_line(ctx->dc, POINT{dev_add_clamp(p.x, -t), dev_add_clamp(p.y, -t)},
               POINT{dev_add_clamp(p.x, t), dev_add_clamp(p.y, -t)});
    marks_line(ctx->dc, POINT{p.x, dev_add_clamp(p.y, t)}, POINT{p.x, dev_add_clamp(p.y, -t)});
    ctx->drawn = 1;
}
