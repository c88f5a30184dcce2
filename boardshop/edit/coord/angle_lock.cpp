// The angle lock of interactive drawing: a point dragged away from an anchor
// held to the horizontal and vertical through it (lock 0), also to the two
// diagonals (lock 1), or free (lock 2); and the cross at the database origin.
#include <cstdlib>

#include "display/display.h"
#include "display/draw/marks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"

int angle_lock_90(std::int32_t x, std::int32_t y, std::int32_t anchor_x, std::int32_t anchor_y, DbPoint* out)
{
    const std::int64_t dx = std::llabs(std::int64_t(x) - anchor_x), dy = std::llabs(std::int64_t(y) - anchor_y);
    *out = dx < dy ? DbPoint{anchor_x, y} : DbPoint{x, anchor_y};
    return 1;
}

int angle_lock_45(std::int32_t x, std::int32_t y, std::int32_t anchor_x, std::int32_t anchor_y, DbPoint* out)
{
    const std::int64_t rx = std::int64_t(x) - anchor_x, ry = std::int64_t(y) - anchor_y;
    const std::int64_t dx = std::llabs(rx), dy = std::llabs(ry);
    // the diagonal of the point's quadrant; an axis counts as falling
    const bool rising = (rx > 0 && ry > 0) || (rx < 0 && ry < 0);
    const std::int64_t sign = rising ? 1 : -1;
    if (dx < dy) {
        const std::int64_t diag_y = anchor_y + sign * rx;
        if (std::llabs(std::int64_t(y) - diag_y) > std::llabs(diag_y - anchor_y))
            *out = DbPoint{anchor_x, y};
        else
            *out = DbPoint{x, std::int32_t(diag_y)};
    } else {
        const std::int64_t diag_x = anchor_x + sign * ry;
        if (std::llabs(std::int64_t(x) - diag_x) > std::llabs(diag_x - anchor_x))
            *out = DbPoint{x, anchor_y};
        else
            *out = DbPoint{std::int32_t(diag_x), y};
    }
    return 1;
}

DbPoint angle_lock_point(AppState* app, std::int32_t anchor_x, std::int32_t anchor_y, std::int32_t x,
                         std::int32_t y)
{
    SessionState* ss = app->session;
    DbPoint p{x, y};
    if (ss->ortho_mode == 1)
        angle_lock_45(x, y, anchor_x, anchor_y, &p);
    else if (ss->ortho_mode == 0)
        angle_lock_90(x, y, anchor_x, anchor_y, &p);
    ss->lock_x = p.x;
    ss->lock_y = p.y;
    return p;
}

void draw_origin_cross(AppState* app)
{
    const EditorView& v = app->session->views[app->current_editor];
    const std::int32_t half = (v.width > v.height ? v.width : v.height) / 2;
    int ox = 0, oy = 0, left = 0, top = 0, right = 0, bottom = 0;
    view_world_to_screen(app, 0, 0, &ox, &oy);
    view_world_to_screen(app, v.cx - half, v.cy + half, &left, &top);
    view_world_to_screen(app, v.cx + half, v.cy - half, &right, &bottom);
    constexpr int kArm = 8;  // pixels from the origin to the ends of the strokes
    if (ox - kArm < left || ox + kArm > right || oy - kArm < top || oy + kArm > bottom)
        return;
    plat::HDC dc = app->window->dc;
    if (!dc)
        return;
    LayerRec* layer = app->attr->layer;
    MarkPen pen{};
    marks_pen_begin(app, dc, 10, layer ? layer->draw_color : 0, &pen);
    plat::MoveToEx(dc, ox - kArm, oy - kArm, nullptr);
    plat::LineTo(dc, ox + kArm + 1, oy + kArm + 1);
    plat::MoveToEx(dc, ox - kArm, oy + kArm, nullptr);
    plat::LineTo(dc, ox + kArm + 1, oy - kArm - 1);
    marks_pen_end(&pen);
}
