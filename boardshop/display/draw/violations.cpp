// The marks of design-rule violations: the violation segment and both
// objects' marker copies, drawn in colours or as exclusive-or yellow marks by the drawing
// mode, so that a highlight drawn twice leaves the window as it was.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "checks/checks.h"
#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "display/draw/redraw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

constexpr COLORREF kViolYellow = 0x00FFFF;
// objects' extents and the segment's disc are grown by 2 mil
constexpr std::int32_t kViolGrow = 25400;
// colour code meaning "no colour, draw the mark"
constexpr int kViolNone = 15;

// Colour codes of a mode: segment colour A, segment mark B, object colour C,
// object mark D.
struct ViolCodes {
    int a, b, c, d;
};

ViolCodes viol_codes(int mode)
{
    switch (mode) {
    case 4: return {kViolNone, 4, kViolNone, 4};
    case 6: return {6, kViolNone, 0, kViolNone};
    case 15: return {kViolNone, 6, kViolNone, 6};
    default: return {4, kViolNone, 4, kViolNone};
    }
}

// the colour of code 4 or 6
COLORREF viol_code_colour(AppState* app, int code)
{
    return code == 6 ? app->window->background : app->window->contrast;
}

// The yellow pen and brush of the exclusive-or marks, the mode's codes and
// the pens and brushes of codes 4 and 6 (made when first asked for), made
// for a drawing (or a run of them) and freed with it.
class ViolTools {
  public:
    ViolTools(AppState* app, int mode)
        : yellow_pen(CreatePen(PS_SOLID, 1, kViolYellow)), yellow_brush(CreateSolidBrush(kViolYellow)),
          codes(viol_codes(mode)), app_(app)
    {
    }
    ~ViolTools()
    {
        for (HGDIOBJ o : {ToObj(yellow_pen), ToObj(yellow_brush), ToObj(pens_[0]), ToObj(pens_[1]),
                          ToObj(brushes_[0]), ToObj(brushes_[1])})
            if (o)
                DeleteObject(o);
    }
    ViolTools(const ViolTools&) = delete;
    ViolTools& operator=(const ViolTools&) = delete;
    bool made() const { return yellow_pen && yellow_brush; }
    // a solid pen, and brush, of code 4 or 6's colour
    HPEN pen(int code) const
    {
        HPEN& p = pens_[code == 6 ? 1 : 0];
        if (!p)
            p = CreatePen(PS_SOLID, 1, viol_code_colour(app_, code));
        return p;
    }
    HBRUSH brush(int code) const
    {
        HBRUSH& b = brushes_[code == 6 ? 1 : 0];
        if (!b)
            b = CreateSolidBrush(viol_code_colour(app_, code));
        return b;
    }

    HPEN yellow_pen;
    HBRUSH yellow_brush;
    ViolCodes codes;

  private:
    AppState* app_;
    mutable HPEN pens_[2] = {};
    mutable HBRUSH brushes_[2] = {};
};

bool viol_box_meets(const Box& b, const std::int32_t* v)
{
    return b.minx <= v[2] && b.maxx >= v[0] && b.miny <= v[1] && b.maxy >= v[3];
}

Box viol_grown(const Box& b)
{
    auto c = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647)); };
    return Box{c(std::int64_t(b.minx) - kViolGrow), c(std::int64_t(b.maxy) + kViolGrow),
               c(std::int64_t(b.maxx) + kViolGrow), c(std::int64_t(b.miny) - kViolGrow)};
}

// An object in its own colours (code 0) or all in the code's colour.
void viol_draw_object(AppState* app, const DrcViolationEnd& o, const Box& extents, int code, DrawCtx* ctx,
                      FlashImage* table, const ViolTools& tools)
{
    const DrawCtx saved = *ctx;
    HGDIOBJ old_pen = nullptr, old_brush = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    if (code == 4 || code == 6) {
        const COLORREF c = viol_code_colour(app, code);
        ctx->flash_pen_colour = ctx->flash_brush_colour = c;
        ctx->draw_pen_colour = ctx->draw_brush_colour = c;
        ctx->fixed_colours = 1;
        pen = tools.pen(code);
        brush = tools.brush(code);
        old_pen = pen ? SelectObject(ctx->dc, pen) : nullptr;
        old_brush = brush ? SelectObject(ctx->dc, brush) : nullptr;
    }
    switch (o.marker_kind) {
    case 1: draw_item_obj(app, static_cast<Item*>(o.marker), ctx, table); break;
    case 6: draw_pad_obj(app, static_cast<PadNode*>(o.marker), ctx, table); break;
    case 46: {
        // a drill mark: a white filled circle of its size
        HPEN wp = CreatePen(PS_SOLID, 1, 0xFFFFFF);
        HBRUSH wb = CreateSolidBrush(0xFFFFFF);
        HGDIOBJ op = wp ? SelectObject(ctx->dc, wp) : nullptr;
        HGDIOBJ ob = wb ? SelectObject(ctx->dc, wb) : nullptr;
        const std::int64_t cx = (std::int64_t(extents.minx) + extents.maxx) / 2;
        const std::int64_t cy = (std::int64_t(extents.miny) + extents.maxy) / 2;
        const std::int64_t size = std::int64_t(extents.maxx) - extents.minx;
        draw_ellipse_box(std::int32_t(cx), std::int32_t(cy), std::int32_t(std::min<std::int64_t>(size, 2147483647)),
                         ctx);
        if (wb) {
            SelectObject(ctx->dc, ob);
            DeleteObject(wb);
        }
        if (wp) {
            SelectObject(ctx->dc, op);
            DeleteObject(wp);
        }
        break;
    }
    default: break;
    }
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (brush)
        SelectObject(ctx->dc, old_brush);
    if (pen)
        SelectObject(ctx->dc, old_pen);
    ctx->flash_pen_colour = saved.flash_pen_colour;
    ctx->flash_brush_colour = saved.flash_brush_colour;
    ctx->draw_pen_colour = saved.draw_pen_colour;
    ctx->draw_brush_colour = saved.draw_brush_colour;
    ctx->fixed_colours = saved.fixed_colours;
}

// An exclusive-or yellow shape: a disc (filled) or a box outline.
void viol_xor_mark(DrawCtx* ctx, const ViolTools& tools, const POINT& a, const POINT& b, bool disc)
{
    const int rop = SetROP2(ctx->dc, R2_XORPEN);
    HGDIOBJ op = SelectObject(ctx->dc, tools.yellow_pen);
    HGDIOBJ ob = SelectObject(ctx->dc, disc ? static_cast<HGDIOBJ>(ToObj(tools.yellow_brush))
                                             : GetStockObject(HOLLOW_BRUSH));
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
    if (disc)
        Ellipse(ctx->dc, l, t, dev_add_clamp(r, 1), dev_add_clamp(btm, 1));
    else
        Rectangle(ctx->dc, l, t, dev_add_clamp(r, 1), dev_add_clamp(btm, 1));
    SelectObject(ctx->dc, ob);
    SelectObject(ctx->dc, op);
    SetROP2(ctx->dc, rop);
    ctx->drawn = 1;
}

POINT viol_dev(const DrawCtx* ctx, std::int64_t x, std::int64_t y)
{
    auto c = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647)); };
    POINT p{};
    draw_xform_point(c(x), c(y), &p.x, &p.y, ctx->xform);
    return p;
}

// What a violation's drawing shows: the segment (or its disc), and each
// object (or the box about it) that lies on a drawable layer and, while the
// context culls, meets the view; the objects' extents for their drawing.
struct ViolMarks {
    Box ext[2];
    bool segment;
    bool end[2];
    bool any() const { return segment || end[0] || end[1]; }
};

ViolMarks viol_marks(ViolEndBoxes& boxes, const DrcViolation* v, const ViolCodes& k, const std::int32_t* view_box,
                     bool cull)
{
    ViolMarks m{};
    bool has[2], off[2];
    for (int i = 0; i < 2; ++i) {
        const DrcViolationEnd& o = i == 0 ? v->end1 : v->end2;
        has[i] = boxes.box(o, &m.ext[i]);
        off[i] = o.layer && o.layer->status == 1;
    }
    if (has[0] && has[1] && (off[0] || off[1]))
        return m;
    if (has[0] && has[1] && v->value > 0 && (k.a != kViolNone || k.b != kViolNone)) {
        const std::int32_t x1 = v->where[0], y1 = v->where[1], x2 = v->where[2], y2 = v->where[3];
        const Box seg{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
        m.segment = viol_box_meets(seg, view_box);
    }
    for (int i = 0; i < 2; ++i)
        m.end[i] = has[i] && !off[i] && (k.c != kViolNone || k.d != kViolNone) &&
                   (!cull || viol_box_meets(viol_grown(m.ext[i]), view_box));
    return m;
}

// The marks shown, on a context begun as a run's (the flash table built
// when an object is first drawn: the segments and exclusive-or marks before
// it change neither the transform nor the view it is built for).
void draw_violation_marks(AppState* app, DrcViolation* v, const ViolMarks& m, const ViolTools& tools, DrawCtx* ctx,
                          DrawModeRun* run)
{
    const ViolCodes& k = tools.codes;
    const std::int32_t x1 = v->where[0], y1 = v->where[1], x2 = v->where[2], y2 = v->where[3];
    if (m.segment) {
        if (k.a != kViolNone) {
            HPEN pen = tools.pen(k.a);
            HGDIOBJ op = pen ? SelectObject(ctx->dc, pen) : nullptr;
            const POINT a = viol_dev(ctx, x1, y1), b = viol_dev(ctx, x2, y2);
            MoveToEx(ctx->dc, a.x, a.y, nullptr);
            LineTo(ctx->dc, b.x, b.y);
            if (pen)
                SelectObject(ctx->dc, op);
            ctx->drawn = 1;
        } else {
            const double len = std::hypot(double(x2) - x1, double(y2) - y1);
            const std::int64_t r = std::int64_t(len) / 2 + kViolGrow;
            const std::int64_t mx = (std::int64_t(x1) + x2) / 2, my = (std::int64_t(y1) + y2) / 2;
            viol_xor_mark(ctx, tools, viol_dev(ctx, mx - r, my - r), viol_dev(ctx, mx + r, my + r), true);
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!m.end[i])
            continue;
        if (k.c != kViolNone) {
            viol_draw_object(app, i == 0 ? v->end1 : v->end2, m.ext[i], k.c, ctx, draw_mode_run_table(app, run),
                             tools);
        } else {
            const Box grown = viol_grown(m.ext[i]);
            viol_xor_mark(ctx, tools, viol_dev(ctx, grown.minx, grown.maxy), viol_dev(ctx, grown.maxx, grown.miny),
                          false);
        }
    }
}

int viol_draw(AppState* app, int filter, bool all, DrcViolation* first, bool one, int mode)
{
    if (!app || !app->window || !app->window->dc || !first)
        return 0;
    // one drawing, its flash table built only if an object shows
    DrawModeRun run{};
    DrawCtx* ctx = draw_mode_run_begin(app, 0, &run, true);
    int n = 0;
    {
        const ViolTools tools(app, mode);
        ViolEndBoxes boxes(app);
        for (DrcViolation* v = first; tools.made() && v && !ctx->aborted; v = one ? nullptr : v->next) {
            if (!all && v->kind != std::uint32_t(filter))
                continue;
            draw_violation_marks(app, v, viol_marks(boxes, v, tools.codes, ctx->view_box, ctx->cull != 0), tools,
                                 ctx, &run);
            ++n;
        }
    }
    draw_mode_run_end(app, &run);
    return n;
}

}  // namespace

bool ViolEndBoxes::box(const DrcViolationEnd& end, Box* out)
{
    if (!end.marker || end.marker_kind != 6)
        return drc_violation_end_box(app_, const_cast<DrcViolationEnd*>(&end), out) == 0;
    const auto* pad = static_cast<const PadNode*>(end.marker);
    Growth& g = grown_[std::uint32_t(pad->dcode) % std::size(grown_)];
    if (!g.known || g.dcode != pad->dcode) {
        g.known = true;
        g.dcode = pad->dcode;
        Box by{0, 0, 0, 0};
        geo_box_grow_by_dcode(app_, pad->dcode, &by);
        g.by[0] = by.minx;
        g.by[1] = by.maxy;
        g.by[2] = by.maxx;
        g.by[3] = by.miny;
    }
    *out = Box{pad->x + g.by[0], pad->y + g.by[1], pad->x + g.by[2], pad->y + g.by[3]};
    return true;
}

int draw_violations(AppState* app, int filter, ListHead* violations, int mode)
{
    if (!violations)
        return 0;
    return viol_draw(app, filter, filter == 0, static_cast<DrcViolation*>(violations->first), false, mode);
}

int draw_violation(AppState* app, DrcViolation* violation, int mode)
{
    return viol_draw(app, 0, true, violation, true, mode);
}

int draw_violations_from(AppState* app, DrcViolation* first, int mode)
{
    if (!app || !app->window || !app->window->dc || !first)
        return 0;
    // each violation in a drawing of its own, as draw_violation draws it,
    // the flash table and the context's pens made once for all
    DrawModeRun run{};
    DrawCtx* ctx = draw_mode_run_begin(app, 0, &run, true);
    // A violation that shows nothing leaves the context as it found it, so
    // it needs no drawing of its own: the next one that shows starts from
    // the context put back only if one drew since it was (each drawing
    // culls against the same view, which nothing in the run changes), and
    // the flash table is built for the first object that shows.
    std::int32_t view_box[4];
    std::copy(ctx->view_box, ctx->view_box + 4, view_box);
    const bool cull = ctx->cull != 0;
    bool fresh = true, waited = false;
    int n = 0;
    {
        // the yellow pen and brush of the exclusive-or marks serve every drawing
        const ViolTools tools(app, mode);
        ViolEndBoxes boxes(app);
        for (DrcViolation* v = first; tools.made() && v; v = v->next) {
            const ViolMarks marks = viol_marks(boxes, v, tools.codes, view_box, cull);
            if (!marks.any()) {
                waited = true;
                ++n;
                continue;
            }
            if (!fresh)
                ctx = draw_mode_run_next(app, &run);
            else if (waited && ctx->interruptible)
                draw_input_indicator_clear(app);  // as a begin just before would
            fresh = false;
            if (!ctx->aborted) {
                draw_violation_marks(app, v, marks, tools, ctx, &run);
                ++n;
            }
        }
    }
    draw_mode_run_end(app, &run);
    return n;
}
