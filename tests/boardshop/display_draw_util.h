// Shared helpers of the display drawing tests: a white memory canvas and a
// drawing context over it with an identity-like view transform; the main
// window as a view of 400 by 300 pixels, with or without the shared design.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "display/draw/draw_ctx.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/image.h"

#include "frame_ui_fixture.h"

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

// ---- the main window as a view ---------------------------------------------------------------

constexpr plat::COLORREF kViewWhite = 0xFFFFFF;

// The shared design in the CAM editor, nothing journalled.
inline void design_open(AppState* app)
{
    app_editor_docs_create(app);
    app->design = app_design();
    undo_set_recording(0);
    app->current_editor = kEditorCam;
}

// The main window's device context, white on white with a black foreground,
// fill mode 1, no transparency, the view neither rotated nor mirrored.
inline void window_open(AppState* app, plat::HWND main)
{
    app->window->dc = plat::GetDC(main);
    app->window->background = kViewWhite;
    app->window->contrast = 0;
    app->settings->fill_mode = 1;
    app->settings->transparent = 0;
    app->settings->view_rotation = 0;
    app->settings->view_mirror = 0;
}

inline void window_close(AppState* app, plat::HWND main)
{
    plat::ReleaseDC(main, app->window->dc);
    app->window->dc = nullptr;
    dev_limits_set(0);
}

// The editor's view of 400 by 300 pixels, one pixel per 1,000 units, about
// the centre given.
inline EditorView& view_centre(AppState* app, int editor, std::int32_t cx, std::int32_t cy)
{
    EditorView& v = app->session->views[editor];
    v.cx = cx;
    v.cy = cy;
    v.width = 400000;
    v.height = 300000;
    v.area_cx = 200;
    v.area_cy = 150;
    v.area_w = 400;
    v.area_h = 300;
    return v;
}

// The editor's view over (0, 0)-(400,000, 300,000), design y growing upward
// (device y = 150 - (y - 150,000) / 1,000); the session's view box the same.
inline EditorView& view_set(AppState* app, int editor)
{
    EditorView& v = view_centre(app, editor, 200000, 150000);
    const std::int32_t box[4] = {0, 300000, 400000, 0};
    for (int i = 0; i < 4; ++i)
        app->session->view_box[i] = box[i];
    return v;
}

// No top layer, no negative layer, no composite view.
inline void redraw_plain(AppState* app)
{
    app->settings->top_layer = nullptr;
    app->settings->negate_layer = 0;
    app->settings->composite_view = 0;
}

inline void window_fill(AppState* app, plat::COLORREF colour = kViewWhite)
{
    plat::RECT all{0, 0, 800, 600};
    plat::HBRUSH brush = plat::CreateSolidBrush(colour);
    plat::FillRect(app->window->dc, &all, brush);
    plat::DeleteObject(brush);
}

inline std::vector<plat::COLORREF> window_shot(AppState* app)
{
    std::vector<plat::COLORREF> out;
    out.reserve(400 * 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            out.push_back(plat::GetPixel(app->window->dc, x, y));
    return out;
}

inline long shots_differ(const std::vector<plat::COLORREF>& a, const std::vector<plat::COLORREF>& b)
{
    long n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

inline long shot_count(const std::vector<plat::COLORREF>& shot, plat::COLORREF colour)
{
    long n = 0;
    for (plat::COLORREF v : shot)
        n += v == colour;
    return n;
}

// Every layer of the current list switched off.
inline void layers_all_off(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        l->status = 1;
}

// A layer of the current list shown with its flashes and draws, in the
// palette colours given.
inline LayerRec* layer_shown(AppState* app, int number, int draw_colour, int flash_colour)
{
    LayerRec* l = lyr_find(app->current_list, number);
    l->status = 0;
    l->draw_visible = 1;
    l->flash_visible = 1;
    l->draw_color = draw_colour;
    l->flash_color = flash_colour;
    return l;
}

// A line through the points added to the list (the design's items when
// index is 1).
inline Item* list_line(AppState* app, ListHead* list, LayerRec* layer, std::int32_t width,
                       std::initializer_list<std::pair<int, int>> points, int flags = 0x80, int index = 1)
{
    DrawAttr attr{layer, -1, flags, width};
    ListHead* v = vtx_list_new();
    for (auto [x, y] : points)
        vtx_append(v, x, y, 0);
    return itm_add_line(app, list, v, &attr, nullptr, index);
}

// A filled rectangle (x1, y1)-(x2, y2) added to the list.
inline Item* list_rect_poly(AppState* app, ListHead* list, LayerRec* layer, std::int32_t x1, std::int32_t y1,
                            std::int32_t x2, std::int32_t y2, int subtype = 0, int flags = 0, int index = 1)
{
    DrawAttr attr{layer, -1, flags, 0};
    ListHead* v = vtx_list_new();
    for (auto [x, y] :
         {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x2, y2}, std::pair{x1, y2}, std::pair{x1, y1}})
        vtx_append(v, x, y, 0);
    return itm_add_poly(app, list, v, &attr, 1, subtype, nullptr, index);
}

// The window's 400 by 300 pixels written as PNG to got and compared with the
// golden image want: the pixels that differ, -1 when they cannot be compared.
// With KORVEL_UPDATE_GOLDEN set the golden image is written instead (0).
inline long window_golden(AppState* app, const std::string& got, const std::string& want)
{
    const bool update = std::getenv("KORVEL_UPDATE_GOLDEN") != nullptr;
    plat::HBITMAP bm = plat::CreateBitmap(400, 300, 1, 32, nullptr);
    plat::HDC mem = plat::CreateCompatibleDC(app->window->dc);
    plat::HGDIOBJ old = plat::SelectObject(mem, bm);
    plat::BitBlt(mem, 0, 0, 400, 300, app->window->dc, 0, 0, plat::SRCCOPY);
    plat::SelectObject(mem, old);
    plat::DeleteDC(mem);
    plat::SaveBitmapPNG(bm, (update ? want : got).c_str());
    plat::DeleteObject(bm);
    return update ? 0 : frame_test::pixels_differing(got, want);
}

// A headless main window as the 400 by 300 pixel view of the current editor,
// filled white.
class WindowView : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        window_open(state, main);
        view_set(state, state->current_editor);
        window_fill(state);
    }
    void TearDown() override
    {
        window_close(state, main);
        frame_ui::Fixture::TearDown();
    }
    plat::COLORREF px(int x, int y) const { return plat::GetPixel(state->window->dc, x, y); }
    std::vector<plat::COLORREF> shot() const { return window_shot(state); }
    void clear() { window_fill(state); }
    // one drawing in the mode around fn(ctx, flash table)
    template <typename F>
    void in_mode(int mode, F fn)
    {
        FlashImage* table = nullptr;
        plat::HGDIOBJ pen = nullptr, brush = nullptr;
        int del = 0;
        DrawCtx* ctx = draw_mode_begin(state, mode, 0, &table, &pen, &brush, &del);
        fn(ctx, table);
        draw_mode_end(state, ctx, table, pen, brush, del);
    }
};

// The same over the shared design in the CAM editor.
class DesignView : public WindowView {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        design_open(state);
        window_open(state, main);
        view_set(state, kEditorCam);
        window_fill(state);
    }
};

}  // namespace draw_test
