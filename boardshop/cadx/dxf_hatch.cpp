// DXF import: HATCH conversion. Each boundary loop becomes a closed outline
// (its edges' points in order); the outlines are nested into polygons with
// voids (even-odd), and a pattern hatch fills them with up to three families
// of hatch lines drawn with a Round aperture of 5 mils.
#include <cmath>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// The hatch lines' aperture (database units).
constexpr std::int32_t kDxfhLineWidth = 127000;

void dxfh_add(const DxfContext& c, DxfPointList* ring, double x, double y)
{
    std::int32_t px, py;
    dxf_point_to_db(c.model, c.matrix, x, y, &px, &py);
    dxf_points_add(ring, px, py);
}

// Points of an arc around c from angle a0 through the sweep (radians), the
// radii rx and ry along the axes turned by rot: stepped like any arc.
void dxfh_arc(const DxfContext& c, DxfPointList* ring, DxfPoint centre, double rx, double ry, double rot, double a0,
              double sweep)
{
    const double step = dxf_step_angle(c.model, rx > ry ? rx : ry) * M_PI / 180.0;
    long n = step > 0 ? static_cast<long>(std::ceil(std::fabs(sweep) / step)) : 1;
    if (n < 1)
        n = 1;
    if (n > 100000)
        n = 100000;
    const double cr = std::cos(rot), sr = std::sin(rot);
    for (long k = 0; k <= n; ++k) {
        const double t = a0 + sweep * k / n;
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        dxfh_add(c, ring, centre.x + x * cr - y * sr, centre.y + x * sr + y * cr);
    }
}

double dxfh_ccw_sweep(double a0, double a1)
{
    double s = std::fmod(a1 - a0, 2 * M_PI);
    if (s <= 0)
        s += 2 * M_PI;
    return s;
}

void dxfh_edge(const DxfContext& c, const DxfEntity* e, DxfPointList* ring)
{
    switch (e->type) {
    case kDxfPoints:
        for (int k = 0; k < e->u.pts.count; ++k)
            dxfh_add(c, ring, e->u.pts.points[k].x, e->u.pts.points[k].y);
        break;
    case kDxfArc: {
        const auto& a = e->u.arc;
        const double a0 = std::atan2(a.start.y - a.centre.y, a.start.x - a.centre.x);
        const double a1 = std::atan2(a.end.y - a.centre.y, a.end.x - a.centre.x);
        dxfh_arc(c, ring, a.centre, a.radius, a.radius, 0, a0, dxfh_ccw_sweep(a0, a1));
        break;
    }
    case kDxfCircle:
        dxfh_arc(c, ring, e->u.circle.centre, e->u.circle.radius, e->u.circle.radius, 0, 0, 2 * M_PI);
        break;
    case kDxfEllipse: {
        const auto& el = e->u.ellipse;
        const double major = std::hypot(el.major.x, el.major.y);
        dxfh_arc(c, ring, el.centre, major, el.minor, std::atan2(el.major.y, el.major.x), el.start,
                 dxfh_ccw_sweep(el.start, el.end));
        break;
    }
    case kDxfPolyline:
        for (const DxfVertex* v = e->u.poly.vertices; v; v = v->next) {
            const DxfVertex* w = v->next ? v->next : e->u.poly.vertices;
            dxfh_add(c, ring, v->x, v->y);
            if (!v->has_bulge || std::fabs(v->bulge) <= kDxfEps || w == v)
                continue;
            // the bulged segment to the next vertex
            const double included = 4.0 * std::atan(v->bulge);
            const double half = std::hypot(w->x - v->x, w->y - v->y) / 2;
            if (half <= kDxfEps)
                continue;
            const double radius = std::fabs(half / std::sin(included / 2));
            const double mx = (v->x + w->x) / 2, my = (v->y + w->y) / 2;
            const double nx = -(w->y - v->y) / (2 * half), ny = (w->x - v->x) / (2 * half);
            const double d = half / std::tan(included / 2);
            const DxfPoint centre{mx + nx * d, my + ny * d};
            const double a0 = std::atan2(v->y - centre.y, v->x - centre.x);
            dxfh_arc(c, ring, centre, radius, radius, 0, a0, included);
        }
        break;
    default:
        break;
    }
}

// Up to three families of hatch lines from the pattern: the current fill
// settings are set for the run and given back afterwards.
FillSettings* dxfh_pattern(const DxfContext& c)
{
    AppState* app = c.model->app;
    const auto& h = c.entity->u.hatch;
    const int round = apt_table_find_or_add_shape(app->apertures, 1, kDxfhLineWidth, kDxfhLineWidth, 0.0, nullptr,
                                                  nullptr);
    FillSettings* saved = fill_settings_new();
    FillSettings* work = fill_settings_new();
    if (!saved || !work || round < 0) {
        fill_settings_free(saved);
        fill_settings_free(work);
        return nullptr;
    }
    fill_settings_get_current(saved);
    mc_polyfillpattern(app, "HATCHED");
    mc_polyfillmethod(app, "VECTOR");
    for (int i = 0; i < 3; ++i) {
        int dcode = 0, angle = 0;
        std::int32_t step = 0;
        if (i < h.line_count) {
            const double dx = h.offset[i].x, dy = h.offset[i].y;
            const double spacing = std::fabs(dx) > kDxfEps && std::fabs(dy) > kDxfEps
                                       ? (dx * dx + dy * dy) / std::fabs(dx)
                                       : std::sqrt(dx * dx + dy * dy);
            step = dxf_len_to_db(c.model, spacing);
            angle = static_cast<int>(std::trunc(h.angle[i]));
            if (step > 0)
                dcode = apt_dcode_of_index(round);
            else
                step = 0;
        }
        mc_polypatdcode(app, i, dcode);
        mc_polypatangle(app, i, angle);
        mc_polypatstep(app, i, step);
    }
    fill_settings_get_current(work);
    fill_settings_set_current(saved);
    fill_settings_free(saved);
    return work;
}

}  // namespace

void dxf_convert_hatch(const DxfContext& c)
{
    AppState* app = c.model->app;
    const auto& h = c.entity->u.hatch;
    std::vector<DxfPointList> rings;
    for (const DxfEdgeLoop* loop = h.loops; loop; loop = loop->next) {
        DxfPointList ring;
        for (const DxfEdge* edge = loop->edges; edge; edge = edge->next)
            if (edge->entity && edge->entity->type >= kDxfPoints && edge->entity->type <= kDxfEllipse)
                dxfh_edge(c, edge->entity, &ring);
        if (ring.size() >= 3)
            rings.push_back(ring);
    }
    if (rings.empty())
        return;
    const bool pattern = !h.solid && !str_equal(h.pattern, "SOLID");
    FillSettings* fill = pattern ? dxfh_pattern(c) : nullptr;
    LayerRec* layers[64];
    const int n = dxf_design_layers(c, layers, 64);
    for (int k = 0; k < n; ++k) {
        ListHead made{};
        for (const DxfPointList& ring : rings) {
            DxfContext one = c;
            DxfPointList closed = ring;
            if (closed.front().x != closed.back().x || closed.front().y != closed.back().y)
                closed.push_back(closed.front());
            ListHead* vertices = vtx_list_new();
            if (!vertices)
                break;
            double area = 0;
            for (std::size_t i = 0; i + 1 < closed.size(); ++i)
                area += double(closed[i].x) * closed[i + 1].y - double(closed[i + 1].x) * closed[i].y;
            if (std::fabs(area) < 2.0) {
                vtx_list_free(vertices, 1);
                continue;
            }
            const std::size_t count = closed.size();
            for (std::size_t i = 0; i < count; ++i) {
                const DxfDbPoint& p = closed[area < 0 ? count - 1 - i : i];
                vtx_append(vertices, p.x, p.y, 0);
            }
            DrawAttr attr = dxf_attr(one, 0, 0);
            attr.layer = layers[k];
            attr.dcode = -1;
            if (!itm_add_poly(app, &made, vertices, &attr, 1, 0, nullptr, 0))
                vtx_list_free(vertices, 1);
        }
        poly_nest_list(app, &made);
        if (fill && itm_first(&made))
            poly_fill_list_head(app, &made, fill);
        while (Item* item = itm_first(&made))
            itm_move_to_list(item, &made, c.target);
    }
    fill_settings_free(fill);
}
