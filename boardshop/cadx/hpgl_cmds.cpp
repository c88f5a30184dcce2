// HPGL command handlers and the command table.
#include "cadx/cadx.h"
#include "cadx/hpgl_internal.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr double hc_kPi = 3.14159265358979323846;
constexpr double hc_kStep = 6.0; // degrees between the points of arcs in polygons

// the parameters as numbers (quoted texts count 1.0)
std::vector<double> hc_read_numbers(HpglReader* r)
{
    HpglParam* list = nullptr;
    hpgl_read_params(r, &list);
    std::vector<double> v;
    for (HpglParam* p = list; p; p = p->next)
        v.push_back(p->value);
    hpgl_free_params(list);
    return v;
}

int hc_ignore(HpglReader* r)
{
    hc_read_numbers(r);
    return 1;
}

// The parameter counts a command takes: each count n whose bit (1 << n) is
// set, or (hc_kPairs) any even count.
constexpr unsigned hc_kPairs = 1u << 31;
constexpr unsigned hc_counts(std::initializer_list<int> counts)
{
    unsigned mask = 0;
    for (int n : counts)
        mask |= 1u << n;
    return mask;
}

// The parameters of a command that takes the counts given: another count
// (a value missing or one too many) is damage, noted for the command.
std::vector<double> hc_params(HpglReader* r, unsigned counts)
{
    std::vector<double> v = hc_read_numbers(r);
    const std::size_t n = v.size();
    const bool ok = counts == hc_kPairs ? n % 2 == 0 : n < 31 && (counts >> n & 1u);
    if (!ok) {
        char what[96];
        if (counts == hc_kPairs)
            std::snprintf(what, sizeof what, "%zu coordinate(s) do not make pairs", n);
        else
            std::snprintf(what, sizeof what, "%zu parameter(s) are not a count the command takes", n);
        hpgl_fault(r, what);
        v.clear();
    }
    return v;
}

// A value the command defines a range for, checked: out of it the command
// would not be carried out (or would draw something else), so it is damage.
bool hc_pen_ok(HpglReader* r, double pen)
{
    if (std::trunc(pen) >= 0 && std::trunc(pen) <= kHpglPenMax)
        return true;
    char what[96];
    std::snprintf(what, sizeof what, "the pen %.10g is not one of 0 to %d", pen, kHpglPenMax);
    hpgl_fault(r, what);
    return false;
}

bool hc_angle_ok(HpglReader* r, double degrees, const char* name)
{
    if (std::fabs(degrees) <= kHpglAngleLimit)
        return true;
    char what[96];
    std::snprintf(what, sizeof what, "the %s %.10g degrees is more than ten turns", name, degrees);
    hpgl_fault(r, what);
    return false;
}

// a width in plotter units whose Round aperture fits the database
bool hc_width_ok(HpglReader* r, double width, const char* name)
{
    if (import_coord_ok(std::fabs(width) * 100000.0 / 1016.0 * 127.0))
        return true;
    char what[96];
    std::snprintf(what, sizeof what, "the %s %.10g plotter units is beyond the database limit", name, width);
    hpgl_fault(r, what);
    return false;
}

double hc_deg(double radians)
{
    return radians * 180.0 / hc_kPi;
}
double hc_rad(double degrees)
{
    return degrees * hc_kPi / 180.0;
}

// pen movement commands: pairs, relative in PR mode; an odd last number ignored
void hc_pairs(HpglReader* r, const std::vector<double>& v)
{
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        double x = v[i], y = v[i + 1];
        if (r->relative) {
            x += r->cur_x;
            y += r->cur_y;
        }
        hpgl_pair(r, x, y);
    }
}

int hc_cmd_pa(HpglReader* r)
{
    r->relative = 0;
    hc_pairs(r, hc_params(r, hc_kPairs));
    return 1;
}
int hc_cmd_pr(HpglReader* r)
{
    r->relative = 1;
    hc_pairs(r, hc_params(r, hc_kPairs));
    return 1;
}
int hc_cmd_pd(HpglReader* r)
{
    r->pen_down = 1;
    r->pen_up = 0;
    r->drawing = 1;
    hc_pairs(r, hc_params(r, hc_kPairs));
    return 1;
}
int hc_cmd_pu(HpglReader* r)
{
    r->pen_down = 0;
    r->pen_up = 1;
    r->new_path = 1;
    hc_pairs(r, hc_params(r, hc_kPairs));
    return 1;
}

// ---- output of points given in plotter units -----------------------------------

void hc_out_move(HpglReader* r, double px, double py, int dcode)
{
    double ox = 0, oy = 0;
    hpgl_to_out(r, px, py, 0, &ox, &oy);
    if (!r->measuring)
        fmt_move(r->app, ox, oy, dcode, r->attr);
}

void hc_out_draw(HpglReader* r, double px, double py, int dcode)
{
    double ox = 0, oy = 0;
    hpgl_to_out(r, px, py, 1, &ox, &oy);
    if (!r->measuring)
        fmt_draw(r->app, ox, oy, dcode, r->attr);
}

// points of an arc about a centre (user units) into the current sub-polygon,
// every 6 degrees, ending exactly at the end point
void hc_arc_points(HpglReader* r, double cx, double cy, double radius, double start, double sweep, double ex,
                   double ey)
{
    int steps = int(std::fabs(sweep) / hc_kStep);
    double step = sweep >= 0 ? hc_kStep : -hc_kStep;
    for (int i = 1; i <= steps; ++i) {
        if (std::fabs(step * i) >= std::fabs(sweep))
            break;
        double a = hc_rad(start + step * i);
        hpgl_pair(r, cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    hpgl_pair(r, ex, ey);
}

int hc_arc(HpglReader* r, bool relative)
{
    // centre and sweep, and the chord tolerance (not used)
    std::vector<double> v = hc_params(r, hc_counts({3, 4}));
    if (v.size() < 3 || !hc_angle_ok(r, v[2], "sweep angle"))
        return 1;
    double cx = v[0], cy = v[1];
    if (relative) {
        cx += r->cur_x;
        cy += r->cur_y;
    }
    double radius = std::hypot(r->cur_x - cx, r->cur_y - cy);
    double start = hc_deg(std::atan2(r->cur_y - cy, r->cur_x - cx));
    double sweep = hpgl_reduce_angle(v[2]);
    double ex = cx + radius * std::cos(hc_rad(start + sweep)),
           ey = cy + radius * std::sin(hc_rad(start + sweep));
    if (r->pen_down) {
        if (r->poly_mode) {
            hc_arc_points(r, cx, cy, radius, start, sweep, ex, ey);
        } else {
            // a rotation turns the arc without changing its sense
            double pc[2], ps[2], pe[2];
            hpgl_user_to_plotter(r, cx, cy, &pc[0], &pc[1]);
            hpgl_user_to_plotter(r, r->cur_x, r->cur_y, &ps[0], &ps[1]);
            hpgl_user_to_plotter(r, ex, ey, &pe[0], &pe[1]);
            double oc[2], os[2], oe[2];
            hpgl_to_out(r, pc[0], pc[1], 1, &oc[0], &oc[1]);
            hpgl_to_out(r, ps[0], ps[1], 1, &os[0], &os[1]);
            hpgl_to_out(r, pe[0], pe[1], 1, &oe[0], &oe[1]);
            if (!r->measuring)
                fmt_arc(r->app, oc[0], oc[1], os[0], os[1], oe[0], oe[1], sweep >= 0 ? 4 : 5,
                        hpgl_pen_dcode(r), r->attr);
        }
    }
    r->cur_x = ex;
    r->cur_y = ey;
    return 1;
}

int hc_cmd_aa(HpglReader* r)
{
    return hc_arc(r, false);
}
int hc_cmd_ar(HpglReader* r)
{
    return hc_arc(r, true);
}

int hc_cmd_ci(HpglReader* r)
{
    // the radius, and the chord tolerance (not used)
    std::vector<double> v = hc_params(r, hc_counts({1, 2}));
    if (v.empty())
        return 1;
    double radius = std::fabs(v[0]), cx = r->cur_x, cy = r->cur_y;
    if (r->poly_mode) {
        int down = r->pen_down;
        r->pen_down = 0;
        hpgl_pair(r, cx + radius, cy);
        r->pen_down = 1;
        hc_arc_points(r, cx, cy, radius, 0, 360, cx + radius, cy);
        r->pen_down = down;
    } else {
        double pc[2], ps[2];
        hpgl_user_to_plotter(r, cx, cy, &pc[0], &pc[1]);
        hpgl_user_to_plotter(r, cx + radius, cy, &ps[0], &ps[1]);
        double oc[2], os[2];
        hpgl_to_out(r, pc[0], pc[1], 0, &oc[0], &oc[1]);
        hpgl_to_out(r, ps[0], ps[1], 1, &os[0], &os[1]);
        // the opposite point widens the extents too
        double po[2], oo[2];
        hpgl_user_to_plotter(r, cx - radius, cy, &po[0], &po[1]);
        hpgl_to_out(r, po[0], po[1], 1, &oo[0], &oo[1]);
        if (!r->measuring)
            fmt_arc(r->app, oc[0], oc[1], os[0], os[1], os[0], os[1], 4, hpgl_pen_dcode(r), r->attr);
    }
    r->cur_x = cx;
    r->cur_y = cy;
    return 1;
}

// ---- polygons ---------------------------------------------------------------------

void hc_close_sub(HpglSubPoly& sub)
{
    if (sub.size() < 2)
        return;
    const HpglPolyPoint& f = sub.front();
    const HpglPolyPoint& l = sub.back();
    if (std::fabs(f.x - l.x) > kHpglTolerance || std::fabs(f.y - l.y) > kHpglTolerance)
        sub.push_back(HpglPolyPoint{f.x, f.y, 1});
}

// the current sub-polygon closed and moved to the finished ones
void hc_finish_sub(HpglReader* r)
{
    hc_close_sub(r->sub);
    if (r->sub.size() > 1)
        r->subs.push_back(r->sub);
    r->sub.clear();
}

void hc_clear_buffer(HpglReader* r)
{
    r->sub.clear();
    r->subs.clear();
}

// every sub-polygon's edges with the current pen
void hc_edge_buffer(HpglReader* r)
{
    std::vector<HpglSubPoly> all = r->subs;
    if (r->sub.size() > 1)
        all.push_back(r->sub);
    int dcode = r->measuring ? -1 : hpgl_pen_dcode(r);
    for (const HpglSubPoly& sub : all) {
        if (sub.empty())
            continue;
        hc_out_move(r, sub[0].x, sub[0].y, dcode);
        for (std::size_t i = 1; i < sub.size(); ++i) {
            if (sub[i].down)
                hc_out_draw(r, sub[i].x, sub[i].y, dcode);
            else
                hc_out_move(r, sub[i].x, sub[i].y, dcode);
        }
    }
    if (!r->measuring)
        fmt_flush(r->app, r->attr);
    r->edge_drawn = 1;
}

// a sub-polygon in output units, closed
using hc_OutRing = std::vector<DbPoint>;

// a ring as a pen-up move and polygon vertices; extra 1 an outline, 0 a void
void hc_fill_output(HpglReader* r, ListHead* ring, int extra)
{
    VertexNode* v = vtx_first(ring);
    if (!v)
        return;
    const DbPoint first = vtx_location(v);
    fmt_move_plain(r->app, first.x, first.y, 0, r->attr, extra);
    for (v = vtx_next(v); v; v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        fmt_poly_vertex(r->app, p.x, p.y, 0, r->attr);
    }
    fmt_poly_vertex(r->app, first.x, first.y, 0, r->attr);
}

std::int32_t hc_clamp32(double v)
{
    return std::int32_t(std::fmax(-2147483647.0, std::fmin(2147483647.0, v)));
}

// The engine's merge of the ring, walked forwards or backwards: it keeps
// the parts the walk goes round counter-clockwise.
PEGeom* hc_ring_merge(const hc_OutRing& ring, bool backwards)
{
    PEGeom* poly = pe_new_poly();
    PEGeom* one = pe_new_list();
    if (!poly || !one) {
        pe_delete_geom(poly);
        pe_delete_geom(one);
        return nullptr;
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const DbPoint& p = ring[backwards ? ring.size() - 1 - i : i];
        pe_add_vtx(poly, p.x, p.y);
    }
    pe_close_poly(poly);
    if (pe_add_geom(one, poly) != 0) {
        pe_delete_geom(poly);
        pe_delete_geom(one);
        return nullptr;
    }
    return pe_merge(one, 1);  // the list consumed
}

// The area a ring encloses by the odd-even rule: a ring that crosses itself
// goes round some parts one way and some the other, so the parts of both
// walks are united (for a ring wound once everywhere, which is every
// practical one, that is exactly the odd-even area).
PEGeom* hc_ring_area_geom(const hc_OutRing& ring)
{
    PEGeom* forwards = hc_ring_merge(ring, false);
    PEGeom* backwards = hc_ring_merge(ring, true);
    if (!forwards || !backwards)
        return forwards ? forwards : backwards;
    PEGeom* both = pe_new_list();
    if (!both) {
        pe_delete_geom(forwards);
        pe_delete_geom(backwards);
        return nullptr;
    }
    // a list added is taken apart into the new one; one refused stays ours
    if (pe_add_geom(both, forwards) != 0)
        pe_delete_geom(forwards);
    if (pe_add_geom(both, backwards) != 0)
        pe_delete_geom(backwards);
    return pe_merge(both, 1);
}

// The buffer filled by the odd-even rule: the polygon engine combines the
// sub-polygons one by one by exclusive or (a place inside an odd number of
// them is filled), which also resolves sub-polygons that overlap; each
// outline goes out followed by its voids.
void hc_fill_buffer(HpglReader* r)
{
    std::vector<HpglSubPoly> all = r->subs;
    if (r->sub.size() > 1)
        all.push_back(r->sub);
    std::vector<hc_OutRing> rings;
    for (HpglSubPoly& sub : all) {
        hc_close_sub(sub);
        hc_OutRing ring;
        for (std::size_t i = 0; i + 1 < sub.size(); ++i) {
            double ox = 0, oy = 0;
            hpgl_to_out(r, sub[i].x, sub[i].y, 1, &ox, &oy);
            DbPoint p{hc_clamp32(ox), hc_clamp32(oy)};
            if (ring.empty() || p.x != ring.back().x || p.y != ring.back().y)
                ring.push_back(p);
        }
        if (ring.size() >= 3)
            rings.push_back(ring);
    }
    if (r->measuring || rings.empty())
        return;
    PEGeom* filled = nullptr;
    for (const hc_OutRing& ring : rings) {
        PEGeom* area = hc_ring_area_geom(ring);
        if (!area)
            continue;
        PEGeom* next = area;
        if (filled) {
            next = pe_xor(filled, area);
            pe_delete_geom(area);
            pe_delete_geom(filled);
        }
        filled = next;
    }
    // the engine keeps rectangles and circles as such: its own conversion
    // gives every piece as vertex rings, then dropped unrecorded; what the
    // rings become in the design is journalled as drawn
    ListHead* pieces = filled ? lst_new_counted() : nullptr;
    if (pieces) {
        undo_push_recording(0);
        pe_geom_to_items(filled, nullptr, 0, pieces);
        undo_pop_recording();
        for (Item* p = itm_first(pieces); p; p = itm_next(p)) {
            if (itm_kind(p) != kItemPoly)
                continue;
            hc_fill_output(r, itm_vertices(p), 1);
            if (ListHead* voids = itm_poly_void_list(p))
                for (Item* v = itm_first(voids); v; v = itm_next(v))
                    hc_fill_output(r, itm_vertices(v), 0);
        }
        undo_push_recording(0);
        itm_list_delete_all(r->app, pieces, 0);
        undo_pop_recording();
        lst_free_head(pieces);
    }
    pe_delete_geom(filled);
    fmt_flush(r->app, r->attr);
}

int hc_cmd_pm(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 1}));
    int mode = v.empty() ? 0 : int(v[0]);
    if (!v.empty() && (v[0] <= -1 || v[0] >= 3)) {
        // no mode: a polygon begun, closed or ended by a damaged number
        // would be left open or drawn as an outline
        hpgl_fault(r, "the mode is not 0, 1 or 2");
        return 1;
    }
    if (mode == 0) {
        hc_clear_buffer(r);
        r->poly_mode = 1;
        double px = 0, py = 0;
        hpgl_user_to_plotter(r, r->cur_x, r->cur_y, &px, &py);
        r->sub.push_back(HpglPolyPoint{px, py, 0});
    } else if (mode == 1) {
        hc_finish_sub(r);
    } else if (mode == 2) {
        hc_finish_sub(r);
        r->poly_mode = 0;
    }
    return 1;
}

int hc_cmd_ep(HpglReader* r)
{
    hc_params(r, hc_counts({0}));
    hc_edge_buffer(r);
    return 1;
}

int hc_cmd_fp(HpglReader* r)
{
    // the fill method (odd-even is the only one made)
    hc_params(r, hc_counts({0, 1}));
    hc_fill_buffer(r);
    return 1;
}

// the rectangle from the current position to (x, y) as the buffer's one sub-polygon
void hc_rect_buffer(HpglReader* r, double x, double y)
{
    hc_clear_buffer(r);
    double cx = r->cur_x, cy = r->cur_y;
    const double corners[5][2] = {{cx, cy}, {x, cy}, {x, y}, {cx, y}, {cx, cy}};
    for (const auto& c : corners) {
        double px = 0, py = 0;
        hpgl_user_to_plotter(r, c[0], c[1], &px, &py);
        r->sub.push_back(HpglPolyPoint{px, py, 1});
    }
    hc_finish_sub(r);
}

int hc_rect(HpglReader* r, bool relative, bool fill)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 2}));
    r->poly_mode = 0;
    if (v.size() < 2) {
        r->empty_rect = 1;
        return 1;
    }
    double x = v[0], y = v[1];
    if (relative) {
        x += r->cur_x;
        y += r->cur_y;
    }
    hc_rect_buffer(r, x, y);
    if (fill)
        hc_fill_buffer(r);
    else
        hc_edge_buffer(r);
    r->new_path = 1;
    return 1;
}

int hc_cmd_ea(HpglReader* r)
{
    return hc_rect(r, false, false);
}
int hc_cmd_er(HpglReader* r)
{
    return hc_rect(r, true, false);
}
int hc_cmd_ra(HpglReader* r)
{
    return hc_rect(r, false, true);
}
int hc_cmd_rr(HpglReader* r)
{
    return hc_rect(r, true, true);
}

// the wedge as the buffer's one sub-polygon
void hc_wedge_buffer(HpglReader* r, double radius, double start, double sweep)
{
    hc_clear_buffer(r);
    if (radius < 0) {
        radius = -radius;
        start += 180;
    }
    double cx = r->cur_x, cy = r->cur_y;
    auto add = [&](double x, double y) {
        double px = 0, py = 0;
        hpgl_user_to_plotter(r, x, y, &px, &py);
        r->sub.push_back(HpglPolyPoint{px, py, 1});
    };
    add(cx, cy);
    int steps = int(std::fabs(sweep) / hc_kStep);
    double step = sweep >= 0 ? hc_kStep : -hc_kStep;
    for (int i = 0; i <= steps; ++i) {
        if (i > 0 && std::fabs(step * i) >= std::fabs(sweep))
            break;
        double a = hc_rad(start + step * i);
        add(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    double a = hc_rad(start + sweep);
    add(cx + radius * std::cos(a), cy + radius * std::sin(a));
    hc_finish_sub(r);
}

int hc_cmd_ew(HpglReader* r)
{
    // radius, start, sweep and the chord tolerance (not used)
    std::vector<double> v = hc_params(r, hc_counts({3, 4}));
    if (v.size() < 3 || !hc_angle_ok(r, v[1], "start angle") || !hc_angle_ok(r, v[2], "sweep angle"))
        return 1;
    hc_wedge_buffer(r, v[0], v[1], hpgl_reduce_angle(v[2]));
    hc_edge_buffer(r);
    r->new_path = 1;
    return 1;
}

int hc_cmd_wg(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({3, 4}));
    if (v.size() < 3 || !hc_angle_ok(r, v[1], "start angle") || !hc_angle_ok(r, v[2], "sweep angle"))
        return 1;
    double sweep = hpgl_reduce_angle(v[2]);
    if (std::fabs(std::fabs(sweep) - 360.0) <= kHpglTolerance) {
        // the full wedge is a flash as wide as the circle
        if (!hc_width_ok(r, 2 * v[0], "circle diameter"))
            return 1;
        double px = 0, py = 0, ox = 0, oy = 0;
        hpgl_user_to_plotter(r, r->cur_x, r->cur_y, &px, &py);
        hpgl_to_out(r, px, py, 1, &ox, &oy);
        if (!r->measuring)
            fmt_flash(r->app, ox, oy, hpgl_width_dcode(r, 2 * std::fabs(v[0])), r->attr);
    } else {
        hc_wedge_buffer(r, v[0], v[1], sweep);
        hc_fill_buffer(r);
    }
    r->new_path = 1;
    return 1;
}

// ---- pens ----------------------------------------------------------------------------

void hc_set_pen_width(HpglReader* r, int pen, double width)
{
    for (HpglPen& p : r->pens)
        if (p.number == pen) {
            p.width = width;
            return;
        }
    r->pens.push_back(HpglPen{pen, width});
}

int hc_cmd_sp(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 1}));
    if (!v.empty() && !hc_pen_ok(r, v[0]))
        return 1;
    r->pen = v.empty() ? 0 : int(v[0]);
    bool known = false;
    for (const HpglPen& p : r->pens)
        known = known || p.number == r->pen;
    if (!known) {
        const double width = hpgl_pen_width_units(r, r->width_unit ? 0.1 : 0.35);
        if (!hc_width_ok(r, width, "pen width"))
            return 1;
        hc_set_pen_width(r, r->pen, width);
    }
    r->pen_down = 0;
    r->pen_up = 1;
    if (!r->poly_mode)
        r->new_path = 1;
    return 1;
}

int hc_cmd_pw(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 1, 2}));
    double width = hpgl_pen_width_units(r, v.empty() ? (r->width_unit ? 0.1 : 0.35) : v[0]);
    if (!hc_width_ok(r, width, "pen width") || (v.size() >= 2 && !hc_pen_ok(r, v[1])))
        return 1;
    if (v.size() >= 2) {
        hc_set_pen_width(r, int(v[1]), width);
    } else {
        for (HpglPen& p : r->pens)
            p.width = width;
    }
    return 1;
}

int hc_cmd_wu(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 1}));
    r->width_unit = !v.empty() && v[0] > 0 ? 1 : 0;
    return 1;
}

// ---- labels and text settings -----------------------------------------------------------

TextStyle* hc_text_style(HpglReader* r)
{
    return &r->app->settings->text_style;
}

int hc_cmd_lb(HpglReader* r)
{
    char text[kHpglLabelChars + 1];
    int n = 0;
    int c = hpgl_get(r);
    for (; c != kHpglEof && c != r->terminator; c = hpgl_get(r)) {
        bool taken = (c >= 32 && c != 127) || c == '\n' || c == '\t';
        if (taken && n < kHpglLabelChars)
            text[n++] = char(c);
    }
    text[n] = '\0';
    // a label the end of the file cuts off is no label
    if (c == kHpglEof)
        r->cut = 1;
    double px = 0, py = 0, ox = 0, oy = 0;
    hpgl_user_to_plotter(r, r->cur_x, r->cur_y, &px, &py);
    hpgl_to_out(r, px, py, 1, &ox, &oy);
    if (!r->measuring)
        fmt_text(r->app, ox, oy, text, 0);
    r->new_path = 1;
    return 1;
}

int hc_cmd_dt(HpglReader* r)
{
    int t = hpgl_get(r);
    if (t == ';') {
        r->terminator = 3;
        return 1;
    }
    if (t == kHpglEof)
        return 1;
    if (t != 0 && t != 5 && t != 27)
        r->terminator = t;
    if (hpgl_peek(r) == ',') {
        hpgl_get(r);
        hpgl_get(r);
    }
    return 1;
}

int hc_cmd_si(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 2}));
    if (v.size() < 2)
        return 1;
    const std::int32_t height = unit_to_db(std::fmin(v[1], r->max_text_height) * 10.0, 1);
    if (unit_out_of_range()) {
        hpgl_fault(r, "the character height is beyond the database limit");
        return 1;
    }
    if (!r->measuring)
        hc_text_style(r)->height = height;
    return 1;
}

int hc_cmd_sr(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 2}));
    if (v.size() < 2)
        return 1;
    double plotter = (r->p2y - r->p1y) * v[1] / 100.0;
    const std::int32_t height = unit_to_db(plotter * 100000.0 / 1016.0 / 100000.0, 2);
    if (unit_out_of_range()) {
        hpgl_fault(r, "the character height is beyond the database limit");
        return 1;
    }
    if (!r->measuring)
        hc_text_style(r)->height = height;
    return 1;
}

// the direction of (run, rise) in degrees
double hc_direction(double run, double rise)
{
    if (std::fabs(run) < kHpglTolerance)
        return rise >= 0 ? 90 : -90;
    if (std::fabs(rise) < kHpglTolerance)
        return run >= 0 ? 0 : 180;
    return hc_deg(std::atan2(rise, run));
}

void hc_set_angle(HpglReader* r, double hundredths)
{
    if (!r->measuring)
        hc_text_style(r)->angle = std::trunc(hundredths) / 100.0;
}

int hc_cmd_di(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 2}));
    if (v.size() < 2)
        hc_set_angle(r, r->rotation * 100);
    else
        hc_set_angle(r, hpgl_reduce_angle(hc_direction(v[0], v[1]) + r->rotation) * 100);
    return 1;
}

int hc_cmd_dr(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 2}));
    if (v.size() < 2)
        return 1;
    hc_set_angle(r, hc_direction(v[0] * (r->p2x - r->p1x) / 100, v[1] * (r->p2y - r->p1y) / 100) * 100);
    return 1;
}

int hc_cmd_ro(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 1}));
    if (!v.empty() && !hc_angle_ok(r, v[0], "rotation"))
        return 1;
    r->rotation = v.empty() ? 0 : v[0];
    hc_set_angle(r, r->rotation * 100);
    return 1;
}

// ---- set-up commands ---------------------------------------------------------------------

int hc_cmd_in(HpglReader* r)
{
    hc_params(r, hc_counts({0, 1}));
    r->seen_in = 1;
    hpgl_reset(r);
    return 1;
}

int hc_cmd_bp(HpglReader* r)
{
    hc_read_numbers(r);
    hpgl_reset(r);
    return 1;
}

// plotter units back to user units through the scaling window
void hc_plotter_to_user(HpglReader* r, double px, double py, double* x, double* y)
{
    *x = px;
    *y = py;
    if (r->scaling) {
        *x = (px - r->p1x) * (r->win_xmax - r->win_xmin) / (r->p2x - r->p1x) + r->win_xmin;
        *y = (py - r->p1y) * (r->win_ymax - r->win_ymin) / (r->p2y - r->p1y) + r->win_ymin;
    }
}

void hc_user_to_plotter_plain(HpglReader* r, double x, double y, double* px, double* py)
{
    *px = x;
    *py = y;
    if (r->scaling) {
        *px = (x - r->win_xmin) * (r->p2x - r->p1x) / (r->win_xmax - r->win_xmin) + r->p1x;
        *py = (y - r->win_ymin) * (r->p2y - r->p1y) / (r->win_ymax - r->win_ymin) + r->p1y;
    }
}

int hc_cmd_ip(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 2, 4}));
    double px = 0, py = 0;
    hc_user_to_plotter_plain(r, r->cur_x, r->cur_y, &px, &py);
    r->seen_ip = 1;
    double def_p2x = r->sheet_p2x > 0 ? r->sheet_p2x : 10922,
           def_p2y = r->sheet_p2y > 0 ? r->sheet_p2y : 8382;
    if (v.size() >= 4) {
        r->p1x = v[0];
        r->p1y = v[1];
        r->p2x = v[2];
        r->p2y = v[3];
        r->ip_two = 1;
    } else if (v.size() >= 2) {
        double w = r->p2x - r->p1x, h = r->p2y - r->p1y;
        r->p1x = v[0];
        r->p1y = v[1];
        r->p2x = v[0] + w;
        r->p2y = v[1] + h;
    } else {
        r->p1x = r->p1y = 254;
        r->p2x = def_p2x;
        r->p2y = def_p2y;
    }
    if (r->p2x == r->p1x)
        r->p2x += 1;
    if (r->p2y == r->p1y)
        r->p2y += 1;
    hc_plotter_to_user(r, px, py, &r->cur_x, &r->cur_y);
    return 1;
}

int hc_cmd_sc(HpglReader* r)
{
    // the window, then the type, then left and bottom together
    std::vector<double> v = hc_params(r, hc_counts({0, 4, 5, 7}));
    hc_user_to_plotter_plain(r, r->cur_x, r->cur_y, &r->cur_x, &r->cur_y);
    r->scaling = 0;
    r->win_xmin = r->win_ymin = 254;
    r->win_xmax = 10922;
    r->win_ymax = 8382;
    if (v.size() < 4)
        return 1;
    double xmin = v[0], xmax = v[1], ymin = v[2], ymax = v[3];
    int type = v.size() >= 5 ? int(v[4]) : 0;
    if (type == 0 || type == 1) {
        if (xmin == xmax || ymin == ymax)
            return 1;
        if (type == 1 && ((v.size() >= 6 && (v[5] < 0 || v[5] > 100)) || (v.size() >= 7 && (v[6] < 0 || v[6] > 100)))) {
            // the isotropic window's place is a per cent of the spare span
            hpgl_fault(r, "left or bottom is not a per cent from 0 to 100");
            return 1;
        }
        if (type == 1) {
            double left = v.size() >= 6 ? v[5] / 100 : 0.5, bottom = v.size() >= 7 ? v[6] / 100 : 0.5;
            double sx = xmax - xmin, sy = ymax - ymin;
            if (sx < sy) {
                xmin -= (sy - sx) * left;
                xmax += (sy - sx) * (1 - left);
            } else if (sx > sy) {
                ymin -= (sx - sy) * bottom;
                ymax += (sx - sy) * (1 - bottom);
            }
        }
        r->win_xmin = xmin;
        r->win_ymin = ymin;
        r->win_xmax = xmax;
        r->win_ymax = ymax;
    } else if (type == 2) {
        double fx = xmax, fy = ymax;
        if (fx == 0 || fy == 0)
            return 1;
        r->win_xmin = xmin;
        r->win_ymin = ymin;
        r->win_xmax = xmin + (r->p2x - r->p1x) / fx;
        r->win_ymax = ymin + (r->p2y - r->p1y) / fy;
    } else {
        return 1;
    }
    r->scaling = 1;
    r->seen_sc = 1;
    hc_plotter_to_user(r, r->cur_x, r->cur_y, &r->cur_x, &r->cur_y);
    return 1;
}

int hc_cmd_ps(HpglReader* r)
{
    std::vector<double> v = hc_params(r, hc_counts({0, 1, 2}));
    r->seen_ps = 1;
    if (v.size() >= 2) {
        r->size_x = std::fmax(v[0], v[1]);
        r->size_y = std::fmin(v[0], v[1]);
    } else if (v.size() == 1) {
        r->size_x = v[0];
    }
    return 1;
}

int hc_cmd_pg(HpglReader* r)
{
    hc_params(r, hc_counts({0, 1}));
    r->new_path = 1;
    return 1;
}

int hc_cmd_co(HpglReader* r)
{
    int c = hpgl_get(r);
    while (c != kHpglEof && c != ';')
        c = hpgl_get(r);
    if (c == kHpglEof)
        r->cut = 1;
    return 1;
}

// ---- the encoded polyline -----------------------------------------------------------------

int hc_cmd_pe(HpglReader* r)
{
    bool seven = false, pen_up_next = false, absolute_next = false;
    int fraction = 0;
    std::vector<double> numbers;
    // the number being read: digits so far, their value and the sign bit
    int digits = 0, sign = 0;
    double acc = 0, weight = 1;
    enum { kPairs, kPen, kFraction } target = kPairs;
    // The encoded polyline keeps its own modes: each point is a pen-down
    // move relative to the one before, unless its flags make it a pen-up
    // move ("<") or absolute ("="). The absolute or relative mode of PA and
    // PR stays as it was; the pen stays as the last point left it.
    int points = 0;
    auto take_pair = [&]() {
        double x = numbers[0], y = numbers[1];
        numbers.clear();
        if (!absolute_next) {
            x += r->cur_x;
            y += r->cur_y;
        }
        if (pen_up_next) {
            r->pen_down = 0;
            hpgl_pair(r, x, y);
            r->new_path = 1;
        } else {
            r->pen_down = 1;
            hpgl_pair(r, x, y);
        }
        pen_up_next = absolute_next = false;
        ++points;
    };
    int c = hpgl_get(r);
    for (; c != kHpglEof && c != ';'; c = hpgl_get(r)) {
        int base = seven ? 32 : 64;
        int digit = -1;
        bool last = false;
        if (seven) {
            if (c >= 63 && c <= 94)
                digit = c - 63;
            else if (c >= 95 && c <= 126)
                digit = c - 95, last = true;
        } else {
            if (c >= 63 && c <= 126)
                digit = c - 63;
            else if (c >= 191 && c <= 254)
                digit = c - 191, last = true;
        }
        if (digit < 0) {
            if (c == ':')
                target = kPen;
            else if (c == '<')
                pen_up_next = true;
            else if (c == '=')
                absolute_next = true;
            else if (c == '>')
                target = kFraction;
            else if (c == '7')
                seven = true;
            continue;
        }
        // at most ten non-terminating digits count; the sum is kept in a
        // double (it can pass 64 bits)
        if (digits == 0)
            sign = digit & 1;
        if (digits < 10 || last) {
            acc += digit * weight;
            weight *= base;
        }
        ++digits;
        if (!last)
            continue;
        double magnitude = std::floor((acc - sign) / 2);
        double value = sign ? -magnitude : magnitude;
        digits = 0;
        acc = 0;
        weight = 1;
        if (target == kPen) {
            // the pen itself is not used, but a damaged one is still damage
            target = kPairs;
            hc_pen_ok(r, value);
            continue;
        }
        if (target == kFraction) {
            target = kPairs;
            if (std::fabs(value) > kHpglFractionMax) {
                char what[96];
                std::snprintf(what, sizeof what, "%.10g fractional bits are not one of -%d to %d", value,
                              kHpglFractionMax, kHpglFractionMax);
                hpgl_fault(r, what);
                continue;
            }
            fraction = int(value);
            continue;
        }
        value /= std::pow(2.0, fraction);
        if (fraction >= 0) {
            double scale = std::pow(10.0, std::round(fraction * 0.3003003003003003));
            value = std::round(value * scale) / scale;
        } else {
            value = std::trunc(value);
        }
        if (!hpgl_param_in_range(value)) {
            char text[40];
            std::snprintf(text, sizeof text, "%.10g", value);
            hpgl_range_fault(r, text);
            continue;
        }
        numbers.push_back(value);
        if (numbers.size() == 2)
            take_pair();
    }
    if (c == kHpglEof)
        r->cut = 1;
    if (!numbers.empty())
        hpgl_fault(r, "a point has an x and no y");
    if (points > 0)
        r->pen_up = !r->pen_down;
    r->pe_fraction = fraction;
    return 1;
}

// SM: the symbol drawn at each point, any printing character (none: symbol
// mode off); read and not drawn.
int hc_cmd_sm(HpglReader* r)
{
    const int c = hpgl_peek(r);
    if (c > 32 && c < 127 && c != ';')
        hpgl_get(r);
    if (hpgl_peek(r) == ';')
        hpgl_get(r);
    return 1;
}

struct hc_CommandRow {
    const char* name;
    HpglHandler handler;
};

const hc_CommandRow hc_kCommands[] = {
    {"AA", hc_cmd_aa}, {"AR", hc_cmd_ar}, {"BP", hc_cmd_bp}, {"CI", hc_cmd_ci}, {"CO", hc_cmd_co},
    {"DI", hc_cmd_di}, {"DR", hc_cmd_dr}, {"DT", hc_cmd_dt}, {"EA", hc_cmd_ea}, {"EP", hc_cmd_ep},
    {"ER", hc_cmd_er}, {"EW", hc_cmd_ew}, {"FP", hc_cmd_fp}, {"IN", hc_cmd_in}, {"IP", hc_cmd_ip},
    {"LB", hc_cmd_lb}, {"PA", hc_cmd_pa}, {"PD", hc_cmd_pd}, {"PE", hc_cmd_pe}, {"PG", hc_cmd_pg},
    {"PM", hc_cmd_pm}, {"PR", hc_cmd_pr}, {"PS", hc_cmd_ps}, {"PU", hc_cmd_pu}, {"PW", hc_cmd_pw},
    {"RA", hc_cmd_ra}, {"RO", hc_cmd_ro}, {"RR", hc_cmd_rr}, {"SC", hc_cmd_sc}, {"SI", hc_cmd_si},
    {"SP", hc_cmd_sp}, {"SR", hc_cmd_sr}, {"WG", hc_cmd_wg}, {"WU", hc_cmd_wu}, {"AC", hc_ignore},
    {"AD", hc_ignore}, {"AT", hc_ignore}, {"BR", hc_ignore}, {"BZ", hc_ignore}, {"CF", hc_ignore},
    {"CP", hc_ignore}, {"CR", hc_ignore}, {"CT", hc_ignore}, {"DC", hc_ignore}, {"DF", hc_ignore},
    {"DL", hc_ignore}, {"DP", hc_ignore}, {"DV", hc_ignore}, {"EC", hc_ignore}, {"ES", hc_ignore},
    {"FI", hc_ignore}, {"FN", hc_ignore}, {"FR", hc_ignore}, {"FT", hc_ignore}, {"GM", hc_ignore},
    {"IR", hc_ignore}, {"IW", hc_ignore}, {"LA", hc_ignore}, {"LM", hc_ignore}, {"LO", hc_ignore},
    {"LT", hc_ignore}, {"MC", hc_ignore}, {"MG", hc_ignore}, {"MT", hc_ignore}, {"NP", hc_ignore},
    {"NR", hc_ignore}, {"OD", hc_ignore}, {"OE", hc_ignore}, {"OH", hc_ignore}, {"OI", hc_ignore},
    {"OP", hc_ignore}, {"OS", hc_ignore}, {"PC", hc_ignore}, {"PP", hc_ignore}, {"QL", hc_ignore},
    {"RF", hc_ignore}, {"RP", hc_ignore}, {"RT", hc_ignore}, {"SA", hc_ignore}, {"SB", hc_ignore},
    {"SD", hc_ignore}, {"SL", hc_ignore}, {"SM", hc_cmd_sm}, {"SS", hc_ignore}, {"ST", hc_ignore},
    {"SV", hc_ignore}, {"TD", hc_ignore}, {"TR", hc_ignore}, {"UL", hc_ignore}, {"VS", hc_ignore}};

} // namespace

double hpgl_pen_width_units(HpglReader* r, double w)
{
    double width = r->width_unit ? std::hypot(r->p2x - r->p1x, r->p2y - r->p1y) * w * 0.01 : w * 40;
    return width == 0 ? 1 : width;
}

HpglHandler hpgl_find_command(const char* mnemonic)
{
    for (const hc_CommandRow& row : hc_kCommands)
        if (!std::strcmp(row.name, mnemonic))
            return row.handler;
    return nullptr;
}
