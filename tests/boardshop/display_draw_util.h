// Shared helpers of the display drawing tests: a white memory canvas and a
// drawing context over it with an identity-like view transform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "display/draw/draw_ctx.h"
#include "plat/gdi.h"
#include "plat/image.h"

namespace draw_test {

struct Canvas {
    plat::HDC dc = nullptr;
    plat::HBITMAP bm = nullptr;
    plat::HGDIOBJ old = nullptr;
    int w = 0, h = 0;
    Canvas(int width, int height) : w(width), h(height)
    {
        dc = plat::CreateCompatibleDC(nullptr);
        bm = plat::CreateBitmap(width, height, 1, 32, nullptr);
        old = plat::SelectObject(dc, bm);
        plat::RECT r{0, 0, width, height};
        plat::HBRUSH b = plat::CreateSolidBrush(0xFFFFFF);
        plat::FillRect(dc, &r, b);
        plat::DeleteObject(b);
    }
    ~Canvas()
    {
        plat::SelectObject(dc, old);
        plat::DeleteObject(bm);
        plat::DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    plat::COLORREF at(int x, int y) const { return plat::GetBitmapPixel(bm, x, y); }
    long count_not_white() const
    {
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += at(x, y) != 0xFFFFFF;
        return n;
    }
};

// A context drawing onto the canvas: one database unit is one pixel, the
// world origin at the canvas's top left, y growing downward.
struct Ctx {
    ViewXform xform{};
    StepDrawState step{};
    GdiCache cache{};
    DrawCtx ctx{};
    explicit Ctx(Canvas& c, int fill_mode = 1)
    {
        dev_limits_set(1);
        xform.scale_x = xform.scale_y = 1.0;
        xform.flip_y = 0;
        ctx.dc = c.dc;
        ctx.fill_mode = fill_mode;
        ctx.xform = &xform;
        ctx.step_state = &step;
        ctx.cache = &cache;
        ctx.cull = 1;
        ctx.window_box[0] = 0;
        ctx.window_box[1] = c.h;
        ctx.window_box[2] = c.w;
        ctx.window_box[3] = 0;
    }
    ~Ctx()
    {
        gdi_cache_release(&cache, ctx.dc);
        dev_limits_set(0);  // back to the start-up limits for the other tests
    }
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;
};

inline std::string run_capture(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace draw_test
