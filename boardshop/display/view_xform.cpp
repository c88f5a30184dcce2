// The view transform: fills a ViewXform from the current editor's view in
// the SessionState and maps database points to device pixels with it.
#include <cmath>
#include <cstdint>

#include "display/display.h"
#include "display/draw/draw_ctx.h"
#include "frame/frame.h"

namespace {

constexpr std::int64_t kInt32Max = 2147483647;
std::int32_t g_dev_limit = 32767;  // device coordinates stay within +-this

// a scaled offset, rounded half away from zero, held in 32 bits
std::int64_t xform_round_clamp(double v)
{
    double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (!(r < double(kInt32Max)))
        return r != r ? 0 : kInt32Max;
    if (!(r > -double(kInt32Max)))
        return -kInt32Max;
    return std::int64_t(r);
}

// Scaled offsets below this (and not NaN) round without reaching the clamp.
constexpr double kXformNear = 1e9;

// A device point beyond the limits, pulled in along the line to the device
// origin onto the limit square: the coordinate that reaches the edge is put
// exactly on it, the other is truncated toward zero. Apart from the
// transform, whose every point is inside in the common case.
[[gnu::noinline]] void xform_pull_in(std::int64_t px, std::int64_t py, std::int64_t lim, std::int32_t* out_x,
                                     std::int32_t* out_y)
{
    double ax = std::fabs(double(px)), ay = std::fabs(double(py));
    if (ax >= ay) {
        double f = double(lim) / ax;
        *out_x = std::int32_t(px < 0 ? -lim : lim);
        *out_y = std::int32_t(std::trunc(double(py) * f));
    } else {
        double f = double(lim) / ay;
        *out_x = std::int32_t(std::trunc(double(px) * f));
        *out_y = std::int32_t(py < 0 ? -lim : lim);
    }
}

}  // namespace

void dev_limits_set(int wide)
{
    g_dev_limit = wide ? 2147483647 : 32767;
}

void view_xform_fill(AppState* app, ViewXform* xform)
{
    const int e = app->current_editor;
    const EditorView& v = app->session->views[e];
    *xform = ViewXform{};
    xform->scale_x = v.width ? double(v.area_w) / double(v.width) : 0.0;
    xform->scale_y = v.height ? double(v.area_h) / double(v.height) : 0.0;
    xform->centre_x = v.cx;
    xform->centre_y = v.cy;
    xform->device_cx = v.area_cx;
    xform->device_cy = v.area_cy;
    xform->flip_y = 1;
    xform->placement_on = 0;
    xform->rotation = app->settings->view_rotation;
    bool mirrors = e == kEditorCam || e == kEditorProbe || e == kEditorNails || e == kEditorNc ||
                   e == kEditorPanel;
    xform->mirror_x = mirrors ? (app->settings->view_mirror != 0) : 0;
    xform->extra_rotation = 0;
    xform->matrix_on = 0;
}

void draw_xform_point(std::int32_t x, std::int32_t y, std::int32_t* out_x, std::int32_t* out_y,
                      const ViewXform* t)
{
    double wx = x, wy = y;
    if (t->matrix_on) {
        const double* m = t->matrix;
        double mx = m[0] * wx + m[1] * wy + m[2];
        double my = m[3] * wx + m[4] * wy + m[5];
        wx = double(xform_round_clamp(mx));
        wy = double(xform_round_clamp(my));
    }
    const double dx = wx - t->centre_x;
    const double dy = wy - t->centre_y;
    double rx = dx, ry = dy;
    if (t->rotation != 0) {
        // nearly always a quarter turn in [0, 360) already
        int quarter = t->rotation;
        if (quarter < 0 || quarter >= 360)
            quarter = ((quarter % 360) + 360) % 360;
        switch (quarter) {
        case 90: rx = -dy; ry = dx; break;
        case 180: rx = -dx; ry = -dy; break;
        case 270: rx = dy; ry = -dx; break;
        default: break;
        }
    }
    const double fx = rx * t->scale_x, fy = ry * t->scale_y;
    std::int64_t sx, sy;
    if (std::fabs(fx) < kXformNear && std::fabs(fy) < kXformNear) {
        // half away from zero, as xform_round_clamp, with nothing to clamp
        sx = std::int64_t(fx + std::copysign(0.5, fx));
        sy = std::int64_t(fy + std::copysign(0.5, fy));
    } else {
        sx = xform_round_clamp(fx);
        sy = xform_round_clamp(fy);
    }
    // Device sums in 64 bits: a far point must not wrap to the other side.
    std::int64_t px = t->mirror_x ? std::int64_t(t->device_cx) - sx : std::int64_t(t->device_cx) + sx;
    std::int64_t py = t->flip_y ? std::int64_t(t->device_cy) - sy : sy - std::int64_t(t->device_cy);
    const std::int64_t lim = g_dev_limit;
    if (px >= -lim && px <= lim && py >= -lim && py <= lim) {
        *out_x = std::int32_t(px);
        *out_y = std::int32_t(py);
        return;
    }
    xform_pull_in(px, py, lim, out_x, out_y);
}

std::int32_t dev_limit()
{
    return g_dev_limit;
}

std::int32_t xform_scale_clamp(std::int32_t value, double scale)
{
    std::int64_t v = xform_round_clamp(double(value) * scale);
    if (v > g_dev_limit)
        return g_dev_limit;
    if (v < -std::int64_t(g_dev_limit))
        return -g_dev_limit;
    return std::int32_t(v);
}

std::int32_t xform_scale_width(std::int32_t value, double scale)
{
    const double w = double(value) * scale;
    if (w >= 2.0 && w < 2.5)
        return 3;
    return xform_scale_clamp(value, scale);
}

std::int32_t dev_add_clamp(std::int32_t a, std::int32_t b)
{
    const std::int64_t s = std::int64_t(a) + b;
    if (s > g_dev_limit)
        return g_dev_limit;
    if (s < -std::int64_t(g_dev_limit))
        return -g_dev_limit;
    return std::int32_t(s);
}

void view_box_square(std::int32_t* box, int rotation)
{
    if (rotation != 90 && rotation != 270)
        return;
    const std::int64_t w = std::int64_t(box[2]) - box[0];
    const std::int64_t h = std::int64_t(box[1]) - box[3];
    const std::int64_t side = w > h ? w : h;
    const std::int64_t cx = (std::int64_t(box[0]) + box[2]) / 2;
    const std::int64_t cy = (std::int64_t(box[1]) + box[3]) / 2;
    const std::int64_t half = side / 2;
    box[0] = std::int32_t(cx - half);
    box[2] = std::int32_t(cx + half);
    box[3] = std::int32_t(cy - half);
    box[1] = std::int32_t(cy + half);
}
