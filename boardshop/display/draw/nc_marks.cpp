// The marks of NC stops and operator messages: an octagon sized by the word
// "STOP" in the window's font, and a framed message text, both independent
// of the zoom.
#include <algorithm>
#include <cstring>

#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/font.h"

using namespace plat;

namespace {

constexpr COLORREF kNcmWhite = 0xFFFFFF;
constexpr COLORREF kNcmBlack = 0x000000;
constexpr COLORREF kNcmRed = 0x0000FF;  // RGB 255, 0, 0

// Outside the view a mark is skipped, except in the plain modes while the
// pass does not cull.
bool ncm_skipped(std::int32_t x, std::int32_t y, const DrawCtx* ctx)
{
    const int m = ctx->mode;
    const bool plain = m == 0 || m == 2 || m == 4 || m == 6 || m == 8;
    if (plain && !ctx->cull)
        return false;
    const std::int32_t* v = ctx->view_box;
    return x < v[0] || x > v[2] || y < v[3] || y > v[1];
}

POINT ncm_dev(const DrawCtx* ctx, std::int32_t x, std::int32_t y)
{
    POINT p{};
    draw_xform_point(x, y, &p.x, &p.y, ctx->xform);
    return p;
}

// Pen and brush of the mark for the mode: mode 0 its own (pen, brush), mode
// 6 black, others white.
struct NcmObjects {
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ old_pen, old_brush;
};

void ncm_select(DrawCtx* ctx, COLORREF mode0_pen, COLORREF mode0_brush, NcmObjects* o)
{
    COLORREF pen = kNcmWhite, brush = kNcmWhite;
    if (ctx->mode == 0) {
        pen = mode0_pen;
        brush = mode0_brush;
    } else if (ctx->mode == 6) {
        pen = brush = kNcmBlack;
    }
    o->pen = CreatePen(PS_SOLID, 1, pen);
    o->brush = CreateSolidBrush(brush);
    o->old_pen = o->pen ? SelectObject(ctx->dc, o->pen) : nullptr;
    o->old_brush = o->brush ? SelectObject(ctx->dc, o->brush) : nullptr;
}

void ncm_release(DrawCtx* ctx, NcmObjects* o)
{
    if (o->brush) {
        SelectObject(ctx->dc, o->old_brush);
        DeleteObject(o->brush);
    }
    if (o->pen) {
        SelectObject(ctx->dc, o->old_pen);
        DeleteObject(o->pen);
    }
}

// white text on a colour, the cell's top-left corner at the point
void ncm_text(HDC dc, int x, int y, const char* text, int count, COLORREF back)
{
    const COLORREF old_text = SetTextColor(dc, kNcmWhite);
    const COLORREF old_back = SetBkColor(dc, back);
    const int old_mode = SetBkMode(dc, OPAQUE);
    TextOut(dc, x, y, text, count);
    SetBkMode(dc, old_mode);
    SetBkColor(dc, old_back);
    SetTextColor(dc, old_text);
}

}  // namespace

int draw_nc_stop_mark(AppState*, std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    if (!ctx || !ctx->dc || ncm_skipped(x, y, ctx))
        return 0;
    NcmObjects o{};
    ncm_select(ctx, kNcmWhite, kNcmRed, &o);
    draw_place_point(ctx->xform, &x, &y);
    SIZE text{};
    GetTextExtentPoint32(ctx->dc, "STOP", 4, &text);
    // the word's width plus 4 pixels, in database units
    const double scale = ctx->xform->scale_x > 0 ? ctx->xform->scale_x : 1.0;
    const std::int32_t s = std::int32_t(std::min(double(text.cx + 4) / scale, 715000000.0));
    DbPoint corners[8];
    draw_octagon_points(x, y, s, corners);
    POINT dev[8];
    for (int i = 0; i < 8; ++i)
        dev[i] = ncm_dev(ctx, corners[i].x, corners[i].y);
    Polygon(ctx->dc, dev, 8);
    if (ctx->mode == 0) {
        // corners 6 and 5 are (x - h, y + k) and (x - h, y - k)
        const POINT p = dev[6];
        const int d = dev[5].y - p.y;
        TEXTMETRIC tm{};
        GetTextMetrics(ctx->dc, &tm);
        const int e = (d - int(tm.tmHeight)) / 2;
        ncm_text(ctx->dc, p.x + 2, p.y - e, "STOP", 4, kNcmRed);
    }
    ncm_release(ctx, &o);
    ctx->drawn = 1;
    return 1;
}

int draw_nc_message_mark(AppState*, std::int32_t x, std::int32_t y, const char* text, DrawCtx* ctx)
{
    if (!ctx || !ctx->dc || ncm_skipped(x, y, ctx))
        return 0;
    if (!text)
        text = "";
    draw_place_point(ctx->xform, &x, &y);
    const int count = int(std::min<std::size_t>(std::strlen(text), 32767));
    SIZE size{};
    GetTextExtentPoint32(ctx->dc, text, count, &size);
    const POINT p = ncm_dev(ctx, x, y);
    const int hw = int(size.cx) / 2, hh = int(size.cy) / 2;
    const int left = dev_add_clamp(p.x, -(hw + 4)), right = dev_add_clamp(p.x, hw + 4);
    const int top = dev_add_clamp(p.y, -(hh + 4)), bottom = dev_add_clamp(p.y, hh + 4);
    if (ctx->mode == 0) {
        HPEN pen = CreatePen(PS_SOLID, 1, kNcmWhite);
        HGDIOBJ old = pen ? SelectObject(ctx->dc, pen) : nullptr;
        const POINT frame[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        Polyline(ctx->dc, frame, 5);
        if (pen) {
            SelectObject(ctx->dc, old);
            DeleteObject(pen);
        }
        ncm_text(ctx->dc, p.x - hw, p.y - hh, text, count, kNcmBlack);
    } else {
        NcmObjects o{};
        ncm_select(ctx, kNcmWhite, kNcmWhite, &o);
        Rectangle(ctx->dc, left, top, right, bottom);
        ncm_release(ctx, &o);
    }
    ctx->drawn = 1;
    return 1;
}
