// The current editor's grid as dots on the main window: one row of dots is
// rendered into a one-pixel-high bitmap and copied onto every grid row; kind
// 10 draws in the foreground colour, kind 6 erases with the background.
#include <algorithm>
#include <cstdint>

#include "display/draw/grid.h"
#include "frame/frame.h"

using namespace plat;

namespace {

// Grids denser than this many pixels are not drawn.
constexpr int kGridMinPixels = 8;
// BitBlt: the brush where the source is white, the destination elsewhere.
constexpr DWORD kGridMaskRop = 0x00E20746;

void grid_spacing_of(AppState* app, std::int32_t* dx, std::int32_t* dy)
{
    Settings* st = app->settings;
    const int e = app->current_editor;
    const std::int32_t* g = app_grid_entry(st, e, st->grid_index[e], st->unit_system > 0 ? 1 : 0);
    *dx = g[0];
    *dy = g[1];
}

COLORREF grid_colour(AppState* app, int kind)
{
    return kind == 10 ? app->window->contrast : app->window->background;
}

bool grid_swapped(const ViewXform* t)
{
    return t->rotation == 90 || t->rotation == 270;
}

}  // namespace

void grid_extent(AppState* app, std::int32_t* first, std::int32_t* last, std::int32_t* dx, std::int32_t* dy)
{
    grid_spacing_of(app, dx, dy);
    const EditorView& v = app->session->views[app->current_editor];
    std::int32_t cx = v.cx, cy = v.cy;
    snap_to_grid(app, &cx, &cy);
    const std::int64_t side = std::max(v.width, v.height);
    const std::int64_t left = std::int64_t(cx) - side / 2, right = std::int64_t(cx) + side / 2;
    const std::int64_t top = std::int64_t(cy) + side / 2, bottom = std::int64_t(cy) - side / 2;
    std::int64_t x0 = cx, y0 = cy, x1 = cx, y1 = cy;
    if (*dx > 0) {
        while (x0 > left - *dx)
            x0 -= *dx;
        while (x1 < right + *dx)
            x1 += *dx;
    }
    if (*dy > 0) {
        while (y0 < top + *dy)
            y0 += *dy;
        while (y1 > bottom - *dy)
            y1 -= *dy;
    }
    const auto c32 = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647)); };
    first[0] = c32(x0);
    first[1] = c32(y0);
    last[0] = c32(x1);
    last[1] = c32(y1);
}

HBITMAP grid_row_bitmap(AppState* app, const ViewXform* t)
{
    const EditorView& v = app->session->views[app->current_editor];
    const int w = v.area_w + 1;
    HBITMAP bm = CreateBitmap(w, 1, 1, 1, nullptr);
    if (!bm)
        return nullptr;
    HDC mem = CreateCompatibleDC(app->window->dc);
    if (!mem) {
        DeleteObject(bm);
        return nullptr;
    }
    HGDIOBJ old_bm = SelectObject(mem, bm);
    HGDIOBJ old_brush = SelectObject(mem, GetStockObject(BLACK_BRUSH));
    HGDIOBJ old_pen = SelectObject(mem, GetStockObject(BLACK_PEN));
    SetROP2(mem, R2_BLACK);
    MoveToEx(mem, 0, 0, nullptr);
    LineTo(mem, w, 0);
    SetROP2(mem, R2_WHITE);
    SelectObject(mem, GetStockObject(WHITE_BRUSH));
    SelectObject(mem, GetStockObject(WHITE_PEN));
    std::int32_t first[2], last[2], dx = 0, dy = 0;
    grid_extent(app, first, last, &dx, &dy);
    if (!grid_swapped(t)) {
        for (std::int64_t x = first[0]; dx > 0 && x <= last[0]; x += dx) {
            std::int32_t px = 0, py = 0;
            draw_xform_point(std::int32_t(x), first[1], &px, &py, t);
            SetPixel(mem, px, 0, 0xFFFFFF);
        }
    } else {
        for (std::int64_t y = first[1]; dy > 0 && y >= last[1]; y -= dy) {
            std::int32_t px = 0, py = 0;
            draw_xform_point(first[0], std::int32_t(y), &px, &py, t);
            SetPixel(mem, px, 0, 0xFFFFFF);
        }
    }
    SelectObject(mem, old_pen);
    SelectObject(mem, old_brush);
    SelectObject(mem, old_bm);
    DeleteDC(mem);
    return bm;
}

void grid_blit_rows(AppState* app, int kind, HBITMAP bm, const ViewXform* t)
{
    HDC dc = app->window->dc;
    const EditorView& v = app->session->views[app->current_editor];
    ui_feedback_erase(app);
    HBRUSH brush = CreateSolidBrush(grid_colour(app, kind));
    HGDIOBJ old_brush = brush ? SelectObject(dc, brush) : nullptr;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old_bm = mem ? SelectObject(mem, bm) : nullptr;
    std::int32_t first[2], last[2], dx = 0, dy = 0;
    grid_extent(app, first, last, &dx, &dy);
    if (mem) {
        if (!grid_swapped(t)) {
            for (std::int64_t y = first[1]; dy > 0 && y >= last[1]; y -= dy) {
                std::int32_t px = 0, py = 0;
                draw_xform_point(first[0], std::int32_t(y), &px, &py, t);
                BitBlt(dc, 0, py, v.area_w, 1, mem, 0, 0, kGridMaskRop);
            }
        } else {
            // rotated a quarter: the columns of the world are the device rows
            for (std::int64_t x = first[0]; dx > 0 && x <= last[0]; x += dx) {
                std::int32_t px = 0, py = 0;
                draw_xform_point(std::int32_t(x), first[1], &px, &py, t);
                BitBlt(dc, 0, py, v.area_w, 1, mem, 0, 0, kGridMaskRop);
            }
        }
        SelectObject(mem, old_bm);
        DeleteDC(mem);
    }
    if (brush) {
        SelectObject(dc, old_brush);
        DeleteObject(brush);
    }
    ui_feedback_redraw(app);
}

void grid_pixels(AppState* app, int kind, const ViewXform* t)
{
    if (kind != 10 && kind != 6)
        return;
    ui_feedback_erase(app);
    const COLORREF c = grid_colour(app, kind);
    std::int32_t first[2], last[2], dx = 0, dy = 0;
    grid_extent(app, first, last, &dx, &dy);
    for (std::int64_t y = first[1]; dy > 0 && y >= last[1]; y -= dy)
        for (std::int64_t x = first[0]; dx > 0 && x <= last[0]; x += dx) {
            std::int32_t px = 0, py = 0;
            draw_xform_point(std::int32_t(x), std::int32_t(y), &px, &py, t);
            SetPixel(app->window->dc, px, py, c);
        }
    ui_feedback_redraw(app);
}

int grid_draw_with(AppState* app, int kind, int use_bitblt)
{
    std::int32_t dx = 0, dy = 0;
    grid_spacing_of(app, &dx, &dy);
    if (view_db_to_px(app, dx) < kGridMinPixels || view_db_to_px(app, dy) < kGridMinPixels)
        return 0;
    ViewXform t{};
    view_xform_fill(app, &t);
    HBITMAP bm = use_bitblt ? grid_row_bitmap(app, &t) : nullptr;
    if (bm) {
        grid_blit_rows(app, kind, bm, &t);
        DeleteObject(bm);
    } else {
        grid_pixels(app, kind, &t);
    }
    return 1;
}

int grid_draw(AppState* app, int kind)
{
    if (!app || !app->window || !app->window->dc)
        return 0;
    const int caps = GetDeviceCaps(app->window->dc, RASTERCAPS);
    return grid_draw_with(app, kind, (caps & RC_BITBLT) != 0);
}

int grid_point_to_device(AppState* app, std::int32_t x, std::int32_t y, int* px, int* py)
{
    ViewXform t{};
    view_xform_fill(app, &t);
    std::int32_t ox = 0, oy = 0;
    draw_xform_point(x, y, &ox, &oy, &t);
    *px = ox;
    *py = oy;
    return 1;
}
