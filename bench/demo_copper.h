// Real board copper for the geometry benchmarks: the sample board's
// (examples/demo.pcb) two copper layers, each drawn object and pad as the
// program converts it for the polygon engine (traces stroked with their
// ends, pads in their aperture's shape), every outline taken as a closed
// contour with its arcs, each layer stepped nx by ny times into a panel of
// its own, the Bottom's above the Top's (one layer's copper does not lie
// on the other's). Voids are left out: only the outer outlines. Empty
// where the board does not open.
#pragma once

#include <cmath>
#include <cstdio>
#include <vector>

#include "design/design.h"
#include "headless_view.h"
#include "poly/poly.h"

struct DemoPt {
    long x, y;
    long cx = 0, cy = 0, r = 0;  // an arc to the next point: r > 0 counter-clockwise, r < 0 clockwise
};
using DemoContour = std::vector<DemoPt>;  // closed: the last point repeats the first

// The contour as chords, the arcs within `tol` units.
inline std::vector<DemoPt> demo_chords(const DemoContour& c, double tol)
{
    std::vector<DemoPt> out;
    for (size_t i = 0; i < c.size(); ++i) {
        const DemoPt& p = c[i];
        out.push_back({p.x, p.y});
        if (!p.r || i + 1 == c.size())
            continue;
        const DemoPt& q = c[i + 1];
        const double R = std::fabs(double(p.r));
        const double s = std::atan2(double(p.y - p.cy), double(p.x - p.cx));
        const double e = std::atan2(double(q.y - p.cy), double(q.x - p.cx));
        double w = e - s;
        if (p.r > 0 && w <= 0)
            w += 2 * M_PI;
        if (p.r < 0 && w >= 0)
            w -= 2 * M_PI;
        const int k = R > tol ? int(std::fabs(w) / (2 * std::acos(1 - tol / R))) + 1 : 1;
        for (int j = 1; j < k; ++j)
            out.push_back({std::lround(double(p.cx) + R * std::cos(s + w * j / k)),
                           std::lround(double(p.cy) + R * std::sin(s + w * j / k))});
    }
    return out;
}

// twice the signed area of the chords: positive counter-clockwise
inline double demo_area2(const DemoContour& c)
{
    const std::vector<DemoPt> p = demo_chords(c, 100);
    double a = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        a += double(p[i].x) * double(p[i + 1].y) - double(p[i + 1].x) * double(p[i].y);
    return a;
}

// the same outline the other way round
inline DemoContour demo_reversed(const DemoContour& c)
{
    DemoContour out;
    for (size_t i = c.size(); i-- > 0;) {
        DemoPt p{c[i].x, c[i].y};
        if (i > 0 && c[i - 1].r) {
            p.cx = c[i - 1].cx;
            p.cy = c[i - 1].cy;
            p.r = -c[i - 1].r;
        }
        out.push_back(p);
    }
    return out;
}

// Every contour of the panel, counter-clockwise when `ccw`, else clockwise.
inline std::vector<DemoContour> demo_copper_panel(int nx, int ny, bool ccw)
{
    std::vector<DemoContour> board[2];
    {
        HeadlessView view(1000, 60000000);
        if (!view.state)
            return {};
        std::FILE* f = std::fopen(KORVEL_SOURCE_DIR "examples/demo.pcb", "r");
        if (!f)
            return {};
        app_job_reset(view.state);
        const int read = dsn_read(view.state, 0, f);
        std::fclose(f);
        if (read != 1)
            return {};
        const Box all{-1000000000, 1000000000, 1000000000, -1000000000};
        for (int number : {0, 1}) {
            LayerRec* layer = lyr_find(view.state->current_list, number);
            if (!layer)
                continue;
            ListHead* refs = nullptr;
            pe_delete_geom(pe_layer_area_refs(view.state, layer, &all, &refs));
            for (auto* ref = refs ? static_cast<ItemRef*>(refs->first) : nullptr; ref; ref = ref->next) {
                int status = 0;
                PEGeom* g = pe_from_ref(view.state, ref, &status);
                if (!g)
                    continue;
                std::vector<PEGeom*> shapes;
                if (pe_is_list(g))
                    for (PEGeom* m = pe_first_geom(g); m; m = pe_next_geom(m))
                        shapes.push_back(m);
                else
                    shapes.push_back(g);
                for (PEGeom* shape : shapes) {
                    DemoContour c;
                    PELineSegScan* scan = pe_start_seg_scan(shape);
                    DbPoint s, e, centre;
                    std::int32_t radius = 0;
                    int dir = 0, kind = 0;
                    while ((kind = pe_next_segment(scan, &s, &e, &centre, &radius, &dir)) != 0) {
                        if (kind == 2 && radius > 0) {
                            const long r = dir ? -long(radius) : long(radius);
                            c.push_back({s.x, s.y, centre.x, centre.y, r});
                            if (s.x == e.x && s.y == e.y)  // a whole circle: two halves
                                c.push_back({2L * centre.x - s.x, 2L * centre.y - s.y, centre.x, centre.y, r});
                        } else {
                            c.push_back({s.x, s.y});
                        }
                    }
                    pe_close_seg_scan(scan);
                    if (c.size() < 2)
                        continue;
                    c.push_back({c.front().x, c.front().y});
                    const double a = demo_area2(c);
                    if (a == 0)
                        continue;
                    board[number].push_back((a > 0) == ccw ? c : demo_reversed(c));
                }
                pe_delete_geom(g);
            }
            if (refs) {
                ref_release_list(refs);
                lst_free_head(refs);
            }
        }
    }
    // the board is 5.1 by 3.6 inches: a step of 5.5 by 4 inches
    const long step_x = 5500L * 12700, step_y = 4000L * 12700;
    std::vector<DemoContour> out;
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (const DemoContour& c : board[layer]) {
                    // the panel centred on the origin: the polygon engine takes
                    // coordinates up to 715 million units either way
                    const long dx = i * step_x - nx * step_x / 2, dy = (layer * ny + j) * step_y - ny * step_y;
                    DemoContour moved = c;
                    for (DemoPt& p : moved) {
                        p.x += dx;
                        p.y += dy;
                        if (p.r) {
                            p.cx += dx;
                            p.cy += dy;
                        }
                    }
                    out.push_back(moved);
                }
    return out;
}
