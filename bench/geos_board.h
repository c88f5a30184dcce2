// A seeded random board (random_board.h) as GEOS shapes: round pads as
// buffered points, marked pads as squares, traces buffered with round ends.
// The caller owns the shapes.
#pragma once

#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>

#include <vector>

#include "random_board.h"

// Makes one polygon per pad, in scene order, followed by one per trace, so a shape's index leads
// back to its pad or trace. The three sizes are full widths, halved here because each shape is
// built outwards from a centre.
inline std::vector<GEOSGeometry*> bench_geos_shapes(GEOSContextHandle_t h, const BenchBoard& scene, double round,
                                                    double square, double trace)
{
    std::vector<GEOSGeometry*> shapes;
    for (const BenchBoard::Pad& p : scene.pads) {
        if (p.marked) {
            const double r = square / 2.0;
            GEOSCoordSequence* ring = GEOSCoordSeq_create_r(h, 5, 2);
            // Five points for four corners, since a linear ring must end on its first point.
            const double c[5][2] = {{p.x - r, p.y - r}, {p.x - r, p.y + r}, {p.x + r, p.y + r},
                                    {p.x + r, p.y - r}, {p.x - r, p.y - r}};
            for (unsigned i = 0; i < 5; ++i)
                GEOSCoordSeq_setXY_r(h, ring, i, c[i][0], c[i][1]);
            // The polygon owns the ring and the ring its sequence, so neither is destroyed here.
            shapes.push_back(GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, ring), nullptr, 0));
        } else {
            GEOSGeometry* at = GEOSGeom_createPointFromXY_r(h, p.x, p.y);
            // Eight segments per quarter circle give a 32-sided pad; a round of 20 means radius
            // 10.
            shapes.push_back(GEOSBuffer_r(h, at, round / 2.0, 8));
            GEOSGeom_destroy_r(h, at);
        }
    }
    for (const auto& t : scene.traces) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(t.size()), 2);
        for (std::size_t i = 0; i < t.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), t[i].first, t[i].second);
        GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq);
        shapes.push_back(GEOSBuffer_r(h, line, trace / 2.0, 8));
        GEOSGeom_destroy_r(h, line);
    }
    return shapes;
}
#endif
