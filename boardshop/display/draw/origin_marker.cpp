// Point marks straight onto the main window: the relative-origin marker of
// the coordinate entry window (a small circle with a cross) and the plain
// point marker (a cross), in the mark colour (mode 4) or the background
// colour (mode 6, erasing it).
#include "display/display.h"
#include "display/draw/marks.h"
#include "frame/frame.h"
#include "plat/plat.h"

int draw_origin_marker(AppState* app, std::int32_t x, std::int32_t y, int mode)
{
    plat::HDC dc = app->window ? app->window->dc : nullptr;
    if (!dc)
        return 0;
    constexpr int kRadius = 6;  // pixels
    int px = 0, py = 0;
    view_world_to_screen(app, x, y, &px, &py);
    MarkPen pen{};
    marks_pen_begin(app, dc, mode, 0, &pen);
    plat::Ellipse(dc, px - kRadius, py - kRadius, px + kRadius + 1, py + kRadius + 1);
    plat::MoveToEx(dc, px - kRadius - 3, py, nullptr);
    plat::LineTo(dc, px + kRadius + 4, py);
    plat::MoveToEx(dc, px, py - kRadius - 3, nullptr);
    plat::LineTo(dc, px, py + kRadius + 4);
    marks_pen_end(&pen);
    return 1;
}

int draw_point_marker(AppState* app, std::int32_t x, std::int32_t y, int mode)
{
    plat::HDC dc = app->window ? app->window->dc : nullptr;
    if (!dc)
        return 0;
    constexpr int kArm = 5;  // pixels each side of the point
    int px = 0, py = 0;
    view_world_to_screen(app, x, y, &px, &py);
    MarkPen pen{};
    marks_pen_begin(app, dc, mode, 0, &pen);
    plat::MoveToEx(dc, px - kArm, py, nullptr);
    plat::LineTo(dc, px + kArm + 1, py);
    plat::MoveToEx(dc, px, py - kArm, nullptr);
    plat::LineTo(dc, px, py + kArm + 1);
    marks_pen_end(&pen);
    return 1;
}
