// The self-crossing test of a polygon's outline and voids before a polygon is
// copied or moved to another layer, and the refusal that names the crossing.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

struct OutlineSeg {
    std::int64_t x0, y0, x1, y1;
};

int outline_orient(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                   std::int64_t cy)
{
    // coordinates are 32-bit, so the cross product fits in 64 bits
    const std::int64_t v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool outline_on_seg(const OutlineSeg& s, std::int64_t x, std::int64_t y)
{
    return std::min(s.x0, s.x1) <= x && x <= std::max(s.x0, s.x1) && std::min(s.y0, s.y1) <= y &&
           y <= std::max(s.y0, s.y1);
}

// 1 when the segments meet; the meeting point (a shared collinear end point,
// or the crossing truncated toward zero) in *out.
int outline_segs_meet(const OutlineSeg& a, const OutlineSeg& b, DbPoint* out)
{
    const int d1 = outline_orient(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0);
    const int d2 = outline_orient(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1);
    const int d3 = outline_orient(b.x0, b.y0, b.x1, b.y1, a.x0, a.y0);
    const int d4 = outline_orient(b.x0, b.y0, b.x1, b.y1, a.x1, a.y1);
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        const double ax = double(a.x1 - a.x0), ay = double(a.y1 - a.y0);
        const double bx = double(b.x1 - b.x0), by = double(b.y1 - b.y0);
        const double t = (double(b.x0 - a.x0) * by - double(b.y0 - a.y0) * bx) / (ax * by - ay * bx);
        out->x = std::int32_t(double(a.x0) + t * ax);
        out->y = std::int32_t(double(a.y0) + t * ay);
        return 1;
    }
    const struct {
        int d;
        const OutlineSeg& s;
        std::int64_t x, y;
    } touches[] = {{d1, a, b.x0, b.y0}, {d2, a, b.x1, b.y1}, {d3, b, a.x0, a.y0}, {d4, b, a.x1, a.y1}};
    for (const auto& t : touches) {
        if (t.d == 0 && outline_on_seg(t.s, t.x, t.y)) {
            out->x = std::int32_t(t.x);
            out->y = std::int32_t(t.y);
            return 1;
        }
    }
    return 0;
}

// Ring points without the closing repeat of the first.
std::vector<DbPoint> outline_ring_points(ListHead* list)
{
    std::vector<DbPoint> pts;
    const int n = vtx_count(list);
    VertexNode* v = n > 0 ? vtx_first(list) : nullptr;
    for (int i = 0; v && i < n; ++i, v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        if (!pts.empty() && pts.back().x == p.x && pts.back().y == p.y)
            continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    return pts;
}

// 1 when the ring is a valid outline: 3 or more vertices and no two of its
// segments meet except neighbours at their shared vertex. Else 0 with the
// point where it fails in the session's crossing point.
int outline_ring_valid(AppState* app, ListHead* list)
{
    const std::vector<DbPoint> pts = outline_ring_points(list);
    DbPoint at{0, 0};
    const std::size_t n = pts.size();
    int ok = 1;
    if (n < 3) {
        if (n > 0)
            at = pts[0];
        ok = 0;
    }
    std::vector<OutlineSeg> segs;
    for (std::size_t i = 0; ok && i < n; ++i) {
        const DbPoint& p = pts[i];
        const DbPoint& q = pts[(i + 1) % n];
        segs.push_back(OutlineSeg{p.x, p.y, q.x, q.y});
    }
    for (std::size_t i = 0; ok && i < segs.size(); ++i) {
        for (std::size_t j = i + 1; ok && j < segs.size(); ++j) {
            const bool next = j == i + 1;
            const bool wrap = i == 0 && j == n - 1;
            if (next || wrap) {
                // neighbours share a vertex; they fail only when they fold
                // back over each other
                const OutlineSeg& a = next ? segs[i] : segs[j];
                const OutlineSeg& b = next ? segs[j] : segs[i];
                if (outline_orient(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1) == 0) {
                    const std::int64_t dot = (a.x1 - a.x0) * (b.x1 - b.x0) + (a.y1 - a.y0) * (b.y1 - b.y0);
                    if (dot < 0) {
                        at = DbPoint{std::int32_t(a.x1), std::int32_t(a.y1)};
                        ok = 0;
                    }
                }
                continue;
            }
            DbPoint meet;
            if (outline_segs_meet(segs[i], segs[j], &meet)) {
                at = meet;
                ok = 0;
            }
        }
    }
    if (!ok && app && app->session) {
        app->session->cross_x = at.x;
        app->session->cross_y = at.y;
    }
    return ok;
}

}  // namespace

int sel_ring_valid(AppState* app, ListHead* ring)
{
    return outline_ring_valid(app, ring);
}

int sel_poly_outline_test(AppState* app, Item* item)
{
    if (!item || itm_kind(item) != kItemPoly)
        return 1;
    int fill_class = -1;
    const bool known = poly_fill_class(item, &fill_class) == 0;
    if (!outline_ring_valid(app, item->u.poly.vertices))
        return 4;
    // pattern fills (fill classes other than 0 and 4, or none known) keep no
    // voids of their own to test
    if (!known || (fill_class != 0 && fill_class != 4))
        return 0;
    ListHead* voids = item->u.poly.voids;
    if (!voids)
        return 1;
    for (Item* v = static_cast<Item*>(voids->first); v; v = v->next) {
        if (itm_kind(v) == kItemPoly && !outline_ring_valid(app, v->u.poly.vertices))
            return 5;
    }
    return 0;
}

char* sel_point_text(AppState* app, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return buffer;
    buffer[0] = '\0';
    if (!app || !app->session || !app->settings)
        return buffer;
    const int unit = app->settings->unit_system;
    std::int64_t resolution = app->settings->resolution;
    if (unit != 1)
        resolution *= 1000;
    if (resolution > 10000000)
        resolution = 10000000;
    str_copy_n(buffer, unit_format_xy(app->session->cross_x, app->session->cross_y, unit, int(resolution)), size);
    return buffer;
}

int sel_poly_outline_refuse(AppState* app, Item* item)
{
    if (!item || itm_kind(item) != kItemPoly)
        return 0;
    // a polygon without a void list (1) has nothing invalid to show
    const int code = sel_poly_outline_test(app, item);
    if (code != 4 && code != 5)
        return 0;
    char at[96];
    sel_point_text(app, at, sizeof at);
    char text[256];
    if (code == 4)
        std::snprintf(text, sizeof text, "Polygon outline is invalid at %s\nOperation Cancelled", at);
    else
        std::snprintf(text, sizeof text, "Void outline is invalid at %s\nOperation Cancelled", at);
    ui_message_box(app, text, "Copy Polygon");
    return 1;
}
